#pragma once
// The base of the small Sharp models' report printouts laid out as columns:
// the title band's polled-register line, the columns side by side over the
// page, and the sums under them.
#include "core/forms/QrEcrRpt.h"

#include <functional>
#include <vector>

namespace ecr {

struct TSharpQrColumn {
    const char* caption;
    const char* field;
    const char* mask = "";
};

// A report printout of columns. The title band is 110 high and holds
// "Polled Register:" at the left of the poll's register texts ("Misc Data 1"
// and on, each `textWidth` wide, side by side) and the "CONSOLIDATION" label
// over them, shown only for a consolidated poll ("Misc Info 3" -1).
class TQrEcrRptSharpColumns : public TQrEcrRpt {
public:
    TQrEcrRptSharpColumns(tEcrRpt* owner, const char* title, int registerTexts, int textWidth);

    TQrLabel *lblPolledRegister, *lblConsol2;

    void TitleBand1BeforePrint(TQrBand& band, bool& printBand) override;

protected:
    // A placed column: its field ("" none), left edge, mask and detail text (null without a field).
    struct TPlacedColumn {
        std::string field;
        double left;
        const char* mask;
        TQrDBText* text;
    };

    // The register texts of the title band, "edtMiscData1" and on.
    const std::vector<TQrDBText*>& RegisterTexts() const { return registerTexts_; }
    // The width of each of n columns over the page.
    double ColumnWidth(std::size_t n) const;
    // Each column's bold caption in the column header band ("lblColumn1" and
    // on) over its detail field ("edtColumn1" and on, with its mask); a column
    // without a field calls `withoutField` with its left edge instead.
    std::vector<TPlacedColumn> PlaceColumns(const std::vector<TSharpQrColumn>& columns,
                                            const std::function<void(double left)>& withoutField = {});
    // A sum of each of `sums` under its placed column ("sum" and the field).
    void AddSums(TQrBand& band, const std::vector<TPlacedColumn>& placed,
                 const std::vector<const char*>& sums, double width);
    // Whether the row's field is missing, null or 0 (whole units only with `asInteger`).
    bool Empty(const char* field, bool asInteger = false) const;

private:
    std::vector<TQrDBText*> registerTexts_;
};

} // namespace ecr
