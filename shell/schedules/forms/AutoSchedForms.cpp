/*
 * Lets the user build and browse sets of schedules that run daily, weekly or monthly between two
 * dates. The editor dialog turns a choice into widget states and back; on OK it checks the choice
 * and appends it as one text line to a shared vector. The browser walks through that vector by a
 * set number counted from 1, shows each line as ids and a description, and opens the editor for
 * new and changed sets. Both work on the vector through the AutoSetLines pointer, so the browser
 * hands its pointer to the editor before opening it. Changes take effect in the vector at once,
 * not when the browser closes.
 */
#include "shell/schedules/forms/AutoSchedForms.h"

#include "platform/base/Messages.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Help.h"
#include "platform/ui/HelpTopics.h"
#include "platform/ui/QtText.h"
#include "shell/schedules/forms/AHListBox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ecr {

namespace {

constexpr const char* kHelpTopic = ui::help::kAutoScheduleSets;

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A QDate holds no time of day, so a date that passes through the editor comes back without one.
QDate ToQDate(TDateTime value) {
    const DateParts p = DecodeDateTime(value);
    return QDate(p.year, p.month, p.day);
}

TDateTime FromQDate(const QDate& d) {
    return EncodeDate(d.year(), d.month(), d.day());
}

// The row texts are the only store for the ids in these dialogs, so rows must show the bare id and
// nothing else.
std::vector<std::string> Items(const QListWidget* list) {
    std::vector<std::string> ids;
    for (int i = 0; i < list->count(); ++i)
        ids.push_back(FromQ(list->item(i)->text()));
    return ids;
}

// Replaces the whole content, which also drops the list's current row and selection.
void SetItems(QListWidget* list, const std::vector<std::string>& ids) {
    list->clear();
    for (const std::string& id : ids)
        list->addItem(ToQ(id));
}

} // namespace

// ---------------------------------------------------------------------------
// TfrmAutoSchedule

