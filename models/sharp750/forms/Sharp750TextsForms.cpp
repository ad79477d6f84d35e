/*
 * Builds the record forms for texts, groups, managers, scales, job locations, GLU codes and
 * ingredients, and registers them with their listings. Most constructors hand a list of edit
 * descriptions to BuildEditRows, which places one labelled edit per row and sizes the form to fit.
 * The edits are bound to table fields by name, so those forms need no loading or saving code of
 * their own. The scale form's weight is the exception and is carried to and from the record by
 * hand. The GLU form places its edits itself, inside two group boxes.
 */
#include "models/sharp750/forms/Sharp750TextsForms.h"

#include "core/forms/EcrPrgMntGrd.h"
#include "core/forms/FormControls.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp750/forms/Sharp750TaxForms.h"
#include "models/sharp750/forms/Sharp750TextsListings.h"
#include "platform/db/Table.h"
#include "platform/ui/QtText.h"

namespace ecr {

namespace {

// The distance from one row's top to the next; controls are 22 high, which leaves a gap of 8.
constexpr int kTextRowHeight = 30;
constexpr int kTextLabelWidth = 190;
constexpr int kEditWidth = 140;
constexpr TFormMetrics kTextMetrics{.labelWidth = kTextLabelWidth,
                                    .labelDrop = 0,
                                    .labelHeight = 22,
                                    .controlHeight = 22,
                                    .editWidth = kEditWidth,
                                    .buddies = true};

} // namespace

// The row counts from 0 within `parent`, so row 2 starts at 16 + 2 * 30 = 76. One name serves both
// controls: "Number" gives "edtNumber" and "lblNumber".
ui::TDBEdit* AddLabelledEdit(QWidget* parent, const TDBEditSpec& spec, int row) {
    const std::string name = spec.name;
    const TLabelled<ui::TDBEdit> made =
        LabelledEdit(parent, kTextMetrics, "edt" + name, spec.label, spec.field, spec.maxLength, 12,
                     16 + row * kTextRowHeight);
    made.label->setObjectName(ToQ("lbl" + name));
    // The edit's own read-only setting stands over the field's modifiability.
    made.control->SetOwnReadOnly(spec.readOnly);
    // The pair converts to its edit here; the label stays reachable through its object name.
    return made;
}

namespace {

// Two rows give a form 390 wide and 16 + 60 + 70 = 146 high.
void SizeForRows(QWidget* form, int rows) {
    form->resize(kTextLabelWidth + kEditWidth + 60, 16 + rows * kTextRowHeight + 70);
}

} // namespace

// Rows follow the order of the list. Each entry carries the address of a form member, which
// receives the edit created for it, so a member left out of the list is never set here. After the
// loop `row` equals the number of edits and sizes the form.
void BuildEditRows(QWidget* form, const char* objectName, const char* caption,
                   std::initializer_list<std::pair<ui::TDBEdit**, TDBEditSpec>> edits) {
    form->setObjectName(objectName);
    form->setWindowTitle(caption);
    int row = 0;
    for (const auto& [member, spec] : edits)
        *member = AddLabelledEdit(form, spec, row++);
    SizeForRows(form, row);
}

TFrmEcrPrgSharp750CurrencyText::TFrmEcrPrgSharp750CurrencyText(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    // Each description gives the control's name, its caption, the table field and the longest
    // text. The field must match the table's spelling, which often differs from the caption. The
    // final true makes the currency number read-only even where the field could be changed.
    BuildEditRows(
        this, "FrmEcrPrgSharp750CurrencyText", "Currency Descriptor",
        {{&edtCurrencyNumber, {"CurrencyNumber", "Currency Number", "Currency Descriptor Num", 8, true}},
         {&edtCurrencyText, {"CurrencyText", "Currency DescriptorText", "Currency Text", 8}}});
}

TFrmEcrPrgSharp750DeptGrp::TFrmEcrPrgSharp750DeptGrp(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    BuildEditRows(this, "FrmEcrPrgSharp750DeptGrp", "Department Group",
                  {{&edtDepartmentNumber, {"DepartmentNumber", "Department Number", "Dept Num", 2}},
                   {&edtDepartmentText, {"DepartmentText", "Department Text", "Desc", 8}}});
}

TFrmEcrPrgSharp750PluGrp::TFrmEcrPrgSharp750PluGrp(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    BuildEditRows(
        this, "FrmEcrPrgSharp750PluGrp", "PLU Group Text",
        {{&edtNumber, {"Number", "PLU Group Number", "Num", 6}}, {&edtText, {"Text", "Text", "Text", 8}}});
}

TFrmEcrPrgSharp750PluHourlyGrp::TFrmEcrPrgSharp750PluHourlyGrp(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    // The number field is "Number" in this table but "Num" in the PLU group's, so the two lists
    // are not interchangeable.
    BuildEditRows(this, "FrmEcrPrgSharp750PluHourlyGrp", "PLU Hourly Group Text",
                  {{&edtNumber, {"Number", "PLU Hourly Group Number", "Number", 6}},
                   {&edtText, {"Text", "Text", "Text", 8}}});
}

TFrmEcrPrgSharp750Mngr::TFrmEcrPrgSharp750Mngr(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    BuildEditRows(this, "FrmEcrPrgSharp750Mngr", "Manager",
                  {{&edtManagerCode, {"ManagerCode", "Manager Table Number", "Manager Code", 2}},
                   {&edtSecretCode, {"SecretCode", "Secret Code", "Secret Code", 4}}});
}

// ---- scale table -----------------------------------------------------------

TFrmEcrPrgSharp750ScaleTbl::TFrmEcrPrgSharp750ScaleTbl(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp750ScaleTbl");
    setWindowTitle("Scale Table");
    edtTableNumber = AddLabelledEdit(this, {"TableNumber", "Scale Table Number", "Table Number", 1}, 0);
    lblWeight = new QLabel("Weight", this);
    lblWeight->setObjectName("lblWeight");
    // Placed by hand where AddLabelledEdit would put row 1, so the weight lines up with the table
    // number above it.
    lblWeight->setGeometry(12, 16 + kTextRowHeight, kTextLabelWidth, 22);
    // This edit is given no data field, unlike the others; FormActivate fills it and btnOKClick
    // writes it back.
    edtWeight = new TZentryEdit(this);
    edtWeight->setObjectName("edtWeight");
    edtWeight->Configure("00.00", "99.99", "0", TDataType::DTDouble);
    edtWeight->setMaxLength(6);
    edtWeight->setGeometry(12 + kTextLabelWidth, 16 + kTextRowHeight, kEditWidth, 22);
    lblWeight->setBuddy(edtWeight);
    SizeForRows(this, 2);
}

void TFrmEcrPrgSharp750ScaleTbl::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    // The base runs first, and without an open table the edit keeps its present text.
    if (tblToUse && tblToUse->Active())
        edtWeight->setText(ToQ(tblToUse->FieldByName("Weight").AsString()));
}

