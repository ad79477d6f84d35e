/*
 * Checks how the report engine lays out bands on pages, mostly by comparing the text lines of a
 * prepared document and otherwise by the position and height of placed bands. Most tests start
 * from the shared department listing; the rest build a small report over rows held in memory.
 * Settings and handlers must be in place before Prepare or TextLines, since each of these runs the
 * layout afresh, moves through the data and calls the handlers on the way. Lengths are in
 * hundredths of an inch, so Letter paper is 850 by 1100.
 */
#include "PrintFixtures.h"

#include "platform/print/QrReport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using Lines = std::vector<std::string>;

// Gives the first band of that name on the page, or null. A band that prints once per group or row
// appears several times, and just its topmost copy is found. The pointer leads into the page, so
// it is good only while the document stays unchanged.
const TQrPlacedBand* FindPlaced(const TQrPage& page, const std::string& name) {
    for (const TQrPlacedBand& band : page.bands)
        if (band.name == name)
            return &band;
    return nullptr;
}

TEST(QrReportTest, TwoPageListingWithGroupsSummaryAndPageFooter) {
    test::PrintClock clock;
    test::DeptListing listing;
    const TQrDocument& doc = listing.report.Prepare();
    ASSERT_EQ(doc.PageCount(), 2);
    // One text line stands for one band here, with its controls joined by " | ". The group footer
    // starts with the last item of its group, and the subtotals run 1 + 2 + 3 = 6, then 60, then
    // 300 across the page break, which add up to the total of 366.
    EXPECT_EQ(doc.PageTextLines(0), (Lines{
                                        "Dept Listing | Page 1 of 2",
                                        "Department Report | Printed: 3/5/2001 2:07:09 PM",
                                        "Dept | Item | Amount",
                                        "Dept: | A",
                                        "A | Apple | $1.00",
                                        "A | Apricot | $2.00",
                                        "A | Avocado | $3.00",
                                        "Avocado | Subtotal: | $6.00",
                                        "Dept: | B",
                                        "B | Banana | $10.00",
                                        "B | Berry | $20.00",
                                        "B | Blueberry | $30.00",
                                        "Blueberry | Subtotal: | $60.00",
                                        "Dept: | C",
                                        "C | Cherry | $100.00",
                                        "Footer | 1",
                                    }));
    // The title prints on the first page only; the column header on each page.
    EXPECT_EQ(doc.PageTextLines(1), (Lines{
                                        "Dept Listing | Page 2 of 2",
                                        "Dept | Item | Amount",
                                        "C | Coconut | $200.00",
                                        "Coconut | Subtotal: | $300.00",
                                        "Total: | $366.00",
                                        "Footer | 2",
                                    }));
    // Page footers sit at the foot of the page: paper 1100, bottom margin 50, footer 30.
    for (const TQrPage& page : doc.pages) {
        const TQrPlacedBand* footer = FindPlaced(page, "PageFooterBand1");
        ASSERT_NE(footer, nullptr);
        EXPECT_DOUBLE_EQ(footer->top, 1020.0);
    }
    // The whole-document form separates the pages by a form feed line.
    Lines all = doc.TextLines();
    // Sixteen lines on the first page, one separator and six on the second, which puts the
    // separator at index 16.
    ASSERT_EQ(all.size(), 16u + 1u + 6u);
    EXPECT_EQ(all[16], "\f");
}

TEST(QrReportTest, RunningAgainStartsTheSumsAfresh) {
    test::DeptListing listing;
    Lines first = listing.report.TextLines();
    // If sums were carried over from the first run, the second would show $12.00 instead of $6.00
    // for the first group.
    EXPECT_EQ(listing.report.TextLines(), first);
}

TEST(QrReportTest, NoRowsPrintsNothingUnlessAsked) {
    test::DeptListing listing;
    listing.data.Clear();
    EXPECT_TRUE(listing.report.Prepare().Empty());
    EXPECT_TRUE(listing.report.IsEmpty());
    EXPECT_EQ(listing.report.PageCount(), 0);
    EXPECT_TRUE(listing.report.TextLines().empty());

    listing.report.PrintIfEmpty = true;
    Lines lines = listing.report.TextLines();
    // PageCount describes the latest run, the one TextLines has just made, so it has to be asked
    // after it.
    ASSERT_EQ(listing.report.PageCount(), 1);
    EXPECT_EQ(lines.front(), "Dept Listing | Page 1 of 1");
    EXPECT_EQ(lines.back(), "Footer | 1");
    // The summary band still prints without rows, and its sum is then a formatted zero rather than
    // a blank.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Total: | $0.00"), lines.end());

    // A report without a data set has no rows either.
    TQrReport bare;
    bare.AddBand(TQrBandKind::Detail, "DetailBand1")->AddLabel("l", "x", 0, 0);
    EXPECT_TRUE(bare.Prepare().Empty());
}

