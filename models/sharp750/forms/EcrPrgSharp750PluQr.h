#pragma once
// The printed listing of the 750 PLU table.
#include "models/sharp750/forms/Sharp750DeptsListings.h"

#include <vector>

namespace ecr {

// The lines of captioned values of the PLU band (the third: the tare table,
// the enabled items and the item percent).
const std::vector<std::vector<TListingGroup>>& Sharp750PluListingRows();

// The PLUs on landscape pages: one band a PLU of bold captions beside their
// values, ruled below.
class TfrmEcrPrgSharp750PluQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750PluQr(QObject* owner = nullptr);
    TQrBand *PageHeaderBand1, *DetailBand1;
};

} // namespace ecr
