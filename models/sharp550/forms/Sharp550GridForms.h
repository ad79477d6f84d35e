#pragma once
// The grids of the 550 PLU and department tables: the change stamps the
// changes-only sends read, a copy of the current row and, for PLUs, a check
// of blank fields, filling them with defaults and the PLU listing export.
#include "core/forms/EcrPrgMntGrd.h"
#include "core/framework/sharp/forms/SharpPluGrd.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace ecr {

// "PLU" and the code zero-filled to eight characters in all, cut to eight
// (PLU00042 for 42, PLU12345 for 123456).
std::string Sharp550DefaultPluName(std::int64_t pluCode);

// The listing layouts of settings section "SharpExport" ("ListingIndex"):
// 0 running number, PLU, name, price; 1 and 3 PLU, name, price; 2 and 4 with
// the department. "Headers" adds the column names as the first line.
using TSharp550ListingOptions = TSharpListingOptions;
TSharp550ListingOptions ReadSharp550ListingOptions();
// The columns of the 550 PLU listing: code, descriptor, price (negated for a
// negative PLU) and department; no stock.
TSharpListingFields Sharp550ListingFields();
// Writes the PLU table's listing into `path` (created or replaced) from its
// first row and leaves the table on its first row. EWriteError when the file
// cannot be written. An index outside 0 to 4 lists as layout 1 without a header.
void WriteSharp550PluListing(TDataSet& table, const std::filesystem::path& path,
                             const TSharp550ListingOptions& options);

// The department grid: stamps "DtModified" on every post, the three stamps on
// a new row; the stamp columns cannot be typed into.
class TFrmEcrPrgSharp550DeptGrd : public TFrmEcrPrgMntGrd {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp550DeptGrd(QWidget* owner = nullptr);
    ~TFrmEcrPrgSharp550DeptGrd() override;

    void FormActivate() override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
    virtual void tblToUseBeforePost(TDataSet& dataSet);
};

// The PLU grid: the shared Sharp PLU grid with the department grid's stamps
// (never typed into), the PLU defaults of a new row, and Verify and Fill
// Blanks over the 550's PLU fields. The listing button is btnInvtExp.
class TfrmEcrPrgSharp550PluGrd : public TFrmEcrPrgSharpPluGrd {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp550PluGrd(QWidget* owner = nullptr);

    QPushButton*& btnInvtExp;

    void FormActivate() override;
    void tblToUseNewRecord(TDataSet& dataSet) override;

protected:
    std::string VerifyRecord(TDataSet& record) override;
    bool FillRecord(TDataSet& record, int position) override;
    std::string VerifiedMessage() const override { return "PLU Table Verified"; }
    std::string FilledMessage() const override { return "Fill Blanks has completed"; }
    TSharpListingFields ListingFields() const override { return Sharp550ListingFields(); }
};

// The new-row defaults of the 550 PLU table: the stamps, the defaults by
// type, "Dept Num" 1 and the descriptor of the row's code. Shared by the PLU
// grid and the PLU record form.
void Sharp550PluNewRecord(TDataSet& dataSet);
// The stamps of a new department or PLU row around the defaults by type.
void Sharp550StampNewRecord(TDataSet& dataSet);

// Registers the two grids by class name.
void RegisterSharp550GridForms();

} // namespace ecr