TEST(QrReportTest, ReportBeforePrintCanCancelTheRun) {
    test::DeptListing listing;
    int runs = 0;
    // Clearing the flag in the report's own handler gives an empty document although the listing
    // has rows. The counter shows that the handler is called once for the run, not once per page
    // or row.
    listing.report.BeforePrint = [&](TQrReport&, bool& print) {
        ++runs;
        print = false;
    };
    EXPECT_TRUE(listing.report.Prepare().Empty());
    EXPECT_EQ(runs, 1);
}

TEST(QrReportTest, FirstPageHeaderAndLastPageFooterOptions) {
    test::DeptListing listing;
    listing.report.FirstPageHeader = false;
    listing.report.LastPageFooter = false;
    const TQrDocument& doc = listing.report.Prepare();
    // With a single page, the first would also be the last and the checks below would contradict
    // each other.
    ASSERT_GE(doc.PageCount(), 2);
    EXPECT_EQ(FindPlaced(doc.pages[0], "PageHeaderBand1"), nullptr);
    EXPECT_NE(FindPlaced(doc.pages[0], "PageFooterBand1"), nullptr);
    EXPECT_NE(FindPlaced(doc.pages.back(), "PageHeaderBand1"), nullptr);
    EXPECT_EQ(FindPlaced(doc.pages.back(), "PageFooterBand1"), nullptr);
}

TEST(QrReportTest, ForceNewPageStartsEachGroupOnItsOwnPage) {
    test::DeptListing listing;
    // The listing takes two pages by itself; a page for each of its three groups makes three.
    listing.report.FindBand("QRGroup1")->ForceNewPage = true;
    const TQrDocument& doc = listing.report.Prepare();
    ASSERT_EQ(doc.PageCount(), 3);
    // The first group follows the column header on page 1 without an empty page before it.
    EXPECT_EQ(doc.PageTextLines(0)[3], "Dept: | A");
    // The group comes at index 2 here but at 3 on the first page, because the title band is
    // missing from later pages.
    EXPECT_EQ(doc.PageTextLines(1)[2], "Dept: | B");
    EXPECT_EQ(doc.PageTextLines(2)[2], "Dept: | C");
}

TEST(QrReportTest, HandlersSuppressBandsAndSumsCountOnlyPrintedRows) {
    test::DeptListing listing;
    TQrReport& report = listing.report;
    // Zero skip: the row of 20 is left out, as if its amount were empty.
    report.FindBand("DetailBand1")->BeforePrint = [&](TQrBand&, bool& print) {
        print = listing.data.FieldText("Amount") != "20";
    };
    // A footer handler that hides a control and grows its band.
    report.FindBand("GroupFooterBand1")->BeforePrint = [&](TQrBand& band, bool&) {
        // A disabled control also drops out of the text line, so the footer reads "Subtotal: |
        // $40.00" without the item in front.
        band.FindControl("edtLastItem")->Enabled = false;
        // The height is taken after the handler has run, so a change made here applies to the band
        // being placed.
        band.Height = 60;
    };
    const TQrDocument& doc = report.Prepare();
    Lines lines = doc.TextLines();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "B | Berry | $20.00"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Subtotal: | $40.00"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Total: | $346.00"), lines.end());
    const TQrPlacedBand* footer = FindPlaced(doc.pages[0], "GroupFooterBand1");
    ASSERT_NE(footer, nullptr);
    EXPECT_DOUBLE_EQ(footer->height, 60.0);
}

