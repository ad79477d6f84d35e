/*
 * Builds a small fixed-size window around one percentage meter and centres it on each show event,
 * so a window that was moved while hidden comes back to the middle. The caller drives the meter
 * directly through the public pointer.
 */
#include "SaveProgress.h"

#include "WaitMessage.h"

namespace ecr {

TfmSaveProgress::TfmSaveProgress(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("fmSaveProgress");
    setWindowTitle("Save Progress");
    setFixedSize(223, 78);

    OvcMSaveProgress = new ui::TOvcMeter(this);
    OvcMSaveProgress->setObjectName("OvcMSaveProgress");
    OvcMSaveProgress->SetOrientation(Qt::Horizontal);
    OvcMSaveProgress->SetUsedColor(QColor(0, 255, 0));
    OvcMSaveProgress->SetShowPercent(true);
    OvcMSaveProgress->SetPercent(0);
    OvcMSaveProgress->setGeometry(12, 24, 199, 30);
}

void TfmSaveProgress::showEvent(QShowEvent* event) {
    CenterOnScreen(this);
    QWidget::showEvent(event);
}

} // namespace ecr
