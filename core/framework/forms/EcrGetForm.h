#pragma once
#include "platform/ui/FormRegistry.h"

#include <QDialog>
#include <QListWidget>

namespace ecr {

class TEcrGetContext;

// The model selection dialog: one sorted list of the candidates of one step
// ("Select Manufacturer", "Select Model", "Select ROM Version"). Choosing an
// item asks its model for the model to keep (which may open the next step) and
// closes with OK; closing the window cancels.
class TfmEcrGet : public QDialog {
    Q_OBJECT
public:
    TfmEcrGet(QWidget* owner, ui::FormContext* context);

    QListWidget* lbMfgGet;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lbMfgGetClick();
    TEcrGetContext& context_;
    bool shown_ = false;
    bool choosing_ = false;
};

} // namespace ecr
