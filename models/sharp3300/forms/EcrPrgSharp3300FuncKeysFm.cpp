/*
 * Describes the option string of each 3300 function key as rows of form controls, and opens the
 * form for a chosen key. The key number gives a kind, and the kind decides both the rows and the
 * moment when the form loads them; the 750 key form does the editing. The list form owns a data
 * module with one component for each titled key. Choosing one finds the table row of its number,
 * edits it in a modal form and posts it.
 */
#include "models/sharp3300/forms/EcrPrgSharp3300FuncKeysFm.h"

#include "models/sharp3300/Sharp3300Keys.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "platform/ui/QtText.h"

#include <QPointer>

namespace ecr {

namespace {

using O = TFuncKeyOption;
using K = TSharp3300FuncKeyKind;

using namespace funckey;

// "PLU 1" .. "PLU 20", six digits each from `off`.
void AddPlus(std::vector<O>& v, int off) {
    // The first 20 entries are control names and the next 20 their captions, so PLU i pairs entry
    // i with entry 20 + i. The list is static so that the character pointers passed on below stay
    // valid after this function returns.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 1; i <= 40; ++i)
            n.push_back(i <= 20 ? "edtPLU" + std::to_string(i) : "PLU " + std::to_string(i - 20));
        return n;
    }();
    for (int i = 0; i < 20; ++i)
        v.push_back(Whole(names[static_cast<size_t>(i)].c_str(), names[static_cast<size_t>(20 + i)].c_str(),
                          off + 6 * i, 6, 6));
}

// The tender kinds: no change due on cash, no closed GC file nor GLU / PBLU on
// employee charge.
std::vector<O> TenderRows(K kind) {
    return TenderOptions({.changeDue = kind != K::CashTender,
                          .closedGCAndGlu = kind != K::EmplChg,
                          .cat2And3 = true,
                          .kpOff = 22});
}

} // namespace

std::vector<TFuncKeyOption> Sharp3300FuncKeyOptions(int keyNumber) {
    std::vector<O> v;
    switch (const K kind = Sharp3300FuncKeyKind(keyNumber)) {
    case K::Percent:
        // Each place follows from the widths before it: the rate takes 0 to 5, HALO 6 to 11, then
        // entry type and sign start at 12, the tax deletes at 14 and the PLUs at 16. A shifted
        // offset would make the form read and overwrite another option's characters.
        v = {Num("edtRate", "Rate %", 0, 6, 2, 6), Num("edtHalo", "HALO %", 6, 6, 2, 6)};
        AddEntryTypeAndSign(v, 12);
        AddTaxDeletes(v, 14);
        AddPlus(v, 16);
        break;
    case K::Discount:
        // HALO has two characters here against six for percent, so each later group starts four
        // places earlier.
        v = {Num("edtAmount", "Amount", 0, 6, 2, 6), Whole("edtHalo", "HALO", 6, 2, 6)};
        AddEntryTypeAndSign(v, 8);
        AddTaxDeletes(v, 10);
        AddPlus(v, 12);
        break;
    case K::Conversion:
        v = {Num("edtRate", "Rate", 0, 8, 4)};
        break;
    case K::RaPo:
        v = {Whole("edtHalo", "Halo", 0, 2, 2)};
        break;
    case K::CashTender:
    case K::Tender:
    case K::EmplChg:
        v = TenderRows(kind);
        break;
    case K::Service:
        v = ServiceOptions(22);
        break;
    case K::EatIn:
        // No control covers the first four characters of this kind.
        AddTaxDeletes(v, 4);
        break;
    case K::CashInDrawer:
        v = {Num("edtHalo", "Halo", 0, 10, 2)};
        break;
    case K::CheckCashingHalo:
    case K::CheckChangeHalo:
        v = {Num("edtHalo", "Halo", 0, 8, 2)};
        break;
    case K::CheckCashingCat:
        v = {Pick("cbxCAT", "CAT", 0, 0, 8, {"Non-Compulsory", "CAT1 Compulsory"})};
        break;
    case K::Tip:
        v = {Num("edtRate", "Rate", 0, 6, 2), Whole("edtHalo", "HALO", 6, 2, 2)};
        break;
    case K::Gratuity:
        v = {Num("edtRate", "Rate", 0, 6, 2), Pick("cbxSign", "Sign", 6, 7, 1, {"+", "-"})};
        AddTaxDeletes(v, 8);
        break;
    case K::None:
        break;
    }
    return v;
}

