#pragma once
#include "models/sharp750/Sharp750Catalogue.h"

#include <string>
#include <vector>

namespace ecr {

// The constants of the 3300's own programming-table classes, in the shape of
// the 750 catalogue: tEcrPrgSharp3300 answers PrgName, PrgCode, capabilities,
// record size, MaxRecsInBlk, remote-job code and form names from a class's row
// (or the row of its nearest registered ancestor).
using TSharp3300PrgSpec = TSharp750PrgSpec;

const std::vector<TSharp3300PrgSpec>& Sharp3300Catalogue();
// The row of a class; null when the catalogue has none.
const TSharp3300PrgSpec* FindSharp3300PrgSpec(const std::string& className);

// The programming-table classes each ROM version creates, in order of
// creation (3300 and 750 classes by name; names not registered are skipped).
const std::vector<std::string>& Sharp3300PrgClasses1E(); // also Ver.1.F
const std::vector<std::string>& Sharp3300PrgClasses2A();
// The reports of every ROM version.
const std::vector<std::string>& Sharp3300RptClasses();

} // namespace ecr
