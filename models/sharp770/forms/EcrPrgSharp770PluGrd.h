#pragma once
// The grid and the record form of the 770 PLU tables.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/ZentryEdit.h"
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

namespace ecr {

class TDataSet;

// The listing of the PLU table in the layout `listingIndex` (0 to 4, see the
// settings section "SharpExport"), from the first row in the table's order;
// the table is left on its first row. EWriteError when the file cannot be
// written (the lines before stay). An unknown layout writes no line.
void WriteSharp770PluListing(TDataSet& table, const std::filesystem::path& path, int listingIndex,
                             bool headers);
// "Price 1" as the listing writes it: five significant digits, then two decimals.
std::string Sharp770ListingPrice(double price);
// The new-record defaults of a PLU row (stamps, "PLU" name, department 1, preset amount, zero prices).
void SetSharp770PluDefaults(TDataSet& row);

// The shared PLU grid over "PLU Num" and "Price Name 1": the change stamps
// (their columns read-only), the PLU defaults of a new row, Verify and Fill
// Blanks over the 770's fields and the 770's listing. A pending new row without
// its number is dropped before Verify, Fill Blanks and the listing.
class TfrmEcrPrgSharp770PluGrd : public TFrmEcrPrgSharpPluGrd {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp770PluGrd(QWidget* owner = nullptr);

    QPushButton*& btnInvtExp;

    void FormActivate() override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
    void btnInvtExpClick() { btnListingExportClick(); }

    // Whether the change-stamp columns (the table's last three) are read-only.
    bool StampColumnsReadOnly() const;

protected:
    std::string VerifyRecord(TDataSet& record) override;
    bool FillRecord(TDataSet& record, int position) override;
    std::string VerifiedMessage() const override { return "PLU Table Verified"; }
    std::string FilledMessage() const override { return "Fill Blanks has completed."; }
    void WriteListing(const std::filesystem::path& path) override;
    void LeaveEdit() override;

private:
    void MarkStampColumns();
};

// "PLU": one PLU. Leaving the PLU number edit (or Enter) posts the shown row
// when its number is above 0 (cancels it otherwise) and moves to the row of the
// typed number, appending one with its default name when there is none. The
// seven drop-down lists show their field on activation and write it on OK.
class TFrmEcrPrgSharp770Plu : public TFrmEcrPrgSharpPluRecord {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp770Plu(QWidget* owner = nullptr);

    QComboBox *cbxMenuType, *cbxSign, *cbxCondimentEntry, *cbxScale, *cbxCondimentType, *cbxAmtEntryType,
        *cbxPriceShift;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    void tblToUseNewRecord(TDataSet& dataSet) override;

protected:
    // An appended row gets the default name of its code.
    void GoToPlu(std::int64_t code) override;

private:
    TLists Lists() const;
};

} // namespace ecr
