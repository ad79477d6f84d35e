#pragma once
// The variants of the 410 and 420 report options (the base dialog,
// TfmEcrRptOptSharp410, is the framework's). Each variant fixes one or two
// choices after loading and disables their groups, so Accept stores the fixed
// values whatever the report held.
#include "core/forms/EcrRptOpt.h"
#include "models/sharp450/forms/EcrRptSharp450OptFm.h"

#include <QLabel>

namespace ecr {

// The items a variant fixes; -1 leaves a group free.
struct TSharp410OptFix {
    int area = -1;
    int mode = -1;
    int retrieve = -1;
};
// Disables the groups `fix` names (constructor) / selects their items (after loading).
void DisableFixedGroups(TfmEcrRptOptSharp& form, const TSharp410OptFix& fix);
void SelectFixedItems(TfmEcrRptOptSharp& form, const TSharp410OptFix& fix);

// The periodic area (X2/Z2) only: the daily net report.
class TfmEcrRptOptSharp410NoArea1 : public TfmEcrRptOptSharp450 {
    Q_OBJECT
public:
    static constexpr TSharp410OptFix kFix{1, -1, -1};
    TfmEcrRptOptSharp410NoArea1(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// The daily area (X1/Z1) only: the hourly and PBLU reports.
class TfmEcrRptOptSharp410NoArea2 : public TfmEcrRptOptSharp410 {
    Q_OBJECT
public:
    static constexpr TSharp410OptFix kFix{0, -1, -1};
    TfmEcrRptOptSharp410NoArea2(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// Reset (Z) only, with the note that nothing of it prints: the Z-out report.
class TfmEcrRptOptSharp410NoX : public TfmEcrRptOptSharp410 {
    Q_OBJECT
public:
    static constexpr TSharp410OptFix kFix{-1, 1, -1};
    TfmEcrRptOptSharp410NoX(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;

    QLabel* Label1;
};

// Read (X) and all items only: the department and transaction reports.
class TfmEcrRptOptSharp410NoZ : public TfmEcrRptOptSharp410 {
    Q_OBJECT
public:
    static constexpr TSharp410OptFix kFix{-1, 0, 1};
    TfmEcrRptOptSharp410NoZ(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// All items only: the cashier report.
class TfmEcrRptOptSharp410NoZero2 : public TfmEcrRptOptSharp410 {
    Q_OBJECT
public:
    static constexpr TSharp410OptFix kFix{-1, -1, 1};
    TfmEcrRptOptSharp410NoZero2(QWidget* parent, tEcrFnct* owner);
    void LoadRptOpts() override;
};

// Registers the five variants by class name.
void RegisterSharp410ReportOptForms();

} // namespace ecr
