// The nine reports of the 410 and 420: their constants, the block walk of the
// base, the All Polls row with the Z counter of a reset, and every decoder
// over blocks framed as the link stores them.
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"
#include "tests/models/sharp410/Sharp410ReportSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using namespace ecr::test;

std::string Header(int records = 1) {
    return ReportHeader(records);
}
std::string Data(int number, const std::string& records, bool last = true) {
    return ReportData(number, records, last);
}

using Sharp410ReportsTest = test::Sharp410ReportTest;

// ---- constants and the base --------------------------------------------------------------------

TEST_F(Sharp410ReportsTest, ReportConstantsOfBothModels) {
    struct Case {
        const char* suffix;
        const char* name;
        // perBlock is the whole part of 1000 / recSize: 1000 / 22 gives 45 for the daily report,
        // and 1000 / 420 gives 2 for PBLU.
        int code, recSize, perBlock;
        const char* table; // "" the class name
        const char *rje, *code3, *opt, *qr;
    } cases[] = {
        {"Cashier", "Cashier", 82, 20, 50, "", "50", "", "TfmEcrRptOptSharp410NoZero2",
         "TQrEcrRptSharp410Cashier"},
        {"Daily", "Daily Net", 113, 22, 45, "tEcrRptSharp410Dly", "70", "0100", "TfmEcrRptOptSharp410NoArea1",
         "TQrEcrRptSharp410Daily"},
        {"Department", "Department", 1, 52, 19, "tEcrRptSharp410Dpt", "10", "", "TfmEcrRptOptSharp410NoZ",
         "TQrEcrRptSharp410Department"},
        {"DepartmentTransZ", "Department/Trans Z Out", 1, 1, 1000, "tEcrRptSharp450DptZ", "00", "",
         "TfmEcrRptOptSharp410NoX", "TQrEcrRptSharp410Department"},
        {"Hourly", "Hourly", 97, 18, 55, "", "60", "", "TfmEcrRptOptSharp410NoArea2",
         "TQrEcrRptSharp410Hourly"},
        {"PBLU", "PBLU", 145, 420, 2, "", "80", "8000", "TfmEcrRptOptSharp410NoArea2",
         "TQrEcrRptSharp410PBLU"},
        {"PLU", "PLU", 17, 74, 13, "", "20", "", "TfmEcrRptOptSharp410", "TQrEcrRptSharp410PLU"},
        {"PLUByDept", "PLU By Dept", 17, 74, 13, "", "20", "", "TfmEcrRptOptSharp410",
         "TQrEcrRptSharp410PLUByDept"},
        {"Transaction", "Transaction", 49, 20, 50, "tEcrRptSharp410Tran", "30", "", "TfmEcrRptOptSharp410NoZ",
         "TQrEcrRptSharp410Transaction"},
    };
    // The first pass uses the 410 that SetUp provides, the second the 420. Both must match the
    // same rows, including table names that contain 410 or 450.
    for (int m = 0; m < 2; ++m) {
        if (m == 1)
            UseModel(std::make_unique<tEcrSharp420>());
        EXPECT_EQ(model->RptCount(), 9);
        for (const Case& c : cases) {
            tEcrRptSharp410& r = Rpt(c.suffix);
            SCOPED_TRACE(r.ClassName());
            EXPECT_EQ(r.RptName(), c.name);
            EXPECT_EQ(r.RptCode(), c.code);
            EXPECT_EQ(r.PrgRecSize(), c.recSize);
            EXPECT_EQ(r.GetMaxRecsInBlk(), c.perBlock);
            // An empty entry means the table is named after the class, so there the expected name
            // changes with the model.
            EXPECT_EQ(r.TableName(), *c.table ? std::string(c.table) : r.ClassName());
            EXPECT_EQ(r.GetRjeCode(), c.rje);
            EXPECT_EQ(r.GetCode3(), c.code3);
            EXPECT_EQ(r.GetOptFrmClass(), c.opt);
            EXPECT_EQ(r.GetQrClass(), c.qr);
        }
    }
}

