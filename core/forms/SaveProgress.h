#pragma once
#include "platform/ui/OvcMeter.h"

#include <QWidget>

namespace ecr {

// "Save Progress": one percentage meter that the caller moves on as it works
// (done * 100 div total). Shown without waiting and freed by the caller, who may
// replace the caption.
class TfmSaveProgress : public QWidget {
    Q_OBJECT
public:
    explicit TfmSaveProgress(QWidget* owner = nullptr);

    // Horizontal, 0 at start, lime on the window colour, percentage shown.
    ui::TOvcMeter* OvcMSaveProgress;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace ecr
