// The 550 reports: identity, the record decoding of a reading, the poll's row
// of all polls, and the consolidation grand totals that complete a poll.
#include "tests/models/sharp550/Sharp550TestSupport.h"

#include "core/framework/AllPolls.h"
#include "models/sharp550/Sharp550Catalogue.h"
#include "platform/base/DateTime.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

// Supplies the options a reading is decoded under. They have to be set before Decode, because the
// row written to the table of all polls is derived from them.
class Sharp550RptTest : public Sharp550Test {
protected:
    // A stand-alone reading unless told otherwise.
    void Poll(tEcrRpt& rpt, const std::vector<std::string>& blocks, int mode = 0, int area = 0,
              int regs = 1) {
        // Mode 0 is recorded as an X reading and 1 as a Z reading. Area 0 appears as AREA 1. The
        // register option is a set of bits, explained at the register test below.
        rpt.Opts[5] = mode;
        rpt.Opts[1] = area;
        rpt.Opts[7] = regs;
        Decode(rpt, blocks);
    }
};

// Compares each report the model holds with its row of the catalogue, so a change to one without
// the other fails here.
TEST_F(Sharp550RptTest, ReportsAnswerTheirCatalogueRow) {
    // The fixed count keeps the loop below from passing emptily, since it skips the rows it finds
    // no report for.
    ASSERT_EQ(model->RptCount(), 8);
    for (const TSharp550RptSpec& row : Sharp550RptCatalogue()) {
        tEcrRpt* rpt = model->FindRptByClass(row.className);
        // The catalogue may list classes this model does not hold.
        if (!rpt)
            continue;
        auto* sharp = dynamic_cast<tEcrRptSharp550*>(rpt);
        ASSERT_NE(sharp, nullptr) << row.className;
        EXPECT_EQ(rpt->RptName(), row.rptName);
        EXPECT_EQ(rpt->RptCode(), row.rptCode) << row.className;
        EXPECT_EQ(sharp->GetRjeCode(), row.rjeCode) << row.className;
        EXPECT_EQ(rpt->GetOptFrmClass(), row.optFrmClass) << row.className;
        EXPECT_EQ(rpt->GetQrClass(), row.qrClass) << row.className;
    }
    EXPECT_EQ(Rpt<tEcrRptSharp550DlyTotal>().GetCode3(), "2100");
    EXPECT_EQ(Rpt<tEcrRptSharp550DlyConTotal>().GetCode3(), "");
    // A block takes 242 characters of data. A daily record has 22, which gives 11 records, and an
    // hourly record has 18, which gives 13.
    EXPECT_EQ(Rpt<tEcrRptSharp550DlyTotal>().GetMaxRecsInBlk(), 11);
    EXPECT_EQ(Rpt<tEcrRptSharp550HrlyTotal>().GetMaxRecsInBlk(), 13);
}

// A reading first stores a row with nothing but the poll id, then one row for each record. The
// numbering of the records plays no part, as each carries its own department number.
TEST_F(Sharp550RptTest, DepartmentReadingMakesARowARecordAfterThePollRow) {
    auto& dept = Rpt<tEcrRptSharp550Dept>();
    // A record is 2 digits of number, 24 of name in hex, 10 of amount and 8 of quantity, 44 in
    // all. Amount and quantity each end in a sign character, so 000000050 with D is -0.50.
    auto rec = [](const char* num, const char* name12hex, const char* amount, const char* qty) {
        return std::string(num) + name12hex + amount + qty;
    };
    const std::string name = "4D454154" + std::string(16, '0'); // "MEAT", twelve characters
    const std::string block2 = rec("01", name.c_str(),
                                   "000001234"
                                   "0",
                                   "0000002"
                                   "0") +
                               rec("02", name.c_str(),
                                   "000000050"
                                   "D",
                                   "0000001"
                                   "D");
    const std::string block3 = rec("03", name.c_str(),
                                   "000000000"
                                   "0",
                                   "0000000"
                                   "0");
    Poll(dept, {HeaderFrame(1, {0, 0, 0, 0, 12}), DataFrame(2, block2, false), DataFrame(1, block3)});
    // The size follows from the descriptor width 12 in the header frame. 242 divided by 44 gives
    // five whole records to a block.
    EXPECT_EQ(dept.PrgRecSize(), 44);
    EXPECT_EQ(dept.GetMaxRecsInBlk(), 5);
    // The poll id is known after the reading, so the expected rows are put together here.
    const std::string poll = std::to_string(dept.PollId);
    EXPECT_EQ(RptRows(dept, {"Poll Id", "Dept Num", "Dept Name", "Amount", "Quantity"}),
              (std::vector<std::string>{poll + "||||", poll + "|1|MEAT|12.34|2", poll + "|2|MEAT|-0.5|-1",
                                        poll + "|3|MEAT|0|0"}));
    EXPECT_EQ(LastAllPollsRow(
                  {"EcrRptClass", "Report Name", "Poll Type", "Polled Area", "Z Counter", "Misc Data 1"}),
              "tEcrRptSharp550Dept|Department|X|AREA 1|0|Stand Alone Register");
}

