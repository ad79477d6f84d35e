/*
 * Feeds hand-written register blocks to the report objects and compares the stored rows, the entry
 * added to AllPolls and the fixed constants with expected text. A decoding test sets options where
 * it needs them, decodes a header and its data blocks, then reads rows back as fields joined with
 * "|". Three tests first receive a table of counters or grand totals into a program object,
 * because the report reads those stored values later, so that step has to come first. Amounts and
 * quantities carry their sign in the last character, 0 for plus and D for minus.
 */
#include "models/sharp450/EcrRptSharp450.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

using Sharp450Reports = Sharp450Test;

// The order of these names is the order of the parts in the expected AllPolls strings below;
// moving one means rewriting those strings.
const std::vector<std::string> kPollFields = {"EcrRptClass", "Report Name", "Poll Type",
                                              "Polled Area", "Z Counter",   "Misc Data 1"};

// Thirteen characters of a block are not record data: 13 + 2 * 22 = 57 holds two records of 22,
// while 58 leaves one character over and raises ERecMismatch instead of being rounded down. The
// maxima are 1000 divided by the record size, rounded down: 1000 / 22 = 45 for Daily, 1000 / 20 =
// 50 for Transaction and 1000 / 18 = 55 for Hourly, so a changed record layout moves them as well.
TEST_F(Sharp450Reports, BlocksLoseThirteenCharactersAndHoldAThousandOfRecords) {
    auto& daily = dynamic_cast<tEcrRptSharp450&>(Rpt("tEcrRptSharp450Daily"));
    EXPECT_EQ(daily.GetMaxRecsInBlk(), 45);
    EXPECT_EQ(daily.RecsInThisBlock(13 + 2 * 22, 22, 45), 2);
    EXPECT_THROW(daily.RecsInThisBlock(14 + 2 * 22, 22, 45), ERecMismatch);
    EXPECT_EQ(dynamic_cast<tEcrRptSharp450&>(Rpt("tEcrRptSharp450Transaction")).GetMaxRecsInBlk(), 50);
    EXPECT_EQ(dynamic_cast<tEcrRptSharp450&>(Rpt("tEcrRptSharp450Hourly")).GetMaxRecsInBlk(), 55);
}

TEST_F(Sharp450Reports, ZCounterOfAResetComesFromTheCurrentZCounters) {
    tEcrPrg& z = Prg("tEcrPrgSharp450CurrentZCount");
    // After the leading "00" come nine counters of four decimal digits. Their values differ
    // wherever they are not zero, so an answer shows which counter was read.
    Receive(z, {ReceivedHeader(0, 0xC8, 1, {}), ReceivedData(2, "00"
                                                                "0012"
                                                                "0000"
                                                                "0020"
                                                                "0030"
                                                                "0040"
                                                                "0050"
                                                                "0060"
                                                                "0003"
                                                                "0000")});
    struct Case {
        const char* cls;
        // Goes into option 1. It counts from 0, while the poll entry shows area 0 as "AREA 1".
        int area;
        // Goes into option 5: 1 is the resetting (Z) poll, 0 the plain reading (X), which has no Z
        // counter and answers 0.
        int mode;
        int expected;
    };
    // A reset answers the stored counter plus one: DepartmentTransZ takes 12 + 1 = 13 for area 0
    // from the first counter and 60 + 1 = 61 for area 1 from the seventh. Hourly area 0 takes the
    // third, 20 + 1 = 21, and Daily area 1 the eighth, 3 + 1 = 4. The other rows expect a plain 0,
    // not 1.
    const Case cases[] = {
        {"tEcrRptSharp450DepartmentTransZ", 0, 1, 13},
        {"tEcrRptSharp450DepartmentTransZ", 1, 1, 61},
        {"tEcrRptSharp450DepartmentTransZ", 0, 0, 0},
        {"tEcrRptSharp450Hourly", 0, 1, 21},
        {"tEcrRptSharp450Hourly", 1, 1, 0},
        {"tEcrRptSharp450Daily", 1, 1, 4},
        {"tEcrRptSharp450Daily", 0, 1, 0},
        {"tEcrRptSharp450Transaction", 0, 1, 0},
    };
    for (const Case& c : cases) {
        auto& rpt = dynamic_cast<tEcrRptSharp450&>(Rpt(c.cls));
        rpt.SetOpt(1, c.area);
        rpt.SetOpt(5, c.mode);
        EXPECT_EQ(rpt.ZCounter(), c.expected) << c.cls << " area " << c.area << " mode " << c.mode;
    }
}

