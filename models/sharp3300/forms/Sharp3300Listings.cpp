/*
 * Lays out printed listings on the 750 listing frame. Each constructor hands the frame its caption
 * and field pairs, and two of them then place further labels and fields on the bands, at offsets
 * worked out from the available page width. The combo meal listing prints a block of several rows
 * for a record and, just before printing, adapts that block once to the fields the open table
 * really has. Field controls added here read from the frame's own report data, so they follow the
 * same record as the frame's columns.
 */
#include "models/sharp3300/forms/Sharp3300Listings.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace ecr {

namespace {

// The row step: a value stands one kLine below its caption, and a block of caption and value takes
// two.
constexpr double kLine = QrPx(17);

// Pads to match the numbered field names: 1 gives "01", so "PLU" becomes "PLU 01".
std::string ListingTwoDigits(int n) {
    char s[8];
    std::snprintf(s, sizeof s, "%02d", n);
    return s;
}

// Binds the new control to the listing's report data as well as to the field name. The band keeps
// the control; the returned pointer is only borrowed.
TQrDBText* AddField(TSharp750ListingQr& qr, TQrBand* band, const std::string& name, const std::string& field,
                    double left, double top, double width) {
    TQrDBText* text = band->AddDBText(name, field, left, top);
    text->DataSet = &qr.ReportData();
    text->Width = width;
    return text;
}

} // namespace

// The arithmetic here counts on seven equal columns, one for each pair above. Adding, dropping or
// moving a pair means changing the divisor, the column offsets and the control numbers below with
// it.
TfrmEcrPrgSharp3300EmployeeQr::TfrmEcrPrgSharp3300EmployeeQr()
    : TSharp750ListingQr("Employee Listing", {{"Number", "Employee Code"},
                                              {"Name", "Name"},
                                              {"Secret Code", "Secret Code"},
                                              {"Server Code", "Server Code"},
                                              {"Manager Code", "Manager Code"},
                                              {"STD Hours", "STD Hours"},
                                              {"Location", "Location 1"}}) {
    // The secret code's column shows a mask in place of the code.
    const double step = QuickRep.AvailableWidth() / 7;
    DetailBand1->FindControl("QRDBText3")->Enabled = false;
    // The mask is fixed text, so it prints the same four characters whatever the length of the
    // code, even for an employee without one.
    DetailBand1->AddLabel("lblSecretMask", "****", 2 * step, 0)->Width = step;
    // Locations 1 to 7 under "Location", numbered in the column header.
    const double sub = step / 7;
    // With a width of 700, step is 100 and sub about 14.3, so the digit 3 stands at 600 + 2 *
    // 14.3, about 628.6.
    for (int k = 1; k <= 7; ++k) {
        ColumnHeaderBand1
            ->AddLabel("lblLocation" + std::to_string(k), std::to_string(k), 6 * step + (k - 1) * sub, kLine)
            ->Width = sub;
        // Location 1 is already printed by the seventh pair's own control, QRDBText7; only its
        // header digit is added here.
        if (k > 1)
            AddField(*this, DetailBand1, "QRDBLocation" + std::to_string(k), "Location " + std::to_string(k),
                     6 * step + (k - 1) * sub, 0, sub);
    }
    // Narrowed from a whole column to a seventh of it, or Location 1 would run over the six fields
    // placed beside it.
    DetailBand1->FindControl("QRDBText7")->Width = sub;
    ColumnHeaderBand1->Height = 2 * kLine + QrPx(4);
}

TfrmEcrPrgSharp3300GluCodeQr::TfrmEcrPrgSharp3300GluCodeQr()
    : TSharp750ListingQr("GLU Table Listing",
                         {{"Start Code", "GLU Start Code"}, {"End Code", "GLU End Code"}}) {}

