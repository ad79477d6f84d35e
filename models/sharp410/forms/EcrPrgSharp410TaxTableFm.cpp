/*
 * Edits one tax record: the type decides which boxes and how many break rows show, and the grid
 * works on amounts held in an array that all forms of this class share. Activation copies pitches
 * from the record into the array and paints the grid from it. Keys typed in a cell pass
 * eventFilter; the finished text goes from the delegate to grdBreaksSetEditText, which stores it
 * once the neighbour and step checks accept it. editing_ marks a typed entry still to be checked,
 * and lastRow_ and lastCol_ name the cell last handed to that check. OK settles a pending entry
 * before writing the array back.
 */
#include "models/sharp410/forms/EcrPrgSharp410TaxTableFm.h"

#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/SharpTaxSteps.h"
#include "models/sharp410/forms/Sharp410FormKit.h"
#include "platform/base/Messages.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ecr {

using namespace sharp410;

namespace {

constexpr int kPitches = 73;

// Refuses empty text, trailing characters ("5x") and what strtod reports as out of range; errno is
// cleared first because strtod leaves it alone on success. The result is rounded to four decimals:
// 1.23456 becomes 12345.6, then 12346, so 1.2346. After a false return, value may have changed and
// must not be used.
bool CurrencyOfText(const std::string& text, double& value) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    if (errno != 0 || !end || *end != '\0')
        return false;
    value = std::round(value * 10000.0) / 10000.0;
    return true;
}

std::string Pitch(int n) {
    return "Pitch " + std::to_string(n);
}

// The cell editor of the grid: the form filters its keys and takes its text.
class TBreakDelegate : public QStyledItemDelegate {
public:
    explicit TBreakDelegate(TfrmEcrPrgSharp410TaxTable* form) : QStyledItemDelegate(form), form_(form) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        // A plain QLineEdit rather than a bound box: eventFilter recognises the cell editor by
        // that difference.
        auto* editor = new QLineEdit(parent);
        editor->installEventFilter(form_);
        return editor;
    }
    // Writes nothing to the model; the form decides what the cell shows. A pending entry is
    // settled first, because grdBreaksSetEditText ignores a Break text while editing_ is set.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        const std::string text = FromQ(static_cast<QLineEdit*>(editor)->text());
        ui::Guard([&] {
            form_->grdBreaksClick();
            form_->grdBreaksSetEditText(index.column(), index.row(), text);
        });
    }

private:
    TfrmEcrPrgSharp410TaxTable* form_;
};

} // namespace

std::array<double, 74>& Sharp410TaxBreaks() {
    // Starts as zeros. The 74 places let grid row, pitch number and index be the same number.
    static std::array<double, 74> breaks{};
    return breaks;
}

std::string Sharp410CurrencyText(double value) {
    const bool negative = value < 0;
    const long long cents = std::llround(std::fabs(value) * 100.0);
    std::string whole = std::to_string(cents / 100);
    // Commas go in from the right, so earlier positions stay valid: 1234567.891 is 123456789
    // cents, "1234567" gets a comma at 4, then at 1, and the result is "$1,234,567.89".
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(static_cast<size_t>(i), ",");
    char frac[8];
    std::snprintf(frac, sizeof frac, ".%02lld", cents % 100);
    const std::string text = "$" + whole + frac;
    return negative ? "(" + text + ")" : text;
}