TEST_F(Sharp410ReportsTest, DailyDaysRunOnAcrossBlocks) {
    tEcrRptSharp410& daily = Rpt("Daily");
    // A day is 22 characters: the date as year, month and day, nine digits of cents with a sign
    // character, then five digits of quantity with its own sign. 000001234 and 0 give 12.34.
    const std::string day = "260301"
                            "000001234"
                            "0"
                            "00002"
                            "0";
    // Month 13 and day 41 form no date, which the decoder replaces with 1/1/2000. The sign
    // character D makes a value negative, so both amount and quantity become -1.
    const std::string bad = "261341"
                            "000000100"
                            "D"
                            "00001"
                            "D";
    // Data blocks are numbered from 2, after the header. The first is filled with 45 days, so the
    // bad record has to become day 46 and not day 1 again.
    Decode(daily, {Header(), Data(2, Rep(day, 45), false), Data(3, bad)});
    const auto rows = Rows(daily, {"Day", "Date", "Amount", "Quantity"});
    ASSERT_EQ(rows.size(), 46u);
    EXPECT_EQ(rows[0], "1|3/1/2026|12.34|2");
    EXPECT_EQ(rows[45], "46|1/1/2000|-1|-1");
}

TEST_F(Sharp410ReportsTest, BlocksShorterThanTheirFrameAreRefused) {
    tEcrRptSharp410& dept = Rpt("Department");
    // The first argument is the length of the whole block, 13 characters of which are framing. The
    // rest must divide evenly: 117 leaves 104, two records of 52, while 118 leaves one character
    // over and throws.
    EXPECT_EQ(dept.RecsInThisBlock(13, 52, 19), 0);
    EXPECT_EQ(dept.RecsInThisBlock(13 + 2 * 52, 52, 19), 2);
    EXPECT_THROW(dept.RecsInThisBlock(14 + 2 * 52, 52, 19), ERecMismatch);
    // Caught by hand because the message matters here, and EXPECT_THROW checks only the type. A
    // block of 12 characters is shorter than its own framing.
    try {
        dept.RecsInThisBlock(12, 52, 19);
        ADD_FAILURE() << "no error";
    } catch (const ERecMismatch& e) {
        EXPECT_NE(std::string(e.what()).find("9999"), std::string::npos) << e.what();
    }
    Decode(dept, {Header(), Data(2, "")}); // 13 characters: no records
    // A poll without records still leaves one row that carries its Poll Id.
    EXPECT_EQ(Rows(dept, {"Poll Id"}).size(), 1u);
}

// ---- the All Polls row ---------------------------------------------------------------------------

TEST_F(Sharp410ReportsTest, ZCounterOfAReset) {
    // SetZCounters stores 10 to 70, and a reset reports the stored counter plus one: Hourly Z1 is
    // 20, so 21 is expected. The area can select the counter, as for DepartmentTransZ with 11 from
    // General Z1 and 61 from General Z2. An X reading gives 0, and so does a reset with no
    // matching counter, such as the hourly report of area 2.
    struct Case {
        const char* suffix;
        int area, mode;
        const char* row; // Poll Type|Polled Area|Z Counter|Misc Data 1
    } cases[] = {
        {"Hourly", 0, 1, "Z|AREA 1|21|Stand Alone Register"},
        {"Hourly", 0, 0, "X|AREA 1|0|Stand Alone Register"},
        {"Hourly", 1, 1, "Z|AREA 2|0|Stand Alone Register"},
        {"Daily", 1, 1, "Z|AREA 2|71|Stand Alone Register"},
        {"PLU", 1, 1, "Z|AREA 2|31|Stand Alone Register"},
        {"PLUByDept", 0, 1, "Z|AREA 1|0|Stand Alone Register"},
        {"Cashier", 0, 1, "Z|AREA 1|41|Stand Alone Register"},
        {"PBLU", 0, 1, "Z|AREA 1|51|Stand Alone Register"},
        {"DepartmentTransZ", 0, 1, "Z|AREA 1|11|Stand Alone Register"},
        {"DepartmentTransZ", 1, 1, "Z|AREA 2|61|Stand Alone Register"},
        {"Transaction", 0, 1, "Z|AREA 1|0|Stand Alone Register"},
    };
    for (int m = 0; m < 2; ++m) {
        if (m == 1)
            UseModel(std::make_unique<tEcrSharp420>());
        // Filled again after the change of model, because Table now finds the 420's own counter
        // table.
        SetZCounters();
        for (const Case& c : cases) {
            tEcrRptSharp410& r = Rpt(c.suffix);
            SCOPED_TRACE(r.ClassName() + " area " + std::to_string(c.area) + " mode " +
                         std::to_string(c.mode));
            // Option 1 is the area, counted from 0 for AREA 1, and option 5 is the mode, 1 for a Z
            // reset. Both must be set before the decoding that writes the All Polls row.
            r.SetOpt(1, c.area);
            r.SetOpt(5, c.mode);
            // The header alone is enough to produce the All Polls row.
            Decode(r, {Header()});
            EXPECT_EQ(LastAllPollsRow({"EcrRptClass", "EcrClass"}), r.ClassName() + "|" + model->ClassName());
            EXPECT_EQ(LastAllPollsRow({"Poll Type", "Polled Area", "Z Counter", "Misc Data 1"}), c.row);
        }
    }
}