TFrmEcrPrgSharp3300AttributeTblQr::TFrmEcrPrgSharp3300AttributeTblQr()
    : TSharp750ListingQr("SKSN Attribute Table",
                         {{"Number", "Number"}, {"Key Attribute", "Key Attribute"}, {"Text", "Text"}}) {}

// The eight pairs take the top line of the block. Below it come the PLUs, the prices and the
// texts, each as a caption line with a value line under it.
TFrmEcrPrgSharp3300ComboMealTblQr::TFrmEcrPrgSharp3300ComboMealTblQr()
    : TSharp750ListingQr("Combo Meal Table", {{"Tbl Number", "Table Number"},
                                              {"Priority Grp", "Priority Group"},
                                              {"Kp. No 1", "Kp. No 1"},
                                              {"Kp. No 2", "Kp. No 2"},
                                              {"Chit Receipt", "Chit Receipt"},
                                              {"Modified", "Modified"},
                                              {"Key Attribute", "Key Attribute"},
                                              {"IRC Cntrl Char", "IRC Cntrl Char"}}) {
    const double width = QuickRep.AvailableWidth();
    // Ten cells across: cell 0 holds the row's caption, cells 1 to 9 the nine entries.
    const double cell = width / 10;
    auto row = [&](const char* caption, const char* word, double top) {
        DetailBand1->AddLabel(std::string("lbl") + word, caption, 0, top)->Width = cell;
        for (int n = 1; n <= 9; ++n) {
            DetailBand1
                ->AddLabel(std::string("lbl") + word + std::to_string(n), std::to_string(n), n * cell, top)
                ->Width = cell;
            AddField(*this, DetailBand1, std::string("QRDB") + word + std::to_string(n),
                     std::string(word) + " " + ListingTwoDigits(n), n * cell, top + kLine, cell);
        }
    };
    row("PLU#", "PLU", kLine + QrPx(4));
    row("Price#", "Price", 3 * kLine + QrPx(8));
    const double top = 5 * kLine + QrPx(12);
    const char* const captions[] = {"Cond. Ent to Menu Itm", "Cond. Type", "Cond. Tbl Num", "Text",
                                    "Key Text"};
    const char* const fields[] = {"Cond. Entry To Menu Item", "Cond. Type", "Cond. Tbl Num", "Text",
                                  "Key Text"};
    const double step = width / 5;
    for (int i = 0; i < 5; ++i) {
        DetailBand1->AddLabel("lblCombo" + std::to_string(i), captions[i], i * step, top)->Width = step;
        AddField(*this, DetailBand1, "QRDBCombo" + std::to_string(i), fields[i], i * step, top + kLine, step);
    }
    DetailBand1->Height = top + 2 * kLine + QrPx(6);
    // The fitting waits until printing, because it needs the open table's field list.
    QuickRep.BeforePrint = [this](TQrReport&, bool&) { FitToTable(); };
}

