#pragma once
// The 450 report printouts as data: a title, bold column captions over the
// detail fields with their masks and the summary sums, built by one class. The
// title band adds "Polled Register:" with the poll's register text and the
// "CONSOLIDATION" label for a consolidated poll; under zero skip a line prints
// only when its amount or quantity is neither null nor 0.
#include "core/forms/QrEcrRpt.h"

#include <string>
#include <vector>

namespace ecr {

struct TSharp450QrColumn {
    const char* caption;
    const char* field;
    const char* mask = "";
};

struct TSharp450QrLayout {
    const char* className;
    const char* title;
    std::vector<TSharp450QrColumn> columns;
    std::vector<const char*> sums; // fields summed under their columns (their masks)
    bool summaryEnabled = true;
};

class TQrEcrRptSharp450 : public TQrEcrRpt {
public:
    TQrEcrRptSharp450(tEcrRpt* owner, const TSharp450QrLayout& layout);

    TQrLabel *lblPolledRegister, *lblConsol2;
    TQrDBText* edtMiscData1;
    TQrBand* SummaryBand1 = nullptr;

    void TitleBand1BeforePrint(TQrBand& band, bool& printBand) override;
    void DetailBand1BeforePrint(TQrBand& band, bool& printBand);

private:
    bool Empty(const char* field) const;
};

// The layouts of the Daily, Transaction, Hourly and Department printouts.
const std::vector<TSharp450QrLayout>& Sharp450QrLayouts();

// Registers the printouts by class name.
void RegisterSharp450Printouts();

} // namespace ecr
