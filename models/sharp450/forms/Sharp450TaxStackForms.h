#pragma once
// The editors of the 450's tax table (rate or break table, the breaks typed
// in a grid beside the tax each gives) and of its stack report list (entries
// within the register's 70 bytes).
#include "core/forms/EcrPrgMntCtrl.h"
#include "models/sharp450/Sharp450TaxStack.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <array>
#include <string>
#include <vector>

namespace ecr {

class TfrmEcrPrgSharp450TaxTable : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450TaxTable(QWidget* owner = nullptr);

    QComboBox* cbxType;
    ui::TDBEdit *edtRate, *edtCycle, *edtLowerLimit, *edtInitialTax, *edtBreakPoint;
    QTableWidget* grdBreaks;
    // The working breaks 1..73 (index 0 unused).
    std::array<double, 74> Breaks{};

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    // Shows and hides the controls of the chosen type and fills the grid.
    void ApplyType();
    // The tax column again after a change of "Initial Tax".
    void ShowTaxes();
    // Checks the amount typed for break `row` (1..): the break must lie above
    // the one before and below the one after, with no 0 between breaks, and
    // its step from the one before must fit the register's digits. Shows
    // the refusal and answers false; an accepted amount becomes the break.
    bool SetBreak(int row, const std::string& text);

private:
    int Rows() const;
    double InitialTax() const;
    // Why an amount for a break does not fit the steps the register holds,
    // from the break before it and to the break after it; empty when it does.
    std::string StepRefusal(int row, const std::string& typed, double amount) const;
    bool filling_ = false;
};

class TFrmEcrPrgSharp450StackReport : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450StackReport(QWidget* owner = nullptr);

    QLabel* lblMem;
    QTableWidget* grdItems;
    QPushButton *btnDelete, *btnAdd;
    QComboBox* cbxReport;
    QLabel *lblBeginRange, *lblEndRange;
    QLineEdit *edtBeginRange, *edtEndRange;
    int MemoryLeft = kSharp450StackBudget;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    virtual void btnAddClick();
    virtual void btnDeleteClick();
    virtual void cbxReportChange();

private:
    void AddRow(const TSharp450StackEntry& e);
    void ShowMemory();
    std::vector<TSharp450StackEntry> entries_; // one a grid row
};

void RegisterSharp450TaxStackForms();

} // namespace ecr