// The data blocks hold filler that matches no meaningful record, and still one row with the poll's
// id comes out: this report keeps the fact of the poll and none of its figures. Its table
// therefore has "Poll Id" as its single field.
TEST_F(Sharp450Reports, DepartmentTransZStoresOnlyThePoll) {
    tEcrPrg& z = Prg("tEcrPrgSharp450CurrentZCount");
    Receive(z, {ReceivedHeader(0, 0xC8, 1, {}), ReceivedData(2, "00"
                                                                "0012" +
                                                                    std::string(32, '0'))});
    // The counters are stored and option 5 is set before decoding, because the poll entry takes
    // its "Z" and its counter 13 (stored 0012 plus one) from them.
    tEcrRpt& rpt = Rpt("tEcrRptSharp450DepartmentTransZ");
    rpt.SetOpt(5, 1);
    Decode(rpt, {ReceivedHeader(1, 1, 3, {1, 4}), ReceivedData(2, std::string(44, '1')),
                 ReceivedData(3, "x", true)});
    const auto rows = RptRows(rpt, {"Poll Id"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], std::to_string(rpt.PollId));
    EXPECT_EQ(LastAllPollsRow(kPollFields),
              "tEcrRptSharp450DepartmentTransZ|Department/Trans Z Out|Z|AREA 1|13|Stand Alone Register");
    EXPECT_EQ(rpt.TableName(), "tEcrRptSharp450DptZ");
    const TTableDef def = Sharp450DptZTableDefinition();
    ASSERT_EQ(def.fields.size(), 1u);
    EXPECT_EQ(def.fields[0].name, "Poll Id");
}

// A record is a date of 6 characters (year, month, day), an amount of 10 and a quantity of 6.
// "000012340D" is 12340 hundredths with a minus, so -123.4, and "000050" is 5 with a plus. Dates
// that cannot be read, all zeros included, become 1/1/2000.
TEST_F(Sharp450Reports, DailyRowsCountTheDaysOfThePoll) {
    tEcrRpt& rpt = Rpt("tEcrRptSharp450Daily");
    std::string first;
    // Fills the first block to its maximum of 45 records, so that the 46th arrives in a second
    // block. "Day" has to run on to 46 there and must not start again at 1.
    for (int i = 0; i < 45; ++i)
        first += i == 0 ? "991231"
                          "000012340D"
                          "000050"
                        : "000000"
                          "0000000000"
                          "000000";
    Decode(rpt, {ReceivedHeader(113, 1, 46, {1}), ReceivedData(2, first, false),
                 ReceivedData(3, "260230"
                                 "0000100000"
                                 "000120")});
    const auto rows = RptRows(rpt, {"Day", "Date", "Amount", "Quantity"});
    ASSERT_EQ(rows.size(), 46u);
    EXPECT_EQ(rows[0], "1|12/31/2099|-123.4|5");
    EXPECT_EQ(rows[1], "2|1/1/2000|0|0");
    EXPECT_EQ(rows[45], "46|1/1/2000|100|12"); // 30 February is no date
    EXPECT_EQ(LastAllPollsRow(kPollFields), "tEcrRptSharp450Daily|Daily|X|AREA 1|0|Stand Alone Register");
    // Grouping and summing split the field list without overlap: Day and Date identify a row,
    // Amount and Quantity are added up.
    auto* group = rpt.SQLGroupList();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(*group, (std::vector<std::string>{"Day", "Date"}));
    EXPECT_EQ(*rpt.SQLSumFieldsList(), (std::vector<std::string>{"Amount", "Quantity"}));
    EXPECT_EQ(*rpt.SQLFieldsList(), (std::vector<std::string>{"Day", "Date", "Amount", "Quantity"}));
}

// The four stored grand totals come out ahead of the polled records, with labels 1 to 4 and no
// quantity. Polled labels are hexadecimal in the record and decimal in the row: "3001" gives 12289
// and "4D08" gives 19720. Without the receive into the program object there would be no such
// totals to start from.
TEST_F(Sharp450Reports, TransactionStartsWithTheGrandTotalsAndNamesEachTotaliser) {
    tEcrPrg& gt = Prg("tEcrPrgSharp450CurrentGT");
    Receive(gt, {ReceivedHeader(0, 0xC4, 1, {}), ReceivedData(2, "00"
                                                                 "00000000123450"
                                                                 "00000000000100"
                                                                 "00000000000000"
                                                                 "0000000000005D")});
    tEcrRpt& rpt = Rpt("tEcrRptSharp450Transaction");
    Decode(rpt, {ReceivedHeader(33, 1, 2, {2}), ReceivedData(2, "3001"
                                                                "0000123450"
                                                                "000100"
                                                                "4D08"
                                                                "000000050D"
                                                                "000020")});
    EXPECT_EQ(RptRows(rpt, {"Label", "Descriptor", "Amount", "Quantity"}),
              (std::vector<std::string>{"1|Current GT 1|123.45|", "2|Current GT 2|0.1|", "3|Current GT 3|0|",
                                        "4|Current Training|-0.05|" /* Alpha 16 */, "12289|NET1|123.45|10",
                                        "19720|HASH VOID|-0.5|2"}));
}

