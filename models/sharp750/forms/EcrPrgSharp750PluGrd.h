#pragma once
// The grid of the 750 PLU tables: change stamps, PLU defaults, the whole-table
// check for blank fields, filling blanks with defaults and the CSV listing.
#include "core/forms/EcrPrgMntGrd.h"
#include "core/forms/ZentryEdit.h"
#include "platform/ui/DBControls.h"

#include <QLabel>
#include <QPushButton>

#include <cstdint>
#include <filesystem>
#include <string>

namespace ecr {

// "PLU" and the number zero-filled to five digits, cut to eight characters
// (PLU00012 for 12, PLU12345 for 1234567).
std::string DefaultPluName(std::int64_t pluNum);

// The listing layouts of the settings section "SharpExport" ("ListingIndex"):
// 0 running number, PLU, name, price; 1 PLU, name, price; 2 with department;
// 3 with stock; 4 with department and stock.
struct TPluListingOptions {
    int listingIndex = 0;
    bool headers = true;
};
TPluListingOptions ReadPluListingOptions();
// Writes the table's listing into `path` (created or replaced), from its first
// record in its current order, and leaves the table on its first record.
// EWriteError when the file cannot be written; EConvertError for a record with
// an empty "Price 1" (the lines before it remain).
void WritePluListing(TDataSet& table, const std::filesystem::path& path, const TPluListingOptions& options);

// The PLU grid: one column a field; the change stamps (columns 59 to 61)
// cannot be typed into until the first post after activation.
class TfrmEcrPrgSharp750PluGrd : public TFrmEcrPrgMntGrd {
    Q_OBJECT
public:
    static constexpr int kFirstStampColumn = 59;
    static constexpr int kStampColumns = 3;

    explicit TfrmEcrPrgSharp750PluGrd(QWidget* owner = nullptr);
    ~TfrmEcrPrgSharp750PluGrd() override;

    QPushButton* btnInvtExp;
    QLabel* lblPLUNum;
    TZentryEdit* edtPLU;
    QLabel* lblDesc;
    ui::TDBEdit* edtDescriptor;
    QPushButton* btnVerify;
    QLabel* lblVerify;
    QPushButton* btnFillBlanks;
    QLabel* lblFillBlanks;

    void FormActivate() override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
    void btnCopyClick() override;
    virtual void tblToUseBeforePost(TDataSet& dataSet);
    virtual void dtsToUseDataChange();
    virtual void btnVerifyClick();
    virtual void btnFillBlanksClick();
    virtual void btnInvtExpClick();

    // Whether the operator can type into the stamp columns now (the mark
    // follows once the event loop has run: the grid is not rebuilt inside a post).
    bool StampColumnsReadOnly() const;

private:
    void MarkStampColumns(bool readOnly);
    void ShowPluNum();
    bool wantReadOnly_ = true;
};

} // namespace ecr
