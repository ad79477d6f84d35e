/*
 * Adds the choice of registers to the shared Sharp report options and derives five restricted
 * dialogs from the result. Loading runs from the base outwards: stored options fill the controls,
 * the inline preset then captions the register boxes, and a variant finally forces its own choice.
 * Saving writes the register choice to option 7, which the cashier report reads as a bit mask to
 * pick its range code. A variant disables its control in the constructor but sets the value in
 * LoadRptOpts, because loading would overwrite anything set earlier.
 */
#include "models/sharp550/forms/EcrRptOptSharp550.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/EcrRpt.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QVBoxLayout>

namespace ecr {

namespace {
constexpr const char* kInlinePreset = "tEcrPrgSharp550InlinePreset";
constexpr const char* kEmptyPlace = "000000";
} // namespace

// The check box members are copies of the group's pointers, so gbConsolidation must stay declared
// ahead of them in the class. The group goes in at index 1 of the panel's layout, which has to be
// a QVBoxLayout for the cast to hold.
TfmEcrRptOptSharp550::TfmEcrRptOptSharp550(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp(parent, owner), gbConsolidation(new TConsolidationGroup(pnlMain)),
      cbStandAlone(gbConsolidation->cbStandAlone), cbAll(gbConsolidation->cbAll),
      cbRegs(gbConsolidation->cbRegs) {
    setObjectName("fmEcrRptOptSharp550");
    static_cast<QVBoxLayout*>(pnlMain->layout())->insertWidget(1, gbConsolidation);
    resize(376, 351);
}

void TfmEcrRptOptSharp550::LoadRptOpts() {
    TfmEcrRptOptSharp::LoadRptOpts();
    gbConsolidation->SetRegisters(Rpt().GetOpt(7));
    // Captions come after the stored registers: this step unchecks places that are empty in the
    // preset, and SetRegisters could check them again if it ran later.
    LoadRegisterCaptions();
}

void TfmEcrRptOptSharp550::LoadRegisterCaptions() {
    tEcr* model = Rpt().Owner();
    tEcrPrg* preset = model ? model->FindPrgByClass(kInlinePreset) : nullptr;
    if (!preset)
        return; // the boxes keep their own captions
    TTable& table = preset->OpenPrgTable();
    try {
        table.First();
        // Without a row the boxes keep their own captions.
        if (!table.IsEmpty()) {
            // One row holds all sixteen registers, so "Register 1" belongs to cbRegs[0] and
            // "Register 16" to cbRegs[15].
            for (int n = 1; n <= 16; ++n) {
                const std::string number = table.FieldByName("Register " + std::to_string(n)).AsString();
                QCheckBox* box = cbRegs[static_cast<std::size_t>(n - 1)];
                box->setText(ToQ(number));
                // An empty place cannot be polled. Its box is unchecked as well as disabled, since
                // a stored option may still name it.
                if (number == kEmptyPlace) {
                    box->setChecked(false);
                    box->setEnabled(false);
                }
            }
        }
    } catch (...) {
        // The preset table is closed on both ways out, and the error still reaches the caller.
        table.Close();
        throw;
    }
    table.Close();
}

void TfmEcrRptOptSharp550::SaveRptOpts() {
    TfmEcrRptOptSharp::SaveRptOpts();
    Rpt().SetOpt(7, gbConsolidation->Registers());
}

// ---- variants --------------------------------------------------------------------------------

TfmEcrRptOptSharp550NoZ::TfmEcrRptOptSharp550NoZ(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp550(parent, owner) {
    setObjectName("fmEcrRptOptSharp550NoZ");
    rgMode->setEnabled(false);
}

void TfmEcrRptOptSharp550NoZ::LoadRptOpts() {
    TfmEcrRptOptSharp550::LoadRptOpts();
    // Index 0 is the X reading; the NoX variant uses 1 for Z.
    rgMode->SetItemIndex(0);
}

TfmEcrRptOptSharp550NoX::TfmEcrRptOptSharp550NoX(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp550(parent, owner) {
    setObjectName("fmEcrRptOptSharp550NoX");
    rgMode->setEnabled(false);
    Label1 = new QLabel("This is not a viewable report.", pnlMain);
    Label1->setObjectName("Label1");
    // Below the groups, above the buttons.
    static_cast<QVBoxLayout*>(pnlMain->layout())->addWidget(Label1);
}

void TfmEcrRptOptSharp550NoX::LoadRptOpts() {
    TfmEcrRptOptSharp550::LoadRptOpts();
    rgMode->SetItemIndex(1);
}

TfmEcrRptOptSharp550NoArea1::TfmEcrRptOptSharp550NoArea1(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp550(parent, owner) {
    setObjectName("fmEcrRptOptSharp550NoArea1");
    rgArea->setEnabled(false);
}

void TfmEcrRptOptSharp550NoArea1::LoadRptOpts() {
    TfmEcrRptOptSharp550::LoadRptOpts();
    // Index 1 is the periodic area and 0, set by NoArea2, the daily one.
    rgArea->SetItemIndex(1);
}

TfmEcrRptOptSharp550NoArea2::TfmEcrRptOptSharp550NoArea2(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp550(parent, owner) {
    setObjectName("fmEcrRptOptSharp550NoArea2");
    rgArea->setEnabled(false);
}

void TfmEcrRptOptSharp550NoArea2::LoadRptOpts() {
    TfmEcrRptOptSharp550::LoadRptOpts();
    rgArea->SetItemIndex(0);
}

TfmEcrRptOptSharp550NoSkipOneItem::TfmEcrRptOptSharp550NoSkipOneItem(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp550(parent, owner) {
    setObjectName("fmEcrRptOptSharp550NoSkipOneItem");
    RgZeroSkip->setEnabled(false);
    // "All" would select several registers at once, which this dialog does not allow.
    cbAll->setEnabled(false);
    auto exclusive = [this](QCheckBox* box) {
        // toggled also fires when code changes a box, not just on a click. Only checking is acted
        // on, so the user may clear the last box.
        ui::ConnectGuarded(box, &QCheckBox::toggled, this, [this, box](bool checked) {
            if (checked)
                cbConsolidationClick(box);
        });
    };
    exclusive(cbStandAlone);
    for (QCheckBox* box : cbRegs)
        exclusive(box);
}

void TfmEcrRptOptSharp550NoSkipOneItem::LoadRptOpts() {
    TfmEcrRptOptSharp550::LoadRptOpts();
    RgZeroSkip->SetItemIndex(1);
}

void TfmEcrRptOptSharp550NoSkipOneItem::cbConsolidationClick(QObject* sender) {
    auto* clicked = qobject_cast<QCheckBox*>(sender);
    if (!clicked || busy_)
        return;
    // setChecked emits toggled before it returns, so a box checked in response would lead back
    // here; the flag makes such a nested call return at once. If register 05 is checked and 03
    // gets checked, 05 is cleared and 03 stays.
    busy_ = true;
    auto uncheck = [clicked](QCheckBox* box) {
        if (box != clicked && box->isChecked())
            box->setChecked(false);
    };
    uncheck(cbStandAlone);
    for (QCheckBox* box : cbRegs)
        uncheck(box);
    busy_ = false;
}

void RegisterSharp550ReportOptForms() {
    RegisterRptOptClass<TfmEcrRptOptSharp550>("TfmEcrRptOptSharp550");
    RegisterRptOptClass<TfmEcrRptOptSharp550NoZ>("TfmEcrRptOptSharp550NoZ");
    RegisterRptOptClass<TfmEcrRptOptSharp550NoX>("TfmEcrRptOptSharp550NoX");
    RegisterRptOptClass<TfmEcrRptOptSharp550NoArea1>("TfmEcrRptOptSharp550NoArea1");
    RegisterRptOptClass<TfmEcrRptOptSharp550NoArea2>("TfmEcrRptOptSharp550NoArea2");
    RegisterRptOptClass<TfmEcrRptOptSharp550NoSkipOneItem>("TfmEcrRptOptSharp550NoSkipOneItem");
}

} // namespace ecr
