#pragma once
// The record form of one timed sale list of the 3300's PLUs.
#include "core/framework/sharp/forms/SharpPLUSaleFm.h"

namespace ecr {

// The shared sale-list form over the 3300's PLU table: its entries name
// "PLU Num", "Price Name 1" and "Price 1", "Search By" offers the key fields
// of the PLU table's indexes, and a typed sale price is kept to four decimals
// with halves to the even neighbour. The list's edits are DBEdit1 and DBEdit2,
// the date pickers dtpBegin and dtpEnd.
class TfrmEcrPrgSharp3300PLUSale : public TFrmEcrPrgSharpPLUSale {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp3300PLUSale(QWidget* owner = nullptr);

    ui::TDBEdit*& DBEdit1;
    ui::TDBEdit*& DBEdit2;
    QDateEdit*& dtpBegin;
    QDateEdit*& dtpEnd;

protected:
    std::vector<std::string> ListLines(const std::string& items) const override;
    std::string PriceText(double amount) const override;
    double RoundedSalePrice(double typed) const override;
};

} // namespace ecr
