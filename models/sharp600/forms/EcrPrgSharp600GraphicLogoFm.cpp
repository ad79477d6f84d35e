/*
 * Sets the picture size for the shared logo form and closes both routes to export and import,
 * buttons and actions.
 */
#include "models/sharp600/forms/EcrPrgSharp600GraphicLogoFm.h"

namespace ecr {

TFrmEcrPrgSharp600GraphicLogo::TFrmEcrPrgSharp600GraphicLogo(QWidget* owner)
    : TFrmEcrPrgSharpGraphicLogo(owner, kWidth, kLines) {
    setObjectName("FrmEcrPrgSharp600GraphicLogo");
    btnExport->hide();
    btnImport->hide();
    Export1->setEnabled(false);
    Import1->setEnabled(false);
}

} // namespace ecr
