#pragma once
// The grids of the 550 PLU and department tables: the change stamps the
// changes-only sends read, a copy of the current row and, for PLUs, a check
// of blank fields, filling them with defaults and the PLU listing export.
#include "core/forms/EcrPrgMntGrd.h"
#include "core/forms/ZentryEdit.h"
#include "platform/ui/DBControls.h"

#include <QLabel>
#include <QPushButton>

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
struct TSharp550ListingOptions {
    int listingIndex = 0;
    bool headers = true;
};
TSharp550ListingOptions ReadSharp550ListingOptions();
// Writes the PLU table's listing into `path` (created or replaced) from its
// first row and leaves the table on its first row. A price is negated for a
// negative PLU. EWriteError when the file cannot be written. An index outside
// 0 to 4 lists as layout 1 without a header.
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

// The PLU grid: the department grid's stamps, the PLU defaults of a new row,
// Verify, Fill Blanks and Listing Export.
class TfrmEcrPrgSharp550PluGrd : public TFrmEcrPrgMntGrd {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp550PluGrd(QWidget* owner = nullptr);
    ~TfrmEcrPrgSharp550PluGrd() override;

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
    virtual void tblToUseBeforePost(TDataSet& dataSet);
    virtual void dtsToUseDataChange();
    virtual void btnVerifyClick();
    virtual void btnFillBlanksClick();
    virtual void btnInvtExpClick();

private:
    void ShowPluCode();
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
