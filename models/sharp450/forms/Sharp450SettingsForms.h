#pragma once
// The forms of the 450's register settings: data edits bound to the named
// fields, each with its label and character limit; the counters and grand
// totals are shown read only. Edits are named "edt" and the field's name
// without blanks ("edtCashierNum"), labels "lbl" likewise.
#include "core/forms/EcrPrgMntCtrl.h"
#include "platform/ui/DBControls.h"

#include <QLabel>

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

class TfrmEcrPrgSharp450Cashier : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450Cashier(QWidget* owner = nullptr);
    std::vector<ui::TDBEdit*> Edits;
};

class TFrmEcrPrgSharp450CurrentGT : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450CurrentGT(QWidget* owner = nullptr);
    std::vector<ui::TDBEdit*> Edits;
};

class TFrmEcrPrgSharp450CurrentZCount : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450CurrentZCount(QWidget* owner = nullptr);
    std::vector<ui::TDBEdit*> Edits;
};

class TFrmEcrPrgSharp450PBLUCode : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450PBLUCode(QWidget* owner = nullptr);
    std::vector<ui::TDBEdit*> Edits;
};

class TFrmEcrPrgSharp450PGM2Code : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450PGM2Code(QWidget* owner = nullptr);
    std::vector<ui::TDBEdit*> Edits;
};

class TFrmEcrPrgSharp450ScaleTare : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450ScaleTare(QWidget* owner = nullptr);
    std::vector<ui::TDBEdit*> Edits;
};

void RegisterSharp450SettingsForms();

} // namespace ecr
