#include "SaveProgress.h"

#include "WaitMessage.h"

#include <algorithm>

namespace ecr {

TPercentMeter::TPercentMeter(QWidget *parent) : QProgressBar(parent) {
    setOrientation(Qt::Horizontal);
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setFormat("%p%");
    setAlignment(Qt::AlignCenter);
    setStyleSheet("QProgressBar { background-color: palette(window); border: 1px solid gray; }"
                  "QProgressBar::chunk { background-color: lime; }");
}

void TPercentMeter::SetPercent(int percent) {
    setValue(std::clamp(percent, 0, 100));
}

TfmSaveProgress::TfmSaveProgress(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("fmSaveProgress");
    setWindowTitle("Save Progress");
    setFixedSize(223, 78);

    OvcMSaveProgress = new TPercentMeter(this);
    OvcMSaveProgress->setObjectName("OvcMSaveProgress");
    OvcMSaveProgress->setGeometry(12, 24, 199, 30);
}

void TfmSaveProgress::showEvent(QShowEvent *event) {
    CenterOnScreen(this);
    QWidget::showEvent(event);
}

} // namespace ecr
