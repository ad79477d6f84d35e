#pragma once
// The grid of the 750 PLU tables: change stamps, PLU defaults, the whole-table
// check for blank fields, filling blanks with defaults and the CSV listing.
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "models/sharp750/forms/Sharp750StampedGrd.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace ecr {

// "PLU" and the number zero-filled to five digits, cut to eight characters
// (PLU00012 for 12, PLU12345 for 1234567).
std::string DefaultPluName(std::int64_t pluNum);
// The look of the 750 family's PLU grids: "PLU Num" and "Price Name 1" under
// the grid, the listing button "btnInvtExp".
TSharpPluGrdLook Sharp750PluLook();

// The listing layouts of the settings section "SharpExport" ("ListingIndex"):
// 0 running number, PLU, name, price; 1 PLU, name, price; 2 with department;
// 3 with stock; 4 with department and stock.
using TPluListingOptions = TSharpListingOptions;
TPluListingOptions ReadPluListingOptions();
// The columns of the 750 PLU listing: "PLU Num", "Price Name 1", "Price 1"
// (negated by "Sign"; an empty price fails), "Department" and "Stock".
TSharpListingFields Sharp750ListingFields();
// Writes the table's listing into `path` (created or replaced), from its first
// record in its current order, and leaves the table on its first record.
// EWriteError when the file cannot be written; EConvertError for a record with
// an empty "Price 1" (the lines before it remain).
void WritePluListing(TDataSet& table, const std::filesystem::path& path, const TPluListingOptions& options);

// The PLU grid: the shared Sharp PLU grid over the 750's fields; the change
// stamps (columns 59 to 61) cannot be typed into until the first post after
// activation. The listing button is btnInvtExp.
class TfrmEcrPrgSharp750PluGrd : public TFrmEcrPrgSharpPluGrd {
    Q_OBJECT
public:
    static constexpr int kFirstStampColumn = 59;
    static constexpr int kStampColumns = TSharp750StampColumns::kCount;

    explicit TfrmEcrPrgSharp750PluGrd(QWidget* owner = nullptr);

    QPushButton*& btnInvtExp;

    void FormActivate() override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
    void btnCopyClick() override;
    void tblToUseBeforePost(TDataSet& dataSet) override;

    // Whether the operator can type into the stamp columns now (the mark
    // follows once the event loop has run: the grid is not rebuilt inside a post).
    bool StampColumnsReadOnly() const { return stamps_.ReadOnly(); }

protected:
    std::string VerifyRecord(TDataSet& record) override;
    bool FillRecord(TDataSet& record, int position) override;
    std::string VerifiedMessage() const override { return "PLU Table Verified"; }
    std::string FilledMessage() const override { return "Fill Blanks has completed."; }
    TSharpListingFields ListingFields() const override { return Sharp750ListingFields(); }

private:
    TSharp750StampColumns stamps_;
};

} // namespace ecr