// A reset read while the current Z counters hold no row counts from 0: 1.
TEST_F(Sharp410ReportsTest, AnEmptyZCounterTableGivesOne) {
    for (int m = 0; m < 2; ++m) {
        if (m == 1)
            UseModel(std::make_unique<tEcrSharp420>());
        Table("CurrentZCount").OpenPrgTable().EmptyTable();
        tEcrRptSharp410& r = Rpt("Hourly");
        SCOPED_TRACE(r.ClassName());
        r.SetOpt(1, 0);
        r.SetOpt(5, 1);
        Decode(r, {Header()});
        EXPECT_EQ(LastAllPollsRow({"Poll Type", "Z Counter"}), "Z|1");
    }
}

// ---- the decoders -----------------------------------------------------------------------------------

TEST_F(Sharp410ReportsTest, DepartmentQuantitiesFollowTheSrvParameters) {
    // Two digits of department, 16 descriptor characters as 32 hexadecimal digits, a signed amount
    // of 10 characters and a signed quantity of 8 make up the 52. 000012345 with D is -123.45.
    const std::string rec = "07" + Hex("BREAD           ") + "000012345D" +
                            "0001500"
                            "0";
    for (bool fractional : {true, false}) {
        SCOPED_TRACE(fractional);
        UseModel(std::make_unique<tEcrSharp420>()); // a fresh report looks its table up again
        SetFractional(fractional);
        tEcrRptSharp410& dept = Rpt("Department");
        // The second record repeats the first with its department changed from 07 to 08.
        Decode(dept, {Header(), Data(2, rec + rec.substr(0, 1) + "8" + rec.substr(2))});
        const auto rows = Rows(dept, {"Department", "Descriptor", "Amount", "Quantity"});
        ASSERT_EQ(rows.size(), 2u);
        // The same digits 0001500 read as 1.5 when fractional quantities are on, with three
        // decimals, and as 1500 when they are off.
        EXPECT_EQ(rows[0], std::string("7|BREAD           |-123.45|") + (fractional ? "1.5" : "1500"));
    }
}