// Half hour h starts (h - 1) * 30 minutes after midnight, so 27 starts at 780 minutes, 13:00. In
// the 12-hour form the one AM or PM at the end belongs to the start of the span: 24 ends at noon
// and still says AM, 48 ends at midnight and says PM.
TEST_F(Sharp450Reports, HourlyDescribesEachHalfHour) {
    struct Case {
        int h;
        const char* h24;
        const char* h12;
    };
    const Case cases[] = {
        {1, "0:00 - 0:30", "12:00 - 12:30 AM"},    {2, "0:30 - 1:00", "12:30 - 1:00 AM"},
        {3, "1:00 - 1:30", "1:00 - 1:30 AM"},      {24, "11:30 - 12:00", "11:30 - 12:00 AM"},
        {25, "12:00 - 12:30", "12:00 - 12:30 PM"}, {26, "12:30 - 13:00", "12:30 - 1:00 PM"},
        {27, "13:00 - 13:30", "1:00 - 1:30 PM"},   {48, "23:30 - 24:00", "11:30 - 12:00 PM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tEcrRptSharp450Hourly::HalfHourText(c.h, false), c.h24) << c.h;
        EXPECT_EQ(tEcrRptSharp450Hourly::HalfHourText(c.h, true), c.h12) << c.h;
    }
    tEcrRpt& rpt = Rpt("tEcrRptSharp450Hourly");
    // The hour is read as decimal digits, "27" being 27, and the descriptor stored in the row is
    // the 24-hour form.
    Decode(rpt, {ReceivedHeader(97, 1, 1, {1}), ReceivedData(2, "27"
                                                                "0000010000"
                                                                "00003D")});
    EXPECT_EQ(RptRows(rpt, {"Hour", "Descriptor", "Amount", "Quantity"}),
              std::vector<std::string>{"27|13:00 - 13:30|10|-3"});
}

// These strings and codes do not follow from the class names, so each is pinned on its own: the
// table of Daily ends in "Dly", that of Transaction in "Tran", and the query class of
// DepartmentTransZ ends in "Department". Among the four, Daily alone has a third code.
TEST_F(Sharp450Reports, ReportConstants) {
    struct Case {
        const char* cls;
        const char* name;
        int code;
        const char* rje;
        const char* code3;
        const char* table;
        const char* opt;
        const char* qr;
    };
    const Case cases[] = {
        {"tEcrRptSharp450Daily", "Daily", 113, "70", "2100", "tEcrRptSharp450Dly",
         "TfmEcrRptOptSharp450NoArea1", "TQrEcrRptSharp450Daily"},
        {"tEcrRptSharp450Transaction", "Transaction", 33, "30", "", "tEcrRptSharp450Tran",
         "TfmEcrRptOptSharp450NoZ", "TQrEcrRptSharp450Transaction"},
        {"tEcrRptSharp450Hourly", "Hourly", 97, "60", "", "tEcrRptSharp450Hourly",
         "TfmEcrRptOptSharp450NoArea2", "TQrEcrRptSharp450Hourly"},
        {"tEcrRptSharp450DepartmentTransZ", "Department/Trans Z Out", 1, "00", "", "tEcrRptSharp450DptZ",
         "TfmEcrRptOptSharp450NoX", "TQrEcrRptSharp450Department"},
    };
    for (const Case& c : cases) {
        auto& rpt = dynamic_cast<tEcrRptSharp450&>(Rpt(c.cls));
        EXPECT_EQ(rpt.RptName(), c.name);
        EXPECT_EQ(rpt.RptCode(), c.code) << c.cls;
        EXPECT_EQ(rpt.GetRjeCode(), c.rje) << c.cls;
        EXPECT_EQ(rpt.GetCode3(), c.code3) << c.cls;
        EXPECT_EQ(rpt.TableName(), c.table) << c.cls;
        EXPECT_EQ(rpt.GetOptFrmClass(), c.opt) << c.cls;
        EXPECT_EQ(rpt.GetQrClass(), c.qr) << c.cls;
    }
}

} // namespace
} // namespace ecr::test
