/*
 * Sets up the grids that edit the 550's PLU and department rows. A new row goes through
 * Sharp550StampNewRecord for its date stamps and defaults by type, and a PLU row then gets its
 * department and descriptor on top. Activation locks the stamp columns against typing. The PLU
 * grid's check and its blank filling share one rule list, so a change to the list affects both.
 * The listing functions hand the 550's field names to the shared Sharp code.
 */
#include "models/sharp550/forms/Sharp550GridForms.h"

#include "core/forms/MntForms.h"
#include "platform/base/DateTime.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <utility>
#include <vector>

namespace ecr {

namespace {

constexpr const char* kStamps[] = {"DtModified", "DtDeleted", "DtAdded"};

// The fields Verify checks and Fill Blanks fills, in order, with their defaults
// ("Descriptor" is filled from the row's code).
const std::vector<TSharpBlankRule>& CheckedFields() {
    // Order counts, as VerifyRecord reports the first blank field. Descriptor has no fixed default
    // because FillRecord works it out for each row.
    static const std::vector<TSharpBlankRule> rules = {
        {"Descriptor", TSharpBlankRule::Text, nullptr},  {"Price", TSharpBlankRule::Text, "0"},
        {"Dept Num", TSharpBlankRule::Text, "1"},        {"Base Qty", TSharpBlankRule::Text, "0"},
        {"Print Station", TSharpBlankRule::Text, "0"},   {"PLU Type", TSharpBlankRule::Text, "0"},
        {"Is Link PLU", TSharpBlankRule::Text, "False"}, {"Set PLU", TSharpBlankRule::Text, "False"},
        {"Scale Entry", TSharpBlankRule::Text, "0"},     {"Taxable 1", TSharpBlankRule::Text, "False"},
        {"Taxable 2", TSharpBlankRule::Text, "False"},   {"Taxable 3", TSharpBlankRule::Text, "False"},
        {"Taxable 4", TSharpBlankRule::Text, "False"},   {"Food Stampable", TSharpBlankRule::Text, "False"},
        {"Negative", TSharpBlankRule::Text, "False"},    {"Tare Tbl Num", TSharpBlankRule::Text, "0"},
    };
    return rules;
}

TSharpPluGrdLook Sharp550PluLook() {
    TSharpPluGrdLook look;
    look.listingButton = "btnInvtExp";
    look.pluHigh = "9999.";
    return look;
}

// The stamp columns of a grid cannot be typed into; the forms' handlers write them.
void MarkStampColumnsReadOnly(ui::TDBGrid& grid) {
    // The flags are set on a copy, which goes back to the grid only when one of them changed, so a
    // repeated activation leaves the columns alone.
    std::vector<ui::TGridColumn> columns = grid.Columns();
    bool changed = false;
    for (ui::TGridColumn& column : columns)
        for (const char* stamp : kStamps)
            if (column.fieldName == stamp && !column.readOnly) {
                column.readOnly = true;
                changed = true;
            }
    if (changed)
        grid.SetColumns(std::move(columns));
}

} // namespace

std::string Sharp550DefaultPluName(std::int64_t pluCode) {
    return SharpDefaultPluName(pluCode);
}

TSharp550ListingOptions ReadSharp550ListingOptions() {
    return ReadSharpListingOptions();
}

TSharpListingFields Sharp550ListingFields() {
    TSharpListingFields fields;
    fields.code = "PLU Code";
    fields.name = "Descriptor";
    fields.price = fields.priceTitle = "Price";
    fields.sign = "Negative";
    fields.dept = "Dept Num";
    return fields;
}

void WriteSharp550PluListing(TDataSet& table, const std::filesystem::path& path,
                             const TSharp550ListingOptions& options) {
    WriteSharpPluListing(table, path, options, Sharp550ListingFields());
}

// DtDeleted and DtAdded are written after SetNewRecordDefaults, so the defaults by type cannot
// overwrite them.
void Sharp550StampNewRecord(TDataSet& dataSet) {
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
    SetNewRecordDefaults(dataSet);
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
    dataSet.FieldByName("DtAdded").SetAsDateTime(Now());
}

// Dept Num is set after the shared stamping, whose defaults by type could otherwise replace the 1.
// The descriptor uses the PLU Code the row holds at this moment.
void Sharp550PluNewRecord(TDataSet& dataSet) {
    Sharp550StampNewRecord(dataSet);
    dataSet.FieldByName("Dept Num").SetAsInteger(1);
    dataSet.FieldByName("Descriptor")
        .SetAsString(Sharp550DefaultPluName(dataSet.FieldByName("PLU Code").AsLargeInt()));
}

// ---- department grid -----------------------------------------------------------------------

TFrmEcrPrgSharp550DeptGrd::TFrmEcrPrgSharp550DeptGrd(QWidget* owner) : TFrmEcrPrgMntGrd(owner) {
    setObjectName("FrmEcrPrgSharp550DeptGrd");
}

TFrmEcrPrgSharp550DeptGrd::~TFrmEcrPrgSharp550DeptGrd() {
    // The handler set in FormActivate captures this form, so it is removed here in case the table
    // outlives the form and is posted later.
    if (tblToUse)
        tblToUse->BeforePost = nullptr;
}

void TFrmEcrPrgSharp550DeptGrd::FormActivate() {
    TFrmEcrPrgMntGrd::FormActivate();
    if (!tblToUse)
        return;
    tblToUse->BeforePost = [this](TDataSet& ds) { tblToUseBeforePost(ds); };
    MarkStampColumnsReadOnly(*DBGrid1);
}

void TFrmEcrPrgSharp550DeptGrd::tblToUseBeforePost(TDataSet& dataSet) {
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
}

void TFrmEcrPrgSharp550DeptGrd::tblToUseNewRecord(TDataSet& dataSet) {
    Sharp550StampNewRecord(dataSet);
}

// ---- PLU grid ------------------------------------------------------------------------------

TfrmEcrPrgSharp550PluGrd::TfrmEcrPrgSharp550PluGrd(QWidget* owner)
    : TFrmEcrPrgSharpPluGrd(owner, Sharp550PluLook()), btnInvtExp(btnListingExport) {
    setObjectName("frmEcrPrgSharp550PluGrd");
}

void TfrmEcrPrgSharp550PluGrd::FormActivate() {
    TFrmEcrPrgSharpPluGrd::FormActivate();
    if (tblToUse)
        MarkStampColumnsReadOnly(*DBGrid1);
}

void TfrmEcrPrgSharp550PluGrd::tblToUseNewRecord(TDataSet& dataSet) {
    Sharp550PluNewRecord(dataSet);
}

// Returns an empty string for a good row, otherwise one message for the first problem. The code is
// tested ahead of the blanks, so a row with code 0 and no price is reported for its code.
std::string TfrmEcrPrgSharp550PluGrd::VerifyRecord(TDataSet& record) {
    if (record.FieldByName("PLU Code").AsLargeInt() < 1)
        return "Field PLU Code must be greater than 0";
    const std::string blank = FirstBlankField(record, CheckedFields());
    return blank.empty() ? std::string() : "Field " + blank + " is blank";
}

bool TfrmEcrPrgSharp550PluGrd::FillRecord(TDataSet& record, int) {
    bool filled = false;
    TField& name = record.FieldByName("Descriptor");
    if (name.IsNull() || name.AsString().empty()) {
        // The name depends on the row's own code, for example PLU00042 for 42, so it is set before
        // the fixed defaults are applied.
        name.SetAsString(Sharp550DefaultPluName(record.FieldByName("PLU Code").AsLargeInt()));
        filled = true;
    }
    // FillBlankFields is the left operand so that it runs even when the descriptor was just
    // filled; with the operands swapped, such a row would keep its other blanks.
    return FillBlankFields(record, CheckedFields()) || filled;
}

void RegisterSharp550GridForms() {
    RegisterMntFormClass<TFrmEcrPrgSharp550DeptGrd>("TFrmEcrPrgSharp550DeptGrd");
    RegisterMntFormClass<TfrmEcrPrgSharp550PluGrd>("TfrmEcrPrgSharp550PluGrd");
}

} // namespace ecr
