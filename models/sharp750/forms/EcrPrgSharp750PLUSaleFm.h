#pragma once
// The record form of one timed sale list of the 750's PLUs.
#include "core/framework/sharp/forms/SharpPLUSaleFm.h"

namespace ecr {

// The shared sale-list form over the 750's PLU table (PLU002 on the RAC1
// registers): its entries name "PLU Num", "Price Name 1" and "Price 1", and
// adding an entry stamps the PLU row modified at once, so the next
// changes-only send carries it.
class TfrmEcrPrgSharp750PLUSale : public TFrmEcrPrgSharpPLUSale {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750PLUSale(QWidget* owner = nullptr);

protected:
    std::vector<std::string> ListLines(const std::string& items) const override;
    std::string PriceText(double amount) const override;
    void PluAdded(TTable& plu) override;
};

} // namespace ecr
