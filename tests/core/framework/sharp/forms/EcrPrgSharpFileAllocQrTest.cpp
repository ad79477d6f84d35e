// The file-allocation printout over a small table: landscape pages, the page
// header, the column header and one detail band a register file, compared as
// text lines.
#include "core/framework/sharp/forms/EcrPrgSharpFileAllocQr.h"
#include "core/forms/EcrPrgMntGrd.h"
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"
#include "core/framework/sharp/forms/SharpForms.h"
#include "platform/base/DateTime.h"
#include "platform/base/Paths.h"
#include "platform/db/Session.h"
#include "platform/ui/FormRegistry.h"
#include "tests/core/framework/sharp/forms/FileAllocTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ListingTestSupport.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

using namespace ecr;
using namespace ecr::test;

namespace {

using FileRow = TFileAllocRow; // widths are widthBase + k

// The moment held by the fixture's clock, 29 February 2024 at 13:05, as the page header prints it.
// The two have to change together.
const std::string kPageHeaderDate = "2/29/2024 1:05:00 PM";

// The two lines that open a page. The page number is the last item of the first line, so
// PageHead(2) ends that line in " | 2".
std::vector<std::string> PageHead(int page) {
    return {kPageHeaderDate + " | File Allocation | " + std::to_string(page), "Field Number"};
}

class FileAllocQrTest : public EngineTest {
protected:
    // The engine comes up first and the forms are registered next, because the tests open the
    // listing by the name that GetGrdRptForm returns.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterSharpForms();
        prg = std::make_unique<tEcrPrgSharpFileAlloc>();
        table = &prg->OpenPrgTable();
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the object whose table the tests used goes before the engine
        // beneath it.
        prg.reset();
        EngineTest::TearDown();
    }

    void Fill(const std::vector<FileRow>& rows) {
        // Clears what is already there, so the listing shows exactly the rows of the test.
        table->EmptyTable();
        AppendFileAllocRows(*table, rows);
    }

    // The listing the table declares, pointed at the table as the grid does.
    std::unique_ptr<ui::FormHandle> Listing(TFrmEcrPrgSharpFileAllocQr*& qr) {
        // qr is a plain pointer to the opened form, so the tests keep the returned handle in a
        // local for as long as they use qr.
        std::unique_ptr<ui::FormHandle> handle;
        qr = OpenListing<TFrmEcrPrgSharpFileAllocQr>(handle, prg->GetGrdRptForm(), *table, true);
        return handle;
    }

    FixedClock clock{EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0, 0)};
    std::unique_ptr<tEcrPrgSharpFileAlloc> prg;
    TTable* table = nullptr;
};

TEST_F(FileAllocQrTest, TheDeclaredPrintoutIsRegistered) {
    EXPECT_EQ(prg->GetGrdRptForm(), "TFrmEcrPrgSharpFileAllocQr");
    TFrmEcrPrgSharpFileAllocQr* qr = nullptr;
    auto handle = Listing(qr);
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->QuickRep.Page.Orientation, TQrOrientation::poLandscape);
    EXPECT_EQ(qr->QuickRep.Page.PaperSize, TQrPaperSize::Letter);
}

TEST_F(FileAllocQrTest, PrintsEachFileInFileNumberOrder) {
    // Stored out of order; 255 has no name, 22 keeps the register's spelling.
    const std::vector<FileRow> rows = {{22, 7, 50, 3, 9, 2}, {1, 1, 100, 1, 4, 16}, {255, 12, 0, 0, 0, 0}};
    Fill(rows);
    TFrmEcrPrgSharpFileAllocQr* qr = nullptr;
    auto handle = Listing(qr);
    ASSERT_NE(qr, nullptr);

    std::vector<std::string> expected = PageHead(1);
    // Ascending file numbers 1, 22, 255, which are the second, first and third rows as stored.
    for (const FileRow& r : {rows[1], rows[0], rows[2]})
        for (const auto& line : FileAllocBandLines(r))
            expected.push_back(line);
    EXPECT_EQ(qr->QuickRep.TextLines(), expected);
    EXPECT_EQ(qr->QuickRep.PageCount(), 1);
    EXPECT_EQ(qr->QuickRep.Document().page.Orientation, TQrOrientation::poLandscape);
}

