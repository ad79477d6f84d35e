/*
 * Checks how a Sharp report turns received blocks into rows. Blocks are fed one at a time through
 * receive(), and the report's block count decides what a block means: the first header opens a
 * poll and a row with just the poll number, and data blocks add the records. The report, its open
 * table and the poll counter of the fixture are shared by the calls in a test, so the order of the
 * blocks matters.
 */
#include "core/framework/sharp/SharpErrors.h"
#include "platform/ui/FormRegistry.h"
#include "tests/core/framework/sharp/SharpTestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::tEcrRptSharpTestDaily;
using test::tEcrSharpTest;

// A received header block: prefix, "/HDR1/", file 01, table 02, 16 records,
// blocks 02 to 09, widths 5, 10, 0 ...; then the frame's end.
std::string HeaderBlock(const std::string& file = "01") {
    std::string b = std::string("\x02"
                                "0") +
                    "/HDR1/" + file + "02" + "0010" + "000000" + "02" + "09" + "050A00";
    // Pads the widths not given with zeros up to 122 characters: 2 of prefix, 24 of fixed values
    // and 48 widths of two digits.
    b += std::string(26 + 96 - b.size(), '0');
    return b + "\x03"
               "1C\r";
}

// A data block: ten characters of prefix, the records, three of frame end.
std::string DataBlock(const std::vector<std::string>& records) {
    std::string b = std::string("\x02"
                                "1") +
                    "00000000";
    for (const auto& r : records)
        b += r;
    return b + "\x03"
               "1C";
}

class EcrRptSharpTest : public test::SharpFrameworkTest {
protected:
    void SetUp() override {
        SharpFrameworkTest::SetUp();
        rpt = dynamic_cast<tEcrRptSharpTestDaily*>(model.FindRptByClass("tEcrRptSharpTestDaily"));
        ASSERT_NE(rpt, nullptr);
        table = std::make_unique<TTable>();
        // The table stays open for the whole test, since receive() writes to it and reportRows()
        // reads it back.
        rpt->OpenRptTable(*table);
        ASSERT_TRUE(table->Active());
    }
    // The report learns the length and number of a block from these fields, so both must be set
    // before the buffer is handed over.
    void receive(const std::string& block) {
        rpt->BlkLen = static_cast<int>(block.size());
        ++rpt->BlkCnt;
        rpt->RptBufToTbl(*table, MakeEcrBuf(block));
    }
    // The rows as "poll:line:amount".
    std::vector<std::string> reportRows() {
        std::vector<std::string> out;
        for (table->First(); !table->Eof(); table->Next())
            out.push_back(table->FieldByName("Poll Id").AsString() + ":" +
                          table->FieldByName("Line").AsString() + ":" +
                          table->FieldByName("Amount").AsString());
        return out;
    }

    tEcrSharpTest model;
    tEcrRptSharpTestDaily* rpt = nullptr;
    std::unique_ptr<TTable> table;
};

TEST_F(EcrRptSharpTest, DeclaresTheBaseTexts) {
    tEcrRptSharp base;
    EXPECT_EQ(base.GetOptFrmClass(), "TfmEcrRptOptSharp");
    EXPECT_EQ(base.GetRptBlkAdnlBytes(), 0);
    EXPECT_EQ(base.GetRptHdrBytes(), 0);
    EXPECT_EQ(base.GetRjeCode() + base.GetCode1() + base.GetCode3() + base.GetCode4(), "");
    EXPECT_EQ(base.PrgRecSize(), 0);
    EXPECT_EQ(rpt->PrgRecSize(), 11);
    EXPECT_EQ(rpt->GetMaxRecsInBlk(), 244 / 11);
    EXPECT_EQ(base.GetMaxRecsInBlk(), 0); // PrgRecSize 0: no owner needed
    // Here the record size is 11, so the block size has to be asked of an owner, and there is
    // none.
    EXPECT_THROW((void)tEcrRptSharpTestDaily().GetMaxRecsInBlk(), ui::EInvalidCast);
    // Reports keep 0xFF in their texts.
    EXPECT_EQ(rpt->StrFromBuf(MakeEcrBuf("41FD42FF"), 0, 8), "A~B\xFF");
}

