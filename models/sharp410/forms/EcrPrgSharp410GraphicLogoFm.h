#pragma once
// A 410 (or 420) graphic logo: the shared Sharp logo editor on the rows "Line"
// 1 to 140 of 36 bytes, a 288 x 140 picture.
#include "core/framework/sharp/forms/SharpGraphicLogoFm.h"

namespace ecr {

class TFrmEcrPrgSharp410GraphicLogo : public TFrmEcrPrgSharpGraphicLogo {
    Q_OBJECT
public:
    static constexpr int kWidth = 288;
    static constexpr int kLines = 140;
    static constexpr int kRowBytes = 36;

    explicit TFrmEcrPrgSharp410GraphicLogo(QWidget* owner = nullptr);
};

} // namespace ecr
