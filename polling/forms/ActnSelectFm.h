#pragma once
#include "platform/ui/FormRegistry.h"

#include <QDialog>
#include <QListWidget>

#include <memory>
#include <vector>

namespace ecr {

class tActn;
class TActnSelectContext;

// "Select Action": one list of the action kinds. A click on a kind lets the
// user choose its table or report; when chosen, the caller's variable receives
// a copy of the action (made for no machine) and the dialog closes with OK, else
// it closes with Cancel.
class TfmActnSelect : public QDialog {
    Q_OBJECT
public:
    TfmActnSelect(QWidget* owner, ui::FormContext* context);
    ~TfmActnSelect() override;

    QListWidget* lbActn;

private:
    void lbActnClick();
    TActnSelectContext& context_;
    std::vector<std::unique_ptr<tActn>> actions_; // one per listed kind
    bool choosing_ = false;
};

// Registers the polling forms ("TfmActnSelect", the log viewer and the settings
// dialogs) and the queue's progress view. Idempotent.
void RegisterPollingForms();

} // namespace ecr
