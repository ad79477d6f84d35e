#pragma once
// The grid of the 3300 PLU tables ("PLU", "PLU Append", "PLU Changes Only";
// the 700 names it for its item tables): change stamps the operator cannot
// type into, PLU defaults, the whole-table check for blank fields, filling
// blanks with defaults and the listing export. On a table without some of
// the 3300's fields (the 700's) those fields are left out.
#include "core/framework/sharp/forms/SharpPluGrd.h"

#include <cstdint>
#include <string>

namespace ecr {

class TTable;

// The defaults a new 3300 PLU row takes after the blank defaults: "Key Text1"
// to "Key Text5" the number zero-filled to five and cut to five characters,
// "Price Name 1" the "PLU" name, department 1, key colour 14 (Yellow), amount
// entry 2 (Preset) and "Allow Zero Price 1". Fields the table lacks are skipped.
void SetSharp3300PluDefaults(TDataSet& row);
// The key text of a new row: the number zero-filled to five characters, cut to five.
std::string Sharp3300DefaultKeyText(std::int64_t pluNum);

// Moves to the row of PLU `number`, as leaving a PLU number edit does: a
// pending edit or insert is posted when its "PLU Num" is above 0, else
// cancelled; an index other than the primary is dropped; a found row is put
// into editing when `editFound`, a missing number gets an appended row.
// Answers whether the index was dropped.
bool GoToSharp3300Plu(TTable& table, std::int64_t number, bool editFound);

// The columns of the 3300 PLU listing: "PLU Num", "Price Name 1", "Price 1"
// (negated by "Sign"), "Department" and "Stock".
TSharpListingFields Sharp3300ListingFields();

class TfrmEcrPrgSharp3300PluGrd : public TFrmEcrPrgSharpPluGrd {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp3300PluGrd(QWidget* owner = nullptr);

    QPushButton*& btnInvtExp;

    // The inherited activation, then the stamp columns made read-only.
    void FormActivate() override;
    // The blank defaults, the stamps and SetSharp3300PluDefaults.
    void tblToUseNewRecord(TDataSet& dataSet) override;
    // "DtModified" := now.
    void tblToUseBeforePost(TDataSet& dataSet) override;
    // Leaving edtPLU (or Enter in it): as GoToSharp3300Plu without editing the
    // found row; a dropped index also selects the first "Search By" entry.
    virtual void edtPLUExit();
    void btnInvtExpClick() { btnListingExportClick(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::string VerifyRecord(TDataSet& record) override;
    bool FillRecord(TDataSet& record, int position) override;
    std::string VerifiedMessage() const override { return "PLU Table Verified"; }
    std::string FilledMessage() const override { return "Fill Blanks has completed."; }
    TSharpListingFields ListingFields() const override { return Sharp3300ListingFields(); }
};

void RegisterSharp3300PluForms();

} // namespace ecr
