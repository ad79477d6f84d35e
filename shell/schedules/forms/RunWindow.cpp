/*
 * Runs one schedule in a window of its own, and asks about an overdue one before it starts. Start
 * lists the events in text order and starts a timer; PollTimerTimer then walks the rows with
 * nextIndex_, starting each event when it is due, and afterwards waits until none is unfinished.
 * Each row stores the address of its event, so the rows must be cleared of addresses before the
 * schedule is freed. The overdue dialog counts down and passes its schedule to tSchedule::Run, or
 * drops it. InstallScheduleRunWindow supplies the factory that creates the run window.
 */
#include "shell/schedules/forms/RunWindow.h"

#include "platform/base/Messages.h"
#include "platform/print/QrReport.h"
#include "platform/ui/Contrast.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QPalette>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ecr {

namespace {

// Each row carries two values of its own: its event's address and the colour it was last drawn in.
// Qt keeps the numbers below UserRole for itself.
constexpr int kEventRole = Qt::UserRole + 1;
constexpr int kColorRole = Qt::UserRole + 2;

// Whole units of a day fraction; the tiny allowance keeps 45 s from reading 44.
int Whole(double value) {
    return int(std::floor(value + 1e-6));
}

// Takes the larger unit out before working out the next. For 0.0628125 days, 1.5075 hours gives h
// = 1, the remaining 30.45 minutes give m = 30, and the rest gives s = 27. Days are not split off,
// so 1.5 days gives 36 hours.
void Parts(TDateTime d, int& h, int& m, int& s) {
    h = Whole(d * 24);
    m = Whole((d - h / 24.0) * 1440);
    s = Whole((d - h / 24.0 - m / 1440.0) * 86400);
}

// Red sits in the lowest byte, so 128 << 8 becomes QColor(0, 128, 0).
QColor ToQColor(int color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// A selected line keeps its status colour on the yellow of the selection (the
// style's selected text, white, cannot be read on yellow).
class TRunLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call must come first: it puts the item's own foreground into the palette, which
        // the lines below then replace with the readable shade.
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant foreground = index.data(Qt::ForegroundRole);
        const QColor text =
            foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color() : QColor(Qt::black);
        // Each status colour is drawn in a shade that reads at 4.5:1 on the line's
        // background (red on yellow alone is about 3.7:1).
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            // Both groups are set so that the selection looks the same when the window loses the
            // focus.
            option->palette.setColor(group, QPalette::Highlight, Qt::yellow);
            option->palette.setColor(group, QPalette::HighlightedText, ui::ReadableOn(text, Qt::yellow));
        }
        option->palette.setColor(QPalette::Text, ui::ReadableOn(text, option->palette.color(QPalette::Base)));
    }
};

} // namespace

// Seconds appear only when less than a minute is left. 1 h 30 min reads "One hour and 30
// minutes.", 5 min reads "5 minutes." and 45 s reads "45 seconds."
std::string ScheduleCountdownText(TDateTime remaining) {
    int h = 0, m = 0, s = 0;
    Parts(remaining, h, m, s);
    if (h == 0 && m == 0)
        return std::to_string(s) + " seconds.";
    std::string text = h == 1 ? "One hour and " : h == 0 ? "" : std::to_string(h) + " hours and ";
    text += m == 1 ? std::string("One minute.") : std::to_string(m) + " minutes.";
    return text;
}

// In the last minute the text changes each second, so the tick is 1000 ms. Before that it aims at
// the next full minute of the clock, capped at 20 s: at second 50 it is 10000 ms, at second 10 the
// 50000 is cut to 20000. As the second is at most 59, the result is at least 1000.
int ScheduleCountdownInterval(TDateTime remaining, TDateTime now) {
    int h = 0, m = 0, s = 0;
    Parts(remaining, h, m, s);
    if (h == 0 && m == 0)
        return 1000;
    return std::min((60 - DecodeDateTime(now).second) * 1000, 20000);
}

