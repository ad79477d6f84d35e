#pragma once
// The record form of one timed sale list of the 770's PLUs.
#include "core/framework/sharp/forms/SharpPLUSaleFm.h"

namespace ecr {

// The shared sale-list form over the 770's PLU table: its entries name
// "PLU Num", "Price Name 1" and "Price 1", "Search By" offers those two, and
// "List Items" ends every value with CR LF. The date pickers are dtpBegin and
// dtpEnd.
class TfrmEcrPrgSharp770PLUSale : public TFrmEcrPrgSharpPLUSale {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp770PLUSale(QWidget* owner = nullptr);

    QDateEdit*& dtpBegin;
    QDateEdit*& dtpEnd;

protected:
    std::vector<std::string> ListLines(const std::string& items) const override;
    std::string PriceText(double amount) const override;
};

} // namespace ecr
