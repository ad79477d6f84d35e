// The 600 grand totals (signed totals, the consolidated fill of the marked
// transactions poll) and the inline preset (three blocks joined into one row).
#include "core/framework/AllPolls.h"
#include "core/framework/Globals.h"
#include "models/sharp600/EcrPrgSharp600Dm.h"
#include "tests/models/sharp600/tables/TablesTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ecr {
namespace {

using test::Sharp600TablesTest;

// Five totals of 13 digits and a sign character.
std::string GtRecord(const std::vector<std::string>& totals) {
    // Joins the totals as they are, without padding or checking. Each must already be 14
    // characters long, so that five make the 70 characters used when the record is sent.
    std::string r;
    for (const std::string& t : totals)
        r += t;
    return r;
}

// The 13 digits count hundredths and the 14th character is the sign. 0000000000150D is 150
// hundredths with D, hence -1.50, while B in the same place leaves 1.50.
TEST_F(Sharp600TablesTest, GrandTotalsSignAndWriteBack) {
    tEcrPrgSharp600& gt = Prg("tEcrPrgSharp600GTCurnt");
    TTable& t = Receive(gt, GtRecord({"00000001234560", "0000000000150D", "0000000000150B", "00000000000011",
                                      "9999999999999D"}));
    EXPECT_DOUBLE_EQ(t.FieldByName("GT 1").AsFloat(), 1234.56);
    EXPECT_DOUBLE_EQ(t.FieldByName("GT 2").AsFloat(), -1.50);
    EXPECT_DOUBLE_EQ(t.FieldByName("GT 3").AsFloat(), 1.50); // only "D" is negative
    EXPECT_DOUBLE_EQ(t.FieldByName("Training GT").AsFloat(), 0.01);
    EXPECT_DOUBLE_EQ(t.FieldByName("Balance GT").AsFloat(), -99999999999.99);
    // Written back: the magnitude in thousandths, so each total ends in "0".
    EXPECT_EQ(Send(gt, 70), GtRecord({"00000001234560", "00000000001500", "00000000001500", "00000000000010",
                                      "99999999999990"}));
}

// Sets up a table of polls and a transactions report with known amounts, so a test can see which
// poll the received totals were written to and whether its mark was removed.
class Sharp600ConsolidatedTest : public Sharp600TablesTest {
protected:
    void SetUp() override {
        // The base setup comes first because the tables below are created under its data alias.
        Sharp600TablesTest::SetUp();
        allPolls.SetDatabaseName(GetDataAlias());
        allPolls.SetTableName("AllPolls.DB");
        // The field definitions must be in place before CreateTable uses them.
        DefineAllPollsTable(allPolls);
        allPolls.CreateTable();
        allPolls.Open();
        MakeReport();
    }
    void TearDown() override {
        // Closed before the base teardown, while the data it belongs to is still in place.
        allPolls.Close();
        Sharp600TablesTest::TearDown();
    }
    // Adds a poll of the given report class. A mark is -13 in Misc Info 2; without one the field
    // stays null. The Poll Id is not set here but read after Post, and later calls give the newer
    // polls.
    int AddPoll(const std::string& cls, bool marked) {
        allPolls.Append();
        allPolls.FieldByName("EcrRptClass").SetAsString(cls);
        allPolls.FieldByName("Report Name").SetAsString("Transactions");
        if (marked)
            allPolls.FieldByName("Misc Info 2").SetAsInteger(-13);
        allPolls.Post();
        return allPolls.FieldByName("Poll Id").AsInteger();
    }
    // Moves the cursor of allPolls to the poll. Any value in Misc Info 2 counts as a mark, so a
    // removed mark means the field is null again.
    bool Marked(int poll) {
        EXPECT_TRUE(allPolls.Locate("Poll Id", {poll}));
        return !allPolls.FieldByName("Misc Info 2").IsNull();
    }
    void MakeReport() {
        TTable r;
        r.SetDatabaseName(GetDataAlias());
        r.SetTableName("tEcrRptSharp600Trans");
        TTableDef def{
            {}, {{"Poll Id", pxLongInt}, {"Label", pxLongInt}, {"Amount", pxMoney}}, {PrimaryIndex(2)}};
        FillTableDefs(def, r.FieldDefs(), r.IndexDefs());
        r.CreateTable();
    }
    // Labels run from 1 and the amount is 1000 plus the label, so label 3 holds 1003. Amounts
    // above 1000 are thus easy to tell from the received totals of 10 to 50.
    void AddReportRows(int poll, int rows) {
        TTable r;
        r.SetDatabaseName(GetDataAlias());
        r.SetTableName("tEcrRptSharp600Trans");
        r.Open();
        for (int label = 1; label <= rows; ++label) {
            r.Append();
            r.FieldByName("Poll Id").SetAsInteger(poll);
            r.FieldByName("Label").SetAsInteger(label);
            r.FieldByName("Amount").SetAsFloat(1000 + label);
            r.Post();
        }
    }
    // Reads through a table opened just for this call and keeps the rows of one poll, in table
    // order. The expected lists rely on that order being by label.
    std::vector<double> Amounts(int poll) {
        TTable r;
        r.SetDatabaseName(GetDataAlias());
        r.SetTableName("tEcrRptSharp600Trans");
        r.Open();
        std::vector<double> a;
        for (r.First(); !r.Eof(); r.Next())
            if (r.FieldByName("Poll Id").AsInteger() == poll)
                a.push_back(r.FieldByName("Amount").AsFloat());
        return a;
    }
    // Sends totals of 10, 20, 30, 40 and 50: in 00000000010000 the first 13 digits are 1000
    // hundredths, and the last character is not D.
    void ReceiveTotals() {
        ReceiveBlocks(
            Prg("tEcrPrgSharp600GTCnsldt"),
            {HeaderBlock(), DataBlock(GtRecord({"00000000010000", "00000000020000", "00000000030000",
                                                "00000000040000", "00000000050000"}),
                                      true)});
    }
    TTable allPolls;
};

// The search takes the newest marked poll of the transactions class, even though a marked poll of
// another class is newer still. Filling it clears its mark, which is what directs a second
// transfer to the older poll.
TEST_F(Sharp600ConsolidatedTest, TotalsLandInTheNewestMarkedTransactionsPollOnce) {
    const int older = AddPoll("tEcrRptSharp600Trans", true);
    const int marked = AddPoll("tEcrRptSharp600Trans", true);
    AddPoll("tEcrRptSharp600Daily", true); // another report's mark is not ours
    AddReportRows(older, 5);
    AddReportRows(marked, 5);
    ReceiveTotals();
    // The first four totals replace labels 1 to 4. Label 5 keeps 1005, and the fifth total is
    // found only in the Balance GT field checked below.
    EXPECT_EQ(Amounts(marked), (std::vector<double>{10, 20, 30, 40, 1005}));
    EXPECT_EQ(Amounts(older), (std::vector<double>{1001, 1002, 1003, 1004, 1005}));
    EXPECT_FALSE(Marked(marked));
    EXPECT_TRUE(Marked(older));
    // The received totals are stored as well.
    TTable& t = Prg("tEcrPrgSharp600GTCnsldt").OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(t.FieldByName("Balance GT").AsFloat(), 50);
    // A second transfer goes to the older mark, never twice into one poll.
    ReceiveTotals();
    EXPECT_EQ(Amounts(older), (std::vector<double>{10, 20, 30, 40, 1005}));
}

// Nine unmarked polls follow the marked one, making it the tenth from the end, just out of reach.
// Its mark and its amounts must both stay as they were.
TEST_F(Sharp600ConsolidatedTest, AMarkOlderThanNineRowsIsNotFound) {
    const int marked = AddPoll("tEcrRptSharp600Trans", true);
    AddReportRows(marked, 4);
    for (int i = 0; i < 9; ++i)
        AddPoll("tEcrRptSharp600Trans", false);
    ReceiveTotals();
    EXPECT_TRUE(Marked(marked));
    EXPECT_EQ(Amounts(marked), (std::vector<double>{1001, 1002, 1003, 1004}));
}

// Creating the totals table also writes a row, but that must not count as a transfer: the mark has
// to remain for real totals.
TEST_F(Sharp600ConsolidatedTest, ANewTableFillsNoReport) {
    const int marked = AddPoll("tEcrRptSharp600Trans", true);
    AddReportRows(marked, 4);
    TTable& t = Prg("tEcrPrgSharp600GTCnsldt").OpenPrgTable(); // created with its blank row
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_TRUE(Marked(marked));
}

TEST_F(Sharp600TablesTest, ConsolidatedTotalsWithoutTheTableOfAllPolls) {
    // This test uses the plain fixture, which creates no table of polls. The check guards that
    // condition; the totals must then be stored without any report to fill.
    ASSERT_FALSE(std::filesystem::exists(dataDir / "AllPolls.DB"));
    ReceiveBlocks(Prg("tEcrPrgSharp600GTCnsldt"),
                  {HeaderBlock(), DataBlock(GtRecord({"00000000010000", "00000000020000", "00000000030000",
                                                      "00000000040000", "00000000050000"}),
                                            true)});
    EXPECT_DOUBLE_EQ(Prg("tEcrPrgSharp600GTCnsldt").OpenPrgTable().FieldByName("GT 1").AsFloat(), 10);
}

// ---- Inline preset --------------------------------------------------------------------------

// The 2,970-character image: address, terminals, flags, registers 1..n, terminals 1..n.
std::string InlineImage(int registers) {
    // The head takes 16 characters, 254 registers of 6 bring it to 1540, and 254 terminals of 2 to
    // 2048. The closing flag ends at 2050 and zeros fill the rest up to 2970, which is three
    // blocks of 990.
    std::string img = "123456"
                      "01"
                      "02"
                      "03"
                      "05"
                      "00";
    for (int k = 1; k <= 254; ++k) {
        char s[8];
        // Used entries are numbered from 100001, so entry 12 reads 100012 and shows its own
        // position; the others are six zeros.
        std::snprintf(s, sizeof s, "%06d", k <= registers ? 100000 + k : 0);
        img += s;
    }
    for (int k = 1; k <= 254; ++k) {
        char s[4];
        // Only two digits are available, so the number wraps at 100.
        std::snprintf(s, sizeof s, "%02d", k <= registers ? k % 100 : 0);
        img += s;
    }
    img += "01";
    img.resize(2970, '0');
    return img;
}

TEST_F(Sharp600TablesTest, InlinePresetJoinsThreeBlocks) {
    tEcrPrgSharp600& ip = Prg("tEcrPrgSharp600InlinePreset");
    const std::string img = InlineImage(12);
    // The cuts ignore field limits: register 163 starts at 988 and runs across the first one at
    // 990. The blocks therefore have to be joined before the fields are taken out.
    ReceiveBlocks(ip, {HeaderBlock(), DataBlock(img.substr(0, 990), true),
                       DataBlock(img.substr(990, 990), true), DataBlock(img.substr(1980, 990), true)});
    TTable& t = ip.OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("IP Address High").AsInteger(), 123456);
    EXPECT_EQ(t.FieldByName("Self Terminal Num").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Mstr Terminal Num").AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("Bckp Mstr Term Num").AsInteger(), 3);
    // The flags come from the 05 in the image, binary 0101, so two of these four are set.
    EXPECT_TRUE(t.FieldByName("Retry").AsBoolean());
    EXPECT_FALSE(t.FieldByName("Look Up").AsBoolean());
    EXPECT_TRUE(t.FieldByName("Positive").AsBoolean());
    EXPECT_FALSE(t.FieldByName("Negative").AsBoolean());
    // Each register field holds ten entries of six digits. Entries 11 and 12 open Register 2, and
    // since 254 is 25 times 10 plus 4, Register 26 holds only four entries, or 24 characters.
    EXPECT_EQ(t.FieldByName("Register 1").AsString(),
              "100001100002100003100004100005100006100007100008100009100010");
    EXPECT_EQ(t.FieldByName("Register 2").AsString().substr(0, 18), "100011100012000000");
    EXPECT_EQ(t.FieldByName("Register 26").AsString(), std::string(24, '0'));
    // Terminals are stored with three digits although the image has two, so 01 becomes 001. Ten
    // fill a field, and the last four take 12 characters.
    EXPECT_EQ(t.FieldByName("Terminal 1").AsString(), "001002003004005006007008009010");
    EXPECT_EQ(t.FieldByName("Terminal 26").AsString().size(), 12u);
    EXPECT_TRUE(t.FieldByName("Exec End Flag").AsBoolean());
    // Entries are counted from 1 across all register fields: 12 is the second in Register 2, and
    // 254 the last in Register 26.
    EXPECT_EQ(tEcrPrgSharp600InlinePreset::RegisterEntry(t, 12), "100012");
    EXPECT_EQ(tEcrPrgSharp600InlinePreset::RegisterEntry(t, 13), "000000");
    EXPECT_EQ(tEcrPrgSharp600InlinePreset::RegisterEntry(t, 254), "000000");
}

TEST_F(Sharp600TablesTest, InlinePresetOfTwoBlocksWritesNoRow) {
    tEcrPrgSharp600& ip = Prg("tEcrPrgSharp600InlinePreset");
    const std::string img = InlineImage(3);
    ReceiveBlocks(
        ip, {HeaderBlock(), DataBlock(img.substr(0, 990), true), DataBlock(img.substr(990, 990), true)});
    // An incomplete image leaves no row at all, not even the row of zeros that a new table starts
    // with.
    EXPECT_EQ(ip.OpenPrgTable().RecordCount(), 0);
}

TEST_F(Sharp600TablesTest, NewInlinePresetHasOneRowOfZeros) {
    TTable& t = Prg("tEcrPrgSharp600InlinePreset").OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("IP Mask Address").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("IP Address High").AsInteger(), 0);
    EXPECT_TRUE(t.FieldByName("Register 1").IsNull() || t.FieldByName("Register 1").AsString().empty());
    // 26 register fields, 26 terminal fields and the ten single fields named in these tests make
    // 62.
    ASSERT_EQ(t.FieldCount(), 62);
}

} // namespace
} // namespace ecr
