/*
 * Lets a user view and change the program ids of a model's programs in a grid dialog. FormActivate
 * copies the ids from the model into prgIds_ and fills the grid from that copy, both when the
 * dialog is built and when its window is activated again. An accepted edit goes through
 * CellChanged into prgIds_ and the model together, and FormClose writes the whole copy back once
 * more when the dialog ends. Program rows count from 1, while prgIds_ and the grid's own rows
 * count from 0. The filling_ flag tells the form's own cell writes from the user's.
 */
#include "core/framework/forms/EcrPrgOptsU.h"

#include "core/framework/Ecr.h"
#include "platform/base/Messages.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace ecr {

namespace {

constexpr int kIdCol = 1; // the editable column

const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

} // namespace

std::string PrgDateText(TDateTime value) {
    if (value == 0)
        return "Never";
    // Day 0 (1899-12-30) was a Saturday.
    const long long day = static_cast<long long>(std::floor(value));
    // Adding 6 makes day 0 index 6, Saturday, and day 1 index 0, Sunday; day 36955 (2001-03-05)
    // gives 36961 % 7 = 1, Monday. C++ leaves a negative remainder for days before 1899-12-30, so
    // 7 is added and the remainder taken again: day -8 gives -2, then 5, Friday.
    const int weekDay = static_cast<int>(((day + 6) % 7 + 7) % 7);
    const DateParts parts = DecodeDateTime(value);
    return std::string(kDayNames[weekDay]) + ", " + kMonthNames[(parts.month - 1) % 12] + " " +
           FormatDateTime("d, yyyy, hh:nn AM/PM", value);
}

// Edits of at most kMaxCellLength characters; remembers the open editor.
class TOvcTable::Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setMaxLength(kMaxCellLength);
        // Kept here because the view gives no direct access to the widget that is open;
        // StopEditing needs it to commit or close the edit.
        editor_ = editor;
        return editor;
    }
    // Mutable because createEditor is const. The QPointer turns null by itself when the view
    // destroys the editor, so an edit ended by Enter or Escape needs no bookkeeping here.
    mutable QPointer<QWidget> editor_;
};

