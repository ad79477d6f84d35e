/*
 * Holds the dialogs in which schedules are listed, edited and chosen, together with the printed
 * listing. Each dialog fills its widgets from a context object in its constructor and writes the
 * result back there on acceptance. Control goes downwards: the list dialog calls Maintain on a
 * schedule with the ids in use, and the schedule dialog calls Maintain on single events. The
 * schedule dialog works on cloned events, so cancelling it leaves the schedule as it was.
 * RegisterScheduleForms makes the three dialogs known by name and has to run before they are asked
 * for by name.
 */
#include "shell/schedules/forms/SchedForms.h"

#include "core/forms/RadioGroup.h"
#include "core/framework/Ecr.h"
#include "core/framework/Machine.h"
#include "platform/base/Ansi.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FormClass.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Help.h"
#include "platform/ui/HelpTopics.h"
#include "platform/ui/QtText.h"
#include "polling/Scrpt.h"
#include "shell/schedules/Schedule.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace ecr {

namespace {

// Holds the address of the row's event. The event itself belongs to events_ in the schedule
// dialog, so the row must go before it does.
constexpr int kSchedEventRole = Qt::UserRole + 1;

// Typing a time as it is written: "10:45:00 PM". The time edit moves on by
// itself once a section is full, so the separator typed next would skip a
// section ("10:45" put 45 into the seconds); it is taken as that move instead.
// "A" and "P" set the half of the day wherever the cursor is, "M" is passed over.
class TTimeTyping : public QObject {
public:
    // The edit is made the parent, so the filter lives exactly as long as the edit and no caller
    // has to keep a pointer to it.
    explicit TTimeTyping(QTimeEdit* edit) : QObject(edit), edit_(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // While a digit is being sent on, this filter sees it again and must let it through, or it
        // would never reach the edit.
        if (event->type() != QEvent::KeyPress || forwarding_)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text().toUpper();
        if (text.isEmpty())
            return false;
        const QChar c = text.front();
        // In "10:45" the 0 fills the hour and the edit moves to the minutes, so the colon is
        // swallowed. If the last digit did not cause a move, the separator goes on to the edit,
        // which handles it itself. The flag is cleared either way, so one move swallows one
        // separator.
        if (c == ':' || c == ' ') {
            const bool moved = movedBySection_;
            movedBySection_ = false;
            return moved;
        }
        // Shifts by 12 hours only when the half of the day differs: "A" on 10:45 PM gives 10:45
        // AM, and on 10:45 AM changes nothing. The shift never crosses midnight, since it goes
        // from one half of the same day to the other.
        if (c == 'A' || c == 'P') {
            const QTime t = edit_->time();
            const bool pm = t.hour() >= 12;
            if (pm != (c == 'P'))
                edit_->setTime(t.addSecs(pm ? -12 * 3600 : 12 * 3600));
            movedBySection_ = false;
            return true;
        }
        if (c == 'M')
            return true;
        if (c.isDigit()) {
            // The digit goes in as typed; whether it filled its section shows after.
            const QDateTimeEdit::Section before = edit_->currentSection();
            // sendEvent returns after the edit has handled the copy, so the section can be
            // compared at once. The original is then reported as handled, otherwise the digit
            // would be entered twice.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            forwarding_ = true;
            QCoreApplication::sendEvent(edit_, &copy);
            forwarding_ = false;
            movedBySection_ = edit_->currentSection() != before;
            return true;
        }
        // Another key, such as Backspace, forgets the earlier move, so the next separator is not
        // swallowed by mistake.
        movedBySection_ = false;
        return false;
    }

private:
    QTimeEdit* edit_;
    bool movedBySection_ = false;
    bool forwarding_ = false;
};
constexpr const char* kSchedHelpTopic = ui::help::kSchedules;

QPushButton* MakeSchedButton(QWidget* parent, const char* name, const char* caption,
                             const char* hint = nullptr) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    if (hint)
        b->setToolTip(QString::fromLatin1(hint));
    return b;
}

// Hours and minutes "hh:mm" as a time of day.
TDateTime HoursMinutes(const QString& text) {
    // A missing or empty part counts as 0, so ":30" is 30 minutes. "01:30" gives 1/24 + 30/1440 =
    // 0.0625. Nothing limits the range: "36:00" gives 1.5 days.
    const QStringList parts = text.split(':');
    const int h = parts.value(0).trimmed().toInt();
    const int m = parts.value(1).trimmed().toInt();
    return h / 24.0 + m / 1440.0;
}