TEST_F(Sharp410ReportsTest, HourlySlotsInBothStyles) {
    // Slots are half hours counted from 1, so slot 26 starts 25 half hours after midnight, at
    // 12:30. The last 0 of the amount is its sign: 000000100 cents are 1.
    const std::string slot26 = "26"
                               "0000001000"
                               "00001"
                               "0";
    for (int style : {0, 1}) {
        SCOPED_TRACE(style);
        UseModel(std::make_unique<tEcrSharp410>());
        FillRows(Table("Preset"), 1,
                 [style](TDataSet& t, int) { t.FieldByName("Hourly Report Type").SetAsInteger(style); });
        tEcrRptSharp410& hourly = Rpt("Hourly");
        // Slot 26 is sent before slot 01, yet the rows are expected in order of the hour.
        Decode(hourly, {Header(), Data(2, slot26 + "01" + slot26.substr(2))});
        const auto rows = Rows(hourly, {"Hour", "Descriptor", "Amount"});
        ASSERT_EQ(rows.size(), 2u);
        // Style 1 uses the 12-hour clock: midnight is written as 12:00, and AM or PM stands once,
        // after the end time.
        EXPECT_EQ(rows[0], style ? "1|12:00 - 12:30 AM|1" : "1|0:00 - 0:30|1");
        EXPECT_EQ(rows[1], style ? "26|12:30 - 1:00 PM|1" : "26|12:30 - 13:00|1");
    }
}

TEST_F(Sharp410ReportsTest, PluByDeptTakesTheDepartmentOfThePlu) {
    FillRows(Table("PLU"), 1, [](TDataSet& t, int) {
        t.FieldByName("PLU Code").SetAsInteger(4711);
        t.FieldByName("Dept Num").SetAsInteger(12);
    });
    const std::string tail = "0000000250"
                             "0000003"
                             "0" +
                             std::string(18, '0');
    // The report record holds no department; it is looked up in the PLU table by code. 4711 finds
    // 12, while 99 is not in the table and gets department 0 instead of being dropped.
    const std::string known = "004711" + Hex("APPLE           ") + tail;
    const std::string unknown = "000099" + Hex("PEAR            ") + tail;
    tEcrRptSharp410& byDept = Rpt("PLUByDept");
    Decode(byDept, {Header(), Data(2, known + unknown)});
    const auto rows = Rows(byDept, {"Dept", "PLU", "Amount", "Quantity"});
    ASSERT_EQ(rows.size(), 2u);
    // PLU 99 comes first although it was sent second, so the rows are not in the order of arrival.
    EXPECT_EQ(rows[0], "0|99|0.25|3");
    EXPECT_EQ(rows[1], "12|4711|0.25|3");
    tEcrRptSharp410& plu = Rpt("PLU");
    Decode(plu, {Header(), Data(2, known)});
    EXPECT_EQ(Rows(plu, {"PLU", "Descriptor"}), std::vector<std::string>{"4711|APPLE           "});
}

TEST_F(Sharp410ReportsTest, DepartmentTransZStoresOnlyThePoll) {
    tEcrRptSharp410& z = Rpt("DepartmentTransZ");
    z.SetOpt(5, 1);
    // The contents are no valid records of another report, and the odd lengths pass because a
    // record is one character here. Whatever arrives, a single row with the Poll Id is stored.
    Decode(z, {Header(), Data(2, std::string(77, '1'), false), Data(3, "x")});
    EXPECT_EQ(Rows(z, {"Poll Id"}), std::vector<std::string>{std::to_string(z.PollId)});
    EXPECT_EQ(LastAllPollsRow({"Report Name", "Poll Type"}), "Department/Trans Z Out|Z");
}