TOvcTable::TOvcTable(QWidget* parent) : QTableWidget(parent), delegate_(new Delegate(this)) {
    // The view does not take ownership of a delegate; this one is freed as a child of the table.
    setItemDelegate(delegate_);
    setWordWrap(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(30);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setFixedHeight(30);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

bool TOvcTable::Editing() const {
    return !delegate_->editor_.isNull();
}

void TOvcTable::StopEditing(bool keep) {
    QWidget* editor = delegate_->editor_;
    if (!editor)
        return;
    // Cleared before the signals go out: the view deletes the editor later, from the event loop,
    // and until then Editing() would still report an open edit.
    delegate_->editor_.clear();
    if (keep) {
        // The commit must come before the close, which gives up the editor. It writes the typed
        // text into the cell, and the resulting itemChanged brings it to CellChanged before this
        // call returns.
        emit delegate_->commitData(editor);
        emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
    } else {
        emit delegate_->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
}

TfmEcrPrgOpts::TfmEcrPrgOpts(QWidget* owner, ui::FormContext* context)
    : QDialog(owner), OvcTable1(new TOvcTable(this)), btnSetPrgId(new QPushButton(this)),
      btnExit(new QPushButton(this)), context_(ui::ContextAs<TEcrSelectContext>(context)), ecr_(context_.Ecr),
      defaultPrgId_(context_.DefaultProgramId.substr(0, 255)) {
    setObjectName("TfmEcrPrgOpts");
    setWindowTitle("Edit Ecr - Program ID's");
    resize(751, 344);

    OvcTable1->setObjectName("OvcTable1");
    OvcTable1->setColumnCount(4);
    OvcTable1->setHorizontalHeaderLabels({"Program Name", "Program ID", "Last Sent", "Last Saved"});
    const int widths[] = {144, 150, 220, 220};
    for (int c = 0; c < 4; ++c)
        OvcTable1->setColumnWidth(c, widths[c]);
    btnSetPrgId->setObjectName("btnSetPrgId");
    btnSetPrgId->setText("Set All Program ID's to Default");
    btnExit->setObjectName("btnExit");
    btnExit->setText("Exit");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSetPrgId);
    buttons->addStretch();
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(OvcTable1, 1);
    layout->addLayout(buttons);

    // Filled before the signals are connected, so the first fill cannot reach CellChanged.
    FormActivate();

    ui::ConnectGuarded(OvcTable1, &QTableWidget::itemChanged, this, &TfmEcrPrgOpts::CellChanged);
    ui::ConnectGuarded(btnSetPrgId, &QPushButton::clicked, this, &TfmEcrPrgOpts::btnSetPrgIdClick);
    ui::ConnectGuarded(btnExit, &QPushButton::clicked, this, &TfmEcrPrgOpts::btnExitClick);
}

bool TfmEcrPrgOpts::event(QEvent* e) {
    // Coming back to the window reads the ids and dates afresh from the model. An open edit holds
    // this off, since a refill would rewrite the cells under the editor.
    if (e->type() == QEvent::WindowActivate && !OvcTable1->Editing())
        ui::Guard([this] { FormActivate(); });
    return QDialog::event(e);
}

void TfmEcrPrgOpts::FormActivate() {
    // Without a model the count is 0, so prgIds_ stays empty and the loops over it elsewhere do
    // not touch ecr_.
    const int count = ecr_ ? ecr_->PrgCount() : 0;
    prgIds_.assign(count, {});
    for (int i = 1; i <= count; ++i)
        prgIds_[i - 1] = ecr_->Prg(i)->ProgramID();
    // Setting cell texts emits itemChanged; without the flag each filled id would be handled as an
    // edit by the user.
    filling_ = true;
    OvcTable1->setRowCount(count);
    for (int row = 1; row <= count; ++row)
        OvcTable1GetCellData(row);
    filling_ = false;
}

// Fills the cells of a program row (grid row `row`, shown below the heading row).
void TfmEcrPrgOpts::OvcTable1GetCellData(int row) {
    tEcrPrg* prg = ecr_->Prg(row);
    const QString texts[] = {ToQ(prg->PrgName()), ToQ(prgIds_[row - 1]), ToQ(PrgDateText(prg->LastSnt())),
                             ToQ(PrgDateText(prg->LastSvd()))};
    for (int c = 0; c < 4; ++c) {
        QTableWidgetItem* item = OvcTable1->item(row - 1, c);
        // Cells are created on the first fill and reused by later ones, which replace just the
        // text. The table owns an item once setItem has taken it.
        if (!item) {
            item = new QTableWidgetItem;
            if (c != kIdCol)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            OvcTable1->setItem(row - 1, c, item);
        }
        item->setText(texts[c]);
    }
}

std::string TfmEcrPrgOpts::RowProgramId(int row) const {
    return row >= 1 && row <= static_cast<int>(prgIds_.size()) ? prgIds_[row - 1] : std::string();
}

// A saved edit of a program id: checked, then given to the program at once; a
// refused id puts the cell back.
void TfmEcrPrgOpts::CellChanged(QTableWidgetItem* item) {
    // Changes to the name and date columns, and those made while the form fills the grid itself,
    // are not edits of an id.
    if (filling_ || !item || item->column() != kIdCol)
        return;
    const int row = item->row() + 1;
    if (row < 1 || row > static_cast<int>(prgIds_.size()))
        return;
    const std::string typed = FromQ(item->text()).substr(0, TOvcTable::kMaxCellLength);
    std::string why;
    if (!IsValidProgramID(typed, &why)) {
        {
            // Putting the old id back would emit itemChanged and enter this method again. The
            // inner block ends the silence before the message is shown.
            const QSignalBlocker block(OvcTable1);
            item->setText(ToQ(prgIds_[row - 1]));
        }
        MessageDlg(why, TMsgDlgType::mtError, mbOK);
        return;
    }
    // The copy changes together with the model: it is what a later refused edit restores and what
    // FormClose writes back.
    prgIds_[row - 1] = typed;
    ecr_->Prg(row)->SetProgramID(typed);
}

void TfmEcrPrgOpts::btnSetPrgIdClick() {
    // Text still being typed is dropped, so that it cannot be committed later over the default id.
    OvcTable1->StopEditing(false);
    std::string why;
    // Checked once before the first row is touched, so a refused default leaves all ids as they
    // were.
    if (!IsValidProgramID(defaultPrgId_, &why)) {
        MessageDlg(why, TMsgDlgType::mtError, mbOK);
        return;
    }
    OvcTable1->setUpdatesEnabled(false);
    // Keeps CellChanged out of the loop, which already updates the copy, the model and the cell
    // itself.
    filling_ = true;
    for (int row = 1; row <= static_cast<int>(prgIds_.size()); ++row) {
        prgIds_[row - 1] = defaultPrgId_;
        ecr_->Prg(row)->SetProgramID(defaultPrgId_);
        if (QTableWidgetItem* item = OvcTable1->item(row - 1, kIdCol))
            item->setText(ToQ(defaultPrgId_));
    }
    filling_ = false;
    OvcTable1->setUpdatesEnabled(true);
}

void TfmEcrPrgOpts::FormClose() {
    // Has to come before the loop: the commit runs through CellChanged, which puts a valid id into
    // prgIds_. A refused one shows its message and leaves the last accepted id to be written.
    OvcTable1->StopEditing(true);
    for (int row = 1; row <= static_cast<int>(prgIds_.size()); ++row)
        ecr_->Prg(row)->SetProgramID(prgIds_[row - 1]);
}

// Accepting, rejecting and closing a visible QDialog all end in done, so the ids are saved here
// whichever way the user leaves.
void TfmEcrPrgOpts::done(int result) {
    ui::Guard([this] { FormClose(); });
    QDialog::done(result);
}

void TfmEcrPrgOpts::btnExitClick() {
    close();
}

} // namespace ecr
