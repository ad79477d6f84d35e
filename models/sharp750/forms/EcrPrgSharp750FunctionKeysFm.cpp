/*
 * Lists the 750's function keys for the shared list form and opens the edit form that suits a key.
 * The list form creates the data module, whose constructor adds the entries. A maintain call then
 * finds the table row with the entry's number, puts it in edit, runs the key's form over the same
 * table and posts what is still pending. The key number ties entry, row and form together.
 */
#include "models/sharp750/forms/EcrPrgSharp750FunctionKeysFm.h"

#include "models/sharp750/EcrPrgSharp750FuncKeysDm.h"
#include "models/sharp750/forms/EcrPrgSharp750FuncKeyFm.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/QtText.h"

#include <QPointer>

namespace ecr {

namespace {

template <class F> TFrmEcrPrgSharp750FuncKey* Make(QWidget* owner, TTable* table, TDataSource* source) {
    return TFrmEcrPrgMnt::CreateMnt<F>(owner, nullptr, table, source);
}

// Several key numbers can share one form, as the kind and not the number picks the class. The
// result is null for K::None, so the caller has to test it before use.
TFrmEcrPrgSharp750FuncKey* MakeKeyForm(int keyNumber, QWidget* owner, TTable* table, TDataSource* source) {
    using K = TSharp750FuncKeyKind;
    switch (Sharp750FuncKeyKind(keyNumber)) {
    case K::Percent:
        return Make<TFrmEcrPrgSharp750FuncKeyPercent>(owner, table, source);
    case K::Discount:
        return Make<TFrmEcrPrgSharp750FuncKeyDiscount>(owner, table, source);
    case K::Conversion:
        return Make<TfrmEcrPrgSharp750FuncKeyConversion>(owner, table, source);
    case K::RaPo:
        return Make<TfrmEcrPrgSharp750FuncKeyRaPo>(owner, table, source);
    case K::CashTender:
        return Make<TfrmEcrPrgSharp750FuncKeyCashTender>(owner, table, source);
    case K::Tender:
        return Make<TfrmEcrPrgSharp750FuncKeyTender>(owner, table, source);
    case K::Service:
        return Make<TfrmEcrPrgSharp750FuncKeyService>(owner, table, source);
    case K::EatIn:
        return Make<TfrmEcrPrgSharp750FuncKeyEatIn>(owner, table, source);
    case K::CashInDrawerHalo:
        return Make<TfrmEcrPrgSharp750FuncKeyCID>(owner, table, source);
    case K::CheckCashingHalo:
        return Make<TfrmEcrPrgSharp750FuncKeyCaChkHalo>(owner, table, source);
    case K::CheckChangeHalo:
        return Make<TfrmEcrPrgSharp750FuncKeyChkChangeHalo>(owner, table, source);
    case K::Tip:
        return Make<TfrmEcrPrgSharp750FuncKeyTip>(owner, table, source);
    case K::Gratuity:
        return Make<TfrmEcrPrgSharp750FuncKeyGratuity>(owner, table, source);
    case K::None:
        break;
    }
    return nullptr;
}

} // namespace

// ---- data module ------------------------------------------------------------

TdmEcrPrgSharp750FuncKeys::TdmEcrPrgSharp750FuncKeys(QWidget* formOwner) : TdmEcrPrgSharpFuncKeys(formOwner) {
    // Components are named in list order.
    auto add = [this](const std::string& title, int keyNumber) {
        // The name is taken from the list size before the key is added, so the first is
        // "FunctionKey1". A key put in the middle renames all those after it.
        AddKey(title, keyNumber, "FunctionKey" + std::to_string(keys_.size() + 1));
    };
    // Titles count from 1 while key numbers count from `first`: numbered("Cash ", 30, 2) adds
    // "Cash 1" as key 30 and "Cash 2" as key 31.
    auto numbered = [&add](const std::string& prefix, int first, int count, const std::string& suffix = {}) {
        for (int i = 0; i < count; ++i)
            add(prefix + std::to_string(i + 1) + suffix, first + i);
    };
    numbered("%", 1, 9);
    numbered("(-)", 10, 9);
    numbered("Conversion ", 19, 4);
    add("Manual Tax", 25);
    add("RA1", 26);
    add("RA2", 27);
    add("PO1", 28);
    add("PO2", 29);
    numbered("Cash ", 30, 2);
    numbered("Check ", 32, 4);
    numbered("Charge ", 36, 8);
    add("Service", 44);
    add("Final", 45);
    numbered("Eat In ", 46, 3);
    add("Cash In Drawer Halo", 49);
    numbered("Check Cashing ", 50, 4, " Halo");
    add("Check / Change Halo", 54);
    add("Tip", 55);
    add("Gratuity %", 56);
}

void TdmEcrPrgSharp750FuncKeys::FunctionKey1Maintain(TFunctionKey* sender) {
    if (!sender || !table_)
        return;
    bool found = false;
    // The scan stops with the table standing on the matching row, and that current row is what
    // Edit and the form work on below.
    for (table_->First(); !table_->Eof(); table_->Next())
        if (table_->FieldByName("Key Number").AsInteger() == sender->KeyNumber) {
            found = true;
            break;
        }
    if (!found)
        return;
    table_->Edit();
    // The row is already in edit here, so the path without a form has to cancel it. QPointer turns
    // null if the form is destroyed while it runs, which makes the later delete harmless.
    QPointer<TFrmEcrPrgSharp750FuncKey> form(MakeKeyForm(sender->KeyNumber, formOwner_, table_, source_));
    if (!form) {
        table_->Cancel();
        ShowMessage("Unsupported Option");
        return;
    }
    form->setWindowTitle(ToQ(sender->Title));
    form->exec();
    delete form.data();
    // The form may have ended the edit itself, so Post is called only while the row is still in
    // edit or insert state.
    if (table_->State() == dsEdit || table_->State() == dsInsert)
        table_->Post();
}

// ---- list form --------------------------------------------------------------

TfrmEcrPrgSharp750FuncKeys::TfrmEcrPrgSharp750FuncKeys(QWidget* owner) : TFrmEcrPrgSharpFuncKeys(owner, {}) {
    setObjectName("frmEcrPrgSharp750FuncKeys");
    // Passing `this` makes the list form the owner of the key forms. DataModule() casts to this
    // exact type, so no other module may be set here.
    SetDataModule(std::make_unique<TdmEcrPrgSharp750FuncKeys>(this));
}

} // namespace ecr