TEST_F(EcrRptSharpTest, HeaderBlockAloneLeavesOnePollRowAndOneReportRow) {
    receive(HeaderBlock());
    EXPECT_EQ(pollIds, 1);
    EXPECT_EQ(rpt->PollId, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(reportRows(), std::vector<std::string>{"1::"});
    // The header's values, widths doubled.
    EXPECT_EQ(rpt->FileNumber, 1);
    EXPECT_EQ(rpt->TableNumber, 2);
    EXPECT_EQ(rpt->Records, 16);
    EXPECT_EQ(rpt->FirstBlock, 2);
    EXPECT_EQ(rpt->MaxBlock, 9);
    EXPECT_EQ(rpt->FieldWidth[0], 10);
    EXPECT_EQ(rpt->FieldWidth[1], 20);
    EXPECT_EQ(rpt->FieldWidth[2], 0);
}

TEST_F(EcrRptSharpTest, AllPollsValuesFollowModeAndArea) {
    const struct {
        int mode, area;
        const char* type;
        // Option 5 chooses between X and Z. Option 1 gives "AREA 1" for 0, and both 1 and 3 give
        // "AREA 2".
        const char* polled;
    } cases[] = {{0, 0, "X", "AREA 1"}, {1, 0, "Z", "AREA 1"}, {0, 1, "X", "AREA 2"}, {1, 3, "Z", "AREA 2"}};
    for (const auto& c : cases) {
        rpt->SetOpt(5, c.mode);
        rpt->SetOpt(1, c.area);
        const TAllPollsRowValues v = rpt->AllPollsValues();
        EXPECT_EQ(v.Find("Poll Type")->AsString(), c.type);
        EXPECT_EQ(v.Find("polled area")->AsString(), c.polled);
        EXPECT_EQ(v.Find("Z Counter")->AsInt64(), 0);
        EXPECT_EQ(v.Find("Poll Date")->AsFloat(), v.Find("Ecr Date")->AsFloat());
        EXPECT_GT(v.Find("Poll Date")->AsFloat(), EncodeDate(2020, 1, 1));
    }
}

TEST_F(EcrRptSharpTest, DataBlocksBecomeRowsTheFirstCompletingTheHeadersRow) {
    receive(HeaderBlock());
    // A record is two digits of line and nine characters of amount, the last being the sign:
    // "000001230" is +123 hundredths, 1.23, and "00000045D" is -0.45.
    receive(DataBlock({"01000001230", "0200000045D"}));
    receive(DataBlock({"03000000010"}));
    EXPECT_EQ(reportRows(), (std::vector<std::string>{"1:1:1.23", "1:2:-0.45", "1:3:0.01"}));
    EXPECT_EQ(pollIds, 1);
}

TEST_F(EcrRptSharpTest, EmptyDataBlockStoresNothing) {
    receive(HeaderBlock());
    // This is block 2, the one that would complete the header's row. As it brings no record, the
    // row stays as it was, and block 3 adds a new one instead of filling it.
    receive(DataBlock({}));
    EXPECT_EQ(reportRows(), std::vector<std::string>{"1::"});
    receive(DataBlock({"01000001230"})); // block 3: a row of its own
    EXPECT_EQ(reportRows(), (std::vector<std::string>{"1::", "1:1:1.23"}));
}

TEST_F(EcrRptSharpTest, LaterHeaderBlockReplacesTheHeaderAndAddsNoRow) {
    receive(HeaderBlock());
    receive(DataBlock({"01000001230"}));
    // A header in the middle of a poll updates the report's values but must not ask for a new poll
    // number.
    receive(HeaderBlock("05"));
    EXPECT_EQ(rpt->FileNumber, 5);
    receive(DataBlock({"02000000010"}));
    EXPECT_EQ(reportRows(), (std::vector<std::string>{"1:1:1.23", "1:2:0.01"}));
    EXPECT_EQ(pollIds, 1);
}

// Blocks that do not hold what they claim are refused before a field is read.
TEST_F(EcrRptSharpTest, RefusesBlocksThatDoNotHoldTheirRecords) {
    const struct {
        const char* what;
        // The characters of a data block that are not records: 10 of prefix and 3 of frame end. A
        // 25-character block thus leaves 12, not a multiple of 11; 23 records exceed the 22 that
        // fit. With 0 here, 11 characters count as one record, but starting at 10 it would run to
        // 21.
        int adnl;
        std::string block;
    } cases[] = {
        {"a header block too short for its widths", 13, HeaderBlock().substr(0, 100)},
        {"a part record", 13, DataBlock({"01000001230"}) + "0"},
        {"more records than a block holds", 13, DataBlock(std::vector<std::string>(23, "01000001230"))},
        {"records running past the block's end", 0, DataBlock({}).substr(0, 11)},
    };
    for (const auto& c : cases) {
        // Starts a new poll for each case, so the next block counts as the first again.
        rpt->BlkCnt = 0;
        rpt->AdnlBytes = c.adnl;
        // The wording of `what` matters: the case with "header" in its text is sent as the first
        // block itself, the others need a good header before them.
        if (std::string(c.what).find("header") == std::string::npos)
            receive(HeaderBlock());
        const auto before = reportRows();
        EXPECT_THROW(receive(c.block), ERecMismatch) << c.what;
        EXPECT_EQ(reportRows(), before) << c.what;
        EXPECT_EQ(table->State(), dsBrowse) << c.what;
    }
}

TEST_F(EcrRptSharpTest, PollWithoutTheTableOfAllPollsFails) {
    // The first header block has to record its poll through this writer, so without one the
    // transfer stops there.
    SetAllPollsRowWriter(nullptr);
    EXPECT_THROW(receive(HeaderBlock()), ERptTransferError);
}

} // namespace
} // namespace ecr
