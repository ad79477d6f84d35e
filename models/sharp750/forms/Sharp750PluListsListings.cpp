/*
 * Builds the printed listings of the auto key, condiment, linked PLU, set PLU and mix-and-match
 * tables. The base TSharp750ListingQr takes the title and, for the two plain listings, caption and
 * field pairs; the others pass it none and fill the bands themselves, numbering their long lists
 * through AddNumberedEntries and setting the detail band's height from the bottom it returns.
 */
#include "models/sharp750/forms/Sharp750PluListsListings.h"

#include "models/sharp750/Sharp750PluLists.h"

namespace ecr {

namespace {

constexpr int kPerRow = 13;
constexpr double kLine = QrPx(17);
constexpr double kCell = QrPx(48);
constexpr double kListLeft = QrPx(64);

// Entries 1..count in rows of kPerRow from `top`: a caption row ("1", "2", ...)
// over a row of the fields. Answers the top of the row after the last.
double AddNumberedEntries(TSharp750ListingQr& qr, TQrBand* band, double top, int count,
                          std::string (*field)(int)) {
    // Each row takes two lines, numbers over values: entry 14 has i = 13 and so starts the second
    // row, two lines down at the left edge of the list.
    for (int n = 1; n <= count; ++n) {
        const int i = n - 1;
        const double rowTop = top + 2 * kLine * static_cast<double>(i / kPerRow);
        const double left = kListLeft + kCell * static_cast<double>(i % kPerRow);
        const std::string num = std::to_string(n);
        band->AddLabel("lblEntry" + num, num, left, rowTop)->Width = kCell;
        TQrDBText* text = band->AddDBText("QRDBEntry" + num, field(n), left, rowTop + kLine);
        text->DataSet = &qr.ReportData();
        text->Width = kCell;
    }
    // Counts a part-filled row as a full one: 25 entries take (25 + 12) / 13 = 2 rows, or four
    // lines.
    return top + 2 * kLine * static_cast<double>((count + kPerRow - 1) / kPerRow);
}

TQrDBText* AddField(TSharp750ListingQr& qr, TQrBand* band, const std::string& name, const std::string& field,
                    double left, double top, double width) {
    TQrDBText* text = band->AddDBText(name, field, left, top);
    text->DataSet = &qr.ReportData();
    text->Width = width;
    return text;
}

} // namespace

TfrmEcrPrgSharp750AutoKeyQr::TfrmEcrPrgSharp750AutoKeyQr() : TSharp750ListingQr("Auto Key Listing", {}) {
    DetailBand1->AddLabel("lblNumber", "Number", 0, 0)->Width = kListLeft;
    DetailBand1->AddLabel("lblSksn", "SKSN#", kListLeft, 0);
    // The captions above hold the first line, so the entries begin on the second.
    const double bottom =
        AddNumberedEntries(*this, DetailBand1, kLine, tEcrPrgSharp750AutoKey::kKeyCount, AutoKeyFieldName);
    // Two lines down is the entries' first row of values, so the key's number prints level with
    // them.
    AddField(*this, DetailBand1, "QRDBText1", "Auto Num", 0, 2 * kLine, kListLeft);
    DetailBand1->Height = bottom + QrPx(6);
}

TfrmEcrPrgSharp750CondTblQr::TfrmEcrPrgSharp750CondTblQr()
    : TSharp750ListingQr("Condiment Table Listing", {}) {
    ColumnHeaderBand1->AddLabel("QRLabel1", "PLU Number", kListLeft, 0);
    const double second = QrPx(120);
    DetailBand1->AddLabel("lblCondTblNum", "Cond Tbl Num", 0, 0)->Width = second;
    DetailBand1->AddLabel("lblNextTable", "Next Table", second, 0)->Width = second;
    AddField(*this, DetailBand1, "QRDBText1", "Cond Tbl Num", 0, kLine, second);
    AddField(*this, DetailBand1, "QRDBText2", "Next Tbl Num", second, kLine, second);
    // The two table numbers and their captions hold the first two lines. 51 PLUs then fill four
    // rows, eight lines, which puts the bottom at ten lines.
    const double bottom = AddNumberedEntries(*this, DetailBand1, 2 * kLine, tEcrPrgSharp750CondTbl::kPluCount,
                                             CondPluFieldName);
    DetailBand1->Height = bottom + QrPx(6);
}

TfrmEcrPrgSharp750LnkPLUQr::TfrmEcrPrgSharp750LnkPLUQr()
    : TSharp750ListingQr("Linked PLU Listing",
                         {{"Number", "Link Tbl Num"},
                          {"Linked PLU 1", "Linked PLU 1"},
                          {"Linked PLU 2", "Linked PLU 2"},
                          {"Linked PLU 3", "Linked PLU 3"},
                          {"Linked PLU 4", "Linked PLU 4"},
                          {"Linked PLU 5", "Linked PLU 5"}},
                         false) {}

TfrmEcrPrgSharp750SetPluQr::TfrmEcrPrgSharp750SetPluQr() : TSharp750ListingQr("Set PLU Table Listing", {}) {
    ColumnHeaderBand1->AddLabel("QRLabel1", "Number", 0, 0)->Width = kListLeft;
    ColumnHeaderBand1->AddLabel("QRLabel2", "PLU", kListLeft, 0);
    // Starts at the band's top, as the captions stand in the column header; the table number goes
    // one line down, beside the first values.
    const double bottom = AddNumberedEntries(*this, DetailBand1, 0, 25, CondPluFieldName);
    AddField(*this, DetailBand1, "QRDBText1", "Table Number", 0, kLine, kListLeft);
    DetailBand1->Height = bottom + QrPx(6);
}

TfrmEcrPrgSharp750MixMatchQr::TfrmEcrPrgSharp750MixMatchQr()
    : TSharp750ListingQr("Mix And Match Table Listing",
                         {{"Number", "Tbl Num"}, {"Price", "Price"}, {"Base Qty", "Base Qty"}}) {}

} // namespace ecr
