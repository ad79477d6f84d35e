#pragma once
// The record forms of one 550 department and one 550 PLU. The radio groups
// stand for small integer columns (item index = value): they are loaded from
// the row and written back on OK, which Next and Prev run first.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/RadioGroup.h"
#include "core/forms/ZentryEdit.h"
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "platform/ui/DBControls.h"

#include <array>

namespace ecr {

class TfrmEcrPrgSharp550Dept : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp550Dept(QWidget* owner = nullptr);

    ui::TDBEdit *edtGroupNum, *edtHalo, *edtPrint, *edtTareTblNum, *edtPrice, *edtDescriptor;
    std::array<ui::TDBCheckBox*, 4> chkTax{};
    ui::TDBCheckBox *chkFoodStampable, *chkSign, *chkScaleEntry, *chkItemVP;
    TRadioGroup *rgp1, *rgpType, *rgpAmount;

    void FormShow();
    void NextButtonClick() override;
    void PrevButtonClick() override;
    void btnOKClick(QObject* sender) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowGroups();
};

// The PLU code edit posts the shown PLU (cancels it when its code is 0) and
// goes to the typed code's row, appending one when there is none.
class TFrmEcrPrgSharp550Plu : public TFrmEcrPrgSharpPluRecord {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp550Plu(QWidget* owner = nullptr);

    ui::TDBEdit *edtDescriptor, *edtPrice, *edtDeptNum, *edtTareTblNum, *edtBaseQty, *edtPrintStation;
    ui::TDBCheckBox *chkIsLinkPLU, *chkSetPLU, *chkFoodStampable, *chkNegative;
    std::array<ui::TDBCheckBox*, 4> chkTaxable{};
    TRadioGroup *rgpPLUType, *rgpScale;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
};

// Registers the department, PLU and sale-list record forms by class name.
void RegisterSharp550RecordForms();

} // namespace ecr