// The weight goes into the record before the base posts it, so that it is
// saved with the record rather than left in an unposted edit.
void TFrmEcrPrgSharp750ScaleTbl::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        TField& weight = tblToUse->FieldByName("Weight");
        const std::string text = FromQ(edtWeight->text());
        // Comparing first means that an unchanged weight does not put the record into edit state
        // here.
        if (text != weight.AsString()) {
            // Only a browsed record needs Edit; one being inserted or edited takes the value
            // directly.
            if (tblToUse->State() == dsBrowse)
                tblToUse->Edit();
            weight.SetAsString(text);
        }
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- job locations, GLU, ingredients ---------------------------------------

TFrmEcrPrgSharp750JobLocTbl::TFrmEcrPrgSharp750JobLocTbl(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    BuildEditRows(this, "FrmEcrPrgSharp750JobLocTbl", "Job Location Table",
                  {{&edtTblNum, {"TblNum", "Job Location Table Number", "Tbl Num", 2}},
                   {&edtText, {"Text", "Text", "Text", 8}},
                   {&edtSalaryAmount, {"SalaryAmount", "Salary Amount", "Salary Amount", 5}},
                   {&edtOvertimeRate, {"OvertimeRate", "Over-Time Rate", "Overtime Rate", 4}}});
}

TFrmEcrPrgSharp750Glu::TFrmEcrPrgSharp750Glu(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgSharp750Glu");
    setWindowTitle("GLU");
    // A box holds two rows and is 16 + 60 + 8 = 84 high.
    auto group = [this](QGroupBox*& box, const char* name, const char* caption, int top) {
        box = new QGroupBox(caption, this);
        box->setObjectName(name);
        box->setGeometry(8, top, kTextLabelWidth + kEditWidth + 30, 16 + 2 * kTextRowHeight + 8);
    };
    group(gbxGlu, "gbxGlu", "GLU/PBLU", 8);
    // The first box ends at 8 + 84 = 92 and this one starts at 100, leaving a gap of 8. A third
    // row in a box would need new values here, in the box height and in the form's size.
    group(gbxDriveThru, "gbxDriveThru", "Drive Thru", 8 + 16 + 2 * kTextRowHeight + 16);
    // Positions are relative to the box, so the row count starts at 0 again in each. Captions
    // repeat between the boxes, but the control names must differ.
    edtGluStartCode = AddLabelledEdit(gbxGlu, {"GluStartCode", "Start Code", "GLU Start Code", 8}, 0);
    edtGluEndCode = AddLabelledEdit(gbxGlu, {"GluEndCode", "End Code", "GLU End Code", 8}, 1);
    edtDriveThruStartCode =
        AddLabelledEdit(gbxDriveThru, {"DriveThruStartCode", "Start Code", "Drive Thru Start Code", 8}, 0);
    edtDriveThruEndCode =
        AddLabelledEdit(gbxDriveThru, {"DriveThruEndCode", "End Code", "Drive Thru End Code", 8}, 1);
    resize(kTextLabelWidth + kEditWidth + 60, 2 * (16 + 2 * kTextRowHeight + 16) + 70);
}

