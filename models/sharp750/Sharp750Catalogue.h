#pragma once
#include "core/framework/sharp/SharpPrgCatalogue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The constants of one Sharp 750 programming-table class: tEcrPrgSharp750
// answers PrgName, PrgCode, the capabilities, the record size, MaxRecsInBlk, the
// remote-job code and the form names from the class's row.
using TSharp750PrgSpec = TSharpPrgSpec;

// The grid maintenance form most tables use.
inline constexpr const char* kGridForm = "TFrmEcrPrgMntGrd";

// Every row of the 750 table catalogue, in the order of the class names.
const std::vector<TSharp750PrgSpec>& Sharp750Catalogue();
// The row of a class; null when the catalogue has none.
const TSharp750PrgSpec* FindSharp750PrgSpec(const std::string& className);

// The programming-table and report classes each ROM variant creates, in order
// of creation. Classes not registered (yet) are skipped when a model is built.
const std::vector<std::string>& Sharp750PrgClassesRAA1B();
const std::vector<std::string>& Sharp750PrgClassesRAC1A();
const std::vector<std::string>& Sharp750PrgClassesRAC1B();
const std::vector<std::string>& Sharp750RptClassesRAA1B(); // also RAC1B
const std::vector<std::string>& Sharp750RptClassesRAC1A();

} // namespace ecr
