#pragma once
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MaskEdit.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

namespace ecr {

class TMachineMaintContext;
class tMachine;

// A read-only edit that reports a mouse click (the Comm Port field opens the
// port picker when clicked).
class TClickEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// "Machine Maintenance": edits one machine (mode 1 new, 0 edit) in its panels
// "General Info", "ECR Information", "Communications", the currency and time
// zone panel and "Historical Information". Save checks the entries in a fixed
// order and stays open on the first failure with the focus on its field;
// Cancel gives every table of the model back the program id it had at opening.
class TfmMachineMaint : public QDialog {
    Q_OBJECT
public:
    TfmMachineMaint(QWidget* owner, ui::FormContext* context);

    QGroupBox* pnlGeneral;
    QLineEdit* edtMachineID;
    QLineEdit* edtAddress;
    QLineEdit* edtContact1;
    QLineEdit* edtContact2;
    QLineEdit* edtCity;
    QLineEdit* edtState;
    ui::TMaskEdit* mskZip;
    ui::TMaskEdit* mskPhone;
    ui::TMaskEdit* mskFax;

    QGroupBox* pnlEcr;
    QLineEdit* edtManufacturer;
    QLineEdit* edtModel;
    QLineEdit* edtROMVersion;
    QLineEdit* edtProgramID;
    QLineEdit* edtStoreNumber;
    QLineEdit* edtMachineNumber;

    QGroupBox* pnlComm;
    TClickEdit* EdtComPort;
    QComboBox* cbBaudRate;
    QComboBox* cbSwtchTyp;
    QLineEdit* edtSwitchNumber;
    QLineEdit* edtDialStr;

    QGroupBox* pnlCurrency;
    QLineEdit* edtCurrency;
    QLineEdit* edtTimeZone;

    QGroupBox* pnlHistory;
    QLineEdit* edtLastPollDate;
    QLineEdit* edtLastPollTime;
    QLineEdit* edtLastSaveDate;
    QLineEdit* edtLastSaveTime;
    QLineEdit* edtLastSendDate;
    QLineEdit* edtLastSendTime;
    QPushButton* btnViewResults;
    QPushButton* btnDetailLog;

    QPushButton* btnSave;
    QPushButton* btnCancel;
    QPushButton* btnEditECR;
    QPushButton* btnPrint;
    QPushButton* btnHelp;

    // Machine numbers travel in six digits.
    static constexpr int kMaxMachineNumber = 999999;
    static constexpr int kMachineIdLength = 24;

    void done(int result) override;

private:
    void FillFields();
    void edtProgramIDChange();
    void EdtComPortClick();
    void btnSaveClick();
    void btnCancelClick();
    void btnEditECRClick();
    void btnPrintClick();
    void btnHelpClick();
    // Shows the message, puts the focus on the field and answers false.
    bool Refuse(const std::string& text, bool error, QWidget* field);
    void RestoreProgramIds();

    TMachineMaintContext& context_;
    tMachine& machine_;
    std::vector<std::string> savedPrgIds_; // per table of the model, as stored
    bool filling_ = false;
    bool saved_ = false;
};

} // namespace ecr
