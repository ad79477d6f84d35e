/*
 * Holds two editors that work on a copy of the record's data and write it back on OK. The tax
 * table form reads the pitch fields into Breaks, shows them in a grid whose length depends on the
 * chosen type, and checks each typed break in SetBreak before keeping it. The stack report form
 * unpacks one byte field into entries_, adds and deletes entries against a memory budget, and
 * packs the list again. In both, FormActivate has to fill the working copy first, and the base
 * btnOKClick runs after the fields are written.
 */
#include "models/sharp450/forms/Sharp450TaxStackForms.h"

#include "core/forms/EcrPrgMnt.h"
#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/SharpTaxSteps.h"
#include "models/sharp450/Sharp450Sales.h"
#include "models/sharp450/forms/Sharp450SettingsForms.h"
#include "models/sharp750/forms/Sharp750TaxForms.h"
#include "platform/base/Messages.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QHeaderView>

#include <cstdlib>

namespace ecr {

namespace {

QString Money(double v) {
    return QString::fromStdString(Sharp450CurrencyText(v));
}

// Takes an amount with or without one leading "$", and only if the whole text is a number: "$1.05"
// gives 1.05, while "1.05x", "1,000", "$" and an empty text are refused. On refusal value may hold
// the part that was read, so callers must look at the result first.
bool ReadCurrency(std::string text, double& value) {
    if (!text.empty() && text[0] == '$')
        text.erase(0, 1);
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

std::string Pitch(int n) {
    return "Pitch " + std::to_string(n);
}

} // namespace

// ---- Tax table -----------------------------------------------------------------------------

TfrmEcrPrgSharp450TaxTable::TfrmEcrPrgSharp450TaxTable(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("frmEcrPrgSharp450TaxTable");
    setWindowTitle("Tax Table");
    auto* typeLabel = new QLabel("Type", this);
    typeLabel->setGeometry(12, 15, 130, 16);
    cbxType = new QComboBox(this);
    cbxType->setObjectName("cbxType");
    for (const char* t : {"Inhibit", "% Rate", "< $1 Between Breaks", "> $1 Between Breaks"})
        cbxType->addItem(t);
    cbxType->setGeometry(150, 12, 170, 22);
    const std::vector<ui::TDBEdit*> edits = AddSharp450Edits(*this, {{"Rate", "Rate", 8},
                                                                     {"Cycle", "Cycle"},
                                                                     {"Lower Limit", "Lower Limit", 6},
                                                                     {"Initial Tax", "Inital Tax", 4},
                                                                     {"Break Point", "Break Point"}});
    // AddSharp450Edits starts its column at 12, where the type row already stands, so its rows
    // move down by one: Rate goes from 12 to 40. The "Type" label has no object name and the combo
    // box begins with "cbx", so both stay in place.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName().startsWith("lbl") || w->objectName().startsWith("edt"))
            w->move(w->x(), w->y() + 28);
    // The indexes follow the order of the specs above; reordering those would bind these members
    // to the wrong edits.
    edtRate = edits[0];
    edtCycle = edits[1];
    edtLowerLimit = edits[2];
    edtInitialTax = edits[3];
    edtBreakPoint = edits[4];
    grdBreaks = new QTableWidget(0, 2, this);
    grdBreaks->setObjectName("grdBreaks");
    grdBreaks->setHorizontalHeaderLabels({"Tax", "Break"});
    grdBreaks->setGeometry(340, 12, 260, 330);
    // Connected only now, because adding the first item to an empty combo box already changes its
    // index, and ApplyType needs the edits and the grid to exist.
    ui::ConnectGuarded(cbxType, &QComboBox::currentIndexChanged, this, [this] { ApplyType(); });
    ui::ConnectGuarded(edtInitialTax, &QLineEdit::textChanged, this, [this] { ShowTaxes(); });
    ui::ConnectGuarded(grdBreaks, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Setting an item's text raises itemChanged again, so filling_ marks changes made by the
        // code and keeps this handler from answering itself.
        if (filling_ || !item)
            return;
        // Grid rows count from 0 and breaks from 1: grid row 0 shows Breaks[1].
        const int row = item->row() + 1;
        filling_ = true;
        if (item->column() == 0) {
            item->setText(Money(InitialTax() + row * 0.01)); // computed, never stored
        } else if (!SetBreak(row, FromQ(item->text()))) {
            item->setText(Money(Breaks[static_cast<std::size_t>(row)]));
        }
        filling_ = false;
    });
    resize(620, 400);
}

// The two break types differ in the length of their table; the types without breaks have no rows,
// which empties the grid.
int TfrmEcrPrgSharp450TaxTable::Rows() const {
    return cbxType->currentIndex() == 2 ? 72 : cbxType->currentIndex() == 3 ? 36 : 0;
}

// Text that can't be read counts as 0, so the tax column can be computed while the user is still
// typing.
double TfrmEcrPrgSharp450TaxTable::InitialTax() const {
    double v = 0;
    return ReadCurrency(FromQ(edtInitialTax->text()), v) ? v : 0;
}

void TfrmEcrPrgSharp450TaxTable::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    // Clears what an earlier activation left. Breaks[73] is not loaded below and stays 0, which
    // ends the table after row 72.
    Breaks.fill(0);
    if (tblToUse && tblToUse->Active()) {
        for (int n = 1; n <= 72; ++n) {
            const TField& f = tblToUse->FieldByName(Pitch(n));
            Breaks[static_cast<std::size_t>(n)] = f.IsNull() ? 0 : f.AsFloat();
        }
        const TField& type = tblToUse->FieldByName("Type");
        // A missing type or one outside 0 to 3 is shown as "Inhibit".
        const int t = type.IsNull() ? 0 : static_cast<int>(type.AsInteger());
        cbxType->setCurrentIndex(t >= 0 && t <= 3 ? t : 0);
    }
    // Called directly too, because setting the combo box to the index it already has raises no
    // signal. The breaks must be loaded by now, since the grid is filled from them.
    ApplyType();
}

