/*
 * Edits the "Options" field of a function key, a fixed-size character image with numbers, bit
 * groups and texts at fixed offsets. Each key form is little more than a list of option rows: the
 * base constructor makes a control for each row, Load fills the controls from the record, and
 * Store writes them over the image last read. options_ and controls_ are matched by index, so they
 * must keep the same length and order. Load has to run before Store, since Store starts from
 * read_; a form's TLoadAt value decides when that happens.
 */
#include "models/sharp750/forms/EcrPrgSharp750FuncKeyFm.h"

#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/QtText.h"

#include <QShowEvent>

#include <algorithm>

namespace ecr {

// ---- option image -----------------------------------------------------------

TFuncKeyOptionImage::TFuncKeyOptionImage(const std::string& bytes) {
    // Starting from '0' characters makes an empty or short field read as zeros in the part it
    // lacks. NUL characters are turned into '0' as well, and bytes beyond kSize are ignored.
    buf_.fill('0');
    const size_t n = std::min<size_t>(bytes.size(), kSize);
    for (size_t i = 0; i < n; ++i)
        buf_[i] = bytes[i] == '\0' ? '0' : bytes[i];
}

std::int64_t TFuncKeyOptionImage::Bcd(int off, int len) const {
    return BcdStrToNum(buf_, off, len, false);
}

void TFuncKeyOptionImage::SetBcd(int off, int len, std::int64_t value) {
    NumToBcdStr(buf_, off, len, false, value); // too wide: refused, not cut
}

// The offset counts characters of the image, not bytes. The rows below step it by two and use bits
// 0 to 7, so one byte is two hex characters.
int TFuncKeyOptionImage::Bits(int off, int firstBit, int count) const {
    return HexStrToBits(buf_, off, firstBit, count);
}

void TFuncKeyOptionImage::SetBits(int off, int firstBit, int count, int value) {
    BitsToHexStr(buf_, off, firstBit, count, value); // too wide: refused, not cut
}

// The length counts hex characters, two for each character of text: a length of 6 gives at most 3.
// The text ends at the first NUL.
std::string TFuncKeyOptionImage::TextAt(int off, int len) const {
    return TextBeforeNul(HexStrToText(buf_, off, len, TTextCodes::Grave));
}

void TFuncKeyOptionImage::SetText(int off, int len, const std::string& value) {
    TextToHexStr(buf_, off, len, value);
}

std::string TFuncKeyOptionImage::Text() const {
    return std::string(buf_.data(), kSize);
}

// ---- key form base ----------------------------------------------------------

namespace {

constexpr int kFuncKeyRowHeight = 26;

// A shown number: the platform's float text of units / 10^decimals.
QString NumberText(std::int64_t units, int decimals) {
    return ToQ(FloatToStr(FromScaled(units, decimals)));
}

// The inverse of NumberText. An integerText row is parsed as a whole number; the others are scaled
// and cut, not rounded, so with two decimals 1.239 becomes 123 units.
std::int64_t NumberFromText(const QString& text, const TFuncKeyOption& o) {
    const std::string s = FromQ(text.trimmed());
    if (o.integerText)
        return StrToInt64(s);
    return ToScaled(StrToFloat(s), o.decimals, TRounding::Truncate);
}

} // namespace

// Takes over the rows and creates their controls top down in list order. A ZeroByte row adds a
// null pointer to controls_, which keeps the indexes of the two lists equal.
TFrmEcrPrgSharp750FuncKey::TFrmEcrPrgSharp750FuncKey(QWidget* owner, std::vector<TFuncKeyOption> options,
                                                     TLoadAt loadAt)
    : TFrmEcrPrgMntCtrlDtl(owner), options_(std::move(options)), loadAt_(loadAt) {
    btnExport->hide();
    btnImport->hide();
    int y = 12;
    for (const TFuncKeyOption& o : options_) {
        controls_.push_back(funckey::AddControl(this, o, 12, y, {}));
        y += kFuncKeyRowHeight;
    }
    resize(360, y + 60);
}

// Without an open table, or with a null field, the controls show an all-zero image.
void TFrmEcrPrgSharp750FuncKey::Load() {
    TFuncKeyOptionImage image;
    if (tblToUse && tblToUse->Active()) {
        TField& f = tblToUse->FieldByName("Options");
        image = TFuncKeyOptionImage(f.IsNull() ? std::string() : f.AsBytes());
    }
    // Kept whole, so that Store can carry over the bits no row of this form covers.
    read_ = image;
    for (size_t i = 0; i < options_.size(); ++i) {
        const TFuncKeyOption& o = options_[i];
        switch (o.kind) {
        case TFuncKeyOption::Number:
            // The casts in Load and Store rely on AddControl: a check row has a QCheckBox, a
            // choice row a QComboBox, and number, bits and text rows a QLineEdit. A new kind has
            // to be added in all three places.
            static_cast<QLineEdit*>(controls_[i])->setText(NumberText(image.Bcd(o.off, o.len), o.decimals));
            break;
        case TFuncKeyOption::BitsNumber:
            static_cast<QLineEdit*>(controls_[i])->setText(QString::number(image.Bits(o.off, o.bit, o.len)));
            break;
        case TFuncKeyOption::Check:
            // An inverted row shows the opposite of its bit: "Open Drawer" is ticked when the bit
            // is 0.
            static_cast<QCheckBox*>(controls_[i])
                ->setChecked((image.Bits(o.off, o.bit, 1) != 0) != o.inverted);
            break;
        case TFuncKeyOption::Choice: {
            auto* c = static_cast<QComboBox*>(controls_[i]);
            const int v = image.Bits(o.off, o.bit, o.len);
            // A bit group can hold more values than the list has items. Two bits with three items
            // leave the value 3 without one, and the box then shows no selection.
            c->setCurrentIndex(v < c->count() ? v : -1);
            break;
        }
        case TFuncKeyOption::Text:
            static_cast<QLineEdit*>(controls_[i])->setText(ToQ(image.TextAt(o.off, o.len)));
            break;
        case TFuncKeyOption::ZeroByte:
            break;
        }
    }
}

// Builds the complete new image before touching the table, so a text that fails to convert or a
// value that is refused leaves the record as it was. The result is put into the field but not
// posted here.
void TFrmEcrPrgSharp750FuncKey::Store() {
    TFuncKeyOptionImage image = read_;
    for (size_t i = 0; i < options_.size(); ++i) {
        const TFuncKeyOption& o = options_[i];
        switch (o.kind) {
        case TFuncKeyOption::Number:
            image.SetBcd(o.off, o.len, NumberFromText(static_cast<QLineEdit*>(controls_[i])->text(), o));
            break;
        case TFuncKeyOption::BitsNumber:
            image.SetBits(
                o.off, o.bit, o.len,
                static_cast<int>(StrToInt64(FromQ(static_cast<QLineEdit*>(controls_[i])->text().trimmed()))));
            break;
        case TFuncKeyOption::Check:
            // Applies the same inversion as Load: a ticked inverted row writes 0, an unticked one
            // 1.
            image.SetBits(o.off, o.bit, 1,
                          static_cast<QCheckBox*>(controls_[i])->isChecked() != o.inverted ? 1 : 0);
            break;
        case TFuncKeyOption::Choice: {
            // No choice: the read value has no item, and stays.
            const int index = static_cast<QComboBox*>(controls_[i])->currentIndex();
            if (index >= 0)
                image.SetBits(o.off, o.bit, o.len, index);
            break;
        }
        case TFuncKeyOption::Text:
            image.SetText(o.off, o.len, FromQ(static_cast<QLineEdit*>(controls_[i])->text()));
            break;
        case TFuncKeyOption::ZeroByte:
            break; // shown nowhere: kept as read
        }
    }
    if (!tblToUse || !tblToUse->Active())
        return;
    // Edit is needed only from browse state; a record already in edit or insert state goes on as
    // it is.
    if (tblToUse->State() == dsBrowse)
        tblToUse->Edit();
    tblToUse->FieldByName("Options").SetAsBytes(image.Text());
}

void TFrmEcrPrgSharp750FuncKey::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    if (loadAt_ == TLoadAt::Activate)
        Load();
}

