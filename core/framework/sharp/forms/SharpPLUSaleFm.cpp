/*
 * Edits a sale list: its header fields, a begin and end time, and the PLUs on sale with their
 * regular and sale prices. Activation unpacks the list field into the item grid and attaches the
 * PLU table of the first matching program, from which rows are copied across with a typed sale
 * price. The item grid is the working copy until OK packs it back into the field. Its row 0 holds
 * the headings and row 1 always exists, blank when the list is empty, and adding, removing and
 * writing all rely on that.
 */
#include "core/framework/sharp/forms/SharpPLUSaleFm.h"

#include "core/forms/FormControls.h"
#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "platform/base/Ansi.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QHeaderView>
#include <QLabel>

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace ecr {

namespace {

constexpr int kRowHeight = 24;

constexpr TFormMetrics kMetrics{.labelWidth = 100, .labelDrop = 3, .labelHeight = kRowHeight - 4};

QLabel* AddLabel(QWidget* parent, const char* caption, int left, int top, int width = 0) {
    return FormLabel(parent, kMetrics, caption, left, top, width);
}

// The stored value is one number for date and time; the pickers show its two halves, and
// PickedDateTime adds them together again.
void ShowDateTime(QDateEdit* date, QTimeEdit* time, TDateTime value) {
    const DateParts p = DecodeDateTime(value);
    date->setDate(QDate(p.year, p.month, p.day));
    time->setTime(QTime(p.hour, p.minute, p.second));
}

// Goes down to whole seconds, the finest unit that the pickers display.
TDateTime PickedDateTime(const QDateEdit* date, const QTimeEdit* time) {
    const QDate d = date->date();
    const QTime t = time->time();
    return EncodeDate(d.year(), d.month(), d.day()) + EncodeTime(t.hour(), t.minute(), t.second());
}

const char* const kHeadings[] = {"PLU Number", "Descriptor", "Reg Price", "Sale Price"};

} // namespace

// The look is moved into look_ before the body runs, so everything below must read look_ and not
// the parameter.
TFrmEcrPrgSharpPLUSale::TFrmEcrPrgSharpPLUSale(QWidget* owner, TSharpPluSaleLook look)
    : TFrmEcrPrgMntCtrlDtl(owner), look_(std::move(look)) {
    setWindowTitle("PLU Sale List");
    resize(900, 560);
    int y = look_.top;
    AddLabel(this, "List Number", 10, y);
    edtListNum = new ui::TDBEdit(this);
    edtListNum->setObjectName(look_.listNumName);
    edtListNum->SetDataField("List Num");
    edtListNum->setGeometry(110, y, 80, kRowHeight - 2);
    AddLabel(this, "List Name", 220, y);
    edtListName = new ui::TDBEdit(this);
    edtListName->setObjectName(look_.listNameName);
    edtListName->SetDataField("List Name");
    edtListName->setGeometry(320, y, 220, kRowHeight - 2);
    {
        // The edit accepts 30 characters typed; the field keeps 20.
        ui::TFieldDataLink& link = edtListName->DataLink();
        // Wraps the handlers that the data link already has: each earlier handler runs first and
        // the limit is set after it, so the 30 characters stand whatever that handler did to the
        // edit.
        auto apply = [this] { edtListName->setMaxLength(30); };
        auto dataChange = link.OnDataChange;
        link.OnDataChange = [dataChange, apply] {
            if (dataChange)
                dataChange();
            apply();
        };
        auto editingChange = link.OnEditingChange;
        link.OnEditingChange = [editingChange, apply] {
            if (editingChange)
                editingChange();
            apply();
        };
        apply();
    }
    y += kRowHeight + 4;
    // Builds one row of date and time pickers and stores them through the reference parameters
    // into the form's members. The stem fills the %1 of the object names, so "Begin" gives
    // "dtpBeginTime".
    auto pickers = [this](const char* caption, const char* stem, int top, QDateEdit*& date,
                          QTimeEdit*& time) {
        AddLabel(this, caption, 10, top);
        date = new QDateEdit(this);
        date->setObjectName(QString(look_.datePickerName).arg(stem));
        date->setCalendarPopup(true);
        date->setGeometry(110, top, 120, kRowHeight - 2);
        time = new QTimeEdit(this);
        time->setObjectName(QString("dtp%1Time").arg(stem));
        time->setDisplayFormat("h:mm:ss AP");
        time->setGeometry(235, top, 110, kRowHeight - 2);
    };
    pickers("Begin Date/Time", "Begin", y, dtpBeginDate, dtpBeginTime);
    pickers("End Date/Time", "End", y + kRowHeight, dtpEndDate, dtpEndTime);
    y += 2 * kRowHeight + 6;

    grdPLU = new ui::TDBGrid(this);
    grdPLU->setObjectName("grdPLU");
    grdPLU->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPLU->setGeometry(10, y, 400, 300);

    btnAdd = new QPushButton("---->", this);
    btnAdd->setObjectName("btnAdd");
    // In a dialog this keeps Enter in an edit field from pressing the button.
    btnAdd->setAutoDefault(false);
    btnAdd->setGeometry(420, y + 40, 60, 26);
    btnRemove = new QPushButton("<----", this);
    btnRemove->setObjectName("btnRemove");
    btnRemove->setAutoDefault(false);
    btnRemove->setGeometry(420, y + 80, 60, 26);
    AddLabel(this, "Sales Price", 420, y + 120, 80);
    edtSalePrice = new QLineEdit(this);
    edtSalePrice->setObjectName("edtSalePrice");
    edtSalePrice->setGeometry(420, y + 140, 70, kRowHeight - 2);
    AddLabel(this, "Regular Price", 420, y + 170, 80);
    edtRegPrice = new QLineEdit(this);
    edtRegPrice->setObjectName("edtRegPrice");
    edtRegPrice->setReadOnly(true);
    edtRegPrice->setGeometry(420, y + 190, 70, kRowHeight - 2);

    // Two rows, the headings and one blank entry. The grid's own headers are hidden because row 0
    // takes their place.
    grdItems = new QTableWidget(2, 4, this);
    grdItems->setObjectName("grdItems");
    grdItems->horizontalHeader()->hide();
    grdItems->verticalHeader()->hide();
    grdItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItems->setSelectionMode(QAbstractItemView::SingleSelection);
    grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItems->setGeometry(500, y, 390, 300);

    const int yb = y + 310;
    rgpSearchBy = new TRadioGroup(this);
    rgpSearchBy->setObjectName("rgpSearchBy");
    rgpSearchBy->setTitle("Search By");
    rgpSearchBy->setGeometry(10, yb, 220, look_.searchByHeight);
    edtSearchValue = new QLineEdit(this);
    edtSearchValue->setObjectName("edtSearchValue");
    edtSearchValue->setGeometry(240, yb + 20, 150, kRowHeight - 2);
    btnSearch = new QPushButton("Find First", this);
    btnSearch->setObjectName("btnSearch");
    btnSearch->setAutoDefault(false);
    btnSearch->setGeometry(400, yb + 18, 80, 26);
    btnSearchNext = new QPushButton("Find Next", this);
    btnSearchNext->setObjectName("btnSearchNext");
    btnSearchNext->setAutoDefault(false);
    btnSearchNext->setGeometry(490, yb + 18, 80, 26);

    ui::ConnectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    ui::ConnectGuarded(btnRemove, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    ui::ConnectGuarded(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    ui::ConnectGuarded(btnSearchNext, &QPushButton::clicked, this, [this] { btnSearchNextClick(); });
    ui::ConnectGuarded(grdPLU, &QAbstractItemView::clicked, this,
                       [this](const QModelIndex&) { grdPLUCellClick(); });
    ui::ConnectGuarded(grdPLU, &ui::TDBGrid::TitleClick, this,
                       [this](int column) { grdPLUTitleClick(column); });
    // Keeps the regular price in step when the PLU table's data changes, for example after a
    // search moves it.
    pluSource_.OnDataChange = [this](TDataSource&, TField*) { ShowRegularPrice(); };
}

// Members are destroyed before the child widgets, which the base class deletes. The grid must
// therefore let go of pluSource_ here, and the callback is dropped so that no late change reaches
// a half destroyed form.
TFrmEcrPrgSharpPLUSale::~TFrmEcrPrgSharpPLUSale() {
    pluSource_.OnDataChange = nullptr;
    grdPLU->SetDataSource(nullptr);
}

// A cell without an item reads as empty text, so callers need not tell the two apart.
std::string TFrmEcrPrgSharpPLUSale::Cell(int row, int column) const {
    const QTableWidgetItem* item = grdItems->item(row, column);
    return item ? FromQ(item->text()) : std::string();
}

// The table widget takes ownership of the new item and deletes the one it replaces.
void TFrmEcrPrgSharpPLUSale::SetCell(int row, int column, const std::string& text) {
    grdItems->setItem(row, column, new QTableWidgetItem(ToQ(text)));
}

// Leaves the old text in place when there is no open PLU table or it has no rows.
void TFrmEcrPrgSharpPLUSale::ShowRegularPrice() {
    if (plu_ && plu_->Active() && plu_->RecordCount() > 0)
        edtRegPrice->setText(ToQ(PriceText(plu_->FieldByName(look_.priceField).AsFloat())));
}

// May run more than once in the life of the form: dates and items are read again each time, while
// the PLU table is attached and the search choices are filled just once.
void TFrmEcrPrgSharpPLUSale::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    ShowDateTime(dtpBeginDate, dtpBeginTime, tblToUse->FieldByName("List Begin Date").AsDateTime());
    ShowDateTime(dtpEndDate, dtpEndTime, tblToUse->FieldByName("List End Date").AsDateTime());
    for (int c = 0; c < 4; ++c)
        SetCell(0, c, kHeadings[c]);

    // Tries the class names in the order given and stops at the first program found. Without one
    // plu_ stays null, and the methods that use the table return early.
    if (!plu_ && Prg()) {
        for (const std::string& name : look_.pluClasses)
            if (tEcrPrg* pluPrg = FindPrgByClass(Prg()->Owner(), name)) {
                // A sale price goes to the register in place of the PLU's price.
                pluPrg->PrepareFieldLimits();
                saleLimits_ = pluPrg->FieldLimits(look_.priceField);
                LimitTyping(*edtSalePrice, saleLimits_);
                plu_ = &pluPrg->OpenPrgTable();
                pluSource_.SetDataSet(plu_);
                grdPLU->SetDataSource(&pluSource_);
                break;
            }
    }

    // The first line is the number of entries, and each entry then takes four lines: number,
    // descriptor, regular price and sale price.
    const std::vector<std::string> lines = ListLines(tblToUse->FieldByName("List Items").AsBytes());
    const int n = static_cast<int>(StrToInt64(lines[0]));
    // Clearing removes the items of row 0 too, so the headings are set again.
    grdItems->clearContents();
    for (int c = 0; c < 4; ++c)
        SetCell(0, c, kHeadings[c]);
    // Keeps one blank entry row for an empty list: a count of 0 gives 2 rows, a count of 3 gives
    // 4.
    grdItems->setRowCount(1 + (n > 0 ? n : 1));
    for (int j = 1; j <= n; ++j)
        for (int c = 0; c < 4; ++c) {
            const size_t line = static_cast<size_t>(4 * j - 3 + c);
            SetCell(j, c, line < lines.size() ? lines[line] : std::string());
        }

    if (plu_ && plu_->Active() && plu_->RecordCount() > 0) {
        ShowRegularPrice();
        if (rgpSearchBy->Count() == 0)
            FillSearchBy();
    }
}

// Uses the fields named by the model, or else the field list of each index of the PLU table. The
// radio buttons are added in the same order as searchFields_, since Search uses the chosen
// button's position as an index into it.
void TFrmEcrPrgSharpPLUSale::FillSearchBy() {
    searchFields_ = look_.searchFields;
    if (searchFields_.empty()) {
        plu_->UpdateIndexDefs();
        const TIndexDefs& defs = plu_->IndexDefs();
        for (int i = 0; i < defs.Count(); ++i)
            searchFields_.push_back(defs[i].Fields);
    }
    for (const std::string& field : searchFields_)
        rgpSearchBy->AddItem(field);
    rgpSearchBy->SetItemIndex(0);
}

// Two decimals behind a dollar sign, so 2.5 becomes "$2.50". The same text is shown, kept in the
// grid and written to the list.
std::string TFrmEcrPrgSharpPLUSale::PriceText(double amount) const {
    char text[64];
    std::snprintf(text, sizeof text, "$%.2f", amount);
    return text;
}

// Rounds to four decimals: 1.23456 becomes 1.2346, which PriceText then shows as "$1.23".
double TFrmEcrPrgSharpPLUSale::RoundedSalePrice(double typed) const {
    return std::round(typed * 10000.0) / 10000.0;
}

// Does nothing here; btnAddClick calls it last, once the new row is filled and the price edit is
// cleared.
void TFrmEcrPrgSharpPLUSale::PluAdded(TTable&) {}

// Makes all its checks before the grid is touched, so a refused entry leaves the list as it was.
void TFrmEcrPrgSharpPLUSale::btnAddClick() {
    if (!plu_ || !plu_->Active() || plu_->RecordCount() == 0)
        return;
    // Numbers are compared as text, so the grid must hold them in the form that FloatToStr gives.
    const std::string number = FloatToStr(plu_->FieldByName(look_.codeField).AsFloat());
    for (int r = 1; r <= DataRows(); ++r)
        if (Cell(r, 0) == number) {
            ShowMessage("This PLU is already in the sale list.");
            return;
        }
    double price = 0;
    try {
        price = StrToFloat(FromQ(edtSalePrice->text()));
    } catch (const EConvertError&) {
        ShowMessage("You have not entered a valid sale price.");
        return;
    }
    // The limits are checked on the text as typed, before the rounding and the dollar sign below
    // change it.
    if (const std::string why = FieldRefusal(saleLimits_, look_.priceField, FromQ(edtSalePrice->text()));
        !why.empty()) {
        ShowMessage(why);
        return;
    }
    price = RoundedSalePrice(price);
    // The edit is rewritten as a price first because the sale price cell is filled from its text:
    // typing 1.5 stores "$1.50".
    edtSalePrice->setText(ToQ(PriceText(price)));
    // A blank first entry is filled in place; otherwise the grid grows by one row and the new
    // entry goes last.
    if (!Cell(1, 0).empty())
        grdItems->setRowCount(grdItems->rowCount() + 1);
    const int last = DataRows();
    SetCell(last, 0, number);
    SetCell(last, 1, plu_->FieldByName(look_.nameField).AsString());
    SetCell(last, 2, PriceText(plu_->FieldByName(look_.priceField).AsFloat()));
    SetCell(last, 3, FromQ(edtSalePrice->text()));
    edtSalePrice->clear();
    PluAdded(*plu_);
}

// Row 0 holds the headings and cannot be removed. The selection is tested as well, because a table
// can have a current row with nothing selected.
void TFrmEcrPrgSharpPLUSale::btnDeleteClick() {
    const int row = grdItems->currentRow();
    if (row < 1 || grdItems->selectionModel()->selectedRows().isEmpty())
        return;
    // The last remaining entry is blanked instead of removed, since an empty number in row 1 is
    // what marks an empty list.
    if (DataRows() > 1) {
        grdItems->removeRow(row);
    } else {
        for (int c = 0; c < 4; ++c)
            SetCell(1, c, "");
    }
}

void TFrmEcrPrgSharpPLUSale::grdPLUCellClick() {
    ShowRegularPrice();
}

// Orders the PLU table by the clicked column when an index consists of exactly that field,
// compared without regard to case. A column without such an index leaves the order unchanged.
void TFrmEcrPrgSharpPLUSale::grdPLUTitleClick(int column) {
    if (!plu_ || column < 0 || column >= static_cast<int>(grdPLU->Columns().size()))
        return;
    const std::string& field = grdPLU->Columns()[static_cast<size_t>(column)].fieldName;
    plu_->UpdateIndexDefs();
    const TIndexDefs& defs = plu_->IndexDefs();
    for (int i = 0; i < defs.Count(); ++i)
        if (SameText(defs[i].Fields, field)) {
            plu_->SetIndexName(defs[i].Name);
            return;
        }
}

// Finds the text anywhere in the chosen field, ignoring case. The current row of the PLU table is
// the search position: Find First starts at the top, Find Next one row further on, so it does not
// stop at the same hit again.
void TFrmEcrPrgSharpPLUSale::Search(bool fromFirst) {
    const std::string text = FromQ(edtSearchValue->text());
    if (text.empty()) {
        MessageDlg("Searching value is blank", TMsgDlgType::mtInformation, mbOK);
        return;
    }
    const int index = rgpSearchBy->ItemIndex();
    if (!plu_ || !plu_->Active() || index < 0 || index >= static_cast<int>(searchFields_.size()))
        return;
    const std::string field = searchFields_[static_cast<size_t>(index)];
    // Upper case is made through Qt's strings on both sides of the comparison, so letters beyond
    // plain ASCII match as well.
    const std::string wanted = FromQ(ToQ(text).toUpper());
    if (fromFirst)
        plu_->First();
    else
        plu_->Next();
    // The row count is an upper bound for the scan, which normally ends at the end of the table.
    // After a failed search the table stays where the scan stopped.
    const int steps = plu_->RecordCount();
    for (int i = 0; i < steps && !plu_->Eof(); ++i) {
        if (FromQ(ToQ(plu_->FieldByName(field).AsString()).toUpper()).find(wanted) != std::string::npos)
            return;
        plu_->Next();
    }
    MessageDlg("Item not found", TMsgDlgType::mtInformation, mbOK);
}

void TFrmEcrPrgSharpPLUSale::btnSearchClick() {
    Search(true);
}

void TFrmEcrPrgSharpPLUSale::btnSearchNextClick() {
    Search(false);
}

// Sets the fields of the list's row without posting it.
void TFrmEcrPrgSharpPLUSale::WriteList() {
    if (!tblToUse || !tblToUse->Active())
        return;
    // An empty number in row 1 means no entries, although the blank row is still there.
    const int n = Cell(1, 0).empty() ? 0 : DataRows();
    // The count, then four lines an entry.
    std::vector<std::string> values{std::to_string(n)};
    for (int r = 1; r <= n; ++r)
        for (int c = 0; c < 4; ++c)
            values.push_back(Cell(r, c));
    std::string items;
    for (size_t i = 0; i < values.size(); ++i) {
        // The models differ in whether a line break separates the lines or ends each one: an empty
        // list is "0" in the first form and "0" plus a line break in the second.
        if (i > 0 && !look_.itemsLineEnded)
            items += "\r\n";
        items += values[i];
        if (look_.itemsLineEnded)
            items += "\r\n";
    }
    // A row already being edited or inserted keeps its state and the values entered so far.
    if (tblToUse->State() == dsBrowse)
        tblToUse->Edit();
    tblToUse->FieldByName("List Items").SetAsBytes(items);
    tblToUse->FieldByName("List Begin Date").SetAsDateTime(PickedDateTime(dtpBeginDate, dtpBeginTime));
    tblToUse->FieldByName("List End Date").SetAsDateTime(PickedDateTime(dtpEndDate, dtpEndTime));
}

// The grid must be packed into the fields before the base's OK runs, as the entries exist only in
// the grid until then.
void TFrmEcrPrgSharpPLUSale::btnOKClick(QObject* sender) {
    WriteList();
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

} // namespace ecr