// Each row's tax is the initial tax plus one cent per row: with an initial tax of 0.05 the first
// row shows 0.06 and the third 0.08. The new items replace the old ones, which the table widget
// deletes.
void TfrmEcrPrgSharp450TaxTable::ShowTaxes() {
    filling_ = true;
    for (int r = 0; r < grdBreaks->rowCount(); ++r)
        grdBreaks->setItem(r, 0, new QTableWidgetItem(Money(InitialTax() + (r + 1) * 0.01)));
    filling_ = false;
}

// Shows the edits the type uses: none for 0, rate and lower limit for 1, all five for 2 and 3.
// Breaks is left as it is, so going from 72 rows to 36 and back before OK loses no amounts.
void TfrmEcrPrgSharp450TaxTable::ApplyType() {
    const int type = cbxType->currentIndex();
    const bool breaks = type >= 2;
    auto show = [this](ui::TDBEdit* e, bool on) {
        e->setVisible(on);
        // The label of an edit is found as the one that has it as buddy.
        for (QLabel* l : findChildren<QLabel*>())
            if (l->buddy() == e)
                l->setVisible(on);
    };
    show(edtRate, type >= 1);
    show(edtLowerLimit, type >= 1);
    show(edtCycle, breaks);
    show(edtInitialTax, breaks);
    show(edtBreakPoint, breaks);
    grdBreaks->setVisible(breaks);
    filling_ = true;
    grdBreaks->setRowCount(Rows());
    for (int r = 0; r < Rows(); ++r)
        grdBreaks->setItem(r, 1, new QTableWidgetItem(Money(Breaks[static_cast<std::size_t>(r + 1)])));
    filling_ = false;
    // Comes after the row count is set, as it fills only the rows that exist, and after filling_
    // is released, as it sets and clears that flag itself.
    ShowTaxes();
}

