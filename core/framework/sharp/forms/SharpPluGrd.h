#pragma once
// The PLU grid the Sharp models share: the current PLU's code and name under
// the grid, the modified stamp on every post, a check of the whole table for
// blank fields, filling blank fields with defaults, and the PLU listing export
// shaped by settings section "SharpExport".
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/EcrPrgMntGrd.h"
#include "core/forms/ZentryEdit.h"
#include "platform/base/FieldLimits.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ecr {

// "ListingIndex" (layout 0 to 4) and "Headers" of section "SharpExport".
struct TSharpListingOptions {
    int listingIndex = 0;
    bool headers = true;
};
TSharpListingOptions ReadSharpListingOptions();

// The columns a listing reads. Layouts: 0 running number, code, name, price;
// 1 code, name, price; 2 with the department; 3 with the stock; 4 with the
// department and the stock. Without a stock column 3 lists as 1 and 4 as 2.
struct TSharpListingFields {
    std::string code = "PLU Code";
    std::string name = "Descriptor";
    std::string price = "Price 1";
    std::string priceTitle = "Price 1";
    std::string sign = "Sign"; // a true sign negates the price; "" none
    std::string dept = "Dept Num";
    std::string stock;            // "" none
    bool emptyPriceFails = false; // an empty price is EConvertError (the lines before it remain)
};

// Writes the table's listing into `path` (created or replaced) from its first
// record, one line "a,b,..." ending CR LF a record, the name in double quotes,
// and leaves the table on its first record. Codes and stock in their shortest
// form, prices with four decimals at most. An index outside 0 to 4 lists code,
// name and price without a header. EWriteError when the file cannot be written.
void WriteSharpPluListing(TDataSet& table, const std::filesystem::path& path,
                          const TSharpListingOptions& options, const TSharpListingFields& fields);

// One field of the blank check: how it counts as blank and what Fill Blanks puts in.
struct TSharpBlankRule {
    enum TTest { Text, TrimmedText, Null };
    const char* field;
    TTest test;
    const char* fill; // nullptr: Fill Blanks leaves the field
};
// The first field of the rules the current record leaves blank; "" none.
std::string FirstBlankField(const TDataSet& record, const std::vector<TSharpBlankRule>& rules);
// Fills the record's blank fields of the rules (a Text or Null test only; a
// TrimmedText field counts as filled when it holds blanks). True when any was filled.
bool FillBlankFields(TDataSet& record, const std::vector<TSharpBlankRule>& rules);

// Fields a grid's Verify checks, in its order, each with what Fill Blanks
// gives it when blank.
using TSharpCheckedFields = std::vector<std::pair<std::string, std::string>>;
// A run of checked fields of one fill.
struct TSharpFillRun {
    std::vector<std::string> fields;
    std::string fill;
};
// The runs one field a row, in order.
TSharpCheckedFields CheckedFieldsOf(const std::vector<TSharpFillRun>& runs);
// The names stem + from .. stem + to.
std::vector<std::string> NumberedNames(const std::string& stem, int from, int to);
// The checked fields as Text rules (they refer to `fields`, which must outlive
// them); `filledElsewhere` gets no fill. With `record`, only the fields it has.
std::vector<TSharpBlankRule> CheckedBlankRules(const TSharpCheckedFields& fields,
                                               const std::string& filledElsewhere,
                                               const TDataSet* record = nullptr);
// A PLU grid's Verify of a record: "Field <codeField> must be greater than 0"
// for a `code` below 1, else "Field <f> is blank" for the first blank field of
// the rules; "" when it passes.
std::string VerifySharpPluRecord(const TDataSet& record, const std::string& codeField, std::int64_t code,
                                 const std::vector<TSharpBlankRule>& rules);
// A PLU grid's Fill Blanks of a record: an empty `name` (null: none) gets the
// default name of `code`, then the rules' fields theirs. True when it filled any.
bool FillSharpPluRecord(TDataSet& record, TField* name, std::int64_t code,
                        const std::vector<TSharpBlankRule>& rules);

// The look of a model's PLU grid.
struct TSharpPluGrdLook {
    const char* listingButton = "btnListingExport"; // objectName of the listing button
    const char* pluCaption = "PLU Code";
    const char* pluMask = "0000";
    const char* pluHigh = "9999";
    const char* pluLow = "0";
    int pluMaxLength = 5;                 // 0: the edit's own
    const char* codeField = "PLU Code";   // shown in edtPLU
    const char* nameField = "Descriptor"; // edtDescriptor's field
    const char* nameCaption = "Descriptor";
    const char* panel = "pnlPluTools";  // objectName of the tools under the grid
    const char* pluLabel = "lblPLUNum"; // objectNames of lblPLUNum and edtPLU
    const char* pluEdit = "edtPLU";
    const char* verifyNote = "This button checks for incorrect PLU Fields";
    const char* fillNote = "This button fills in blank PLU Fields with default values";
};

// "PLU" and the code zero-filled to eight characters in all, cut to eight
// (PLU00042 for 42, PLU12345 for 123456): the name Fill Blanks and new rows give.
std::string SharpDefaultPluName(std::int64_t code);

