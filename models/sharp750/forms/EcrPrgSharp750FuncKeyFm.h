#pragma once
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/framework/EcrFnct.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// One control of a key form and where it lives in the key's option string
// (offsets in characters; a byte is two hexadecimal characters).
struct TFuncKeyOption {
    enum Kind {
        Number,     // decimal digits shown divided by 10^decimals
        BitsNumber, // a bit group typed as a number (KP numbers)
        Check,      // one bit
        Choice,     // a bit group as a list index
        Text,       // two characters a character
        ZeroByte,   // a byte written 0, shown nowhere
    };
    Kind kind = Number;
    const char* name = "";    // objectName of the control
    const char* caption = ""; // label or check box text
    int off = 0;
    int len = 0;      // Number and Text: characters; BitsNumber and Choice: bit count
    int bit = 0;      // first bit (BitsNumber, Check, Choice)
    int decimals = 0; // Number: shown divided by 10^decimals
    int maxLength = 0;
    bool inverted = false;          // Check: a set bit is "not checked"
    bool integerText = false;       // Number: typed as a whole number
    std::vector<const char*> items; // Choice
};

// Builders of the option rows the models' key forms declare.
namespace funckey {

TFuncKeyOption Num(const char* name, const char* caption, int off, int len, int decimals, int maxLength = 0);
// A number typed as a whole number.
TFuncKeyOption Whole(const char* name, const char* caption, int off, int len, int maxLength);
TFuncKeyOption Chk(const char* name, const char* caption, int off, int bit, bool inverted = false);
TFuncKeyOption Pick(const char* name, const char* caption, int off, int bit, int count,
                    std::vector<const char*> items);
// A KP number: four bits typed as one digit.
TFuncKeyOption Kp(const char* name, const char* caption, int off, int bit);
TFuncKeyOption Txt(const char* name, const char* caption, int off, int len, int maxLength);
TFuncKeyOption Zero(int off);
// "Taxable 1 Delete" .. "Taxable 4 Delete": bits 0-3 at `off`, the check boxes
// named `names` ("chkTaxable1Delete" .. when none are given).
void AddTaxDeletes(std::vector<TFuncKeyOption>& v, int off, const char* const* names = nullptr);

// Where a key form puts a row's controls.
struct TRowLook {
    int labelWidth = 150;
    int fieldLeft = 158;     // of the edit or list, from the label's left
    int listWidth = 160;     // of a Choice's list
    bool namedLabels = true; // labels named "lbl" + the control's name past its prefix
};
// The control of a row at (left, y), with its label beside an edit or a list;
// null for a row shown nowhere.
QWidget* AddControl(QWidget* form, const TFuncKeyOption& o, int left, int y, const TRowLook& look);
// "Entry Type" (bit 0) and "Sign" (bit 7) at `off`.
void AddEntryTypeAndSign(std::vector<TFuncKeyOption>& v, int off);
// "KP #1" and "KP #2" at `off`, "Chit Receipt" two characters on.
void AddKpAndChit(std::vector<TFuncKeyOption>& v, int off);

// What a model's tender form has of the shared rows.
struct TTenderRows {
    bool changeDue = true;      // "Change Due"
    bool closedGCAndGlu = true; // "Closed GC File Retained" and "GLU / PBLU"
    bool cat2And3 = false;      // "CAT 2" and "CAT 3" after "CAT Operation"
    int kpOff = 10;             // of the KP numbers
};
std::vector<TFuncKeyOption> TenderOptions(const TTenderRows& rows);
// The service key's rows, its KP numbers at `kpOff`.
std::vector<TFuncKeyOption> ServiceOptions(int kpOff);

} // namespace funckey

// Option string of a key form: 136 characters of "0" with the fields encoded.
// Values keep as many low digits as their field has room for.
class TFuncKeyOptionImage {
public:
    static constexpr int kSize = 136;
    // From the "Options" bytes; null and zero bytes count as "0".
    explicit TFuncKeyOptionImage(const std::string& bytes = {});
    std::int64_t Bcd(int off, int len) const;
    void SetBcd(int off, int len, std::int64_t value);
    int Bits(int off, int firstBit, int count) const;
    void SetBits(int off, int firstBit, int count, int value);
    // A text of len / 2 characters, two hexadecimal characters each (0xFF reads as "`").
    std::string TextAt(int off, int len) const;
    void SetText(int off, int len, const std::string& value);
    std::string Text() const;

private:
    tEcrBuf buf_{};
};

// The base of the key forms: a record form of one function key whose controls
// are declared as TFuncKeyOption rows. Load reads "Options" into the controls;
// Store writes the controls over the option string Load read, so what no
// control shows stays as the register sent it (OK runs Store first).
class TFrmEcrPrgSharp750FuncKey : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    // When the controls are loaded: on every activation (and when shown), when
    // shown, or when shown and at once stored again.
    enum class TLoadAt { Activate, Show, ShowAndStore };

    TFrmEcrPrgSharp750FuncKey(QWidget* owner, std::vector<TFuncKeyOption> options, TLoadAt loadAt);

    void Load();
    // Raises EConvertError for a number edit whose text is no number.
    void Store();

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;

    const std::vector<TFuncKeyOption>& Options() const { return options_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<TFuncKeyOption> options_;
    std::vector<QWidget*> controls_;
    TLoadAt loadAt_;
    TFuncKeyOptionImage read_; // the option string of the last Load
};

// The key forms differ only in their option rows (no signals of their own).
#define ECR_FUNC_KEY_FORM(Name)                                                                              \
    class Name : public TFrmEcrPrgSharp750FuncKey {                                                          \
    public:                                                                                                  \
        explicit Name(QWidget* owner = nullptr);                                                             \
    }

ECR_FUNC_KEY_FORM(TFrmEcrPrgSharp750FuncKeyPercent);
ECR_FUNC_KEY_FORM(TFrmEcrPrgSharp750FuncKeyDiscount);
ECR_FUNC_KEY_FORM(TfrmEcrPrgSharp750FuncKeyConversion);
ECR_FUNC_KEY_FORM(TfrmEcrPrgSharp750FuncKeyRaPo);
ECR_FUNC_KEY_FORM(TfrmEcrPrgSharp750FuncKeyCashTender);
ECR_FUNC_KEY_FORM(TfrmEcrPrgSharp750FuncKeyTender);
ECR_FUNC_KEY_FORM(TfrmEcrPrgSharp750FuncKeyService);
ECR_FUNC_KEY_FORM(TfrmEcrPrgSharp750FuncKeyEatIn);
ECR_FUNC_KEY_FORM(TfrmEcrPrgSharp750FuncKeyCID);
ECR_FUNC_KEY_FORM(TfrmEcrPrgSharp750FuncKeyCaChkHalo);
ECR_FUNC_KEY_FORM(TfrmEcrPrgSharp750FuncKeyChkChangeHalo);
ECR_FUNC_KEY_FORM(TfrmEcrPrgSharp750FuncKeyTip);
ECR_FUNC_KEY_FORM(TfrmEcrPrgSharp750FuncKeyGratuity);

#undef ECR_FUNC_KEY_FORM

} // namespace ecr