// Calls `entered` when the edit takes the focus.
class FocusWatch : public QObject {
public:
    FocusWatch(QObject* parent, std::function<void()> entered)
        : QObject(parent), entered_(std::move(entered)) {}
    // Returns false so that the edit still handles the focus event itself.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn)
            entered_();
        return false;
    }

private:
    std::function<void()> entered_;
};

} // namespace

// ---------------------------------------------------------------------------
// TQrSchedule

TQrSchedule::TQrSchedule(std::vector<std::string> ids) : TQrReport("QrSchedule") {
    ReportTitle = "Schedule Listing";
    data_.SetColumns({"ScheduleID", "AutoExport", "AutoReport"});
    std::vector<std::string> listed;
    for (const std::string& id : ids) {
        // An id that no longer loads gets no row in the listing. The events are not stored in the
        // row; they are fetched when its band is printed.
        std::unique_ptr<tSchedule> s = GetSchedule(id);
        if (!s)
            continue;
        data_.AddRow({s->ScheduleId, s->AutoExport ? "True" : "False", s->AutoReport ? "True" : "False"});
    }
    // The data set is a member of the report, so the pointer stays good for as long as the report
    // does.
    DataSet = &data_;

    TQrBand* title = AddBand(TQrBandKind::Title, "TitleBand1");
    title->Height = QrPx(40);
    title->AddLabel("QRLabel1", "Schedule Listing", QrPx(250), 0);
    auto* when = title->Add<TQrSysData>("QRSysData1");
    when->Data = TQrSysDataType::qrsDateTime;
    when->SetBounds(0, QrPx(20), QrPx(200), QrPx(17));
    auto* page = title->Add<TQrSysData>("QRSysData2");
    page->Data = TQrSysDataType::qrsPageNumber;
    page->Text = "Page ";
    page->SetBounds(QrPx(600), QrPx(20), QrPx(100), QrPx(17));

    TQrBand* columns = AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
    columns->Height = QrPx(20);
    columns->AddLabel("QRLabel2", "Schedule Id", 0, 0);
    columns->AddLabel("QRLabel3", "Auto Export", QrPx(200), 0);
    columns->AddLabel("QRLabel4", "Auto Report", QrPx(280), 0);
    columns->AddLabel("QRLabel5", "Events", QrPx(360), 0);

    TQrBand* detail = AddBand(TQrBandKind::Detail, "DetailBand1");
    detail->AddDBText("ScheduleID", "ScheduleID", 0, 0);
    detail->AddDBText("AutoExport", "AutoExport", QrPx(200), 0);
    detail->AddDBText("AutoReport", "AutoReport", QrPx(280), 0);
    Events = detail->Add<TQrMemo>("Events");
    Events->SetBounds(QrPx(360), 0, QrPx(400), QrPx(17));
    // Runs before each detail band, because the height depends on how many events that schedule
    // has. The schedule is loaded again by the id of the current row; if it is gone by then, the
    // band gets no event lines.
    detail->BeforePrint = [this](TQrBand& band, bool&) {
        std::vector<std::string> lines;
        if (std::unique_ptr<tSchedule> s = GetSchedule(data_.FieldText("ScheduleID")))
            for (int i = 1; i <= s->EventCount(); ++i)
                lines.push_back(s->Event(i)->ListText());
        // The layout works in pixels, so the paper height is divided by the size of one pixel on
        // the way in and the heights are converted back with QrPx on the way out.
        TScheduleBandLayout layout = LayoutScheduleBand(lines, int(Page.PaperHeight() / QrPx(1)));
        band.Height = QrPx(layout.BandHeight);
        Events->Height = QrPx(layout.MemoHeight);
        Events->Lines = std::move(layout.Lines);
    };
}

TQrSchedule::~TQrSchedule() = default;

// ---------------------------------------------------------------------------
// TfmSchedSelct

