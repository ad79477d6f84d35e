#pragma once
// The 600 family's graphic logo (listed by the 700): the rows "Line" 1 to 130
// of 45 bytes as a 360 x 130 picture, drawn with the mouse or loaded from a
// bitmap; OK writes all 130 rows back.
#include "core/framework/sharp/forms/SharpGraphicLogoFm.h"

namespace ecr {

class TFrmEcrPrgSharp600GraphicLogo : public TFrmEcrPrgSharpGraphicLogo {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kLines = 130;

    // Export and Import are hidden: the picture is the way in and out.
    explicit TFrmEcrPrgSharp600GraphicLogo(QWidget* owner = nullptr);
};

} // namespace ecr
