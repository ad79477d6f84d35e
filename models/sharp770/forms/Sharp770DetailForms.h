#pragma once
// The 770's record forms (combo meal, server, direct key, employee, job
// location) and single-record forms (preset, Z counters, grand totals). Their
// controls are declared as rows of data and built by one builder.
#include "core/forms/EcrPrgMntCtrl.h"

#include <QComboBox>
#include <QTabWidget>

#include <string>
#include <utility>
#include <vector>

namespace ecr {

class TDataSet;

// One control of a form: a data-aware edit (read-only or masked as asked), a
// check box, or a drop-down list whose item index is the field's value (a
// logical field: item 0 false, any other item or none true).
struct TSharp770ControlDef {
    enum Kind { Edit, ReadOnly, Secret, Check, List } kind;
    std::string name;    // objectName
    std::string caption; // label (check box: its text)
    std::string field;
    int maxLength = 0; // 0: the field's size
    std::vector<std::string> items = {};
};

// The drop-down lists of a form with their fields.
class TSharp770Lists {
public:
    void Add(QComboBox* box, std::string field) { lists_.emplace_back(box, std::move(field)); }
    // Each list from its field of the current row.
    void Load(TDataSet& row) const;
    // Each field from its list (the row is put into edit state when browsing).
    void Save(TDataSet& row) const;

private:
    std::vector<std::pair<QComboBox*, std::string>> lists_;
};

// Builds the controls in `columns` label-and-control columns on `page`; lists join `lists`.
void BuildSharp770Controls(QWidget* page, const std::vector<TSharp770ControlDef>& defs, int columns,
                           TSharp770Lists& lists);

class TFrmEcrPrgSharp770Combo : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp770Combo(QWidget* owner = nullptr);
    QComboBox *cbCondEntry, *cbModOut, *cbChitReceipt;
    virtual void FormShow();
    void btnOKClick(QObject* sender) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TSharp770Lists lists_;
};

class TfrmEcrPrgSharp770Preset : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp770Preset(QWidget* owner = nullptr);
    QTabWidget* Notebook1;
    void FormActivate() override;
    void btnOKClick(QObject* sender) override;

private:
    TSharp770Lists lists_;
};

class TFrmEcrPrgSharp770Server : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp770Server(QWidget* owner = nullptr);
    QComboBox* cbxEnterCompulsory;
    void FormActivate() override;
    void btnOKClick(QObject* sender) override;

private:
    TSharp770Lists lists_;
};

class TFrmEcrPrgSharp770ZCounts : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp770ZCounts(QWidget* owner = nullptr);
};

// A direct key: the department panel for a department key, the ten levels for
// PLU and combo-PLU keys; an unused key cannot be edited.
class TFrmEcrPrgSharp770DirectKey : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp770DirectKey(QWidget* owner = nullptr);
    QComboBox* cbxType;
    QWidget *pnlDept, *pnlPLU;
    virtual void FormShow();
    virtual void cbxTypeChange();
    void btnOKClick(QObject* sender) override;
    void NextButtonClick() override;
    void PrevButtonClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowKeyType();
};

class TFrmEcrPrgSharp770Employee : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp770Employee(QWidget* owner = nullptr);
};

// Grand totals, read only: OK only closes while nothing is being edited.
class TfrmEcrPrgSharp770GT : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp770GT(QWidget* owner = nullptr);
    void btnOKClick(QObject* sender) override;
};

class TFrmEcrPrgSharp770JobLocTbl : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp770JobLocTbl(QWidget* owner = nullptr);
};

// Registers the forms by class name (called by RegisterSharp770Forms).
void RegisterSharp770DetailForms();

} // namespace ecr
