#pragma once
// The printed listing of the 750 PLU table.
#include "core/forms/EcrPrgMntGrdQr.h"

namespace ecr {

// The PLUs on landscape pages: one band a PLU of bold captions beside their
// values, ruled below.
class TfrmEcrPrgSharp750PluQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750PluQr(QObject* owner = nullptr);
    TQrBand *PageHeaderBand1, *DetailBand1;
};

} // namespace ecr
