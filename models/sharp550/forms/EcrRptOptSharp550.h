#pragma once
// The 550 report options: the Sharp choices (area, printing at the register,
// X or Z, zero skip) and the registers of an inline store to poll, captioned
// with the register numbers of the model's inline preset. The variants fix
// one choice after loading and disable its control, so Accept stores it.
#include "core/forms/EcrRptOpt.h"

#include <QLabel>

namespace ecr {

class TfmEcrRptOptSharp550 : public TfmEcrRptOptSharp {
    Q_OBJECT
public:
    TfmEcrRptOptSharp550(QWidget* parent, tEcrFnct* owner);

    TConsolidationGroup* gbConsolidation;
    QCheckBox *cbStandAlone, *cbAll;
    std::array<QCheckBox*, 16> cbRegs{}; // cb01 .. cb16

    // The four groups, then the register boxes from Opts[7] and their captions.
    void LoadRptOpts() override;
    // The four groups, then Opts[7]: stand-alone, all, or the checked registers
    // (none checked: stand-alone).
    void SaveRptOpts() override;

    void cbStandAloneClick() { gbConsolidation->cbStandAloneClick(); }
    void cbAllClick() { gbConsolidation->cbAllClick(); }
    void cb01Click() { gbConsolidation->cb01Click(); }
    void ClearRegNums() { gbConsolidation->ClearRegNums(); }

private:
    void LoadRegisterCaptions();
};

// Read reports (X) only.
class TfmEcrRptOptSharp550NoZ : public TfmEcrRptOptSharp550 {
    Q_OBJECT
public:
    TfmEcrRptOptSharp550NoZ(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// Reset reports (Z) only; nothing of the poll can be viewed.
class TfmEcrRptOptSharp550NoX : public TfmEcrRptOptSharp550 {
    Q_OBJECT
public:
    TfmEcrRptOptSharp550NoX(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;

    QLabel* Label1;
};

// The periodic area (X2/Z2) only.
class TfmEcrRptOptSharp550NoArea1 : public TfmEcrRptOptSharp550 {
    Q_OBJECT
public:
    TfmEcrRptOptSharp550NoArea1(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// The daily area (X1/Z1) only.
class TfmEcrRptOptSharp550NoArea2 : public TfmEcrRptOptSharp550 {
    Q_OBJECT
public:
    TfmEcrRptOptSharp550NoArea2(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// All items, and at most one of "Stand Alone" and the sixteen registers.
class TfmEcrRptOptSharp550NoSkipOneItem : public TfmEcrRptOptSharp550 {
    Q_OBJECT
public:
    TfmEcrRptOptSharp550NoSkipOneItem(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
    // Unchecks every other checked box of "Stand Alone" and the registers.
    void cbConsolidationClick(QObject* sender);

private:
    bool busy_ = false;
};

// Registers the six dialogs under their class names.
void RegisterSharp550ReportOptForms();

} // namespace ecr
