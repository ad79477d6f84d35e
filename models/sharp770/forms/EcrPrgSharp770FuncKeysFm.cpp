/*
 * Edits the packed "Options" characters of one function key through a single form class driven by
 * a list of field descriptions. Each kind form supplies only its list, its loading moment and the
 * fill for missing characters. Load unpacks the row into controls and keeps the image it read;
 * Save lays the controls' values over that image and writes it back whole. The data module picks
 * the form for a key's kind, puts the key's row into edit or insert state before showing the form,
 * and posts the row afterwards.
 */
#include "models/sharp770/forms/EcrPrgSharp770FuncKeysFm.h"

#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp750/forms/EcrPrgSharp750FuncKeyFm.h"
#include "models/sharp770/Sharp770Keys.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>

#include <algorithm>

namespace ecr {

// ---- kind form base ---------------------------------------------------------------------------

namespace {

constexpr int kFuncKeyRowHeight = 26;
using F = TFuncKeyOption;

// Gives a value with the lowest bits set: Mask(2) is 3. The count has to stay below 31 for the
// shift to fit an int.
int Mask(int bits) {
    return (1 << bits) - 1;
}

} // namespace

// Builds one control per visible field, top to bottom. Up to 14 fields stay in one column, where
// the 1000 serves as a limit that is not reached; 15 fields give (15 + 1) / 2 = 8 in the first
// column and 7 in the second.
TFrmEcrPrgSharp770FuncKey::TFrmEcrPrgSharp770FuncKey(QWidget* owner, std::vector<TFuncKeyOption> fields,
                                                     TLoadAt loadAt, char fill)
    : TFrmEcrPrgMntCtrlDtl(owner), fields_(std::move(fields)), loadAt_(loadAt), fill_(fill) {
    btnExport->hide();
    btnImport->hide();
    // Fields fill two columns when there are many.
    const int perColumn = fields_.size() > 14 ? static_cast<int>((fields_.size() + 1) / 2) : 1000;
    int y = 50, column = 0, row = 0;
    for (const F& f : fields_) {
        QWidget* control = funckey::AddControl(
            this, f, 12 + 360 * column, y,
            {.labelWidth = 160, .fieldLeft = 170, .listWidth = 170, .namedLabels = false});
        // A field without a control still takes a slot, since Load and Save pair controls_[i] with
        // fields_[i]. It uses up no row on the form.
        controls_.push_back(control);
        if (!control)
            continue;
        y += kFuncKeyRowHeight;
        if (++row == perColumn) {
            row = 0;
            ++column;
            y = 50;
        }
    }
    // The height follows the fuller column: 15 fields need 50 + 26 * 8 + 60 = 318 pixels. Fields
    // without a control are counted too.
    resize(column > 0 ? 740 : 380,
           50 + kFuncKeyRowHeight * std::min<int>(perColumn, static_cast<int>(fields_.size())) + 60);
}

// Starts from a full image of fill characters and copies the stored ones over its front, so a
// short value keeps the fill at its end and a long one is cut at kOptionsSize. Without an active
// table the controls show the fill alone.
void TFrmEcrPrgSharp770FuncKey::Load() {
    // An empty "Options" reads as the fill: numbers 0, texts empty.
    tEcrBuf image{};
    std::fill_n(image.begin(), kOptionsSize, fill_);
    if (tblToUse && tblToUse->Active()) {
        const TField& f = tblToUse->FieldByName("Options");
        const std::string bytes = f.IsNull() ? std::string() : f.AsBytes();
        std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), kOptionsSize), image.begin());
    }
    // Save starts from this copy, which is how characters and bits that no control covers survive
    // an edit.
    read_ = image;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const F& f = fields_[i];
        switch (f.kind) {
        case F::Number:
            // The digits carry no decimal point: 001250 with two decimals shows as 12.5. The cast
            // relies on the control having been made for this kind of field.
            static_cast<QLineEdit*>(controls_[i])
                ->setText(ToQ(FloatToStr(FromScaled(BcdStrToNum(image, f.off, f.len, false), f.decimals))));
            break;
        case F::BitsNumber:
            static_cast<QLineEdit*>(controls_[i])
                ->setText(QString::number(HexStrToBits(image, f.off, f.bit, f.len)));
            break;
        case F::Check:
            static_cast<QCheckBox*>(controls_[i])->setChecked(HexStrToBits(image, f.off, f.bit, 1) != 0);
            break;
        case F::Choice: {
            auto* c = static_cast<QComboBox*>(controls_[i]);
            const int v = HexStrToBits(image, f.off, f.bit, f.len);
            // A stored value beyond the list selects nothing: two bits can hold 3 while a list of
            // three entries ends at 2. Save then leaves those bits as they were, so an unlisted
            // value is not lost.
            c->setCurrentIndex(v < c->count() ? v : -1);
            break;
        }
        case F::Text:
            static_cast<QLineEdit*>(controls_[i])
                ->setText(ToQ(TextBeforeNul(HexStrToText(image, f.off, f.len, TTextCodes::Grave))));
            break;
        case F::ZeroByte:
            break;
        }
    }
}