TEST(QrReportTest, ChildBandPrintsAfterItsParentsTurnEvenWhenTheParentIsLeftOut) {
    TQrMemoryData data({"Entry", "Event"});
    data.AddRow({"0", ""});
    data.AddRow({"1", "Time-In"});
    data.AddRow({"2", "Time-Out"});
    TQrReport report;
    report.DataSet = &data;
    TQrBand* detail = report.AddBand(TQrBandKind::Detail, "DetailBand1");
    detail->AddLabel("lblEmployee", "Employee", 0, 0);
    // Parent and child decide separately. Entry 0 prints neither, entry 1 prints both, and entry 2
    // prints the child alone, which gives the three lines expected below.
    detail->BeforePrint = [&](TQrBand&, bool& print) { print = data.FieldText("Entry") == "1"; };
    TQrBand* child = detail->AddChildBand("ChildBand1");
    child->AddDBText("edtEvent", "Event", 100, 0);
    child->BeforePrint = [&](TQrBand&, bool& print) { print = !data.FieldIsNull("Event"); };
    bool parentPrinted = true;
    // Overwritten at each call, so the value left after the run belongs to the last row.
    child->AfterPrint = [&](TQrBand&, bool) { parentPrinted = detail->Printed(); };
    EXPECT_EQ(report.TextLines(), (Lines{"Employee", "Time-In", "Time-Out"}));
    EXPECT_FALSE(parentPrinted); // the last row's parent was left out
    // The lookups by name reach into child bands and their controls, not just the bands added to
    // the report itself.
    EXPECT_EQ(report.FindBand("ChildBand1"), child);
    EXPECT_NE(report.Find<TQrDBText>("edtEvent"), nullptr);
}

TEST(QrReportTest, SubDetailBandsFollowEachMasterRow) {
    TQrMemoryData master({"Id"});
    master.AddRow({"1"});
    master.AddRow({"2"});
    TQrMemoryData lines({"Text"});
    lines.AddRow({"x"});
    lines.AddRow({"y"});
    TQrReport report;
    report.DataSet = &master;
    report.AddBand(TQrBandKind::Detail, "DetailBand1")->AddDBText("edtId", "Id", 0, 0);
    TQrBand* walk = report.AddBand(TQrBandKind::SubDetail, "SubDetail1");
    // This band walks its own data set from the start for each master row, so x and y come out
    // twice. Sub-details print in the order in which they were added.
    walk->DataSet = &lines;
    walk->AddDBText("edtText", "Text", 50, 0);
    // A sub-detail without rows of its own prints once a master row, when its handler lets it.
    TQrBand* even = report.AddBand(TQrBandKind::SubDetail, "BandEven");
    even->AddLabel("lblEven", "even", 50, 0);
    even->BeforePrint = [&](TQrBand&, bool& print) { print = master.FieldText("Id") == "2"; };
    EXPECT_EQ(report.TextLines(), (Lines{"1", "x", "y", "2", "x", "y", "even"}));
}

TEST(QrReportTest, MemoBandGrowsAndMovesToTheNextPageWhole) {
    TQrMemoryData data({"Id"});
    for (int i = 1; i <= 3; ++i)
        data.AddRow({"S" + std::to_string(i)});
    TQrReport report;
    report.Page.SetMargins(QrInch(0.5));
    report.DataSet = &data;
    TQrBand* detail = report.AddBand(TQrBandKind::Detail, "DetailBand1");
    // The set height of 20 is only a minimum here: the stretched memo needs far more, and the band
    // grows with it.
    detail->Height = 20;
    detail->AddDBText("edtId", "Id", 0, 0);
    TQrMemo* memo = detail->Add<TQrMemo>("memActions");
    memo->SetBounds(100, 0, 300, 17);
    memo->AutoStretch = true;
    const int lineCount = 25;
    // The memo is filled before the band is measured, so the height follows the new lines. It is
    // the same object for all rows and must be emptied first, or the second row would start with
    // the lines of the first.
    detail->BeforePrint = [&](TQrBand&, bool&) {
        memo->Lines.clear();
        for (int i = 1; i <= lineCount; ++i)
            memo->Lines.push_back(data.FieldText("Id") + " action " + std::to_string(i));
    };
    const TQrDocument& doc = report.Prepare();

    const double lineHeight = QrLineHeight(memo->Font);
    ASSERT_GT(lineHeight, 10.0);
    // The pointers lead into the document, so the report must not be prepared again while they are
    // in use.
    std::vector<const TQrPlacedBand*> placed;
    for (const TQrPage& page : doc.pages)
        for (const TQrPlacedBand& band : page.bands)
            placed.push_back(&band);
    ASSERT_EQ(placed.size(), 3u);
    for (const TQrPlacedBand* band : placed)
        EXPECT_NEAR(band->height, lineCount * lineHeight, 1e-6);
    // Bands never overlap nor run into the bottom margin; a band that no longer fits starts a page.
    const double bandHeight = placed[0]->height;
    // Paper height less two margins of 50 leaves 1000. If a line were 16 high, a band would be 25
    // x 16 = 400, two would fit on a page, and the three bands would need (3 + 2 - 1) / 2 = 2
    // pages.
    const int perPage = static_cast<int>((1100 - 100) / bandHeight);
    ASSERT_LT(perPage, 3) << "the memo must be tall enough to need a second page";
    EXPECT_EQ(doc.PageCount(), (3 + perPage - 1) / perPage);
    for (const TQrPage& page : doc.pages) {
        // Starts at the top margin on each page. The first band has to begin exactly there and the
        // next ones where the one before ended, so gaps fail as well as overlaps.
        double y = 50;
        for (const TQrPlacedBand& band : page.bands) {
            EXPECT_DOUBLE_EQ(band.top, y);
            y += band.height;
            EXPECT_LE(y, 1050.0 + 1e-6);
        }
    }
    // Text lines: the id beside the memo's first line, then the memo's other lines.
    Lines first = TQrDocument::BandTextLines(*placed[0]);
    ASSERT_EQ(first.size(), static_cast<size_t>(lineCount));
    EXPECT_EQ(first[0], "S1 | S1 action 1");
    EXPECT_EQ(first[1], "S1 action 2");
    EXPECT_EQ(first[24], "S1 action 25");
}

