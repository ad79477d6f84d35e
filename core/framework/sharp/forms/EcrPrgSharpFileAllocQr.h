#pragma once
#include "core/forms/EcrPrgMntGrdQr.h"

namespace ecr {

// The printed file-allocation table, on landscape pages: a page header with
// the printing date and time, the title "File Allocation" and the page number;
// the column header "Field Number"; and one detail band a register file with
// its labelled values and its 48 field widths under the labels "00" to "47"
// (two rows of 24).
class TFrmEcrPrgSharpFileAllocQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharpFileAllocQr(QObject* owner = nullptr);

    TQrBand* PageHeaderBand1 = nullptr;
    TQrBand* ColumnHeaderBand1;
    TQrBand* DetailBand1;

protected:
    // The column header and the detail band only, for a model's listing that
    // prints them under a page header of its own (and sets PageHeaderBand1).
    struct TWithoutPageHeader {};
    TFrmEcrPrgSharpFileAllocQr(QObject* owner, TWithoutPageHeader);
};

} // namespace ecr
