#pragma once
#include "platform/base/DateTime.h"
#include "shell/schedules/Schedule.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

namespace ecr {

// The countdown of the run window for `remaining` days, and the interval of
// the next tick when the clock reads `now`.
std::string ScheduleCountdownText(TDateTime remaining);
int ScheduleCountdownInterval(TDateTime remaining, TDateTime now);
// The colour a line is drawn in for an event status (as red | green << 8 | blue << 16).
int ScheduleStatusColor(int status);

// "Schedule": one run of a schedule; starts each event when it falls due and
// shows each line in its event's status colour.
class TfmSchedule : public QWidget {
    Q_OBJECT
public:
    explicit TfmSchedule(QWidget* owner = nullptr);
    ~TfmSchedule() override;

    QListWidget* lbSchedule;
    QWidget* Panel1;
    QLabel* Label2;
    QLabel* lbNextPollTime;
    QWidget* Panel2;
    QPushButton* btnPrint;
    QPushButton* btnCancel;
    QStatusBar* StatusBar1;
    QTimer* PollTimer;

    // Takes the planned schedule and the options every event start is given;
    // lists the events and enables the poll timer.
    void Start(std::unique_ptr<tSchedule> schedule, const TScheduleRunOptions& options);

    void PollTimerTimer();
    void SchEventCallBack();
    void btnPrintClick();

    int NextIndex() const { return nextIndex_; }
    bool HoldsSchedule() const { return schedule_ != nullptr; }
    // The visible text of a line and the colour it was last drawn in.
    std::string LineText(int row) const;
    int LineColor(int row) const;

private:
    tSchEvent* EventOf(int row) const;
    void DrawLines();
    void FreeSchedule();
    std::unique_ptr<tSchedule> schedule_;
    TScheduleRunOptions options_;
    int nextIndex_ = 0;
};

// "Schedule Overdue": runs the schedule after 100 seconds unless told not to.
class TfrmOvedueSched : public QDialog {
    Q_OBJECT
public:
    TfrmOvedueSched(QWidget* owner, std::unique_ptr<tSchedule> schedule);
    ~TfrmOvedueSched() override;

    QLabel* lblTime;
    QLabel* lblTimeLeft;
    QLabel* lblCaption1;
    QLabel* lblName;
    QLabel* lblCaption2;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QTimer* TheTimer;

    void TheTimerTimer();
    void btnYesClick();
    void btnNoClick();
    int SecondsLeft() const { return secondsLeft_; }

private:
    std::unique_ptr<tSchedule> schedule_;
    int secondsLeft_ = 100;
};

// Installs the run window as the schedules' run window. Idempotent.
void InstallScheduleRunWindow();

} // namespace ecr