TfrmAutoSchedule::TfrmAutoSchedule(QWidget* owner) : QDialog(owner) {
    setObjectName("TfrmAutoSchedule");
    setWindowTitle("Auto Schedule options");
    lstAllSchedules = new TAHListBox(this);
    lstAllSchedules->setObjectName("lstAllSchedules");
    lstAllSchedules->setDragEnabled(true);
    lstSchedulesInSet = new TAHListBox(this);
    lstSchedulesInSet->setObjectName("lstSchedulesInSet");
    lstSchedulesInSet->setAcceptDrops(true);
    lstSchedulesInSet->setDropIndicatorShown(false);
    lstSchedulesInSet->OnDragOver = [this](QListWidget* source) { return source == lstAllSchedules; };
    lstSchedulesInSet->OnDragDrop = [this](QListWidget* source, QPoint) {
        // The list box does not ask OnDragOver at the drop itself, so the source is checked again.
        // The drop position is ignored; InsertIntoSet decides where the id goes.
        if (source == lstAllSchedules)
            AddSelected();
    };
    mnuSchedInSetPopup = new QMenu(lstSchedulesInSet);
    mnuSchedInSetPopup->setObjectName("mnuSchedInSetPopup");
    mnuSchedInSetDelete = mnuSchedInSetPopup->addAction("Delete");
    mnuSchedInSetDelete->setObjectName("mnuSchedInSetDelete");
    // With this policy Qt emits customContextMenuRequested on a right click, which the connection
    // below turns into the popup.
    lstSchedulesInSet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstSchedulesInSet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuSchedInSetPopup->popup(lstSchedulesInSet->mapToGlobal(at)); });

    btnAddSchedule = MakeButton(this, "btnAddSchedule", ">");
    btnRemoveSchedule = MakeButton(this, "btnRemoveSchedule", "<");
    btnClearSchedules = MakeButton(this, "btnClearSchedules", "Clear");
    btnOK = MakeButton(this, "btnOK", "OK");
    btnOK->setDefault(true);
    btnCancel = MakeButton(this, "btnCancel", "Cancel");
    btnHelp = MakeButton(this, "btnHelp", "Help");
    cbxStartDate = new QDateEdit(this);
    cbxStartDate->setObjectName("cbxStartDate");
    cbxEndDate = new QDateEdit(this);
    cbxEndDate->setObjectName("cbxEndDate");
    for (QDateEdit* d : {cbxStartDate, cbxEndDate}) {
        d->setDisplayFormat("M/d/yyyy");
        d->setCalendarPopup(true);
    }
    // Radio buttons exclude each other among those with the same parent. These three belong to the
    // dialog and the daily options to pnlOptions, so picking one kind does not uncheck the daily
    // option.
    rgpDaily = new QRadioButton("Daily", this);
    rgpDaily->setObjectName("rgpDaily");
    rgpWeekly = new QRadioButton("Weekly", this);
    rgpWeekly->setObjectName("rgpWeekly");
    rgpMonthly = new QRadioButton("Monthly", this);
    rgpMonthly->setObjectName("rgpMonthly");

    pnlOptions = new QWidget(this);
    pnlOptions->setObjectName("pnlOptions");
    rgpEveryday = new QRadioButton("Everyday", pnlOptions);
    rgpEveryday->setObjectName("rgpEveryday");
    rgpWeekdays = new QRadioButton("Weekday", pnlOptions);
    rgpWeekdays->setObjectName("rgpWeekdays");
    rgpEveryNDays = new QRadioButton("Every", pnlOptions);
    rgpEveryNDays->setObjectName("rgpEveryNDays");
    spnNumDays = new QSpinBox(pnlOptions);
    spnNumDays->setObjectName("spnNumDays");
    // A spin box clamps what it is given, so Load shows a count outside its range as the nearest
    // limit: 1 would appear as 2.
    spnNumDays->setRange(2, 99);
    spnNumDays->setValue(3);
    lblDays = new QLabel("days", pnlOptions);
    lblDays->setObjectName("lblDays");
    lblEvery = new QLabel("Every", pnlOptions);
    lblEvery->setObjectName("lblEvery");
    spnNumWeeks = new QSpinBox(pnlOptions);
    spnNumWeeks->setObjectName("spnNumWeeks");
    spnNumWeeks->setRange(2, 52);
    spnNumWeeks->setValue(2);
    lblWeeks = new QLabel("weeks", pnlOptions);
    lblWeeks->setObjectName("lblWeeks");
    lblDate = new QLabel("Date", pnlOptions);
    lblDate->setObjectName("lblDate");
    spnDayOfMonth = new QSpinBox(pnlOptions);
    spnDayOfMonth->setObjectName("spnDayOfMonth");
    spnDayOfMonth->setRange(1, 31);
    spnDayOfMonth->setValue(1);
    const char* names[7] = {"cbxSunday",   "cbxMonday", "cbxTuesday", "cbxWednesday",
                            "cbxThursday", "cbxFriday", "cbxSaturday"};
    const char* captions[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // Index 0 is Sunday. Load and Choice match the boxes to Days by this index, so the order of
    // both arrays above must stay as it is.
    for (size_t i = 0; i < 7; ++i) {
        DayBoxes[i] = new QCheckBox(captions[i], pnlOptions);
        DayBoxes[i]->setObjectName(names[i]);
    }
    // The daily options are a group of their own.
    auto* dailyGroup = new QButtonGroup(pnlOptions);
    for (QRadioButton* r : {rgpEveryday, rgpWeekdays, rgpEveryNDays})
        dailyGroup->addButton(r);

    auto* opts = new QGridLayout(pnlOptions);
    opts->addWidget(rgpEveryday, 0, 0);
    opts->addWidget(rgpWeekdays, 1, 0);
    opts->addWidget(rgpEveryNDays, 2, 0);
    opts->addWidget(spnNumDays, 2, 1);
    opts->addWidget(lblDays, 2, 2);
    opts->addWidget(lblEvery, 3, 0);
    opts->addWidget(spnNumWeeks, 3, 1);
    opts->addWidget(lblWeeks, 3, 2);
    opts->addWidget(lblDate, 4, 0);
    opts->addWidget(spnDayOfMonth, 4, 1);
    // Four boxes go in row 5 and three in row 6: Friday, index 5, lands in row 5 + 5 / 4 = 6,
    // column 5 % 4 = 1.
    for (int i = 0; i < 7; ++i)
        opts->addWidget(DayBoxes[size_t(i)], 5 + i / 4, i % 4);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Available schedules:", this), 0, 0);
    layout->addWidget(new QLabel("Current set:", this), 0, 2);
    layout->addWidget(lstAllSchedules, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addWidget(btnAddSchedule);
    middle->addWidget(btnRemoveSchedule);
    middle->addWidget(btnClearSchedules);
    middle->addStretch(1);
    layout->addLayout(middle, 1, 1);
    layout->addWidget(lstSchedulesInSet, 1, 2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel("Starting date", this));
    dates->addWidget(cbxStartDate);
    dates->addWidget(new QLabel("Ending date", this));
    dates->addWidget(cbxEndDate);
    layout->addLayout(dates, 2, 0, 1, 3);
    auto* kinds = new QVBoxLayout;
    kinds->addWidget(rgpDaily);
    kinds->addWidget(rgpWeekly);
    kinds->addWidget(rgpMonthly);
    layout->addLayout(kinds, 3, 0);
    layout->addWidget(pnlOptions, 3, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnOK, btnCancel, btnHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons, 4, 0, 1, 3);

    // setChecked does not emit clicked, so the handler is called by hand to bring the visible
    // controls in line with the checked buttons.
    rgpDaily->setChecked(true);
    rgpWeekdays->setChecked(true);
    DailyClick();

    ui::ConnectGuarded(btnAddSchedule, &QPushButton::clicked, this, [this] { AddSelected(); });
    ui::ConnectGuarded(btnRemoveSchedule, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    ui::ConnectGuarded(mnuSchedInSetDelete, &QAction::triggered, this, [this] { RemoveSelected(); });
    ui::ConnectGuarded(btnClearSchedules, &QPushButton::clicked, this,
                       [this] { lstSchedulesInSet->clear(); });
    ui::ConnectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    ui::ConnectGuarded(btnHelp, &QPushButton::clicked, this, [] { ui::HelpJump(kHelpTopic); });
    // clicked comes from the user and not from setChecked, so code that checks one of these
    // buttons must call the matching handler itself, as Load does.
    ui::ConnectGuarded(rgpDaily, &QRadioButton::clicked, this, [this] { DailyClick(); });
    ui::ConnectGuarded(rgpWeekly, &QRadioButton::clicked, this, [this] { WeeklyClick(); });
    ui::ConnectGuarded(rgpMonthly, &QRadioButton::clicked, this, [this] { MonthlyClick(); });
    for (QRadioButton* r : {rgpEveryday, rgpWeekdays, rgpEveryNDays})
        ui::ConnectGuarded(r, &QRadioButton::clicked, this, [this] { OptionClick(); });
}

TfrmAutoSchedule::~TfrmAutoSchedule() = default;

// Shows the daily options and puts them back to Weekday with no day ticked. Anything to be kept
// has to be set after this call.
void TfrmAutoSchedule::DailyClick() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblEvery, spnNumWeeks, lblWeeks, lblDate, spnDayOfMonth})
        w->hide();
    for (QWidget* w :
         std::initializer_list<QWidget*>{rgpEveryday, rgpWeekdays, rgpEveryNDays, spnNumDays, lblDays})
        w->show();
    for (QCheckBox* b : DayBoxes) {
        b->show();
        b->setChecked(false);
    }
    rgpWeekdays->setChecked(true);
    // Reads the radio buttons, so it comes after Weekday has been checked; the day boxes end up
    // enabled and the day count disabled.
    OptionClick();
}

