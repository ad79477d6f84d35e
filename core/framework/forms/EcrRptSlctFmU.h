#pragma once
#include "platform/ui/FormRegistry.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace ecr {

class TEcrSelectContext;

// "Report Selection": the report names of a model, each once, sorted. A click
// highlights a name; Enter, a double click or "Accept" closes the dialog with a
// copy of the first report of that name.
class TfmEcrRptSlct : public QDialog {
    Q_OBJECT
public:
    TfmEcrRptSlct(QWidget* owner, ui::FormContext* context);

    QListWidget* lbRptSlct;
    QLabel* lblRptSlct;
    QPushButton* btnAccept;
    QPushButton* btnCancel;

private:
    void lbRptSlctClick(QListWidgetItem* item);
    void btnCancelClick();

    TEcrSelectContext& context_;
};

} // namespace ecr
