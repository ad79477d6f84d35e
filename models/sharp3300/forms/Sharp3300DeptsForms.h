#pragma once
// The grid, record form and listing of the 3300 departments ("Department",
// "Dept Append", "Dept. Changes Only"; also the 770's).
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/EcrPrgMntGrd.h"
#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include <array>
#include <utility>
#include <vector>

namespace ecr {

// One column a field; the change stamps are read-only to the operator while
// the form is open. Every post stamps "DtModified", a new row also "DtAdded"
// (and "DtDeleted" 0); a copied row keeps the copied stamps until posted.
class TFrmEcrPrgSharp3300DeptGrd : public TFrmEcrPrgMntGrd {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp3300DeptGrd(QWidget* owner = nullptr);
    ~TFrmEcrPrgSharp3300DeptGrd() override;

    void FormActivate() override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
    virtual void tblToUseBeforePost(TDataSet& dataSet);
};

// One department. The five plain lists are not data-aware: they show their
// field on activation and write it on OK. On a 770 the colour list and its
// swatch give way to the "Output KP Num 3" edit.
class TfrmEcrPrgSharp3300Dept : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp3300Dept(QWidget* owner = nullptr);

    ui::TDBEdit *edtDeptNum, *edtDescriptor, *edtPrice, *edtOutputKPNo1, *edtOutputKPNo2, *edtCVMCTRLCHAR,
        *edtHalo, *edtLalo, *edtServerGrpNo, *edtGroupNo, *edtKeyText, *edtOutputKPNo3;
    ui::TDBComboBox* chkTareTableNum;
    ui::TDBCheckBox *chkModifiedOutput, *chkCHITReceipt, *chkItemVP;
    std::array<ui::TDBCheckBox*, 4> chkTaxable{};
    QComboBox *cbxSign, *cbxScale, *cbxDepartment, *cbxAmtEntryType, *cbxColor;
    QLabel* lblColor;
    QFrame* shpColor;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    virtual void cbxColorChange();

private:
    // Each list with its field; a Logical field stands for index 1.
    TSharpListFields Lists() const;
};

// The departments: one band a department of bold captions beside their
// values, ruled below.
class TfrmEcrPrgSharp3300DeptQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp3300DeptQr(QObject* owner = nullptr);
    TQrBand *PageHeaderBand1, *DetailBand1;
};

void RegisterSharp3300DeptForms();

} // namespace ecr
