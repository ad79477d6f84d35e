// The 770's employee, job-location and server tables (record images both
// ways), and the grand-total and Z-counter tables with the consolidation of
// the received totals into the marked transactions poll.
#include "core/framework/AllPolls.h"
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "platform/db/Table.h"
#include "tests/models/sharp770/Sharp770TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace ecr {
namespace {

using test::DataBlock;
using test::HeaderBlock;
using test::Sharp770Test;
using test::TFieldValues;

using test::Digits;
using test::Hex;

// The server record as 472 characters in fixed places. It must agree with ServerRow value by
// value, because the image test encodes the one and expects the other, then goes the opposite way.
std::string ServerImage() {
    std::string img = "0012"
                      "4321"
                      "05"
                      "40"
                      "00000100"
                      "00000200"
                      "00000300"
                      "00000400"
                      "001234";
    // The values run from 11 to 550 and all differ, so a swapped or shifted entry would show.
    // ServerRow must use the same i * 11. At 8 digits they fill 400 characters, from offset 50 to
    // 450.
    for (int i = 1; i <= 50; ++i)
        img += Digits(i * 11, 8);
    // AB is hexadecimal and stands as 171 under "IRC" in ServerRow. These 6 characters and the 16
    // of the name complete the record, 450 + 22 = 472.
    return img +
           "02"
           "AB"
           "07" +
           Hex("SRV", 16);
}

TFieldValues ServerRow() {
    TFieldValues row = {{"Server Code", "12"}, {"Secret Code", "4321"}, {"Drawer Num", "5"},
                        {"Compulsory", "2"},   {"GLU Start", "100"},    {"Drive Start", "200"},
                        {"GLU End", "300"},    {"Drive End", "400"},    {"Net Sales", "12.34"},
                        {"Reg", "True"},       {"Ind Clk Z1", "False"}, {"IRC", "171"},
                        {"Terminal Num", "7"}, {"Server Name", "SRV"}};
    for (int i = 1; i <= 50; ++i)
        row.emplace_back("GLU" + std::to_string(i), std::to_string(i * 11));
    return row;
}

struct ImageCase {
    const char* name;
    const char* cls;
    int recSize;
    // Also gives the fields to read back. The values are compared as text, so they must be written
    // as the table returns them: 1.5, not 1.50.
    TFieldValues row;
    std::string image;
};

class StaffImageTest : public Sharp770Test, public ::testing::WithParamInterface<ImageCase> {
protected:
    std::vector<std::string> Fields(const TFieldValues& row) {
        std::vector<std::string> f;
        for (const auto& [name, v] : row)
            f.push_back(name);
        return f;
    }
    // The separator depends on the text so far, so the first value of a row must not be empty; the
    // three cases start with a number.
    std::string Joined(const TFieldValues& row) {
        std::string s;
        for (const auto& [name, v] : row)
            s += (s.empty() ? "" : "|") + v;
        return s;
    }
};

TEST_P(StaffImageTest, EncodesAndDecodes) {
    const ImageCase& c = GetParam();
    // Checks the sample before the class: with an image of the wrong length the later comparisons
    // would say nothing about the table.
    ASSERT_EQ(c.image.size(), static_cast<size_t>(c.recSize));
    tEcrPrg& prg = Prg(c.cls);
    EXPECT_EQ(prg.PrgRecSize(), c.recSize);
    SetRows(prg, {c.row});
    const auto blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 2u);
    // Ahead of the record stand 0000, the number of records in hexadecimal and 01 for the last
    // block. The job-location test below shows 00 in that place when another block follows.
    EXPECT_EQ(blocks[1], "0000"
                         "01"
                         "01" +
                             c.image);
    Receive(prg, {HeaderBlock({}), DataBlock(2, c.image)});
    EXPECT_EQ(PrgRows(prg, Fields(c.row)), std::vector<std::string>{Joined(c.row)});
}

