// The 750's file-allocation listing, as the grid's Print finds it by the name
// the table gives, compared as text lines.
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"
#include "models/sharp750/forms/EcrPrgSharp750FileAllocQr.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "platform/base/DateTime.h"
#include "platform/ui/FormRegistry.h"
#include "tests/core/framework/sharp/forms/FileAllocTestSupport.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"
#include "tests/support/ListingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ecr {
namespace {

using test::FileAllocBandLines;
using test::FixedClock;
using TFileRow = test::TFileAllocRow; // widths widthBase + k

// Checks the printed file-allocation listing of the 750 as text. SetUp registers the forms, finds
// the table by class name and empties it; a test then adds rows with Fill and calls Listing, which
// opens the report form whose name the table itself returns. The lines are read from the form's
// QuickRep, so rows must be in the table before Listing is called. A fixed clock keeps the time in
// the page header constant.
class Sharp750FileAllocQrTest : public test::Sharp750Test {
protected:
    void SetUp() override {
        Sharp750Test::SetUp();
        RegisterSharp750Forms();
        prg = model.FindPrgByClass("tEcrPrgSharp750FileAlloc");
        table = &prg->OpenPrgTable();
        // Leaves only the rows a test adds; the last test adds none and relies on this.
        table->EmptyTable();
    }
    void TearDown() override {
        // The form is pointed at the table, so it goes before the base fixture is torn down.
        handle.reset();
        Sharp750Test::TearDown();
    }
    void Fill(const std::vector<TFileRow>& rows) { test::AppendFileAllocRows(*table, rows); }
    // The listing of the name the table gives, pointed at the table as the grid does.
    TFrmEcrPrgSharp750FileAllocQr* Listing() {
        return test::OpenListing<TFrmEcrPrgSharp750FileAllocQr>(handle, prg->GetGrdRptForm(), *table, true);
    }

    // 13:05 on this clock appears in the page header as 1:05:00 PM.
    FixedClock clock{EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0)};
    tEcrSharp750RAA1B model;
    tEcrPrg* prg = nullptr;
    TTable* table = nullptr;
    std::unique_ptr<ui::FormHandle> handle;
};

const std::vector<std::string> kPageHead = {"Time: | 2/29/2024 1:05:00 PM | File Allocation | Page: | 1",
                                            "Field Number"};

TEST_F(Sharp750FileAllocQrTest, TheNamedListingIsRegistered) {
    EXPECT_EQ(prg->GetGrdRptForm(), "TFrmEcrPrgSharp750FileAllocQr");
    EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered("TFrmEcrPrgSharp750FileAllocQr"));
    TFrmEcrPrgSharp750FileAllocQr* qr = Listing();
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->QuickRep.Page.Orientation, TQrOrientation::poLandscape);
}

TEST_F(Sharp750FileAllocQrTest, PrintsEachFileUnderTheSharedPageHeader) {
    // Stored out of order; 22 keeps the register's spelling, 255 has no name.
    const std::vector<TFileRow> rows = {{22, 7, 50, 3, 9, 2}, {1, 1, 100, 1, 4, 16}, {255, 12, 0, 0, 0, 0}};
    Fill(rows);
    TFrmEcrPrgSharp750FileAllocQr* qr = Listing();
    ASSERT_NE(qr, nullptr);
    std::vector<std::string> expected = kPageHead;
    // The rows were added as 22, 1, 255 and must print as 1, 22, 255, so the listing follows the
    // first value, not the order of entry.
    for (const TFileRow& r : {rows[1], rows[0], rows[2]})
        for (const std::string& line : FileAllocBandLines(r))
            expected.push_back(line);
    EXPECT_EQ(qr->QuickRep.TextLines(), expected);
    EXPECT_EQ(qr->QuickRep.PageCount(), 1);
}

TEST_F(Sharp750FileAllocQrTest, LaterPagesRepeatTheHeaders) {
    // Fourteen rows are more than one landscape page holds, which the page count below confirms.
    for (int i = 1; i <= 14; ++i)
        Fill({{i, i, 10 * i, 1, 1, i}});
    TFrmEcrPrgSharp750FileAllocQr* qr = Listing();
    ASSERT_NE(qr, nullptr);
    const std::vector<std::string> lines = qr->QuickRep.TextLines();
    ASSERT_GE(qr->QuickRep.PageCount(), 2);
    const auto second = std::find(lines.begin(), lines.end(), "\f");
    ASSERT_NE(second, lines.end());
    // The form feed stands as a line of its own; with the two header lines after it that makes
    // three, so both reads below stay in range.
    ASSERT_GE(lines.end() - second, 3);
    EXPECT_EQ(*(second + 1), "Time: | 2/29/2024 1:05:00 PM | File Allocation | Page: | 2");
    EXPECT_EQ(*(second + 2), "Field Number");
}

TEST_F(Sharp750FileAllocQrTest, AnEmptyTablePrintsNothing) {
    TFrmEcrPrgSharp750FileAllocQr* qr = Listing();
    ASSERT_NE(qr, nullptr);
    // Without rows not even the page header is printed.
    EXPECT_TRUE(qr->QuickRep.TextLines().empty());
}

} // namespace
} // namespace ecr
