/*
 * Runs the modal calendar in which schedules are put on days, coloured as sets and repeated
 * automatically. Execute copies the caller's four line lists into Model, Activate opens and draws
 * it, and after the dialog ends Finish runs and the lists are copied back. Edits go to Model
 * first, and the cells are then repainted from it, so the grid holds no data of its own.
 * DrawWindow turns the window's start date into grid_, which maps each cell to a day index, with a
 * negative index meaning no day. openDay_, openRow_ and openCol_ describe the day whose list is on
 * show and are set and cleared together.
 */
#include "shell/schedules/forms/CalendarForm.h"

#include "platform/base/Messages.h"
#include "platform/ui/Captions.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Help.h"
#include "platform/ui/HelpTopics.h"
#include "platform/ui/QtText.h"
#include "shell/schedules/Calendar.h"
#include "shell/schedules/forms/AHListBox.h"
#include "shell/schedules/forms/AutoSchedForms.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ecr {

namespace {

// Sunday comes first because the index is also the grid column: DrawWindow writes entry c into
// column c of the heading row.
const char* const kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

QPushButton* MakeCalendarButton(QWidget* parent, const char* name, const char* caption,
                                const char* hint = nullptr) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    if (hint)
        b->setToolTip(QString::fromLatin1(hint));
    return b;
}

// Packs a colour with red in the low byte, then green, then blue; alpha is dropped. QColor(255,
// 128, 0) gives 255 + 128 * 256 = 33023. This is the form in which colours are handed to Model and
// in which CellColor reports them.
int ToValue(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace

// ---------------------------------------------------------------------------
// TCalendarGridWidget

void TCalendarGridWidget::dragEnterEvent(QDragEnterEvent* event) {
    // Accepted wherever the drag enters, because Qt sends no move events after a refused enter.
    // dragMoveEvent then decides cell by cell.
    event->acceptProposedAction();
}

void TCalendarGridWidget::dragMoveEvent(QDragMoveEvent* event) {
    // indexAt expects viewport coordinates, which is what a scroll area's drag events carry. With
    // no OnDragOver set, any valid cell accepts the drag.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && (!OnDragOver || OnDragOver(event->source(), at.row(), at.column())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCalendarGridWidget::dropEvent(QDropEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid() || !OnDragDrop) {
        event->ignore();
        return;
    }
    // Reported as a copy even when the handler moves a schedule between days: after a move result
    // a Qt item view deletes the dragged row from its source list itself. The handler changes
    // Model and refills the list instead.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    OnDragDrop(event->source(), at.row(), at.column());
}

// ---------------------------------------------------------------------------
// TfrmCalendar