// The widths add up to the record sizes. Employee is 10 + 4 + 4 + 2, four times 4 for the hours,
// seven times 2 for the locations, 2 and 16, together 68; JobLocation is 2 + 4 + 4 + 4 + 16 = 30.
// Its salary and rates count hundredths, so 0150 is 1.5. The seven locations all differ, which
// would reveal a wrong order.
INSTANTIATE_TEST_SUITE_P(Sharp770, StaffImageTest,
                         ::testing::Values(ImageCase{"Employee",
                                                     "tEcrPrgSharp770Employee",
                                                     68,
                                                     {{"Employee Code", "123"},
                                                      {"Secret Code", "4321"},
                                                      {"Server Code", "12"},
                                                      {"Manager Code", "3"},
                                                      {"Daily STD Hours", "8"},
                                                      {"Daily Overtime", "2"},
                                                      {"Weekly STD Hours", "40"},
                                                      {"Weekly Overtime", "10"},
                                                      {"Location 1", "1"},
                                                      {"Location 2", "2"},
                                                      {"Location 3", "3"},
                                                      {"Location 4", "4"},
                                                      {"Location 5", "5"},
                                                      {"Location 6", "6"},
                                                      {"Location 7", "7"},
                                                      {"Halo", "5"},
                                                      {"Name", "ABCDEFGH"}},
                                                     "0000000123"
                                                     "4321"
                                                     "0012"
                                                     "03"
                                                     "0008"
                                                     "0002"
                                                     "0040"
                                                     "0010"
                                                     "01020304050607"
                                                     "05" +
                                                         Hex("ABCDEFGH", 16)},
                                           ImageCase{"JobLocation",
                                                     "tEcrPrgSharp770JobLocTbl",
                                                     30,
                                                     {{"Tbl Num", "3"},
                                                      {"Salary Amount", "12.34"},
                                                      {"Overtime Rate 1", "1.5"},
                                                      {"Overtime Rate 2", "2.25"},
                                                      {"Text", "DAY"}},
                                                     "03"
                                                     "1234"
                                                     "0150"
                                                     "0225" +
                                                         Hex("DAY", 16)},
                                           ImageCase{"Server", "tEcrPrgSharp770Server", 472, ServerRow(),
                                                     ServerImage()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sharp770Test, StaffValuesTooWide) {
    tEcrPrg& empl = Prg("tEcrPrgSharp770Employee");
    // The code fills its ten digits exactly and is larger than 32 bits can hold, so narrowing it
    // on the way would change it.
    SetRows(empl, {{{"Employee Code", "8765432101"}, {"Name", "ABCDEFGH"}}});
    const std::string rec = SendBlocks(empl).at(1).substr(8);
    EXPECT_EQ(rec.substr(0, 10), "8765432101");
    EXPECT_EQ(rec.substr(52), Hex("ABCDEFGH", 16));
    // A name longer than its eight characters is refused too.
    SetRows(empl, {{{"Employee Code", "8765432101"}, {"Name", "ABCDEFGHIJKL"}}});
    // A size of 1 is the header alone, without a data block.
    EXPECT_EQ(SendBlocks(empl).size(), 1u);
    // A code too wide for its ten digits is refused, not cut: the send ends with nothing sent.
    SetRows(empl, {{{"Employee Code", "98765432101"}}});
    EXPECT_EQ(SendBlocks(empl).size(), 1u);

    // The drawer is four bits both ways: a drawer of 9 read from the register
    // is sent back as 9, and one of 16 is refused.
    tEcrPrg& srv = Prg("tEcrPrgSharp770Server");
    // Offset 8 is the drawer, behind two codes of 4 digits. A 9 needs the fourth bit; three bits
    // would turn it into 1.
    std::string img = ServerImage();
    img.replace(8, 2, "09");
    Receive(srv, {HeaderBlock({}), DataBlock(2, img)});
    EXPECT_EQ(PrgRows(srv, {"Drawer Num"}), std::vector<std::string>{"9"});
    // The first 8 skips the characters ahead of the record, the second is the drawer's offset
    // within it.
    EXPECT_EQ(SendBlocks(srv).at(1).substr(8 + 8, 2), "09");
    SetRows(srv, {{{"Server Code", "1"}, {"Drawer Num", "16"}}});
    EXPECT_EQ(SendBlocks(srv).size(), 1u);
    // A valid drawer goes through again, so the refusal just before does not block a later send.
    SetRows(srv, {{{"Server Code", "1"}, {"Drawer Num", "7"}}});
    EXPECT_EQ(SendBlocks(srv).at(1).substr(8 + 8, 2), "07");
}

TEST_F(Sharp770Test, StaffTableConstants) {
    struct Row {
        const char* cls;
        const char* name;
        int code;
        tEcrPrgCapSet caps;
        int maxRecs;
        const char* table;
        const char* detail;
        const char* print;
    };
    const tEcrPrgCapSet srm{EcrPrgSend, EcrPrgReceive, EcrPrgMaint};
    // Server and Server Append share code 81, the table and the forms. They differ in name and
    // capabilities, as Append can only send.
    for (const Row& r : std::initializer_list<Row>{
             {"tEcrPrgSharp770Employee", "Employee", 91, srm, 14, "tEcrPrgSharp770Employee",
              "TFrmEcrPrgSharp770Employee", "TfrmEcrPrgSharp750EmployeeQr"},
             {"tEcrPrgSharp770JobLocTbl", "Job Location Table", 178, srm, 100, "tEcrPrgSharp770JobLocTbl",
              "TFrmEcrPrgSharp770JobLocTbl", "TfrmEcrPrgSharp750JobLocQr"},
             {"tEcrPrgSharp770Server",
              "Server",
              81,
              {EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll},
              2,
              "tEcrPrgSharp770Server",
              "TFrmEcrPrgSharp770Server",
              "TFrmEcrPrgSharp750ServerQr"},
             {"tEcrPrgSharp770ServerAppend",
              "Server Append",
              81,
              {EcrPrgSend},
              2,
              "tEcrPrgSharp770Server",
              "TFrmEcrPrgSharp770Server",
              "TFrmEcrPrgSharp750ServerQr"}}) {
        tEcrPrg& p = Prg(r.cls);
        EXPECT_EQ(p.PrgName(), r.name) << r.cls;
        EXPECT_EQ(p.PrgCode(), r.code) << r.cls;
        EXPECT_EQ(p.PrgCapSet(), r.caps) << r.cls;
        // For employees and servers the limit is what fits in 992 characters: 14 records of 68
        // make 952, and 2 of 472 make 944. The 100 job locations go beyond that, and the next test
        // shows the smaller number used for sending.
        EXPECT_EQ(p.MaxRecsInBlk(), r.maxRecs) << r.cls;
        EXPECT_EQ(p.TableName(), r.table) << r.cls;
        EXPECT_EQ(p.GetFormClass(), "TFrmEcrPrgMntGrd") << r.cls;
        EXPECT_EQ(p.GetDetailForm(), r.detail) << r.cls;
        EXPECT_EQ(p.GetGrdRptForm(), r.print) << r.cls;
    }
}

// 992 div 30 = 33 job locations go in a send block, though a received block may hold 100.
TEST_F(Sharp770Test, JobLocationsSendThirtyThreeABlock) {
    tEcrPrg& prg = Prg("tEcrPrgSharp770JobLocTbl");
    std::vector<TFieldValues> rows;
    for (int i = 1; i <= 34; ++i)
        rows.push_back({{"Tbl Num", std::to_string(i)}});
    SetRows(prg, rows);
    const auto blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 3u);
    // 21 is hexadecimal for 33, and 00 says that another block follows. The 34th row, one more
    // than fits, goes alone into the next block, which is marked as the last.
    EXPECT_EQ(blocks[1].substr(0, 8), "0000"
                                      "21"
                                      "00");
    EXPECT_EQ(blocks[1].size(), 8u + 33 * 30);
    EXPECT_EQ(blocks[2].substr(0, 8), "0000"
                                      "01"
                                      "01");
    std::string many;
    // The numbers 00 to 99 are 100 different keys, and 28 zeros fill the record up to 30. The 34
    // rows sent before have numbers from the same range, so they do not raise the count.
    for (int i = 0; i < 100; ++i)
        many += Digits(i, 2) + std::string(28, '0');
    Receive(prg, {HeaderBlock({}), DataBlock(2, many)});
    EXPECT_EQ(PrgRows(prg, {"Tbl Num"}).size(), 100u);
}

// ---- grand totals and Z counters --------------------------------------------------------

TEST_F(Sharp770Test, GrandTotalsAndZCountersReceived) {
    // Five values of 14 characters, counted in thousandths: 5000 is 5 and 990 is 0.99. The closing
    // D is a zero with a minus sign, so 1234D is -12.34. Four are read back; the nines of the
    // fifth would stand out in any of them.
    const std::string gt = "0000000001234D"
                           "00000000005000"
                           "0000000000000B"
                           "00000000000990" +
                           std::string(14, '9');
    for (const char* cls : {"tEcrPrgSharp770GTCurnt", "tEcrPrgSharp770GTCnsldt"}) {
        tEcrPrg& prg = Prg(cls);
        // One row of zeros is there before anything is received, and receiving changes that row
        // instead of adding another.
        EXPECT_EQ(PrgRows(prg, {"GT 1", "GT 2", "GT 3", "GT 4"}), std::vector<std::string>{"0|0|0|0"}) << cls;
        Receive(prg, {HeaderBlock({}), DataBlock(2, gt, true, true)});
        EXPECT_EQ(PrgRows(prg, {"GT 1", "GT 2", "GT 3", "GT 4"}), std::vector<std::string>{"-12.34|5|0|0.99"})
            << cls;
        EXPECT_FALSE(prg.PrgCapSet().Contains(EcrPrgSend)) << cls;
    }
    EXPECT_EQ(Prg("tEcrPrgSharp770GTCurnt").PrgName(), "Grand Totals, Current");
    EXPECT_EQ(Prg("tEcrPrgSharp770GTCnsldt").PrgCode(), 198);

    tEcrPrg& z = Prg("tEcrPrgSharp770ZCounts");
    // This table too has a row before the first receive, but its fields are empty, not zero.
    EXPECT_EQ(PrgRows(z, {"Transaction Z1", "Department Z2"}), std::vector<std::string>{"|"});
    std::string image;
    // Counter k has the value k, so the expected 1 to 13 proves the order of the fields too. The
    // image is 13 times 4 = 52 characters, and 19 such records make 988, the most that fit in 992.
    for (int k = 1; k <= 13; ++k)
        image += Digits(k, 4);
    Receive(z, {HeaderBlock({}), DataBlock(2, image, true, true)});
    EXPECT_EQ(PrgRows(z, {"Transaction Z1", "Cons Trans Z1", "Server", "Manager", "Hourly", "PLU", "GLU",
                          "Drive Thru", "Transaction Z2", "Cons Trans Z2", "Daily", "Department Z1",
                          "Department Z2"}),
              std::vector<std::string>{"1|2|3|4|5|6|7|8|9|10|11|12|13"});
    EXPECT_EQ(z.PrgName(), "Z Counters");
    EXPECT_EQ(z.MaxRecsInBlk(), 19);
}

// Sets up a table of polls and a transactions table, to follow received totals into the rows of a
// poll. The poll table stays open for the whole test, while AddPoll and Amounts open and close the
// transactions table themselves.
class ConsolidatedTotals770Test : public Sharp770Test {
protected:
    void SetUp() override {
        Sharp770Test::SetUp();
        allPolls.SetDatabaseName(GetDataAlias());
        allPolls.SetTableName("AllPolls.DB");
        DefineAllPollsTable(allPolls);
        allPolls.CreateTable();
        allPolls.Open();
        TTable r;
        r.SetDatabaseName(GetDataAlias());
        r.SetTableName("tEcrRptSharp770Trans");
        // Just the columns the helpers use. The key covers Poll Id and Label, so a poll has one
        // row a label, and Amounts reads them in label order.
        TTableDef def{
            {}, {{"Poll Id", pxLongInt}, {"Label", pxLongInt}, {"Amount", pxMoney}}, {PrimaryIndex(2)}};
        FillTableDefs(def, r.FieldDefs(), r.IndexDefs());
        r.CreateTable();
    }
    void TearDown() override {
        allPolls.Close();
        Sharp770Test::TearDown();
    }
    // Adds a poll and five transaction rows for it, then returns its id. The class given goes into
    // the poll's entry only; the rows land in the 770 transactions table whatever it is.
    int AddPoll(bool marked, const char* cls = "tEcrRptSharp770Trans") {
        allPolls.Append();
        allPolls.FieldByName("EcrRptClass").SetAsString(cls);
        if (marked)
            allPolls.FieldByName("Misc Info 2").SetAsInteger(-13);
        allPolls.Post();
        // Nothing here sets the id, so it is read back from the posted record before the rows that
        // need it are written.
        const int id = allPolls.FieldByName("Poll Id").AsInteger();
        TTable r;
        r.SetDatabaseName(GetDataAlias());
        r.SetTableName("tEcrRptSharp770Trans");
        r.Open();
        // Labels 1 to 4 are the places of the four totals. Label 5 is there to show that another
        // row keeps its amount.
        for (int label = 1; label <= 5; ++label) {
            r.Append();
            r.FieldByName("Poll Id").SetAsInteger(id);
            r.FieldByName("Label").SetAsInteger(label);
            r.FieldByName("Amount").SetAsFloat(label);
            r.Post();
        }
        r.Close();
        return id;
    }
    // Locate moves allPolls to the poll, and the field is read from that record. Any value counts
    // as a mark, not just the -13 that AddPoll writes.
    bool Marked(int id) {
        EXPECT_TRUE(allPolls.Locate("Poll Id", {id}));
        return !allPolls.FieldByName("Misc Info 2").IsNull();
    }
    std::string Amounts(int id) {
        TTable r;
        r.SetDatabaseName(GetDataAlias());
        r.SetTableName("tEcrRptSharp770Trans");
        r.Open();
        std::string s;
        for (r.First(); !r.Eof(); r.Next())
            if (r.FieldByName("Poll Id").AsInteger() == id)
                s += (s.empty() ? "" : "|") + r.FieldByName("Amount").AsString();
        r.Close();
        return s;
    }
    void ReceiveTotals() {
        // In thousandths these are 10, 20, 30 and 40, unlike the amounts AddPoll wrote. The fifth
        // value is 0, so label 5 would change if it were carried over.
        const std::string gt = "00000000010000"
                               "00000000020000"
                               "00000000030000"
                               "00000000040000" +
                               std::string(14, '0');
        Receive(Prg("tEcrPrgSharp770GTCnsldt"), {HeaderBlock({}), DataBlock(2, gt, true, true)});
    }
    TTable allPolls;
};

TEST_F(ConsolidatedTotals770Test, TotalsLandInTheMarkedPollOnce) {
    // The order of creation matters: the newest marked poll is of another class and must be passed
    // over, which leaves the second as the newest candidate and the first as the one before it.
    const int first = AddPoll(true);
    const int marked = AddPoll(true);
    const int other = AddPoll(true, "tEcrRptSharp750Trans");
    ReceiveTotals();
    EXPECT_EQ(Amounts(marked), "10|20|30|40|5"); // the newer marked 770 poll takes them ...
    // Clearing the mark uses the poll up. If it stayed, the second receive would find the same
    // poll again and the first would keep its 1 to 5.
    EXPECT_FALSE(Marked(marked));
    EXPECT_TRUE(Marked(other));
    EXPECT_EQ(Amounts(first), "1|2|3|4|5");
    ReceiveTotals(); // ... and the next receive takes the one before
    EXPECT_EQ(Amounts(first), "10|20|30|40|5");
    EXPECT_FALSE(Marked(first));
}

TEST_F(ConsolidatedTotals770Test, MarkTenRowsBackIsNotFound) {
    // The nine polls added after it make the marked one the tenth from the end, which the search
    // does not reach. Its mark and amounts must then stay as they were.
    const int marked = AddPoll(true);
    for (int i = 0; i < 9; ++i)
        AddPoll(false);
    ReceiveTotals();
    EXPECT_TRUE(Marked(marked));
    EXPECT_EQ(Amounts(marked), "1|2|3|4|5");
}

} // namespace
} // namespace ecr
