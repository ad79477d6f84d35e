/*
 * Lists, checks, fills and edits the 770's PLU rows, through a grid and a form for a single
 * record. One table of checked fields feeds both Verify and Fill Blanks, so the two agree on what
 * counts as blank and on the value that goes there. New rows get the same defaults from the grid
 * and the record form, after the stamping step has run. The record form builds its controls from
 * definition lists; edits and check boxes are bound to fields, while the drop-down lists are
 * copied from the row on activation and back to it on OK.
 */
#include "models/sharp770/forms/EcrPrgSharp770PluGrd.h"

#include "models/sharp3300/forms/Sharp3300FormTools.h"
#include "models/sharp750/forms/EcrPrgSharp750PluGrd.h"
#include "models/sharp750/forms/Sharp750StampedGrd.h"

#include "core/framework/Globals.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/base/TextLines.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QTimer>

#include <cmath>
#include <cstdio>

namespace ecr {

namespace {

// The fields Verify checks, in its order, with the value Fill Blanks gives an
// empty one ("Price Name 1" comes from the PLU number).
const TSharpCheckedFields& CheckedFields() {
    // Built on the first call and kept. These values are for blanks in existing rows and differ
    // from the new-row defaults: an empty "Price 1" becomes .01 here, while SetSharp770PluDefaults
    // writes 0. A new field has to be added here to be verified and filled.
    static const TSharpCheckedFields fields = CheckedFieldsOf({
        {{"Price Name 1"}, ""},
        {{"Price 1"}, ".01"},
        {{"Department"}, "1"},
        {{"Amt Entry Type"}, "2"},
        {{"Repeat Round"}, "False"},
        {NumberedNames("Taxable", 1, 4), "False"},
        {{"Commission", "Scale", "Tare Tbl Num"}, "0"},
        {{"Sign"}, "False"},
        {{"Price Shift", "Coupon PLU"}, "0"},
        {{"Condiment Type", "Condiment Entry"}, "False"},
        {{"Condiment Tbl Num", "Menu Type", "Set Link Tbl Num", "Mix Match Tbl Num", "Base Qty"}, "0"},
        {NumberedNames("Recipe Tbl ", 1, 5), "0"},
        {NumberedNames("Hourly Grp ", 1, 3), "0"},
        {NumberedNames("Group ", 1, 3), "0"},
        {{"Priority Grp"}, "0"},
        {{"Modified Output"}, "False"},
        {{"Key Attrib"}, "0"},
        {{"Zero Price 1"}, "True"},
        {NumberedNames("Zero Price ", 2, 5), "False"},
        {{"CHIT Receipt"}, "False"},
        {{"Output KP Num 3", "Output KP Num 1", "Output KP Num 2", "CVM CTRL CHAR"}, "0"},
        {NumberedNames("Price ", 2, 5), ".01"},
        {{"Minimum Stock", "Stock"}, "0"},
    });
    return fields;
}

const std::vector<TSharpBlankRule>& BlankRules() {
    // "Price Name 1" is named separately because its replacement depends on the row's PLU number
    // and cannot be a fixed text in the table.
    static const std::vector<TSharpBlankRule> rules = CheckedBlankRules(CheckedFields(), "Price Name 1");
    return rules;
}

} // namespace

std::string Sharp770ListingPrice(double price) {
    double rounded = 0;
    // Zero has no logarithm, so it skips the rounding. Infinite and not-a-number prices skip it
    // too and come out as "0.00".
    if (price != 0 && std::isfinite(price)) {
        // The count of decimals that leaves five significant digits. For 1234.567 the logarithm's
        // floor is 3, so 1 decimal remains and the text is "1234.60". For 123456.78 the floor is 5
        // and the count is -1, which rounds to tens: "123460.00".
        const int decimals = 4 - static_cast<int>(std::floor(std::log10(std::fabs(price))));
        const double scale = std::pow(10.0, decimals);
        rounded = std::round(price * scale) / scale;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", rounded == 0 ? 0.0 : rounded);
    return text;
}

void WriteSharp770PluListing(TDataSet& table, const std::filesystem::path& path, int listingIndex,
                             bool headers) {
    // The position in this list is the listing index, and the titles must stand in the order in
    // which the loop below writes the values.
    static const std::vector<std::vector<std::string>> kHeaders = {
        {"AutoNum", "PLU Num", "PLU Name", "Price 1"},
        {"PLU Num", "PLU Name", "Price 1"},
        {"PLU Num", "PLU Name", "Price 1", "Dept Num"},
        {"PLU Num", "PLU Name", "Price 1", "Stock"},
        {"PLU Num", "PLU Name", "Price 1", "Dept Num", "Stock"}};
    TLineFile file(path);
    // Returns before the table is touched, so with an unknown layout the current row does not
    // change.
    if (listingIndex < 0 || listingIndex >= static_cast<int>(kHeaders.size()))
        return;
    if (headers) {
        std::string line;
        // An empty line marks the first title, which gets no comma before it. Layout 1 gives "PLU
        // Num","PLU Name","Price 1".
        for (const auto& title : kHeaders[static_cast<std::size_t>(listingIndex)])
            line += (line.empty() ? "\"" : ",\"") + title + "\"";
        file.WriteLine(line);
    }
    // These index tests must match kHeaders: layout 2 adds the department, 3 the stock, and 4
    // both, department first.
    const bool dept = listingIndex == 2 || listingIndex == 4;
    const bool stock = listingIndex == 3 || listingIndex == 4;
    // Numbers the written lines from 1 for layout 0; it is not read from the table.
    int running = 0;
    for (table.First(); !table.Eof(); table.Next()) {
        std::string line;
        if (listingIndex == 0)
            line += std::to_string(++running) + ",";
        line += FloatToStr(table.FieldByName("PLU Num").AsFloat());
        line += ",\"" + table.FieldByName("Price Name 1").AsString() + "\",";
        line += Sharp770ListingPrice(table.FieldByName("Price 1").AsFloat());
        if (dept)
            line += "," + FloatToStr(table.FieldByName("Department").AsFloat());
        if (stock)
            line += "," + FloatToStr(table.FieldByName("Stock").AsFloat());
        file.WriteLine(line);
    }
    table.First();
}

// Sets no stamps itself: both new-record handlers call StampSharpNewRow first. The name is made
// from the number the row holds at this moment, so GoToPlu sets it again for a typed code.
void SetSharp770PluDefaults(TDataSet& row) {
    row.FieldByName("Price Name 1").SetAsString(SharpDefaultPluName(row.FieldByName("PLU Num").AsLargeInt()));
    row.FieldByName("Department").SetAsInteger(1);
    row.FieldByName("Amt Entry Type").SetAsInteger(2);
    for (const auto& name : NumberedNames("Price ", 1, 5))
        row.FieldByName(name).SetAsFloat(0);
    // Goes with the price of 0 written just above; the zero-price fields 2 to 5 are not set here.
    row.FieldByName("Zero Price 1").SetAsBoolean(true);
}

// ---- the grid ---------------------------------------------------------------------------------

namespace {

// The 750's look, the code without a decimal point and with the edit's own length.
TSharpPluGrdLook Sharp770PluLook() {
    TSharpPluGrdLook look = Sharp750PluLook();
    look.pluHigh = "999999";
    look.pluMaxLength = 0;
    return look;
}

} // namespace

// btnInvtExp is a second name for the base grid's export button, not a button of its own.
TfrmEcrPrgSharp770PluGrd::TfrmEcrPrgSharp770PluGrd(QWidget* owner)
    : TFrmEcrPrgSharpPluGrd(owner, Sharp770PluLook()), btnInvtExp(btnListingExport) {
    setObjectName("frmEcrPrgSharp770PluGrd");
}

bool TfrmEcrPrgSharp770PluGrd::StampColumnsReadOnly() const {
    // The namespace prefix is needed: without it the name would find this method, which takes no
    // argument, instead of the free function.
    return ecr::StampColumnsReadOnly(*DBGrid1);
}

void TfrmEcrPrgSharp770PluGrd::MarkStampColumns() {
    // Rebuilding the columns resets the grid: not inside the activation's own events.
    QTimer::singleShot(0, this, [this] { SetStampColumnsReadOnly(*DBGrid1); });
}

void TfrmEcrPrgSharp770PluGrd::FormActivate() {
    TFrmEcrPrgSharpPluGrd::FormActivate();
    if (tblToUse)
        MarkStampColumns();
}

void TfrmEcrPrgSharp770PluGrd::tblToUseNewRecord(TDataSet& dataSet) {
    // The base handler is handed over as a callback for StampSharpNewRow to use. The defaults come
    // last, so they replace whatever these steps put into the same fields.
    StampSharpNewRow(dataSet, [this](TDataSet& row) { TFrmEcrPrgMntGrd::tblToUseNewRecord(row); });
    SetSharp770PluDefaults(dataSet);
}

void TfrmEcrPrgSharp770PluGrd::LeaveEdit() {
    // Needs an assigned table, as there is no null check here.
    TTable& t = *tblToUse;
    // A new row without its number (the activation's edit of an empty table) is not kept.
    if (t.State() == dsInsert && t.FieldByName("PLU Num").AsLargeInt() < 1)
        t.Cancel();
    PostPending();
}

std::string TfrmEcrPrgSharp770PluGrd::VerifyRecord(TDataSet& record) {
    // Uses the same rules as FillRecord, so the fields reported here are the ones Fill Blanks can
    // fill.
    return VerifySharpPluRecord(record, "PLU Num", record.FieldByName("PLU Num").AsLargeInt(), BlankRules());
}

bool TfrmEcrPrgSharp770PluGrd::FillRecord(TDataSet& record, int) {
    // The name field is passed along with the PLU number so that an empty name can be made from
    // that number. The row's position plays no part.
    return FillSharpPluRecord(record, &record.FieldByName("Price Name 1"),
                              record.FieldByName("PLU Num").AsLargeInt(), BlankRules());
}

void TfrmEcrPrgSharp770PluGrd::WriteListing(const std::filesystem::path& path) {
    // Read anew for each listing, so a changed layout or header setting counts from the next one.
    const TSharpListingOptions options = ReadSharpListingOptions();
    WriteSharp770PluListing(*tblToUse, path, options.listingIndex, options.headers);
}

// ---- the record form --------------------------------------------------------------------------

namespace {

constexpr int kRowHeight = 24;
constexpr int kLabelWidth = 110;

void AddLabel(QWidget* parent, const std::string& caption, int left, int top) {
    // The parent widget owns the label and deletes it, which is why no pointer is kept.
    auto* label = new QLabel(ToQ(caption), parent);
    label->setGeometry(left, top + 3, kLabelWidth, kRowHeight - 4);
}

// A data-aware edit: name, label, field, maximum length (0 the field's).
struct TEditDef {
    std::string name, caption, field;
    int maxLength;
};

// The order here decides the place on the form, because the constructor fills its columns in this
// order. It yields 45 edits: 24 from the price loop, 7 single ones, 9 from the group loop and 5 at
// the end.
std::vector<TEditDef> EditDefs() {
    std::vector<TEditDef> d;
    for (int k = 1; k <= 5; ++k) {
        const std::string n = std::to_string(k);
        d.push_back({"edtName" + n, "Name " + n, "Price Name " + n, 16});
        // Names 2 to 5 get a second edit on the same field, told apart by the "b" at the end of
        // the object name.
        if (k > 1)
            d.push_back({"edtName" + n + "b", "Name " + n, "Price Name " + n, 16});
        d.push_back({"edtPrice" + n, "Price " + n, "Price " + n, 6});
        d.push_back({"edtRecipeTbl" + n, "Recipe Table " + n, "Recipe Tbl " + n, 3});
        // This field name has no space before its digit ("KP Text1"), unlike "Recipe Tbl 1"; the
        // spelling must match the table.
        d.push_back({"edtKPText" + n, "KP Text Price" + n, "KP Text" + n, 16});
    }
    d.push_back({"edtDept", "Associated Dept", "Department", 2});
    d.push_back({"edtCPObjectPLU", "CP Object PLU", "Coupon PLU", 2});
    d.push_back({"edtCouponPLU", "Coupon PLU", "Coupon PLU", 7});
    d.push_back({"edtSetLinkTbl", "Set/Link Tbl", "Set Link Tbl Num", 2});
    d.push_back({"edtMixMatchTbl", "Mix Match Tbl", "Mix Match Tbl Num", 2});
    d.push_back({"edtTareTblNum", "Tare Table Num", "Tare Tbl Num", 1});
    d.push_back({"edtPriorityGroup", "Priority Group", "Priority Grp", 1});
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        d.push_back({"edtHourlyGrp" + n, "Hourly Group " + n, "Hourly Grp " + n, 1});
        d.push_back({"edtGroup" + n, "Group " + n, "Group " + n, 2});
        d.push_back({"edtOutputKPNo" + n, "Output KP No. " + n, "Output KP Num " + n, 1});
    }
    d.push_back({"edtCondimentTbl", "Condiment Tbl", "Condiment Tbl Num", 2});
    d.push_back({"edtCvmCtrlChar", "Cvm Ctrl Char", "CVM CTRL CHAR", 3});
    d.push_back({"edtBaseQty", "Base Qty", "Base Qty", 2});
    d.push_back({"edtMinimumStock", "Mininum Stock", "Minimum Stock", 7});
    d.push_back({"edtStock", "Stock", "Stock", 0});
    return d;
}

struct TCheckDef {
    std::string name, caption, field;
};

std::vector<TCheckDef> CheckDefs() {
    std::vector<TCheckDef> d;
    // The caption reads "Taxable 1" but the field is "Taxable1", without a space, as in the
    // checked fields.
    for (int k = 1; k <= 4; ++k)
        d.push_back({"chkTaxable" + std::to_string(k), "Taxable " + std::to_string(k),
                     "Taxable" + std::to_string(k)});
    d.push_back({"chkModifiedOutput", "Modified Output", "Modified Output"});
    d.push_back({"chkCHITReceipt", "CHIT Receipt", "CHIT Receipt"});
    d.push_back({"chkRepeatRound", "Repeat Round", "Repeat Round"});
    for (int k = 1; k <= 5; ++k)
        d.push_back({"chkZeroPrice" + std::to_string(k), "Zero Price of P" + std::to_string(k),
                     "Zero Price " + std::to_string(k)});
    return d;
}

QComboBox* AddList(QWidget* parent, const char* name, const char* caption,
                   const std::vector<std::string>& items, int left, int top) {
    AddLabel(parent, caption, left, top);
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    for (const auto& item : items)
        combo->addItem(ToQ(item));
    combo->setGeometry(left + kLabelWidth, top, 130, kRowHeight - 2);
    return combo;
}

} // namespace

TFrmEcrPrgSharp770Plu::TFrmEcrPrgSharp770Plu(QWidget* owner) : TFrmEcrPrgSharpPluRecord(owner, "PLU Num") {
    setObjectName("FrmEcrPrgSharp770Plu");
    setWindowTitle("PLU");
    resize(1000, 620);
    const int columns[] = {10, 260, 510};
    int y = 50;
    AddLabel(this, "PLU Number", columns[0], y);
    MakePluCodeEdit("000000", "999999", 7, columns[0] + kLabelWidth, y, kRowHeight - 2);

    // The edits fill three columns from the top, then the check boxes follow.
    const std::vector<TEditDef> edits = EditDefs();
    // Dividing after adding 2 rounds up, so the column index cannot reach 3. The 45 edits give (45
    // + 2) / 3 = 15 a column; a 46th would make it 16.
    const int perColumn = static_cast<int>((edits.size() + 2) / 3);
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const int col = static_cast<int>(i) / perColumn, row = static_cast<int>(i) % perColumn;
        const TEditDef& e = edits[i];
        // One row is added because the PLU number takes the top line. Edit 16 falls in column 1,
        // row 1: left 260, top 50 + 24 * 2 = 98.
        const int left = columns[col], top = y + kRowHeight * (row + 1);
        AddLabel(this, e.caption, left, top);
        auto* edit = new ui::TDBEdit(this);
        edit->setObjectName(QString::fromStdString(e.name));
        edit->SetDataField(e.field);
        edit->SetOwnMaxLength(e.maxLength);
        edit->setGeometry(left + kLabelWidth, top, 120, kRowHeight - 2);
    }
    // Leaves one empty row below the longest column: with 15 edits a column the boxes start at 50
    // + 24 * 17 = 458.
    const int yChecks = y + kRowHeight * (perColumn + 2);
    const std::vector<TCheckDef> checks = CheckDefs();
    for (std::size_t i = 0; i < checks.size(); ++i) {
        auto* check = new ui::TDBCheckBox(this);
        check->setObjectName(QString::fromStdString(checks[i].name));
        check->setText(ToQ(checks[i].caption));
        check->SetDataField(checks[i].field);
        // Six boxes a row, so the 12 boxes fill two rows. Box 7 stands at left 10 + 140 = 150, top
        // 458 + 24 = 482.
        check->setGeometry(10 + 140 * static_cast<int>(i % 6), yChecks + kRowHeight * static_cast<int>(i / 6),
                           135, kRowHeight - 2);
    }
    int yl = y;
    const int c4 = 760;
    // Holds yl by reference and moves it down one row a call, so the order of the calls below is
    // the order on the form.
    auto list = [&](const char* name, const char* caption, const std::vector<std::string>& items) {
        // The label starts at 760 - 110 + 100 = 750, right of the third edit column, which ends at
        // 740. The box then spans 860 to 990 and still fits the width of 1000.
        QComboBox* combo = AddList(this, name, caption, items, c4 - kLabelWidth + 100, yl);
        yl += kRowHeight;
        return combo;
    };
    cbxMenuType = list("cbxMenuType", "Menu Type", {"Normal", "Link"});
    cbxSign = list("cbxSign", "Sign", {"Positive", "Negative"});
    cbxCondimentEntry = list("cbxCondimentEntry", "Condiment Entry", {"Non-Compulsory", "Compulsory"});
    cbxScale = list("cbxScale", "Scale", {"Inhibit", "Enable", "Compulsory"});
    cbxCondimentType = list("cbxCondimentType", "Condiment Type", {"No", "Yes"});
    // Counted from 0, "Preset" is item 2, the value SetSharp770PluDefaults gives a new row.
    cbxAmtEntryType =
        list("cbxAmtEntryType", "Amt Entry Type", {"Inhibit", "Open", "Preset", "Open And Preset"});
    cbxPriceShift = list("cbxPriceShift", "Price Shift", {"Enable", "Inhibit", "Compulsory"});
}

