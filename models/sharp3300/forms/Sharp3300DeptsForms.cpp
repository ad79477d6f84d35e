/*
 * Provides editing and printing of departments: a grid that stamps changed rows, a form for one
 * record, and a listing built from a table of captions and fields. The grid hooks the table's
 * BeforePost on activation and must unhook it before it goes away. In the record form the
 * data-aware controls follow the table themselves, while the plain lists are loaded in
 * FormActivate and written back in btnOKClick, both through the pairs from Lists(). The model
 * name, known only once the form is activated, decides whether the key colour or a third kitchen
 * printer is shown. The register function makes the three classes available by name.
 */
#include "models/sharp3300/forms/Sharp3300DeptsForms.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "models/sharp3300/forms/Sharp3300FormTools.h"
#include "models/sharp750/forms/Sharp750DeptsListings.h"
#include "platform/base/DateTime.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"

#include <string>
#include <utility>
#include <vector>

namespace ecr {

namespace {

constexpr int kDeptRowHeight = 26;
constexpr int kDeptLabelWidth = 120;

// A form without a program object or owner counts as not being a 770, so it shows the colour list.
bool OnA770(const tEcrPrg* prg) {
    return prg && prg->Owner() && prg->Owner()->ModelName() == "770";
}

} // namespace

// ---- department grid -------------------------------------------------------

TFrmEcrPrgSharp3300DeptGrd::TFrmEcrPrgSharp3300DeptGrd(QWidget* owner) : TFrmEcrPrgMntGrd(owner) {
    setObjectName("FrmEcrPrgSharp3300DeptGrd");
}

// The BeforePost handler captures this grid; left in place, a post on a table that outlives the
// grid would call into a destroyed object.
TFrmEcrPrgSharp3300DeptGrd::~TFrmEcrPrgSharp3300DeptGrd() {
    if (tblToUse)
        tblToUse->BeforePost = nullptr;
}

void TFrmEcrPrgSharp3300DeptGrd::FormActivate() {
    TFrmEcrPrgMntGrd::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    // Hooked only once the inherited activation has left an open table.
    tblToUse->BeforePost = [this](TDataSet& ds) { tblToUseBeforePost(ds); };
    SetStampColumnsReadOnly(*DBGrid1);
}

// The stamps follow the inherited defaults so that those cannot overwrite them. Unlike the PLU
// grid, this one uses the fields without testing for them, so its table must have all three stamp
// columns.
void TFrmEcrPrgSharp3300DeptGrd::tblToUseNewRecord(TDataSet& dataSet) {
    TFrmEcrPrgMntGrd::tblToUseNewRecord(dataSet);
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
    dataSet.FieldByName("DtAdded").SetAsDateTime(Now());
}

void TFrmEcrPrgSharp3300DeptGrd::tblToUseBeforePost(TDataSet& dataSet) {
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
}

// ---- department record form ------------------------------------------------

TfrmEcrPrgSharp3300Dept::TfrmEcrPrgSharp3300Dept(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("frmEcrPrgSharp3300Dept");
    setWindowTitle("Department");
    const int c1 = 10, c2 = 250, c3 = 520;
    // Rows are 26 pixels apart from a top of 10, so row 5 starts at 10 + 5 * 26 = 140. The list
    // helper below uses the same sum, which keeps both kinds of control level.
    auto edit = [this](const char* name, const char* caption, const char* field, int maxLength, int left,
                       int row, int width = 90) {
        return AddLabelledEdit(*this, name, caption, field, maxLength, left, 10 + row * kDeptRowHeight,
                               kDeptLabelWidth, width);
    };
    auto list = [this](const char* name, const char* caption, const std::vector<std::string>& items, int left,
                       int row) {
        return AddLabelledList(*this, name, caption, items, left, 10 + row * kDeptRowHeight, kDeptLabelWidth,
                               130);
    };
    edtDeptNum = edit("edtDeptNum", "Department Number", "Dept Num", 2, c1, 0);
    edtDescriptor = edit("edtDescriptor", "Descriptor", "Descriptor", 16, c2, 0, 140);
    std::vector<std::string> tares;
    for (int i = 0; i <= 9; ++i)
        tares.push_back(std::to_string(i));
    // Built by hand because AddLabelledList makes a plain list, and this one is bound to its
    // field. For the same reason it is absent from Lists().
    AddFormLabel(*this, "Tare Table No.", c1, 10 + kDeptRowHeight, kDeptLabelWidth);
    chkTareTableNum = new ui::TDBComboBox(this);
    chkTareTableNum->setObjectName("chkTareTableNum");
    chkTareTableNum->SetDataField("Tare Table Num");
    chkTareTableNum->setEditable(false);
    chkTareTableNum->SetItems(tares);
    chkTareTableNum->setGeometry(c1 + kDeptLabelWidth, 10 + kDeptRowHeight, 60, 22);
    cbxScale = list("cbxScale", "Scale", {"INHIBIT", "ENABLE", "COMPULSORY "}, c2, 1);
    cbxDepartment = list("cbxDepartment", "Department Type", {"NORMAL", "HASH", "BR"}, c1, 2);
    cbxAmtEntryType =
        list("cbxAmtEntryType", "Amount Entry Type", {"IHIBIT", "OPEN", "PRESET", "OPEN & PRESET"}, c2, 2);
    edtHalo = edit("edtHalo", "HALO", "HALO", 2, c1, 3);
    edtLalo = edit("edtLalo", "LALO", "LALO", 2, c2, 3);
    edtServerGrpNo = edit("edtServerGrpNo", "Server Grp Num", "Server Grp Num", 1, c1, 4);
    edtGroupNo = edit("edtGroupNo", "Group Num", "Group", 1, c2, 4);
    edtPrice = edit("edtPrice", "Price", "Price", 7, c1, 5);
    cbxSign = list("cbxSign", "Sign", {"POSITIVE", "NEGATIVE"}, c2, 5);
    edtOutputKPNo1 = edit("edtOutputKPNo1", "Output KP 1", "Output KP Num 1", 1, c1, 6);
    edtOutputKPNo2 = edit("edtOutputKPNo2", "Output KP 2", "Output KP Num 2", 1, c2, 6);
    edtCVMCTRLCHAR = edit("edtCVMCTRLCHAR", "CVM Ctrl Char", "CVM CTRL CHAR", 3, c1, 7);
    edtKeyText = edit("edtKeyText", "Key Text", "Key Text", 0, c2, 7, 140);
    // The colour list and the 770's third kitchen printer share one place and label.
    lblColor = AddFormLabel(*this, "Color", c1, 10 + 8 * kDeptRowHeight, kDeptLabelWidth);
    lblColor->setObjectName("lblColor");
    cbxColor = new QComboBox(this);
    cbxColor->setObjectName("cbxColor");
    AddSharp3300KeyColours(*cbxColor);
    cbxColor->setGeometry(c1 + kDeptLabelWidth, 10 + 8 * kDeptRowHeight, 130, 22);
    shpColor = new QFrame(this);
    shpColor->setObjectName("shpColor");
    shpColor->setFrameShape(QFrame::Box);
    shpColor->setGeometry(c1 + kDeptLabelWidth + 140, 10 + 8 * kDeptRowHeight, 60, 22);
    edtOutputKPNo3 = new ui::TDBEdit(this);
    edtOutputKPNo3->setObjectName("edtOutputKPNo3");
    edtOutputKPNo3->SetDataField("Output KP Num 3");
    edtOutputKPNo3->SetOwnMaxLength(1);
    edtOutputKPNo3->setGeometry(c1 + kDeptLabelWidth, 10 + 8 * kDeptRowHeight, 90, 22);
    // Hidden until FormActivate can ask for the model.
    edtOutputKPNo3->hide();

    int fy = 10;
    chkModifiedOutput =
        AddFormCheck(*this, "chkModifiedOutput", "Modified Output", "Modified Output", c3, fy, 150);
    fy += kDeptRowHeight;
    chkCHITReceipt = AddFormCheck(*this, "chkCHITReceipt", "CHIT Receipt", "CHIT Receipt", c3, fy, 150);
    fy += kDeptRowHeight;
    chkItemVP = AddFormCheck(*this, "chkItemVP", "Item VP", "Item VP", c3, fy, 150);
    // The array counts from 0 but the names from 1: chkTaxable[0] is "chkTaxable1" on field
    // "Taxable1".
    for (int i = 0; i < 4; ++i) {
        fy += kDeptRowHeight;
        chkTaxable[static_cast<size_t>(i)] =
            AddFormCheck(*this, "chkTaxable" + std::to_string(i + 1), "Taxable " + std::to_string(i + 1),
                         "Taxable" + std::to_string(i + 1), c3, fy, 150);
    }
    resize(700, 10 + 9 * kDeptRowHeight + 80);
    // Connected last: adding the first colour already moves the current index from -1 to 0, and
    // cbxColorChange needs shpColor, which is created after the list is filled.
    ui::ConnectGuarded(cbxColor, &QComboBox::currentIndexChanged, this, [this](int) { cbxColorChange(); });
}

// Loading and storing both use these pairs, so a new plain list needs just one entry here. For a
// Logical "Sign", True shows index 1, "NEGATIVE". The colour list takes part on a 770 too, where
// it is hidden, so "Key Attribute" is still loaded and written back there.
TSharpListFields TfrmEcrPrgSharp3300Dept::Lists() const {
    return {{cbxSign, "Sign"},
            {cbxScale, "Scale Entry"},
            {cbxDepartment, "Dept Type"},
            {cbxAmtEntryType, "Amt Entry Type"},
            {cbxColor, "Key Attribute"}};
}

void TfrmEcrPrgSharp3300Dept::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    const bool on770 = OnA770(Prg());
    cbxColor->setVisible(!on770);
    shpColor->setVisible(!on770);
    edtOutputKPNo3->setVisible(on770);
    lblColor->setText(on770 ? "Output KP 3" : "Color");
    if (!tblToUse || !tblToUse->Active())
        return;
    ShowSharpListFields(tblToUse, Lists());
    // Painted here as well as in cbxColorChange, because Qt sends no change signal when the index
    // stays the same: a fresh list stands at 0, so a record with attribute 0 would otherwise leave
    // the swatch unpainted.
    PaintSharp3300KeySwatch(*shpColor, SharpListIndex(tblToUse->FieldByName("Key Attribute")));
}

