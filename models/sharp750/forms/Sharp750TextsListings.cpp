/*
 * Lays out each listing from a title and a list of columns. The shared constructor adds a page
 * header, a column header and a detail band to the inherited QuickRep, and the constructors after
 * it only pass their texts to it. In each column entry the caption comes first and the table's
 * field name second. The detail texts read from ReportData(), so renaming a table field means
 * changing its entry here as well.
 */
#include "models/sharp750/forms/Sharp750TextsListings.h"

namespace ecr {

TSharp750ListingQr::TSharp750ListingQr(const std::string& title, const std::vector<TListingColumn>& columns,
                                       bool pageNumber) {
    // Read once, because the title, the page number and the columns are all placed relative to
    // this width.
    const double width = QuickRep.AvailableWidth();
    QuickRep.ReportTitle = title;

    PageHeaderBand1 = QuickRep.AddBand(TQrBandKind::PageHeader, "PageHeaderBand1");
    PageHeaderBand1->Height = QrPx(40);
    PageHeaderBand1->AddLabel("lblTime", "Time:", 0, 0);
    auto* time = PageHeaderBand1->Add<TQrSysData>("QRSysData1");
    time->Data = TQrSysDataType::qrsTime;
    time->SetBounds(QrPx(40), 0, QrPx(100), QrPx(17));
    TQrLabel* caption = PageHeaderBand1->AddLabel("lblTitle", title, 0, 0);
    // SetBounds replaces the position given to AddLabel: the title takes the middle half of the
    // line, so on a width of 720 it runs from 180 to 540 and is centred there.
    caption->SetBounds(width / 4, 0, width / 2, QrPx(17));
    caption->Alignment = TQrAlignment::taCenter;
    if (pageNumber) {
        // The caption begins 90 pixels before the right edge and the number fills the last 45, so
        // the two stay side by side on any paper width.
        PageHeaderBand1->AddLabel("lblPage", "Page:", width - QrPx(90), 0);
        auto* page = PageHeaderBand1->Add<TQrSysData>("QRSysData2");
        page->Data = TQrSysDataType::qrsPageNumber;
        page->SetBounds(width - QrPx(45), 0, QrPx(45), QrPx(17));
    }

    ColumnHeaderBand1 = QuickRep.AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
    ColumnHeaderBand1->Height = QrPx(24);
    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    DetailBand1->Height = QrPx(20);
    // The columns share the width equally: four columns on 720 get 180 each and start at 0, 180,
    // 360 and 540. The test for an empty list avoids a division by zero.
    const double step = columns.empty() ? width : width / static_cast<double>(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const double left = step * static_cast<double>(i);
        // Control names count from 1 and follow the column, not the kind of control: a masked
        // second column yields QRLabelMask2 and leaves QRDBText2 out.
        const std::string n = std::to_string(i + 1);
        ColumnHeaderBand1->AddLabel("QRLabel" + n, columns[i].caption, left, 0)->Width = step;
        // A masked column gets a fixed label and no data-bound text, so its field's value is not
        // bound to the report at all.
        if (columns[i].masked) {
            DetailBand1->AddLabel("QRLabelMask" + n, "****", left, 0)->Width = step;
            continue;
        }
        TQrDBText* text = DetailBand1->AddDBText("QRDBText" + n, columns[i].field, left, 0);
        text->DataSet = &ReportData();
        text->Width = step;
    }
}

TfrmEcrPrgSharp750CurrencyTextQr::TfrmEcrPrgSharp750CurrencyTextQr()
    : TSharp750ListingQr("Curency Descriptor Text",
                         {{"Number", "Currency Descriptor Num"}, {"Text", "Currency Text"}}) {}

TfrmEcrPrgSharp750DeptGrpQr::TfrmEcrPrgSharp750DeptGrpQr()
    : TSharp750ListingQr("Department Group Listing", {{"Number", "Dept Num"}, {"Descriptor", "Desc"}}) {}

TfrmEcrPrgSharp750FuncTextQr::TfrmEcrPrgSharp750FuncTextQr()
    : TSharp750ListingQr("Function Text Listing",
                         {{"Number", "Function Num"}, {"Label", "Label"}, {"Text", "Text"}}) {}

TfrmEcrPrgSharp750LogoTextQr::TfrmEcrPrgSharp750LogoTextQr()
    : TSharp750ListingQr("Logo Text Listing", {{"Number", "Logo Num"}, {"Text", "Logo Text"}}) {}

TfrmEcrPrgSharp750PluGrpQr::TfrmEcrPrgSharp750PluGrpQr()
    : TSharp750ListingQr("PLU Group Text Listing", {{"Number", "Num"}, {"Text", "Text"}}) {}

TfrmEcrPrgSharp750PluHrlyGrpQr::TfrmEcrPrgSharp750PluHrlyGrpQr()
    : TSharp750ListingQr("PLU Hourly Group Text Listing", {{"Number", "Number"}, {"Text", "Text"}}) {}

// The third value of the second entry masks the column; without it the secret codes would be
// printed in full.
TfrmEcrPrgSharp750MngrQr::TfrmEcrPrgSharp750MngrQr()
    : TSharp750ListingQr("Manager Listing",
                         {{"Manager Code", "Manager Code"}, {"Secret Code", "Secret Code", true}}) {}

TfrmEcrPrgSharp750SspQr::TfrmEcrPrgSharp750SspQr()
    : TSharp750ListingQr("SSP Listing", {{"Table Number", "Number"}, {"SSP", "SSP"}}) {}

TfrmEcrPrgSharp750ScaleQr::TfrmEcrPrgSharp750ScaleQr()
    : TSharp750ListingQr("Scale Table Listing", {{"Number", "Table Number"}, {"Weight", "Weight"}}) {}

TfrmEcrPrgSharp750GluCodeQr::TfrmEcrPrgSharp750GluCodeQr()
    : TSharp750ListingQr("GLU Code Listing",
                         {{"Start Code", "GLU Start Code"}, {"End Code", "GLU End Code"}}) {}

TfrmEcrPrgSharp750JobLocQr::TfrmEcrPrgSharp750JobLocQr()
    : TSharp750ListingQr("Job Location Listing",
                         {{"Number", "Tbl Num"},
                          {"Salary Amount", "Salary Amount"},
                          {"Overtime Rate", "Overtime Rate"},
                          {"Text", "Text"}},
                         false) {}

TfrmEcrPrgSharp750IngrdntQr::TfrmEcrPrgSharp750IngrdntQr()
    : TSharp750ListingQr("Ingredient Listing", {{"Number", "Ingredient Tbl Num"},
                                                {"Descriptor", "Descriptor"},
                                                {"Cost", "Cost"},
                                                {"Stock", "Stock"}}) {}

} // namespace ecr
