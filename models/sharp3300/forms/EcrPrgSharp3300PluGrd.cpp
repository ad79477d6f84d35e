/*
 * Runs the editing grid for PLU rows and supplies the row helpers it is built on. One table of
 * field names with fill-in values drives both whole-table jobs: VerifyRecord and FillRecord turn
 * it into blank rules cut down to the record's own fields and hand them to the shared Sharp
 * routines. New rows get stamps and defaults, a post renews the modified stamp, and leaving the
 * number edit moves the table through GoToSharp3300Plu. Default and stamp writes skip absent
 * columns, so tables with fewer fields can use the same code; moving to a number does need "PLU
 * Num".
 */
#include "models/sharp3300/forms/EcrPrgSharp3300PluGrd.h"

#include "core/forms/EcrPrgMntGrdQr.h"
#include "models/sharp3300/forms/EcrPrgSharp3300PLUFM.h"
#include "models/sharp3300/forms/EcrPrgSharp3300PLUQr.h"
#include "models/sharp3300/forms/Sharp3300FormTools.h"
#include "models/sharp750/forms/EcrPrgSharp750PluGrd.h"
#include "platform/base/DateTime.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"

#include <QScopeGuard>

#include <vector>

namespace ecr {

namespace {

// The fields Verify checks, in its order, with what Fill Blanks gives them
// ("Price Name 1" is filled from the number).
const TSharpCheckedFields& CheckedFields() {
    // Built once, on the first call. A numbered name is the prefix with the number put straight
    // after it, so "Key Text" gives "Key Text1" while "Recipe Tbl " has to carry its own blank.
    // Department 1, entry type 2, key attribute 14 and "Zero Price 1" True are repeated in
    // SetSharp3300PluDefaults; change both places together, or new rows and filled rows will
    // differ.
    static const TSharpCheckedFields fields = CheckedFieldsOf({
        {{"Price Name 1"}, ""},
        {{"Price 1"}, "0"},
        {{"Department"}, "1"},
        {{"Amt Entry Type"}, "2"},
        {NumberedNames("Taxable", 1, 4), "False"},
        {{"Commission", "Scale", "Tare Tbl Num"}, "0"},
        {{"Sign"}, "False"},
        {{"Price Shift", "Coupon PLU"}, "0"},
        {{"Condiment Type", "Condiment Entry"}, "False"},
        {{"Condiment Tbl Num", "Menu Type", "Set Link Tbl Num", "Mix Match Tbl Num", "Base Qty"}, "0"},
        {NumberedNames("Recipe Tbl ", 1, 5), "0"},
        {NumberedNames("Hourly Grp ", 1, 3), "0"},
        {NumberedNames("Group ", 1, 3), "0"},
        {{"Priority Grp"}, "0"},
        {{"Modified Output"}, "False"},
        {{"Key Attrib"}, "14"},
        {{"Zero Price 1"}, "True"},
        {NumberedNames("Zero Price ", 2, 5), "False"},
        {{"CHIT Receipt"}, "False"},
        {{"Output KP Num 1", "Output KP Num 2", "CVM CTRL CHAR"}, "0"},
        {NumberedNames("Price ", 2, 5), "0"},
        {{"Minimum Stock", "Stock"}, "0"},
    });
    return fields;
}

// The checked fields the record's table has, as blank rules.
std::vector<TSharpBlankRule> BlankRules(const TDataSet& record) {
    return CheckedBlankRules(CheckedFields(), "Price Name 1", &record);
}

// A missing or null number counts as 0, which GoToSharp3300Plu takes as "no number yet".
std::int64_t PluNumOf(const TDataSet& row) {
    const TField* f = row.FindField("PLU Num");
    return f && !f->IsNull() ? f->AsLargeInt() : 0;
}

void SetIfPresent(TDataSet& row, const std::string& field, const std::string& value) {
    if (TField* f = row.FindField(field))
        f->SetAsString(value);
}

// The item tables of the 700 have no stamps.
void StampIfPresent(TDataSet& row, const char* field, TDateTime value) {
    if (TField* f = row.FindField(field))
        f->SetAsDateTime(value);
}

} // namespace

// 42 gives "00042"; 123456 keeps its leading digits and gives "12345".
std::string Sharp3300DefaultKeyText(std::int64_t pluNum) {
    std::string s = std::to_string(pluNum);
    while (s.size() < 5)
        s = "0" + s;
    return s.substr(0, 5);
}

// The number is read from the row as it stands: while "PLU Num" is still empty it counts as 0 and
// the key texts become "00000".
void SetSharp3300PluDefaults(TDataSet& row) {
    const std::int64_t number = PluNumOf(row);
    for (const std::string& field : NumberedNames("Key Text", 1, 5))
        SetIfPresent(row, field, Sharp3300DefaultKeyText(number));
    SetIfPresent(row, "Price Name 1", SharpDefaultPluName(number));
    SetIfPresent(row, "Department", "1");
    SetIfPresent(row, "Key Attrib", "14");
    SetIfPresent(row, "Amt Entry Type", "2");
    SetIfPresent(row, "Zero Price 1", "True");
}

bool GoToSharp3300Plu(TTable& table, std::int64_t number, bool editFound) {
    if (table.State() == dsEdit || table.State() == dsInsert) {
        // The open row is settled before the index or the position changes. Asking for a missing
        // number 0 appends a row numbered 0, and unless that row is given a number the next call
        // cancels it instead of posting it.
        if (PluNumOf(table) > 0)
            table.Post();
        else
            table.Cancel();
    }
    bool dropped = false;
    if (!table.IndexName().empty() || !table.IndexFieldNames().empty()) {
        // FindKey searches by the index in force, so the primary one must be back before the
        // number is looked up.
        table.SetIndexName("");
        dropped = true;
    }
    if (table.FindKey({TVariant(number)})) {
        if (editFound)
            table.Edit();
    } else {
        table.Append();
        table.FieldByName("PLU Num").SetAsLargeInt(number);
    }
    return dropped;
}

TSharpListingFields Sharp3300ListingFields() {
    TSharpListingFields fields;
    fields.code = "PLU Num";
    fields.name = "Price Name 1";
    fields.price = fields.priceTitle = "Price 1";
    fields.sign = "Sign";
    fields.dept = "Department";
    fields.stock = "Stock";
    return fields;
}

// ---- the grid --------------------------------------------------------------------------------

TfrmEcrPrgSharp3300PluGrd::TfrmEcrPrgSharp3300PluGrd(QWidget* owner)
    : TFrmEcrPrgSharpPluGrd(owner, Sharp750PluLook()), btnInvtExp(btnListingExport) {
    setObjectName("frmEcrPrgSharp3300PluGrd");
    edtPLU->installEventFilter(this);
    ui::ConnectGuarded(edtPLU, &TZentryEdit::Exit, this, [this] { edtPLUExit(); });
}

void TfrmEcrPrgSharp3300PluGrd::FormActivate() {
    TFrmEcrPrgSharpPluGrd::FormActivate();
    if (tblToUse && tblToUse->Active())
        SetStampColumnsReadOnly(*DBGrid1);
}

// "DtDeleted", "DtAdded" and the PLU defaults are written after the inherited defaults, so they
// win where both set a field.
void TfrmEcrPrgSharp3300PluGrd::tblToUseNewRecord(TDataSet& dataSet) {
    StampIfPresent(dataSet, "DtModified", Now());
    TFrmEcrPrgSharpPluGrd::tblToUseNewRecord(dataSet);
    StampIfPresent(dataSet, "DtDeleted", 0);
    StampIfPresent(dataSet, "DtAdded", Now());
    SetSharp3300PluDefaults(dataSet);
}

void TfrmEcrPrgSharp3300PluGrd::tblToUseBeforePost(TDataSet& dataSet) {
    StampIfPresent(dataSet, "DtModified", Now());
}

void TfrmEcrPrgSharp3300PluGrd::edtPLUExit() {
    if (!tblToUse || !tblToUse->Active())
        return;
    // The code display stays off while the rows move.
    if (dtsToUse)
        dtsToUse->OnDataChange = nullptr;
    // The guard puts the handler back however the function is left, also when a post or the search
    // throws, and tests dtsToUse again at that moment.
    const auto rebind = qScopeGuard([this] {
        if (dtsToUse)
            dtsToUse->OnDataChange = [this](TDataSource&, TField*) { dtsToUseDataChange(); };
    });
    const auto number = static_cast<std::int64_t>(edtPLU->GetFloatValue());
    if (GoToSharp3300Plu(*tblToUse, number, false))
        rgpSearchBy->SetItemIndex(0);
}

// Once ExitOnEnter answers true, the inherited filter does not see the event.
bool TfrmEcrPrgSharp3300PluGrd::eventFilter(QObject* watched, QEvent* event) {
    return ExitOnEnter(edtPLU, watched, event) || TFrmEcrPrgSharpPluGrd::eventFilter(watched, event);
}

std::string TfrmEcrPrgSharp3300PluGrd::VerifyRecord(TDataSet& record) {
    return VerifySharpPluRecord(record, "PLU Num", PluNumOf(record), BlankRules(record));
}

bool TfrmEcrPrgSharp3300PluGrd::FillRecord(TDataSet& record, int) {
    return FillSharpPluRecord(record, record.FindField("Price Name 1"), PluNumOf(record), BlankRules(record));
}

// ---- registration ------------------------------------------------------------------------------

void RegisterSharp3300PluForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp3300PluGrd>("TfrmEcrPrgSharp3300PluGrd");
    RegisterMntFormClass<TFrmEcrPrgSharp3300Plu>("TFrmEcrPrgSharp3300Plu");
    RegisterGrdQrClass<TfrmEcrPrgSharp3300PluQr>("TfrmEcrPrgSharp3300PluQr");
}

} // namespace ecr