// The plain lists must reach the record before the inherited OK handling runs, since nothing else
// in this form copies them to their fields.
void TfrmEcrPrgSharp3300Dept::btnOKClick(QObject* sender) {
    StoreSharpListFields(tblToUse, Lists());
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

void TfrmEcrPrgSharp3300Dept::cbxColorChange() {
    PaintSharp3300KeySwatch(*shpColor, cbxColor->currentIndex());
}

// ---- department listing ----------------------------------------------------

namespace {

// Each inner list is one row of caption and value groups. "KP Nums" puts two fields under one
// caption, so it is written out instead of using ListingValue. "Key Text", "Key Attribute" and the
// 770's "Output KP Num 3" are not printed.
const std::vector<std::vector<TListingGroup>>& DeptRows() {
    static const std::vector<std::vector<TListingGroup>> rows = {
        {ListingValue("Number", "Dept Num"), ListingValue("Descriptor", "Descriptor", 150),
         ListingValue("Price", "Price", 70), ListingValue("Sign", "Sign")},
        {ListingValue("Tare Table", "Tare Table Num"), ListingValue("Scale Entry", "Scale Entry"),
         ListingValue("Type", "Dept Type"), ListingValue("Item VP", "Item VP"),
         ListingValue("Amt Entry", "Amt Entry Type")},
        {ListingValue("Modified Output", "Modified Output"),
         ListingValue("CHIT Receipt", "CHIT Receipt"),
         {"KP Nums", {{"1", "Output KP Num 1"}, {"2", "Output KP Num 2"}}, 34},
         ListingValue("CVM Char", "CVM CTRL CHAR")},
        {ListingValue("HALO", "HALO"), ListingValue("LALO", "LALO"),
         ListingValue("Server Group", "Server Grp Num"), ListingValue("Group", "Group")},
        {ListingValue("Tax 1", "Taxable1"), ListingValue("Tax 2", "Taxable2"),
         ListingValue("Tax 3", "Taxable3"), ListingValue("Tax 4", "Taxable4")},
    };
    return rows;
}

} // namespace

TfrmEcrPrgSharp3300DeptQr::TfrmEcrPrgSharp3300DeptQr(QObject* owner) : TFrmEcrPrgMntGrdQr(owner) {
    setObjectName("frmEcrPrgSharp3300DeptQr");
    PageHeaderBand1 = AddListingPageHeader(*this, "Department Listing");
    // The detail band has to exist before the groups can be placed on it.
    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    AddListingGroups(*this, *DetailBand1, DeptRows());
}

// ---- registration ----------------------------------------------------------

void RegisterSharp3300DeptForms() {
    RegisterMntFormClass<TFrmEcrPrgSharp3300DeptGrd>("TFrmEcrPrgSharp3300DeptGrd");
    RegisterMntFormClass<TfrmEcrPrgSharp3300Dept>("TfrmEcrPrgSharp3300Dept");
    RegisterGrdQrClass<TfrmEcrPrgSharp3300DeptQr>("TfrmEcrPrgSharp3300DeptQr");
}

} // namespace ecr
