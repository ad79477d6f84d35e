#pragma once
// The 410 and 420 report printouts as data: a title, bold column captions over
// the detail fields with their masks, the summary sums, and for three of them
// a group (cashier, PBLU, department) with its header fields and its totals.
// The title band adds "Polled Register:" with the poll's register text, the
// "CONSOLIDATION" label for a consolidated poll and, where the layout asks,
// "Misc Data 2" and "Misc Data 3"; under zero skip a line prints only when its
// amount or quantity is neither null nor 0.
#include "core/framework/sharp/forms/SharpColumnsQr.h"

#include <string>
#include <vector>

namespace ecr {

using TSharp410QrColumn = TSharpQrColumn;

// What a printout does beyond columns and sums.
enum class TSharp410QrKind {
    Plain,
    Cashier,   // grouped by cashier, headings in the group header, totals in the footer
    PBLU,      // grouped by PBLU, headings in the group header, quantity or amount a line
    PLUByDept, // grouped by department, totals in the footer
};

struct TSharp410QrLayout {
    const char* className;
    const char* title;
    std::vector<TSharp410QrColumn> columns;
    bool sums = true;        // the summary band with the quantity and amount sums
    bool miscData23 = false; // "Misc Data 2" and "Misc Data 3" in the title
    TSharp410QrKind kind = TSharp410QrKind::Plain;
};

class TQrEcrRptSharp410 : public TQrEcrRptSharpColumns {
public:
    TQrEcrRptSharp410(tEcrRpt* owner, const TSharp410QrLayout& layout);

    const TSharp410QrLayout& Layout() const { return layout_; }

    TQrDBText *edtMiscData1, *edtMiscData2 = nullptr, *edtMiscData3 = nullptr;
    TQrBand *SummaryBand1 = nullptr, *QRGroup1 = nullptr;
    TQrBand *qrFooterBand = nullptr, *QRBand1 = nullptr; // cashier, department footers
    TQrLabel *qlblQty = nullptr, *qlblAmt = nullptr, *qlblSubQty = nullptr, *qlblSubAmt = nullptr;
    TQrDBText *lblQty = nullptr, *lblAmount = nullptr; // the detail's quantity and amount

    void DetailBand1BeforePrint(TQrBand& band, bool& printBand);
    void QRGroup1BeforePrint(TQrBand& band, bool& printBand);
    void qrFooterBandBeforePrint(TQrBand& band, bool& printBand);
    void QRBand1BeforePrint(TQrBand& band, bool& printBand);

    // The group totals of the current cashier or department.
    double GroupQuantity = 0, GroupAmount = 0;

private:
    double Value(const char* field) const;
    std::string Text(const char* field) const;

    const TSharp410QrLayout& layout_;
};

// The eight printouts.
const std::vector<TSharp410QrLayout>& Sharp410QrLayouts();
// A group total as its footer shows it: fixed point, two decimals.
std::string Sharp410TotalText(double value);

// Registers the printouts by class name.
void RegisterSharp410Printouts();

} // namespace ecr
