#pragma once
// The editor of the 450's function keys: the list of the 31 editable keys
// (a data module of TFunctionKey components) and one record form for each
// kind of key, which turns the key's option characters into controls and back.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/FuncKeys.h"
#include "models/sharp450/Sharp450FunctionKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <array>
#include <memory>
#include <vector>

namespace ecr {

class TTable;
class TDataSource;

// The 31 keys the editor lists, with the table and data source of the list form.
class TdmEcrPrgSharp450FunctionKey {
public:
    TdmEcrPrgSharp450FunctionKey();
    std::array<TFunctionKey, 31> FunctionKeys; // FunctionKey1 .. FunctionKey31
    TTable* Table = nullptr;
    TDataSource* Source = nullptr;
    // Opens the record form of the key on its row, modally; posts what it leaves in edit mode.
    void FunctionKey1Maintain(TFunctionKey* sender);
};

// The record form of one kind of key; the controls of other kinds are not made.
class TfrmEcrPrgSharp450FunctionKeyForm : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    TfrmEcrPrgSharp450FunctionKeyForm(QWidget* owner, TSharp450KeyKind kind);

    QLineEdit *edtRate = nullptr, *edtHalo = nullptr, *edtAmount = nullptr;
    // Why a shown option does not fit the register's record ("Halo: The number
    // must be between 0 and 99."); empty when all fit.
    std::string OptionRefusal() const;
    QComboBox *cbxSign = nullptr, *cbxEntryType = nullptr;
    std::array<QCheckBox*, 4> chkTax{};
    QCheckBox* chkFoodStamp = nullptr;
    QCheckBox *cbxDrawer = nullptr, *cbxAmount = nullptr, *cbxNonAdd = nullptr, *cbxFooter = nullptr,
              *cbxSlip = nullptr, *cbxChangeDue = nullptr, *cbxVP = nullptr;

    // Reads the row's "Options" into the controls.
    void FormActivate() override;
    // Writes the controls into "Options" (a text that is no number, or a number
    // too wide for its field, is refused and the form stays open), then posts and closes.
    void btnOKClick(QObject* sender) override;

private:
    int Key() const;
    TSharp450KeyKind kind_;
};

#define SHARP450_KEY_FORM(Name, Kind)                                                                        \
    class Name : public TfrmEcrPrgSharp450FunctionKeyForm {                                                  \
    public:                                                                                                  \
        explicit Name(QWidget* owner = nullptr)                                                              \
            : TfrmEcrPrgSharp450FunctionKeyForm(owner, TSharp450KeyKind::Kind) {                             \
            setObjectName(QString(#Name).mid(1));                                                            \
        }                                                                                                    \
    }
SHARP450_KEY_FORM(TFrmEcrPrgSharp450FunctionKeyPercent, Percent);
SHARP450_KEY_FORM(TFrmEcrPrgSharp450FunctionKeyDiscount, Discount);
SHARP450_KEY_FORM(TfrmEcrPrgSharp450FunctionKeyConversion, Conversion);
SHARP450_KEY_FORM(TfrmEcrPrgSharp450FunctionKeyRaPo, RaPo);
SHARP450_KEY_FORM(TfrmEcrPrgSharp450FunctionKeyTender, Tender);
SHARP450_KEY_FORM(TfrmEcrPrgSharp450FunctionKeyTenderNoHalo, TenderNoHalo);
SHARP450_KEY_FORM(TfrmEcrPrgSharp450FunctionKeyCID, CID);
SHARP450_KEY_FORM(TfrmEcrPrgSharp450FunctionKeyCaChk, CaChk);
#undef SHARP450_KEY_FORM

// The record form of a key's kind over the table's current row; null for a key without one.
TfrmEcrPrgSharp450FunctionKeyForm* CreateSharp450KeyForm(int key, TTable* table, TDataSource* source);

// "Function Keys": the sorted list of the keys and Maintain.
class TfrmEcrPrgSharp450FunctionKey : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450FunctionKey(QWidget* owner = nullptr);
    ~TfrmEcrPrgSharp450FunctionKey() override;

    QListWidget* lbxFctnKeys;
    QPushButton* btnMaintain;
    std::unique_ptr<TdmEcrPrgSharp450FunctionKey> dmEcrPrgSharp450FunctionKey;

    // The selected key (null for none).
    TFunctionKey* SelectedKey() const;
    virtual void btnMaintainClick();
};

void RegisterSharp450FunctionKeyForms();

} // namespace ecr