TEST_F(FileAllocQrTest, EveryPageRepeatsTheHeaders) {
    std::vector<FileRow> rows;
    // Fourteen bands of five lines make 70 detail lines, meant to run past the first page.
    for (int i = 0; i < 14; ++i)
        rows.push_back({i + 1, i + 1, 10 * i, 1, 1, i});
    Fill(rows);
    TFrmEcrPrgSharpFileAllocQr* qr = nullptr;
    auto handle = Listing(qr);
    ASSERT_NE(qr, nullptr);

    const std::vector<std::string> lines = qr->QuickRep.TextLines();
    const int pages = qr->QuickRep.PageCount();
    ASSERT_GE(pages, 2);
    // Split at the page breaks: each page opens with its own headers, and the
    // files follow each other across pages without loss.
    std::vector<std::vector<std::string>> byPage(1);
    // A line holding just a form feed separates two pages. Starting from one empty page, n
    // separators give n + 1 pages, which must agree with PageCount.
    for (const auto& line : lines) {
        if (line == "\f")
            byPage.emplace_back();
        else
            byPage.back().push_back(line);
    }
    ASSERT_EQ(static_cast<int>(byPage.size()), pages);
    std::vector<std::string> details, expectedDetails;
    for (int p = 0; p < pages; ++p) {
        // An ASSERT, because the checks below reach two lines into the page and subtract 2 from an
        // unsigned size.
        ASSERT_GE(byPage[p].size(), 2u);
        EXPECT_EQ(std::vector<std::string>(byPage[p].begin(), byPage[p].begin() + 2), PageHead(p + 1));
        // A page of 22 lines holds four whole bands, (22 - 2) % 5 = 0, while 24 lines would mean a
        // cut one.
        EXPECT_EQ((byPage[p].size() - 2) % 5, 0u) << "a file's band is split across pages";
        details.insert(details.end(), byPage[p].begin() + 2, byPage[p].end());
    }
    for (const FileRow& r : rows)
        for (const auto& line : FileAllocBandLines(r))
            expectedDetails.push_back(line);
    EXPECT_EQ(details, expectedDetails);
}

TEST_F(FileAllocQrTest, AnEmptyTablePrintsNothing) {
    Fill({});
    TFrmEcrPrgSharpFileAllocQr* qr = nullptr;
    auto handle = Listing(qr);
    ASSERT_NE(qr, nullptr);
    // Without rows the headers are left out as well.
    EXPECT_TRUE(qr->QuickRep.TextLines().empty());
    EXPECT_TRUE(qr->QuickRep.IsEmpty());
}

// The grid's Print opens this listing's preview on the grid's own table.
TEST_F(FileAllocQrTest, TheGridPrintsThroughIt) {
    Fill({{17, 3, 2000, 1, 60, 1}});
    TDataSource source(table);
    auto* grid = TFrmEcrPrgMnt::CreateMnt<TFrmEcrPrgMntGrd>(nullptr, prg.get(), table, &source);
    grid->show();
    QApplication::processEvents();
    bool previewed = false;
    // The preview is modal and keeps click() from returning, so it is closed from a timer. Being a
    // std::function lets the lambda name itself and try again every 20 ms until a modal widget is
    // up.
    std::function<void()> closeModal = [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            previewed = true;
            modal->close();
        } else {
            QTimer::singleShot(20, closeModal);
        }
    };
    // Armed before the click, since nothing after the click runs until the preview is closed.
    QTimer::singleShot(20, closeModal);
    grid->btnPrint->click();
    EXPECT_TRUE(previewed);
    // Deleted while source, which the grid was given, still exists.
    delete grid;
}

} // namespace
