#pragma once
// The 3300's report option dialogs: variants of TfmEcrRptOptSharp3300 that
// disable some controls and, after the inherited load, set them to the fixed
// values their reports need; Accept stores them through the inherited
// SaveRptOpts.
#include "core/forms/EcrRptOpt.h"

namespace ecr {

// Employee sales: the periodic area, every item; the mode stays the operator's.
class TfmEcrRptOptSharp3300EmpSales : public TfmEcrRptOptSharp3300 {
    Q_OBJECT
public:
    TfmEcrRptOptSharp3300EmpSales(QWidget* parent, tEcrFnct* owner);
    void FormCreate();
    void LoadRptOpts() override;
};

// Employee time: the periodic area, every item, the master register only
// ("Stand Alone" reads "Master Only"); the mode stays the operator's.
class TfrmEcrRptOptSharp3300EmplTime : public TfmEcrRptOptSharp3300 {
    Q_OBJECT
public:
    TfrmEcrRptOptSharp3300EmplTime(QWidget* parent, tEcrFnct* owner);
    void FormCreate();
    void LoadRptOpts() override;
};

// Daily area, read only, every item.
class TfrmEcrRptOptSharp3300NoArea2NoZNoZero : public TfmEcrRptOptSharp3300 {
    Q_OBJECT
public:
    TfrmEcrRptOptSharp3300NoArea2NoZNoZero(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// Registers the three dialogs under their class names.
void RegisterSharp3300ReportOptForms();

} // namespace ecr
