#pragma once
#include "core/framework/sharp/forms/EcrPrgSharpFileAllocQr.h"

namespace ecr {

// The 750's printed file-allocation table: the Sharp layout (column header
// "Field Number", a band a register file with its labelled values and its 48
// widths) under the page header the 750 listings share ("Time:", the title
// "File Allocation", "Page:").
class TFrmEcrPrgSharp750FileAllocQr : public TFrmEcrPrgSharpFileAllocQr {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp750FileAllocQr(QObject* owner = nullptr);
};

} // namespace ecr
