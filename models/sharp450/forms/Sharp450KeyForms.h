#pragma once
// The record forms of the 450's auto and direct keys and of its link,
// mix-and-match and non-PLU tables.
#include "core/forms/EcrPrgMntCtrl.h"
#include "models/sharp450/forms/Sharp450SettingsForms.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>

#include <vector>

namespace ecr {

// "Auto Key": 25 lists of key names; from the first "INHIBIT" on every key is 0.
class TFrmEcrPrgSharp450AutoKey : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450AutoKey(QWidget* owner = nullptr);
    std::vector<QComboBox*> Keys;         // "cbxKey1" .. "cbxKey25"
    QComboBox *cbxKeyNames, *cbxKeyCodes; // hidden: the names and their codes

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

class TfrmEcrPrgSharp450DirectKey : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450DirectKey(QWidget* owner = nullptr);
    ui::TDBEdit* edtCode;
    QComboBox* cbxKeyType;
    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

ECR_SHARP450_EDITS_FORM(TfrmEcrPrgSharp450LinkPLU, TFrmEcrPrgMntCtrlDtl);
ECR_SHARP450_EDITS_FORM(TfrmEcrPrgSharp450MixMatch, TFrmEcrPrgMntCtrlDtl);

// "Non PLU": the meaning list shows "Quantity" for 2 and stores 2 for it.
class TfrmEcrPrgSharp450NonPLU : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450NonPLU(QWidget* owner = nullptr);
    std::vector<ui::TDBEdit*> Edits;
    QComboBox *cbxDataType, *cbxMeaning, *cbxTab;
    ui::TDBCheckBox* chkCheckDigit;
    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

class TfrmEcrPrgSharp450UPCEANLink : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450UPCEANLink(QWidget* owner = nullptr);
    std::vector<ui::TDBEdit*> Edits;
    QComboBox* cbxType;
    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

void RegisterSharp450KeyForms();

} // namespace ecr
