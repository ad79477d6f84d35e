#pragma once
#include "models/sharp750/Sharp750Catalogue.h"

#include <string>
#include <vector>

namespace ecr {

// The constants of one 770 programming-table class: the same row shape as the
// 750's (PrgName, PrgCode, record size, remote-job code, capabilities,
// MaxRecsInBlk, maintenance, detail and print forms).
using TSharp770PrgSpec = TSharp750PrgSpec;

// Every row of the 770 table catalogue.
const std::vector<TSharp770PrgSpec>& Sharp770Catalogue();
// The row of a class; null when the catalogue has none.
const TSharp770PrgSpec* FindSharp770PrgSpec(const std::string& className);

// The programming tables and reports a 770 creates, in order of creation: its
// own classes and the 750 and 3300 classes it reuses, by name. Classes not
// registered (yet) are skipped when a model is built.
const std::vector<std::string>& Sharp770PrgClasses();
const std::vector<std::string>& Sharp770RptClasses();

} // namespace ecr
