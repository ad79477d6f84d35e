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

O Num(const char* name, const char* caption, int off, int len, int decimals, int maxLength = 0) {
    O o;
    o.kind = O::Number;
    o.name = name;
    o.caption = caption;
    o.off = off;
    o.len = len;
    o.decimals = decimals;
    o.maxLength = maxLength;
    return o;
}

O Whole(const char* name, const char* caption, int off, int len, int maxLength) {
    O o = Num(name, caption, off, len, 0, maxLength);
    o.integerText = true;
    return o;
}

O Chk(const char* name, const char* caption, int off, int bit, bool inverted = false) {
    O o;
    o.kind = O::Check;
    o.name = name;
    o.caption = caption;
    o.off = off;
    o.bit = bit;
    o.inverted = inverted;
    return o;
}

O Pick(const char* name, const char* caption, int off, int bit, int count, std::vector<const char*> items) {
    O o;
    o.kind = O::Choice;
    o.name = name;
    o.caption = caption;
    o.off = off;
    o.bit = bit;
    o.len = count;
    o.items = std::move(items);
    return o;
}

O Kp(const char* name, const char* caption, int off, int bit) {
    O o;
    o.kind = O::BitsNumber;
    o.name = name;
    o.caption = caption;
    o.off = off;
    o.bit = bit;
    o.len = 4;
    o.maxLength = 1;
    return o;
}

void AddTaxDeletes(std::vector<O>& v, int off) {
    static constexpr const char* kNames[] = {"chkTaxable1Delete", "chkTaxable2Delete", "chkTaxable3Delete",
                                             "chkTaxable4Delete"};
    static constexpr const char* kCaptions[] = {"Taxable 1 Delete", "Taxable 2 Delete", "Taxable 3 Delete",
                                                "Taxable 4 Delete"};
    for (int i = 0; i < 4; ++i)
        v.push_back(Chk(kNames[i], kCaptions[i], off, i));
}

void AddEntryTypeAndSign(std::vector<O>& v, int off) {
    v.push_back(Pick("cbxEntryType", "Entry Type", off, 0, 1, {"Subtotal %", "Item %"}));
    v.push_back(Pick("cbxSign", "Sign", off, 7, 1, {"+", "-"}));
}

// "PLU 1" .. "PLU 20", six digits each from `off`.
void AddPlus(std::vector<O>& v, int off) {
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

void AddKpAndChit(std::vector<O>& v) {
    v.push_back(Kp("edtKP1", "KP #1", 22, 4));
    v.push_back(Kp("edtKP2", "KP #2", 22, 0));
    v.push_back(Chk("chkChitReceipt", "Chit Receipt", 24, 0));
}

std::vector<O> TenderOptions(K kind) {
    std::vector<O> v = {Whole("edtHalo", "HALO", 0, 2, 2),
                        Chk("chkAmountEntryCompulsory", "Amount Entry Compulsory", 2, 0),
                        Chk("chkOpenDrawer", "Open Drawer", 2, 1, true)};
    if (kind != K::CashTender)
        v.push_back(Chk("chkChangeDue", "Change Due", 2, 4));
    v.push_back(Chk("chkNonAddCodeCompulsory", "Non Add Code Compulsory", 2, 5));
    v.push_back(Chk("chkFooterPrintCompulsory", "Footer Print Compulsory", 2, 6));
    v.push_back(Chk("chkBillPrintCompulsory", "Bill Print Compulsory", 2, 7));
    AddTaxDeletes(v, 4);
    if (kind != K::EmplChg)
        v.push_back(Chk("chkClosedGCFileRetained", "Closed GC File Retained", 6, 0));
    v.push_back(Chk("chkFooterPrintOnBillPrinter", "Footer Print On Bill Printer", 6, 2));
    v.push_back(Chk("chkHeaderPrintOnBillPrinter", "Header Print On Bill Printer", 6, 3));
    v.push_back(Chk("chkShortAmountTenderEnabled", "Short Amount Tender Enabled", 6, 4, true));
    if (kind != K::EmplChg)
        v.push_back(Pick("cbxGluPblu", "GLU / PBLU", 6, 5, 2, {"Enable", "Inhibit", "Compulsory"}));
    v.push_back(Pick("cbxCatOperation", "CAT Operation", 8, 0, 2,
                     {"Non Compulsory", "CAT 1 Compulsory", "CAT 2 Compulsory", "CAT 3 Compulsory"}));
    v.push_back(Pick("cbxCat2", "CAT 2", 8, 4, 2, {"Not Transmit", "Dial", "Pre-Approval"}));
    v.push_back(Pick("cbxCat3", "CAT 3", 8, 6, 2, {"Not Transmit", "Dial", "Pre-Approval"}));
    AddKpAndChit(v);
    return v;
}

} // namespace

std::vector<TFuncKeyOption> Sharp3300FuncKeyOptions(int keyNumber) {
    std::vector<O> v;
    switch (const K kind = Sharp3300FuncKeyKind(keyNumber)) {
    case K::Percent:
        v = {Num("edtRate", "Rate %", 0, 6, 2, 6), Num("edtHalo", "HALO %", 6, 6, 2, 6)};
        AddEntryTypeAndSign(v, 12);
        AddTaxDeletes(v, 14);
        AddPlus(v, 16);
        break;
    case K::Discount:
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
        v = TenderOptions(kind);
        break;
    case K::Service:
        v = {Chk("chkBillPrintCompulsory", "Bill Print Compulsory", 2, 7),
             Chk("chkFooterPrintOnBillPrinter", "Footer Print On Bill Printer", 6, 2),
             Chk("chkHeaderPrintOnBillPrinter", "Header Print On Bill Printer", 6, 3)};
        AddKpAndChit(v);
        break;
    case K::EatIn:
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

TdmEcrPrgSharp3300FuncKeys::TdmEcrPrgSharp3300FuncKeys(QWidget* formOwner) : TdmEcrPrgSharpFuncKeys(formOwner) {
    for (int n = 1; n <= kSharp3300FuncKeyCount; ++n) {
        const std::string title = Sharp3300FuncKeyTitle(n);
        if (!title.empty())
            AddKey(title, n, "FunctionKey" + std::to_string(keys_.size() + 1));
    }
}

void TdmEcrPrgSharp3300FuncKeys::FunctionKey1Maintain(TFunctionKey* sender) {
    if (!sender || !table_)
        return;
    if (!table_->FindKey({TVariant(static_cast<int64_t>(sender->KeyNumber))}))
        return;
    if (Sharp3300FuncKeyKind(sender->KeyNumber) == K::None) {
        ShowMessage("Unsupported Option");
        return;
    }
    table_->Edit();
    QPointer<TFrmEcrPrgSharp3300FuncKey> form(new TFrmEcrPrgSharp3300FuncKey(formOwner_, sender->KeyNumber));
    form->InitMnt(nullptr, table_, source_);
    form->setWindowTitle(ToQ(sender->Title));
    form->exec();
    delete form.data();
    if (table_->State() == dsEdit || table_->State() == dsInsert)
        table_->Post();
}

// ---- list form --------------------------------------------------------------

TfrmEcrPrgSharp3300FuncKeys::TfrmEcrPrgSharp3300FuncKeys(QWidget* owner) : TFrmEcrPrgSharpFuncKeys(owner, {}) {
    setObjectName("frmEcrPrgSharp3300FuncKeys");
    SetDataModule(std::make_unique<TdmEcrPrgSharp3300FuncKeys>(this));
}

} // namespace ecr
