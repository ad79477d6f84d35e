/*
 * Builds the Sharp file-allocation listing without the base's own page header, then adds the
 * shared listing header with its title.
 */
#include "models/sharp750/forms/EcrPrgSharp750FileAllocQr.h"

#include "models/sharp750/forms/Sharp750DeptsListings.h"

namespace ecr {

TFrmEcrPrgSharp750FileAllocQr::TFrmEcrPrgSharp750FileAllocQr(QObject* owner)
    : TFrmEcrPrgSharpFileAllocQr(owner, TWithoutPageHeader{}) {
    setObjectName("FrmEcrPrgSharp750FileAllocQr");
    PageHeaderBand1 = AddListingPageHeader(*this, "File Allocation");
}

} // namespace ecr
