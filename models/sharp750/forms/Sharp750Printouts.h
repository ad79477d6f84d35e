#pragma once
#include "core/forms/QrEcrRpt.h"
#include "models/sharp750/Sharp750RptPrint.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ecr {

// One column of a report printout: its caption over a data field (with its
// display mask) or over a fixed text. An optional field prints empty on a
// report table that lacks it.
struct TQrColumnDef {
    const char* caption;
    const char* field;
    const char* mask = "";
    const char* text = nullptr; // a fixed text instead of a field
    bool optional = false;
};

// A sum of the summary band, printed under the column of its field.
struct TQrSumDef {
    const char* field;
    const char* mask;
};

// A printout as data: its title, columns, summary and zero-skip fields.
struct TQrLayoutDef {
    const char* className;
    const char* title;
    std::vector<TQrColumnDef> columns;
    const char* summaryCaption = nullptr; // with sums or labels: a summary band
    std::vector<TQrSumDef> sums;
    // Rows whose every field here is null or 0 are left out under zero skip.
    std::vector<const char*> zeroSkip;
    bool summaryEnabled = true;
    // The name of the title band's "CONSOLIDATION" label.
    const char* consolidationName = "lblConsolidation";
    bool HasSummary() const { return summaryCaption || !sums.empty(); }
};

// The 750 report printouts: the base's page header plus the "Polled Register:"
// line (with "CONSOLIDATION" over it for a consolidated poll), one caption and
// one data control per column, an optional summary band of sums, and zero skip.
class TQrEcrRptSharp750 : public TQrEcrRpt {
public:
    TQrEcrRptSharp750(tEcrRpt* owner, const TQrLayoutDef& layout);

    TQrLabel *lblPolledRegister, *lblConsolidation;
    TQrDBText *edtMiscData1, *edtMiscData2, *edtMiscData3;
    TQrBand* QRBand1 = nullptr; // the summary band, when the layout has one

    void TitleBand1BeforePrint(TQrBand& band, bool& printBand) override;
    virtual void DetailBand1BeforePrint(TQrBand& band, bool& printBand);

    // The detail control of the column of a field (or of a fixed text); null when none.
    TQrControl* Column(const std::string& fieldOrText) const;
    // The left edge of a field's column.
    double ColumnLeft(const std::string& fieldOrText) const;
    // A field of the current row is null or 0 (a missing field counts as empty).
    bool Empty(const char* field) const;
    // Under zero skip: every field of the list is empty.
    bool ZeroSkipped(const std::vector<const char*>& fields) const;
    double Value(const char* field) const;
    // Adds a label to the summary band under the column of a field.
    TQrLabel* AddSummaryLabel(const std::string& name, const std::string& underField);

protected:
    const TQrLayoutDef& layout_;

private:
    std::vector<std::pair<std::string, TQrControl*>> columns_;
};

// What a row of a data number shows and hides, and whether zero skip applies.
struct TQrRowKind {
    int dataNum;
    std::vector<const char*> shown, hidden;
    bool zeroSkip = false;
};

// The drive-thru and guest look-up printouts: each row's "Data Num" picks its
// kind, whose columns are shown and the others hidden; a row of no kind of the
// table is not printed.
class TQrEcrRptSharp750Checks : public TQrEcrRptSharp750 {
public:
    TQrEcrRptSharp750Checks(tEcrRpt* owner, const TQrLayoutDef& layout, const std::vector<TQrRowKind>& kinds);
    void DetailBand1BeforePrint(TQrBand& band, bool& printBand) override;

protected:
    const TQrRowKind* kind_ = nullptr;

private:
    const std::vector<TQrRowKind>& kinds_;
};

// The row kinds of the closed drive-thru printout: openings, check totals and item lines.
const std::vector<TQrRowKind>& Sharp750DrvThruClsdKinds();

// Text of the platform's conversions used by the printouts' labels: currency
// ("$1,234.50", negative in parentheses), fixed notation and the general format.
std::string CurrencyText(double value, int decimals = 2);
std::string FixedText(double value, int decimals);
std::string GeneralText(double value);

// Called with each printout the registered classes make, before it is shown
// (lets a caller read its pages); empty by default.
std::function<void(TQrEcrRpt&)>& Sharp750PrintoutObserver();

using TQrEcrRptFactory = std::function<std::unique_ptr<TQrEcrRpt>(tEcrRpt* owner)>;
// Registers a printout by name; a titled printing step gives it the report's
// name as its title.
void RegisterSharp750Printout(const std::string& className, TQrEcrRptFactory factory);
template <class F> void RegisterSharp750Printout(const std::string& className) {
    RegisterSharp750Printout(className, [](tEcrRpt* owner) { return std::make_unique<F>(owner); });
}

// The layout of a printout class of this family; throws for an unknown name.
const TQrLayoutDef& Sharp750Layout(const std::string& className);

// Registers every 750 report printout (idempotent).
void RegisterSharp750Printouts();
// The printouts of the drive-thru and guest look-up checks, the T-LOG and the
// employee time (called by RegisterSharp750Printouts).
void RegisterSharp750CheckPrintouts();
void RegisterSharp750TLogPrintout();
void RegisterSharp750EmplTimPrintout();

} // namespace ecr
