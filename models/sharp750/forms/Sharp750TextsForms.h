#pragma once
// The record forms of the 750's text and code tables and of its ingredient
// table, and the single-record form of its GLU table. Each edit is bound to one
// field of the caller's table.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/ZentryEdit.h"
#include "platform/ui/DBControls.h"

#include <QGroupBox>
#include <QLabel>

#include <initializer_list>
#include <utility>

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

// Names and captions the form, then lays the edits out one a row, each into
// its member, and sizes the form for them.
void BuildEditRows(QWidget* form, const char* objectName, const char* caption,
                   std::initializer_list<std::pair<ui::TDBEdit**, TDBEditSpec>> edits);

// The record forms of labelled edits only (no signals of their own); the
// arguments after the name declare the edits ("*edtText, *edtNumber").
#define ECR_SHARP750_EDITS_FORM(Name, ...)                                                                   \
    class Name : public TFrmEcrPrgMntCtrlDtl {                                                               \
    public:                                                                                                  \
        explicit Name(QWidget* owner = nullptr);                                                             \
        ui::TDBEdit __VA_ARGS__;                                                                             \
    }

ECR_SHARP750_EDITS_FORM(TFrmEcrPrgSharp750CurrencyText, *edtCurrencyNumber, *edtCurrencyText);
ECR_SHARP750_EDITS_FORM(TFrmEcrPrgSharp750DeptGrp, *edtDepartmentNumber, *edtDepartmentText);
ECR_SHARP750_EDITS_FORM(TFrmEcrPrgSharp750PluGrp, *edtNumber, *edtText);
ECR_SHARP750_EDITS_FORM(TFrmEcrPrgSharp750PluHourlyGrp, *edtNumber, *edtText);
ECR_SHARP750_EDITS_FORM(TFrmEcrPrgSharp750Mngr, *edtManagerCode, *edtSecretCode);
ECR_SHARP750_EDITS_FORM(TFrmEcrPrgSharp750JobLocTbl, *edtTblNum, *edtText, *edtSalaryAmount,
                        *edtOvertimeRate);
ECR_SHARP750_EDITS_FORM(TFrmEcrPrgSharp750Ingrdnt, *edtIngredientNum, *edtDescriptor, *edtCost, *edtStock);

#undef ECR_SHARP750_EDITS_FORM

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

class TFrmEcrPrgSharp750Glu : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750Glu(QWidget* owner = nullptr);
    QGroupBox *gbxGlu, *gbxDriveThru;
    ui::TDBEdit *edtGluStartCode, *edtGluEndCode, *edtDriveThruStartCode, *edtDriveThruEndCode;
};

} // namespace ecr
