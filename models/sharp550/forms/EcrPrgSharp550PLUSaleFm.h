#pragma once
// The record form of one timed sale list of the 550's PLUs.
#include "core/framework/sharp/forms/SharpPLUSaleFm.h"

namespace ecr {

// The shared sale-list form over the 550's PLU table: its entries name
// "PLU Code", "Descriptor" and "Price", and "Search By" offers the key fields
// of the PLU table's indexes. The date pickers are dtpBegin and dtpEnd.
class TfrmEcrPrgSharp550PLUSale : public TFrmEcrPrgSharpPLUSale {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp550PLUSale(QWidget* owner = nullptr);

    QDateEdit*& dtpBegin;
    QDateEdit*& dtpEnd;

protected:
    std::vector<std::string> ListLines(const std::string& items) const override;
};

} // namespace ecr