int ScheduleStatusColor(int status) {
    switch (status) {
    case SchInProcess:
        return 255 << 16; // blue
    case SchSuccessfull:
        return 128 << 8; // green
    case SchPartial:
        return 128; // maroon
    case SchFailed:
        return 255; // red
    default:
        return 0; // black
    }
}

// ---------------------------------------------------------------------------
// TfmSchedule

TfmSchedule::TfmSchedule(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("TfmSchedule");
    setWindowTitle("Schedule");
    // Closing the window also deletes it, so it must be created with new, and code that can let
    // messages through has to check that it still exists.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(520, 300);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Label2 = new QLabel("Next Poll in: ", Panel1);
    Label2->setObjectName("Label2");
    lbNextPollTime = new QLabel(Panel1);
    lbNextPollTime->setObjectName("lbNextPollTime");
    auto* top = new QHBoxLayout(Panel1);
    top->addWidget(Label2);
    top->addWidget(lbNextPollTime, 1);

    lbSchedule = new QListWidget(this);
    lbSchedule->setObjectName("lbSchedule");
    lbSchedule->setUniformItemSizes(true);
    lbSchedule->setItemDelegate(new TRunLineDelegate(lbSchedule));

    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    btnPrint = new QPushButton("Print", Panel2);
    btnPrint->setObjectName("btnPrint");
    btnCancel = new QPushButton("Cancel", Panel2);
    btnCancel->setObjectName("btnCancel");
    auto* bottom = new QHBoxLayout(Panel2);
    bottom->addStretch(1);
    bottom->addWidget(btnPrint);
    bottom->addWidget(btnCancel);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(lbSchedule, 1);
    layout->addWidget(Panel2);
    layout->addWidget(StatusBar1);

    PollTimer = new QTimer(this);
    PollTimer->setObjectName("PollTimer");
    PollTimer->setInterval(100);
    ui::ConnectGuarded(PollTimer, &QTimer::timeout, this, [this] { PollTimerTimer(); });
    ui::ConnectGuarded(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, [this] { close(); });
}

TfmSchedule::~TfmSchedule() {
    // The child widgets are deleted later, by the base class destructor, so the list can still be
    // reached here.
    FreeSchedule();
}

void TfmSchedule::FreeSchedule() {
    // An empty value reads back as address 0, so EventOf returns null for these rows afterwards.
    // This has to happen before the events go, while text and colour stay for reading and
    // printing.
    for (int row = 0; row < lbSchedule->count(); ++row)
        lbSchedule->item(row)->setData(kEventRole, QVariant());
    try {
        schedule_.reset();
    } catch (...) {
    }
}

void TfmSchedule::Start(std::unique_ptr<tSchedule> schedule, const TScheduleRunOptions& options) {
    schedule_ = std::move(schedule);
    options_ = options;
    nextIndex_ = 0;
    // Rows from an earlier run hold addresses into the schedule just replaced, so they are removed
    // before anything reads them.
    lbSchedule->clear();
    // Events count from 1 and rows from 0. With a null schedule the list stays empty, and the
    // first tick stops the timer for good.
    for (int i = 1; schedule_ && i <= schedule_->EventCount(); ++i) {
        tSchEvent* e = schedule_->Event(i);
        const QString text = ToQ(e->RunText());
        // Sorted by text, which begins with the next run time; equal lines keep their order.
        int row = 0;
        // This order is also the run order, since the timer looks at one row at a time and reaches
        // later rows after it.
        while (row < lbSchedule->count() && lbSchedule->item(row)->text() <= text)
            ++row;
        auto* item = new QListWidgetItem(text);
        // The row does not own the event; the address is good only while schedule_ lives.
        item->setData(kEventRole, QVariant::fromValue(reinterpret_cast<quintptr>(e)));
        lbSchedule->insertItem(row, item);
    }
    DrawLines();
    if (lbSchedule->count() > 0)
        lbSchedule->setCurrentRow(0);
    PollTimer->setInterval(100);
    PollTimer->start();
}

tSchEvent* TfmSchedule::EventOf(int row) const {
    if (row < 0 || row >= lbSchedule->count())
        return nullptr;
    return reinterpret_cast<tSchEvent*>(lbSchedule->item(row)->data(kEventRole).value<quintptr>());
}