// Packs the controls into a local copy of the image last read and touches the row only after the
// whole list has been converted. A value refused halfway therefore leaves no partly changed row.
void TFrmEcrPrgSharp770FuncKey::Save() {
    tEcrBuf image = read_;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const F& f = fields_[i];
        switch (f.kind) {
        case F::Number: {
            // With integerText the text is read as a whole number and the decimals are not
            // applied. Otherwise surplus decimals are dropped, not rounded: 12.999 with two
            // decimals is stored as 1299.
            const std::string s = FromQ(static_cast<QLineEdit*>(controls_[i])->text().trimmed());
            const std::int64_t value =
                f.integerText ? StrToInt64(s) : ToScaled(StrToFloat(s), f.decimals, TRounding::Truncate);
            NumToBcdStr(image, f.off, f.len, false, value); // too wide: refused, not cut
            break;
        }
        case F::Text:
            TextToHexStr(image, f.off, f.len, FromQ(static_cast<QLineEdit*>(controls_[i])->text()));
            break;
        case F::Check:
            BitsToHexStr(image, f.off, f.bit, 1, static_cast<QCheckBox*>(controls_[i])->isChecked() ? 1 : 0);
            break;
        case F::BitsNumber: {
            const std::string s = FromQ(static_cast<QLineEdit*>(controls_[i])->text().trimmed());
            BitsToHexStr(image, f.off, f.bit, f.len, static_cast<int>(StrToInt64(s))); // too wide: refused
            break;
        }
        case F::Choice: {
            const int index = static_cast<QComboBox*>(controls_[i])->currentIndex();
            // Index -1 means nothing is selected, and the bits keep what was read. The mask holds
            // the index within the field's width, so neighbouring bits stay untouched.
            if (index >= 0)
                BitsToHexStr(image, f.off, f.bit, f.len, index & Mask(f.len));
            break;
        }
        case F::ZeroByte:
            break; // shown nowhere: kept as read
        }
    }
    if (!tblToUse || !tblToUse->Active())
        return;
    // A field can be set only in edit or insert state. A row already opened by the data module
    // keeps its state, so a newly appended row stays an insert.
    if (tblToUse->State() == dsBrowse)
        tblToUse->Edit();
    // The length is passed explicitly because the image may contain NUL characters, at which a
    // plain C string would end.
    tblToUse->FieldByName("Options").SetAsBytes(std::string(image.data(), kOptionsSize));
}

// The show event loads for both settings of loadAt_; this setting only decides whether activation
// reads the row as well.
void TFrmEcrPrgSharp770FuncKey::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    if (loadAt_ == TLoadAt::Activate)
        Load();
}

void TFrmEcrPrgSharp770FuncKey::showEvent(QShowEvent* event) {
    TFrmEcrPrgMntCtrlDtl::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Loading then would overwrite what the user has typed.
    if (!event->spontaneous())
        Load();
}

