#pragma once
#include "core/framework/sharp/SharpPrgCatalogue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The constants of one Sharp 600 programming-table class: tEcrPrgSharp600
// answers PrgName, PrgCode, the capabilities, the record size (kRecSizeByLayout:
// from the class's record layout over its width slots), MaxRecsInBlk, the
// remote-job code and the form names from the class's row.
using TSharp600PrgSpec = TSharpPrgSpec;

// Every row of the 600 table catalogue.
const std::vector<TSharp600PrgSpec>& Sharp600Catalogue();
// The row of a class; null when the catalogue has none.
const TSharp600PrgSpec* FindSharp600PrgSpec(const std::string& className);

// The programming-table and report classes a Sharp 600 creates, in order of
// creation. Classes not registered (yet) are skipped when a model is built.
const std::vector<std::string>& Sharp600PrgClasses();
const std::vector<std::string>& Sharp600RptClasses();

} // namespace ecr
