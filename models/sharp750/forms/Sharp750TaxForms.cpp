/*
 * Edits one tax table record and lays out the printed tax listing. Activation loads break points 1
 * to 72 from the table into the static store Breaks, and the grid is filled from there. An edited
 * cell comes back through itemChanged to grdBreaksSetEditText, which checks it against its
 * neighbours before it reaches the store. OK applies a pending edit, writes the store to the
 * record and then calls the base. The flag filling_ separates the form's own cell writes from the
 * operator's, and EditPending holds back checks while a cell is being typed.
 */
#include "models/sharp750/forms/Sharp750TaxForms.h"

#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/SharpTaxSteps.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "platform/print/QrFormat.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace ecr {

// Break n sits at index n and index 0 is unused, hence one element more than there are breaks. The
// amounts outlive a form instance until the next activation with an open table loads new ones.
std::array<double, TfrmEcrPrgSharp600TaxTable::kBreakPoints + 1> TfrmEcrPrgSharp600TaxTable::Breaks{};
bool TfrmEcrPrgSharp600TaxTable::EditPending = false;

std::string TaxCurrencyText(double value) {
    return QrFormatFloat("$###,###,##0.00", value);
}

namespace {

std::string BreakPointField(int n) {
    return "Break Point " + std::to_string(n);
}

// A currency amount as typed ("1,234.5"); false when it is none.
bool ParseCurrency(QString text, double& value) {
    // Only commas are dropped, so "$5.00" fails here; grdBreaksSetEditText takes off a leading "$"
    // before calling.
    text.remove(',');
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

// The cell editor of the break table: a printable character other than a
// digit or "." becomes "0"; Enter ends the pending edit, any other key starts one.
class TBreakKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Returning false lets Enter travel on to the editor, which still has to commit its
            // text.
            TfrmEcrPrgSharp600TaxTable::EditPending = false;
            return false;
        }
        TfrmEcrPrgSharp600TaxTable::EditPending = true;
        const QString text = key->text();
        // Keys such as Backspace have no printable text and pass through. A comma counts as a
        // wrong character too: typing "1,5" gives "105".
        if (text.size() == 1 && text[0].isPrint() && !text[0].isDigit() && text[0] != '.') {
            // insert replaces a selection, so a letter typed over a selected amount leaves just
            // "0". Returning true then swallows the original key.
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                edit->insert("0");
            return true;
        }
        return false;
    }
};

class TBreakDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // ApplyPendingEdit finds the open editor by this name, so the two must stay the same.
        editor->setObjectName("grdBreaksEditor");
        // The filter is a child of the editor and is deleted with it.
        editor->installEventFilter(new TBreakKeys(editor));
        return editor;
    }
};

// The position in this list is the number stored in the "Type" field, so the order must not
// change: 0 is "Inhibit" and 3 is "> $1 Between Breaks".
const char* const kTypeItems[] = {"Inhibit", "% Rate", "< $1 Between Breaks", "> $1 Between Breaks"};

} // namespace

