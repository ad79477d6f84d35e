#pragma once
#include "models/sharp600/Sharp600Catalogue.h"

#include <string>
#include <vector>

namespace ecr {

// The constants of the 700's own table classes, one row a class, in the shape
// of the 600 catalogue (tEcrPrgSharp700 answers PrgName, PrgCode, the
// capabilities, the record size, MaxRecsInBlk, the remote-job code and the form
// names from it).
const std::vector<TSharp600PrgSpec>& Sharp700Catalogue();
// The row of a class; null when the catalogue has none.
const TSharp600PrgSpec* FindSharp700PrgSpec(const std::string& className);

// The programming-table and report classes a Sharp 700 creates, in order of
// creation: the 600 tables (its own keyboard in place of the 600's, the two
// graphic logos added), six 750 tables and the eighteen 600 reports. Classes
// not registered (yet) are skipped when a model is built.
const std::vector<std::string>& Sharp700PrgClasses();
const std::vector<std::string>& Sharp700RptClasses();

} // namespace ecr
