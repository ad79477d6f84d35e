#pragma once
#include "platform/ui/FormRegistry.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace ecr {

class TEcrGetContext;

// The model selection dialog: one sorted list of the candidates of one step
// ("Select Manufacturer", "Select Model", "Select ROM Version") under a label
// saying what to choose, with OK and Cancel. Choosing an item (a click, Enter or
// OK on the highlighted one) asks its model for the model to keep (which may
// open the next step) and closes with OK; Cancel or closing the window cancels.
// A step opened from another opens cascaded below its title, and the window is
// wide enough for its whole caption.
class TfmEcrGet : public QDialog {
    Q_OBJECT
public:
    TfmEcrGet(QWidget* owner, ui::FormContext* context);

    QLabel* lblMfgGet;
    QListWidget* lbMfgGet;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lbMfgGetClick();
    TEcrGetContext& context_;
    QPointer<QWidget> previousStep_; // the step this one was opened from
    bool shown_ = false;
    bool choosing_ = false;
};

} // namespace ecr