TEST_F(Sharp410ReportsTest, CashierSectionsTakeNamesFromTheCashierTable) {
    FillRows(Table("Cashier"), 2, [](TDataSet& t, int i) {
        t.FieldByName("Cashier Num").SetAsInteger(i + 1);
        t.FieldByName("Descriptor").SetAsString(i == 0 ? "ANN" : "BOB");
    });
    FillRows(Table("TransactionText"), 1, [](TDataSet& t, int) {
        t.FieldByName("Number").SetAsInteger(1);
        t.FieldByName("Label").SetAsInteger(7001);
        t.FieldByName("Descriptor").SetAsString("CASH");
    });
    // Builds a 20-character line: the label, nine digits of cents with a sign, and a quantity of 1
    // with its sign. The buffer holds these 10 amount characters and the terminating zero.
    auto line = [](const std::string& label, int cents) {
        char amount[11];
        std::snprintf(amount, sizeof amount, "%09d0", cents);
        return label + amount +
               "00001"
               "0";
    };
    tEcrRptSharp410& cashier = Rpt("Cashier");
    // The lines name no cashier. Each label 1201 opens the next one, so the walk gives cashier 0
    // for the line before the first 1201, then 1, 2 and 3. Cashier 3 has no row in the table and
    // gets the substitute name. Labels are kept as decimal numbers here, and 7001 finds its
    // descriptor through the Label field.
    Decode(cashier, {Header(), Data(2, line("9999", 1) + line("1201", 100) + line("7001", 200) +
                                           line("1201", 300) + line("7001", 400) + line("1201", 500))});
    const auto rows = Rows(cashier, {"Cashier", "Label", "Cashier Name", "Descriptor", "Amount"});
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "0|9999|||0.01", "1|1201|ANN||1", "1|7001|ANN|CASH|2", "2|1201|BOB||3",
                        "2|7001|BOB|CASH|4", "3|1201|Undefine||5"})); // "Undefined" in the 8-character column
    // A second reading starts the count again.
    Decode(cashier, {Header(), Data(2, line("1201", 100))});
    EXPECT_EQ(Rows(cashier, {"Cashier", "Cashier Name"}), std::vector<std::string>{"1|ANN"});
    ASSERT_TRUE(cashier.SQLGroupList());
    EXPECT_EQ(*cashier.SQLGroupList(),
              (std::vector<std::string>{"Cashier", "Label", "Cashier Name", "Descriptor"}));
    ASSERT_TRUE(cashier.SQLSumFieldsList());
    EXPECT_EQ(*cashier.SQLSumFieldsList(), (std::vector<std::string>{"Amount", "Quantity"}));
    EXPECT_EQ(Rpt("Transaction").SQLGroupList(), nullptr);
}

TEST_F(Sharp410ReportsTest, PbluRecordSpreadsOverFortyOneRows) {
    FillRows(Table("Cashier"), 1, [](TDataSet& t, int) {
        t.FieldByName("Cashier Num").SetAsInteger(3);
        t.FieldByName("Descriptor").SetAsString("CAROL");
    });
    SetFractional(true);
    std::string totals;
    // Forty totals of 10 digits, numbered 8 to 47. Each value contains its own number, such as
    // 0000008005 for 8, so a total stored in the wrong row would show.
    for (int n = 8; n <= 47; ++n) {
        char v[11];
        std::snprintf(v, sizeof v, "%010d", n * 1000 + 5);
        totals += v;
    }
    // The head takes 20 characters: the PBLU code, four zeros and six two-digit fields. With the
    // 400 of the totals that makes the 420 checked below.
    auto rec = [&](const char* pblu) {
        return std::string(pblu) +
               "0000"
               "03"
               "1A"
               "05"
               "00"
               "0A"
               "40" +
               totals;
    };
    ASSERT_EQ(rec("0042").size(), 420u);
    tEcrRptSharp410& pblu = Rpt("PBLU");
    const std::vector<std::string> blocks = {Header(), Data(2, rec("0042") + rec("0043"), false),
                                             Data(3, rec("0044"))};
    // Two records of 420 and 13 characters of framing make 853; the single record of the last
    // block makes 433.
    EXPECT_EQ(blocks[1].size(), 853u);
    EXPECT_EQ(blocks[2].size(), 433u);
    Decode(pblu, blocks);
    const auto rows =
        Rows(pblu, {"Number", "PBLU", "Cashier Name", "Discount Flag", "Slip Print Line", "Train Mode",
                    "Print Tax", "Final", "Item Entry", "Reorder", "Descriptor", "Amount", "Quantity"});
    // Each record becomes one head row, numbered 0, and 40 rows for its totals, so three records
    // give 3 * 41 = 123.
    ASSERT_EQ(rows.size(), 123u);
    // The head row alone holds the cashier and the flags. 1A is hexadecimal and reads as 26, and
    // cashier 03 is shown by name.
    EXPECT_EQ(rows[0], "0|42|CAROL|26|5|True|True|False|True|False|||");
    EXPECT_EQ(rows[1], "8|42|||||||||Previous Balance|8.005|");
    // Within a record, row k holds total k + 7, so row 37 is number 44. It is a quantity and
    // leaves Amount empty, while the money rows around it leave Quantity empty.
    EXPECT_EQ(rows[37], "44|42|||||||||Sales Qty||4400.5");
    EXPECT_EQ(rows[40], "47|42|||||||||Final|47.005|");
}