TfrmEcrPrgSharp410TaxTable::TfrmEcrPrgSharp410TaxTable(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("frmEcrPrgSharp410TaxTable");
    setWindowTitle("Tax Table");
    resize(560, 520);
    cbxType = AddCombo(this, "cbxType", "Type",
                       {"Inhibit", "% Rate", "< $1 Between Breaks", "> $1 Between Breaks"}, 10, 50, 180, 90);
    auto box = [this](const char* name, const char* caption, const char* field, int maxLength, int top,
                      QLabel*& label) {
        label = AddLabel(this, caption, 10, top, 90);
        auto* edit = new ui::TDBEdit(this);
        edit->setObjectName(name);
        edit->SetDataField(field);
        edit->SetOwnMaxLength(maxLength);
        edit->setGeometry(100, top, 90, kRowHeight - 2);
        return edit;
    };
    edtRate = box("edtRate", "Rate", "Rate", 8, 80, lblRate);
    edtLower = box("edtLower", "Lower Limit", "Lower Limit", 6, 104, lblLower);
    edtCycle = box("edtCycle", "Cycle", "Cycle", 0, 128, lblCycle);
    edtInitTax = box("edtInitTax", "Inital Tax", "Initial Tax", 4, 152, lblInitTax);
    grdBreaks = new QTableWidget(1, 2, this);
    grdBreaks->setObjectName("grdBreaks");
    grdBreaks->setGeometry(220, 50, 320, 400);
    grdBreaks->horizontalHeader()->hide(); // row 0 holds the titles
    grdBreaks->setItemDelegate(new TBreakDelegate(this));
    // activated fires for a user's choice, not for setCurrentIndex, so FormActivate has to call
    // cbxTypeChange itself. The pending entry is settled while the grid still has the old type's
    // rows.
    ui::ConnectGuarded(cbxType, qOverload<int>(&QComboBox::activated), this, [this](int) {
        grdBreaksClick();
        cbxTypeChange();
    });
    ui::ConnectGuarded(edtInitTax, &QLineEdit::textChanged, this, [this] { edtInitTaxChange(); });
    for (QWidget* w : {static_cast<QWidget*>(edtRate), static_cast<QWidget*>(edtLower),
                       static_cast<QWidget*>(edtCycle), static_cast<QWidget*>(edtInitTax)})
        w->installEventFilter(this);
}

std::string TfrmEcrPrgSharp410TaxTable::CellText(int row, int col) const {
    const QTableWidgetItem* item = grdBreaks->item(row, col);
    return item ? FromQ(item->text()) : std::string();
}

void TfrmEcrPrgSharp410TaxTable::SetCell(int row, int col, const std::string& text) {
    QTableWidgetItem* item = grdBreaks->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        if (col == 0 || row == 0)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grdBreaks->setItem(row, col, item);
    }
    item->setText(ToQ(text));
}

// Prefers the text in the box, which can be ahead of the column while the user types; text that is
// no number, or empty, falls back to the column, and to 0 without an open table.
double TfrmEcrPrgSharp410TaxTable::InitialTax() const {
    double value = 0;
    if (CurrencyOfText(FromQ(edtInitTax->text()), value))
        return value;
    return tblToUse && tblToUse->Active() ? CurrencyOf(*tblToUse, "Initial Tax") : 0;
}

void TfrmEcrPrgSharp410TaxTable::FillRows() {
    SetCell(0, 0, "Tax");
    SetCell(0, 1, "Break");
    // Row r stands for the initial tax plus r cents: with 0.05, row 3 shows "$0.08".
    const double initial = InitialTax();
    for (int r = 1; r < grdBreaks->rowCount(); ++r) {
        SetCell(r, 0, Sharp410CurrencyText(initial + r * 0.01));
        SetCell(r, 1, Sharp410CurrencyText(Sharp410TaxBreaks()[static_cast<size_t>(r)]));
    }
}

void TfrmEcrPrgSharp410TaxTable::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    editing_ = false;
    if (!tblToUse || !tblToUse->Active())
        return;
    // The array has to be loaded before cbxTypeChange, which fills the grid from it.
    auto& breaks = Sharp410TaxBreaks();
    for (int n = 1; n < kPitches; ++n)
        breaks[static_cast<size_t>(n)] = CurrencyOf(*tblToUse, Pitch(n));
    ShowCombo(cbxType, *tblToUse, "Type");
    cbxTypeChange();
}