TfmSchedSelct::TfmSchedSelct(QWidget* owner, ui::FormContext* context)
    : QDialog(owner), context_(ui::ContextAs<TSchedSelectContext>(context)) {
    setObjectName("TfmSchedSelct");
    setWindowTitle("Schedule List");
    // Starts without a result, so that leaving the dialog by its close box hands no schedule to
    // the caller.
    context_.Chosen.reset();

    SchedList = new QListWidget(this);
    SchedList->setObjectName("SchedList");
    SchedList->setSortingEnabled(true);
    btnAdd = MakeSchedButton(this, "btnAdd", "Add", "Add a new script");
    btnDelete = MakeSchedButton(this, "btnDelete", "Delete", "Delete the highlighted script");
    btnSelect = MakeSchedButton(this, "btnSelect", "Select", "Select the highlighted Script");
    btnEdit = MakeSchedButton(this, "btnEdit", "Edit", "Edit the highlighted script");
    btnDuplicate = MakeSchedButton(this, "btnDuplicate", "Duplicate", "Duplicate the highlighted script");
    btnListing =
        MakeSchedButton(this, "btnListing", "View/Print List", "View/Print a listing of the scripts");
    btnHelp = MakeSchedButton(this, "btnHelp", "Help", "Open the Help File to the Schedule");
    btnCancel = MakeSchedButton(this, "btnCancel", "Cancel");

    rgMode = new TRadioGroup(this);
    rgMode->setObjectName("rgMode");
    rgMode->setTitle("Run Schedule As");
    // The position of an item is the run mode stored by btnSelectClick, and positions 2 and 3 are
    // also tied to the two time edits. Reordering the items would change what is run.
    rgMode->SetItems({"Run as scheduled", "Run as list now", "Run as list in               hrs",
                      "Run with scheduled intervals in               hrs"});
    rgMode->SetItemIndex(0);
    edtListTime = new QLineEdit(this);
    edtListTime->setObjectName("edtListTime");
    edtSchedTime = new QLineEdit(this);
    edtSchedTime->setObjectName("edtSchedTime");
    for (QLineEdit* e : {edtListTime, edtSchedTime}) {
        // The mask fixes the colon and admits digits but does not check the range, so 99:99 can be
        // typed and HoursMinutes will take it as 99 hours and 99 minutes.
        e->setInputMask("99:99");
        e->setText("00:00");
        e->setMaximumWidth(60);
    }

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(SchedList, 1);
    left->addWidget(rgMode);
    auto* times = new QHBoxLayout;
    times->addWidget(new QLabel("List:", this));
    times->addWidget(edtListTime);
    times->addWidget(new QLabel("Intervals:", this));
    times->addWidget(edtSchedTime);
    left->addLayout(times);
    layout->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b :
         {btnAdd, btnDelete, btnSelect, btnEdit, btnDuplicate, btnListing, btnHelp, btnCancel})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // Takes half of the main menu's coordinates: a menu at 400, 200 puts this dialog at 200, 100.
    // Without a visible main menu the dialog stays where Qt places it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmMainMenu" && w->isVisible())
            move(w->x() / 2, w->y() / 2);
    // For maintenance nothing can be chosen to run, so the run options are hidden, and a double
    // click edits the line instead of selecting it.
    if (context_.MaintOnly) {
        btnSelect->setEnabled(false);
        rgMode->hide();
        edtListTime->hide();
        edtSchedTime->hide();
        resize(320, 269);
    } else {
        resize(320, 377);
    }
    // Called by hand, as the radio group is not connected yet and the edits need their first
    // shading.
    ModeChanged();

    ui::ConnectGuarded(SchedList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        if (context_.MaintOnly)
            btnEditClick();
        else
            btnSelectClick();
    });
    ui::ConnectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    ui::ConnectGuarded(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    ui::ConnectGuarded(btnDuplicate, &QPushButton::clicked, this, [this] { btnDuplicateClick(); });
    ui::ConnectGuarded(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    ui::ConnectGuarded(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(); });
    ui::ConnectGuarded(btnListing, &QPushButton::clicked, this, [this] { btnListingClick(); });
    ui::ConnectGuarded(btnHelp, &QPushButton::clicked, this, [] { ui::HelpJump(kSchedHelpTopic); });
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, [this] {
        context_.Chosen.reset();
        reject();
    });
    ui::ConnectGuarded(rgMode, &TRadioGroup::Click, this, [this] { ModeChanged(); });
    ui::ConnectGuarded(edtListTime, &QLineEdit::textEdited, this,
                       [this](const QString&) { TimeEdited(edtListTime); });
    ui::ConnectGuarded(edtSchedTime, &QLineEdit::textEdited, this,
                       [this](const QString&) { TimeEdited(edtSchedTime); });
    // Entering a time edit picks the run mode it belongs to, so a typed time cannot be left beside
    // a mode that ignores it. The watcher is a child of the edit and goes with it.
    edtListTime->installEventFilter(new FocusWatch(edtListTime, [this] {
        rgMode->SetItemIndex(2);
        ModeChanged();
    }));
    edtSchedTime->installEventFilter(new FocusWatch(edtSchedTime, [this] {
        rgMode->SetItemIndex(3);
        ModeChanged();
    }));

    for (const std::string& id : LoadScheduleList())
        SchedList->addItem(ToQ(id));
    // Makes the first line current and selected, so the buttons have something to work on straight
    // away.
    if (SchedList->count() > 0)
        SchedList->setCurrentRow(0);
}