// Activation and OK both use these pairs, so a drop-down missing here would be neither shown nor
// stored. The pointers are set at the end of the constructor, so this must not be called earlier.
TFrmEcrPrgSharp770Plu::TLists TFrmEcrPrgSharp770Plu::Lists() const {
    return {{cbxMenuType, "Menu Type"},
            {cbxSign, "Sign"},
            {cbxCondimentEntry, "Condiment Entry"},
            {cbxScale, "Scale"},
            {cbxCondimentType, "Condiment Type"},
            {cbxAmtEntryType, "Amt Entry Type"},
            {cbxPriceShift, "Price Shift"}};
}

void TFrmEcrPrgSharp770Plu::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    // The drop-downs are plain combo boxes with no data field, so they have to be filled by hand,
    // unlike the bound edits and check boxes.
    ShowLists(Lists());
    BindDataChange(true);
    ShowPluCode();
}

void TFrmEcrPrgSharp770Plu::tblToUseNewRecord(TDataSet& dataSet) {
    StampSharpNewRow(dataSet, [this](TDataSet& row) { TFrmEcrPrgMntCtrlDtl::tblToUseNewRecord(row); });
    SetSharp770PluDefaults(dataSet);
}

void TFrmEcrPrgSharp770Plu::btnOKClick(QObject* sender) {
    // Has to come before the base handler, so that the choices are already in the row when that
    // handler deals with it.
    StoreLists(Lists());
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

void TFrmEcrPrgSharp770Plu::GoToPlu(std::int64_t code) {
    // The result is true only for an appended row, so a row that was already there keeps its name.
    if (GoToSharpPluRow(*tblToUse, "PLU Num", code))
        tblToUse->FieldByName("Price Name 1").SetAsString(SharpDefaultPluName(code));
}

} // namespace ecr