void TfrmEcrPrgSharp410TaxTable::cbxTypeChange() {
    // With no entry selected the index is -1, which hides the same controls as type 0.
    const int type = cbxType->currentIndex();
    const bool rate = type >= 1;
    const bool breaks = type >= 2;
    for (QWidget* w : {static_cast<QWidget*>(edtRate), static_cast<QWidget*>(lblRate),
                       static_cast<QWidget*>(edtLower), static_cast<QWidget*>(lblLower)})
        w->setVisible(rate);
    for (QWidget* w :
         {static_cast<QWidget*>(edtCycle), static_cast<QWidget*>(lblCycle), static_cast<QWidget*>(edtInitTax),
          static_cast<QWidget*>(lblInitTax), static_cast<QWidget*>(grdBreaks)})
        w->setVisible(breaks);
    if (!breaks)
        return;
    // One row more than the breaks shown, for the titles: 72 breaks for type 2, 36 for type 3. The
    // count is set before FillRows, which loops over it.
    grdBreaks->setRowCount(type == 2 ? 73 : 37);
    FillRows();
}

void TfrmEcrPrgSharp410TaxTable::edtInitTaxChange() {
    const double initial = InitialTax();
    for (int r = 1; r < grdBreaks->rowCount(); ++r)
        SetCell(r, 0, Sharp410CurrencyText(initial + r * 0.01));
}

QChar TfrmEcrPrgSharp410TaxTable::grdBreaksKeyPress(QChar key) {
    // Backspace (8), Escape (27) and Delete (127) count as control characters. A refused key
    // returns before editing_ is touched, so "a" yields "0" and leaves the pending state as it
    // was.
    const bool control = key.unicode() < 32 || key.unicode() == 127;
    if (!key.isDigit() && key != '.' && !control)
        return QChar('0');
    editing_ = key != '\r';
    return key;
}

void TfrmEcrPrgSharp410TaxTable::grdBreaksSetEditText(int col, int row, const std::string& text) {
    // Recorded before the early returns, so that grdBreaksClick can come back to this cell.
    lastRow_ = row;
    lastCol_ = col;
    if (row < 1 || row >= grdBreaks->rowCount())
        return;
    if (col == 0) {
        SetCell(row, 0, Sharp410CurrencyText(InitialTax() + row * 0.01));
        return;
    }
    if (col != 1 || editing_)
        return;
    std::string t = text;
    if (!t.empty() && t[0] == '$') {
        t.erase(0, 1);
        SetCell(row, 1, t);
    }
    double n = 0;
    if (!CurrencyOfText(t, n)) {
        ShowMessage(text + " is not a valid currency value.");
        return;
    }
    auto& amount = Sharp410TaxBreaks();
    const auto r = static_cast<size_t>(row);
    // Shows the stored amount again before the checks, so a refusal below leaves the old value in
    // the cell.
    SetCell(row, 1, Sharp410CurrencyText(amount[r]));
    bool accept = false;
    if (row == 1) {
        accept = n < amount[2] || amount[2] <= 0;
        if (!accept) {
            ShowMessage("Amount must be smaller than the next amount.");
            return;
        }
    } else if (row == grdBreaks->rowCount() - 1 || CellText(row + 1, 1) == "$0.00") {
        // Last break of the run: it must exceed the one before, or be 0 to clear it, and the one
        // before must be set. After 0.10 and 0.25, row 3 takes 0.40 but not 0.20. The last grid
        // row is tested first, so an amount beyond the visible rows does not count as its
        // neighbour.
        accept = (amount[r - 1] < n || n <= 0) && amount[r - 1] != 0;
        if (!accept) {
            ShowMessage(
                "Amount must be greater than the previous amount.  There can not be 0's between break "
                "points.");
            return;
        }
    } else {
        // Between two set breaks the amount must lie strictly between them: with 0.10 and 0.40
        // around it, 0.30 passes, while 0.40 and 0 are refused.
        accept = amount[r - 1] < n && amount[r - 1] != 0 && (n < amount[r + 1] || amount[r + 1] <= 0);
        if (!accept) {
            ShowMessage(
                "Amount must be greater than the previous amount and less than the next amount.  There "
                "can not be 0's between break points.");
            return;
        }
    }
    if (const std::string why = StepRefusal(row, t, n); !why.empty()) {
        ShowMessage(why);
        return;
    }
    amount[r] = n;
    SetCell(row, 1, Sharp410CurrencyText(n));
}

