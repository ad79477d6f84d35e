/*
 * Feeds a printed listing from its own table: QuickRep pulls rows through TListingData, which
 * reads ReportTable, and TListingHandle turns the preview's outcome into a modal result. The page
 * defaults and database name are set in the base constructor, so a derived listing's constructor
 * may still change them.
 */
#include "core/forms/EcrPrgMntGrdQr.h"

#include "core/framework/Globals.h"
#include "platform/base/Messages.h"

namespace ecr {

std::string TListingData::FieldText(const std::string& name) const {
    const TField* f = table_.FindField(name);
    return f ? f->AsString() : std::string();
}

bool TListingData::FieldIsNull(const std::string& name) const {
    const TField* f = table_.FindField(name);
    return !f || f->IsNull();
}

double TListingData::FieldFloat(const std::string& name) const {
    const TField* f = table_.FindField(name);
    // A missing field and a null one both give 0.0; only FieldIsNull tells them from a real zero.
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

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
