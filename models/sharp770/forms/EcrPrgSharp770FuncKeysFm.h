#pragma once
// The 770's function keys: the key list, the data module that opens a key's
// form, and the sixteen kind forms, each declared as rows of option fields.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/framework/sharp/forms/SharpFuncKeysFm.h"
#include "models/sharp750/forms/EcrPrgSharp750FuncKeyFm.h"

#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TDataSource;
class TTable;

// The base of the kind forms: load reads "Options" into the controls, save
// writes the controls over what load read (the area past the stored value
// filled with the form's fill character), so what no control shows, and a
// Choice without a selection, stay as read.
class TFrmEcrPrgSharp770FuncKey : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    static constexpr int kOptionsSize = 136;
    enum class TLoadAt { Activate, Show };

    TFrmEcrPrgSharp770FuncKey(QWidget* owner, std::vector<TFuncKeyOption> fields, TLoadAt loadAt, char fill);

    void Load();
    // EConvertError for a number edit that holds no number ("Options" keeps its value).
    void Save();
    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    // A kind form stays on its key: the next row may be a key of another kind.
    void NextButtonClick() override {}
    void PrevButtonClick() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<TFuncKeyOption> fields_;
    std::vector<QWidget*> controls_;
    TLoadAt loadAt_;
    char fill_;
    tEcrBuf read_{}; // the option characters of the last load
};

#define ECR_SHARP770_KEY_FORM(Name)                                                                          \
    class Name : public TFrmEcrPrgSharp770FuncKey {                                                          \
    public:                                                                                                  \
        explicit Name(QWidget* owner = nullptr);                                                             \
    }

ECR_SHARP770_KEY_FORM(TFrmEcrPrgSharp770FuncKeyPercent);
ECR_SHARP770_KEY_FORM(TFrmEcrPrgSharp770FuncKeyDiscount);
ECR_SHARP770_KEY_FORM(TfrmEcrPrgSharp770FuncKeyConversion);
ECR_SHARP770_KEY_FORM(TfrmEcrPrgSharp770FuncKeyRaPo);
ECR_SHARP770_KEY_FORM(TfrmEcrPrgSharp770FuncKeyCashTender);
ECR_SHARP770_KEY_FORM(TfrmEcrPrgSharp770FuncKeyTender);
ECR_SHARP770_KEY_FORM(TfrmEcrPrgSharp770FuncKeyEmplChg);
ECR_SHARP770_KEY_FORM(TfrmEcrPrgSharp770FuncKeyService);
ECR_SHARP770_KEY_FORM(TfrmEcrPrgSharp770FuncKeyEatIn);
ECR_SHARP770_KEY_FORM(TfrmEcrPrgSharp770FuncKeyCaChkHalo);
ECR_SHARP770_KEY_FORM(TfrmEcrPrgSharp770FuncKeyCaChkCat);
ECR_SHARP770_KEY_FORM(TfrmEcrPrgSharp770FuncKeyCaChkCatF);
ECR_SHARP770_KEY_FORM(TfrmEcrPrgSharp770FuncKeyCaChkCatr);
ECR_SHARP770_KEY_FORM(TfrmEcrPrgSharp770FuncKeyChkChangeHalo);
ECR_SHARP770_KEY_FORM(TfrmEcrPrgSharp770FuncKeyTip);
ECR_SHARP770_KEY_FORM(TfrmEcrPrgSharp770FuncKeyGratuity);

#undef ECR_SHARP770_KEY_FORM

// The 67 key components (none for 23 and 24), each opening its key's form on
// the table's row of its number.
class TdmEcrPrgSharp770FuncKeys : public TdmEcrPrgSharpFuncKeys {
public:
    explicit TdmEcrPrgSharp770FuncKeys(QWidget* formOwner = nullptr);

    // Opens the key's form modally on its row ("Unsupported Option" for a
    // number without one) and posts the row when it is still being edited. A
    // key without a row gets one of "0" characters first.
    void FunctionKey1Maintain(TFunctionKey* sender) override;
    // The form of a key number, bound to the table; null for a number without one.
    TFrmEcrPrgMntCtrlDtl* MakeKeyForm(int keyNumber);
};

// "Function Keys" of the 770.
class TfrmEcrPrgSharp770FuncKeys : public TFrmEcrPrgSharpFuncKeys {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp770FuncKeys(QWidget* owner = nullptr);

    TdmEcrPrgSharp770FuncKeys& DataModule() { return static_cast<TdmEcrPrgSharp770FuncKeys&>(Dm()); }
};

// Registers the list form (called by RegisterSharp770Forms).
void RegisterSharp770FuncKeysForms();

} // namespace ecr
