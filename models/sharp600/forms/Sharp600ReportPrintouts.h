#pragma once
#include "models/sharp750/forms/Sharp750Printouts.h"

#include <string>

namespace ecr {

class TTable;

// The printouts of the 600's department-group, item, stock, closed-GLU, key
// capture and customer sales reports, on the 750 family's printout base.
// RegisterSharp600ReportPrintouts registers them (and the 750 printouts the
// 600's reports name) by class name; idempotent.
void RegisterSharp600ReportPrintouts();

// The layout of one of these printouts; throws for an unknown name.
const TQrLayoutDef& Sharp600Layout(const std::string& className);

// Item printouts naming their lines from a programming table: the first row
// whose "PLU Num" is the row's "PLU NUM" gives "Price Name 1"; empty without one.
std::string Sharp600ItemName(TTable* names, double pluNum);

} // namespace ecr
