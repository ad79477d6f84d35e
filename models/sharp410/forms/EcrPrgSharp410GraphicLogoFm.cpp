/*
 * Hands the 410's fixed picture size to the shared logo editor it derives from.
 */
#include "models/sharp410/forms/EcrPrgSharp410GraphicLogoFm.h"

namespace ecr {

TFrmEcrPrgSharp410GraphicLogo::TFrmEcrPrgSharp410GraphicLogo(QWidget* owner)
    : TFrmEcrPrgSharpGraphicLogo(kWidth, kLines, owner) {
    setObjectName("FrmEcrPrgSharp410GraphicLogo");
}

} // namespace ecr