// Checks and stores the break of a row counted from 1. The amounts must rise without zeros between
// them, so a row is checked against both neighbours. On refusal the user gets a message and Breaks
// stays unchanged.
bool TfrmEcrPrgSharp450TaxTable::SetBreak(int row, const std::string& text) {
    double v = 0;
    if (!ReadCurrency(text, v)) {
        ShowMessage(text + " is not a valid currency value.");
        return false;
    }
    const int last = Rows();
    // Neighbours outside the table read as 0, which the tests below take as "no amount there".
    auto at = [this](int n) { return n >= 1 && n <= 73 ? Breaks[static_cast<std::size_t>(n)] : 0.0; };
    const double before = at(row - 1), after = at(row + 1);
    bool ok = false;
    const char* refusal = "";
    if (row == 1) {
        ok = v < after || after <= 0;
        refusal = "Amount must be smaller than the next amount.";
    } else if (row == last || after == 0) {
        ok = before != 0 && (v > before || v <= 0);
        refusal =
            "Amount must be greater than the previous amount.  There can not be 0's between break points.";
    } else {
        // Between two amounts 0 is refused, as it would leave a gap: between 0.10 and 0.50, 0.30
        // passes and 0 does not.
        ok = before != 0 && v > before && (v < after || after <= 0);
        refusal = "Amount must be greater than the previous amount and less than the next amount.  There can "
                  "not be "
                  "0's between break points.";
    }
    if (!ok) {
        ShowMessage(refusal);
        return false;
    }
    if (const std::string why = StepRefusal(row, text, v); !why.empty()) {
        ShowMessage(why);
        return false;
    }
    Breaks[static_cast<std::size_t>(row)] = v;
    if (QTableWidgetItem* item = grdBreaks->item(row - 1, 1)) {
        // Puts the flag back instead of clearing it, since the grid's handler calls this with
        // filling_ already set and relies on it until it is done.
        const bool was = filling_;
        filling_ = true;
        item->setText(Money(v));
        filling_ = was;
    }
    return true;
}

// Asks the shared tax step rules about an amount that has passed the order check; an empty answer
// means it is accepted. Without an open table, a program or limits on the first pitch there is
// nothing to check against, and the amount passes.
std::string TfrmEcrPrgSharp450TaxTable::StepRefusal(int row, const std::string& typed, double amount) const {
    if (!tblToUse || !tblToUse->Active() || !Prg() || !Prg()->FieldLimits(Pitch(1)).Any())
        return {};
    static const TTaxBreaks pitches("Pitch ", TRounding::HalfEven);
    const TField& lower = tblToUse->FieldByName("Lower Limit");
    // The first break has no row before it, so the lower limit stored in the table takes that
    // place.
    const double previous =
        row == 1 ? (lower.IsNull() ? 0 : lower.AsFloat()) : Breaks[static_cast<std::size_t>(row - 1)];
    // The last row has no next amount, even if Breaks still holds one from the longer table.
    const double next = row < Rows() ? Breaks[static_cast<std::size_t>(row + 1)] : 0;
    std::string text = typed;
    if (!text.empty() && text[0] == '$')
        text.erase(0, 1);
    return pitches.EntryRefusal(cbxType->currentIndex(), row, previous, text, amount, next);
}

void TfrmEcrPrgSharp450TaxTable::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        // Writes the fields the type uses and sets those it doesn't to 0, so no values of another
        // type remain in the record.
        const int type = cbxType->currentIndex();
        // Fields can only be set while the table is editing, and one that is already editing or
        // inserting is left in that state.
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        // The pitches go to 0 first and are then written in order, so that no
        // pitch is ever seen above another from the row it replaces.
        for (int n = 1; n <= 73; ++n)
            tblToUse->FieldByName(Pitch(n)).SetAsFloat(0);
        // A combo box without a selection gives -1, which is stored as 0.
        tblToUse->FieldByName("Type").SetAsInteger(std::max(0, type));
        auto zero = [this](const char* f) { tblToUse->FieldByName(f).SetAsFloat(0); };
        if (type <= 0) {
            for (const char* f : {"Rate", "Cycle", "Lower Limit", "Initial Tax"})
                zero(f);
        } else if (type == 1) {
            zero("Cycle");
            zero("Initial Tax");
        }
        for (int n = 1; n <= 73; ++n) {
            // Stays 0 for types without breaks, for pitch 73 with type 2, and from pitch 37 on
            // with type 3, so amounts left in Breaks from the longer table are not saved.
            double v = 0;
            if (type == 2)
                v = Breaks[static_cast<std::size_t>(n)] * (n <= 72 ? 1 : 0);
            else if (type == 3 && n <= 36)
                v = Breaks[static_cast<std::size_t>(n)];
            tblToUse->FieldByName(Pitch(n)).SetAsFloat(v);
        }
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- Stack report --------------------------------------------------------------------------