void TfrmAutoSchedule::WeeklyClick() {
    for (QWidget* w : std::initializer_list<QWidget*>{rgpEveryday, rgpWeekdays, rgpEveryNDays, spnNumDays,
                                                      lblDays, lblDate, spnDayOfMonth})
        w->hide();
    for (QCheckBox* b : DayBoxes) {
        b->show();
        b->setChecked(false);
        // A daily option other than Weekday may have left the boxes disabled, and a weekly set
        // needs them.
        b->setEnabled(true);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{lblEvery, spnNumWeeks, lblWeeks})
        w->show();
}

void TfrmAutoSchedule::MonthlyClick() {
    for (QWidget* w : std::initializer_list<QWidget*>{rgpEveryday, rgpWeekdays, rgpEveryNDays, spnNumDays,
                                                      lblDays, lblEvery, spnNumWeeks, lblWeeks})
        w->hide();
    for (QCheckBox* b : DayBoxes) {
        b->hide();
        // Unticked as well as hidden, because Choice reads the boxes whether they can be seen or
        // not.
        b->setChecked(false);
    }
    lblDate->show();
    spnDayOfMonth->show();
}

// Enables the inputs that go with the chosen daily option. Day boxes are disabled but not
// unticked, so Choice still reports ticks made before the user switched to another option.
void TfrmAutoSchedule::OptionClick() {
    const bool weekday = rgpWeekdays->isChecked();
    const bool every = rgpEveryNDays->isChecked();
    for (QCheckBox* b : DayBoxes)
        b->setEnabled(weekday);
    spnNumDays->setEnabled(every);
    lblDays->setEnabled(every);
}