TfrmEcrPrgSharp600TaxTable::TfrmEcrPrgSharp600TaxTable(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("frmEcrPrgSharp600TaxTable");
    setWindowTitle("Tax Table");
    auto label = [this](QLabel*& l, const char* name, const char* caption, int top) {
        l = new QLabel(caption, this);
        l->setObjectName(name);
        l->setGeometry(12, top, 90, 22);
    };
    auto edit = [this](ui::TDBEdit*& e, const char* name, const char* field, int maxLength, int top) {
        e = new ui::TDBEdit(this);
        e->setObjectName(name);
        e->SetDataField(field);
        e->setGeometry(104, top, 100, 22);
        ui::TFieldDataLink& link = e->DataLink();
        // The link's own handler is kept and run first, then the length limit is set again, so
        // that the limit given here holds after every data change.
        link.OnDataChange = [load = link.OnDataChange, e, maxLength] {
            if (load)
                load();
            e->setMaxLength(maxLength);
        };
        e->setMaxLength(maxLength);
    };
    label(lblType, "lblType", "Type", 12);
    cbxType = new QComboBox(this);
    cbxType->setObjectName("cbxType");
    for (const char* item : kTypeItems)
        cbxType->addItem(item);
    cbxType->setGeometry(104, 12, 170, 22);
    label(lblRate, "lblRate", "Rate", 44);
    edit(edtRate, "edtRate", "Rate", 8, 44);
    label(lblLower, "lblLower", "Lower Limit", 74);
    edit(edtLower, "edtLower", "Lower Limit", 6, 74);
    label(lblCycle, "lblCycle", "Cycle", 104);
    edit(edtCycle, "edtCycle", "Cycle", 5, 104);
    label(lblInitTax, "lblInitTax", "Inital Tax", 134);
    edit(edtInitTax, "edtInitTax", "Initial Tax", 4, 134);

    grdBreaks = new QTableWidget(kRowsType2, 2, this);
    grdBreaks->setObjectName("grdBreaks");
    grdBreaks->setHorizontalHeaderLabels({"Tax", "Break"});
    grdBreaks->setItemDelegate(new TBreakDelegate(grdBreaks));
    grdBreaks->setGeometry(290, 12, 220, 300);
    resize(530, 390);

    // The signals are connected last. Adding the first item already moves the combo box to index
    // 0, and cbxTypeChange uses edits and a grid that do not exist at that point.
    ui::ConnectGuarded(cbxType, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!filling_)
            cbxTypeChange();
    });
    ui::ConnectGuarded(edtInitTax, &QLineEdit::textChanged, this,
                       [this](const QString&) { edtInitTaxChange(); });
    // A change reported by the item is a finished edit, so the pending flag is cleared before the
    // check, which would otherwise ignore the amount. The row goes from the grid's 0-based to the
    // form's 1-based count.
    ui::ConnectGuarded(grdBreaks, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_)
            return;
        EditPending = false;
        grdBreaksSetEditText(item->row() + 1, item->column(), item->text());
    });
}

void TfrmEcrPrgSharp600TaxTable::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    EditPending = false;
    if (!tblToUse || !tblToUse->Active())
        return;
    // Break point 73 is neither loaded nor edited.
    for (int n = 1; n < kBreakPoints; ++n)
        Breaks[static_cast<size_t>(n)] = tblToUse->FieldByName(BreakPointField(n)).AsFloat();
    // The signal is muted and cbxTypeChange called directly, so the grid is refilled once in
    // either case: setCurrentIndex emits nothing when the new record has the same type as the
    // last. The store must be loaded by now, since the refill reads it.
    filling_ = true;
    cbxType->setCurrentIndex(static_cast<int>(tblToUse->FieldByName("Type").AsInteger()));
    filling_ = false;
    cbxTypeChange();
}

// The typed text comes first, so that the "Tax" column follows the operator's typing; the field's
// value serves while the text is empty or not a number.
double TfrmEcrPrgSharp600TaxTable::InitialTax() const {
    double value = 0;
    if (ParseCurrency(edtInitTax->text(), value))
        return value;
    if (tblToUse && tblToUse->Active())
        return tblToUse->FieldByName("Initial Tax").AsFloat();
    return 0;
}

void TfrmEcrPrgSharp600TaxTable::SetCell(int row, int col, const QString& text) {
    // The former flag is restored rather than cleared, so a call made during a longer fill does
    // not end that fill's protection. Without the flag, setText would come back through
    // itemChanged as if the operator had typed it.
    const bool was = filling_;
    filling_ = true;
    QTableWidgetItem* item = grdBreaks->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        grdBreaks->setItem(row - 1, col, item);
    }
    item->setText(text);
    filling_ = was;
}

QString TfrmEcrPrgSharp600TaxTable::BreakText(int row) const {
    const QTableWidgetItem* item = grdBreaks->item(row - 1, 1);
    return item ? item->text() : QString();
}

