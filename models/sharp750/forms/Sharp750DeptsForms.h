#pragma once
// Maintenance forms of the 750's departments, direct keys, employees, printers
// and servers.
#include "core/forms/EcrPrgMntCtrl.h"
#include "models/sharp750/forms/Sharp750StampedGrd.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include <array>

namespace ecr {

// The department grid: one column a field, the change stamps in columns 33 to
// 35, editable after a post until the form is activated again.
class TFrmEcrPrgSharp750DeptGrd : public TSharp750StampedGrd {
    Q_OBJECT
public:
    static constexpr int kFirstStampColumn = 33;

    explicit TFrmEcrPrgSharp750DeptGrd(QWidget* owner = nullptr);
};

// One department. The four plain combo boxes are not data-aware: they show the
// field's number on activation and write it back on OK.
class TfrmEcrPrgSharp750Dept : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750Dept(QWidget* owner = nullptr);

    ui::TDBEdit *edtDeptNum, *edtDescriptor, *edtHalo, *edtLalo, *edtServerGrpNo, *edtGroupNo, *edtPrice,
        *edtOutputKPNo1, *edtOutputKPNo2, *edtCVMCTRLCHAR;
    ui::TDBComboBox* chkTareTableNum;
    QComboBox *cbxScale, *cbxDepartment, *cbxAmtEntryType, *cbxSign;
    std::array<ui::TDBCheckBox*, 9> chkDisableItem;
    ui::TDBCheckBox* chkDisableItemPercent;
    std::array<ui::TDBCheckBox*, 4> chkTaxable;
    ui::TDBCheckBox *chkModifiedOutput, *chkCHITReceipt, *chkItemVP;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

// One direct key: its kind chooses which panel of levels shows; an unused key
// cannot be changed here.
class TFrmEcrPrgSharp750DirectKey : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    static constexpr const char* kUnusedHint = "UNUSED Key is edit restricted";

    explicit TFrmEcrPrgSharp750DirectKey(QWidget* owner = nullptr);

    ui::TDBEdit* txtKeyPos;
    QComboBox* cbxType;
    QFrame *pnlPLU, *pnlDept;
    std::array<ui::TDBEdit*, 5> edtLevel;
    ui::TDBEdit* edtDeptCode;

    void FormActivate() override;
    // The operator picked another kind.
    virtual void cbxTypeChange();

private:
    void ShowPanels(int type);
};

class TFrmEcrPrgSharp750Employee : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750Employee(QWidget* owner = nullptr);

    ui::TDBEdit *edtEmployeeCode, *edtSecretCode, *edtName, *edtSTDHours, *edtServerCode, *edtManagerCode;
    std::array<ui::TDBEdit*, 4> edtLocation;
};

class TFrmEcrPrgSharp750Prntr : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750Prntr(QWidget* owner = nullptr);

    ui::TDBComboBox *cbxPrinterName, *cbxPrinterType, *cbxPaperSheet;
    ui::TDBCheckBox* chkAutoCutter;
    ui::TDBEdit* edtTrayStFeed;
};

// One server; the compulsory entry is a plain list written back on OK.
class TFrmEcrPrgSharp750Server : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750Server(QWidget* owner = nullptr);

    ui::TDBEdit *edtServerNumber, *edtSecretCode, *edtServerName, *edtDrawerNumber, *edtNetSales,
        *edtGluStart, *edtGluEnd, *edtDtStart, *edtDtEnd, *edtTerminalNum, *edtIRC;
    QComboBox* cbxEnterCompulsory;
    ui::TDBCheckBox *chkRegister, *chkIndClkZ1;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

} // namespace ecr