// Fills the dialog from a choice. In each branch the kind's handler runs before the values are
// set, since the handlers untick the day boxes and DailyClick also resets the daily option.
void TfrmAutoSchedule::Load(const std::vector<std::string>& allSchedules, const TAutoSetChoice& c) {
    SetItems(lstAllSchedules, allSchedules);
    SetItems(lstSchedulesInSet, c.Ids);
    cbxStartDate->setDate(ToQDate(c.StartDate));
    cbxEndDate->setDate(ToQDate(c.EndDate));
    if (c.Kind == TAutoSetChoice::KindWeekly) {
        rgpWeekly->setChecked(true);
        WeeklyClick();
        spnNumWeeks->setValue(c.NumWeeks);
    } else if (c.Kind == TAutoSetChoice::KindMonthly) {
        rgpMonthly->setChecked(true);
        MonthlyClick();
        spnDayOfMonth->setValue(c.DayOfMonth);
    } else {
        // Any kind other than weekly or monthly is shown as daily, and any daily option other than
        // Everyday or EveryNDays as Weekday.
        rgpDaily->setChecked(true);
        DailyClick();
        (c.Daily == TAutoSetChoice::Everyday     ? rgpEveryday
         : c.Daily == TAutoSetChoice::EveryNDays ? rgpEveryNDays
                                                 : rgpWeekdays)
            ->setChecked(true);
        spnNumDays->setValue(c.NumDays);
        // The option may have changed since DailyClick ran this, so the enabled states are worked
        // out again.
        OptionClick();
    }
    // Days come last because the handlers above have just cleared them. A monthly set has its
    // boxes hidden, and they stay unticked.
    if (c.Kind != TAutoSetChoice::KindMonthly)
        for (size_t i = 0; i < 7; ++i)
            DayBoxes[i]->setChecked(c.Days[i]);
}

std::vector<std::string> TfrmAutoSchedule::SetIds() const {
    return Items(lstSchedulesInSet);
}

// The reverse of Load, but it reads all the controls, hidden ones too. A daily choice therefore
// also carries a week count and a day of the month, and Kind tells which values apply.
TAutoSetChoice TfrmAutoSchedule::Choice() const {
    TAutoSetChoice c;
    c.Ids = SetIds();
    c.StartDate = FromQDate(cbxStartDate->date());
    c.EndDate = FromQDate(cbxEndDate->date());
    // Daily is the fallback when neither of the other two is checked; the same goes for Weekday
    // below.
    c.Kind = rgpWeekly->isChecked()    ? TAutoSetChoice::KindWeekly
             : rgpMonthly->isChecked() ? TAutoSetChoice::KindMonthly
                                       : TAutoSetChoice::KindDaily;
    c.Daily = rgpEveryday->isChecked()     ? TAutoSetChoice::Everyday
              : rgpEveryNDays->isChecked() ? TAutoSetChoice::EveryNDays
                                           : TAutoSetChoice::Weekday;
    c.NumDays = spnNumDays->value();
    c.NumWeeks = spnNumWeeks->value();
    c.DayOfMonth = spnDayOfMonth->value();
    for (size_t i = 0; i < 7; ++i)
        c.Days[i] = DayBoxes[i]->isChecked();
    return c;
}

void TfrmAutoSchedule::AddSelected() {
    QListWidgetItem* item = lstAllSchedules->currentItem();
    // A list can have a current item that is not selected, so both are tested before the row is
    // used.
    if (!item || !item->isSelected()) {
        MessageDlg("No item selected", TMsgDlgType::mtError, mbOK);
        return;
    }
    // Works on a copy of the ids and then rewrites the list from it, so the order shown is the one
    // InsertIntoSet produced. The available list is left unchanged.
    std::vector<std::string> set = SetIds();
    InsertIntoSet(set, FromQ(item->text()));
    SetItems(lstSchedulesInSet, set);
}

