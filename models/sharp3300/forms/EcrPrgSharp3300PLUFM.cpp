/*
 * Builds the record form of one PLU from two tables of specifications and carries its coded fields
 * between the row and the drop-down lists. The edits and check boxes are bound to their fields,
 * but the lists are not: FormActivate sets their indexes from the row and btnOKClick writes them
 * back before the base class handles OK. Lists() is the one pairing of list and field that both
 * directions share. The key colour also drives a swatch, repainted on activation and whenever the
 * choice changes.
 */
#include "models/sharp3300/forms/EcrPrgSharp3300PLUFM.h"

#include "models/sharp3300/forms/EcrPrgSharp3300PluGrd.h"
#include "models/sharp3300/forms/Sharp3300FormTools.h"
#include "platform/base/DateTime.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"

namespace ecr {

namespace {

constexpr int kPluRowHeight = 24;
constexpr int kPluLabelWidth = 110;
constexpr int kTop = 10;
constexpr int kColumns[] = {10, 270, 530};

// Row 0 starts at 10 and row 21 at 10 + 21 * 24 = 514, which makes the form 584 high.
int Top(int row) {
    return kTop + row * kPluRowHeight;
}

// A data-aware edit of the form: its name, label, field, most characters
// (0: the field's size) and place (column 0 to 2, row).
struct TEditSpec {
    std::string name, caption, field;
    int maxLength, column, row;
};

// Built once on first use. A new entry needs a free column and row, as nothing here checks for
// overlap.
const std::vector<TEditSpec>& EditSpecs() {
    static const std::vector<TEditSpec> specs = [] {
        std::vector<TEditSpec> s;
        for (int k = 1; k <= 5; ++k) {
            const std::string n = std::to_string(k);
            s.push_back({"edtName" + n, "Name " + n, "Price Name " + n, 16, 0, k});
            s.push_back({"edtPrice" + n, "Price " + n, "Price " + n, 7, 1, k});
            // Key names take rows 6 to 10 of column 0, below the price names in rows 1 to 5. The
            // field has no space before its number ("Key Text1"), unlike "Price Name 1".
            s.push_back({"edtKeyName" + n, "Key Name " + n, "Key Text" + n, 16, 0, 5 + k});
            s.push_back({"edtRecipeTbl" + n, "Recipe Table " + n, "Recipe Tbl " + n, 3, 0, 12 + k});
        }
        // These two fill rows 11 and 12, the gap between the key names and the recipe tables,
        // which start at row 13.
        s.push_back({"edtCPObjectPLU", "CP Object PLU", "Coupon PLU", 6, 0, 11});
        s.push_back({"edtDept", "Associated Dept", "Department", 2, 0, 12});
        for (int k = 1; k <= 3; ++k) {
            const std::string n = std::to_string(k);
            s.push_back({"edtGroup" + n, "Group " + n, "Group " + n, 2, 1, 5 + k});
            s.push_back({"edtHourlyNo" + n, "Hourly No " + n, "Hourly Grp " + n, 1, 1, 8 + k});
        }
        s.push_back({"edtSetLinkTbl", "Set/Link Tbl", "Set Link Tbl Num", 2, 1, 12});
        s.push_back({"edtMixMatchTbl", "Mix Match Tbl", "Mix Match Tbl Num", 2, 1, 13});
        s.push_back({"edtCondimentTbl", "Condiment Tbl", "Condiment Tbl Num", 2, 1, 14});
        s.push_back({"edtTareTblNum", "Tare Table Num", "Tare Tbl Num", 1, 1, 15});
        s.push_back({"edtPriorityGroup", "Priority Group", "Priority Grp", 1, 1, 16});
        s.push_back({"edtBaseQty", "Base Qty", "Base Qty", 2, 1, 17});
        // Column 2 starts at row 10 because the lists occupy its rows 0 to 7 and the colour swatch
        // row 8.
        s.push_back({"edtCvmCtrlChar", "Cvm Ctrl Char", "CVM CTRL CHAR", 3, 2, 10});
        s.push_back({"edtOutputKPNo1", "Output KP No. 1", "Output KP Num 1", 1, 2, 11});
        s.push_back({"edtOutputKPNo2", "Output KP No. 2", "Output KP Num 2", 1, 2, 12});
        s.push_back({"edtMinimumStock", "Mininum Stock", "Minimum Stock", 7, 2, 13});
        s.push_back({"edtStock", "Stock", "Stock", 0, 2, 14});
        return s;
    }();
    return specs;
}

struct TCheckSpec {
    std::string name, caption, field;
};

const std::vector<TCheckSpec>& CheckSpecs() {
    static const std::vector<TCheckSpec> specs = [] {
        std::vector<TCheckSpec> s;
        // The field names differ in spacing: "Taxable1" here, but "Zero Price 1" below. They must
        // match the table exactly.
        for (int k = 1; k <= 4; ++k)
            s.push_back({"chkTaxable" + std::to_string(k), "Taxable " + std::to_string(k),
                         "Taxable" + std::to_string(k)});
        s.push_back({"chkModifiedOutput", "Modified Output", "Modified Output"});
        s.push_back({"chkCHITReceipt", "CHIT Receipt", "CHIT Receipt"});
        for (int k = 1; k <= 5; ++k)
            s.push_back({"chkZeroPrice" + std::to_string(k), "Allow Zero Price " + std::to_string(k),
                         "Zero Price " + std::to_string(k)});
        return s;
    }();
    return specs;
}

QComboBox* AddPluList(QWidget* parent, const char* name, const char* caption,
                      const std::vector<std::string>& items, int row) {
    return AddLabelledList(*parent, name, caption, items, kColumns[2], Top(row), kPluLabelWidth, 130);
}

} // namespace

TFrmEcrPrgSharp3300Plu::TFrmEcrPrgSharp3300Plu(QWidget* owner) : TFrmEcrPrgSharpPluRecord(owner, "PLU Num") {
    setObjectName("FrmEcrPrgSharp3300Plu");
    setWindowTitle("PLU");
    resize(800, Top(21) + 70);

    AddFormLabel(*this, "PLU Number", kColumns[0], Top(0), kPluLabelWidth);
    MakePluCodeEdit("000000", "999999.", 7, kColumns[0] + kPluLabelWidth, Top(0), kPluRowHeight - 2);

    // Edits of 16 characters get the wide box and the rest the narrow one. The map key is the
    // control's object name.
    for (const TEditSpec& spec : EditSpecs())
        edits[spec.name] =
            AddLabelledEdit(*this, spec.name, spec.caption, spec.field, spec.maxLength, kColumns[spec.column],
                            Top(spec.row), kPluLabelWidth, spec.maxLength == 16 ? 130 : 80);
    int at = 0;
    for (const TCheckSpec& spec : CheckSpecs()) {
        // Six boxes a line, starting at row 19 below the last edit in row 17. The eighth box (at =
        // 7) lands in column 1 of row 20, at x = 10 + 130 = 140.
        checks[spec.name] = AddFormCheck(*this, spec.name, spec.caption, spec.field,
                                         kColumns[0] + (at % 6) * 130, Top(19 + at / 6), 128);
        ++at;
    }

    // In all these lists the item's position is the value stored in the field, so items must not
    // be reordered. "Negative", for instance, is stored as 1.
    cbxSign = AddPluList(this, "cbxSign", "Sign", {"Positive", "Negative"}, 0);
    cbxAmtEntryType = AddPluList(this, "cbxAmtEntryType", "Amt Entry Type",
                                 {"Inhibit", "Open", "Preset", "Open And Preset"}, 1);
    cbxPriceShift = AddPluList(this, "cbxPriceShift", "Price Shift", {"Enable", "Inhibit", "Compulsory"}, 2);
    cbxMenuType = AddPluList(this, "cbxMenuType", "Menu Type", {"Normal", "Link"}, 3);
    cbxCondimentEntry =
        AddPluList(this, "cbxCondimentEntry", "Condiment Entry", {"Non-Compulsory", "Compulsory"}, 4);
    cbxScale = AddPluList(this, "cbxScale", "Scale", {"Inhibit", "Enable", "Compulsory"}, 5);
    cbxCondimentType = AddPluList(this, "cbxCondimentType", "Condiment Type", {"No", "Yes"}, 6);
    cbKeyColor = AddPluList(this, "cbKeyColor", "Key Color", {}, 7);
    AddSharp3300KeyColours(*cbKeyColor);
    ColorPanel = new QFrame(this);
    ColorPanel->setObjectName("ColorPanel");
    ColorPanel->setFrameShape(QFrame::Box);
    ColorPanel->setGeometry(kColumns[2] + kPluLabelWidth, Top(8), 130, kPluRowHeight - 2);
    // Connected only after the list is filled and the panel exists, because filling a combo box
    // can change its index and the handler dereferences ColorPanel.
    ui::ConnectGuarded(cbKeyColor, &QComboBox::currentIndexChanged, this,
                       [this](int) { cbKeyColorChange(); });
}

// A list left out here would be neither set on activation nor saved on OK.
TFrmEcrPrgSharp3300Plu::TLists TFrmEcrPrgSharp3300Plu::Lists() const {
    return {{cbxSign, "Sign"},
            {cbxAmtEntryType, "Amt Entry Type"},
            {cbxPriceShift, "Price Shift"},
            {cbxMenuType, "Menu Type"},
            {cbxCondimentEntry, "Condiment Entry"},
            {cbxScale, "Scale"},
            {cbxCondimentType, "Condiment Type"},
            {cbKeyColor, "Key Attrib"}};
}

void TFrmEcrPrgSharp3300Plu::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    // Only a browsing row is put into edit; one already being inserted or edited keeps its state.
    if (tblToUse->State() == dsBrowse)
        tblToUse->Edit();
    tblToUse->OnNewRecord = [this](TDataSet& ds) { tblToUseNewRecord(ds); };
    for (const auto& [list, field] : Lists()) {
        const TField* f = tblToUse->FindField(field);
        const int index = f ? SharpListIndex(*f) : -1;
        // A missing field or a value outside the list shows no selection. On OK such a list is
        // skipped, so the stored value survives unless the user picks an item.
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    }
    // Painted directly because currentIndexChanged fires only on an actual change, and the list
    // may already have stood at this index.
    if (const TField* attrib = tblToUse->FindField("Key Attrib"))
        ConvertToColor(SharpListIndex(*attrib));
    BindDataChange(true);
    ShowPluCode();
}

