#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace ecr {

// The duplicate-record notice of the 770 reports: it names the log file kind
// and closes itself after a minute unless the operator closes it first.
class TdlgRptErr : public QDialog {
public:
    explicit TdlgRptErr(QWidget* parent = nullptr);

    // The countdown all notices share; set to 60 when a notice is created.
    static int SecondsLeft();

    // One tick of the countdown: shows the seconds left and counts down; below
    // 1 it stops the timer and closes the dialog with OK.
    void Timer1Timer();

    QLabel* lblSecondsLeft = nullptr;
    QPushButton* btnCloseNow = nullptr;
    QTimer* Timer1 = nullptr;

private:
    void FormCreate();
};

} // namespace ecr