TfmSchedSelct::~TfmSchedSelct() = default;

std::vector<std::string> TfmSchedSelct::ListedIds() const {
    std::vector<std::string> ids;
    for (int i = 0; i < SchedList->count(); ++i)
        ids.push_back(FromQ(SchedList->item(i)->text()));
    return ids;
}

std::string TfmSchedSelct::SelectedId() const {
    QListWidgetItem* item = SchedList->currentItem();
    // A line counts only when it is both current and selected. After clearSelection the current
    // item remains, but this returns an empty string, and the buttons that ask for an id then do
    // nothing.
    return item && item->isSelected() ? FromQ(item->text()) : std::string();
}

void TfmSchedSelct::AddId(const std::string& id) {
    SchedList->addItem(ToQ(id));
    SchedList->sortItems();
}

void TfmSchedSelct::btnAddClick() {
    try {
        tSchedule schedule;
        if (!schedule.Maintain(ListedIds()))
            return;
        // Stored before it is listed, so if storing throws, no line appears for a schedule that
        // was not saved. An EUserAbort ends the action without a message.
        InsertSchedule(schedule);
        AddId(schedule.ScheduleId);
    } catch (const EUserAbort&) {
    }
}

void TfmSchedSelct::btnEditClick() {
    const std::string id = SelectedId();
    // The schedule is loaded afresh for each edit, and null means it could not be found. The same
    // pattern is used for duplicating.
    std::unique_ptr<tSchedule> schedule = id.empty() ? nullptr : GetSchedule(id);
    if (!schedule)
        return;
    if (!schedule->Maintain(ListedIds()))
        return;
    // The old id goes along because the operator may have renamed the schedule, and the stored one
    // has to be found under its former name.
    UpdateSchedule(id, *schedule);
    SchedList->currentItem()->setText(ToQ(schedule->ScheduleId));
    SchedList->sortItems();
    // Leaves nothing selected, so the operator has to pick a line again before the next action.
    SchedList->clearSelection();
}

void TfmSchedSelct::btnDuplicateClick() {
    const std::string id = SelectedId();
    std::unique_ptr<tSchedule> schedule = id.empty() ? nullptr : GetSchedule(id);
    if (!schedule)
        return;
    // With the id emptied, btnAcceptClick no longer sees the original name as the schedule's own.
    // The name is then refused as already in use, so the duplicate must be given a new one.
    schedule->ScheduleId.clear();
    if (!schedule->Maintain(ListedIds()))
        return;
    InsertSchedule(*schedule);
    AddId(schedule->ScheduleId);
}

void TfmSchedSelct::btnDeleteClick() {
    const std::string id = SelectedId();
    if (id.empty())
        return;
    // The stored schedule goes first, so the line stays if that throws. takeItem hands the item
    // over to the caller, hence the delete.
    DeleteSchedule(id);
    delete SchedList->takeItem(SchedList->currentRow());
}

void TfmSchedSelct::btnSelectClick() {
    const std::string id = SelectedId();
    if (id.empty())
        return;
    // If the schedule can no longer be loaded, the dialog stays open with no result.
    context_.Chosen = GetSchedule(id);
    if (!context_.Chosen)
        return;
    // A radio group without a choice reports a negative index, which is taken as mode 0. The delay
    // is written for modes 2 and 3 alone; in the others it keeps the value it was loaded with.
    context_.Chosen->RunMode = std::max(0, rgMode->ItemIndex());
    if (context_.Chosen->RunMode == 2)
        context_.Chosen->RunDelay = HoursMinutes(edtListTime->text());
    else if (context_.Chosen->RunMode == 3)
        context_.Chosen->RunDelay = HoursMinutes(edtSchedTime->text());
    accept();
}

void TfmSchedSelct::btnListingClick() {
    TQrSchedule listing(ListedIds());
    listing.Preview(this);
}

void TfmSchedSelct::TimeEdited(QLineEdit* edit) {
    // setText moves the caret to the end, so its position is read first and put back. setText does
    // not emit textEdited, so this handler does not call itself.
    const int caret = edit->cursorPosition();
    QString text = edit->text();
    text.replace(' ', '0');
    if (text != edit->text()) {
        edit->setText(text);
        edit->setCursorPosition(caret);
    }
}

// Shades the edit that does not apply but leaves it enabled, since entering it is one way to
// choose its mode.
void TfmSchedSelct::ModeChanged() {
    const int mode = rgMode->ItemIndex();
    edtListTime->setStyleSheet(mode == 2 ? "background: white;" : "background: lightgray;");
    edtSchedTime->setStyleSheet(mode == 3 ? "background: white;" : "background: lightgray;");
}

