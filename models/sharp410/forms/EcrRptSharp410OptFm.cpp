/*
 * Builds report option dialogs in which some choices are fixed, each variant carrying its choices
 * in its own kFix. The work is split in two: the constructor disables the fixed groups once the
 * base class has built them, and LoadRptOpts selects the fixed items after the base class has
 * loaded its options. That order matters, because loading afterwards could replace the fixed
 * selection.
 */
#include "models/sharp410/forms/EcrRptSharp410OptFm.h"

#include <QLayout>

namespace ecr {

// Tests for >= 0 because item 0 is a real choice; only a negative value leaves a group free.
void DisableFixedGroups(TfmEcrRptOptSharp& form, const TSharp410OptFix& fix) {
    if (fix.area >= 0)
        form.rgArea->setEnabled(false);
    if (fix.mode >= 0)
        form.rgMode->setEnabled(false);
    if (fix.retrieve >= 0)
        form.RgZeroSkip->setEnabled(false);
}

// A disabled group refuses the user's input but can still be set from code, so this works after
// DisableFixedGroups.
void SelectFixedItems(TfmEcrRptOptSharp& form, const TSharp410OptFix& fix) {
    if (fix.area >= 0)
        form.rgArea->SetItemIndex(fix.area);
    if (fix.retrieve >= 0)
        form.RgZeroSkip->SetItemIndex(fix.retrieve);
    if (fix.mode >= 0)
        form.rgMode->SetItemIndex(fix.mode);
}

TfmEcrRptOptSharp410NoArea1::TfmEcrRptOptSharp410NoArea1(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp450(parent, owner) {
    setObjectName("fmEcrRptOptSharp410NoArea1");
    DisableFixedGroups(*this, kFix);
}
void TfmEcrRptOptSharp410NoArea1::LoadRptOpts() {
    TfmEcrRptOptSharp450::LoadRptOpts();
    SelectFixedItems(*this, kFix);
}

TfmEcrRptOptSharp410NoArea2::TfmEcrRptOptSharp410NoArea2(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp410(parent, owner) {
    setObjectName("fmEcrRptOptSharp410NoArea2");
    DisableFixedGroups(*this, kFix);
}
// The base call comes first; kFix then puts the area at item 0 whatever was loaded.
void TfmEcrRptOptSharp410NoArea2::LoadRptOpts() {
    TfmEcrRptOptSharp410::LoadRptOpts();
    SelectFixedItems(*this, kFix);
}

TfmEcrRptOptSharp410NoX::TfmEcrRptOptSharp410NoX(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp410(parent, owner) {
    setObjectName("fmEcrRptOptSharp410NoX");
    DisableFixedGroups(*this, kFix);
    // The note sits below the groups, above the buttons.
    Label1 = new QLabel("This is not a printable report.", this);
    Label1->setObjectName("Label1");
    if (auto* box = qobject_cast<QBoxLayout*>(pnlMain->layout())) {
        // indexOf gives -1 when the buttons' panel is not in this layout; the note then goes to
        // the end.
        const int at = box->indexOf(pnlFunctions);
        box->insertWidget(at < 0 ? box->count() : at, Label1);
    }
}
void TfmEcrRptOptSharp410NoX::LoadRptOpts() {
    TfmEcrRptOptSharp410::LoadRptOpts();
    SelectFixedItems(*this, kFix);
}

TfmEcrRptOptSharp410NoZ::TfmEcrRptOptSharp410NoZ(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp410(parent, owner) {
    setObjectName("fmEcrRptOptSharp410NoZ");
    DisableFixedGroups(*this, kFix);
}
// Two groups are fixed here: mode at item 0 and zero skip at item 1.
void TfmEcrRptOptSharp410NoZ::LoadRptOpts() {
    TfmEcrRptOptSharp410::LoadRptOpts();
    SelectFixedItems(*this, kFix);
}

TfmEcrRptOptSharp410NoZero2::TfmEcrRptOptSharp410NoZero2(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp410(parent, owner) {
    setObjectName("fmEcrRptOptSharp410NoZero2");
    DisableFixedGroups(*this, kFix);
}
void TfmEcrRptOptSharp410NoZero2::LoadRptOpts() {
    TfmEcrRptOptSharp410::LoadRptOpts();
    SelectFixedItems(*this, kFix);
}

void RegisterSharp410ReportOptForms() {
    // Each name string must match its class, since the dialogs are registered under it.
    RegisterRptOptClass<TfmEcrRptOptSharp410NoArea1>("TfmEcrRptOptSharp410NoArea1");
    RegisterRptOptClass<TfmEcrRptOptSharp410NoArea2>("TfmEcrRptOptSharp410NoArea2");
    RegisterRptOptClass<TfmEcrRptOptSharp410NoX>("TfmEcrRptOptSharp410NoX");
    RegisterRptOptClass<TfmEcrRptOptSharp410NoZ>("TfmEcrRptOptSharp410NoZ");
    RegisterRptOptClass<TfmEcrRptOptSharp410NoZero2>("TfmEcrRptOptSharp410NoZero2");
}

} // namespace ecr