void TFrmEcrPrgSharp750FuncKey::showEvent(QShowEvent* event) {
    TFrmEcrPrgMntCtrlDtl::showEvent(event);
    // The forms that load on activation also load when shown, so that they
    // are never shown empty where the window is not activated.
    if (event->spontaneous())
        return;
    // A spontaneous show, such as a restored window, has returned above, so it does not reload the
    // controls over what the user has typed.
    Load();
    // Writes the image straight back, so just opening such a form puts a browsed record into edit
    // mode and gives a null or short field its full size.
    if (loadAt_ == TLoadAt::ShowAndStore)
        Store();
}

void TFrmEcrPrgSharp750FuncKey::btnOKClick(QObject* sender) {
    Store(); // a conversion error leaves the form open
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- option rows ------------------------------------------------------------

namespace funckey {

using O = TFuncKeyOption;

namespace {

// Sets what all kinds share; the remaining members keep their defaults until the caller fills
// those its kind uses.
O Row(O::Kind kind, const char* name, const char* caption, int off) {
    O o;
    o.kind = kind;
    o.name = name;
    o.caption = caption;
    o.off = off;
    return o;
}

} // namespace

// A decimal number of len digits with an implied point: with two decimals, 12.5 is held as 1250
// units. A maxLength of 0 leaves the limit to AddControl.
O Num(const char* name, const char* caption, int off, int len, int decimals, int maxLength) {
    O o = Row(O::Number, name, caption, off);
    o.len = len;
    o.decimals = decimals;
    o.maxLength = maxLength;
    return o;
}

// Differs from Num with no decimals in how text is read: a fraction is not accepted here, while
// Num would cut it off.
O Whole(const char* name, const char* caption, int off, int len, int maxLength) {
    O o = Num(name, caption, off, len, 0, maxLength);
    o.integerText = true;
    return o;
}

O Chk(const char* name, const char* caption, int off, int bit, bool inverted) {
    O o = Row(O::Check, name, caption, off);
    o.bit = bit;
    o.inverted = inverted;
    return o;
}

// The item's index is the stored value, so the order of items is part of the record format. count
// is the number of bits, and 2 bits have room for four items.
O Pick(const char* name, const char* caption, int off, int bit, int count, std::vector<const char*> items) {
    O o = Row(O::Choice, name, caption, off);
    o.bit = bit;
    o.len = count;
    o.items = std::move(items);
    return o;
}

// A four-bit number whose field takes one character, so a typed digit fits.
O Kp(const char* name, const char* caption, int off, int bit) {
    O o = Row(O::BitsNumber, name, caption, off);
    o.bit = bit;
    o.len = 4;
    o.maxLength = 1;
    return o;
}

// len counts image characters and maxLength typed ones. With two hex characters for each typed
// one, len is twice maxLength, as in 6 and 3.
O Txt(const char* name, const char* caption, int off, int len, int maxLength) {
    O o = Row(O::Text, name, caption, off);
    o.len = len;
    o.maxLength = maxLength;
    return o;
}

// Gets neither name nor caption, because no control is made for it.
O Zero(int off) {
    return Row(O::ZeroByte, "", "", off);
}

// Uses bits 0 to 3 of one byte for taxes 1 to 4. A caller that passes its own names must supply
// four of them; null takes the default ones.
void AddTaxDeletes(std::vector<O>& v, int off, const char* const* names) {
    static constexpr const char* kNames[] = {"chkTaxable1Delete", "chkTaxable2Delete", "chkTaxable3Delete",
                                             "chkTaxable4Delete"};
    static constexpr const char* kCaptions[] = {"Taxable 1 Delete", "Taxable 2 Delete", "Taxable 3 Delete",
                                                "Taxable 4 Delete"};
    for (int i = 0; i < 4; ++i)
        v.push_back(Chk((names ? names : kNames)[i], kCaptions[i], off, i));
}

// Creates the control for one row, with a label beside it unless it is a check box, which carries
// its own caption. The form becomes the parent and owns both. A ZeroByte row returns null, so
// callers must allow for that.
QWidget* AddControl(QWidget* form, const O& o, int left, int y, const TRowLook& look) {
    QWidget* control = nullptr;
    if (o.kind == O::ZeroByte)
        return nullptr;
    if (o.kind == O::Check) {
        auto* c = new QCheckBox(QString::fromLatin1(o.caption), form);
        c->setGeometry(left, y, 300, 20);
        control = c;
    } else {
        auto* l = new QLabel(QString::fromLatin1(o.caption), form);
        // Swaps the three-letter prefix of the control's name: edtHalo gets the label lblHalo.
        if (look.namedLabels)
            l->setObjectName(QString("lbl") + QString::fromLatin1(o.name).mid(3));
        l->setGeometry(left, y + 3, look.labelWidth, 16);
        if (o.kind == O::Choice) {
            auto* c = new QComboBox(form);
            for (const char* item : o.items)
                c->addItem(QString::fromLatin1(item));
            c->setGeometry(left + look.fieldLeft, y, look.listWidth, 22);
            control = c;
        } else {
            auto* e = new QLineEdit(form);
            // A number takes no more characters than its field holds (its digits and a point).
            int maxLength = o.maxLength;
            if (o.kind == O::Number) {
                // Six digits with two decimals need 7 characters. A row limit can only lower this:
                // 6 stays 6, but a limit of 6 on a two-digit whole number becomes 2.
                const int holds = o.len + (o.decimals > 0 ? 1 : 0);
                maxLength = maxLength > 0 ? std::min(maxLength, holds) : holds;
            }
            if (maxLength > 0)
                e->setMaxLength(maxLength);
            e->setGeometry(left + look.fieldLeft, y, 120, 22);
            control = e;
        }
    }
    control->setObjectName(QString::fromLatin1(o.name));
    return control;
}

// Both choices share one byte, entry type in bit 0 and sign in bit 7, so each is written without
// disturbing the other.
void AddEntryTypeAndSign(std::vector<O>& v, int off) {
    v.push_back(Pick("cbxEntryType", "Entry Type", off, 0, 1, {"Subtotal %", "Item %"}));
    v.push_back(Pick("cbxSign", "Sign", off, 7, 1, {"+", "-"}));
}

// Takes four characters from off: the first byte holds KP #1 in bits 4 to 7 and KP #2 in bits 0 to
// 3, and the next holds the chit flag in bit 0.
void AddKpAndChit(std::vector<O>& v, int off) {
    v.push_back(Kp("edtKP1", "KP #1", off, 4));
    v.push_back(Kp("edtKP2", "KP #2", off, 0));
    v.push_back(Chk("chkChitReceipt", "Chit Receipt", off + 2, 0));
}

// Lists the rows tender keys share; the flags in rows leave some out. Leaving a row out does not
// move the others, as offsets are absolute, and its bits pass through Store unchanged.
std::vector<O> TenderOptions(const TTenderRows& rows) {
    std::vector<O> v = {Whole("edtHalo", "HALO", 0, 2, 2),
                        Chk("chkAmountEntryCompulsory", "Amount Entry Compulsory", 2, 0),
                        Chk("chkOpenDrawer", "Open Drawer", 2, 1, true)};
    if (rows.changeDue)
        v.push_back(Chk("chkChangeDue", "Change Due", 2, 4));
    v.push_back(Chk("chkNonAddCodeCompulsory", "Non Add Code Compulsory", 2, 5));
    v.push_back(Chk("chkFooterPrintCompulsory", "Footer Print Compulsory", 2, 6));
    v.push_back(Chk("chkBillPrintCompulsory", "Bill Print Compulsory", 2, 7));
    AddTaxDeletes(v, 4);
    if (rows.closedGCAndGlu)
        v.push_back(Chk("chkClosedGCFileRetained", "Closed GC File Retained", 6, 0));
    v.push_back(Chk("chkFooterPrintOnBillPrinter", "Footer Print On Bill Printer", 6, 2));
    v.push_back(Chk("chkHeaderPrintOnBillPrinter", "Header Print On Bill Printer", 6, 3));
    v.push_back(Chk("chkShortAmountTenderEnabled", "Short Amount Tender Enabled", 6, 4, true));
    // Bits 5 and 6 with three items, so a stored 3 shows as no selection and is kept.
    if (rows.closedGCAndGlu)
        v.push_back(Pick("cbxGluPblu", "GLU / PBLU", 6, 5, 2, {"Enable", "Inhibit", "Compulsory"}));
    // Four items use up every value of two bits, so this box always finds an item for what it
    // reads.
    v.push_back(Pick("cbxCatOperation", "CAT Operation", 8, 0, 2,
                     {"Non Compulsory", "CAT 1 Compulsory", "CAT 2 Compulsory", "CAT 3 Compulsory"}));
    if (rows.cat2And3) {
        v.push_back(Pick("cbxCat2", "CAT 2", 8, 4, 2, {"Not Transmit", "Dial", "Pre-Approval"}));
        v.push_back(Pick("cbxCat3", "CAT 3", 8, 6, 2, {"Not Transmit", "Dial", "Pre-Approval"}));
        // The two texts fill characters 10 to 15 and 16 to 21, so rows.kpOff must lie clear of
        // both when they are shown.
        v.push_back(Txt("edtCat2TransType", "CAT 2 Trans Type", 10, 6, 3));
        v.push_back(Txt("edtCat3TransType", "CAT 3 Trans Type", 16, 6, 3));
    }
    AddKpAndChit(v, rows.kpOff);
    return v;
}

// Uses the tender layout's offsets for the three print flags. Without the CAT texts, the KP block
// can start as early as character 10.
std::vector<O> ServiceOptions(int kpOff) {
    std::vector<O> v = {Chk("chkBillPrintCompulsory", "Bill Print Compulsory", 2, 7),
                        Chk("chkFooterPrintOnBillPrinter", "Footer Print On Bill Printer", 6, 2),
                        Chk("chkHeaderPrintOnBillPrinter", "Header Print On Bill Printer", 6, 3)};
    AddKpAndChit(v, kpOff);
    return v;
}

} // namespace funckey

// ---- the key forms ----------------------------------------------------------

namespace {

using O = TFuncKeyOption;
using namespace funckey;

// Rate takes characters 0 to 5 and HALO 6 to 11, which puts the entry type and sign at 12 and the
// tax flags at 14.
std::vector<O> PercentOptions() {
    std::vector<O> v = {Num("edtRate", "Rate %", 0, 6, 2, 6), Num("edtHalo", "HALO %", 6, 6, 2, 6)};
    AddEntryTypeAndSign(v, 12);
    AddTaxDeletes(v, 14);
    return v;
}

// HALO is two whole digits here, not six with decimals, so the following bytes start at 8 and 10,
// four characters earlier than in the percent layout.
std::vector<O> DiscountOptions() {
    std::vector<O> v = {Num("edtAmount", "Amount", 0, 6, 2, 6), Num("edtHalo", "HALO", 6, 2, 0, 6)};
    AddEntryTypeAndSign(v, 8);
    AddTaxDeletes(v, 10);
    return v;
}

// The tax flags sit at 4 as in the tender layout; the rest of the image is not shown and stays as
// read.
std::vector<O> EatInOptions() {
    std::vector<O> v;
    AddTaxDeletes(v, 4);
    return v;
}

// The rate field takes three characters, such as 7.5, though six digits are stored. Bit 0 of the
// sign byte has no row here and is carried over.
std::vector<O> GratuityOptions() {
    std::vector<O> v = {Num("edtRate", "Rate", 0, 6, 2, 3), Pick("cbxSign", "Sign", 6, 7, 1, {"+", "-"})};
    AddTaxDeletes(v, 8);
    return v;
}

using L = TFrmEcrPrgSharp750FuncKey::TLoadAt;

} // namespace

TFrmEcrPrgSharp750FuncKeyPercent::TFrmEcrPrgSharp750FuncKeyPercent(QWidget* owner)
    : TFrmEcrPrgSharp750FuncKey(owner, PercentOptions(), L::Activate) {
    setObjectName("FrmEcrPrgSharp750FuncKeyPercent");
    setWindowTitle("Percent Key");
}

TFrmEcrPrgSharp750FuncKeyDiscount::TFrmEcrPrgSharp750FuncKeyDiscount(QWidget* owner)
    : TFrmEcrPrgSharp750FuncKey(owner, DiscountOptions(), L::Activate) {
    setObjectName("FrmEcrPrgSharp750FuncKeyDiscount");
    setWindowTitle("Discount Key");
}

// Four implied decimals: a rate of 1.25 is stored as 12500 units. The entry takes 9 characters,
// eight digits and the point.
TfrmEcrPrgSharp750FuncKeyConversion::TfrmEcrPrgSharp750FuncKeyConversion(QWidget* owner)
    : TFrmEcrPrgSharp750FuncKey(owner, {Num("edtRate", "Rate", 0, 8, 4)}, L::Show) {
    setObjectName("frmEcrPrgSharp750FuncKeyConversion");
}

TfrmEcrPrgSharp750FuncKeyRaPo::TfrmEcrPrgSharp750FuncKeyRaPo(QWidget* owner)
    : TFrmEcrPrgSharp750FuncKey(owner, {Num("edtHalo", "Halo", 0, 2, 0, 2)}, L::Show) {
    setObjectName("frmEcrPrgSharp750FuncKeyRaPo");
}

// Leaves out the "Change Due" row; bit 4 of the byte at 2 keeps the value it was read with.
TfrmEcrPrgSharp750FuncKeyCashTender::TfrmEcrPrgSharp750FuncKeyCashTender(QWidget* owner)
    : TFrmEcrPrgSharp750FuncKey(owner, TenderOptions({.changeDue = false}), L::Activate) {
    setObjectName("frmEcrPrgSharp750FuncKeyCashTender");
}

TfrmEcrPrgSharp750FuncKeyTender::TfrmEcrPrgSharp750FuncKeyTender(QWidget* owner)
    : TFrmEcrPrgSharp750FuncKey(owner, TenderOptions({}), L::Activate) {
    setObjectName("frmEcrPrgSharp750FuncKeyTender");
}

TfrmEcrPrgSharp750FuncKeyService::TfrmEcrPrgSharp750FuncKeyService(QWidget* owner)
    : TFrmEcrPrgSharp750FuncKey(owner, ServiceOptions(10), L::Activate) {
    setObjectName("frmEcrPrgSharp750FuncKeyService");
}

TfrmEcrPrgSharp750FuncKeyEatIn::TfrmEcrPrgSharp750FuncKeyEatIn(QWidget* owner)
    : TFrmEcrPrgSharp750FuncKey(owner, EatInOptions(), L::Activate) {
    setObjectName("frmEcrPrgSharp750FuncKeyEatIn");
}

// Ten digits with two decimals allow up to 99999999.99.
TfrmEcrPrgSharp750FuncKeyCID::TfrmEcrPrgSharp750FuncKeyCID(QWidget* owner)
    : TFrmEcrPrgSharp750FuncKey(owner, {Num("edtHalo", "Halo", 0, 10, 2)}, L::ShowAndStore) {
    setObjectName("frmEcrPrgSharp750FuncKeyCID");
}

TfrmEcrPrgSharp750FuncKeyCaChkHalo::TfrmEcrPrgSharp750FuncKeyCaChkHalo(QWidget* owner)
    : TFrmEcrPrgSharp750FuncKey(owner, {Num("edtHalo", "Halo", 0, 8, 2)}, L::ShowAndStore) {
    setObjectName("frmEcrPrgSharp750FuncKeyCaChkHalo");
}

// The limit of 8 characters includes the point, so 99999.99 fits but 999999.99 does not.
TfrmEcrPrgSharp750FuncKeyChkChangeHalo::TfrmEcrPrgSharp750FuncKeyChkChangeHalo(QWidget* owner)
    : TFrmEcrPrgSharp750FuncKey(owner, {Num("edtHalo", "Halo", 0, 8, 2, 8)}, L::ShowAndStore) {
    setObjectName("frmEcrPrgSharp750FuncKeyChkChangeHalo");
}

// HALO follows the six rate digits and is a whole number from 0 to 99.
TfrmEcrPrgSharp750FuncKeyTip::TfrmEcrPrgSharp750FuncKeyTip(QWidget* owner)
    : TFrmEcrPrgSharp750FuncKey(owner, {Num("edtRate", "Rate", 0, 6, 2), Num("edtHalo", "HALO", 6, 2, 0, 2)},
                                L::ShowAndStore) {
    setObjectName("frmEcrPrgSharp750FuncKeyTip");
}

// Loads when shown, not again on activation, and writes only when OK is pressed.
TfrmEcrPrgSharp750FuncKeyGratuity::TfrmEcrPrgSharp750FuncKeyGratuity(QWidget* owner)
    : TFrmEcrPrgSharp750FuncKey(owner, GratuityOptions(), L::Show) {
    setObjectName("frmEcrPrgSharp750FuncKeyGratuity");
}

} // namespace ecr
