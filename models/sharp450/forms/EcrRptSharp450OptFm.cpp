/*
 * Sets up the report option dialog with this register's print texts and derives five variants that
 * each restrict one choice. A variant disables a group in its constructor and overrides
 * LoadRptOpts to select the permitted item once the base has loaded the options. Accept adds one
 * option of its own and then hands over to the shared dialog. Registration ties the classes to
 * their names.
 */
#include "models/sharp450/forms/EcrRptSharp450OptFm.h"

#include "core/framework/EcrRpt.h"

#include <QLayout>

namespace ecr {

TfmEcrRptOptSharp450::TfmEcrRptOptSharp450(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp(parent, owner) {
    setObjectName("fmEcrRptOptSharp450");
    // Texts are assigned by button position, so their order matters and the group needs at least
    // four buttons.
    const char* items[4] = {"Do NOT print a report at the Register", "Print report on receipt and Journal",
                            "Print report on Journal", "Print report on Receipt"};
    for (int i = 0; i < 4; ++i)
        rgPrntAtEcr->Button(i)->setText(items[i]);
}

void TfmEcrRptOptSharp450::btnAcceptClick() {
    // Set first, so the option is in place when the base handler takes over.
    Rpt().SetOpt(7, 1);
    TfmEcrRptOptSharp::btnAcceptClick();
}

TfmEcrRptOptSharp450NoZ::TfmEcrRptOptSharp450NoZ(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp450(parent, owner) {
    setObjectName("fmEcrRptOptSharp450NoZ");
    rgMode->setEnabled(false);
}

void TfmEcrRptOptSharp450NoZ::LoadRptOpts() {
    TfmEcrRptOptSharp450::LoadRptOpts();
    // Must follow the base load, which would otherwise put the loaded choice back over the fixed
    // one; the other variants depend on the same order.
    rgMode->SetItemIndex(0);
}

TfmEcrRptOptSharp450NoX::TfmEcrRptOptSharp450NoX(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp450(parent, owner) {
    setObjectName("fmEcrRptOptSharp450NoX");
    rgMode->setEnabled(false);
    // The note sits below the groups, above the buttons.
    Label1 = new QLabel("This is not a viewable report.", this);
    Label1->setObjectName("Label1");
    if (auto* box = qobject_cast<QBoxLayout*>(pnlMain->layout())) {
        // indexOf gives -1 when the panel is not in the layout, and the note then goes to the end.
        const int at = box->indexOf(pnlFunctions);
        box->insertWidget(at < 0 ? box->count() : at, Label1);
    }
}

void TfmEcrRptOptSharp450NoX::LoadRptOpts() {
    TfmEcrRptOptSharp450::LoadRptOpts();
    rgMode->SetItemIndex(1);
}

TfmEcrRptOptSharp450NoZero::TfmEcrRptOptSharp450NoZero(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp450(parent, owner) {
    setObjectName("fmEcrRptOptSharp450NoZero");
    RgZeroSkip->setEnabled(false);
}

void TfmEcrRptOptSharp450NoZero::LoadRptOpts() {
    TfmEcrRptOptSharp450::LoadRptOpts();
    RgZeroSkip->SetItemIndex(1);
}

TfmEcrRptOptSharp450NoArea1::TfmEcrRptOptSharp450NoArea1(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp450(parent, owner) {
    setObjectName("fmEcrRptOptSharp450NoArea1");
    rgArea->setEnabled(false);
}

void TfmEcrRptOptSharp450NoArea1::LoadRptOpts() {
    TfmEcrRptOptSharp450::LoadRptOpts();
    // Index 1 is the periodic area; index 0, used by the next variant, is the daily one.
    rgArea->SetItemIndex(1);
}

TfmEcrRptOptSharp450NoArea2::TfmEcrRptOptSharp450NoArea2(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp450(parent, owner) {
    setObjectName("fmEcrRptOptSharp450NoArea2");
    rgArea->setEnabled(false);
}

void TfmEcrRptOptSharp450NoArea2::LoadRptOpts() {
    TfmEcrRptOptSharp450::LoadRptOpts();
    rgArea->SetItemIndex(0);
}

void RegisterSharp450ReportOptForms() {
    RegisterRptOptClass<TfmEcrRptOptSharp450>("TfmEcrRptOptSharp450");
    RegisterRptOptClass<TfmEcrRptOptSharp450NoZ>("TfmEcrRptOptSharp450NoZ");
    RegisterRptOptClass<TfmEcrRptOptSharp450NoX>("TfmEcrRptOptSharp450NoX");
    RegisterRptOptClass<TfmEcrRptOptSharp450NoZero>("TfmEcrRptOptSharp450NoZero");
    RegisterRptOptClass<TfmEcrRptOptSharp450NoArea1>("TfmEcrRptOptSharp450NoArea1");
    RegisterRptOptClass<TfmEcrRptOptSharp450NoArea2>("TfmEcrRptOptSharp450NoArea2");
}

} // namespace ecr
