/*
 * Edits a list of sale prices for PLU or UPC items, valid between a begin and an end moment.
 * Activation fills the dates and the left grid from the current list record and, the first time,
 * opens the item table behind the right grid. Adding, removing and searching then work on the
 * screen alone; the record changes only in StoreList, which the OK and Next buttons run before the
 * base class's own handling. The left grid always has at least one row, and a single row with a
 * blank code stands for an empty list. The two form classes differ only in the spec and the grid
 * name they pass.
 */
#include "models/sharp450/forms/Sharp450SaleForms.h"

#include "core/forms/EcrPrgMnt.h"
#include "core/forms/FormControls.h"
#include "core/framework/Ecr.h"
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "models/sharp450/Sharp450Sales.h"
#include "platform/base/Ansi.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QHeaderView>
#include <QLabel>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace ecr {

namespace {

// The last value switches on the combined code and type search in Matches, which only the UPC form
// uses.
const TSharp450SaleFormSpec kPluSale{
    "tEcrPrgSharp450PLU", "PLU Code",      "PLU Number", "This PLU is already in the sale list.",
    "Begin Date/Time",    "End Date/Time", false};
const TSharp450SaleFormSpec kUpcSale{"tEcrPrgSharp450UPCEAN",
                                     "UPCEAN Code",
                                     "UPC Number",
                                     "This UPC is already in the sale list.",
                                     "Begin Date",
                                     "End Date",
                                     true};

// The characters pass as unsigned char because toupper is undefined for negative values, which
// ANSI letters above 127 would otherwise give.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

QString Q(const std::string& ansi) {
    return QString::fromStdString(AnsiToUtf8(ansi));
}

// Takes only the day; ToQTime takes the time of day to the second, and DateTimeOf puts the two
// back together when the list is stored.
QDate ToQDate(TDateTime t) {
    const DateParts p = DecodeDateTime(t);
    return QDate(p.year, p.month, p.day);
}

QTime ToQTime(TDateTime t) {
    const DateParts p = DecodeDateTime(t);
    return QTime(p.hour, p.minute, p.second);
}

// The date is the whole number of days and the time a fraction of a day, so they can be added:
// 6:00 PM adds 0.75.
TDateTime DateTimeOf(const QDate& d, const QTime& t) {
    return EncodeDate(d.year(), d.month(), d.day()) + EncodeTime(t.hour(), t.minute(), t.second());
}

constexpr TFormMetrics kSaleMetrics{.labelWidth = 110, .labelDrop = 3, .labelHeight = 16};

QLabel* Label(QWidget* form, const char* text, int x, int y) {
    return FormLabel(form, kSaleMetrics, text, x, y);
}

} // namespace

