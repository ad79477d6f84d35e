/*
 * Builds the file-allocation printout entirely in its constructors, with data controls bound to
 * the report's dataset. The public constructor first delegates to the protected one, which turns
 * the page to landscape and adds the column header and the detail band, and then adds the page
 * header. A derived listing can call the protected one alone and supply its own header. Positions
 * come from the constants and the value table below, so a layout change belongs there.
 */
#include "core/framework/sharp/forms/EcrPrgSharpFileAllocQr.h"

#include <cstdio>
#include <string>

namespace ecr {

namespace {

// Geometry in printout units (hundredths of an inch) on the 10-inch printable
// width of a landscape Letter page with half-inch margins.
constexpr double kListingRowHeight = 18;
constexpr double kWidthColumn = 41;   // one field width
// 24 columns of 41 take 984 of the 1000 units across the page; a 25th would end at 1025, past the
// edge.
constexpr int kWidthsPerRow = 24;     // 48 widths in two rows
constexpr double kWidthsTop = 24;     // labels of the first row of widths
constexpr double kWidthsRowStep = 38; // label and value of one row of widths

// The labelled values of a file: label left, value left, value width.
struct TValueColumn {
    // Serves as the printed label, as the dataset field to read and, without its spaces, as the
    // end of both control names.
    const char* field;
    double labelLeft, labelWidth, valueLeft, valueWidth;
};
constexpr TValueColumn kValues[] = {
    {"File Number", 0, 85, 85, 45},    {"Table Number", 140, 95, 235, 45}, {"Records", 290, 60, 350, 55},
    {"First Block", 415, 80, 495, 45}, {"Max Block", 550, 75, 625, 45},    {"Table Name", 680, 90, 770, 200},
};

// Pads to two digits, 7 to "07", because the result is also part of the dataset field name, as in
// "Field 07".
std::string TwoDigits(int k) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", k);
    return text;
}

// "File Number" -> "FileNumber", for control names.
std::string NameOf(const std::string& field) {
    std::string name;
    for (char c : field)
        if (c != ' ')
            name += c;
    return name;
}

} // namespace

TFrmEcrPrgSharpFileAllocQr::TFrmEcrPrgSharpFileAllocQr(QObject* owner)
    : TFrmEcrPrgSharpFileAllocQr(owner, TWithoutPageHeader{}) {
    setObjectName("FrmEcrPrgSharpFileAllocQr");
    // The delegated constructor has already set landscape by now, so the title and page number are
    // placed for that orientation.
    const double width = QuickRep.AvailableWidth();

    PageHeaderBand1 = QuickRep.AddBand(TQrBandKind::PageHeader, "PageHeaderBand1");
    PageHeaderBand1->Height = 36;
    auto* printed = PageHeaderBand1->Add<TQrSysData>("QRSysData1");
    printed->Data = TQrSysDataType::qrsDateTime;
    printed->SetBounds(0, 0, 250, kListingRowHeight);
    auto* title = PageHeaderBand1->AddLabel("QRLabelTitle", "File Allocation", 0, 0);
    title->Font.Size = 14;
    title->Font.Bold = true;
    title->Alignment = TQrAlignment::taCenter;
    // Centres the 300-wide box on the page: at a width of 1000 it starts at 350.
    title->SetBounds((width - 300) / 2, 0, 300, 26);
    auto* page = PageHeaderBand1->Add<TQrSysData>("QRSysData2");
    page->Data = TQrSysDataType::qrsPageNumber;
    page->Alignment = TQrAlignment::taRightJustify;
    page->SetBounds(width - 100, 0, 100, kListingRowHeight);
}

TFrmEcrPrgSharpFileAllocQr::TFrmEcrPrgSharpFileAllocQr(QObject* owner, TWithoutPageHeader)
    : TFrmEcrPrgMntGrdQr(owner) {
    // Comes before any band is added, so the whole layout is built on a landscape page.
    QuickRep.Page.Orientation = TQrOrientation::poLandscape;
    ColumnHeaderBand1 = QuickRep.AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
    ColumnHeaderBand1->Height = 24;
    auto* fieldNumber = ColumnHeaderBand1->AddLabel("QRLabelFieldNumber", "Field Number", 0, 2);
    fieldNumber->Font.Bold = true;
    fieldNumber->SetBounds(0, 2, 150, kListingRowHeight);

    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    // Gives 24 + 76 + 4 = 104. The values of the second row of widths end at 98, so the band
    // leaves a small gap before the next file.
    DetailBand1->Height = kWidthsTop + 2 * kWidthsRowStep + 4;
    for (const TValueColumn& column : kValues) {
        const std::string name = NameOf(column.field);
        auto* label = DetailBand1->AddLabel("QRLabel" + name, column.field, 0, 0);
        label->Font.Bold = true;
        label->SetBounds(column.labelLeft, 0, column.labelWidth, kListingRowHeight);
        auto* value = DetailBand1->AddDBText("QRDBText" + name, column.field, 0, 0);
        // The value controls in both loops share this dataset, so one detail band shows a single
        // file's record throughout.
        value->DataSet = &ReportData();
        value->SetBounds(column.valueLeft, 0, column.valueWidth, kListingRowHeight);
    }
    for (int k = 0; k < 48; ++k) {
        const std::string number = TwoDigits(k);
        // The remainder gives the column and the whole quotient the row: k = 30 is column 6 of the
        // second row, with its label at left 246 and top 62 and its value 18 lower, at 80.
        const double left = (k % kWidthsPerRow) * kWidthColumn;
        const double top = kWidthsTop + (k / kWidthsPerRow) * kWidthsRowStep;
        auto* label = DetailBand1->AddLabel("QRLabelField" + number, number, 0, 0);
        label->Font.Bold = true;
        label->SetBounds(left, top, kWidthColumn, kListingRowHeight);
        auto* value = DetailBand1->AddDBText("QRDBTextField" + number, "Field " + number, 0, 0);
        value->DataSet = &ReportData();
        value->SetBounds(left, top + kListingRowHeight, kWidthColumn, kListingRowHeight);
    }
}

} // namespace ecr