void TfrmEcrPrgSharp600TaxTable::cbxTypeChange() {
    const int type = cbxType->currentIndex();
    // Type 0 shows neither group, type 1 the rate and lower limit, and types 2 and 3 also the
    // cycle, the initial tax and the grid.
    const bool grid = type >= 2;
    const bool rate = type >= 1;
    for (QWidget* w : std::initializer_list<QWidget*>{lblRate, edtRate, lblLower, edtLower})
        w->setVisible(rate);
    for (QWidget* w : std::initializer_list<QWidget*>{lblCycle, edtCycle, lblInitTax, edtInitTax, grdBreaks})
        w->setVisible(grid);
    if (!grid)
        return;
    const int rows = type == 2 ? kRowsType2 : kRowsType3;
    filling_ = true;
    // Shrinking to 36 rows removes cells but not amounts: Breaks keeps 37 to 72, and going back to
    // type 2 shows them again.
    grdBreaks->setRowCount(rows);
    filling_ = false;
    const double initial = InitialTax();
    for (int r = 1; r <= rows; ++r) {
        // Each row adds one cent: with an initial tax of 0.05, row 3 shows "$0.08".
        SetCell(r, 0, ToQ(TaxCurrencyText(initial + r * 0.01)));
        SetCell(r, 1, ToQ(TaxCurrencyText(Breaks[static_cast<size_t>(r)])));
    }
}

void TfrmEcrPrgSharp600TaxTable::edtInitTaxChange() {
    const double initial = InitialTax();
    for (int r = 1; r <= grdBreaks->rowCount(); ++r)
        SetCell(r, 0, ToQ(TaxCurrencyText(initial + r * 0.01)));
}

void TfrmEcrPrgSharp600TaxTable::grdBreaksSetEditText(int row, int col, const QString& reported) {
    // The cell is remembered before any check, because ApplyPendingEdit later reports it again.
    lastRow_ = row;
    lastCol_ = col;
    if (row < 1 || row > grdBreaks->rowCount())
        return;
    // The tax amount is derived, so anything typed over it is replaced by the computed value.
    if (col == 0) {
        SetCell(row, 0, ToQ(TaxCurrencyText(InitialTax() + row * 0.01)));
        return;
    }
    if (col != 1 || EditPending)
        return;
    QString text = reported;
    if (text.startsWith('$')) {
        text.remove(0, 1);
        SetCell(row, 1, text);
    }
    double amount = 0;
    if (!ParseCurrency(text, amount)) {
        ShowMessage(FromQ(reported) + " is not a valid currency value.");
        return;
    }
    // Rows outside 1 to 73 read as 0, which gives row 1 a previous amount of 0 without touching
    // the unused index.
    const auto at = [](int r) { return r >= 1 && r <= kBreakPoints ? Breaks[static_cast<size_t>(r)] : 0.0; };
    // The stored amount goes back into the cell first. Each refusal below can then simply return,
    // and the cell shows what the store holds.
    SetCell(row, 1, ToQ(TaxCurrencyText(at(row))));
    const double prev = at(row - 1);
    const double next = at(row + 1);
    bool accepted = false;
    if (row == 1) {
        // A next amount of 0 means that no break follows yet. With break 2 at 5.00, an entry of
        // 4.99 passes and 5.00 is refused.
        accepted = next > amount || next == 0;
        if (!accepted)
            ShowMessage("Amount must be smaller than the next amount.");
    } else if (row == grdBreaks->rowCount() || FromQ(BreakText(row + 1)) == "$0.00") {
        // This is the end of the filled part, so 0 is allowed and shortens the table. After a
        // previous break of 1.10, both 1.11 and 0 pass and 1.10 is refused. A previous break of 0
        // refuses everything, which keeps the amounts free of gaps.
        accepted = prev != 0 && (amount > prev || amount == 0);
        if (!accepted)
            ShowMessage("Amount must be greater than the previous amount.  There can not be 0's between "
                        "break points.");
    } else {
        // Between two filled breaks, 0 would leave a gap. With neighbours 1.10 and 1.30, an entry
        // of 1.20 passes, while 0, 1.10 and 1.30 are refused.
        accepted = prev != 0 && amount > prev && (next > amount || next == 0);
        if (!accepted)
            ShowMessage(
                "Amount must be greater than the previous amount and less than the next amount.  There can "
                "not be 0's between break points.");
    }
    if (!accepted)
        return;
    // The step check comes after the order check and gets the text without its "$". The store is
    // changed only when both have passed.
    if (const std::string why = StepRefusal(row, FromQ(text), amount); !why.empty()) {
        ShowMessage(why);
        return;
    }
    Breaks[static_cast<size_t>(row)] = amount;
    SetCell(row, 1, ToQ(TaxCurrencyText(amount)));
}