// Three records of 44 characters and one more make 133, which does not divide evenly, so the
// reading throws rather than store a partial record.
TEST_F(Sharp550RptTest, DataBlockOfAPartRecordIsRefused) {
    auto& dept = Rpt<tEcrRptSharp550Dept>();
    const std::string rec = "01" + std::string(24, '0') + std::string(18, '0');
    EXPECT_THROW(Poll(dept, {HeaderFrame(1, {0, 0, 0, 0, 12}), DataFrame(3, rec + rec + rec + "0")}),
                 ERecMismatch);
}

// Bit 0 stands for the stand-alone register and bit 1 for all registers, and bit 0 wins when both
// are set, as in 3. With neither bit set, register r has bit r + 1: 4 + 16 gives registers 1 and
// 3, and 0x3FFFC gives all sixteen. The value 0 counts as stand-alone.
TEST_F(Sharp550RptTest, RegisterSetBecomesTheMiscDataText) {
    struct Case {
        int regs;
        std::string misc1, misc2, misc3;
    };
    std::string all1, all2, all3;
    {
        // Each number is followed by three spaces, so 1 to 9 take 36 characters and 10 to 16 take
        // 35, 71 together. The text is cut at 32 and 64 without regard to the numbers, which
        // leaves 7 characters for the third field.
        std::string all;
        for (int r = 1; r <= 16; ++r)
            all += std::to_string(r) + "   ";
        ASSERT_EQ(all.size(), 71u);
        all1 = all.substr(0, 32);
        all2 = all.substr(32, 32);
        all3 = all.substr(64);
    }
    const Case cases[] = {{0, "Stand Alone Register", "", ""}, {1, "Stand Alone Register", "", ""},
                          {3, "Stand Alone Register", "", ""}, {2, "All Registers", "", ""},
                          {4 + 16, "1   3   ", "", ""},        {0x3FFFC, all1, all2, all3}};
    auto& hourly = Rpt<tEcrRptSharp550HrlyTotal>();
    for (const Case& c : cases) {
        hourly.Opts[7] = c.regs;
        EXPECT_EQ(hourly.RegisterText().substr(0, 32), c.misc1) << c.regs;
        // A header without data is enough to get the row of all polls written.
        Poll(hourly, {HeaderFrame(0x61, {})}, 0, 0, c.regs);
        EXPECT_EQ(LastAllPollsRow({"Misc Data 1", "Misc Data 2", "Misc Data 3"}),
                  c.misc1 + "|" + c.misc2 + "|" + c.misc3)
            << c.regs;
    }
    // These check the expected texts themselves: the second cut falls between 15 and 16, inside
    // the spaces.
    EXPECT_EQ(all2, "9   10   11   12   13   14   15 ");
    EXPECT_EQ(all3, "  16   ");
}