std::string TfrmEcrPrgSharp410TaxTable::StepRefusal(int row, const std::string& typed, double amount) const {
    // Without an open table, a program or limits on the first pitch there are no steps to check,
    // and the neighbour checks alone decide.
    if (!tblToUse || !tblToUse->Active() || !Prg() || !Prg()->FieldLimits(Pitch(1)).Any())
        return {};
    static const TTaxBreaks pitches("Pitch ", TRounding::Truncate);
    const auto& breaks = Sharp410TaxBreaks();
    // The first break is measured from the Lower Limit column, later ones from the break before.
    // The last row passes 0 as its next amount.
    const double previous =
        row == 1 ? CurrencyOf(*tblToUse, "Lower Limit") : breaks[static_cast<size_t>(row - 1)];
    const double next = row + 1 < grdBreaks->rowCount() ? breaks[static_cast<size_t>(row + 1)] : 0;
    return pitches.EntryRefusal(cbxType->currentIndex(), row, previous, typed, amount, next);
}

void TfrmEcrPrgSharp410TaxTable::grdBreaksClick() {
    if (!editing_)
        return;
    // Cleared before the call, since grdBreaksSetEditText would otherwise return without checking
    // the Break.
    editing_ = false;
    grdBreaksSetEditText(lastCol_, lastRow_, CellText(lastRow_, lastCol_));
}

bool TfrmEcrPrgSharp410TaxTable::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched != grdBreaks &&
        qobject_cast<ui::TDBEdit*>(watched))
        ui::Guard([this] { grdBreaksClick(); });
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched) &&
        !qobject_cast<ui::TDBEdit*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() == 1) {
            // Both Enter keys become '\r', the one character that clears editing_.
            const QChar in =
                key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ? QChar('\r') : text[0];
            const QChar out = grdBreaksKeyPress(in);
            if (out != in) {
                // insert sends no key event, so the "0" does not pass this filter again; returning
                // true drops the key it replaces.
                static_cast<QLineEdit*>(watched)->insert(QString(out));
                return true;
            }
        }
    }
    return TFrmEcrPrgMntCtrlDtl::eventFilter(watched, event);
}

void TfrmEcrPrgSharp410TaxTable::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        // Settled first, so the array holds the last accepted entry before it is written out.
        grdBreaksClick();
        TTable& t = *tblToUse;
        const int type = std::max(0, cbxType->currentIndex());
        EnsureEditing(t);
        // The pitches go to 0 first and are then written in order, so that no
        // pitch is ever seen above another from the row it replaces.
        for (int n = 1; n <= kPitches; ++n)
            t.FieldByName(Pitch(n)).SetAsFloat(0);
        t.FieldByName("Type").SetAsInteger(type);
        auto zero = [&t](const char* field) { t.FieldByName(field).SetAsFloat(0); };
        if (type == 0) {
            for (const char* f : {"Rate", "Cycle", "Lower Limit", "Initial Tax"})
                zero(f);
        } else if (type == 1) {
            zero("Cycle");
            zero("Initial Tax");
        } else if (CurrencyOf(t, "Cycle") <= 0) {
            // Leaves before the base class's OK runs. The pitches in the record are already 0, but
            // the amounts remain in the array, and a later OK writes them from there.
            ShowMessage("Must enter a value for Cycle that is greater than 0");
            return;
        }
        const auto& amount = Sharp410TaxBreaks();
        // A type without breaks keeps its pitches at 0; for type 3, pitches 37 to 73 get 0
        // whatever the array holds there.
        const int filled = type == 2 ? kPitches : type == 3 ? 36 : 0;
        for (int n = 1; n <= kPitches; ++n)
            t.FieldByName(Pitch(n)).SetAsFloat(n <= filled ? amount[static_cast<size_t>(n)] : 0);
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

} // namespace ecr
