#pragma once
// The 450 report printouts as data: a title, bold column captions over the
// detail fields with their masks and the summary sums, built by one class. The
// title band adds "Polled Register:" with the poll's register text and the
// "CONSOLIDATION" label for a consolidated poll; under zero skip a line prints
// only when its amount or quantity is neither null nor 0.
#include "core/framework/sharp/forms/SharpColumnsQr.h"

#include <string>
#include <vector>

namespace ecr {

using TSharp450QrColumn = TSharpQrColumn;

// A group of detail lines: its header on a field, with labelled fields and,
// when `captions`, the column captions (the column header band is then off);
// with `subtotals` a footer "QRBand1" of the group's quantity and amount.
struct TSharp450QrGroup {
    const char* field = "";
    std::vector<TSharp450QrColumn> header; // caption ("" none) beside its field, bold
    bool captions = false;
    bool subtotals = false;
    bool footerOnlyWhenNonZero = false; // under zero skip, no footer for a group of zeros
};

struct TSharp450QrLayout {
    const char* className;
    const char* title;
    std::vector<TSharp450QrColumn> columns;
    std::vector<const char*> sums; // fields summed under their columns (their masks)
    bool summaryEnabled = true;
    TSharp450QrGroup group = {};
    const char* summaryCaption = ""; // bold, at the left of the sums
    // PBLU lines: "Quantity" only on rows 44 and 45, "Amount" on the others; a
    // quantity counts as an integer for the zero skip; no group header for a
    // code without PBLU and cashier under zero skip.
    bool pbluLines = false;
};

class TQrEcrRptSharp450 : public TQrEcrRptSharpColumns {
public:
    TQrEcrRptSharp450(tEcrRpt* owner, const TSharp450QrLayout& layout);

    TQrDBText* edtMiscData1;
    TQrBand* SummaryBand1 = nullptr;
    TQrBand* QRGroup1 = nullptr;
    TQrBand* QRBand1 = nullptr; // the group footer with the subtotals
    TQrExpr *qlblSubQty = nullptr, *qlblSubAmt = nullptr;
    // Running subtotals of the group in ten-thousandths.
    long long SubQtyTotal = 0, SubAmtTotal = 0;

    void DetailBand1BeforePrint(TQrBand& band, bool& printBand);
    void QRBand1BeforePrint(TQrBand& band, bool& printBand);
    void QRGroup1BeforePrint(TQrBand& band, bool& printBand);

private:
    double Value(const char* field) const;
    const TSharp450QrLayout& layout_;
    TQrDBText *lblQty = nullptr, *lblAmount = nullptr;
    std::string subQtyText_, subAmtText_;
};

// The PBLU printout's group header: each label beside its field (the 410's too).
const std::vector<TSharpQrColumn>& Sharp450PbluHeaderFields();

// The layouts of every 450 report printout.
const std::vector<TSharp450QrLayout>& Sharp450QrLayouts();

// Registers the printouts by class name.
void RegisterSharp450Printouts();

} // namespace ecr