std::string TfrmEcrPrgSharp600TaxTable::StepRefusal(int row, const std::string& typed, double amount) const {
    // Only where the table holds its breaks as the register's steps.
    if (!tblToUse || !tblToUse->Active() || !Prg() || !Prg()->FieldLimits(BreakPointField(1)).Any())
        return {};
    // Built on the first call that gets this far and then shared by all instances.
    static const TTaxBreaks breakPoints("Break Point ", TRounding::Truncate);
    const TField& lower = tblToUse->FieldByName("Lower Limit");
    // The first break is measured from the lower limit instead of a break before it. That limit
    // comes from the table's field, with null taken as 0.
    const double previous =
        row == 1 ? (lower.IsNull() ? 0 : lower.AsFloat()) : Breaks[static_cast<size_t>(row - 1)];
    // The grid's last row has nothing after it and passes 0, even when the store still holds an
    // amount there, as it can at row 36 of type 3.
    const double next = row < grdBreaks->rowCount() ? Breaks[static_cast<size_t>(row + 1)] : 0;
    return breakPoints.EntryRefusal(cbxType->currentIndex(), row, previous, typed, amount, next);
}

void TfrmEcrPrgSharp600TaxTable::ApplyPendingEdit() {
    if (!EditPending)
        return;
    // The flag must be down before the cell is reported, since grdBreaksSetEditText ignores a
    // break amount while an edit is pending.
    EditPending = false;
    if (QWidget* editor = grdBreaks->findChild<QWidget*>("grdBreaksEditor"))
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            grdBreaksSetEditText(lastRow_, lastCol_, line->text());
            return;
        }
    // lastRow_ is 0 until a cell has been reported, and then nothing is taken from the grid.
    if (lastRow_ >= 1 && lastRow_ <= grdBreaks->rowCount() && grdBreaks->item(lastRow_ - 1, lastCol_))
        grdBreaksSetEditText(lastRow_, lastCol_, grdBreaks->item(lastRow_ - 1, lastCol_)->text());
}