// ---------------------------------------------------------------------------
// TfmScheduleMaint

TfmScheduleMaint::TfmScheduleMaint(QWidget* owner, ui::FormContext* context)
    : QDialog(owner), context_(ui::ContextAs<TScheduleMaintContext>(context)) {
    setObjectName("TfmScheduleMaint");
    setWindowTitle("Schedule Maintenance");
    edSchId = new QLineEdit(this);
    edSchId->setObjectName("edSchId");
    edSchId->setMaxLength(32);
    edSchId->setToolTip("A unique name for this Schedule");
    lbSchEvents = new QListWidget(this);
    lbSchEvents->setObjectName("lbSchEvents");
    // The rows are kept in text order, not in the order they were added, so a row number says
    // nothing about the position in events_.
    lbSchEvents->setSortingEnabled(true);
    lbSchEvents->setToolTip("The machines to poll and times to poll them");
    QFont fixed("Monospace");
    // Lets Qt fall back to another typewriter font where no "Monospace" is installed.
    fixed.setStyleHint(QFont::TypeWriter);
    lbSchEvents->setFont(fixed);
    btnAddEvent = MakeSchedButton(this, "btnAddEvent", "Add Event", "Add a new Event");
    btnEditEvent = MakeSchedButton(this, "btnEditEvent", "Edit Event", "Edit the highlighted Event");
    btnDeleteEvent = MakeSchedButton(this, "btnDeleteEvent", "Delete Event", "Delete the highlighted Event");
    btnAccept = MakeSchedButton(this, "btnAccept", "Accept", "Accept the Schedule");
    btnCancel = MakeSchedButton(this, "btnCancel", "Cancel", "Discard all changes");
    btnHelp = MakeSchedButton(this, "btnHelp", "Help");
    cbxAutoExport = new QCheckBox("Auto Export", this);
    cbxAutoExport->setObjectName("cbxAutoExport");
    cbxAutoReport = new QCheckBox("Auto Report (Auto Print)", this);
    cbxAutoReport->setObjectName("cbxAutoReport");
    edtFileName = new QLineEdit(this);
    edtFileName->setObjectName("edtFileName");
    btnBrowse = MakeSchedButton(this, "btnBrowse", "Browse");
    rgpExportFile = new TRadioGroup(this);
    rgpExportFile->setObjectName("rgpExportFile");
    rgpExportFile->setTitle("Export File");
    // The item's position is the value stored in AppendFile, so the order of these captions must
    // stay as it is.
    rgpExportFile->SetItems({"Overwrite File", "Append To File", "Auto New (Date/Time)"});

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Schedule ID", this), 0, 0);
    grid->addWidget(edSchId, 0, 1);
    grid->addWidget(new QLabel("Scheduled Events", this), 1, 0, 1, 2);
    grid->addWidget(lbSchEvents, 2, 0, 1, 2);
    auto* eventButtons = new QHBoxLayout;
    for (QPushButton* b : {btnAddEvent, btnEditEvent, btnDeleteEvent})
        eventButtons->addWidget(b);
    grid->addLayout(eventButtons, 3, 0, 1, 2);
    auto* options = new QGroupBox("Options", this);
    auto* ol = new QGridLayout(options);
    ol->addWidget(cbxAutoExport, 0, 0);
    ol->addWidget(cbxAutoReport, 0, 1);
    ol->addWidget(new QLabel("Export File Name:", options), 1, 0);
    ol->addWidget(edtFileName, 1, 1);
    ol->addWidget(btnBrowse, 1, 2);
    ol->addWidget(rgpExportFile, 2, 0, 1, 3);
    grid->addWidget(options, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnAccept, btnCancel, btnHelp})
        buttons->addWidget(b);
    grid->addLayout(buttons, 5, 0, 1, 2);

    tSchedule& s = *context_.Schedule;
    edSchId->setText(ToQ(s.ScheduleId));
    cbxAutoExport->setChecked(s.AutoExport);
    cbxAutoReport->setChecked(s.AutoReport);
    edtFileName->setText(ToQ(s.FileName));
    rgpExportFile->SetItemIndex(s.AppendFile);
    // setChecked does not emit clicked, so the export fields would keep the wrong state without
    // this call.
    AutoExportClick();
    // The dialog gets copies of the events. Edits and deletions touch these alone until
    // btnAcceptClick writes them back.
    for (int i = 1; i <= s.EventCount(); ++i)
        AddLine(Clone(*s.Event(i)));

    ui::ConnectGuarded(cbxAutoExport, &QCheckBox::clicked, this, [this] { AutoExportClick(); });
    ui::ConnectGuarded(btnAddEvent, &QPushButton::clicked, this, [this] { btnAddEventClick(); });
    ui::ConnectGuarded(btnEditEvent, &QPushButton::clicked, this, [this] { btnEditEventClick(); });
    ui::ConnectGuarded(btnDeleteEvent, &QPushButton::clicked, this, [this] { btnDeleteEventClick(); });
    ui::ConnectGuarded(btnAccept, &QPushButton::clicked, this, [this] { btnAcceptClick(); });
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    ui::ConnectGuarded(btnHelp, &QPushButton::clicked, this, [] { ui::HelpJump(kSchedHelpTopic); });
    ui::ConnectGuarded(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    // Fires when the edit loses the focus or Return is pressed, not on each keystroke, so a name
    // is completed once it has been typed.
    ui::ConnectGuarded(edtFileName, &QLineEdit::editingFinished, this, [this] { FileNameExit(); });
}

