#include "models/sharp3300/forms/EcrPrgSharp3300PluGrd.h"

#include "core/forms/EcrPrgMntGrdQr.h"
#include "models/sharp3300/forms/EcrPrgSharp3300PLUFM.h"
#include "models/sharp3300/forms/EcrPrgSharp3300PLUQr.h"
#include "models/sharp3300/forms/Sharp3300FormTools.h"
#include "platform/base/DateTime.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"

#include <QScopeGuard>

#include <vector>

namespace ecr {

namespace {

std::vector<std::string> Numbered(const std::string& stem, int from, int to) {
    std::vector<std::string> names;
    for (int k = from; k <= to; ++k)
        names.push_back(stem + std::to_string(k));
    return names;
}

struct TChecked {
    std::string field;
    std::string fill; // what Fill Blanks puts in ("Price Name 1" is filled from the number)
};

// The fields Verify checks, in its order, with what Fill Blanks gives them.
const std::vector<TChecked>& CheckedFields() {
    static const std::vector<TChecked> fields = [] {
        std::vector<TChecked> f;
        auto add = [&f](const std::vector<std::string>& names, const std::string& fill) {
            for (const std::string& name : names)
                f.push_back({name, fill});
        };
        add({"Price Name 1"}, "");
        add({"Price 1"}, "0");
        add({"Department"}, "1");
        add({"Amt Entry Type"}, "2");
        add(Numbered("Taxable", 1, 4), "False");
        add({"Commission", "Scale", "Tare Tbl Num"}, "0");
        add({"Sign"}, "False");
        add({"Price Shift", "Coupon PLU"}, "0");
        add({"Condiment Type", "Condiment Entry"}, "False");
        add({"Condiment Tbl Num", "Menu Type", "Set Link Tbl Num", "Mix Match Tbl Num", "Base Qty"}, "0");
        add(Numbered("Recipe Tbl ", 1, 5), "0");
        add(Numbered("Hourly Grp ", 1, 3), "0");
        add(Numbered("Group ", 1, 3), "0");
        add({"Priority Grp"}, "0");
        add({"Modified Output"}, "False");
        add({"Key Attrib"}, "14");
        add({"Zero Price 1"}, "True");
        add(Numbered("Zero Price ", 2, 5), "False");
        add({"CHIT Receipt"}, "False");
        add({"Output KP Num 1", "Output KP Num 2", "CVM CTRL CHAR"}, "0");
        add(Numbered("Price ", 2, 5), "0");
        add({"Minimum Stock", "Stock"}, "0");
        return f;
    }();
    return fields;
}

// The checked fields the record's table has, as blank rules.
std::vector<TSharpBlankRule> BlankRules(const TDataSet& record) {
    std::vector<TSharpBlankRule> rules;
    for (const TChecked& c : CheckedFields())
        if (record.FindField(c.field))
            rules.push_back({c.field.c_str(), TSharpBlankRule::Text,
                             c.field == "Price Name 1" ? nullptr : c.fill.c_str()});
    return rules;
}

TSharpPluGrdLook Sharp3300PluLook() {
    TSharpPluGrdLook look;
    look.listingButton = "btnInvtExp";
    look.pluCaption = "PLU Num";
    look.pluMask = "000000";
    look.pluHigh = "999999.";
    look.pluLow = "0";
    look.pluMaxLength = 7;
    look.codeField = "PLU Num";
    look.nameField = "Price Name 1";
    look.nameCaption = "Price Name 1";
    return look;
}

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

std::string Sharp3300DefaultKeyText(std::int64_t pluNum) {
    std::string s = std::to_string(pluNum);
    while (s.size() < 5)
        s = "0" + s;
    return s.substr(0, 5);
}

void SetSharp3300PluDefaults(TDataSet& row) {
    const std::int64_t number = PluNumOf(row);
    for (const std::string& field : Numbered("Key Text", 1, 5))
        SetIfPresent(row, field, Sharp3300DefaultKeyText(number));
    SetIfPresent(row, "Price Name 1", SharpDefaultPluName(number));
    SetIfPresent(row, "Department", "1");
    SetIfPresent(row, "Key Attrib", "14");
    SetIfPresent(row, "Amt Entry Type", "2");
    SetIfPresent(row, "Zero Price 1", "True");
}

bool GoToSharp3300Plu(TTable& table, std::int64_t number, bool editFound) {
    if (table.State() == dsEdit || table.State() == dsInsert) {
        if (PluNumOf(table) > 0)
            table.Post();
        else
            table.Cancel();
    }
    bool dropped = false;
    if (!table.IndexName().empty() || !table.IndexFieldNames().empty()) {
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
    : TFrmEcrPrgSharpPluGrd(owner, Sharp3300PluLook()), btnInvtExp(btnListingExport) {
    setObjectName("frmEcrPrgSharp3300PluGrd");
    edtPLU->installEventFilter(this);
    ui::ConnectGuarded(edtPLU, &TZentryEdit::Exit, this, [this] { edtPLUExit(); });
}

void TfrmEcrPrgSharp3300PluGrd::FormActivate() {
    TFrmEcrPrgSharpPluGrd::FormActivate();
    if (tblToUse && tblToUse->Active())
        SetStampColumnsReadOnly(*DBGrid1);
}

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
    const auto rebind = qScopeGuard([this] {
        if (dtsToUse)
            dtsToUse->OnDataChange = [this](TDataSource&, TField*) { dtsToUseDataChange(); };
    });
    const auto number = static_cast<std::int64_t>(edtPLU->GetFloatValue());
    if (GoToSharp3300Plu(*tblToUse, number, false))
        rgpSearchBy->SetItemIndex(0);
}

bool TfrmEcrPrgSharp3300PluGrd::eventFilter(QObject* watched, QEvent* event) {
    return ExitOnEnter(edtPLU, watched, event) || TFrmEcrPrgSharpPluGrd::eventFilter(watched, event);
}

std::string TfrmEcrPrgSharp3300PluGrd::VerifyRecord(TDataSet& record) {
    if (PluNumOf(record) < 1)
        return "Field PLU Num must be greater than 0";
    const std::string blank = FirstBlankField(record, BlankRules(record));
    return blank.empty() ? std::string() : "Field " + blank + " is blank";
}

bool TfrmEcrPrgSharp3300PluGrd::FillRecord(TDataSet& record, int) {
    bool filled = false;
    if (TField* name = record.FindField("Price Name 1"); name && name->AsString().empty()) {
        name->SetAsString(SharpDefaultPluName(PluNumOf(record)));
        filled = true;
    }
    return FillBlankFields(record, BlankRules(record)) || filled;
}

// ---- registration ------------------------------------------------------------------------------

void RegisterSharp3300PluForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp3300PluGrd>("TfrmEcrPrgSharp3300PluGrd");
    RegisterMntFormClass<TFrmEcrPrgSharp3300Plu>("TFrmEcrPrgSharp3300Plu");
    RegisterGrdQrClass<TfrmEcrPrgSharp3300PluQr>("TfrmEcrPrgSharp3300PluQr");
}

} // namespace ecr