namespace {

// Percent, discount and the tender kinds load on activation, the others when shown.
TFrmEcrPrgSharp750FuncKey::TLoadAt LoadAtOf(int keyNumber) {
    switch (Sharp3300FuncKeyKind(keyNumber)) {
    case K::Percent:
    case K::Discount:
    case K::CashTender:
    case K::EmplChg:
    case K::Tender:
    case K::Service:
    case K::EatIn:
        return TFrmEcrPrgSharp750FuncKey::TLoadAt::Activate;
    default:
        return TFrmEcrPrgSharp750FuncKey::TLoadAt::Show;
    }
}

} // namespace

TFrmEcrPrgSharp3300FuncKey::TFrmEcrPrgSharp3300FuncKey(QWidget* owner, int keyNumber)
    : TFrmEcrPrgSharp750FuncKey(owner, Sharp3300FuncKeyOptions(keyNumber), LoadAtOf(keyNumber)) {
    setObjectName("FrmEcrPrgSharp3300FuncKey");
}

// ---- data module ------------------------------------------------------------

TdmEcrPrgSharp3300FuncKeys::TdmEcrPrgSharp3300FuncKeys(QWidget* formOwner)
    : TdmEcrPrgSharpFuncKeys(formOwner) {
    for (int n = 1; n <= kSharp3300FuncKeyCount; ++n) {
        const std::string title = Sharp3300FuncKeyTitle(n);
        // Components are numbered by their place in the list and not by key number. As 23 and 24
        // have no title, key 25 becomes "FunctionKey23" but keeps 25 as its number for the table
        // lookup.
        if (!title.empty())
            AddKey(title, n, "FunctionKey" + std::to_string(keys_.size() + 1));
    }
}

void TdmEcrPrgSharp3300FuncKeys::FunctionKey1Maintain(TFunctionKey* sender) {
    if (!sender || !table_)
        return;
    // This also moves the table to the key's row, which the form then edits. A key without a row
    // is left alone, with no message.
    if (!table_->FindKey({TVariant(static_cast<int64_t>(sender->KeyNumber))}))
        return;
    // Checked before the table goes into edit, so an unsupported key does not leave its row open.
    if (Sharp3300FuncKeyKind(sender->KeyNumber) == K::None) {
        ShowMessage("Unsupported Option");
        return;
    }
    table_->Edit();
    // The form is a child of the owner, which may be destroyed while the modal loop runs. The
    // guarded pointer is then null and the delete below does nothing, instead of freeing the form
    // twice.
    QPointer<TFrmEcrPrgSharp3300FuncKey> form(new TFrmEcrPrgSharp3300FuncKey(formOwner_, sender->KeyNumber));
    form->InitMnt(nullptr, table_, source_);
    form->setWindowTitle(ToQ(sender->Title));
    form->exec();
    delete form.data();
    // If the form has already posted or cancelled the row, the table is no longer in edit and
    // there is nothing left to post.
    if (table_->State() == dsEdit || table_->State() == dsInsert)
        table_->Post();
}

// ---- list form --------------------------------------------------------------

TfrmEcrPrgSharp3300FuncKeys::TfrmEcrPrgSharp3300FuncKeys(QWidget* owner)
    : TFrmEcrPrgSharpFuncKeys(owner, {}) {
    setObjectName("frmEcrPrgSharp3300FuncKeys");
    // DataModule() casts to this type without a check, so the module set here must stay a
    // TdmEcrPrgSharp3300FuncKeys. Passing this form as owner makes it the parent of the key forms.
    SetDataModule(std::make_unique<TdmEcrPrgSharp3300FuncKeys>(this));
}

} // namespace ecr