std::string TfmSchedule::LineText(int row) const {
    // The row must exist, because item() returns null for one out of range and nothing here tests
    // for it.
    return FromQ(lbSchedule->item(row)->text());
}

int TfmSchedule::LineColor(int row) const {
    return lbSchedule->item(row)->data(kColorRole).toInt();
}

// Reads text and status again from each event but never sorts again, so nextIndex_ keeps pointing
// at the same event.
void TfmSchedule::DrawLines() {
    for (int row = 0; row < lbSchedule->count(); ++row) {
        QListWidgetItem* item = lbSchedule->item(row);
        tSchEvent* e = schedule_ ? EventOf(row) : nullptr;
        if (!e)
            continue; // keeps its last text and colour
        const int color = ScheduleStatusColor(e->Status);
        item->setText(ToQ(e->RunText()));
        item->setData(kColorRole, color);
        item->setForeground(QBrush(ToQColor(color)));
    }
}

void TfmSchedule::SchEventCallBack() {
    DrawLines();
    lbSchedule->setFocus();
}

void TfmSchedule::PollTimerTimer() {
    // Stopped first, so that no second tick can arrive while an event start lets messages through.
    // Each path below either starts the timer again or ends the polling by leaving it stopped.
    PollTimer->stop();
    const int lines = lbSchedule->count();
    // All rows have had their turn. What remains is to wait for the events still running.
    if (nextIndex_ >= lines) {
        if (!schedule_)
            return;
        for (int row = 0; row < lines; ++row) {
            tSchEvent* e = EventOf(row);
            // Relies on the order of the status values: those below SchSuccessfull count as
            // unfinished. One such event is enough to look again in 10 seconds.
            if (e && e->Status < SchSuccessfull) {
                PollTimer->setInterval(10000);
                PollTimer->start();
                return;
            }
        }
        // The last colours are drawn while the events still exist, since FreeSchedule takes them
        // from the rows.
        DrawLines();
        FreeSchedule();
        return;
    }
    tSchEvent* e = EventOf(nextIndex_);
    // Read once, so the test for being due and the time remaining use the same moment.
    const TDateTime now = Now();
    if (!e) {
        ++nextIndex_;
        PollTimer->setInterval(100);
        PollTimer->start();
        return;
    }
    if (now >= e->NextRun) {
        // Closing the window during Run deletes this object, and the QPointer then turns null. The
        // callback holds its own copy, so it can also be called after the window is gone.
        QPointer<TfmSchedule> self(this);
        const int row = nextIndex_;
        e->Run(
            options_.AutoReport, options_.AutoExport,
            [self](tSchEvent*, int) {
                if (self)
                    self->SchEventCallBack();
            },
            options_.AppendFile, options_.FileName, schedule_->RunFlag, schedule_->ScheduleId);
        if (!self)
            return; // closed while the start let messages through
        // The schedule may have been freed or replaced during Run, so the row is written only if
        // it still belongs to this event.
        if (schedule_ && EventOf(row) == e)
            lbSchedule->item(row)->setText(ToQ(e->RunText()));
        DrawLines();
        ++nextIndex_;
        PollTimer->setInterval(100);
        PollTimer->start();
        return;
    }
    // Reached only before the due time, so the remainder is positive.
    const TDateTime remaining = e->NextRun - now;
    lbNextPollTime->setText(ToQ(ScheduleCountdownText(remaining)));
    lbSchedule->setCurrentRow(nextIndex_);
    PollTimer->setInterval(ScheduleCountdownInterval(remaining, now));
    PollTimer->start();
}

void TfmSchedule::btnPrintClick() {
    // Declared before the report, which keeps a pointer to it, so that it is destroyed after the
    // report. The column name must match the one given to AddDBText.
    TQrMemoryData data({"Line"});
    for (int row = 0; row < lbSchedule->count(); ++row)
        data.AddRow({LineText(row)});
    TQrReport report("QrScheduleRun");
    report.ReportTitle = "Schedule";
    report.DataSet = &data;
    TQrBand* detail = report.AddBand(TQrBandKind::Detail, "DetailBand1");
    detail->AddDBText("QRDBText1", "Line", 0, 0);
    report.Print(this);
}