TFrmEcrPrgSharp450StackReport::TFrmEcrPrgSharp450StackReport(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgSharp450StackReport");
    setWindowTitle("Stack Report");
    lblMem = new QLabel(this);
    lblMem->setObjectName("lblMem");
    lblMem->setGeometry(12, 12, 200, 16);
    // The grid has at least one row: an empty list is shown as one blank row, which AddRow and
    // btnDeleteClick both count on.
    grdItems = new QTableWidget(1, 4, this);
    grdItems->setObjectName("grdItems");
    grdItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItems->setSelectionMode(QAbstractItemView::SingleSelection);
    grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItems->setGeometry(12, 34, 420, 300);
    btnDelete = new QPushButton("Delete", this);
    btnDelete->setObjectName("btnDelete");
    btnDelete->setGeometry(440, 34, 80, 24);
    auto* newEntry = new QLabel("New Entry:", this);
    newEntry->setGeometry(440, 80, 100, 16);
    auto* reportLabel = new QLabel("Report", this);
    reportLabel->setGeometry(440, 104, 100, 16);
    cbxReport = new QComboBox(this);
    cbxReport->setObjectName("cbxReport");
    for (const TSharp450StackReportKind& r : Sharp450StackReports())
        cbxReport->addItem(r.name);
    // Filling the combo box selects its first report; -1 takes that back, so the user has to
    // choose one before adding.
    cbxReport->setCurrentIndex(-1);
    cbxReport->setGeometry(440, 122, 170, 22);
    reportLabel->setBuddy(cbxReport);
    lblBeginRange = new QLabel("Begin Range", this);
    lblBeginRange->setGeometry(440, 150, 100, 16);
    edtBeginRange = new QLineEdit(this);
    edtBeginRange->setObjectName("edtBeginRange");
    edtBeginRange->setGeometry(440, 168, 100, 22);
    lblEndRange = new QLabel("End Range", this);
    lblEndRange->setGeometry(440, 196, 100, 16);
    edtEndRange = new QLineEdit(this);
    edtEndRange->setObjectName("edtEndRange");
    edtEndRange->setGeometry(440, 214, 100, 22);
    btnAdd = new QPushButton("Add", this);
    btnAdd->setObjectName("btnAdd");
    btnAdd->setGeometry(440, 250, 80, 24);
    // Hidden until cbxReportChange finds that the chosen report takes a range.
    for (QWidget* w : {static_cast<QWidget*>(lblBeginRange), static_cast<QWidget*>(edtBeginRange),
                       static_cast<QWidget*>(lblEndRange), static_cast<QWidget*>(edtEndRange)})
        w->hide();
    ui::ConnectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    ui::ConnectGuarded(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    ui::ConnectGuarded(cbxReport, &QComboBox::currentIndexChanged, this, [this] { cbxReportChange(); });
    resize(630, 400);
}

void TFrmEcrPrgSharp450StackReport::ShowMemory() {
    lblMem->setText("Memory Left: " + QString::number(MemoryLeft));
}

// Appends to the grid and to entries_ together, so grid row i stays entry i. The first entry takes
// the blank row instead of a new one. MemoryLeft is lowered without a check, which btnAddClick
// makes beforehand, and the caller refreshes the label with ShowMemory.
void TFrmEcrPrgSharp450StackReport::AddRow(const TSharp450StackEntry& e) {
    const bool firstEmpty = entries_.empty();
    if (!firstEmpty)
        grdItems->setRowCount(grdItems->rowCount() + 1);
    const int row = grdItems->rowCount() - 1;
    const QString na = "N/A";
    // An entry with digits 0 has no range and shows "N/A" in both range columns.
    const QString cells[] = {QString::fromStdString(Sharp450StackReportName(e.code)),
                             e.digits ? QString::number(e.first) : na,
                             e.digits ? QString::number(e.last) : na, QString::number(e.Bytes())};
    for (int c = 0; c < 4; ++c)
        grdItems->setItem(row, c, new QTableWidgetItem(cells[c]));
    entries_.push_back(e);
    MemoryLeft -= e.Bytes();
}

void TFrmEcrPrgSharp450StackReport::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    // The budget, the list and the grid must be reset together before any AddRow, which counts
    // down from the budget and uses the empty list to find the blank row. Otherwise a second
    // activation would add the entries twice.
    MemoryLeft = kSharp450StackBudget;
    entries_.clear();
    grdItems->clearContents();
    grdItems->setRowCount(1);
    grdItems->setHorizontalHeaderLabels({"Report Name", "Begin Range", "End Range", "Mem Used"});
    if (tblToUse && tblToUse->Active())
        for (const TSharp450StackEntry& e : Sharp450ReadStack(tblToUse->FieldByName("Data").AsBytes()))
            AddRow(e);
    ShowMemory();
}