TfmScheduleMaint::~TfmScheduleMaint() = default;

QListWidgetItem* TfmScheduleMaint::AddLine(std::unique_ptr<tSchEvent> event) {
    auto* item = new QListWidgetItem(ToQ(event->ListText()));
    // The address is taken before the event moves into events_. It stays good when the vector
    // grows, because only the unique_ptr is moved and not the event it points to.
    item->setData(kSchedEventRole, QVariant::fromValue(reinterpret_cast<quintptr>(event.get())));
    events_.push_back(std::move(event));
    lbSchEvents->addItem(item);
    return item;
}

tSchEvent* TfmScheduleMaint::EventOf(QListWidgetItem* item) const {
    return item ? reinterpret_cast<tSchEvent*>(item->data(kSchedEventRole).value<quintptr>()) : nullptr;
}

void TfmScheduleMaint::AutoExportClick() {
    // Switching the export off only disables the fields. Their contents stay and are still stored
    // on acceptance.
    const bool on = cbxAutoExport->isChecked();
    btnBrowse->setEnabled(on);
    edtFileName->setEnabled(on);
    rgpExportFile->setEnabled(on);
}

void TfmScheduleMaint::btnAddEventClick() {
    std::unique_ptr<tSchEvent> event = std::make_unique<tSchEvent>();
    // Each accepted event opens the dialog again with a copy of it, so several similar events can
    // be entered in a row; cancelling ends the loop. After three acceptances and a cancel, three
    // events are added and the fourth copy is dropped.
    for (;;) {
        if (!event->Maintain())
            return;
        // The copy has to be made before AddLine takes the event away.
        std::unique_ptr<tSchEvent> next = Clone(*event);
        AddLine(std::move(event));
        lbSchEvents->setCurrentRow(lbSchEvents->count() - 1);
        event = std::move(next);
    }
}

void TfmScheduleMaint::btnEditEventClick() {
    QListWidgetItem* item = lbSchEvents->currentItem();
    tSchEvent* event = EventOf(item);
    if (!event || !item->isSelected())
        return;
    // The event is edited in place, so its address in the row stays valid and only the text needs
    // refreshing.
    if (event->Maintain())
        item->setText(ToQ(event->ListText()));
}

void TfmScheduleMaint::btnDeleteEventClick() {
    QListWidgetItem* item = lbSchEvents->currentItem();
    if (!item || !item->isSelected())
        return;
    const int row = lbSchEvents->row(item);
    tSchEvent* event = EventOf(item);
    // The row goes before the event is freed, so no row ever holds the address of a deleted event.
    // The address is read beforehand, while the item still exists.
    delete lbSchEvents->takeItem(row);
    events_.erase(
        std::remove_if(events_.begin(), events_.end(), [event](const auto& e) { return e.get() == event; }),
        events_.end());
    if (lbSchEvents->count() == 0)
        lbSchEvents->setCurrentRow(-1);
    else
        lbSchEvents->setCurrentRow(std::min(row, lbSchEvents->count() - 1));
}

void TfmScheduleMaint::FileNameExit() {
    const std::string name = FromQ(edtFileName->text());
    auto endsWith = [&](const char* ext) {
        // The length is tested first, because size() - 4 is unsigned and would wrap round for a
        // shorter name.
        return name.size() >= 4 && SameText(name.substr(name.size() - 4), ext);
    };
    // "sales" becomes "sales.txt" and "sales.xls" becomes "sales.xls.txt", while a name ending in
    // ".txt" or ".csv" is kept.
    if (!endsWith(".txt") && !endsWith(".csv"))
        edtFileName->setText(ToQ(name + ".txt"));
}

