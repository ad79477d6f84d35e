// Decoding of polled 750 report blocks into the report tables and the poll's
// row of all polls: the report base (header, poll-id row, block sizes, Z
// counter, register text) and the records of the daily, transaction,
// department, markdown and hourly reports, each against the exact image bytes.
#include "core/framework/EcrFnct.h"
#include "core/framework/sharp/SharpErrors.h"
#include "tests/models/sharp750/reports/Rpt750TestSupport.h"
#include "tests/sim/SharpImage.h"

#include <gtest/gtest.h>

namespace ecr::test::rpt750 {
namespace {

// Builds report blocks as hex text, has a report decode them and compares the stored rows with
// expected text whose fields are joined by bars. A poll is a header block, with field widths in
// bytes, followed by data blocks of fixed-length records; a successful Decode stores it under its
// own poll id and adds a row to the table shared by the polls. Look-up tables and options have to
// be set before Decode, which uses them. In signed amounts the last character is the sign:
// 000012345D is -123.45 and 0000123450 is 123.45.
class Rpt750DecodeTest : public Rpt750Test {
protected:
    // Sets the stand-in system options.
    void SetSrv(bool fractional, bool inlineSystem) {
        SetRows(Prg<tEcrPrgSharp750Srv>("tEcrPrgSharp750Srv"),
                {{{"Fractional Quantity", fractional ? "TRUE" : "FALSE"},
                  {"InLine System", inlineSystem ? "TRUE" : "FALSE"}}});
    }
};

// ---- Report base ---------------------------------------------------------------------------

TEST_F(Rpt750DecodeTest, HeaderOnlyLeavesThePollIdRowAndOneRowOfAllPolls) {
    auto& rpt = Rpt<tEcrRptSharp750Daily>();
    // The widths are given in bytes, so the 2 in slot 1 becomes 4 characters. With no records the
    // row has just its poll id; the Daily test further down, which does send records, finds no
    // such extra row.
    Decode(rpt, {HeaderBlock({1, 2})});
    EXPECT_EQ(Rows(rpt, {"Poll Id", "Date", "Amount"}), std::vector<std::string>{"1||"});
    EXPECT_EQ(LastAllPollsRow({"Poll Id", "EcrRptClass", "Report Name", "EcrClass", "Machine Id"}),
              "1|tEcrRptSharp750Daily|Daily Net|tEcrSharp750RAC1A|REG1");
    EXPECT_EQ(rpt.FieldWidth[1], 4); // widths in characters
}

TEST_F(Rpt750DecodeTest, DataBlocksHoldThirteenCharactersBesidesTheirRecords) {
    auto& rpt = Rpt<tEcrRptSharp750Daily>();
    const std::string rec = "010307"
                            "0000123450"
                            "000004";
    EXPECT_EQ(DataBlock(2, rec + rec).size(), 13u + 44u);
    // A part record is refused, and so is a block with more records than a block holds
    // (392 / 22 = 17 on RAC1A).
    EXPECT_THROW(Decode(rpt, {HeaderBlock({}), DataBlock(2, rec + "0")}), ERecMismatch);
    // 18 records need 18 * 22 = 396 characters, just above 392, while 17 need 374. The length is
    // still a whole number of records, so it is the count that is refused here, not a part record.
    std::string many;
    for (int i = 0; i < 18; ++i)
        many += rec;
    EXPECT_THROW(Decode(rpt, {HeaderBlock({}), DataBlock(2, many)}), ERecMismatch);
}

struct AllPollsCase {
    const char* what;
    const char* cls;
    int area, mode, registers; // Opts[1], Opts[5], Opts[7]
    // True fills the table, false empties it. A reset shows the stored number plus one: Department
    // Z2 holds 12, so area 2 gives 13, and an empty table counts as 0 and gives 1.
    bool zCountsTable;
    // Poll Type|Polled Area|Z Counter|Misc Data 1|Misc Data 2|Misc Data 3|Misc Info 2
    const char* row;
};

// Register n is bit n + 1 of Opts[7], so registers 1 and 16 are bits 2 and 17. The register text
// puts three spaces after each number and is cut into pieces of 32 characters: 1 to 8 take 8 * 4 =
// 32; 9 to 14 take 29, which leaves 3 for 15 and one space, so two spaces carry over before 16.
// The -13 mark shows for Transactions from all or from numbered registers; Department with sixteen
// registers has none.
const AllPollsCase kAllPollsCases[] = {
    {"X read ignores the Z counters", "tEcrRptSharp750Dept", 0, 0, 0, true,
     "X|AREA 1|0|Stand Alone Register|||"},
    {"Z of department area 2", "tEcrRptSharp750Dept", 1, 1, 0, true, "Z|AREA 2|13|Stand Alone Register|||"},
    {"Z of department area 1", "tEcrRptSharp750Dept", 0, 1, 1, true, "Z|AREA 1|12|Stand Alone Register|||"},
    {"Daily Net counts in Daily", "tEcrRptSharp750Daily", 0, 1, 0, true,
     "Z|AREA 1|11|Stand Alone Register|||"},
    {"Hourly", "tEcrRptSharp750Hourly", 0, 1, 0, true, "Z|AREA 1|5|Stand Alone Register|||"},
    {"Transactions area 2, all registers: marked", "tEcrRptSharp750Trans", 1, 1, 2, true,
     "Z|AREA 2|9|All Registers|||-13"},
    {"Transactions, stand-alone beside all: not marked", "tEcrRptSharp750Trans", 0, 0, 3, true,
     "X|AREA 1|0|Stand Alone Register|||"},
    {"registers 1 and 16", "tEcrRptSharp750Trans", 0, 0, (1 << 2) | (1 << 17), true,
     "X|AREA 1|0|1   16   |||-13"},
    {"sixteen registers run over three fields", "tEcrRptSharp750Dept", 0, 0, 0xFFFF << 2, true,
     "X|AREA 1|0|1   2   3   4   5   6   7   8   |9   10   11   12   13   14   15 |  16   |"},
    {"Markdown has no Z counter", "tEcrRptSharp750DeptMrkDwn", 0, 1, 0, true,
     "Z|AREA 1|0|Stand Alone Register|||"},
    {"empty Z-counter table counts from 0", "tEcrRptSharp750Dept", 0, 1, 0, false,
     "Z|AREA 1|1|Stand Alone Register|||"},
};

TEST_F(Rpt750DecodeTest, RowOfAllPollsByOptions) {
    for (const AllPollsCase& c : kAllPollsCases) {
        SCOPED_TRACE(c.what);
        // The table is either filled or emptied on each pass, so counters of the case before
        // cannot leak in. The six values differ, so a read of the wrong field gives a wrong
        // number.
        if (c.zCountsTable)
            SetRows(Prg<tEcrPrgSharp750ZCounts>("tEcrPrgSharp750ZCounts"), {{{"Transaction Z1", "7"},
                                                                             {"Transaction Z2", "8"},
                                                                             {"Hourly", "4"},
                                                                             {"Daily", "10"},
                                                                             {"Department Z1", "11"},
                                                                             {"Department Z2", "12"}}});
        else if (tEcrPrg* z = model->FindPrgByClass("tEcrPrgSharp750ZCounts"))
            z->OpenPrgTable().EmptyTable();
        tEcrRpt* rpt = model->FindRptByClass(c.cls);
        ASSERT_TRUE(rpt);
        rpt->SetOpt(1, c.area);
        rpt->SetOpt(5, c.mode);
        rpt->SetOpt(7, c.registers);
        Decode(*rpt, {HeaderBlock({1, 1, 1, 1, 8})});
        EXPECT_EQ(LastAllPollsRow({"Poll Type", "Polled Area", "Z Counter", "Misc Data 1", "Misc Data 2",
                                   "Misc Data 3", "Misc Info 2"}),
                  c.row);
    }
}

// ---- Records -------------------------------------------------------------------------------

TEST_F(Rpt750DecodeTest, DailyNetDatesAndAmounts) {
    auto& rpt = Rpt<tEcrRptSharp750Daily>();
    // Years count from 2000, so 99 is 2099. Quantity 000040 is 4 and 00001D is -1. The record sent
    // second comes out first, so the expected rows follow the order in which Rows gives them, not
    // the order of sending.
    Decode(rpt, {HeaderBlock({}), DataBlock(2, "010307"
                                               "000012345D"
                                               "000040"
                                               "991231"
                                               "0000001000"
                                               "00001D")});
    EXPECT_EQ(Rows(rpt, {"Poll Id", "Date", "Amount", "Quantity"}),
              (std::vector<std::string>{"1|12/31/2099|1|-1", "1|3/7/2001|-123.45|4"}));
}

TEST_F(Rpt750DecodeTest, TransactionsBringTheGrandTotalsOfTheSystemFirst) {
    // InLine System picks the source: TRUE takes the consolidated totals, FALSE the current ones.
    // Both tables are filled in both passes with different numbers, so a read from the wrong one
    // shows.
    const struct {
        bool inlineSystem;
        const char* word;
        const char* gt1;
        const char* gt2;
        const char* gt3;
    } cases[] = {{true, "Consolidated", "1000.5", "2000", "3000"}, {false, "Current", "11", "22", "33"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        SetSrv(false, c.inlineSystem);
        SetRows(Prg<tEcrPrgSharp750GTCnsldt>("tEcrPrgSharp750GTCnsldt"),
                {{{"GT 1", "1000.5"}, {"GT 2", "2000"}, {"GT 3", "3000"}}});
        SetRows(Prg<tEcrPrgSharp750GTCurnt>("tEcrPrgSharp750GTCurnt"),
                {{{"GT 1", "11"}, {"GT 2", "22"}, {"GT 3", "33"}}});
        SetRows(Prg<tEcrPrgSharp750FunctionText>("tEcrPrgSharp750FunctionText"),
                {{{"Function Num", "1"}, {"Label", "4609"}, {"Text", "(-)1"}},
                 {{"Function Num", "2"}, {"Label", "4610"}, {"Text", "(-)2"}}});
        auto& rpt = Rpt<tEcrRptSharp750Trans>();
        // A full first block (392 / 20 = 19 records on RAC1A) of labels 0x1201 up,
        // then label 0x0F00, which has no text.
        std::string first;
        for (unsigned i = 0; i < 19; ++i)
            first += sim::Hex(0x1201 + i, 4) + "0000005000" + "00002D";
        // The false goes with a full block that another data block follows directly. The function
        // number keeps counting across the two blocks: the first holds 1 to 19, so label 0F00 gets
        // 20.
        Decode(rpt, {HeaderBlock({}), DataBlock(2, first, false),
                     DataBlock(3, "0F00"
                                  "000000001D"
                                  "000010")});
        const std::string p = std::to_string(rpt.PollId) + "|";
        const auto rows = Rows(rpt, {"Poll Id", "Label", "Function", "Desc", "Amount", "Quantity"});
        // Three grand totals, 19 records and 1 more record make 23. The rows come in label order,
        // so 0x0F00 = 3840, sent last, stands before 0x1201 = 4609.
        ASSERT_EQ(rows.size(), 23u);
        const std::string w = c.word;
        EXPECT_EQ(rows[0], p + "1|996|" + w + " GT 1|" + c.gt1 + "|");
        EXPECT_EQ(rows[1], p + "2|997|" + w + " GT 2|" + c.gt2 + "|");
        EXPECT_EQ(rows[2], p + "3|998|" + w + " GT 3|" + c.gt3 + "|");
        EXPECT_EQ(rows[3], p + "3840|20|Undefined|-0.01|1");
        EXPECT_EQ(rows[4], p + "4609|1|(-)1|5|-2");
        EXPECT_EQ(rows[5], p + "4610|2|(-)2|5|-2");
        EXPECT_EQ(rows[6], p + "4611|3|Undefined|5|-2");
        EXPECT_EQ(rows[22], p + "4627|19|Undefined|5|-2");
        // The next poll starts again with its grand totals.
        Decode(rpt, {HeaderBlock({}), DataBlock(2, "1201"
                                                   "0000000010"
                                                   "000000")});
        EXPECT_EQ(Rows(rpt, {"Poll Id"}).size(), 23u + 4u);
        // The next case uses the same report table and counts its rows from nothing; without this
        // emptying it would find 27 + 23 = 50 rows instead of 23.
        TTable t;
        rpt.OpenRptTable(t);
        t.EmptyTable();
        t.Close();
    }
}

// A totaliser whose label is that of a grand-total row cannot be stored: the
// poll's decoding fails rather than dropping either row.
TEST_F(Rpt750DecodeTest, TotaliserLabelOfAGrandTotalRowFailsThePoll) {
    SetSrv(false, false);
    SetRows(Prg<tEcrPrgSharp750GTCurnt>("tEcrPrgSharp750GTCurnt"), {{{"GT 1", "1"}}});
    auto& rpt = Rpt<tEcrRptSharp750Trans>();
    EXPECT_ANY_THROW(Decode(rpt, {HeaderBlock({}), DataBlock(2, "0002"
                                                                "0000000010"
                                                                "000000")}));
}

// A model without the system options, grand totals, function texts or Z
// counters: no grand-total rows, "Undefined" texts, Z counter 0.
TEST_F(Rpt750DecodeTest, ModelWithoutTheTablesReadGivesDefaults) {
    machine.SetEcr(std::make_unique<tEcrSharp750>());
    // SetEcr puts a new model into the machine, so the fixture's pointer has to be fetched again
    // before reports are added.
    model = machine.FEcr();
    model->AddRpt(std::make_unique<tEcrRptSharp750Trans>());
    model->AddRpt(std::make_unique<tEcrRptSharp750Dept>());
    auto& trans = Rpt<tEcrRptSharp750Trans>();
    // A reset with no Z-counter table gives 0, unlike a table that is there but empty, which gives
    // 1.
    trans.SetOpt(5, 1);
    Decode(trans, {HeaderBlock({}), DataBlock(2, "1201"
                                                 "0000000010"
                                                 "000000")});
    EXPECT_EQ(Rows(trans, {"Poll Id", "Label", "Function", "Desc"}),
              std::vector<std::string>{"1|4609|1|Undefined"});
    EXPECT_EQ(LastAllPollsRow({"Poll Type", "Z Counter"}), "Z|0");
    // Department quantities stay whole numbers.
    auto& dept = Rpt<tEcrRptSharp750Dept>();
    Decode(dept, {HeaderBlock({1, 1, 1, 1, 1}), DataBlock(2, "07"
                                                             "41"
                                                             "0000000010"
                                                             "00015000")});
    EXPECT_EQ(Rows(dept, {"Department", "Description", "Quantity"}), std::vector<std::string>{"7|A|1500"});
}

// The 770 counts its resets in its own Z-counter table.
class tEcrSharp770Like : public tEcrSharp750 {
public:
    std::string ModelName() const override { return "770"; }
};
class tEcrPrgSharp770ZCounts : public tEcrPrgSharp750ZCounts {};

TEST_F(Rpt750DecodeTest, Under770TheZCounterComesFromItsOwnTable) {
    // Both tables are in both models, so the model decides which one is read: 40 + 1 = 41 under
    // the 770, 20 + 1 = 21 under the 750.
    const struct {
        bool is770;
        int counter;
    } cases[] = {{true, 41}, {false, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.is770);
        std::unique_ptr<tEcr> m;
        if (c.is770)
            m = std::make_unique<tEcrSharp770Like>();
        else
            m = std::make_unique<tEcrSharp750>();
        auto z750 = std::make_unique<tEcrPrgSharp750ZCounts>();
        auto z770 = std::make_unique<tEcrPrgSharp770ZCounts>();
        // The references are taken before the owning pointers are moved into the model, since z750
        // and z770 are null after that.
        tEcrPrg& a = *z750;
        tEcrPrg& b = *z770;
        m->AddPrg(std::move(z750));
        m->AddPrg(std::move(z770));
        SetRows(a, {{{"Daily", "20"}}});
        SetRows(b, {{{"Daily", "40"}}});
        // This report is not added to the model's list, so its owner is set by hand to let
        // ZCounter reach the model's tables.
        tEcrRptSharp750Daily rpt;
        rpt.SetOwner(m.get());
        rpt.SetOpt(5, 1);
        EXPECT_EQ(rpt.ZCounter(), c.counter);
        rpt.SetOpt(5, 2); // neither read nor reset
        EXPECT_EQ(rpt.ZCounter(), 0);
    }
}

TEST_F(Rpt750DecodeTest, DepartmentTextFollowsWidthSlot4) {
    struct Case {
        const char* what;
        bool fractional;
        int textBytes;    // width slot 4 in bytes
        std::string text; // image of the text
        const char* row;  // Department|Description|Amount|Quantity
    };
    // The quantity digits 0001500 are thousandths with fractional quantities on, giving 1.5, and
    // whole units otherwise, giving 1500. Zero bytes end the text and E9 is dropped, so the first
    // text reads Mat. In the last case the cut to 16 comes first and takes 15 letters and E9, so
    // the removal leaves 15; the other way round, Q would have moved up into the text.
    const Case cases[] = {
        {"fractional quantity, high character removed", true, 8, "4DE9617400000000", "5|Mat|123.45|1.5"},
        {"whole quantity", false, 8, "4D65617400000000", "5|Meat|123.45|1500"},
        {"twelve-byte text: record of 44", false, 12, "414243444546474849404B4C",
         "5|ABCDEFGHI@KL|123.45|1500"},
        {"text over 16 characters keeps 16 before the removal", false, 20,
         "4142434445464748494A4B4C4D4E4FE951525354", "5|ABCDEFGHIJKLMNO|123.45|1500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSrv(c.fractional, false);
        auto& rpt = Rpt<tEcrRptSharp750Dept>();
        ASSERT_EQ(c.text.size(), static_cast<std::size_t>(2 * c.textBytes));
        Decode(rpt, {HeaderBlock({1, 1, 1, 1, c.textBytes}), DataBlock(2, "05" + c.text +
                                                                              "0000123450"
                                                                              "00015000")});
        // Department 2, amount 10 and quantity 8 characters make the 20. The size is asked for
        // after Decode because the text width comes from the header block.
        EXPECT_EQ(rpt.PrgRecSize(), 2 * c.textBytes + 20);
        const auto rows = Rows(rpt, {"Poll Id", "Department", "Description", "Amount", "Quantity"});
        ASSERT_FALSE(rows.empty());
        // Earlier cases leave their rows in the table, so the last row, that of the newest poll,
        // is the one to check.
        EXPECT_EQ(rows.back(), std::to_string(rpt.PollId) + "|" + c.row);
    }
}

TEST_F(Rpt750DecodeTest, MarkdownLinesTakeTheirMarkdownFromTheBlockNumber) {
    auto& rpt = Rpt<tEcrRptSharp750DeptMrkDwn>();
    // Eighteen markdowns, each after a header block: markdown k in data block 2k.
    std::vector<std::string> blocks;
    // Header k takes block 2k - 1, so the markdown number is the data block's number halved: block
    // 20 gives markdown 10. A count of data blocks would agree here, as would the department,
    // which is also k.
    for (int k = 1; k <= 18; ++k) {
        blocks.push_back(HeaderBlock({1, 5, 3}));
        blocks.push_back(DataBlock(2 * k, Two(k) + "0000001000"
                                                   "00003D"));
    }
    Decode(rpt, blocks);
    const auto rows =
        Rows(rpt, {"Poll Id", "Markdown ID", "Department", "Markdown Desc", "Amount", "Quantity"});
    ASSERT_EQ(rows.size(), 18u);
    // Numbers 1 to 9 are named Item (-) 1 to 9, and 10 to 18 are named Item % 1 to 9, so the
    // second series starts again at 1.
    EXPECT_EQ(rows[0], "1|1|1|Item (-) 1|1|-3");
    EXPECT_EQ(rows[2], "1|3|3|Item (-) 3|1|-3"); // block 6
    EXPECT_EQ(rows[8], "1|9|9|Item (-) 9|1|-3");
    EXPECT_EQ(rows[9], "1|10|10|Item % 1|1|-3");  // block 20
    EXPECT_EQ(rows[17], "1|18|18|Item % 9|1|-3"); // block 36
    // Widths that sum to 2: the department alone.
    Decode(rpt, {HeaderBlock({1}), DataBlock(2, "0712")});
    // The four characters 0712 are now two records, departments 7 and 12. Both are in block 2 and
    // so belong to markdown 1, and the amount stays empty.
    EXPECT_EQ(Rows(rpt, {"Poll Id", "Markdown ID", "Department", "Markdown Desc", "Amount"}).back(),
              "2|1|12|Item (-) 1|");
    EXPECT_EQ(tEcrRptSharp750DeptMrkDwn::MarkdownDesc(19), "");
}

TEST_F(Rpt750DecodeTest, HourlyPeriodsAreHalfHoursFromMidnight) {
    auto& rpt = Rpt<tEcrRptSharp750Hourly>();
    Decode(rpt, {HeaderBlock({}), DataBlock(2, "01"
                                               "0000001000"
                                               "000020"
                                               "000010"
                                               "03"
                                               "000000050D"
                                               "00001D"
                                               "000030"
                                               "48"
                                               "0000000000"
                                               "000000"
                                               "000000")});
    EXPECT_EQ(Rows(rpt, {"Poll Id", "Period", "Amount", "Quantity", "Guest Count"}),
              (std::vector<std::string>{"1|1|1|2|1", "1|3|-0.5|-1|3", "1|48|0|0|0"}));
    TTable t;
    rpt.OpenRptTable(t);
    // A time is a fraction of a day, so times 48 it gives half hours since midnight. Period p
    // starts at p - 1, so period 3 gives 2. Such fractions are not exact in a double, hence the
    // tolerance below.
    std::vector<double> hours;
    for (t.First(); !t.Eof(); t.Next())
        hours.push_back(t.FieldByName("Hour").AsDateTime() * 48);
    t.Close();
    ASSERT_EQ(hours.size(), 3u);
    EXPECT_NEAR(hours[0], 0, 1e-6);
    EXPECT_NEAR(hours[1], 2, 1e-6);  // 1:00
    EXPECT_NEAR(hours[2], 47, 1e-6); // 23:30
}

TEST_F(Rpt750DecodeTest, HourlyGroupLinesTakeTheGroupOfTheHeaderBefore) {
    SetRows(Prg<tEcrPrgSharp750PLUHourlyGrp>("tEcrPrgSharp750PLUHourlyGrp"),
            {{{"Number", "1"}, {"Text", "Drinks"}}, {{"Number", "2"}, {"Text", "Lunch"}}});
    auto& rpt = Rpt<tEcrRptSharp750HourlyGrp>();
    // The header's second argument is the group. Groups 2, 1 and 3 come in blocks 2, 4 and 6, so
    // halving the block number, as for markdowns, would give 1, 2 and 3 and fail. A record is
    // label 2, amount 10 and quantity 8 characters, the quantity in thousandths: 00025000 is 2.5.
    // Group 3 has no name row and becomes Undefined.
    Decode(rpt, {HeaderBlock({}, 2),
                 DataBlock(2, "05"
                              "0000001000"
                              "00025000"
                              "06"
                              "0000000500"
                              "0000100D"),
                 HeaderBlock({}, 1),
                 DataBlock(4, "05"
                              "0000000100"
                              "00001000"),
                 HeaderBlock({}, 3),
                 DataBlock(6, "07"
                              "0000000100"
                              "00001000")});
    EXPECT_EQ(Rows(rpt, {"Poll Id", "Group Number", "Hourly Label", "Group Name", "Amount", "Quantity"}),
              (std::vector<std::string>{"1|1|5|Drinks|0.1|0.1", "1|2|5|Lunch|1|2.5", "1|2|6|Lunch|0.5|-0.1",
                                        "1|3|7|Undefined|0.1|0.1"}));
}

} // namespace
} // namespace ecr::test::rpt750