// ---------------------------------------------------------------------------
// TfrmOvedueSched

TfrmOvedueSched::TfrmOvedueSched(QWidget* owner, std::unique_ptr<tSchedule> schedule)
    : QDialog(owner), schedule_(std::move(schedule)) {
    setObjectName("TfrmOvedueSched");
    setWindowTitle("Schedule Overdue");
    setAttribute(Qt::WA_DeleteOnClose);
    QFont big = font();
    big.setPixelSize(16);
    lblTime = new QLabel("Time Remaining:", this);
    lblTime->setObjectName("lblTime");
    lblTime->setFont(big);
    lblTimeLeft = new QLabel("000", this);
    lblTimeLeft->setObjectName("lblTimeLeft");
    lblTimeLeft->setFont(big);
    lblCaption1 =
        new QLabel("This schedule (or part of this schedule) was not run at it's scheduled time.", this);
    lblCaption1->setObjectName("lblCaption1");
    lblName = new QLabel("Schedule Name", this);
    lblName->setObjectName("lblName");
    QFont bold = font();
    bold.setBold(true);
    lblName->setFont(bold);
    lblName->setAlignment(Qt::AlignCenter);
    lblCaption2 = new QLabel("This schedule will automatically run unless 'Do Not Run' is pressed.", this);
    lblCaption2->setObjectName("lblCaption2");
    btnYes = new QPushButton("Run", this);
    btnYes->setObjectName("btnYes");
    btnNo = new QPushButton("Do Not Run", this);
    btnNo->setObjectName("btnNo");

    auto* layout = new QVBoxLayout(this);
    auto* time = new QHBoxLayout;
    time->addWidget(lblTime);
    time->addWidget(lblTimeLeft);
    time->addStretch(1);
    layout->addLayout(time);
    layout->addWidget(lblCaption1);
    layout->addWidget(lblName);
    layout->addWidget(lblCaption2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    layout->addLayout(buttons);

    TheTimer = new QTimer(this);
    TheTimer->setObjectName("TheTimer");
    TheTimer->setInterval(1000);
    ui::ConnectGuarded(TheTimer, &QTimer::timeout, this, [this] { TheTimerTimer(); });
    ui::ConnectGuarded(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    ui::ConnectGuarded(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });

    // FormCreate
    if (schedule_)
        lblName->setText(ToQ(schedule_->ScheduleId));
    // At one tick a second this is 100 seconds. The label keeps its "000" until the first tick
    // shows 99.
    secondsLeft_ = 100;
    TheTimer->start();
}

// Closed with its close box: the schedule is dropped, as with "Do Not Run".
TfrmOvedueSched::~TfrmOvedueSched() = default;

void TfrmOvedueSched::TheTimerTimer() {
    --secondsLeft_;
    lblTimeLeft->setText(QString::number(secondsLeft_));
    if (secondsLeft_ <= 0) {
        TheTimer->stop();
        btnYesClick();
    }
}

void TfrmOvedueSched::btnYesClick() {
    // Stops the countdown before the start, so it cannot press "Run" a second time while the
    // schedule is being started.
    TheTimer->stop();
    if (schedule_)
        tSchedule::Run(std::move(schedule_), 1);
    close();
}

void TfrmOvedueSched::btnNoClick() {
    TheTimer->stop();
    schedule_.reset();
    close();
}

void InstallScheduleRunWindow() {
    // Nobody keeps the pointer: the window has no parent and deletes itself on closing. Start
    // comes before show, so the window appears with its lines filled in.
    SetScheduleWindowFactory([](std::unique_ptr<tSchedule> schedule, const TScheduleRunOptions& options) {
        auto* window = new TfmSchedule(nullptr);
        window->Start(std::move(schedule), options);
        window->show();
    });
}

} // namespace ecr