void TFrmEcrPrgSharp770FuncKey::btnOKClick(QObject* sender) {
    Save(); // a conversion error leaves the form open and the row as it was
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- the kind forms ---------------------------------------------------------------------------

namespace {

using namespace funckey;

// Adds the tax fields under the same four control names for every kind that has them; the callers
// differ only in the position, such as 4 for tenders and 8 for gratuity.
void Taxes(std::vector<F>& fields, int off) {
    static const char* const names[] = {"chkTax1", "chkTax2", "chkTax3", "chkTax4"};
    AddTaxDeletes(fields, off, names);
}

// Percent and discount: rate, HALO, entry type and sign, taxes, twenty associated PLUs.
std::vector<F> ItemKey(bool percent) {
    static const char* names[20] = {"Edit1",  "Edit2",  "Edit3",  "Edit4",  "Edit5",  "Edit6",  "Edit7",
                                    "Edit8",  "Edit9",  "Edit10", "Edit11", "Edit12", "Edit13", "Edit14",
                                    "Edit15", "Edit16", "Edit17", "Edit18", "Edit19", "Edit20"};
    static const char* captions[20] = {"Assoc. PLU01", "Assoc. PLU02", "Assoc. PLU03", "Assoc. PLU04",
                                       "Assoc. PLU05", "Assoc. PLU06", "Assoc. PLU07", "Assoc. PLU08",
                                       "Assoc. PLU09", "Assoc. PLU10", "Assoc. PLU11", "Assoc. PLU12",
                                       "Assoc. PLU13", "Assoc. PLU14", "Assoc. PLU15", "Assoc. PLU16",
                                       "Assoc. PLU17", "Assoc. PLU18", "Assoc. PLU19", "Assoc. PLU20"};
    // The HALO is six digits for percent and two for discount, so everything behind it shifts by
    // four. Percent has its flags at 12, taxes at 14 and PLUs from 16; discount has them at 8, 10
    // and 12. The twentieth PLU of a percent key starts at 16 + 6 * 19 = 130.
    const int flags = percent ? 12 : 8, taxes = flags + 2, plus = flags + 4;
    std::vector<F> f = {percent ? Num("edtRate", "Rate %", 0, 6, 2, 6) : Num("edtRate", "Amount", 0, 6, 2, 6),
                        percent ? Num("edtHalo", "HALO %", 6, 6, 2, 6) : Num("edtHalo", "HALO", 6, 2, 0, 6),
                        Pick("cbxEntryType", "Entry Type", flags, 0, 1, {"Subtotal %", "Item %"}),
                        Pick("cbxSign", "Sign", flags, 7, 1, {"+", "-"})};
    Taxes(f, taxes);
    for (int n = 0; n < 20; ++n)
        f.push_back(Num(names[n], captions[n], plus + 6 * n, 6, 0, 6));
    return f;
}

// Cash, tender and employee charge: all rows, less those a kind lacks.
std::vector<F> TenderKey(bool changeDue, bool closedAndGlu) {
    const std::vector<const char*> cat = {"Not Transmit", "Dial", "Pre-Approval"};
    // Each field carries its own position, so leaving a row out does not move the others, and the
    // omitted bits are kept through Save. Character position 8 packs three choices into one byte:
    // CAT operation from bit 0, CAT 2 from bit 4 and CAT 3 from bit 6.
    std::vector<F> f = {Whole("edtHalo", "HALO", 0, 2, 2), Chk("cbxAmount", "Amount Entry Compulsory", 2, 0),
                        Chk("cbxDrawer", "Open Drawer", 2, 1)};
    if (changeDue)
        f.push_back(Chk("cbxChangeDue", "Change Due", 2, 4));
    f.push_back(Chk("cbxNonAdd", "Non Add Code Compulsory", 2, 5));
    f.push_back(Chk("cbxFooter", "Footer Print Compulsory", 2, 6));
    f.push_back(Chk("cbxBill", "Bill Print Compulsory", 2, 7));
    Taxes(f, 4);
    if (closedAndGlu)
        f.push_back(Chk("cbxClosedGC", "Closed GC File Retained", 6, 0));
    f.push_back(Chk("cbxFooterBill", "Footer Print On Bill Printer", 6, 2));
    f.push_back(Chk("cbxHeaderBill", "Header Print On Bill Printer", 6, 3));
    f.push_back(Chk("cbxShortAmount", "Short Amount Tender Enabled", 6, 4));
    if (closedAndGlu)
        f.push_back(Pick("cbxGLU", "GLU / PBLU", 6, 5, 2, {"Enable", "Inhibit", "Compulsory"}));
    f.push_back(Pick("cbxCAT", "CAT Operation", 8, 0, 2,
                     {"Non Compulsory", "CAT 1 Compulsory", "CAT 2 Compulsory", "CAT 3 Compulsory"}));
    f.push_back(Pick("cbxCat2", "CAT 2", 8, 4, 2, cat));
    f.push_back(Pick("cbxCat3", "CAT 3", 8, 6, 2, cat));
    f.push_back(Txt("edtCAT2Type", "CAT 2 Trans Type", 10, 6, 3));
    f.push_back(Txt("edtCAT3Type", "CAT 3 Trans Type", 16, 6, 3));
    f.push_back(Kp("edtKP2", "KP #2", 22, 0));
    f.push_back(Kp("edtKP1", "KP #1", 22, 4));
    f.push_back(Chk("cbxChit", "Chit Receipt", 24, 0));
    return f;
}

// The fill matters beyond display: Save writes the whole image, so positions that were missing and
// have no field are stored as '0' digits or as NULs, depending on the form.
constexpr char kZeroFill = '0';
constexpr char kNulFill = '\0';
using L = TFrmEcrPrgSharp770FuncKey::TLoadAt;

} // namespace

TFrmEcrPrgSharp770FuncKeyPercent::TFrmEcrPrgSharp770FuncKeyPercent(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(owner, ItemKey(true), L::Activate, kZeroFill) {}
TFrmEcrPrgSharp770FuncKeyDiscount::TFrmEcrPrgSharp770FuncKeyDiscount(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(owner, ItemKey(false), L::Activate, kZeroFill) {}
// Eight digits with four decimals: 00012500 is a rate of 1.25.
TfrmEcrPrgSharp770FuncKeyConversion::TfrmEcrPrgSharp770FuncKeyConversion(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(owner, {Num("edtRate", "Rate", 0, 8, 4)}, L::Show, kZeroFill) {}
TfrmEcrPrgSharp770FuncKeyRaPo::TfrmEcrPrgSharp770FuncKeyRaPo(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(owner, {Num("edtHalo", "Halo", 0, 2, 0, 2)}, L::Show, kZeroFill) {}
TfrmEcrPrgSharp770FuncKeyCashTender::TfrmEcrPrgSharp770FuncKeyCashTender(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(owner, TenderKey(false, true), L::Activate, kNulFill) {}
TfrmEcrPrgSharp770FuncKeyTender::TfrmEcrPrgSharp770FuncKeyTender(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(owner, TenderKey(true, true), L::Activate, kNulFill) {}
TfrmEcrPrgSharp770FuncKeyEmplChg::TfrmEcrPrgSharp770FuncKeyEmplChg(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(owner, TenderKey(true, false), L::Activate, kNulFill) {}
// The fields shown sit at the same positions as in the tender forms. The entry at 4 has no control
// and is carried through unchanged.
TfrmEcrPrgSharp770FuncKeyService::TfrmEcrPrgSharp770FuncKeyService(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(owner,
                                {Chk("cbxBill", "Bill Print Compulsory", 2, 7), Zero(4),
                                 Chk("cbxFooterBill", "Footer Print On Bill Printer", 6, 2),
                                 Chk("cbxHeaderBill", "Header Print On Bill Printer", 6, 3),
                                 Kp("edtKP2", "KP #2", 22, 0), Kp("edtKP1", "KP #1", 22, 4),
                                 Chk("cbxChit", "Chit Receipt", 24, 0)},
                                L::Activate, kNulFill) {}
TfrmEcrPrgSharp770FuncKeyEatIn::TfrmEcrPrgSharp770FuncKeyEatIn(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(
          owner,
          [] {
              // Taxes appends to an existing list, while the base constructor wants a finished
              // one, so a lambda called on the spot builds it.
              std::vector<F> f;
              Taxes(f, 4);
              return f;
          }(),
          L::Activate, kNulFill) {}
TfrmEcrPrgSharp770FuncKeyCaChkHalo::TfrmEcrPrgSharp770FuncKeyCaChkHalo(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(owner, {Num("edtHalo", "Halo", 0, 8, 2)}, L::Show, kNulFill) {}
// Two entries share a two-bit field, so a stored 2 or 3 shows no selection and is kept on saving.
TfrmEcrPrgSharp770FuncKeyCaChkCat::TfrmEcrPrgSharp770FuncKeyCaChkCat(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(owner,
                                {Pick("cbxCAT", "CAT Operation", 0, 0, 2, {"Non Compulsory", "Compulsory"})},
                                L::Activate, kZeroFill) {}
// All of these options share one byte: checks in bits 0 to 4 and the action code in bits 6 and 7.
// Bit 5 has no control and keeps its value.
TfrmEcrPrgSharp770FuncKeyCaChkCatF::TfrmEcrPrgSharp770FuncKeyCaChkCatF(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(
          owner,
          {Chk("cbxExpiration", "Expiration Print", 0, 0), Chk("cbxCardName", "Card holder Print", 0, 1),
           Chk("cbsSignature", "Signature Line Print", 0, 2),
           Chk("cbsCardNum", "Full Card Number Format", 0, 3), Chk("cbxCardPrint", "Card Number Print", 0, 4),
           Pick("cbsCat1Action", "CAT1 Action Code", 0, 6, 2, {"Not Transmit", "Dial", "Pre-Approval"})},
          L::Activate, kZeroFill) {}
TfrmEcrPrgSharp770FuncKeyCaChkCatr::TfrmEcrPrgSharp770FuncKeyCaChkCatr(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(owner, {Num("edtReceipt", "Number of Rcpt.", 0, 2, 0, 1)}, L::Activate,
                                kZeroFill) {}
TfrmEcrPrgSharp770FuncKeyChkChangeHalo::TfrmEcrPrgSharp770FuncKeyChkChangeHalo(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(owner, {Num("edtHalo", "Halo", 0, 8, 2)}, L::Show, kNulFill) {}
TfrmEcrPrgSharp770FuncKeyTip::TfrmEcrPrgSharp770FuncKeyTip(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(owner, {Num("edtRate", "Rate", 0, 6, 2), Num("edtHALO", "HALO", 6, 2, 0, 2)},
                                L::Show, kZeroFill) {}
TfrmEcrPrgSharp770FuncKeyGratuity::TfrmEcrPrgSharp770FuncKeyGratuity(QWidget* owner)
    : TFrmEcrPrgSharp770FuncKey(
          owner,
          [] {
              // The sign is the top bit of the byte at 6, directly behind the six rate digits; the
              // taxes follow at 8.
              std::vector<F> f = {Num("edtRate", "Rate", 0, 6, 2),
                                  Pick("cbxSign", "Sign", 6, 7, 1, {"+", "-"})};
              Taxes(f, 8);
              return f;
          }(),
          L::Show, kNulFill) {}

// ---- data module ------------------------------------------------------------------------------

namespace {

// Returns every kind form as the common base type, so the switch in MakeKeyForm can hand out
// unrelated form classes.
template <class Form> TFrmEcrPrgMntCtrlDtl* Make(QWidget* owner, TTable* table, TDataSource* source) {
    return TFrmEcrPrgMnt::CreateMnt<Form>(owner, nullptr, table, source);
}

} // namespace

TdmEcrPrgSharp770FuncKeys::TdmEcrPrgSharp770FuncKeys(QWidget* formOwner) : TdmEcrPrgSharpFuncKeys(formOwner) {
    // A skipped number leaves a gap and does not renumber the keys behind it, so the number in a
    // component's name is the key number stored in the table.
    for (int n = 1; n <= kSharp770FuncKeyCount; ++n) {
        const std::string title = Sharp770FuncKeyTitle(n);
        if (!title.empty()) // 23 and 24 have no component
            AddKey(title, n, "FunctionKey" + std::to_string(n));
    }
}

// Turns a key number into its kind and the kind into a form bound to the shared table. CID keys
// use the 750's form. The kind None yields nullptr, which FunctionKey1Maintain rules out before
// calling.
TFrmEcrPrgMntCtrlDtl* TdmEcrPrgSharp770FuncKeys::MakeKeyForm(int keyNumber) {
    using K = TSharp770FuncKeyKind;
    QWidget* o = formOwner_;
    switch (Sharp770FuncKeyKind(keyNumber)) {
    case K::Percent:
        return Make<TFrmEcrPrgSharp770FuncKeyPercent>(o, table_, source_);
    case K::Discount:
        return Make<TFrmEcrPrgSharp770FuncKeyDiscount>(o, table_, source_);
    case K::Conversion:
        return Make<TfrmEcrPrgSharp770FuncKeyConversion>(o, table_, source_);
    case K::RaPo:
        return Make<TfrmEcrPrgSharp770FuncKeyRaPo>(o, table_, source_);
    case K::CashTender:
        return Make<TfrmEcrPrgSharp770FuncKeyCashTender>(o, table_, source_);
    case K::Tender:
        return Make<TfrmEcrPrgSharp770FuncKeyTender>(o, table_, source_);
    case K::EmplChg:
        return Make<TfrmEcrPrgSharp770FuncKeyEmplChg>(o, table_, source_);
    case K::Service:
        return Make<TfrmEcrPrgSharp770FuncKeyService>(o, table_, source_);
    case K::EatIn:
        return Make<TfrmEcrPrgSharp770FuncKeyEatIn>(o, table_, source_);
    case K::CID:
        return Make<TfrmEcrPrgSharp750FuncKeyCID>(o, table_, source_);
    case K::CaChkHalo:
        return Make<TfrmEcrPrgSharp770FuncKeyCaChkHalo>(o, table_, source_);
    case K::CaChkCat:
        return Make<TfrmEcrPrgSharp770FuncKeyCaChkCat>(o, table_, source_);
    case K::CaChkCatF:
        return Make<TfrmEcrPrgSharp770FuncKeyCaChkCatF>(o, table_, source_);
    case K::CaChkCatr:
        return Make<TfrmEcrPrgSharp770FuncKeyCaChkCatr>(o, table_, source_);
    case K::ChkChangeHalo:
        return Make<TfrmEcrPrgSharp770FuncKeyChkChangeHalo>(o, table_, source_);
    case K::Tip:
        return Make<TfrmEcrPrgSharp770FuncKeyTip>(o, table_, source_);
    case K::Gratuity:
        return Make<TfrmEcrPrgSharp770FuncKeyGratuity>(o, table_, source_);
    case K::None:
        break;
    }
    return nullptr;
}

// Takes the key from the sender's number, not from the 1 in its own name, so it can handle any
// key.
void TdmEcrPrgSharp770FuncKeys::FunctionKey1Maintain(TFunctionKey* sender) {
    if (!sender || !table_)
        return;
    // This test has to come before a form is made, because the pointer from MakeKeyForm is used
    // below without a null check.
    if (Sharp770FuncKeyKind(sender->KeyNumber) == TSharp770FuncKeyKind::None) {
        ShowMessage("Unsupported Option");
        return;
    }
    // Posts a pending change first, since Locate moves the table to another row.
    if (table_->State() == dsEdit || table_->State() == dsInsert)
        table_->Post();
    if (table_->Locate("Key Number", {TVariant(sender->KeyNumber)})) {
        table_->Edit();
    } else {
        // Before the first receive the key has no row: it gets one of its own.
        table_->Append();
        table_->FieldByName("Key Number").SetAsInteger(sender->KeyNumber);
        // The new row gets a full set of '0' digits, so Load reads these and the form's own fill
        // does not come into play.
        table_->FieldByName("Options").SetAsBytes(std::string(kSharp770FuncKeyOptionsSize, '0'));
    }
    // QPointer turns null if the form is destroyed while exec runs, and deleting null does
    // nothing, so the form cannot be deleted twice.
    QPointer<TFrmEcrPrgMntCtrlDtl> form(MakeKeyForm(sender->KeyNumber));
    form->setWindowTitle(ToQ(sender->Title));
    form->exec();
    delete form.data();
    // The form worked on this same table, so its state is tested again before posting.
    if (table_->State() == dsEdit || table_->State() == dsInsert)
        table_->Post();
}

// ---- list form --------------------------------------------------------------------------------

TfrmEcrPrgSharp770FuncKeys::TfrmEcrPrgSharp770FuncKeys(QWidget* owner)
    : TFrmEcrPrgSharpFuncKeys(
          owner,
          {.width = 320, .height = 440, .top = 50, .listWidth = 190, .listHeight = 370, .buttonWidth = 90}) {
    setObjectName("frmEcrPrgSharp770FuncKeys");
    // The list form owns the data module and is also passed to it as the owner for the key forms
    // it opens.
    SetDataModule(std::make_unique<TdmEcrPrgSharp770FuncKeys>(this));
}

void RegisterSharp770FuncKeysForms() {
    // The form is registered under this text, which does not follow if the class is renamed.
    RegisterMntFormClass<TfrmEcrPrgSharp770FuncKeys>("TfrmEcrPrgSharp770FuncKeys");
}

} // namespace ecr