void TfmScheduleMaint::btnBrowseClick() {
    std::optional<std::filesystem::path> chosen =
        ui::SaveFileName("Export File", "Zentry Export File|*.txt|Excel CSV File|*.csv|All Files|*.*",
                         FromQ(edtFileName->text()), {}, "txt");
    // No value means the file dialog was cancelled, and the old name stays.
    if (chosen)
        edtFileName->setText(ToQ(chosen->string()));
}

void TfmScheduleMaint::btnAcceptClick() {
    // All checks come before the first write, so a refusal leaves the schedule untouched and the
    // dialog open for correction.
    tSchedule& s = *context_.Schedule;
    const std::string id = FromQ(edSchId->text());
    if (lbSchEvents->count() == 0) {
        ShowMessage(
            "This schedule contains no events.  You can not save a schedule with no events.  If you wish to "
            "delete this schedule, please click Cancel and delete the schedule from the schedule list "
            "window.");
        return;
    }
    if (cbxAutoExport->isChecked() && edtFileName->text().isEmpty()) {
        ShowMessage("You must have a filename selected if you plan on using Auto Export.");
        return;
    }
    if (id.empty()) {
        MessageDlg("Schedule ID required", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The list of ids in use can contain the schedule's own, so an unchanged id is let through
    // without being looked up.
    if (id != s.ScheduleId &&
        std::find(context_.IdsInUse.begin(), context_.IdsInUse.end(), id) != context_.IdsInUse.end()) {
        ShowMessage("This Schedule Id is already in use.");
        return;
    }
    s.ScheduleId = id;
    s.AutoExport = cbxAutoExport->isChecked();
    s.AutoReport = cbxAutoReport->isChecked();
    s.FileName = FromQ(edtFileName->text());
    s.AppendFile = std::max(0, rgpExportFile->ItemIndex());
    // The old events are let go before the rows are added, so the schedule ends up with the edited
    // events in place of the former ones. They go in as the list shows them, in sorted order.
    s.SetEvents(nullptr);
    for (int row = 0; row < lbSchEvents->count(); ++row)
        s.AddEvent(*EventOf(lbSchEvents->item(row)));
    accept();
}

// ---------------------------------------------------------------------------
// TfmSchedEventMaint

TfmSchedEventMaint::TfmSchedEventMaint(QWidget* owner, ui::FormContext* context)
    : QDialog(owner), context_(ui::ContextAs<TSchEventMaintContext>(context)) {
    setObjectName("TfmSchedEventMaint");
    setWindowTitle("Scheduled Event");
    cbMachId = new QComboBox(this);
    cbMachId->setObjectName("cbMachId");
    cbScrptId = new QComboBox(this);
    cbScrptId->setObjectName("cbScrptId");
    DateTimePicker1 = new QTimeEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setDisplayFormat("h:mm:ss AP");
    // The pointer is not kept, since the object belongs to the time edit and is deleted with it.
    new TTimeTyping(DateTimePicker1);
    btnAccept = MakeSchedButton(this, "btnAccept", "Accept");
    btnCancel = MakeSchedButton(this, "btnCancel", "Cancel");
    btnEditMachines = MakeSchedButton(this, "btnEditMachines", "Edit Machines");
    btnEditScripts = MakeSchedButton(this, "btnEditScripts", "Edit Scripts");
    btnHelp = MakeSchedButton(this, "btnHelp", "Help");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Machine to Poll", this), 0, 0);
    grid->addWidget(cbMachId, 0, 1);
    grid->addWidget(btnEditMachines, 0, 2);
    grid->addWidget(new QLabel("Script to Use", this), 1, 0);
    grid->addWidget(cbScrptId, 1, 1);
    grid->addWidget(btnEditScripts, 1, 2);
    grid->addWidget(new QLabel("Time to Poll", this), 2, 0);
    grid->addWidget(DateTimePicker1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnAccept, btnCancel, btnHelp})
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 3);

    tSchEvent& e = *context_.Event;
    FillMachines();
    const DateParts t = DecodeDateTime(e.RunTime());
    DateTimePicker1->setTime(QTime(t.hour, t.minute, t.second));
    // A new event has no machine id, so it brings no message. For a machine that is gone, the id
    // is cleared in the event at once, before "Accept" is pressed.
    if (!e.MachineId.empty() && !SelectText(cbMachId, e.MachineId)) {
        ShowMessage(e.MachineId + " was deleted, select a new machine.");
        e.MachineId.clear();
    }
    // The scripts depend on the machine, so they are filled and selected after it. Without a
    // machine the script box stays empty.
    if (cbMachId->currentIndex() >= 0) {
        FillScripts();
        if (!SelectText(cbScrptId, e.ScriptId))
            ShowMessage(e.ScriptId + " was deleted, select a new Script.");
    }

    // activated is emitted when the user picks an entry, not when code sets the index. That is why
    // the methods that select a machine themselves also call FillScripts.
    ui::ConnectGuarded(cbMachId, &QComboBox::activated, this, [this](int) { FillScripts(); });
    ui::ConnectGuarded(btnEditMachines, &QPushButton::clicked, this, [this] { btnEditMachinesClick(); });
    ui::ConnectGuarded(btnEditScripts, &QPushButton::clicked, this, [this] { btnEditScriptsClick(); });
    ui::ConnectGuarded(btnAccept, &QPushButton::clicked, this, [this] { btnAcceptClick(); });
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    ui::ConnectGuarded(btnHelp, &QPushButton::clicked, this, [] { ui::HelpJump(kSchedHelpTopic); });
}