// A Z reading records the stored counter plus one, so 41 becomes 42 for PLUs. Area 0 takes the Z1
// counter and area 1 the Z2 counter, so the department and transaction report goes from 7 to 8. A
// counter that exists but is not set gives 1, while 0 means an X reading or a report without a
// counter for that area.
TEST_F(Sharp550RptTest, ZResetCountsOnFromTheCurrentZCounters) {
    SetRows(Prg("tEcrPrgSharp550CurrentZ"), {{{"PLU Z1", "41"}, {"General Z2", "7"}}});
    struct Case {
        const char* rpt;
        int mode, area;
        const char* z;
    };
    const Case cases[] = {
        {"tEcrRptSharp550PLU", 1, 0, "42"},      {"tEcrRptSharp550PLU", 1, 1, "0"},
        {"tEcrRptSharp550PLU", 0, 0, "0"},       {"tEcrRptSharp550DeptTransZ", 1, 1, "8"},
        {"tEcrRptSharp550HrlyTotal", 1, 0, "1"}, {"tEcrRptSharp550Dept", 1, 0, "0"},
        {"tEcrRptSharp550DlyTotal", 1, 1, "1"},  {"tEcrRptSharp550DlyTotal", 1, 0, "0"},
    };
    for (const Case& c : cases) {
        // The pointer is used without a check, so each case has to name a report the model holds.
        tEcrRpt& rpt = *model->FindRptByClass(c.rpt);
        Poll(rpt, {HeaderFrame(1, {})}, c.mode, c.area);
        EXPECT_EQ(LastAllPollsRow({"Poll Type", "Z Counter"}), std::string(c.mode ? "Z" : "X") + "|" + c.z)
            << c.rpt << " mode " << c.mode << " area " << c.area;
    }
}

// The first six digits are year, month and day: 010307 is 7 March 2001. Both records of the
// consolidated report have the same date and stay apart by their record number.
TEST_F(Sharp550RptTest, DailyLabelsAndHourlySlots) {
    const std::string rec = "010307"
                            "000001000"
                            "0"
                            "00001"
                            "0";
    auto& con = Rpt<tEcrRptSharp550DlyConTotal>();
    Poll(con, {HeaderFrame(0x79, {}), DataFrame(2, rec + rec)});
    const std::string p1 = std::to_string(con.PollId);
    EXPECT_EQ(RptRows(con, {"Poll Id", "Rec Num", "Date Label", "Amount", "Quantity"}),
              (std::vector<std::string>{p1 + "||||", p1 + "|1|3/7/2001|10|1", p1 + "|2|3/7/2001|10|1"}));

    auto& daily = Rpt<tEcrRptSharp550DlyTotal>();
    Poll(daily, {HeaderFrame(0x71, {}), DataFrame(1, rec)});
    // The expected text comes from DateToStr, so the check follows the date format in force.
    EXPECT_EQ(RptRows(daily, {"Date Label"}).back(), DateToStr(EncodeDate(2001, 3, 7)));
    // Month 13 and day 32 form no date, and the reading throws instead of storing a label.
    EXPECT_ANY_THROW(Poll(daily, {HeaderFrame(0x71, {}), DataFrame(1, "011332"
                                                                      "000001000"
                                                                      "0"
                                                                      "00001"
                                                                      "0")}));

    auto& hourly = Rpt<tEcrRptSharp550HrlyTotal>();
    Poll(hourly, {HeaderFrame(0x61, {}), DataFrame(1, "05"
                                                      "000000250"
                                                      "0"
                                                      "00003"
                                                      "0")});
    EXPECT_EQ(RptRows(hourly, {"Hour", "Amount", "Quantity"}).back(), "5|2.5|3");
}

// The name width comes from slot 4 of the header, here 4 bytes or 8 characters. With 4 digits of
// number, 10 of amount and 8 of quantity the record has 30 characters.
TEST_F(Sharp550RptTest, PluReadingNamesOverWidthSlotFour) {
    auto& plu = Rpt<tEcrRptSharp550PLU>();
    Poll(plu, {HeaderFrame(17, {0, 0, 0, 0, 4}), DataFrame(1, "1234"
                                                              "4D494C4B"
                                                              "000000199"
                                                              "0"
                                                              "0000004"
                                                              "0")});
    EXPECT_EQ(plu.PrgRecSize(), 30);
    EXPECT_EQ(RptRows(plu, {"PLU Num", "Name", "Amount", "Quantity"}).back(), "1234|MILK|1.99|4");
}