// Serves both the "<" button and the Delete entry of the popup menu.
void TfrmAutoSchedule::RemoveSelected() {
    QListWidgetItem* item = lstSchedulesInSet->currentItem();
    if (!item || !item->isSelected()) {
        MessageDlg("No item selected", TMsgDlgType::mtError, mbOK);
        return;
    }
    // takeItem detaches the row and passes its ownership to the caller, so it must be deleted
    // here.
    delete lstSchedulesInSet->takeItem(lstSchedulesInSet->row(item));
}

void TfrmAutoSchedule::btnOKClick() {
    const TAutoSetChoice c = Choice();
    const std::string refusal = CheckAutoSet(c);
    // An empty text means the choice passed. Otherwise the text is shown and the dialog stays open
    // with its input, nothing having been stored.
    if (!refusal.empty()) {
        MessageDlg(refusal, TMsgDlgType::mtError, mbOK);
        return;
    }
    // The line goes to the end of the vector, and the browser relies on that to find it after OK.
    // Without a vector the dialog still closes as accepted, but nothing is stored.
    if (AutoSetLines)
        AutoSetLines->push_back(AutoSetLineText(c));
    accept();
}

// ---------------------------------------------------------------------------
// TAutoBrowser

TAutoBrowser::TAutoBrowser(QWidget* owner, TfrmAutoSchedule* editor) : QDialog(owner), editor_(editor) {
    setObjectName("TAutoBrowser");
    setWindowTitle("Auto scheduled sets browser");
    edtCurrentSet = new QLineEdit(this);
    edtCurrentSet->setObjectName("edtCurrentSet");
    edtCurrentSet->setReadOnly(true);
    lstSchedulesInSet = new TAHListBox(this);
    lstSchedulesInSet->setObjectName("lstSchedulesInSet");
    mmoDescription = new QPlainTextEdit(this);
    mmoDescription->setObjectName("mmoDescription");
    mmoDescription->setReadOnly(true);
    lstAllSchedules = new TAHListBox(this);
    lstAllSchedules->setObjectName("lstAllSchedules");
    // Never shown to the user: this list just holds the ids of the available schedules, which
    // AllIds reads back.
    lstAllSchedules->hide();
    btnPrev = MakeButton(this, "btnPrev", "<");
    btnNext = MakeButton(this, "btnNext", ">");
    btnNew = MakeButton(this, "btnNew", "New");
    btnEdit = MakeButton(this, "btnEdit", "Edit");
    btnDelete = MakeButton(this, "btnDelete", "Delete");
    btnClose = MakeButton(this, "btnClose", "Close");
    btnHelp = MakeButton(this, "btnHelp", "Help");
    lblInstruct = new QLabel("Use the arrow keys to move between the sets, New to create a new set", this);
    lblInstruct->setObjectName("lblInstruct");

    auto* layout = new QVBoxLayout(this);
    auto* nav = new QHBoxLayout;
    nav->addWidget(btnPrev);
    nav->addWidget(edtCurrentSet, 1);
    nav->addWidget(btnNext);
    layout->addLayout(nav);
    auto* body = new QHBoxLayout;
    body->addWidget(lstSchedulesInSet);
    body->addWidget(mmoDescription, 1);
    layout->addLayout(body);
    layout->addWidget(lblInstruct);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnNew, btnEdit, btnDelete, btnClose, btnHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // n_ and m_ are read at the time of the click. The limits keep the number within 1 to m_: "<"
    // on set 1 stays at 1, and ">" on set 3 of 3 stays at 3.
    ui::ConnectGuarded(btnPrev, &QPushButton::clicked, this, [this] { ShowSet(std::max(1, n_ - 1), m_); });
    ui::ConnectGuarded(btnNext, &QPushButton::clicked, this, [this] { ShowSet(std::min(m_, n_ + 1), m_); });
    ui::ConnectGuarded(btnNew, &QPushButton::clicked, this, [this] { btnNewClick(); });
    ui::ConnectGuarded(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    ui::ConnectGuarded(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    // There is nothing left to save at this point, as each change is already in the vector.
    ui::ConnectGuarded(btnClose, &QPushButton::clicked, this, [this] { accept(); });
    ui::ConnectGuarded(btnHelp, &QPushButton::clicked, this, [] { ui::HelpJump(kHelpTopic); });
}

TAutoBrowser::~TAutoBrowser() = default;

std::vector<std::string> TAutoBrowser::AllIds() const {
    return Items(lstAllSchedules);
}

void TAutoBrowser::Load(const std::vector<std::string>& allSchedules) {
    SetItems(lstAllSchedules, allSchedules);
    // AutoSetLines must be set before this call, or the browser counts no sets and shows "Set 0 of
    // 0".
    m_ = AutoSetLines ? int(AutoSetLines->size()) : 0;
    ShowSet(m_ > 0 ? 1 : 0, m_);
}

// Makes set n of m the current one and redraws the dialog. n counts from 1, with 0 for no set, so
// set 2 is read from index 1.
void TAutoBrowser::ShowSet(int n, int m) {
    n_ = n;
    m_ = m;
    edtCurrentSet->setText(ToQ("Set " + std::to_string(n) + " of " + std::to_string(m)));
    // Cleared before the range test, so that a number without a line leaves both boxes empty
    // instead of showing the previous set.
    lstSchedulesInSet->clear();
    mmoDescription->clear();
    if (n > 0 && AutoSetLines && n <= int(AutoSetLines->size())) {
        const std::string& line = (*AutoSetLines)[size_t(n - 1)];
        // The ids are shown only if the line can be turned into a choice; the description is built
        // from the line itself and appears either way.
        TAutoSetChoice c;
        if (AutoSetChoiceOf(line, AllIds(), c))
            SetItems(lstSchedulesInSet, c.Ids);
        QString text;
        for (const std::string& l : AutoSetDescription(line))
            text += ToQ(l) + '\n';
        mmoDescription->setPlainText(text);
    }
    // With n between 0 and m, this turns ">" off at the last set and also when there are none.
    // Edit has no such switch and reports an empty browser by a message.
    btnNext->setEnabled(n != m);
    btnPrev->setEnabled(n > 1);
    btnDelete->setEnabled(m > 0);
}

void TAutoBrowser::btnNewClick() {
    TAutoSetChoice c;
    // A new set starts with the same day as its first and last date; the other values are the
    // defaults of TAutoSetChoice.
    c.StartDate = c.EndDate = Date();
    editor_->AutoSetLines = AutoSetLines;
    editor_->Load(AllIds(), c);
    editor_->exec();
    // The result of the dialog is not needed: OK has added a line at the end and Cancel has not,
    // so the size is simply read again. Either way the browser moves to the last set.
    m_ = AutoSetLines ? int(AutoSetLines->size()) : 0;
    ShowSet(m_, m_);
}

void TAutoBrowser::btnEditClick() {
    if (n_ <= 0 || !AutoSetLines || n_ > int(AutoSetLines->size())) {
        MessageDlg("No sets available!", TMsgDlgType::mtError, mbOK);
        return;
    }
    const size_t index = size_t(n_ - 1);
    // A copy, not a reference, because the line is erased below and has to be put back if the user
    // cancels.
    const std::string old = (*AutoSetLines)[index];
    TAutoSetChoice c;
    AutoSetChoiceOf(old, AllIds(), c);
    editor_->Load(AllIds(), c);
    // OK in the editor appends a line, so the old one is taken out first or the set would be there
    // twice. Editing B in A, B, C gives A, C, B on OK, shown as set 3 of 3.
    AutoSetLines->erase(AutoSetLines->begin() + long(index));
    editor_->AutoSetLines = AutoSetLines;
    if (editor_->exec() == QDialog::Accepted) {
        m_ = int(AutoSetLines->size());
        ShowSet(m_, m_);
    } else {
        // After a cancel nothing was appended, so the old index is still valid and the set returns
        // to its former place, with the browser still on it.
        AutoSetLines->insert(AutoSetLines->begin() + long(index), old);
        ShowSet(n_, int(AutoSetLines->size()));
    }
}

void TAutoBrowser::btnDeleteClick() {
    // Without a current set this returns silently, before the question is asked.
    if (n_ <= 0 || !AutoSetLines || n_ > int(AutoSetLines->size()))
        return;
    if (MessageDlg("Are you sure you want to delete this AutoSchedSets set?", TMsgDlgType::mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    AutoSetLines->erase(AutoSetLines->begin() + long(n_ - 1));
    m_ = int(AutoSetLines->size());
    // The number stays, so the following set moves into view, unless the last one was deleted: set
    // 3 of 3 becomes 2 of 2, while set 1 of 3 becomes 1 of 2. Deleting the only set gives 0 of 0.
    if (m_ == 0 || m_ < n_)
        n_ = m_;
    ShowSet(n_, m_);
}

} // namespace ecr
