#pragma once
// The 450 department record form and listing, the date-and-time form and the
// cashier and file-allocation listings.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/forms/RadioGroup.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QTimeEdit>

#include <vector>

namespace ecr {

// "Department": the row's fields; the five lists are set from the row on
// activation and stored into it on OK (item index = value; Sign "+" false, "-" true).
class TfrmEcrPrgSharp450Dept : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450Dept(QWidget* owner = nullptr);

    std::vector<ui::TDBEdit*> Edits;
    QComboBox *cbxAmtEntry, *cbxSign, *cbxScale, *cbxSICS, *cbxDeptType;
    ui::TDBCheckBox *chkItemVP, *chkTaxable1, *chkTaxable2, *chkTaxable3, *chkTaxable4, *chkFoodStamp;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

// "Date Time": the register's date and time (editable) beside the computer's
// (shown), and which of the two the send takes.
class TFrmEcrPrgSharp450DateTime : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450DateTime(QWidget* owner = nullptr);

    QGroupBox *gbRegister, *gbComputer;
    QDateEdit *dtpRegDate, *dtpCompDate;
    QTimeEdit *dtpRegTime, *dtpCompTime;
    QComboBox *cbxRegDay, *cbxCompDay;
    TRadioGroup* rgSendTo;

    void FormActivate() override;
    // Writes the register group and the choice into the row, posts and closes.
    void btnOKClick(QObject* sender) override;
    // A new register date shows its weekday.
    void dtpRegDateChange();
};

// The cashiers, a line a cashier under their column captions.
class TFrmEcrPrgSharp450CashierQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450CashierQr(QObject* owner = nullptr);
    TQrBand *PageHeaderBand1, *ColumnHeaderBand1, *DetailBand1;
};

// The departments on landscape pages: a block of labelled values a department.
class TFrmEcrPrgSharp450DeptQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450DeptQr(QObject* owner = nullptr);
    TQrBand *PageHeaderBand1, *ColumnHeaderBand1, *DetailBand1;
};

// The file allocations on landscape pages: a band of labelled values a file.
class TFrmEcrPrgSharp450FileAllocQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450FileAllocQr(QObject* owner = nullptr);
    TQrBand *ColumnHeaderBand1, *DetailBand1;
};

void RegisterSharp450DeptsForms();

} // namespace ecr
