#pragma once
// A 410 (or 420) graphic logo: the rows "Line" 1 to 140 of 36 bytes (bit 7 of
// byte 0 the leftmost pixel, a set bit black) as a 288 x 140 picture that can
// be loaded from a bitmap, drawn on with the mouse (left black, right white)
// and saved; OK packs the picture back into the rows.
#include "core/framework/sharp/forms/SharpGraphicLogoFm.h"

#include <string>

namespace ecr {

using TLogoImage = TSharpLogoImage;

// Packs row `y` of the picture into 36 bytes: a bit set exactly for a pixel of colour 0.
std::string Sharp410LogoRow(const QImage& picture, int y);

class TFrmEcrPrgSharp410GraphicLogo : public TFrmEcrPrgSharpGraphicLogo {
    Q_OBJECT
public:
    static constexpr int kWidth = 288;
    static constexpr int kLines = 140;
    static constexpr int kRowBytes = 36;

    explicit TFrmEcrPrgSharp410GraphicLogo(QWidget* owner = nullptr);
};

} // namespace ecr
