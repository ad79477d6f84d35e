/*
 * Shows a fixed notice with a seconds label and a close button, and accepts itself once a
 * one-second timer has run the countdown out. The constructor builds the widgets first and then
 * calls FormCreate, which resets the count and starts the timer. The count is a function-local
 * static, so it belongs to the notices as a group and not to one dialog object.
 */
#include "models/sharp770/forms/RptErrDlg.h"

#include "platform/ui/Guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ecr {

namespace {

int& countdown() {
    static int seconds = 60;
    return seconds;
}

QLabel* BoldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

TdlgRptErr::TdlgRptErr(QWidget* parent) : QDialog(parent) {
    setObjectName("dlgRptErr");
    setWindowTitle("dlgRptErr");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BoldLabel("This report has encounted a duplicate record error.", this));
    layout->addWidget(BoldLabel("To view details, open the RptErrLogxxx.txt in the", this));
    layout->addWidget(BoldLabel("program directory.", this));
    auto* row = new QHBoxLayout;
    row->addWidget(BoldLabel("This dialog will automatically close in ", this));
    lblSecondsLeft = BoldLabel("60", this);
    lblSecondsLeft->setObjectName("lblSecondsLeft");
    lblSecondsLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(lblSecondsLeft);
    row->addWidget(BoldLabel("Seconds.", this));
    layout->addLayout(row);
    btnCloseNow = new QPushButton("Close Now", this);
    btnCloseNow->setObjectName("btnCloseNow");
    layout->addWidget(btnCloseNow, 0, Qt::AlignHCenter);
    connect(btnCloseNow, &QPushButton::clicked, this, &QDialog::accept);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { ui::Guard([this] { Timer1Timer(); }); });
    FormCreate();
}

void TdlgRptErr::FormCreate() {
    countdown() = 60;
    Timer1->start();
}

int TdlgRptErr::SecondsLeft() {
    return countdown();
}

void TdlgRptErr::Timer1Timer() {
    // The number is shown before it is lowered. With one notice open, the first tick shows 60
    // again, the sixtieth shows 1, and the next finds 0 and closes, about 61 seconds after the
    // start. The timer stops before done, so no later tick reaches a finished dialog.
    if (countdown() >= 1) {
        lblSecondsLeft->setText(QString::number(countdown()));
        --countdown();
        return;
    }
    Timer1->stop();
    done(QDialog::Accepted);
}

} // namespace ecr
