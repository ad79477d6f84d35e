#pragma once
// The 550 report printouts as data: a title, column captions over the detail
// fields with their masks and the summary sums, built by one class. The title
// band adds "Polled Register:" with the poll's register text and the
// "CONSOLIDATION" label for a consolidated poll; under zero skip a line prints
// only when its amount or quantity is neither empty nor 0. The hourly printout
// adds the time period of each slot from the model's preset table.
#include "core/framework/sharp/forms/SharpColumnsQr.h"

#include <string>
#include <vector>

namespace ecr {

// A column; the hourly time text has no field ("").
using TSharp550QrColumn = TSharpQrColumn;

struct TSharp550QrLayout {
    const char* className;
    const char* title;
    std::vector<TSharp550QrColumn> columns;
    std::vector<const char*> sums; // fields summed under their columns
    const char* sumsCaption = "";  // printed at the left of the sums
};

class TQrEcrRptSharp550 : public TQrEcrRptSharpColumns {
public:
    TQrEcrRptSharp550(tEcrRpt* owner, const TSharp550QrLayout& layout);

    TQrDBText *edtMiscData1, *edtMiscData2, *edtMiscData3;
    TQrBand* SummaryBand1 = nullptr;

    virtual void DetailBand1BeforePrint(TQrBand& band, bool& printBand);

protected:
    TQrLabel* timeLabel_ = nullptr; // the column without a field
};

// The hourly printout: the start of the register's day and its slot length
// come from the first row of the model's preset table.
class TQrEcrRptSharp550Hourly : public TQrEcrRptSharp550 {
public:
    explicit TQrEcrRptSharp550Hourly(tEcrRpt* owner);

    TQrLabel* lblHour;
    // The model's preset table (its program's own; not owned), or null.
    TTable* tblPreset = nullptr;

    void DetailBand1BeforePrint(TQrBand& band, bool& printBand) override;
};

// The time period of an hourly slot (1 to 48; 49 the unknown slot) for a day
// starting at `startHour`, in quarter hours when `quarterHours`, else in half
// hours: " 8:00 AM -  8:30 AM". An empty slot counts as 0.
std::string Sharp550HourlyPeriod(int startHour, bool quarterHours, int slot);

// The six layouts (the hourly one included).
const std::vector<TSharp550QrLayout>& Sharp550QrLayouts();

// Registers the printouts by class name.
void RegisterSharp550Printouts();

} // namespace ecr