// Changes only what is visible; text already typed in the range edits is kept.
void TFrmEcrPrgSharp450StackReport::cbxReportChange() {
    const int i = cbxReport->currentIndex();
    const bool ranged = i >= 0 && Sharp450StackReports()[static_cast<std::size_t>(i)].rangeDigits > 0;
    for (QWidget* w : {static_cast<QWidget*>(lblBeginRange), static_cast<QWidget*>(edtBeginRange),
                       static_cast<QWidget*>(lblEndRange), static_cast<QWidget*>(edtEndRange)})
        w->setVisible(ranged);
}

void TFrmEcrPrgSharp450StackReport::btnAddClick() {
    const int i = cbxReport->currentIndex();
    if (i < 0) {
        ShowMessage("You must select a report before you can add this item.");
        return;
    }
    const TSharp450StackReportKind& r = Sharp450StackReports()[static_cast<std::size_t>(i)];
    TSharp450StackEntry e;
    e.code = r.code;
    const std::string begin = FromQ(edtBeginRange->text()), end = FromQ(edtEndRange->text());
    // With both edits empty the report is added without a range, even if it could take one. Text
    // in either makes it a range, which then has to be complete.
    if (!begin.empty() || !end.empty()) {
        // Can be reached although the edits are hidden, since they keep what was typed for an
        // earlier report.
        if (r.rangeDigits == 0) {
            ShowMessage("This report can not take a range.");
            return;
        }
        char *b = nullptr, *z = nullptr;
        const long long first = std::strtoll(begin.c_str(), &b, 10), last = std::strtoll(end.c_str(), &z, 10);
        // The upper limit follows the digits of the report's range: six allow up to 999999,
        // otherwise 9999.
        const long long most = r.rangeDigits == 6 ? 999999 : 9999;
        // Both ends must be whole numbers with nothing after them, and the begin must be below the
        // end: 5 to 9 passes, 5 to 5 and "12a" do not.
        if (begin.empty() || end.empty() || *b != '\0' || *z != '\0' || first >= last || first < 0 ||
            last > most) {
            ShowMessage("Invalid range data.");
            return;
        }
        e.digits = r.rangeDigits;
        e.first = first;
        e.last = last;
    }
    // Tested once the range is set, so the size asked for is that of the finished entry. An entry
    // that uses up the budget exactly still fits.
    if (e.Bytes() > MemoryLeft) {
        ShowMessage("Not enough memory to add this item.");
        return;
    }
    AddRow(e);
    ShowMemory();
    // Clearing the selection also hides the range edits, through cbxReportChange.
    cbxReport->setCurrentIndex(-1);
    edtBeginRange->clear();
    edtEndRange->clear();
}

void TFrmEcrPrgSharp450StackReport::btnDeleteClick() {
    const int row = grdItems->currentRow();
    // Covers no selection as well as the blank row of an empty list, which has no entry behind it.
    if (row < 0 || row >= static_cast<int>(entries_.size()))
        return;
    // The bytes are given back before the erase, while the entry still exists.
    MemoryLeft += entries_[static_cast<std::size_t>(row)].Bytes();
    entries_.erase(entries_.begin() + row);
    // The last row is emptied and not removed, so that the next AddRow finds its blank row.
    if (grdItems->rowCount() > 1)
        grdItems->removeRow(row);
    else
        grdItems->clearContents();
    ShowMemory();
}

void TFrmEcrPrgSharp450StackReport::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        // Packs entries_ and not the grid's text, in the order of the list, so the grid is for
        // display only.
        tblToUse->FieldByName("Data").SetAsBytes(Sharp450WriteStack(entries_));
    }
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

// The forms are registered under their class names as strings, which must follow any renaming by
// hand.
void RegisterSharp450TaxStackForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp450TaxTable>("TfrmEcrPrgSharp450TaxTable");
    RegisterMntFormClass<TFrmEcrPrgSharp450StackReport>("TFrmEcrPrgSharp450StackReport");
    // The tax table listing is the one the 750's tax forms keep for several models.
    RegisterGrdQrClass<TFrmEcrPrgSharp450TaxTableQr>("TFrmEcrPrgSharp450TaxTableQr");
}

} // namespace ecr