TfmSchedEventMaint::~TfmSchedEventMaint() = default;

bool TfmSchedEventMaint::SelectText(QComboBox* box, const std::string& text) {
    // findText gives -1 for a text that is not there, and setting that index clears the selection,
    // so a failed search never leaves an old choice standing.
    const int index = box->findText(ToQ(text), Qt::MatchExactly);
    box->setCurrentIndex(index);
    return index >= 0;
}

void TfmSchedEventMaint::FillMachines() {
    cbMachId->clear();
    for (const std::string& id : MachineIds())
        cbMachId->addItem(ToQ(id));
    // A combo box selects the first entry added to it, so the choice is taken back. Otherwise the
    // first machine would be accepted without anyone having picked it.
    cbMachId->setCurrentIndex(-1);
}

void TfmSchedEventMaint::FillScripts() {
    cbScrptId->clear();
    if (cbMachId->currentIndex() >= 0) {
        // The scripts offered are those for the machine's FEcr value. A machine that cannot be
        // loaded leaves the box empty, and acceptance is then refused.
        std::unique_ptr<tMachine> machine = GetMachine(FromQ(cbMachId->currentText()));
        if (machine)
            for (const std::string& id : GetScriptList(machine->FEcr()))
                cbScrptId->addItem(ToQ(id));
    }
    cbScrptId->setCurrentIndex(-1);
}

void TfmSchedEventMaint::btnEditMachinesClick() {
    std::unique_ptr<tMachine> chosen = SelectMachine(false);
    // The machines may have been changed in the other dialog, so the box is filled again even if
    // none was chosen. In that case both boxes end up without a selection.
    FillMachines();
    if (chosen)
        SelectText(cbMachId, chosen->MachineId);
    FillScripts();
}

void TfmSchedEventMaint::btnEditScriptsClick() {
    std::unique_ptr<tMachine> machine =
        cbMachId->currentIndex() >= 0 ? GetMachine(FromQ(cbMachId->currentText())) : nullptr;
    // The script dialog needs a machine to work with, so without one the button does nothing.
    if (!machine)
        return;
    std::unique_ptr<tScrpt> chosen = SelectScript(*machine, machine->FEcr(), false);
    FillScripts();
    if (chosen)
        SelectText(cbScrptId, chosen->ScrptID); // found only when it is of the machine's model
}

void TfmSchedEventMaint::btnAcceptClick() {
    // An index of -1 means that nothing is selected. Both boxes are checked before the event is
    // written, so a refusal changes nothing in it.
    if (cbMachId->currentIndex() < 0) {
        ShowMessage("Machine must be specified");
        return;
    }
    if (cbScrptId->currentIndex() < 0) {
        ShowMessage("Script must be specified");
        return;
    }
    tSchEvent& e = *context_.Event;
    const QTime t = DateTimePicker1->time();
    e.SetRunTime(EncodeTime(t.hour(), t.minute(), t.second()));
    e.MachineId = FromQ(cbMachId->currentText());
    e.ScriptId = FromQ(cbScrptId->currentText());
    accept();
}

void RegisterScheduleForms() {
    // Lets the function be called repeatedly while the classes are registered once. The names
    // equal the object names the dialogs give themselves.
    static bool done = false;
    if (done)
        return;
    done = true;
    ui::RegisterFormClass<TfmSchedSelct>("TfmSchedSelct");
    ui::RegisterFormClass<TfmScheduleMaint>("TfmScheduleMaint");
    ui::RegisterFormClass<TfmSchedEventMaint>("TfmSchedEventMaint");
}

} // namespace ecr
