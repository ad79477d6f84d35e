/*
 * Runs the table grids of the 450: rows get their change times here, new items are named from
 * their code, and a UPC/EAN search value is taken apart. The item grids share a base that gives
 * the Sharp PLU grid its names and code field and answers that grid's hooks from the table's spec;
 * the department grid sits on the plain maintenance grid and stamps through the table's
 * BeforePost. Column locks are queued on the event loop, so they show only after control has
 * returned to it.
 */
#include "models/sharp450/forms/Sharp450GridForms.h"

#include "core/forms/EcrPrgMnt.h"
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/QtText.h"

#include <QTimer>

#include <cstdlib>

namespace ecr {

namespace {

// The lock and the check both ask this test, so they agree on which columns are stamps; a new
// stamp field also changes the count the check expects.
bool IsStampField(const std::string& name) {
    return name == "DtModified" || name == "DtDeleted" || name == "DtAdded";
}

void StampNew(TDataSet& dataSet) {
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
    dataSet.FieldByName("DtAdded").SetAsDateTime(Now());
}

// Strips spaces alone, not tabs. For " 1234 " the first other character is at 1 and the last at 4,
// so 4 characters are taken from 1. Text that is empty or all spaces gives an empty string.
std::string Trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

} // namespace

const char* const kSharp450UpcSearchMessage =
    "You must enter a valid number or enter a valid number followed by\n\r"
    "a comma or a semicolon and a number for the UPCEAN type.  \n\r\n\r"
    "Example:      1234  or     1234, 0";

// A grid that lacks one of the stamp columns, or has no columns yet, counts as not locked.
bool Sharp450StampColumnsLocked(const ui::TDBGrid* grid) {
    int stamps = 0;
    for (const ui::TGridColumn& c : grid->Columns())
        if (IsStampField(c.fieldName)) {
            if (!c.readOnly)
                return false;
            ++stamps;
        }
    return stamps == 3;
}

// Qt drops the queued call if the context object is destroyed first, so the grid must live at
// least as long as the context.
void Sharp450LockStampColumns(QObject* context, ui::TDBGrid* grid, bool readOnly) {
    QTimer::singleShot(0, context, [grid, readOnly] {
        // Works on a copy and hands it back only when a flag really changed, so a repeated request
        // does not rebuild the grid.
        std::vector<ui::TGridColumn> columns = grid->Columns();
        bool changed = false;
        for (ui::TGridColumn& c : columns)
            if (IsStampField(c.fieldName) && c.readOnly != readOnly) {
                c.readOnly = readOnly;
                changed = true;
            }
        if (changed)
            grid->SetColumns(std::move(columns));
    });
}

// ---- Department ----------------------------------------------------------------------------

TfrmEcrPrgSharp450DeptGrd::TfrmEcrPrgSharp450DeptGrd(QWidget* owner) : TFrmEcrPrgMntGrd(owner) {
    setObjectName("frmEcrPrgSharp450DeptGrd");
}

// The handler set in FormActivate holds this form's pointer; it is taken off so that a later post
// cannot call into a destroyed form.
TfrmEcrPrgSharp450DeptGrd::~TfrmEcrPrgSharp450DeptGrd() {
    if (tblToUse)
        tblToUse->BeforePost = nullptr;
}

void TfrmEcrPrgSharp450DeptGrd::FormActivate() {
    TFrmEcrPrgMntGrd::FormActivate();
    if (!tblToUse)
        return;
    // Assigning replaces the earlier handler, so activating the form again does not stamp a row
    // twice.
    tblToUse->BeforePost = [this](TDataSet& ds) { tblToUseBeforePost(ds); };
    Sharp450LockStampColumns(this, DBGrid1, true);
}

void TfrmEcrPrgSharp450DeptGrd::tblToUseBeforePost(TDataSet& dataSet) {
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
}

// The base's new-row step runs between the stamps: what it does to DtDeleted and DtAdded is
// overwritten, while DtModified is open to change by it.
void TfrmEcrPrgSharp450DeptGrd::tblToUseNewRecord(TDataSet& dataSet) {
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
    TFrmEcrPrgMntGrd::tblToUseNewRecord(dataSet);
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
    dataSet.FieldByName("DtAdded").SetAsDateTime(Now());
}

// Asks for the lock again once the base's copy is done; nothing is changed if the columns are
// still read-only.
void TfrmEcrPrgSharp450DeptGrd::btnCopyClick() {
    TFrmEcrPrgMntGrd::btnCopyClick();
    Sharp450LockStampColumns(this, DBGrid1, true);
}

// ---- Items ---------------------------------------------------------------------------------

TfrmEcrPrgSharp450ItemGrd::TfrmEcrPrgSharp450ItemGrd(QWidget* owner, const TSharp450ItemGridSpec& spec,
                                                     const char* codeName, const char* codeCaption,
                                                     const char* codeMask, const char* codeHigh,
                                                     const char* verifyNote, const char* fillNote)
    : TFrmEcrPrgSharpPluGrd(owner, {.listingButton = "btnInvtExp",
                                    .pluCaption = codeCaption,
                                    .pluMask = codeMask,
                                    .pluHigh = codeHigh,
                                    .pluMaxLength = 0,
                                    .codeField = spec.codeField,
                                    .panel = "pnlItemTools",
                                    .pluLabel = "lblCode",
                                    .pluEdit = codeName,
                                    .verifyNote = verifyNote,
                                    .fillNote = fillNote}),
      btnInvtExp(btnListingExport), lblCode(lblPLUNum), edtCode(edtPLU), spec_(spec) {}

// The code travels as a floating value because 13 digits, such as 9999999999999, do not fit a
// 32-bit integer, while a double holds them exactly.
void TfrmEcrPrgSharp450ItemGrd::ShowPluCode() {
    if (tblToUse && tblToUse->Active() && !tblToUse->IsEmpty())
        edtCode->SetFloatValue(tblToUse->FieldByName(spec_.codeField).AsFloat());
}

// The default descriptor is built from what the row holds at this moment, so callers run the
// base's new-row step first. A descriptor already there is kept.
void TfrmEcrPrgSharp450ItemGrd::StampNewRow(TDataSet& dataSet) {
    StampNew(dataSet);
    TField& descriptor = dataSet.FieldByName("Descriptor");
    if (descriptor.IsNull() || descriptor.AsString().empty())
        descriptor.SetAsString(Sharp450DefaultDescriptor(spec_.prefix, Sharp450ItemCodeText(dataSet, spec_)));
}

std::string TfrmEcrPrgSharp450ItemGrd::VerifyRecord(TDataSet& record) {
    return Sharp450VerifyItem(record, spec_);
}

// The row's position is left unused: the fill depends on the record and the spec alone.
bool TfrmEcrPrgSharp450ItemGrd::FillRecord(TDataSet& record, int) {
    return Sharp450FillItem(record, spec_);
}

std::string TfrmEcrPrgSharp450ItemGrd::VerifiedMessage() const {
    return Sharp450VerifiedMessage(spec_);
}

std::string TfrmEcrPrgSharp450ItemGrd::FilledMessage() const {
    return "Fill Blanks has completed";
}

// The options are read on each call instead of being kept in the form. The table must be set by
// then.
void TfrmEcrPrgSharp450ItemGrd::WriteListing(const std::filesystem::path& path) {
    WriteSharp450Listing(*tblToUse, path, ReadSharp450ListingOptions(), spec_);
}

void TfrmEcrPrgSharp450ItemGrd::LeaveEdit() {
    PostPending();
}

// ---- PLU -----------------------------------------------------------------------------------

TfrmEcrPrgSharp450PluGrd::TfrmEcrPrgSharp450PluGrd(QWidget* owner)
    : TfrmEcrPrgSharp450ItemGrd(owner, Sharp450PluGridSpec(), "edtPLU", "PLU Code", "000000", "999999",
                                "This button checks for incorrect PLU Fields",
                                "This button fills in blank PLU Fields with default values") {
    setObjectName("frmEcrPrgSharp450PluGrd");
}

// Does not go through StampNewRow, because the descriptor is set here even when the base's step
// has already filled one in.
void TfrmEcrPrgSharp450PluGrd::tblToUseNewRecord(TDataSet& dataSet) {
    TFrmEcrPrgMntGrd::tblToUseNewRecord(dataSet);
    StampNew(dataSet);
    dataSet.FieldByName("Descriptor")
        .SetAsString(Sharp450DefaultDescriptor(spec_.prefix, Sharp450ItemCodeText(dataSet, spec_)));
    dataSet.FieldByName("Taxable 1").SetAsBoolean(true);
    dataSet.FieldByName("Dept Num").SetAsInteger(0);
}

// ---- UPC/EAN -------------------------------------------------------------------------------

TfrmEcrPrgSharp450UPCEANGrd::TfrmEcrPrgSharp450UPCEANGrd(QWidget* owner)
    : TfrmEcrPrgSharp450ItemGrd(
          owner, Sharp450UpcGridSpec(), "edtUPCEAN", "UPC/EAN Code", "0000000000000", "9999999999999",
          "This button checks for incorrect UPC/EAN Fields",
          "This button fills in blank UPC/EAN Fields                      with default values") {
    setObjectName("frmEcrPrgSharp450UPCEANGrd");
}

void TfrmEcrPrgSharp450UPCEANGrd::FormActivate() {
    TfrmEcrPrgSharp450ItemGrd::FormActivate();
    if (tblToUse)
        Sharp450LockStampColumns(this, DBGrid1, true);
}

void TfrmEcrPrgSharp450UPCEANGrd::tblToUseNewRecord(TDataSet& dataSet) {
    TFrmEcrPrgMntGrd::tblToUseNewRecord(dataSet);
    StampNewRow(dataSet);
    dataSet.FieldByName("Dept Num").SetAsInteger(1);
}

void TfrmEcrPrgSharp450UPCEANGrd::btnCopyClick() {
    TFrmEcrPrgMntGrd::btnCopyClick();
    Sharp450LockStampColumns(this, DBGrid1, true);
}

// "1234, 0" is cut at 4 into the code "1234" and the type "0". Without a separator the whole text
// is the code. An empty value or a missing table ends the search without a message.
void TfrmEcrPrgSharp450UPCEANGrd::btnSearchClick() {
    const std::string value = FromQ(edtSearchValue->text());
    if (value.empty() || !tblToUse)
        return;
    const std::size_t cut = value.find_first_of(",;");
    const std::string codeText = Trimmed(value.substr(0, cut));
    const std::string typeText = cut == std::string::npos ? std::string() : Trimmed(value.substr(cut + 1));
    // The code must read as a number, the type as a whole number.
    char* end = nullptr;
    // strtod stops at the first character it cannot read, so "12a4" fails at the "a". Empty text
    // would stop at its own end and look valid, hence the separate test for it.
    std::strtod(codeText.c_str(), &end);
    bool valid = !codeText.empty() && *end == '\0';
    // An empty type, as in "1234;", is accepted and searched by code alone. A second separator is
    // refused: "1234;0;1" leaves the type "0;1", where strtol stops at the semicolon.
    if (valid && !typeText.empty()) {
        std::strtol(typeText.c_str(), &end, 10);
        valid = *end == '\0';
    }
    if (!valid) {
        ShowMessage(kSharp450UpcSearchMessage);
        return;
    }
    // Ignoring case and by the leading characters, as the grid's own search:
    // "4900" finds 4900000000013.
    const bool found = typeText.empty() ? LocateByPrefix("UPCEAN Code", {codeText})
                                        : LocateByPrefix(SearchByFields(), {codeText, typeText});
    if (!found)
        ShowMessage("Item not found");
}

// The shared item grid is not registered, since it cannot be built without the spec and names a
// derived grid passes.
void RegisterSharp450GridForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp450DeptGrd>("TfrmEcrPrgSharp450DeptGrd");
    RegisterMntFormClass<TfrmEcrPrgSharp450PluGrd>("TfrmEcrPrgSharp450PluGrd");
    RegisterMntFormClass<TfrmEcrPrgSharp450UPCEANGrd>("TfrmEcrPrgSharp450UPCEANGrd");
}

} // namespace ecr