TFrmEcrPrgSharp750Ingrdnt::TFrmEcrPrgSharp750Ingrdnt(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    BuildEditRows(this, "FrmEcrPrgSharp750Ingrdnt", "Ingredient",
                  {{&edtIngredientNum, {"IngredientNum", "Ingredient Num", "Ingredient Tbl Num", 3}},
                   {&edtDescriptor, {"Descriptor", "Descriptor", "Descriptor", 8}},
                   {&edtCost, {"Cost", "Cost", "Cost", 7}},
                   {&edtStock, {"Stock", "Stock", "Stock", 6}}});
}

// ---- registration ----------------------------------------------------------

void RegisterSharp750TextsForms() {
    // A new form needs its line here as well as its class; the string repeats the class name and
    // has to be kept in step by hand.
    RegisterMntFormClass<TFrmEcrPrgSharp750CurrencyText>("TFrmEcrPrgSharp750CurrencyText");
    RegisterMntFormClass<TFrmEcrPrgSharp750DeptGrp>("TFrmEcrPrgSharp750DeptGrp");
    RegisterMntFormClass<TFrmEcrPrgSharp750PluGrp>("TFrmEcrPrgSharp750PluGrp");
    RegisterMntFormClass<TFrmEcrPrgSharp750PluHourlyGrp>("TFrmEcrPrgSharp750PluHourlyGrp");
    RegisterMntFormClass<TFrmEcrPrgSharp750Mngr>("TFrmEcrPrgSharp750Mngr");
    RegisterMntFormClass<TFrmEcrPrgSharp750ScaleTbl>("TFrmEcrPrgSharp750ScaleTbl");
    RegisterMntFormClass<TFrmEcrPrgSharp750JobLocTbl>("TFrmEcrPrgSharp750JobLocTbl");
    RegisterMntFormClass<TFrmEcrPrgSharp750Glu>("TFrmEcrPrgSharp750Glu");
    RegisterMntFormClass<TFrmEcrPrgSharp750Ingrdnt>("TFrmEcrPrgSharp750Ingrdnt");

    // The listings go through the other registration call. Function texts, logo texts and "Ssp"
    // have a listing here but no record form in this function.
    RegisterGrdQrClass<TfrmEcrPrgSharp750CurrencyTextQr>("TfrmEcrPrgSharp750CurrencyTextQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750DeptGrpQr>("TfrmEcrPrgSharp750DeptGrpQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750FuncTextQr>("TfrmEcrPrgSharp750FuncTextQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750LogoTextQr>("TfrmEcrPrgSharp750LogoTextQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750PluGrpQr>("TfrmEcrPrgSharp750PluGrpQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750PluHrlyGrpQr>("TfrmEcrPrgSharp750PluHrlyGrpQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750MngrQr>("TfrmEcrPrgSharp750MngrQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750SspQr>("TfrmEcrPrgSharp750SspQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750ScaleQr>("TfrmEcrPrgSharp750ScaleQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750GluCodeQr>("TfrmEcrPrgSharp750GluCodeQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750JobLocQr>("TfrmEcrPrgSharp750JobLocQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750IngrdntQr>("TfrmEcrPrgSharp750IngrdntQr");

    // The tax form and listing are registered with this set although their names carry 600 and
    // 450.
    RegisterMntFormClass<TfrmEcrPrgSharp600TaxTable>("TfrmEcrPrgSharp600TaxTable");
    RegisterGrdQrClass<TFrmEcrPrgSharp450TaxTableQr>("TFrmEcrPrgSharp450TaxTableQr");
}

} // namespace ecr
