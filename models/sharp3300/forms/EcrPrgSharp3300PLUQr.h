#pragma once
// The printed listing of the 3300 PLU table (also the 770's).
#include "core/forms/EcrPrgMntGrdQr.h"

namespace ecr {

// The PLUs on landscape pages: one band a PLU of bold captions beside their
// values, ruled below.
class TfrmEcrPrgSharp3300PluQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp3300PluQr(QObject* owner = nullptr);
    TQrBand *PageHeaderBand1, *DetailBand1;
};

} // namespace ecr
