#pragma once
#include "platform/ui/FormRegistry.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace ecr {

class TEcrSelectContext;

// "Program Selector": the programming tables of one list kind of a model (0
// send, 1 save, 2 maintain), sorted by name. In one-program mode a click
// highlights a name, and Enter, a double click or "Accept" closes the dialog
// with a copy of that table; with several programs the caption names the list
// and "Accept" hands over a copy of each selected table.
class TfmEcrPrgSlct : public QDialog {
    Q_OBJECT
public:
    TfmEcrPrgSlct(QWidget* owner, ui::FormContext* context);

    QListWidget* lbPrgSlct;
    QLabel* lblPrgSlct;
    QPushButton* Accept;
    QPushButton* btnCancel;

private:
    void lbPrgSlctClick(QListWidgetItem* item);
    void AcceptClick();
    void btnCancelClick();

    TEcrSelectContext& context_;
};

} // namespace ecr