void TFrmEcrPrgSharp3300Plu::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        for (const auto& [list, field] : Lists()) {
            TField* f = tblToUse->FindField(field);
            if (!f || list->currentIndex() < 0)
                continue;
            // Entered only once there is a value to write, since fields can be set only in an edit
            // or insert state.
            if (tblToUse->State() == dsBrowse)
                tblToUse->Edit();
            // A Boolean field takes index 1 as true and 0 as false; other fields take the index
            // itself.
            if (f->DataType() == ftBoolean)
                f->SetAsBoolean(list->currentIndex() == 1);
            else
                f->SetAsInteger(list->currentIndex());
        }
    }
    // Runs last, so the list values are already in the row when the base class acts on it.
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

void TFrmEcrPrgSharp3300Plu::tblToUseNewRecord(TDataSet& dataSet) {
    TFrmEcrPrgMntCtrlDtl::tblToUseNewRecord(dataSet);
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
    dataSet.FieldByName("DtAdded").SetAsDateTime(Now());
    // Applied after the base class and the dates, so these defaults win wherever they set the same
    // field.
    SetSharp3300PluDefaults(dataSet);
}

// Uses tblToUse without a test, so a table must be assigned before this is called.
void TFrmEcrPrgSharp3300Plu::GoToPlu(std::int64_t code) {
    GoToSharp3300Plu(*tblToUse, code, true);
}

void TFrmEcrPrgSharp3300Plu::cbKeyColorChange() {
    ConvertToColor(cbKeyColor->currentIndex());
}

void TFrmEcrPrgSharp3300Plu::ConvertToColor(int attribute) {
    PaintSharp3300KeySwatch(*ColorPanel, attribute);
}

} // namespace ecr
