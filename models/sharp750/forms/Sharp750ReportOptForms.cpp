/*
 * Builds the report option dialogs as variants of one base dialog. A constructor disables the
 * controls its report doesn't offer, which only keeps the user from changing them. LoadRptOpts
 * therefore runs the inherited load first and then sets the fixed items over whatever was loaded,
 * while the open choices are read again from the report's Opts: 1 for the area, 2 for the print
 * item, 5 for the mode and 6 for zero skip. The registration at the end ties each dialog to the
 * class name it is created by.
 */
#include "models/sharp750/forms/Sharp750ReportOptForms.h"

#include "core/framework/EcrRpt.h"

#include <QVBoxLayout>

namespace ecr {

namespace {

// Disables the register boxes one by one and leaves the group box itself as it is.
void DisableRegisterBoxes(TfmEcrRptOptSharp750& form) {
    for (QCheckBox* box : form.gbConsolidation->cbRegs)
        box->setEnabled(false);
}

// Sets the print item again from Opts[2]; an unknown value keeps the item.
void PrintFromOpts(TfmEcrRptOptSharp750& form) {
    // The stored option is not an item index, so it is mapped first; a negative result means that
    // no item matches.
    const int item = PrintItemOfOpt(form.Rpt().GetOpt(2));
    if (item >= 0)
        form.rgPrntAtEcr->SetItemIndex(item);
}

// Here the stored number is the item index itself, with no mapping.
void ModeFromOpts(TfmEcrRptOptSharp750& form) {
    form.rgMode->SetItemIndex(form.Rpt().GetOpt(5));
}

// Despite its name, this restores the zero skip choice.
void RetrieveFromOpts(TfmEcrRptOptSharp750& form) {
    form.RgZeroSkip->SetItemIndex(form.Rpt().GetOpt(6));
}

// Item 0 is the daily area and item 1 the periodic one. Only the dialog that leaves the area open
// needs this.
void AreaFromOpts(TfmEcrRptOptSharp750& form) {
    form.rgArea->SetItemIndex(form.Rpt().GetOpt(1));
}

} // namespace

// Item 1 of the zero skip group means every item is printed. It is set here as well as in
// LoadRptOpts, so the dialog shows it before a load too.
TfmEcrRptOptSharp750Srvr::TfmEcrRptOptSharp750Srvr(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp750(parent, owner) {
    setObjectName("fmEcrRptOptSharp750Srvr");
    RgZeroSkip->setEnabled(false);
    RgZeroSkip->SetItemIndex(1);
    DisableRegisterBoxes(*this);
    cbAll->setText("IRC");
}

// The inherited load may bring back a stored zero skip choice or register ticks, so both are
// overridden after it. Area, print item and mode stay as the base loaded them.
void TfmEcrRptOptSharp750Srvr::LoadRptOpts() {
    TfmEcrRptOptSharp750::LoadRptOpts();
    RgZeroSkip->SetItemIndex(1);
    gbConsolidation->ClearRegNums();
}

// NoArea2 leaves the daily area, item 0, while the NoArea1 dialogs leave the periodic one, item 1.
// The item itself is set by LoadRptOpts.
TfrmEcrRptOptSharp750NoArea2::TfrmEcrRptOptSharp750NoArea2(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp750(parent, owner) {
    setObjectName("frmEcrRptOptSharp750NoArea2");
    rgArea->setEnabled(false);
}

void TfrmEcrRptOptSharp750NoArea2::LoadRptOpts() {
    TfmEcrRptOptSharp750::LoadRptOpts();
    rgArea->SetItemIndex(0);
    PrintFromOpts(*this);
    ModeFromOpts(*this);
    RetrieveFromOpts(*this);
}

TfrmEcrRptOptSharp750NoArea2NoZero::TfrmEcrRptOptSharp750NoArea2NoZero(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp750(parent, owner) {
    setObjectName("frmEcrRptOptSharp750NoArea2NoZero");
    rgArea->setEnabled(false);
    RgZeroSkip->setEnabled(false);
    RgZeroSkip->SetItemIndex(1);
}

// Differs from the NoArea2 load in its last step: zero skip is fixed to item 1 and Opts[6] is not
// read again.
void TfrmEcrRptOptSharp750NoArea2NoZero::LoadRptOpts() {
    TfmEcrRptOptSharp750::LoadRptOpts();
    rgArea->SetItemIndex(0);
    PrintFromOpts(*this);
    ModeFromOpts(*this);
    RgZeroSkip->SetItemIndex(1);
}

TfrmEcrRptOptSharp750NoArea1::TfrmEcrRptOptSharp750NoArea1(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp750(parent, owner) {
    setObjectName("frmEcrRptOptSharp750NoArea1");
    rgArea->setEnabled(false);
}

void TfrmEcrRptOptSharp750NoArea1::LoadRptOpts() {
    TfmEcrRptOptSharp750::LoadRptOpts();
    rgArea->SetItemIndex(1);
    PrintFromOpts(*this);
    ModeFromOpts(*this);
    RetrieveFromOpts(*this);
}

// Only disables the two groups; their fixed items come from LoadRptOpts, which must run before the
// values are stored.
TfrmEcrRptOptSharp750NoArea1NoZero::TfrmEcrRptOptSharp750NoArea1NoZero(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp750(parent, owner) {
    setObjectName("frmEcrRptOptSharp750NoArea1NoZero");
    rgArea->setEnabled(false);
    RgZeroSkip->setEnabled(false);
}

void TfrmEcrRptOptSharp750NoArea1NoZero::LoadRptOpts() {
    TfmEcrRptOptSharp750::LoadRptOpts();
    rgArea->SetItemIndex(1);
    PrintFromOpts(*this);
    ModeFromOpts(*this);
    RgZeroSkip->SetItemIndex(1);
}

TfrmEcrRptOptSharp750NoZNoZero::TfrmEcrRptOptSharp750NoZNoZero(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp750(parent, owner) {
    setObjectName("frmEcrRptOptSharp750NoZNoZero");
    rgMode->setEnabled(false);
    RgZeroSkip->setEnabled(false);
}

void TfrmEcrRptOptSharp750NoZNoZero::LoadRptOpts() {
    TfmEcrRptOptSharp750::LoadRptOpts();
    AreaFromOpts(*this);
    PrintFromOpts(*this);
    // Item 0 is the read mode. With the group disabled, a reset can't be chosen here.
    rgMode->SetItemIndex(0);
    RgZeroSkip->SetItemIndex(1);
}

TfrmEcrRptOptSharp750NoArea1NoZNoZero::TfrmEcrRptOptSharp750NoArea1NoZNoZero(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp750(parent, owner) {
    setObjectName("frmEcrRptOptSharp750NoArea1NoZNoZero");
    rgMode->setEnabled(false);
    rgArea->setEnabled(false);
    RgZeroSkip->setEnabled(false);
}

// Area, mode and zero skip are all fixed, so the print item is the only one of the four groups
// read again from Opts.
void TfrmEcrRptOptSharp750NoArea1NoZNoZero::LoadRptOpts() {
    TfmEcrRptOptSharp750::LoadRptOpts();
    rgArea->SetItemIndex(1);
    PrintFromOpts(*this);
    rgMode->SetItemIndex(0);
    RgZeroSkip->SetItemIndex(1);
}

TfrmEcrRptOptSharp750NoArea2NoZNoZero::TfrmEcrRptOptSharp750NoArea2NoZNoZero(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp750(parent, owner) {
    setObjectName("frmEcrRptOptSharp750NoArea2NoZNoZero");
    rgMode->setEnabled(false);
    rgArea->setEnabled(false);
    RgZeroSkip->setEnabled(false);
}

void TfrmEcrRptOptSharp750NoArea2NoZNoZero::LoadRptOpts() {
    TfmEcrRptOptSharp750::LoadRptOpts();
    rgArea->SetItemIndex(0);
    PrintFromOpts(*this);
    rgMode->SetItemIndex(0);
    RgZeroSkip->SetItemIndex(1);
}

// The inherited constructor has already disabled the area group and set its own object name, which
// is replaced here.
TfrmEcrRptOptSharp750TLog::TfrmEcrRptOptSharp750TLog(QWidget* parent, tEcrFnct* owner)
    : TfrmEcrRptOptSharp750NoArea2(parent, owner) {
    setObjectName("frmEcrRptOptSharp750TLog");
    rgPrntAtEcr->setEnabled(false);
    RgZeroSkip->setEnabled(false);
    gbConsolidation->setEnabled(false);
    cbStandAlone->setEnabled(false);
    cbAll->setEnabled(false);
    DisableRegisterBoxes(*this);
}

// The inherited load sets the print item and zero skip from Opts, so both must be overwritten
// after it. Only the mode keeps its stored value.
void TfrmEcrRptOptSharp750TLog::LoadRptOpts() {
    TfrmEcrRptOptSharp750NoArea2::LoadRptOpts();
    rgArea->SetItemIndex(0);
    rgPrntAtEcr->SetItemIndex(0);
    ModeFromOpts(*this);
    RgZeroSkip->SetItemIndex(1);
    // Whatever register selection was loaded is dropped, leaving stand-alone as the one ticked
    // choice.
    gbConsolidation->ClearRegNums();
    cbAll->setChecked(false);
    cbStandAlone->setChecked(true);
}

TfrmEcrRptOptSharp750EmplTime::TfrmEcrRptOptSharp750EmplTime(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp750(parent, owner) {
    setObjectName("frmEcrRptOptSharp750EmplTime");
    rgArea->setEnabled(false);
    RgZeroSkip->setEnabled(false);
    DisableRegisterBoxes(*this);
    cbStandAlone->setText("Standalone");
    // The cast relies on pnlMain having a vertical box layout; another layout type there would
    // make it invalid.
    auto* layout = static_cast<QVBoxLayout*>(pnlMain->layout());
    Label1 = new QLabel("This report can not be Z'd unless all employees are ", pnlMain);
    Label1->setObjectName("Label1");
    Label2 = new QLabel("clocked out.", pnlMain);
    Label2->setObjectName("Label2");
    // Below the groups and the consolidation box, above the buttons.
    layout->insertWidget(2, Label1);
    // Label1 at index 2 pushed the later widgets down by one, so index 3 puts this line directly
    // beneath it.
    layout->insertWidget(3, Label2);
}

// The register ticks are cleared after the inherited load, since their boxes are disabled and the
// user couldn't remove them.
void TfrmEcrRptOptSharp750EmplTime::LoadRptOpts() {
    TfmEcrRptOptSharp750::LoadRptOpts();
    gbConsolidation->ClearRegNums();
    rgArea->SetItemIndex(1);
    PrintFromOpts(*this);
    ModeFromOpts(*this);
    RgZeroSkip->SetItemIndex(1);
}

// Each text must match the name the dialog is asked for by. The object names set in the
// constructors are different: they lack the leading T.
void RegisterSharp750ReportOptForms() {
    RegisterRptOptClass<TfmEcrRptOptSharp750Srvr>("TfmEcrRptOptSharp750Srvr");
    RegisterRptOptClass<TfrmEcrRptOptSharp750NoArea2>("TfrmEcrRptOptSharp750NoArea2");
    RegisterRptOptClass<TfrmEcrRptOptSharp750NoArea2NoZero>("TfrmEcrRptOptSharp750NoArea2NoZero");
    RegisterRptOptClass<TfrmEcrRptOptSharp750NoArea1>("TfrmEcrRptOptSharp750NoArea1");
    RegisterRptOptClass<TfrmEcrRptOptSharp750NoArea1NoZero>("TfrmEcrRptOptSharp750NoArea1NoZero");
    RegisterRptOptClass<TfrmEcrRptOptSharp750NoZNoZero>("TfrmEcrRptOptSharp750NoZNoZero");
    RegisterRptOptClass<TfrmEcrRptOptSharp750NoArea1NoZNoZero>("TfrmEcrRptOptSharp750NoArea1NoZNoZero");
    RegisterRptOptClass<TfrmEcrRptOptSharp750NoArea2NoZNoZero>("TfrmEcrRptOptSharp750NoArea2NoZNoZero");
    RegisterRptOptClass<TfrmEcrRptOptSharp750TLog>("TfrmEcrRptOptSharp750TLog");
    RegisterRptOptClass<TfrmEcrRptOptSharp750EmplTime>("TfrmEcrRptOptSharp750EmplTime");
}

} // namespace ecr
