#include "models/sharp410/forms/EcrPrgSharp410GraphicLogoFm.h"

namespace ecr {

std::string Sharp410LogoRow(const QImage& picture, int y) {
    return SharpLogoRow(picture, y, TFrmEcrPrgSharp410GraphicLogo::kWidth);
}

TFrmEcrPrgSharp410GraphicLogo::TFrmEcrPrgSharp410GraphicLogo(QWidget* owner)
    : TFrmEcrPrgSharpGraphicLogo(owner, kWidth, kLines) {
    setObjectName("FrmEcrPrgSharp410GraphicLogo");
}

} // namespace ecr
