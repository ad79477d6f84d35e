#include "core/forms/EcrPrgMntGrdQr.h"

#include "core/framework/Globals.h"
#include "platform/base/Messages.h"

namespace ecr {

TFrmEcrPrgMntGrdQr::TFrmEcrPrgMntGrdQr(QObject* owner)
    : QObject(owner), tblToUse(&ReportTable), reportData_(ReportTable) {
    setObjectName("FrmEcrPrgMntGrdQr");
    QuickRep.Page.PaperSize = TQrPaperSize::Letter;
    QuickRep.Page.Orientation = TQrOrientation::poPortrait;
    QuickRep.Page.SetMargins(QrMm(12.7));
    QuickRep.Font.Name = "Arial";
    QuickRep.Font.Size = 10;
    QuickRep.FirstPageHeader = true;
    QuickRep.LastPageFooter = true;
    QuickRep.PrintIfEmpty = false;
    QuickRep.DataSet = &reportData_;
    FormCreate();
}

TFrmEcrPrgMntGrdQr::~TFrmEcrPrgMntGrdQr() = default;

void TFrmEcrPrgMntGrdQr::FormCreate() {
    ReportTable.SetDatabaseName(GetDataAlias());
}

int TListingHandle::ShowModal() {
    return listing_->QuickRep.Preview() ? mrOk : mrCancel;
}

} // namespace ecr