TfrmCalendar::TfrmCalendar(QWidget* owner) : QDialog(owner) {
    // Builds the widgets, then the two auto-schedule dialogs, then the signal wiring. Model has no
    // schedules yet at this point; Execute fills it and Activate draws the first window.
    setObjectName("TfrmCalendar");
    setWindowTitle("Schedule Calendar");
    lblLoadTime = new QLabel("Time For Calendar To Load Schedules:", this);
    lblLoadTime->setObjectName("lblLoadTime");
    edtLoadTime = new QTimeEdit(this);
    edtLoadTime->setObjectName("edtLoadTime");
    edtLoadTime->setDisplayFormat("h:mm:ss AP");
    lblScheduleList = new QLabel("Schedule List", this);
    lblScheduleList->setObjectName("lblScheduleList");
    lstSchedules = new TAHListBox(this);
    lstSchedules->setObjectName("lstSchedules");
    lstSchedules->setDragEnabled(true);

    grdCalendarDays = new TCalendarGridWidget(TCalendarGrid::Rows, TCalendarGrid::Cols, this);
    grdCalendarDays->setObjectName("grdCalendarDays");
    grdCalendarDays->horizontalHeader()->hide();
    grdCalendarDays->verticalHeader()->hide();
    // A day is as wide as the widest weekday head in this font (at least the form's 30 pixels).
    int dayWidth = 30;
    // The 12 pixels are room around the text. If the widest name measures 24 pixels, a day becomes
    // 36 wide and the grid below 7 * 36 = 252 plus its frame on both sides; names of 18 pixels or
    // less leave the minimum of 30.
    for (const char* name : kDayNames)
        dayWidth = std::max(dayWidth,
                            grdCalendarDays->fontMetrics().horizontalAdvance(QString::fromLatin1(name)) + 12);
    grdCalendarDays->horizontalHeader()->setDefaultSectionSize(dayWidth);
    grdCalendarDays->verticalHeader()->setDefaultSectionSize(24);
    grdCalendarDays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With no selection, Qt paints no highlight over a cell, so the background set by PaintCell is
    // what the user sees.
    grdCalendarDays->setSelectionMode(QAbstractItemView::NoSelection);
    grdCalendarDays->setAcceptDrops(true);
    grdCalendarDays->setDragEnabled(false);
    grdCalendarDays->setContextMenuPolicy(Qt::CustomContextMenu);
    // Seven days and the frame: Saturday is never under a scroll bar.
    grdCalendarDays->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdCalendarDays->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdCalendarDays->setFixedWidth(7 * dayWidth + 2 * grdCalendarDays->frameWidth());
    for (int i = 0; i < 4; ++i) {
        // The labels are children of the viewport, so DrawWindow can place them with visualRect
        // coordinates unchanged. They lie over the cells of a month row and stay hidden until a
        // layout needs them.
        pnlMonthName[size_t(i)] = new QLabel(grdCalendarDays->viewport());
        pnlMonthName[size_t(i)]->setObjectName(QString("pnlMonthName%1").arg(i + 1));
        pnlMonthName[size_t(i)]->setStyleSheet("background: yellow;");
        pnlMonthName[size_t(i)]->setAlignment(Qt::AlignCenter);
        pnlMonthName[size_t(i)]->hide();
    }
    lstSchedulesOnDay = new TAHListBox(this);
    lstSchedulesOnDay->setObjectName("lstSchedulesOnDay");
    // Rows are in text order, not Model order, so a row number is no schedule position. The
    // handlers look the position up from the row's text with PositionOf.
    lstSchedulesOnDay->setSortingEnabled(true);
    lstSchedulesOnDay->setDragEnabled(true);
    lstSchedulesOnDay->setContextMenuPolicy(Qt::CustomContextMenu);
    // Kept out of the layout on purpose of placement: it is a child of the dialog, and OpenDay
    // moves it over the grid next to the chosen cell.
    lstSchedulesOnDay->hide();

    mnuGridPopup = new QMenu(this);
    mnuGridPopup->setObjectName("mnuGridPopup");
    // The actions are owned by their menu. The local pointers are captured by value in the
    // handlers below, which enable or disable them before each popup.
    QAction* gridCut = mnuGridPopup->addAction("Cut");
    QAction* gridCopy = mnuGridPopup->addAction("Copy");
    QAction* gridPaste = mnuGridPopup->addAction("Paste");
    QAction* gridColor = mnuGridPopup->addAction("Set color scheme");
    mnuDaySchedPopup = new QMenu(this);
    mnuDaySchedPopup->setObjectName("mnuDaySchedPopup");
    QAction* dayCut = mnuDaySchedPopup->addAction("Cut");
    QAction* dayCopy = mnuDaySchedPopup->addAction("Copy");
    QAction* dayPaste = mnuDaySchedPopup->addAction("Paste");
    QAction* dayDelete = mnuDaySchedPopup->addAction("Delete");
    QAction* dayAuto = mnuDaySchedPopup->addAction("Auto schedule this set");

    btnPrev = MakeCalendarButton(this, "btnPrev", "<< Prev");
    btnNext = MakeCalendarButton(this, "btnNext", "Next >>");
    btnShowColorBrowser = MakeCalendarButton(this, "btnShowColorBrowser", "Show browser");
    btnAutoScheduleSets = MakeCalendarButton(this, "btnAutoScheduleSets", "Auto scheduled sets");
    btnClear = MakeCalendarButton(this, "btnClear", "Clear");
    btnExit = MakeCalendarButton(this, "btnExit", "Exit");
    btnHelp = MakeCalendarButton(this, "btnHelp", "Help");

    bvlColorScheme = new QFrame(this);
    bvlColorScheme->setObjectName("bvlColorScheme");
    bvlColorScheme->setFrameShape(QFrame::StyledPanel);
    lblColorScheme = new QLabel("Color scheme browser", bvlColorScheme);
    lblColorScheme->setObjectName("lblColorScheme");
    pnlColorScheme = new QLabel(bvlColorScheme);
    pnlColorScheme->setObjectName("pnlColorScheme");
    lstColorsSchedules = new TAHListBox(bvlColorScheme);
    lstColorsSchedules->setObjectName("lstColorsSchedules");
    lstColorsSchedules->setSortingEnabled(true);
    shpColor = new QFrame(bvlColorScheme);
    shpColor->setObjectName("shpColor");
    shpColor->setFixedSize(40, 20);
    shpColor->setAutoFillBackground(true);
    btnColorPrev = MakeCalendarButton(bvlColorScheme, "btnColorPrev", "<", "Previous set");
    btnColorNext = MakeCalendarButton(bvlColorScheme, "btnColorNext", ">", "Next set");
    btnColorDelete = MakeCalendarButton(bvlColorScheme, "btnColorDelete", "Delete", "Delete set");
    btnColorSelect = MakeCalendarButton(bvlColorScheme, "btnColorSelect", "Color", "Change color");
    btnColorHelp = MakeCalendarButton(bvlColorScheme, "btnColorHelp", "Help");
    auto* browser = new QGridLayout(bvlColorScheme);
    browser->addWidget(lblColorScheme, 0, 0, 1, 3);
    browser->addWidget(pnlColorScheme, 1, 0, 1, 3);
    browser->addWidget(lstColorsSchedules, 2, 0, 1, 3);
    browser->addWidget(shpColor, 3, 0);
    browser->addWidget(btnColorPrev, 4, 0);
    browser->addWidget(btnColorNext, 4, 1);
    browser->addWidget(btnColorDelete, 5, 0);
    browser->addWidget(btnColorSelect, 5, 1);
    browser->addWidget(btnColorHelp, 5, 2);

    auto* layout = new QGridLayout(this);
    auto* time = new QHBoxLayout;
    time->addWidget(lblLoadTime);
    time->addWidget(edtLoadTime);
    time->addStretch(1);
    layout->addLayout(time, 0, 0, 1, 3);
    auto* nav = new QHBoxLayout;
    nav->addWidget(btnPrev);
    nav->addWidget(btnNext);
    layout->addLayout(nav, 1, 0);
    layout->addWidget(grdCalendarDays, 2, 0);
    auto* list = new QVBoxLayout;
    list->addWidget(lblScheduleList);
    list->addWidget(lstSchedules, 1);
    layout->addLayout(list, 2, 1);
    layout->addWidget(bvlColorScheme, 2, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnShowColorBrowser, btnAutoScheduleSets, btnClear, btnExit, btnHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons, 3, 0, 1, 3);

    // FormCreate
    AutoBrowser = nullptr;
    AutoSchedule = new TfrmAutoSchedule(this);
    AutoBrowser = new TAutoBrowser(this, AutoSchedule);
    // Both dialogs work directly on Model's vector, not on a copy. Execute assigns new contents to
    // that same vector, so the pointers stay valid for the life of the form.
    AutoSchedule->AutoSetLines = &Model.AutoSetLines;
    AutoBrowser->AutoSetLines = &Model.AutoSetLines;
    // The saved load time is shown here and written back by closeEvent.
    const TDateTime start = ReadCalendarSettings().StartTime;
    const DateParts t = DecodeDateTime(start);
    edtLoadTime->setTime(QTime(t.hour, t.minute, t.second));
    ChooseColor = [this]() -> std::optional<int> {
        const QColor c =
            QColorDialog::getColor(Qt::white, this, QString(), QColorDialog::DontUseNativeDialog);
        // A cancelled picker returns an invalid colour. It becomes an empty optional, on which
        // callers leave everything as it was.
        if (!c.isValid())
            return std::nullopt;
        return ToValue(c);
    };

    // Only cells that stand for a day take a drop; headings, month rows and blanks refuse it while
    // the drag is still moving.
    grdCalendarDays->OnDragOver = [this](QObject*, int row, int col) { return DayOfCell(row, col) >= 0; };
    grdCalendarDays->OnDragDrop = [this](QObject* source, int row, int col) {
        // The source decides what a drop means: from the full list it adds the schedule to the
        // day, from the open day's list it moves it there, and from anywhere else it merely opens
        // the day.
        if (source == lstSchedules) {
            if (QListWidgetItem* item = lstSchedules->currentItem())
                DropFromSchedules(row, col, FromQ(item->text()));
        } else if (source == lstSchedulesOnDay) {
            DropFromDayList(row, col);
        } else {
            OpenDay(row, col);
        }
    };
    ui::ConnectGuarded(grdCalendarDays, &QTableWidget::cellClicked, this,
                       [this](int r, int c) { OpenDay(r, c); });
    ui::ConnectGuarded(grdCalendarDays, &QWidget::customContextMenuRequested, this,
                       [=, this](const QPoint& at) {
                           const QModelIndex index = grdCalendarDays->indexAt(at);
                           if (!index.isValid())
                               return;
                           // popup() returns before the user picks anything, so the cell is
                           // remembered for the Grid handlers. This also closes an open day, even
                           // when the cell turns out to have no day and no menu appears.
                           SetMenuCell(index.row(), index.column());
                           const int day = DayOfCell(index.row(), index.column());
                           if (day < 0)
                               return;
                           // An empty day has nothing to cut, copy or colour. Paste is left
                           // enabled, since an empty day is a normal target.
                           const bool any = Model.DaySet[size_t(day)].any();
                           gridCut->setEnabled(any);
                           gridCopy->setEnabled(any);
                           gridColor->setEnabled(any);
                           mnuGridPopup->popup(grdCalendarDays->viewport()->mapToGlobal(at));
                       });
    ui::ConnectGuarded(lstSchedulesOnDay, &QWidget::customContextMenuRequested, this,
                       [=, this](const QPoint& at) {
                           const bool any = lstSchedulesOnDay->count() > 0;
                           for (QAction* a : {dayCut, dayCopy, dayDelete, dayAuto})
                               a->setEnabled(any);
                           mnuDaySchedPopup->popup(lstSchedulesOnDay->mapToGlobal(at));
                       });
    // The press arrives before a drag starts, so the day list is out of the way and no longer
    // covers cells that could be the target.
    ui::ConnectGuarded(lstSchedules, &QListWidget::itemPressed, this,
                       [this](QListWidgetItem*) { CloseDay(); });
    ui::ConnectGuarded(gridCut, &QAction::triggered, this, [this] { GridCut(); });
    ui::ConnectGuarded(gridCopy, &QAction::triggered, this, [this] { GridCopy(); });
    ui::ConnectGuarded(gridPaste, &QAction::triggered, this, [this] { GridPaste(); });
    ui::ConnectGuarded(gridColor, &QAction::triggered, this, [this] { GridSetColor(); });
    ui::ConnectGuarded(dayCut, &QAction::triggered, this, [this] { DayCut(); });
    ui::ConnectGuarded(dayCopy, &QAction::triggered, this, [this] { DayCopy(); });
    ui::ConnectGuarded(dayPaste, &QAction::triggered, this, [this] { DayPaste(); });
    ui::ConnectGuarded(dayDelete, &QAction::triggered, this, [this] { DayDelete(); });
    ui::ConnectGuarded(dayAuto, &QAction::triggered, this, [this] { DayAutoSchedule(); });
    ui::ConnectGuarded(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    ui::ConnectGuarded(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
    ui::ConnectGuarded(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    ui::ConnectGuarded(btnAutoScheduleSets, &QPushButton::clicked, this,
                       [this] { btnAutoScheduleSetsClick(); });
    ui::ConnectGuarded(btnExit, &QPushButton::clicked, this, [this] { close(); });
    ui::ConnectGuarded(btnHelp, &QPushButton::clicked, this, [] { ui::HelpJump(ui::help::kCalendar); });
    ui::ConnectGuarded(btnColorHelp, &QPushButton::clicked, this,
                       [] { ui::HelpJump(ui::help::kCalendarColors); });
    ui::ConnectGuarded(btnShowColorBrowser, &QPushButton::clicked, this, [this] {
        const bool show = bvlColorScheme->isHidden();
        bvlColorScheme->setVisible(show);
        btnShowColorBrowser->setText(show ? "Hide browser" : "Show browser");
    });
    // Stepping past either end is harmless, because ShowScheme clamps the index.
    ui::ConnectGuarded(btnColorPrev, &QPushButton::clicked, this, [this] { ShowScheme(scheme_ - 1); });
    ui::ConnectGuarded(btnColorNext, &QPushButton::clicked, this, [this] { ShowScheme(scheme_ + 1); });
    ui::ConnectGuarded(btnColorSelect, &QPushButton::clicked, this, [this] {
        std::optional<int> color = ChooseColor();
        if (!color)
            return;
        // Model answers with a message when it refuses the colour and with an empty string when it
        // has taken it.
        const std::string refusal = Model.ChangeSchemeColor(scheme_, *color);
        if (!refusal.empty()) {
            ShowMessage(refusal);
            return;
        }
        PaintCells();
        ShowScheme(scheme_);
    });
    ui::ConnectGuarded(btnColorDelete, &QPushButton::clicked, this, [this] {
        if (MessageDlg("Are you sure you want To delete this set?", TMsgDlgType::mtConfirmation,
                       mbOKCancel) != mrOk)
            return;
        CloseDay();
        // scheme_ may now be one past the end. With three sets and the last on show, scheme_ is 2
        // while two sets remain; ShowScheme, also reached through PaintCells, brings it back to 1.
        Model.DeleteScheme(scheme_);
        PaintCells();
        ShowScheme(scheme_);
    });
    ui::KeepCaptionsWhole(*this);
}

TfrmCalendar::~TfrmCalendar() = default;

// The four lists are both input and output. They are written back however the dialog was closed,
// since exec's result is not looked at: there is no way to cancel the edits. Model must be filled
// before Activate, which reads ScheduleIds and opens the window, and Finish must run before the
// lists are copied out.
void TfrmCalendar::Execute(std::vector<std::string>& autoSets, std::vector<std::string>& colors,
                           std::vector<std::string>& scheduleIds, std::vector<std::string>& calendar,
                           QWidget* owner) {
    TfrmCalendar form(owner);
    form.Model.AutoSetLines = autoSets;
    form.Model.ColorLines = colors;
    form.Model.ScheduleIds = scheduleIds;
    form.Model.CalendarLines = calendar;
    form.Activate();
    form.exec();
    form.Model.Finish();
    autoSets = form.Model.AutoSetLines;
    colors = form.Model.ColorLines;
    scheduleIds = form.Model.ScheduleIds;
    calendar = form.Model.CalendarLines;
}

void TfrmCalendar::Activate() {
    lstSchedules->clear();
    for (const std::string& id : Model.ScheduleIds)
        lstSchedules->addItem(ToQ(id));
    // Must come before DrawWindow, which lays the grid out from Model.WindowStart. The window
    // shown on opening is the earliest one reachable, so Prev starts disabled.
    Model.Open();
    btnPrev->setEnabled(false);
    DrawWindow();
    bvlColorScheme->hide();
    btnShowColorBrowser->setText("Show browser");
    ShowScheme(0);
    schedClipboard_.clear();
}

// Saves the load time on closing, whether or not the calendar itself was changed.
void TfrmCalendar::closeEvent(QCloseEvent* event) {
    WriteCalendarStartTime(
        EncodeTime(edtLoadTime->time().hour(), edtLoadTime->time().minute(), edtLoadTime->time().second()));
    QDialog::closeEvent(event);
}

// Gets the presses that no child widget has accepted, so a click on the bare dialog dismisses the
// open day list.
void TfrmCalendar::mousePressEvent(QMouseEvent* event) {
    CloseDay();
    QDialog::mousePressEvent(event);
}

// Returns the index into Model.DaySet for a cell, or a negative number when the cell has no day or
// lies outside the grid. Callers test for a negative result before indexing, as a cast to size_t
// would turn -1 into a huge index.
int TfrmCalendar::DayOfCell(int row, int col) const {
    if (row < 0 || row >= TCalendarGrid::Rows || col < 0 || col >= TCalendarGrid::Cols)
        return -1;
    return grid_.DayMap[size_t(row)][size_t(col)];
}

// Reads back the colour actually painted, so an open day reports the highlight and not its scheme
// colour. A cell without an item counts as white.
int TfrmCalendar::CellColor(int row, int col) const {
    QTableWidgetItem* item = grdCalendarDays->item(row, col);
    return item ? ToValue(item->background().color()) : kCalendarWhite;
}

// Takes the ids from the list on show, so they come in its sorted order.
std::vector<std::string> TfrmCalendar::DayListIds() const {
    std::vector<std::string> ids;
    for (int i = 0; i < lstSchedulesOnDay->count(); ++i)
        ids.push_back(FromQ(lstSchedulesOnDay->item(i)->text()));
    return ids;
}

// Rebuilds the whole grid for Model.WindowStart. Callers that change the window close the open day
// first, because once grid_ is replaced the old row and column may belong to another day.
void TfrmCalendar::DrawWindow() {
    grid_ = LayoutCalendarGrid(Model.WindowStart);
    // This deletes the items, so each cell gets a new one below. PaintCell skips a cell that has
    // none.
    grdCalendarDays->clearContents();
    for (int c = 0; c < 7; ++c) {
        auto* item = new QTableWidgetItem(kDayNames[c]);
        item->setTextAlignment(Qt::AlignCenter);
        if (c == 0)
            item->setForeground(Qt::red);
        grdCalendarDays->setItem(0, c, item);
    }
    for (QLabel* p : pnlMonthName)
        p->hide();
    lstSchedulesOnDay->hide();
    // Cleared before PaintCells runs at the end; otherwise an old day index could highlight a day
    // of the new window.
    openDay_ = openRow_ = openCol_ = -1;
    // Row 0 holds the weekday names. Cells without a day still get an item, with no text, so that
    // they can be painted white.
    for (int r = 1; r < TCalendarGrid::Rows; ++r)
        for (int c = 0; c < TCalendarGrid::Cols; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (grid_.DayMap[size_t(r)][size_t(c)] >= 0)
                item->setText(QString::number(grid_.DayOfMonth[size_t(r)][size_t(c)]));
            grdCalendarDays->setItem(r, c, item);
        }
    // Stops at the shorter of the two arrays. Each label is stretched over its row by uniting the
    // rectangles of columns 0 and 6.
    for (size_t i = 0; i < grid_.Panels.size() && i < pnlMonthName.size(); ++i) {
        QLabel* p = pnlMonthName[i];
        p->setText(ToQ(grid_.Panels[i].Text));
        const QRect first =
            grdCalendarDays->visualRect(grdCalendarDays->model()->index(grid_.Panels[i].Row, 0));
        const QRect last =
            grdCalendarDays->visualRect(grdCalendarDays->model()->index(grid_.Panels[i].Row, 6));
        p->setGeometry(first.united(last));
        p->show();
    }
    grdCalendarDays->setFixedHeight(grid_.Height);
    lstSchedules->setFixedHeight(grid_.Height - 16);
    PaintCells();
}

// Derives the background from the current state: white without a day, the highlight for the open
// day, otherwise Model's colour for the day. openDay_ must therefore be up to date before a call.
void TfrmCalendar::PaintCell(int row, int col) {
    QTableWidgetItem* item = grdCalendarDays->item(row, col);
    if (!item)
        return;
    const int day = DayOfCell(row, col);
    int color = kCalendarWhite;
    if (day >= 0)
        color = day == openDay_ ? kCalendarHighlight : Model.DayColor(day);
    item->setBackground(ColorOf(color));
}

// Repaints everything below the heading row, then lets Model drop orphan schemes. That can shorten
// ColorLines, so the browser is shown again: with scheme_ at 3 and only two sets left, it falls
// back to 1 and reads "Set 2 of 2".
void TfrmCalendar::PaintCells() {
    for (int r = 1; r < TCalendarGrid::Rows; ++r)
        for (int c = 0; c < TCalendarGrid::Cols; ++c)
            PaintCell(r, c);
    Model.DropOrphanSchemes();
    ShowScheme(scheme_);
}

// Replaces the list's rows with the open day's schedules; with no open day the list is left empty.
void TfrmCalendar::FillDayList() {
    lstSchedulesOnDay->clear();
    if (openDay_ < 0)
        return;
    for (const std::string& id : Model.IdsOf(Model.DaySet[size_t(openDay_)]))
        lstSchedulesOnDay->addItem(ToQ(id));
}

// Makes a day the open one and shows its list beside the cell. Also used after a drop to refresh a
// day that is already open. Cells without a day are ignored and leave the present list as it is.
void TfrmCalendar::OpenDay(int row, int col) {
    const int day = DayOfCell(row, col);
    if (day < 0)
        return;
    const int oldRow = openRow_, oldCol = openCol_;
    openDay_ = day;
    openRow_ = row;
    openCol_ = col;
    FillDayList();
    const QRect cell = grdCalendarDays->visualRect(grdCalendarDays->model()->index(row, col));
    // From row 14 down the list opens upwards so that it stays within the form. A cell whose top
    // is at y = 400 gets its 100-pixel list from 300 to 400; in higher rows the list starts at the
    // cell's bottom edge.
    const QPoint below =
        grdCalendarDays->viewport()->mapTo(this, row >= 14 ? cell.topLeft() : cell.bottomLeft());
    lstSchedulesOnDay->resize(150, 100);
    lstSchedulesOnDay->move(below.x(), row >= 14 ? below.y() - 100 : below.y());
    lstSchedulesOnDay->show();
    lstSchedulesOnDay->raise();
    // Repainted after openDay_ has changed, so the previous cell gets its scheme colour back and
    // the new one takes the highlight.
    if (oldRow >= 0)
        PaintCell(oldRow, oldCol);
    PaintCell(row, col);
}

// Does nothing when no day is open, so handlers can call it freely before they change the window
// or the sets.
void TfrmCalendar::CloseDay() {
    if (openDay_ < 0)
        return;
    lstSchedulesOnDay->hide();
    const int row = openRow_, col = openCol_;
    // Cleared before the repaint, or PaintCell would highlight the cell again. The row and column
    // are kept in locals for that call.
    openDay_ = openRow_ = openCol_ = -1;
    PaintCell(row, col);
}

void TfrmCalendar::AfterDayChange() {
    PaintCells();
}

// Adds one schedule to the day under the drop; an id Model doesn't know is ignored. The day is
// opened last so that its list is filled from the changed set.
void TfrmCalendar::DropFromSchedules(int row, int col, const std::string& id) {
    const int day = DayOfCell(row, col);
    const int position = Model.PositionOf(id);
    if (day < 0 || position < 0)
        return;
    Model.Place(day, position);
    AfterDayChange();
    OpenDay(row, col);
}

void TfrmCalendar::DropFromDayList(int row, int col) {
    const int day = DayOfCell(row, col);
    QListWidgetItem* item = lstSchedulesOnDay->currentItem();
    if (day < 0 || openDay_ < 0 || !item)
        return;
    const int position = Model.PositionOf(FromQ(item->text()));
    if (position < 0)
        return;
    // Removing first keeps a drop onto the same day harmless: the schedule is taken out and put
    // back. In the other order it would vanish from that day.
    Model.Remove(openDay_, position);
    Model.Place(day, position);
    AfterDayChange();
    OpenDay(row, col);
}

// Sets the cell that GridCut, GridCopy, GridPaste and GridSetColor act on. They check it through
// DayOfCell, so a cell without a day makes them do nothing.
void TfrmCalendar::SetMenuCell(int row, int col) {
    menuRow_ = row;
    menuCol_ = col;
    CloseDay();
}

// setClipboard_ holds a day's whole set. It is separate from schedClipboard_, which holds the id
// of one schedule for the day list's menu, so neither copy disturbs the other.
void TfrmCalendar::GridCopy() {
    const int day = DayOfCell(menuRow_, menuCol_);
    if (day >= 0)
        setClipboard_ = Model.DaySet[size_t(day)];
}

void TfrmCalendar::GridCut() {
    const int day = DayOfCell(menuRow_, menuCol_);
    if (day < 0)
        return;
    // Copied while the day still has its set, before CutDay changes it.
    setClipboard_ = Model.DaySet[size_t(day)];
    Model.CutDay(day);
    AfterDayChange();
    if (day == openDay_)
        FillDayList();
}

void TfrmCalendar::GridPaste() {
    const int day = DayOfCell(menuRow_, menuCol_);
    if (day < 0)
        return;
    Model.PasteSet(day, setClipboard_);
    AfterDayChange();
    // Repainting the cells doesn't touch the day list, so it is refilled when it shows the changed
    // day.
    if (day == openDay_)
        FillDayList();
}

void TfrmCalendar::GridSetColor() {
    const int day = DayOfCell(menuRow_, menuCol_);
    if (day < 0)
        return;
    std::optional<int> color = ChooseColor();
    if (!color)
        return;
    // The colour is given to the set of schedules, not to the date. Hence the full repaint
    // afterwards: other days may hold the same set.
    const std::string refusal = Model.SetSchemeColor(Model.DaySet[size_t(day)], *color);
    if (!refusal.empty()) {
        ShowMessage(refusal);
        return;
    }
    PaintCells();
}

void TfrmCalendar::DayCopy() {
    QListWidgetItem* item = lstSchedulesOnDay->currentItem();
    // Cleared before the check, so a copy with nothing selected also discards what was copied
    // earlier.
    schedClipboard_.clear();
    if (!item || !item->isSelected()) {
        MessageDlg("No item selected!", TMsgDlgType::mtInformation, mbOK);
        return;
    }
    schedClipboard_ = FromQ(item->text());
}

// Makes the selection check itself, so a failed cut shows one message and, unlike a failed copy,
// keeps the earlier clipboard. DayCopy must run first, since DayDelete destroys the item it reads.
void TfrmCalendar::DayCut() {
    QListWidgetItem* item = lstSchedulesOnDay->currentItem();
    if (!item || !item->isSelected()) {
        MessageDlg("No item selected!", TMsgDlgType::mtInformation, mbOK);
        return;
    }
    DayCopy();
    DayDelete();
}

void TfrmCalendar::DayDelete() {
    QListWidgetItem* item = lstSchedulesOnDay->currentItem();
    if (!item || !item->isSelected() || openDay_ < 0) {
        MessageDlg("No item selected!", TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // Looked up while the item still exists. takeItem hands ownership to the caller, so the row is
    // then deleted by hand.
    const int position = Model.PositionOf(FromQ(item->text()));
    delete lstSchedulesOnDay->takeItem(lstSchedulesOnDay->row(item));
    Model.Remove(openDay_, position);
    AfterDayChange();
}

void TfrmCalendar::DayPaste() {
    const int position = Model.PositionOf(schedClipboard_);
    // The order of the tests matters: both numbers must be known not to be negative before they
    // serve as indexes. A schedule already on the day is refused, because addItem below would list
    // it twice.
    if (openDay_ < 0 || position < 0 || Model.DaySet[size_t(openDay_)].test(size_t(position)))
        return;
    Model.Place(openDay_, position);
    lstSchedulesOnDay->addItem(ToQ(schedClipboard_));
    AfterDayChange();
}

void TfrmCalendar::DayAutoSchedule() {
    // Starts from the editor's present choice, so fields not set here, such as the end date, carry
    // over. The set is the open day's list, offered as daily, every day, from today and not from
    // the open day's date.
    TAutoSetChoice c = AutoSchedule->Choice();
    c.Ids = DayListIds();
    c.Kind = TAutoSetChoice::KindDaily;
    c.Daily = TAutoSetChoice::Everyday;
    c.Days = {};
    c.StartDate = Date();
    AutoSchedule->Load(Model.ScheduleIds, c);
    AutoSchedule->exec();
    CloseDay();
    // The editor may have added lines to Model.AutoSetLines, so the window is loaded again before
    // painting. This happens after a cancel too, as exec's result isn't checked.
    Model.LoadWindow();
    PaintCells();
}

// After a step forward there is an earlier window to return to, so Prev is enabled without a date
// check.
void TfrmCalendar::btnNextClick() {
    CloseDay();
    Model.MoveWindow(1);
    DrawWindow();
    btnPrev->setEnabled(true);
}

void TfrmCalendar::btnPrevClick() {
    CloseDay();
    Model.MoveWindow(-1);
    DrawWindow();
    // Whole days are compared, without the time of day. With today at 45000, a start of 45000.5
    // truncates to 45000 and disables Prev, while 45010 keeps it enabled, so the user can't page
    // back beyond today.
    btnPrev->setEnabled(std::trunc(Model.WindowStart) > std::trunc(Date()));
}

void TfrmCalendar::btnClearClick() {
    if (MessageDlg("Are you sure you want To clear the contents of the calendar?",
                   TMsgDlgType::mtConfirmation, mbOKCancel) != mrOk)
        return;
    CloseDay();
    Model.Clear();
    PaintCells();
}

// The browser is loaded on each opening because the schedule list and the sets may have changed.
// It edits Model.AutoSetLines in place, so the window is reloaded afterwards.
void TfrmCalendar::btnAutoScheduleSetsClick() {
    AutoBrowser->Load(Model.ScheduleIds);
    AutoBrowser->exec();
    Model.LoadWindow();
    PaintCells();
}

// Shows one colour set in the browser and keeps scheme_ within range. With three sets, -1 becomes
// 0 and 3 becomes 2, shown as "Set 3 of 3". No sets are handled apart, because std::clamp requires
// its upper bound, here count - 1, not to be below 0.
void TfrmCalendar::ShowScheme(int index) {
    const int count = int(Model.ColorLines.size());
    scheme_ = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    lstColorsSchedules->clear();
    QPalette pal = shpColor->palette();
    if (count == 0) {
        pnlColorScheme->setText("No sets available");
        btnColorDelete->setEnabled(false);
        btnColorSelect->setEnabled(false);
        pal.setColor(QPalette::Window, QColor(192, 192, 192));
    } else {
        pnlColorScheme->setText(ToQ("Set " + std::to_string(scheme_ + 1) + " of " + std::to_string(count)));
        btnColorDelete->setEnabled(true);
        btnColorSelect->setEnabled(true);
        for (const std::string& id : Model.IdsOf(Model.SchemeSet(scheme_)))
            lstColorsSchedules->addItem(ToQ(id));
        pal.setColor(QPalette::Window, ColorOf(Model.SchemeColor(scheme_)));
    }
    // palette() gave a copy, so the colour shows only once it is set back. With no sets both arrow
    // buttons end up disabled, as neither 0 > 0 nor 1 < 0 holds.
    shpColor->setPalette(pal);
    btnColorPrev->setEnabled(scheme_ > 0);
    btnColorNext->setEnabled(scheme_ + 1 < count);
}

} // namespace ecr
