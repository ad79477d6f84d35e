#pragma once
// The 410 grids with code of their own: the PLU grid (the shared Sharp PLU
// grid with the 410's blank checks and defaults and its listing of both
// stock and department), the department grid and the transaction text grid,
// whose search checks the number typed for the chosen index.
#include "core/framework/sharp/forms/SharpPluGrd.h"

namespace ecr {

class TfrmEcrPrgSharp410PluGrd : public TFrmEcrPrgSharpPluGrd {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp410PluGrd(QWidget* owner = nullptr);

protected:
    std::string VerifyRecord(TDataSet& record) override;
    bool FillRecord(TDataSet& record, int position) override;
    std::string VerifiedMessage() const override { return "Verification complete"; }
    std::string FilledMessage() const override { return "Verification complete"; }
    TSharpListingFields ListingFields() const override;
};

class TfrmEcrPrgSharp410DeptGrd : public TFrmEcrPrgMntGrd {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp410DeptGrd(QWidget* owner = nullptr);
};

class TfrmEcrPrgSharp410TransactionGrd : public TFrmEcrPrgMntGrd {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp410TransactionGrd(QWidget* owner = nullptr);
    // "Label" (the second choice) takes a number, "Number" an integer; a text
    // that is neither is refused with its message and nothing is searched.
    void btnSearchClick() override;
};

} // namespace ecr
