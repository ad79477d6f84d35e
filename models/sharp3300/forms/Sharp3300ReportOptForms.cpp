/*
 * Narrows a common report option dialog to the choices certain reports allow. The constructors
 * disable the fixed controls; LoadRptOpts runs the inherited load first and then sets the fixed
 * choices over whatever it selected, so that order must stay. The print choice is not fixed: it is
 * taken from the stored option.
 */
#include "models/sharp3300/forms/Sharp3300ReportOptForms.h"

#include "core/framework/EcrRpt.h"

namespace ecr {

namespace {

// Sets the print item again from Opts[2]; an unknown value keeps the item.
void PrintFromOpts(TfmEcrRptOptSharp3300& form) {
    const int item = PrintItemOfOpt(form.Rpt().GetOpt(2));
    if (item >= 0)
        form.rgPrntAtEcr->SetItemIndex(item);
}

} // namespace

TfmEcrRptOptSharp3300EmpSales::TfmEcrRptOptSharp3300EmpSales(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp3300(parent, owner) {
    setObjectName("fmEcrRptOptSharp3300EmpSales");
    rgArea->setEnabled(false);
    RgZeroSkip->setEnabled(false);
    RgZeroSkip->SetItemIndex(1);
    FormCreate();
}

void TfmEcrRptOptSharp3300EmpSales::FormCreate() {
    RgZeroSkip->SetItemIndex(1);
    // Only a starting value: LoadRptOpts moves the area to item 1, and the disabled group keeps
    // the operator from changing it.
    rgArea->SetItemIndex(0);
}

void TfmEcrRptOptSharp3300EmpSales::LoadRptOpts() {
    TfmEcrRptOptSharp3300::LoadRptOpts();
    rgArea->SetItemIndex(1);
    PrintFromOpts(*this);
    // Each load puts the mode back to its first item, but the group stays enabled, so another can
    // still be picked.
    rgMode->SetItemIndex(0);
    RgZeroSkip->SetItemIndex(1);
}

TfrmEcrRptOptSharp3300EmplTime::TfrmEcrRptOptSharp3300EmplTime(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp3300(parent, owner) {
    setObjectName("frmEcrRptOptSharp3300EmplTime");
    rgArea->setEnabled(false);
    RgZeroSkip->setEnabled(false);
    cbStandAlone->setText("Master Only");
    cbStandAlone->setEnabled(false);
    cbAll->setEnabled(false);
    // With each register box disabled, the selection that LoadRptOpts clears cannot be filled
    // again by hand.
    for (QCheckBox* box : gbConsolidation->cbRegs)
        box->setEnabled(false);
    FormCreate();
}

void TfrmEcrRptOptSharp3300EmplTime::FormCreate() {
    RgZeroSkip->SetItemIndex(1);
    rgArea->SetItemIndex(0);
}

void TfrmEcrRptOptSharp3300EmplTime::LoadRptOpts() {
    TfmEcrRptOptSharp3300::LoadRptOpts();
    cbStandAlone->setChecked(true);
    cbAll->setChecked(false);
    gbConsolidation->ClearRegNums();
    rgArea->SetItemIndex(1);
    PrintFromOpts(*this);
    rgMode->SetItemIndex(0);
    RgZeroSkip->SetItemIndex(1);
}

TfrmEcrRptOptSharp3300NoArea2NoZNoZero::TfrmEcrRptOptSharp3300NoArea2NoZNoZero(QWidget* parent,
                                                                               tEcrFnct* owner)
    : TfmEcrRptOptSharp3300(parent, owner) {
    setObjectName("frmEcrRptOptSharp3300NoArea2NoZNoZero");
    rgMode->setEnabled(false);
    rgArea->setEnabled(false);
    RgZeroSkip->setEnabled(false);
}

void TfrmEcrRptOptSharp3300NoArea2NoZNoZero::LoadRptOpts() {
    TfmEcrRptOptSharp3300::LoadRptOpts();
    // Area item 0 here, where the other two dialogs end on item 1. The mode group is disabled too,
    // so the item 0 set below is final.
    rgArea->SetItemIndex(0);
    PrintFromOpts(*this);
    rgMode->SetItemIndex(0);
    RgZeroSkip->SetItemIndex(1);
}

void RegisterSharp3300ReportOptForms() {
    RegisterRptOptClass<TfmEcrRptOptSharp3300EmpSales>("TfmEcrRptOptSharp3300EmpSales");
    RegisterRptOptClass<TfrmEcrRptOptSharp3300EmplTime>("TfrmEcrRptOptSharp3300EmplTime");
    RegisterRptOptClass<TfrmEcrRptOptSharp3300NoArea2NoZNoZero>("TfrmEcrRptOptSharp3300NoArea2NoZNoZero");
}

} // namespace ecr
