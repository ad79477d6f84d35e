#pragma once
// The forms of the 450's register settings: data edits bound to the named
// fields, each with its label and character limit; the counters and grand
// totals are shown read only. Edits are named "edt" and the field's name
// without blanks ("edtCashierNum"), labels "lbl" likewise.
#include "core/forms/EcrPrgMntCtrl.h"
#include "platform/ui/DBControls.h"

#include <QLabel>
#include <QSize>

#include <vector>

namespace ecr {

// One edit of a settings form.
struct TSharp450EditSpec {
    const char* field;
    const char* label;
    int maxLength = 0; // 0: the field's size
    bool readOnly = false;
};

// Adds the labelled edits in one column from the top; answers the edits.
std::vector<ui::TDBEdit*> AddSharp450Edits(QWidget& form, const std::vector<TSharp450EditSpec>& specs);

// A form of labelled edits only, over the control-form or the record-form base:
// its name, caption and edits, 320 wide and as high as the edits need unless a
// size is given.
template <class Base> class TSharp450EditsForm : public Base {
public:
    TSharp450EditsForm(QWidget* owner, const char* objectName, const char* caption,
                       const std::vector<TSharp450EditSpec>& specs, QSize size = {})
        : Base(owner) {
        this->setObjectName(objectName);
        this->setWindowTitle(caption);
        Edits = AddSharp450Edits(*this, specs);
        this->resize(size.isValid() ? size : QSize(320, 70 + static_cast<int>(specs.size()) * 28));
    }
    std::vector<ui::TDBEdit*> Edits;
};

// The edit forms differ only in their edits (no signals of their own).
#define ECR_SHARP450_EDITS_FORM(Name, Base)                                                                  \
    class Name : public TSharp450EditsForm<Base> {                                                           \
    public:                                                                                                  \
        explicit Name(QWidget* owner = nullptr);                                                             \
    }

ECR_SHARP450_EDITS_FORM(TfrmEcrPrgSharp450Cashier, TFrmEcrPrgMntCtrlDtl);
ECR_SHARP450_EDITS_FORM(TFrmEcrPrgSharp450CurrentGT, TFrmEcrPrgMntCtrl);
ECR_SHARP450_EDITS_FORM(TFrmEcrPrgSharp450CurrentZCount, TFrmEcrPrgMntCtrl);
ECR_SHARP450_EDITS_FORM(TFrmEcrPrgSharp450PBLUCode, TFrmEcrPrgMntCtrl);
ECR_SHARP450_EDITS_FORM(TFrmEcrPrgSharp450PGM2Code, TFrmEcrPrgMntCtrl);
ECR_SHARP450_EDITS_FORM(TFrmEcrPrgSharp450ScaleTare, TFrmEcrPrgMntCtrl);

void RegisterSharp450SettingsForms();

} // namespace ecr
