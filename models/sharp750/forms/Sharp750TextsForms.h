#pragma once
// The record forms of the 750's text and code tables and of its ingredient
// table, and the single-record form of its GLU table. Each edit is bound to one
// field of the caller's table.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/ZentryEdit.h"
#include "platform/ui/DBControls.h"

#include <QGroupBox>
#include <QLabel>

namespace ecr {

// A labelled data-aware edit: label, field, maximum length (0: none).
struct TDBEditSpec {
    const char* name; // the edit's name after "edt" and the label's after "lbl"
    const char* label;
    const char* field;
    int maxLength;
    bool readOnly = false;
};

// Lays labelled data-aware edits out in rows, label left and edit right.
ui::TDBEdit* AddLabelledEdit(QWidget* parent, const TDBEditSpec& spec, int row);

class TFrmEcrPrgSharp750CurrencyText : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750CurrencyText(QWidget* owner = nullptr);
    ui::TDBEdit *edtCurrencyNumber, *edtCurrencyText;
};

class TFrmEcrPrgSharp750DeptGrp : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750DeptGrp(QWidget* owner = nullptr);
    ui::TDBEdit *edtDepartmentNumber, *edtDepartmentText;
};

class TFrmEcrPrgSharp750PluGrp : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750PluGrp(QWidget* owner = nullptr);
    ui::TDBEdit *edtNumber, *edtText;
};

class TFrmEcrPrgSharp750PluHourlyGrp : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750PluHourlyGrp(QWidget* owner = nullptr);
    ui::TDBEdit *edtNumber, *edtText;
};

class TFrmEcrPrgSharp750Mngr : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750Mngr(QWidget* owner = nullptr);
    ui::TDBEdit *edtManagerCode, *edtSecretCode;
};

// The weight is a numeric edit of its own, not bound to the table: it shows
// the record's weight on activation and OK writes it back.
class TFrmEcrPrgSharp750ScaleTbl : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750ScaleTbl(QWidget* owner = nullptr);
    ui::TDBEdit* edtTableNumber;
    QLabel* lblWeight;
    TZentryEdit* edtWeight;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

class TFrmEcrPrgSharp750JobLocTbl : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750JobLocTbl(QWidget* owner = nullptr);
    ui::TDBEdit *edtTblNum, *edtText, *edtSalaryAmount, *edtOvertimeRate;
};

class TFrmEcrPrgSharp750Glu : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750Glu(QWidget* owner = nullptr);
    QGroupBox *gbxGlu, *gbxDriveThru;
    ui::TDBEdit *edtGluStartCode, *edtGluEndCode, *edtDriveThruStartCode, *edtDriveThruEndCode;
};

class TFrmEcrPrgSharp750Ingrdnt : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750Ingrdnt(QWidget* owner = nullptr);
    ui::TDBEdit *edtIngredientNum, *edtDescriptor, *edtCost, *edtStock;
};

} // namespace ecr
