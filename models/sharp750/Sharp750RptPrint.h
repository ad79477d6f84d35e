#pragma once
#include "core/framework/EcrForms.h"

namespace ecr {

class tEcrRpt;

// The printing context of the reports that print through their own step: the
// printout's title becomes the report's name instead of the layout's own text.
class TSharp750RptPrintContext : public TEcrRptPrintContext {
public:
    bool TitleFromRptName = false;
};

// Creates the report's printout with the report's name as its title and
// previews (or prints) the poll; a printout that cannot be created shows
// "Report Undefined!  Call for assistance.".
void PresentTitledPrintout(tEcrRpt& rpt, bool preview, int pollId);

} // namespace ecr
