#pragma once
#include "models/sharp750/EcrRptSharp750.h"

#include <string>

namespace ecr {

// The base of the 3300's own reports. It works as the 750 report base (the
// block overhead, the All Polls row with the Z counter of the 750 Z-counter
// table, or the 770's under a 770), except that:
// - every record of a data block is a row of its own: the row the header
//   block made with only "Poll Id" stays as it is;
// - texts read 0xFF as the grave accent, as the programming tables do.
class tEcrRptSharp3300 : public tEcrRptSharp750 {
public:
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp3300"; }
    std::string StrFromBuf(const tEcrBuf& buf, int off, int len) override;

protected:
    bool FirstRecordCompletesHeaderRow() const override { return false; }
};

} // namespace ecr