// Works in three steps: match each field control to the table, switch off those without a match,
// then add rows for the table's remaining fields. It runs once per object, since a second run
// would add those rows again. With the table closed it returns before the flag is set, so a later
// print can still do the work.
void TFrmEcrPrgSharp3300ComboMealTblQr::FitToTable() {
    if (fitted_ || !ReportTable.Active())
        return;
    fitted_ = true;
    // The same meaning under the 600 table's names.
    static const std::map<std::string, std::string> kOtherNames = {
        {"Key Attribute", "Attribute"}, {"Cond. Entry To Menu Item", "Cond Entry"},
        {"Cond. Type", "Cond Type"},    {"Cond. Tbl Num", "Cond Tbl Num"},
        {"Key Text", "KP Text"},
    };
    // Holds names as the found fields spell them, so that they compare equal to the names read
    // from the table further down.
    std::set<std::string> shown;
    for (const auto& control : DetailBand1->Controls()) {
        auto* text = dynamic_cast<TQrDBText*>(control.get());
        if (!text)
            continue;
        if (const TField* field = ReportTable.FindField(text->DataField)) {
            shown.insert(field->FieldName());
            continue;
        }
        const auto other = kOtherNames.find(text->DataField);
        if (other != kOtherNames.end() && ReportTable.FindField(other->second)) {
            // Only the source of the value changes; the caption keeps the 3300's wording.
            text->DataField = other->second;
            shown.insert(ReportTable.FindField(other->second)->FieldName());
            continue;
        }
        // A column the table does not have: its value and its caption stay out.
        text->Enabled = false;
        const std::string name = text->Name();
        const std::string n = name.substr(std::string("QRDBText").size());
        TQrControl* caption =
            name.rfind("QRDBText", 0) == 0
                ? ColumnHeaderBand1->FindControl("QRLabel" + n)
                : DetailBand1->FindControl("lblCombo" + name.substr(std::string("QRDBCombo").size()));
        if (caption)
            caption->Enabled = false;
    }
    std::vector<std::string> rest;
    for (int i = 0; i < ReportTable.FieldCount(); ++i)
        if (!shown.count(ReportTable.Fields(i).FieldName()))
            rest.push_back(ReportTable.Fields(i).FieldName());
    if (rest.empty())
        return;
    const double width = QuickRep.AvailableWidth();
    // New rows start at the present bottom of the block, below everything the constructor placed.
    double top = DetailBand1->Height;
    // "Price2 01" to "Price2 09": a row of nine like the prices above.
    const double cell = width / 10;
    for (const std::string& word : {std::string("Price2")}) {
        // The presence of "Price2 01" alone decides whether the whole row of nine is added.
        if (std::find(rest.begin(), rest.end(), word + " 01") == rest.end())
            continue;
        DetailBand1->AddLabel("lbl" + word, word + "#", 0, top)->Width = cell;
        for (int n = 1; n <= 9; ++n) {
            const std::string field = word + " " + ListingTwoDigits(n);
            // Taken out of the leftovers, or the price would print a second time in the rows
            // below.
            rest.erase(std::remove(rest.begin(), rest.end(), field), rest.end());
            DetailBand1->AddLabel("lbl" + word + std::to_string(n), std::to_string(n), n * cell, top)->Width =
                cell;
            AddField(*this, DetailBand1, "QRDB" + word + std::to_string(n), field, n * cell, top + kLine,
                     cell);
        }
        top += 2 * kLine + QrPx(4);
    }
    const double step = width / 5;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const double left = static_cast<double>(i % 5) * step;
        // Five to a row: i = 7 lands in column 2 of the second row. The test for i > 0 keeps the
        // first field from skipping a row.
        if (i > 0 && i % 5 == 0)
            top += 2 * kLine + QrPx(4);
        const std::string n = std::to_string(i);
        DetailBand1->AddLabel("lblRest" + n, rest[i], left, top)->Width = step;
        AddField(*this, DetailBand1, "QRDBRest" + n, rest[i], left, top + kLine, step);
    }
    DetailBand1->Height = top + 2 * kLine + QrPx(6);
}

// The captions write "Level 1" with a space, while the table's fields are named "Level1" without
// one.
TfrmEcrPrgSharp3300DirectKeyQr::TfrmEcrPrgSharp3300DirectKeyQr()
    : TSharp750ListingQr("Direct Key Listing", {{"Screen Num", "Screen Num"},
                                                {"Screen", "Screen"},
                                                {"Key Num", "Key Num"},
                                                {"Key Type", "Key Type"},
                                                {"Level 1", "Level1"},
                                                {"Level 2", "Level2"},
                                                {"Level 3", "Level3"},
                                                {"Level 4", "Level4"},
                                                {"Level 5", "Level5"},
                                                {"Level 6", "Level6"},
                                                {"Level 7", "Level7"},
                                                {"Level 8", "Level8"},
                                                {"Level 9", "Level9"},
                                                {"Level 10", "Level10"}}) {}

} // namespace ecr