TEST_F(Sharp410ReportsTest, TransactionLinesAfterTheGrandTotals) {
    FillRows(Table("CurrentGT"), 1, [](TDataSet& t, int) {
        t.FieldByName("GT 1").SetAsFloat(1000.5);
        t.FieldByName("GT 2").SetAsFloat(20);
        t.FieldByName("GT 3").SetAsFloat(30);
        t.FieldByName("Train GT").SetAsFloat(4);
    });
    // The text rows are found by number, not by label: 61 names label 7001. Row 99 belongs to none
    // of the labels sent and must not appear.
    FillRows(Table("TransactionText"), 2, [](TDataSet& t, int i) {
        t.FieldByName("Number").SetAsInteger(i == 0 ? 61 : 99);
        t.FieldByName("Descriptor").SetAsString(i == 0 ? "MONEY" : "OTHER");
    });
    const std::string tail = "0000000100"
                             "00002"
                             "0";
    tEcrRptSharp410& tran = Rpt("Transaction");
    Decode(tran, {Header(), Data(2, "1201" + tail + "7001" + tail + "ABCD" + tail)});
    const auto rows = Rows(tran, {"Label", "Descriptor", "Amount", "Quantity"});
    // The four grand totals come first as labels 1 to 4, without a quantity. The labels of the
    // lines are read as hexadecimal, so 1201 becomes 4609 and 7001 becomes 28673. Label 1201 has
    // no text row here and falls back to the built-in "(-)1"; ABCD is not a known label at all and
    // gives "Unknown".
    EXPECT_EQ(rows,
              (std::vector<std::string>{"1|Current GT 1|1000.5|", "2|Current GT 2|20|", "3|Current GT 3|30|",
                                        "4|Current Training|4|", "4609|(-)1|0.1|2", "28673|MONEY|0.1|2",
                                        "43981|Unknown|0.1|2"}));
    // A null Table() counts as closed too, and testing it first keeps Active() from being called
    // through a null pointer.
    EXPECT_FALSE(Table("CurrentGT").Table() && Table("CurrentGT").Table()->Active())
        << "the grand totals are closed after their four rows";
}

TEST_F(Sharp410ReportsTest, The420ReadsItsOwnTables) {
    // The 410's text is filled as a decoy: if the 420 report read that table, label 1201 would
    // come out as MINUS410.
    FillRows(Table("TransactionText"), 1, [](TDataSet& t, int) {
        t.FieldByName("Number").SetAsInteger(1);
        t.FieldByName("Descriptor").SetAsString("MINUS410");
    });
    UseModel(std::make_unique<tEcrSharp420>());
    FillRows(Table("TransactionText"), 1, [](TDataSet& t, int) {
        t.FieldByName("Number").SetAsInteger(1);
        t.FieldByName("Descriptor").SetAsString("MINUS420");
    });
    tEcrRptSharp410& tran = Rpt("Transaction");
    // PrgClass adds the model's own prefix to the suffix, which is how one report class body can
    // serve both models' tables.
    EXPECT_EQ(tran.PrgClass("TransactionText"), "tEcrPrgSharp420TransactionText");
    Decode(tran, {Header(), Data(2, "1201"
                                    "0000000100"
                                    "00002"
                                    "0")});
    // Only the last row is compared, since the grand total rows stand before the line. Text number
    // 1 names label 1201, which is 4609.
    EXPECT_EQ(Rows(tran, {"Label", "Descriptor"}).back(), "4609|MINUS420");
}

} // namespace
} // namespace ecr
