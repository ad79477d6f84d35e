#pragma once
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/RadioGroup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QTimeEdit>

namespace ecr {

// "Date / Time": the maintenance form of the date-time table. The upper group
// shows the workstation's clock, the lower one the table's date and time for
// editing; "Send To Register" chooses which of the two a send takes.
class TfrmEcrPrgSharp750DateTime : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750DateTime(QWidget* owner = nullptr);

    QGroupBox* gbxComputer;
    QLabel *lblComputerDate, *lblComputerDay, *lblComputerTime;
    QDateEdit* dtpComputerDate;
    QComboBox* cbxComputerDay;
    QTimeEdit* dtpComputerTime;

    QGroupBox* gbxRegister;
    QLabel *lblRegisterDate, *lblRegisterDay, *lblRegisterTime;
    QDateEdit* dtpRegisterDate;
    QComboBox* cbxRegisterDay;
    QTimeEdit* dtpRegisterTime;

    TRadioGroup* rgpSendTo;

    // Fills both groups and the choice; the table is not put into edit mode.
    void FormActivate() override;
    // Stores the register group and the choice into the record, posts and closes.
    void btnOKClick(QObject* sender) override;
    // The register day follows the register date.
    void dtpRegisterDateChange();
};

} // namespace ecr