// The table of the transaction report as the consolidation receive sees it.
void MakeTransTable(const std::filesystem::path& folder, int pollId) {
    // The first two fields form the key, so a poll can hold one row for each label.
    TTableDef def{"tEcrRptSharp550TranactnTotal.DB",
                  {{"Poll Id", pxLongInt},
                   {"Trans Label", pxLongInt},
                   {"Descriptor", pxAlpha, 16},
                   {"Amount", pxMoney},
                   {"Quantity", pxNumber}},
                  {PrimaryIndex(2)}};
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(CheckTableDefinition(folder, def));
    TTable t;
    t.SetDatabaseName(GetDataAlias());
    t.SetTableName(def.fileName);
    t.Open();
    // Labels 1 to 4 are the rows the four grand totals will fill. Label 20 is there to show that
    // other rows keep their amount.
    for (int label : {1, 2, 3, 4, 20}) {
        t.Append();
        t.FieldByName("Poll Id").SetAsInteger(pollId);
        t.FieldByName("Trans Label").SetAsInteger(label);
        t.FieldByName("Amount").SetAsFloat(0.25);
        t.Post();
    }
    t.Close();
}

TEST_F(Sharp550RptTest, ConsolidationGrandTotalsCompleteTheMarkedPollOnce) {
    // An inline reading whose name holds "Transaction" is marked as waiting.
    auto& z = Rpt<tEcrRptSharp550DeptTransZ>();
    // A Z reading of all registers, whose empty data blocks add no rows, gets the mark -13. The
    // same reading for the stand-alone register gets none.
    Poll(z, {HeaderFrame(1, {}), DataFrame(0, ""), DataFrame(0, "")}, 1, 0, 2);
    EXPECT_EQ(RptRows(z, {"Poll Id"}).size(), 1u);
    EXPECT_EQ(LastAllPollsRow({"Misc Info 2"}), "-13");
    Poll(z, {HeaderFrame(1, {})}, 1, 0, 1);
    EXPECT_EQ(LastAllPollsRow({"Misc Info 2"}), "");

    // Make the marked poll a transaction poll.
    const int pollId = z.PollId - 1;
    TTable& polls = dmAllPolls().tblAllPolls;
    dmAllPolls().OpenAllPolls(GetDataAlias(), ttParadox);
    ASSERT_TRUE(polls.Locate("Poll Id", {pollId}));
    polls.Edit();
    // The class name in the poll's row leads the receive to the table whose amounts it has to
    // fill.
    polls.FieldByName("EcrRptClass").SetAsString("tEcrRptSharp550TranactnTotal");
    polls.Post();
    polls.Close();
    MakeTransTable(dataDir, pollId);

    tEcrPrg& cgt = Prg("tEcrPrgSharp550ConsolidationGT");
    // Four totals of 13 digits and a sign character: 100.00, 200.00, -300.00 and 5.00, meant for
    // labels 1 to 4 in that order.
    const std::string totals = "0000000010000"
                               "0"
                               "0000000020000"
                               "0"
                               "0000000030000"
                               "D"
                               "0000000000500"
                               "0";
    Receive(cgt, {HeaderFrame(0, {}), DataFrame(1, totals)});
    TTable t;
    t.SetDatabaseName(GetDataAlias());
    t.SetTableName("tEcrRptSharp550TranactnTotal.DB");
    t.Open();
    EXPECT_EQ(Rows(t, {"Trans Label", "Amount"}),
              (std::vector<std::string>{"1|100", "2|200", "3|-300", "4|5", "20|0.25"}));
    t.Close();
    EXPECT_EQ(LastAllPollsRow({"Misc Info 2"}), "");
    dmAllPolls().OpenAllPolls(GetDataAlias(), ttParadox);
    // The last row belongs to the unmarked poll, so the marked one has to be looked up to see that
    // its mark is gone. The field is emptied to null, not set to 0.
    ASSERT_TRUE(polls.Locate("Poll Id", {pollId}));
    EXPECT_TRUE(polls.FieldByName("Misc Info 2").IsNull());
    polls.Close();

    // A second receive finds no mark and changes nothing.
    Receive(cgt, {HeaderFrame(0, {}), DataFrame(1, std::string(56, '0'))});
    // The second record holds zeros, so a repeated update would show as 0 in place of 100.
    t.Open();
    EXPECT_EQ(Rows(t, {"Trans Label", "Amount"}).front(), "1|100");
    t.Close();
}

} // namespace
} // namespace ecr::test