// Only builds and connects the controls. No table is touched before FormActivate, so the handlers
// must cope with an item table that is not there yet.
TfrmEcrPrgSharp450SaleList::TfrmEcrPrgSharp450SaleList(QWidget* owner, const TSharp450SaleFormSpec& spec,
                                                       const char* gridName)
    : TFrmEcrPrgMntCtrlDtl(owner), spec_(spec) {
    resize(900, 560);
    Label(this, "List Number", 12, 12);
    edtListNum = new ui::TDBEdit(this);
    edtListNum->setObjectName("edtListNum");
    edtListNum->SetDataField("List Num");
    edtListNum->setGeometry(125, 12, 80, 22);
    Label(this, "List Name", 220, 12);
    edtListName = new ui::TDBEdit(this);
    edtListName->setObjectName("edtListName");
    edtListName->SetDataField("List Name");
    edtListName->SetOwnMaxLength(30);
    edtListName->setGeometry(330, 12, 200, 22);
    // Builds one date and time pair and hands the controls back through the reference parameters,
    // so the begin and end rows cannot drift apart in format or layout.
    auto dates = [this](const char* label, const char* dateName, const char* timeName, int y,
                        QDateEdit*& date, QTimeEdit*& time) {
        Label(this, label, 12, y);
        date = new QDateEdit(this);
        date->setObjectName(dateName);
        date->setCalendarPopup(true);
        date->setDisplayFormat("M/d/yyyy");
        date->setGeometry(125, y, 120, 22);
        time = new QTimeEdit(this);
        time->setObjectName(timeName);
        time->setDisplayFormat("h:mm:ss AP");
        time->setGeometry(250, y, 110, 22);
    };
    dates(spec.beginLabel, "dtpBegin", "dtpBeginTime", 40, dtpBegin, dtpBeginTime);
    dates(spec.endLabel, "dtpEnd", "dtpEndTime", 68, dtpEnd, dtpEndTime);

    // Starts with the single blank row that means an empty list. Typing in the cells is off, so
    // rows change only through the two arrow buttons and their checks.
    grdItems = new QTableWidget(1, 4, this);
    grdItems->setObjectName("grdItems");
    grdItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItems->setSelectionMode(QAbstractItemView::SingleSelection);
    grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItems->setGeometry(12, 100, 420, 380);

    btnAdd = new QPushButton("---->", this);
    btnAdd->setObjectName("btnAdd");
    btnRemove = new QPushButton("<----", this);
    btnRemove->setObjectName("btnRemove");
    btnAdd->setGeometry(440, 150, 60, 24);
    btnRemove->setGeometry(440, 180, 60, 24);
    Label(this, "Sales Price", 440, 220);
    edtSalePrice = new QLineEdit(this);
    edtSalePrice->setObjectName("edtSalePrice");
    edtSalePrice->setGeometry(440, 240, 90, 22);
    Label(this, "Regular Price", 440, 270);
    edtRegPrice = new QLineEdit(this);
    edtRegPrice->setObjectName("edtRegPrice");
    edtRegPrice->setReadOnly(true);
    edtRegPrice->setGeometry(440, 290, 90, 22);

    grdActual = new ui::TDBGrid(this);
    grdActual->setObjectName(gridName);
    grdActual->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdActual->setGeometry(540, 100, 350, 300);
    rgpSearchBy = new TRadioGroup(this);
    rgpSearchBy->setObjectName("rgpSearchBy");
    rgpSearchBy->setTitle("Search By");
    rgpSearchBy->setGeometry(540, 405, 200, 70);
    edtSearchValue = new QLineEdit(this);
    edtSearchValue->setObjectName("edtSearchValue");
    edtSearchValue->setGeometry(745, 410, 145, 22);
    btnSearch = new QPushButton("Find First", this);
    btnSearch->setObjectName("btnSearch");
    btnSearch->setGeometry(745, 440, 70, 24);
    btnSearchNext = new QPushButton("Find Next", this);
    btnSearchNext->setObjectName("btnSearchNext");
    btnSearchNext->setGeometry(820, 440, 70, 24);

    ui::ConnectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    ui::ConnectGuarded(btnRemove, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    ui::ConnectGuarded(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    ui::ConnectGuarded(btnSearchNext, &QPushButton::clicked, this, [this] { btnSearchNextClick(); });
    ui::ConnectGuarded(grdActual, &QTableView::clicked, this, [this] { grdActualCellClick(); });
}

// The grid is a child widget, deleted by the QWidget base after this class's members are gone.
// Without this step it would still point to the destroyed itemSource_.
TfrmEcrPrgSharp450SaleList::~TfrmEcrPrgSharp450SaleList() {
    grdActual->SetDataSource(nullptr);
}

// A cell may have no item at all, as after clearContents, or an item with empty text, as after the
// last row is removed. Both count as empty.
bool TfrmEcrPrgSharp450SaleList::RowEmpty(int row) const {
    const QTableWidgetItem* item = grdItems->item(row, 0);
    return !item || item->text().isEmpty();
}

// The row must already exist. The grid owns the new items and deletes those they replace. The
// column order is the one that StoreList reads back.
void TfrmEcrPrgSharp450SaleList::SetRow(int row, const std::string& code, const std::string& descriptor,
                                        const std::string& reg, const std::string& sale) {
    const std::string cells[] = {code, descriptor, reg, sale};
    for (int c = 0; c < 4; ++c)
        grdItems->setItem(row, c, new QTableWidgetItem(Q(cells[c])));
}

// Leaves the shown price as it is when there is no current item to read.
void TfrmEcrPrgSharp450SaleList::ShowRegPrice() {
    if (items_ && items_->Active() && !items_->IsEmpty())
        edtRegPrice->setText(Q(Sharp450CurrencyText(items_->FieldByName("Price").AsFloat())));
}

// Reloads the list on every activation, while the item table and the search choices are set up
// once and kept. Without an active list table nothing beyond the base's work is done.
void TfrmEcrPrgSharp450SaleList::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    const TField& begin = tblToUse->FieldByName("List Begin Date");
    const TField& end = tblToUse->FieldByName("List End Date");
    // A list without a date starts today at midnight, since Date() has no time part.
    const TDateTime b = begin.IsNull() ? Date() : begin.AsDateTime();
    const TDateTime e = end.IsNull() ? Date() : end.AsDateTime();
    dtpBegin->setDate(ToQDate(b));
    dtpBeginTime->setTime(ToQTime(b));
    dtpEnd->setDate(ToQDate(e));
    dtpEndTime->setTime(ToQTime(e));
    grdItems->setHorizontalHeaderLabels({spec_.codeHeading, "Descriptor", "Reg Price", "Sale Price"});

    // The item program is found through the model that owns this form's program. If any link is
    // missing, items_ stays null, the right grid stays empty and the add button does nothing.
    if (!items_) {
        const tEcr* model = Prg() ? Prg()->Owner() : nullptr;
        if (tEcrPrg* itemPrg = model ? model->FindPrgByClass(spec_.itemClass) : nullptr) {
            // A sale price goes to the register in place of the item's price.
            itemPrg->PrepareFieldLimits();
            // The limits are used twice: on the edit box here, and in btnAddClick on the finished
            // text.
            saleLimits_ = itemPrg->FieldLimits("Price");
            LimitTyping(*edtSalePrice, saleLimits_);
            items_ = &itemPrg->OpenPrgTable();
            itemSource_ = std::make_unique<TDataSource>(items_);
            grdActual->SetDataSource(itemSource_.get());
            grdActual->SetColumns({{spec_.codeField}, {"Descriptor"}, {"Price"}});
        }
    }
    const std::vector<TSharp450SaleItem> list =
        Sharp450ListItems(tblToUse->FieldByName("List Items").AsBytes());
    // Never fewer than one row, even for an empty list, so that row 0 can be tested and filled
    // without further checks.
    grdItems->setRowCount(std::max<int>(1, static_cast<int>(list.size())));
    // setRowCount keeps the cells of the rows that remain. Going from three items to none would
    // otherwise leave the old first item on screen, and StoreList would save it again.
    grdItems->clearContents();
    for (std::size_t k = 0; k < list.size(); ++k)
        SetRow(static_cast<int>(k), list[k].code, list[k].descriptor, list[k].regPrice, list[k].salePrice);
    if (items_ && items_->Active() && !items_->IsEmpty()) {
        ShowRegPrice();
        // The choices come from the table's indexes, one per index. searchFields_ runs parallel to
        // the radio items, because Matches uses the chosen item's number as its position there.
        if (rgpSearchBy->Count() == 0) {
            items_->UpdateIndexDefs();
            searchFields_.clear();
            for (const TIndexDef& def : items_->IndexDefs()) {
                searchFields_.push_back(def.Fields);
                rgpSearchBy->AddItem(def.Fields);
            }
            rgpSearchBy->SetItemIndex(0);
        }
    }
}

// Copies the current item to the left grid with the typed sale price. Each refusal shows its
// message and leaves both the grid and the typed price unchanged.
void TfrmEcrPrgSharp450SaleList::btnAddClick() {
    if (!items_ || !items_->Active() || items_->IsEmpty())
        return;
    // The code is read as a number and written back as text, so the same number gives the same
    // text in the duplicate check below.
    const std::string code = FloatToStr(items_->FieldByName(spec_.codeField).AsFloat());
    for (int r = 0; r < grdItems->rowCount(); ++r)
        if (!RowEmpty(r) && FromQ(grdItems->item(r, 0)->text()) == code) {
            ShowMessage(spec_.alreadyListed);
            return;
        }
    const std::string typed = FromQ(edtSalePrice->text());
    char* end = nullptr;
    const double value = std::strtod(typed.c_str(), &end);
    // The whole text has to be a number: "1.5x" stops at the x and is refused. Empty text needs
    // its own test, because strtod then stops right at the terminator and would seem to have read
    // everything.
    if (typed.empty() || *end != '\0') {
        ShowMessage("You have not entered a valid sale price.");
        return;
    }
    if (const std::string why = FieldRefusal(saleLimits_, "Price", typed); !why.empty()) {
        ShowMessage(why);
        return;
    }
    // Rounds to four decimals before formatting: 1.23456 becomes 12345.6, then 12346, then 1.2346.
    const std::string sale = Sharp450CurrencyText(std::round(value * 10000) / 10000);
    edtSalePrice->setText(Q(sale));
    // The blank row of an empty list is reused; otherwise a row is appended. With three items the
    // count becomes 4 and row 3 is filled.
    if (!(grdItems->rowCount() == 1 && RowEmpty(0)))
        grdItems->setRowCount(grdItems->rowCount() + 1);
    SetRow(grdItems->rowCount() - 1, code, items_->FieldByName("Descriptor").AsString(),
           Sharp450CurrencyText(items_->FieldByName("Price").AsFloat()), sale);
    edtSalePrice->clear();
}

void TfrmEcrPrgSharp450SaleList::btnDeleteClick() {
    const int row = grdItems->currentRow();
    // A current row can remain after the selection is gone, so both are checked before anything is
    // removed.
    if (row < 0 || grdItems->selectedItems().isEmpty())
        return;
    if (grdItems->rowCount() > 1) {
        grdItems->removeRow(row);
        return;
    }
    // The last row is blanked instead of removed, which keeps row 0 in place as the mark of an
    // empty list.
    for (int c = 0; c < 4; ++c)
        grdItems->setItem(0, c, new QTableWidgetItem(QString()));
}

// Writes the grid and the dates into the current record's fields but does not post it; that is
// left to the caller's base handler.
void TfrmEcrPrgSharp450SaleList::StoreList() {
    if (!tblToUse || !tblToUse->Active())
        return;
    std::vector<TSharp450SaleItem> list;
    // A blank first row means no items, so an empty list is stored rather than one item with an
    // empty code.
    if (!RowEmpty(0))
        for (int r = 0; r < grdItems->rowCount(); ++r) {
            auto cell = [this, r](int c) {
                const QTableWidgetItem* item = grdItems->item(r, c);
                return item ? FromQ(item->text()) : std::string();
            };
            list.push_back({cell(0), cell(1), cell(2), cell(3)});
        }
    // Fields can be set only in an edit state. A record already being edited or inserted is left
    // in that state.
    if (tblToUse->State() == dsBrowse)
        tblToUse->Edit();
    tblToUse->FieldByName("List Items").SetAsBytes(Sharp450ListText(list));
    tblToUse->FieldByName("List Begin Date")
        .SetAsDateTime(DateTimeOf(dtpBegin->date(), dtpBeginTime->time()));
    tblToUse->FieldByName("List End Date").SetAsDateTime(DateTimeOf(dtpEnd->date(), dtpEndTime->time()));
}

// Storing has to come first, so that the fields already hold the grid's contents when the base
// finishes the form.
void TfrmEcrPrgSharp450SaleList::btnOKClick(QObject* sender) {
    StoreList();
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// The grid is stored while its own record is still the current one; after the move it would be
// written to the wrong list.
void TfrmEcrPrgSharp450SaleList::NextButtonClick() {
    StoreList();
    TFrmEcrPrgMntCtrlDtl::NextButtonClick();
}

void TfrmEcrPrgSharp450SaleList::grdActualCellClick() {
    ShowRegPrice();
}

// Tests the current item against the search text, ignoring case and accepting a match anywhere in
// the field. The caller makes sure that items_ is open. With no search choice selected nothing
// matches.
bool TfrmEcrPrgSharp450SaleList::Matches(const std::string& value) const {
    const int item = rgpSearchBy->ItemIndex();
    if (item < 0 || item >= static_cast<int>(searchFields_.size()))
        return false;
    const std::string& fields = searchFields_[static_cast<std::size_t>(item)];
    const std::string text = Upper(value);
    if (spec_.codeAndType && fields.find(';') != std::string::npos) {
        // "code;type" (or "code,type"): each part contained in its field, an empty part matching all.
        const std::size_t cut = text.find_first_of(";,");
        // "123;A" looks for 123 in the code and A in the type, ";A" tests only the type, and "123"
        // without a separator only the code.
        const std::string code = text.substr(0, cut);
        std::string type = cut == std::string::npos ? std::string() : text.substr(cut + 1);
        // Anything after a second separator is dropped, so "123;A;B" searches for type A.
        type = type.substr(0, type.find_first_of(";,"));
        const bool codeOk =
            code.empty() ||
            Upper(items_->FieldByName(spec_.codeField).AsString()).find(code) != std::string::npos;
        const bool typeOk =
            type.empty() || Upper(items_->FieldByName("Type").AsString()).find(type) != std::string::npos;
        return codeOk && typeOk;
    }
    // With any other index only its first field is searched, even when it has several.
    const std::string field = fields.substr(0, fields.find(';'));
    return Upper(items_->FieldByName(field).AsString()).find(text) != std::string::npos;
}

// Moves the item table to the next match, starting at the first record or at the one after the
// current. The right grid shows the same table, so its current row follows.
void TfrmEcrPrgSharp450SaleList::Search(bool fromFirst) {
    const std::string value = FromQ(edtSearchValue->text());
    if (value.empty()) {
        ShowMessage("Searching value is blank");
        return;
    }
    if (!items_ || !items_->Active())
        return;
    if (fromFirst)
        items_->First();
    else
        items_->Next();
    const int count = items_->RecordCount();
    // A miss moves on one record. The count bounds the loop as well as the end of the table, and
    // the search does not wrap round to the start.
    for (int n = 0; n < count && !items_->Eof(); ++n, items_->Next())
        if (Matches(value)) {
            ShowRegPrice();
            return;
        }
    // Running off the end leaves no usable current record, so the last one is selected again for
    // adding or for a further search.
    if (items_->Eof())
        items_->Last();
    ShowMessage("Item not found");
}

void TfrmEcrPrgSharp450SaleList::btnSearchClick() {
    Search(true);
}

void TfrmEcrPrgSharp450SaleList::btnSearchNextClick() {
    Search(false);
}

// The base constructor does all the building; only the name and the title are set here.
TfrmEcrPrgSharp450PLUSale::TfrmEcrPrgSharp450PLUSale(QWidget* owner)
    : TfrmEcrPrgSharp450SaleList(owner, kPluSale, "grdPLU") {
    setObjectName("frmEcrPrgSharp450PLUSale");
    setWindowTitle("PLU Sale");
}

TfrmEcrPrgSharp450UPCSale::TfrmEcrPrgSharp450UPCSale(QWidget* owner)
    : TfrmEcrPrgSharp450SaleList(owner, kUpcSale, "grdUPC") {
    setObjectName("frmEcrPrgSharp450UPCSale");
    setWindowTitle("UPC/EAN Sale");
}

// The strings are the names under which the forms are registered, so they are part of the contract
// with the code that opens them by name.
void RegisterSharp450SaleForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp450PLUSale>("TfrmEcrPrgSharp450PLUSale");
    RegisterMntFormClass<TfrmEcrPrgSharp450UPCSale>("TfrmEcrPrgSharp450UPCSale");
}

} // namespace ecr