// A PLU form's move to a typed code: a pending edit or insert is posted when
// its `codeField` is above 0, else cancelled; an index other than the primary
// is dropped; the row of `code` is put into editing, else a row holding `code`
// is appended. True when it appended.
bool GoToSharpPluRow(TTable& table, const char* codeField, std::int64_t code);

// Enter in a PLU code edit: the edit's leaving checks run as on a focus change
// (guarded), and an accepted code raises Exit. True when `event` was that key.
bool ExitOnEnter(TZentryEdit* edit, QObject* watched, QEvent* event);

// Gives a plain number edit (an item code typed to move to its row, a price)
// the limits of the register field it stands for: a mask of its digits and
// decimals, its range, the characters a value takes, and only what can still
// become a fitting value is typed. A value the field holds is shown whole, so
// every received one is. Limits that are no number's leave the edit as it is.
void LimitNumberEdit(TZentryEdit& edit, const TFieldLimits& limits);
// The same for a plain line edit (a sale price): only what can still become a
// value the limits accept is typed, in no more characters than it takes.
void LimitTyping(QLineEdit& edit, const TFieldLimits& limits);

// A record form's drop-down list and the field it shows: a Logical field stands for index 1.
using TSharpListFields = std::vector<std::pair<QComboBox*, const char*>>;
// The list index of a field's value: a Logical field 0 or 1, others their number (empty 0).
int SharpListIndex(const TField& field);
// Each list at its field's value, none for a value it has no item of; nothing on a closed table.
void ShowSharpListFields(TTable* table, const TSharpListFields& lists);
// Each list with a selection into its field, the row put into editing first.
void StoreSharpListFields(TTable* table, const TSharpListFields& lists);

// The record form of a Sharp PLU: its code edit edtPLUCode shows the current
// row's code, and leaving it (or Enter) moves to the row of the typed code.
class TFrmEcrPrgSharpPluRecord : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    ~TFrmEcrPrgSharpPluRecord() override;

    TZentryEdit* edtPLUCode = nullptr;

    virtual void dtsToUseDataChange();
    // The typed code, then GoToPlu with the data change unbound meanwhile.
    virtual void edtPLUCodeExit();

protected:
    // `codeField` holds the PLU's code.
    TFrmEcrPrgSharpPluRecord(QWidget* owner, const char* codeField);

    // Makes edtPLUCode: mask and high limit of its code, its length, where it stands.
    void MakePluCodeEdit(const char* mask, const char* high, int maxLength, int x, int y, int height);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The data source's change calls dtsToUseDataChange while bound.
    void BindDataChange(bool on);
    // The current row's code into edtPLUCode, which first takes the limits
    // of the table's code field.
    virtual void ShowPluCode();
    void LimitPluCodeEdit();
    // The move to the row of a typed code: GoToSharpPluRow.
    virtual void GoToPlu(std::int64_t code);

    using TLists = TSharpListFields;
    void ShowLists(const TLists& lists) { ShowSharpListFields(tblToUse, lists); }
    void StoreLists(const TLists& lists) { StoreSharpListFields(tblToUse, lists); }

    const char* codeField_;

private:
    TFieldLimits codeLimits_;
};

// "Listing Export" after Import on the control panel; under the grid (117
// high) the current row's code and name (both read-only), then Verify and
// Fill Blanks, each with its note.
class TFrmEcrPrgSharpPluGrd : public TFrmEcrPrgMntGrd {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharpPluGrd(QWidget* owner = nullptr, const TSharpPluGrdLook& look = {});
    ~TFrmEcrPrgSharpPluGrd() override;

    QPushButton* btnListingExport;
    QLabel* lblPLUNum;
    TZentryEdit* edtPLU;
    QLabel* lblDesc;
    ui::TDBEdit* edtDescriptor;
    QPushButton* btnVerify;
    QLabel* lblVerify;
    QPushButton* btnFillBlanks;
    QLabel* lblFillBlanks;

    // The inherited activation, then the stamp on post and the code display
    // (edtPLU holding what the table's code field holds).
    void FormActivate() override;
    // "DtModified" := now.
    virtual void tblToUseBeforePost(TDataSet& dataSet);
    virtual void dtsToUseDataChange();
    // From the first record: the first record VerifyRecord faults is left
    // current with its message; else VerifiedMessage.
    virtual void btnVerifyClick();
    // Every record through FillRecord (posted when it filled something, which
    // stamps it), then FilledMessage.
    virtual void btnFillBlanksClick();
    // The save dialog, then WriteListing.
    virtual void btnListingExportClick();

protected:
    // The fault message of the current record; "" when it passes.
    virtual std::string VerifyRecord(TDataSet& record) = 0;
    // Fills the blank fields of the record in edit state (position from 1);
    // true when it filled any.
    virtual bool FillRecord(TDataSet& record, int position) = 0;
    virtual std::string VerifiedMessage() const = 0;
    virtual std::string FilledMessage() const = 0;
    virtual TSharpListingFields ListingFields() const { return {}; }
    // Writes the listing file: WriteSharpPluListing with ListingFields.
    virtual void WriteListing(const std::filesystem::path& path);
    // Leaves a pending edit before Verify, Fill Blanks and the listing: an
    // unchanged record is not posted (so not stamped).
    virtual void LeaveEdit();

    // The current row's code into edtPLU.
    virtual void ShowPluCode();

private:
    std::string codeField_;
};

} // namespace ecr