void TfrmEcrPrgSharp600TaxTable::btnOKClick(QObject* sender) {
    // This has to come before the writing below, which reads only the store and would miss an
    // amount still in the editor.
    ApplyPendingEdit();
    if (tblToUse && tblToUse->Active()) {
        // A record already being inserted or edited is left in that state.
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        const int type = cbxType->currentIndex();
        auto set = [this](const std::string& field, double value) {
            tblToUse->FieldByName(field).SetAsFloat(value);
        };
        // The break points go to 0 first and are then written in order, so
        // that none is ever seen above another from the row it replaces.
        for (int n = 1; n <= kBreakPoints; ++n)
            set(BreakPointField(n), 0);
        tblToUse->FieldByName("Type").SetAsInteger(type);
        // Values the chosen type has no control for are cleared: type 0 loses all four, type 1
        // keeps "Rate" and "Lower Limit", and types 2 and 3 keep everything.
        if (type == 0) {
            for (const char* f : {"Rate", "Cycle", "Lower Limit", "Initial Tax"})
                set(f, 0);
        }
        if (type == 1) {
            set("Cycle", 0);
            set("Initial Tax", 0);
        }
        // Type 2 writes breaks 1 to 72 and type 3 breaks 1 to 36. The others, and break 73 for
        // every type, are written as 0.
        for (int n = 1; n <= kBreakPoints; ++n) {
            double value = 0;
            if (type == 2 || (type == 3 && n <= kRowsType3))
                value = n < kBreakPoints ? Breaks[static_cast<size_t>(n)] : 0;
            set(BreakPointField(n), value);
        }
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- listing ---------------------------------------------------------------

namespace {

// The 73 pitches fill three rows of 19 and leave 16 for a fourth.
constexpr int kPitchesPerRow = 19;

} // namespace

TFrmEcrPrgSharp450TaxTableQr::TFrmEcrPrgSharp450TaxTableQr() {
    QuickRep.Page.Orientation = TQrOrientation::poLandscape;
    QuickRep.ReportTitle = "Tax Table";
    const double width = QuickRep.AvailableWidth();
    const double line = QrPx(18);

    PageHeaderBand1 = QuickRep.AddBand(TQrBandKind::PageHeader, "PageHeaderBand1");
    PageHeaderBand1->Height = QrPx(40);
    auto* date = PageHeaderBand1->Add<TQrSysData>("QRSysData1");
    date->Data = TQrSysDataType::qrsDate;
    date->SetBounds(0, 0, QrPx(90), QrPx(17));
    auto* time = PageHeaderBand1->Add<TQrSysData>("QRSysData2");
    time->Data = TQrSysDataType::qrsTime;
    time->SetBounds(QrPx(95), 0, QrPx(90), QrPx(17));
    TQrLabel* title = PageHeaderBand1->AddLabel("lblTitle", "Tax Table", width / 3, 0);
    title->SetBounds(width / 3, 0, width / 3, QrPx(17));
    title->Alignment = TQrAlignment::taCenter;
    auto* page = PageHeaderBand1->Add<TQrSysData>("QRSysData3");
    page->Data = TQrSysDataType::qrsPageNumber;
    page->Text = "Page ";
    page->SetBounds(width - QrPx(80), 0, QrPx(80), QrPx(17));

    ColumnHeaderBand1 = QuickRep.AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
    ColumnHeaderBand1->Height = QrPx(22);
    ColumnHeaderBand1->AddLabel("lblPitch", "Pitch #", 0, 0);

    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    const char* const values[] = {"Number", "Type", "Rate", "Cycle", "Lower Limit", "Initial Tax"};
    // Six pairs of label and value share twelve cells. "Rate", at index 2, has its label at cell 4
    // and its value at cell 5.
    const double cell = width / 12;
    int i = 0;
    for (const char* field : values) {
        const double left = cell * 2 * i;
        DetailBand1->AddLabel(std::string("lbl") + std::to_string(i + 1), field, left, 0)->Width = cell;
        auto* value = DetailBand1->Add<TQrExpr>("QRExpr" + std::to_string(i + 1));
        value->SetBounds(left + cell, 0, cell, QrPx(17));
        // The lambda runs after this constructor has returned. Keeping the bare pointer works
        // because it points to a string literal, not into the local array.
        value->OnEvaluate = [this, field] { return FieldText(field); };
        ++i;
    }
    const double pitch = width / kPitchesPerRow;
    for (int n = 1; n <= 73; ++n) {
        const int row = (n - 1) / kPitchesPerRow;
        const double left = pitch * ((n - 1) % kPitchesPerRow);
        const double top = line * (1 + 2 * row);
        DetailBand1->AddLabel("lblPitch" + std::to_string(n), std::to_string(n), left, top)->Width = pitch;
        auto* value = DetailBand1->Add<TQrExpr>("QRPitch" + std::to_string(n));
        value->SetBounds(left, top + line, pitch, QrPx(17));
        // Captured by copy, since the string ends with each pass of the loop.
        const std::string field = "Pitch " + std::to_string(n);
        value->OnEvaluate = [this, field] { return FieldText(field); };
    }
    // Rounding up gives (73 + 18) / 19 = 4 rows, so the band is 1 + 2 * 4 = 9 lines high plus a
    // small margin. It must grow with the pitch rows.
    DetailBand1->Height = line * (1 + 2 * ((73 + kPitchesPerRow - 1) / kPitchesPerRow)) + QrPx(6);
}

std::string TFrmEcrPrgSharp450TaxTableQr::FieldText(const std::string& field) const {
    if (!ReportTable.Active())
        return {};
    // The name is tried as given, then "Pitch 12" becomes "Break Point 12". A field found under
    // neither name prints as empty text instead of failing.
    const TField* f = ReportTable.FindField(field);
    // The 750 and 600 tables name the break points "Break Point n".
    if (!f && field.rfind("Pitch ", 0) == 0)
        f = ReportTable.FindField("Break Point " + field.substr(6));
    return f ? f->AsString() : std::string();
}

} // namespace ecr
