#pragma once
// The 450 report options: the Sharp choices (area, printing at the register,
// X or Z, zero skip) with the 450's print texts; Accept also marks the poll as
// one of a stand-alone register. The variants fix one choice after loading and
// disable its group, so Accept stores the fixed value.
#include "core/forms/EcrRptOpt.h"

#include <QLabel>

namespace ecr {

class TfmEcrRptOptSharp450 : public TfmEcrRptOptSharp {
    Q_OBJECT
public:
    TfmEcrRptOptSharp450(QWidget* parent, tEcrFnct* owner);
    // Opts[7] := 1, then the base Accept.
    void btnAcceptClick() override;
};

// Read reports (X) only.
class TfmEcrRptOptSharp450NoZ : public TfmEcrRptOptSharp450 {
    Q_OBJECT
public:
    TfmEcrRptOptSharp450NoZ(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// Reset reports (Z) only; nothing of the poll can be viewed.
class TfmEcrRptOptSharp450NoX : public TfmEcrRptOptSharp450 {
    Q_OBJECT
public:
    TfmEcrRptOptSharp450NoX(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;

    QLabel* Label1;
};

// All items only.
class TfmEcrRptOptSharp450NoZero : public TfmEcrRptOptSharp450 {
    Q_OBJECT
public:
    TfmEcrRptOptSharp450NoZero(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// The periodic area (X2/Z2) only.
class TfmEcrRptOptSharp450NoArea1 : public TfmEcrRptOptSharp450 {
    Q_OBJECT
public:
    TfmEcrRptOptSharp450NoArea1(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// The daily area (X1/Z1) only.
class TfmEcrRptOptSharp450NoArea2 : public TfmEcrRptOptSharp450 {
    Q_OBJECT
public:
    TfmEcrRptOptSharp450NoArea2(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// Registers the six dialogs by class name.
void RegisterSharp450ReportOptForms();

} // namespace ecr