TEST(QrReportTest, WordWrappedTextGrowsTheBandButKeepsItsTextLine) {
    TQrMemoryData data({"Desc"});
    data.AddRow({"A description long enough to wrap over several lines of a narrow column"});
    TQrReport report;
    report.DataSet = &data;
    TQrBand* detail = report.AddBand(TQrBandKind::Detail, "DetailBand1");
    detail->Height = 17;
    TQrDBText* desc = detail->AddDBText("edtDesc", "Desc", 0, 0);
    desc->Width = 80;
    desc->WordWrap = true;
    desc->AutoStretch = true;
    const TQrDocument& doc = report.Prepare();
    ASSERT_EQ(doc.PageCount(), 1);
    // More than two line heights means that the text wrapped to at least three lines, though the
    // band was set to 17.
    EXPECT_GT(doc.pages[0].bands[0].height, 2 * QrLineHeight(desc->Font));
    // Wrapping affects the painted height alone. Unlike the lines of a memo, the wrapped pieces
    // are not split in the text form.
    EXPECT_EQ(doc.TextLines(), (Lines{data.FieldText("Desc")}));
}

TEST(QrReportTest, PageSetupSizesAndMargins) {
    struct Case {
        TQrPaperSize paper;
        TQrOrientation orientation;
        double width, height;
    };
    for (const Case& c : {Case{TQrPaperSize::Letter, TQrOrientation::poPortrait, 850, 1100},
                          Case{TQrPaperSize::Letter, TQrOrientation::poLandscape, 1100, 850},
                          Case{TQrPaperSize::Legal, TQrOrientation::poLandscape, 1400, 850}}) {
        TQrReport report;
        report.Page.PaperSize = c.paper;
        report.Page.Orientation = c.orientation;
        // 12.7 mm is half an inch, or 50 units, so both margins together take 100 off each
        // direction. The conversion may round, hence the tolerance in the checks of the available
        // size.
        report.Page.SetMargins(QrMm(12.7));
        EXPECT_DOUBLE_EQ(report.Page.PaperWidth(), c.width);
        EXPECT_DOUBLE_EQ(report.PageHeight(), c.height);
        EXPECT_NEAR(report.AvailableHeight(), c.height - 100, 1e-9);
        EXPECT_NEAR(report.AvailableWidth(), c.width - 100, 1e-9);
    }
    EXPECT_NEAR(QrMm(10), 39.370, 1e-3);
    // Pixels count 96 to the inch, and an inch is 100 units. In the same way 10 mm is 10 / 25.4 x
    // 100 = 39.370.
    EXPECT_DOUBLE_EQ(QrPx(96), 100.0);
}

TEST(QrReportTest, LandscapeFitsFewerRowsOnAPage) {
    test::DeptListing portrait, landscape;
    landscape.report.Page.Orientation = TQrOrientation::poLandscape;
    EXPECT_EQ(portrait.report.Prepare().PageCount(), 2);
    const TQrDocument& doc = landscape.report.Prepare();
    // The document carries the page setup it was laid out with, so outputs can take the paper size
    // from there.
    EXPECT_EQ(doc.page.PaperWidth(), 1100);
    ASSERT_EQ(doc.PageCount(), 2);
    // Index 2 is the first line after the page header and the column header. In portrait the same
    // listing breaks later, between Cherry and Coconut.
    EXPECT_EQ(doc.PageTextLines(1)[2], "B | Blueberry | $30.00"); // the break falls in the second group
    EXPECT_DOUBLE_EQ(FindPlaced(doc.pages[0], "PageFooterBand1")->top, 850 - 50 - 30);
}

} // namespace
} // namespace ecr
