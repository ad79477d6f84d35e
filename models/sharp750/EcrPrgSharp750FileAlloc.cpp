/*
 * Takes the listing layout from one fixed catalogue row, or from the base class without that row.
 */
#include "models/sharp750/EcrPrgSharp750FileAlloc.h"

#include "models/sharp750/Sharp750Catalogue.h"

namespace ecr {

std::string tEcrPrgSharp750FileAlloc::GetGrdRptForm() const {
    const TSharp750PrgSpec* spec = FindSharp750PrgSpec("tEcrPrgSharp750FileAlloc");
    return spec ? spec->printLayout : tEcrPrgSharpFileAlloc::GetGrdRptForm();
}

} // namespace ecr
