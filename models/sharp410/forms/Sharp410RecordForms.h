#pragma once
// The record and control forms of the small 410 (and 420) tables: boxes bound
// to the columns the framework's table hands over, named "edt" and the column
// without blanks ("edtCashierNum", "edtLinkPLU1"), check boxes "chk" and the
// column. The cashier, department and direct key forms add checks and lists;
// the grand-total and Z-counter forms only show their table.
#include "core/forms/EcrPrgMntCtrl.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>

#include <map>
#include <string>
#include <vector>

namespace ecr {

// A bound box of a field form: column, caption ("" the column), maximum length (0 the column's).
struct TSharp410FieldBox {
    std::string field;
    std::string caption;
    int maxLength = 0;
};

// The name of a field's box: "edt" and the column without blanks.
std::string Sharp410EditName(const std::string& field);

// A record form (Next and Prev) of bound boxes in one column.
class TSharp410RecordFieldsForm : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    TSharp410RecordFieldsForm(QWidget* owner, const char* name, const char* title,
                              const std::vector<TSharp410FieldBox>& boxes, int top = 50);
    // The box of a column.
    ui::TDBEdit* Edit(const std::string& field) const;

protected:
    std::map<std::string, ui::TDBEdit*> edits_;
    int nextTop_ = 0;
};

// A control form of bound boxes in one column; `readOnly` disables them all
// and OK then leaves the table as it was.
class TSharp410ControlFieldsForm : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    TSharp410ControlFieldsForm(QWidget* owner, const char* name, const char* title,
                               const std::vector<TSharp410FieldBox>& boxes, bool readOnly = false);
    ui::TDBEdit* Edit(const std::string& field) const;
    void btnOKClick(QObject* sender) override;

protected:
    std::map<std::string, ui::TDBEdit*> edits_;
    bool readOnly_ = false;
};

class TfrmEcrPrgSharp410Cashier : public TSharp410RecordFieldsForm {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp410Cashier(QWidget* owner = nullptr);
    // The cashier number 0 to 20, the code 0 to 9999 and the drawer 0 to 2:
    // the first value out of range is reset to 0 with its message.
    virtual void Validate();
};

class TFrmEcrPrgSharp410CurrentGT : public TSharp410ControlFieldsForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410CurrentGT(QWidget* owner = nullptr);
};

class TFrmEcrPrgSharp410CurrentZCount : public TSharp410ControlFieldsForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410CurrentZCount(QWidget* owner = nullptr);
};

class TfrmEcrPrgSharp410Dept : public TSharp410RecordFieldsForm {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp410Dept(QWidget* owner = nullptr);

    ui::TDBCheckBox *chkItemVP, *chkFoodStamp;
    std::vector<ui::TDBCheckBox*> chkTaxable;
    QComboBox *cbxAmtEntry, *cbxSign, *cbxScale, *cbxRegistrationType, *cbxDepartmentType;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    // "Price" above 9999.99 or below 0 is refused and set to 0.
    virtual void Validate();
};

class TfrmEcrPrgSharp410DirectKey : public TSharp410RecordFieldsForm {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp410DirectKey(QWidget* owner = nullptr);

    QComboBox* cbxType;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    // Enables the codes the type uses and zeroes the others.
    virtual void cbxTypeChange();

private:
    void EnableCodes();
};

class TfrmEcrPrgSharp410LinkPLU : public TSharp410RecordFieldsForm {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp410LinkPLU(QWidget* owner = nullptr);
};

class TFrmEcrPrgSharp410MixMatchFm : public TSharp410RecordFieldsForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410MixMatchFm(QWidget* owner = nullptr);
};

class TFrmEcrPrgSharp410PBLUCode : public TSharp410ControlFieldsForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410PBLUCode(QWidget* owner = nullptr);
};

class TFrmEcrPrgSharp410PGM2Code : public TSharp410ControlFieldsForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410PGM2Code(QWidget* owner = nullptr);
};

class TFrmEcrPrgSharp410ScaleTare : public TSharp410ControlFieldsForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410ScaleTare(QWidget* owner = nullptr);
};

class TFrmEcrPrgSharp410SetPLU : public TSharp410RecordFieldsForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410SetPLU(QWidget* owner = nullptr);
};

class TFrmEcrPrgSharp410SlipText : public TSharp410ControlFieldsForm {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp410SlipText(QWidget* owner = nullptr);
};

// Registers the record forms and the grids of the PLU, department and
// transaction text tables by class name.
void RegisterSharp410RecordForms();

} // namespace ecr
