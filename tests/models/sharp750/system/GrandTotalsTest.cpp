// The grand-total and Z-counter tables: their record images, their new
// tables, and the consolidated totals written into the latest consolidated
// transaction poll of the table of all polls.
#include "core/framework/AllPolls.h"
#include "core/framework/Globals.h"
#include "models/sharp750/EcrPrgSharp750GT.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"
#include "tests/models/sharp750/system/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ecr {
namespace {

using test::EncodeCurrent;
using test::ReceiveBlock;
using test::Sharp750Test;

// A 3300-like owner: only its class name counts here.
class tEcrSharp3300Probe : public test::tEcrSharpTestWide {};

// Builds a 70-character image: three totals of 14 characters each fill offsets 0 to 41, and 28
// sevens fill the rest. The filler is not zero, so a total read from beyond its place would show
// up as a wrong value.
std::string GtImage(const std::string& gt1, const std::string& gt2, const std::string& gt3) {
    return gt1 + gt2 + gt3 + std::string(28, '7');
}

class GrandTotalsTest : public Sharp750Test {
protected:
    tEcrPrg& Prg(const char* cls) { return *model.FindPrgByClass(cls); }
    tEcrSharp750RAC1B model;
};

TEST_F(GrandTotalsTest, TotalsDecodeWithOnlyDNegative) {
    struct Case {
        const char* image;
        double value;
    };
    // Each total is 13 digits of hundredths followed by a sign character: 12345 and "D" make
    // -123.45, while "B" and "0" both leave it positive. Thirteen nines give the largest value,
    // 99999999999.99.
    const Case cases[] = {
        {"0000000012345D", -123.45},        {"0000000012345B", 123.45}, {"00000000123450", 123.45},
        {"99999999999990", 99999999999.99}, {"00000000000000", 0},
    };
    for (const char* cls : {"tEcrPrgSharp750GTCurnt", "tEcrPrgSharp750GTCnsldt"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(cls) + " " + c.image);
            // The second and third totals stay fixed at one hundredth, plus and minus, so a shift
            // between neighbouring totals is noticed.
            ReceiveBlock(Prg(cls), GtImage(c.image, "00000000000010", "0000000000001D"));
            TTable& t = Prg(cls).OpenPrgTable();
            // The same table receives all five images in turn and must replace its record each
            // time, not add one.
            ASSERT_EQ(t.RecordCount(), 1);
            EXPECT_DOUBLE_EQ(t.FieldByName("GT 1").AsFloat(), c.value);
            EXPECT_DOUBLE_EQ(t.FieldByName("GT 2").AsFloat(), 0.01);
            EXPECT_DOUBLE_EQ(t.FieldByName("GT 3").AsFloat(), -0.01);
        }
}

// Encoding (never sent) writes 13 digits and "D" or "0", leaving 42 to 69 alone.
TEST_F(GrandTotalsTest, TotalsEncodeAsSignedDigits) {
    tEcrPrg& prg = Prg("tEcrPrgSharp750GTCurnt");
    TTable& t = prg.OpenPrgTable();
    t.First();
    t.Edit();
    t.FieldByName("GT 1").SetAsFloat(-123.45);
    // In binary floating point 1.15 times 100 falls just below 115, so the encoder has to round;
    // cutting off the fraction would write 114.
    t.FieldByName("GT 2").SetAsFloat(1.15);
    // Zero takes the sign character "0", not "D".
    t.FieldByName("GT 3").SetAsFloat(0);
    t.Post();
    EXPECT_EQ(EncodeCurrent(prg), "0000000012345D"
                                  "00000000001150"
                                  "00000000000000" +
                                      std::string(28, '0'));
}

TEST_F(GrandTotalsTest, NewTablesHoldOneRecord) {
    for (const char* cls : {"tEcrPrgSharp750GTCurnt", "tEcrPrgSharp750GTCnsldt"}) {
        TTable& t = Prg(cls).OpenPrgTable();
        ASSERT_EQ(t.RecordCount(), 1) << cls;
        t.First();
        for (const char* f : {"GT 1", "GT 2", "GT 3"}) {
            // A new total is a stored zero, not an empty field; AsFloat alone could not show the
            // difference.
            EXPECT_FALSE(t.FieldByName(f).IsNull()) << cls << " " << f;
            EXPECT_EQ(t.FieldByName(f).AsFloat(), 0) << cls << " " << f;
        }
    }
    TTable& z = Prg("tEcrPrgSharp750ZCounts").OpenPrgTable();
    ASSERT_EQ(z.RecordCount(), 1);
    z.First();
    // The counters differ from the totals here: their new record exists, but all its fields are
    // empty.
    for (int i = 0; i < z.FieldCount(); ++i)
        EXPECT_TRUE(z.Fields(i).IsNull()) << z.Fields(i).FieldName();
}

// Twelve four-digit counters mapped by position.
TEST_F(GrandTotalsTest, ZCountersDecodeByPosition) {
    const char* names[] = {
        "Transaction Z1", "Cons Trans Z1",  "Server",        "Hourly", "PLU",           "GLU",
        "Drive Thru",     "Transaction Z2", "Cons Trans Z2", "Daily",  "Department Z1", "Department Z2"};
    std::string image;
    // Gives twelve different four-digit groups, so swapped counters are noticed: 1001, 2112 and so
    // on to 9889, then 11000 cut to 1100, 12111 to 1211 and 13222 to 1322.
    for (int i = 0; i < 12; ++i)
        image += std::to_string(1001 + 1111 * i).substr(0, 4);
    ASSERT_EQ(image.size(), 48u);
    tEcrPrg& prg = Prg("tEcrPrgSharp750ZCounts");
    ReceiveBlock(prg, image);
    TTable& t = prg.OpenPrgTable();
    ASSERT_EQ(t.FieldCount(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(t.Fields(i).FieldName(), names[i]);
        // Counter i starts at character 4 * i, so the last one, i = 11, reads characters 44 to 47.
        EXPECT_EQ(t.Fields(i).AsInteger(), std::stoi(image.substr(static_cast<size_t>(4 * i), 4)))
            << names[i];
    }
    // The counters use the whole image, so encoding the decoded record gives back the same 48
    // characters.
    EXPECT_EQ(EncodeCurrent(prg), image);
}

TEST_F(GrandTotalsTest, CapabilitiesReceiveAndMaintainOnly) {
    for (const char* cls : {"tEcrPrgSharp750GTCurnt", "tEcrPrgSharp750GTCnsldt", "tEcrPrgSharp750ZCounts"}) {
        const tEcrPrgCapSet caps = Prg(cls).PrgCapSet();
        EXPECT_TRUE(caps.Contains(EcrPrgReceive)) << cls;
        EXPECT_TRUE(caps.Contains(EcrPrgMaint)) << cls;
        // With no send capability, the encoding is reached in these tests only through
        // EncodeCurrent.
        EXPECT_FALSE(caps.Contains(EcrPrgSend)) << cls;
    }
}

// ---- consolidated totals into the transaction report -------------------------

class ConsolidatedTotalsTest : public Sharp750Test {
protected:
    // Creates an empty table of all polls in the data directory of the test, where receiving the
    // consolidated totals looks for it. The fields have to be defined before the table is created
    // and opened.
    void SetUp() override {
        Sharp750Test::SetUp();
        allPolls.SetDatabaseName(GetDataAlias());
        allPolls.SetTableName("AllPolls.DB");
        DefineAllPollsTable(allPolls);
        allPolls.CreateTable();
        allPolls.Open();
    }
    void TearDown() override {
        allPolls.Close();
        Sharp750Test::TearDown();
    }

    // Adds a row of all polls; answers its poll id.
    int AddPoll(const std::string& rptClass, bool marked) {
        allPolls.Append();
        allPolls.FieldByName("EcrRptClass").SetAsString(rptClass);
        allPolls.FieldByName("Report Name").SetAsString("Transaction");
        // This value marks a poll as waiting for the totals. Other rows keep the field empty,
        // which is the difference Marked looks at.
        if (marked)
            allPolls.FieldByName("Misc Info 2").SetAsInteger(-13);
        allPolls.Post();
        // The id is not set above; it is read from the new row once that row is posted.
        return allPolls.FieldByName("Poll Id").AsInteger();
    }
    bool Marked(int pollId) {
        // Locate also moves the cursor of the shared table to the poll it finds.
        EXPECT_TRUE(allPolls.Locate("Poll Id", {pollId}));
        return !allPolls.FieldByName("Misc Info 2").IsNull();
    }

    // The report table with `rows` rows of each poll, "Amount" 1000 + label.
    void MakeReport(const std::string& cls, const std::vector<int>& polls, int rows) {
        TTable r;
        r.SetDatabaseName(GetDataAlias());
        r.SetTableName(cls);
        TTableDef def{{},
                      {{"Poll Id", pxLongInt},
                       {"Label", pxLongInt},
                       {"Function", pxLongInt},
                       {"Desc", pxAlpha, 30},
                       {"Amount", pxMoney},
                       {"Quantity", pxNumber}},
                      {PrimaryIndex(2)}};
        FillTableDefs(def, r.FieldDefs(), r.IndexDefs());
        r.CreateTable();
        r.Open();
        for (int poll : polls)
            for (int label = 1; label <= rows; ++label) {
                r.Append();
                r.FieldByName("Poll Id").SetAsInteger(poll);
                r.FieldByName("Label").SetAsInteger(label);
                // Amounts from 1001 upward differ from the totals the tests send, so an untouched
                // row can be told from a written one.
                r.FieldByName("Amount").SetAsFloat(1000 + label);
                r.Post();
            }
        // The table is closed again so that the receive under test opens it for itself.
        r.Close();
    }
    // "Amount" of the poll's rows in key order.
    std::vector<double> Amounts(const std::string& cls, int poll) {
        TTable r;
        r.SetDatabaseName(GetDataAlias());
        r.SetTableName(cls);
        r.Open();
        std::vector<double> amounts;
        for (r.First(); !r.Eof(); r.Next())
            if (r.FieldByName("Poll Id").AsInteger() == poll)
                amounts.push_back(r.FieldByName("Amount").AsFloat());
        r.Close();
        return amounts;
    }
    // Takes any owner, so the same block can be received by the 750 and by the 3300-like model.
    void ReceiveTotals(tEcr& owner, const std::string& gt1, const std::string& gt2, const std::string& gt3,
                       int extra = 0) {
        ReceiveBlock(*owner.FindPrgByClass("tEcrPrgSharp750GTCnsldt"), GtImage(gt1, gt2, gt3), extra);
    }

    tEcrSharp750RAC1B model;
    TTable allPolls;
};

TEST_F(ConsolidatedTotalsTest, TotalsLandInTheMarkedPollOnce) {
    // Four polls are added and only the second has both the right report class and the mark. The
    // two later ones, one of another class and one unmarked, have to be passed over.
    const int other = AddPoll("tEcrRptSharp750Trans", false);
    const int target = AddPoll("tEcrRptSharp750Trans", true);
    AddPoll("tEcrRptSharp750Dept", true); // another report class
    AddPoll("tEcrRptSharp750Trans", false);
    MakeReport("tEcrRptSharp750Trans", {other, target}, 5);

    ReceiveTotals(model, "00000000123450", "0000000000100D", "00000000000000");
    // Rows 1 to 3 take the three totals in order, with "0000000000100D" becoming -1.00; rows 4 and
    // 5 keep their amounts.
    EXPECT_EQ(Amounts("tEcrRptSharp750Trans", target), (std::vector<double>{123.45, -1.00, 0, 1004, 1005}));
    EXPECT_EQ(Amounts("tEcrRptSharp750Trans", other), (std::vector<double>{1001, 1002, 1003, 1004, 1005}));
    // The mark is cleared once it is used, and that is why the second receive below changes
    // nothing.
    EXPECT_FALSE(Marked(target));
    // The table keeps its own copy of the totals.
    TTable& gt = model.FindPrgByClass("tEcrPrgSharp750GTCnsldt")->OpenPrgTable();
    EXPECT_DOUBLE_EQ(gt.FieldByName("GT 1").AsFloat(), 123.45);

    // A second receive finds no marked poll.
    ReceiveTotals(model, "00000000099999", "00000000099999", "00000000099999");
    EXPECT_EQ(Amounts("tEcrRptSharp750Trans", target), (std::vector<double>{123.45, -1.00, 0, 1004, 1005}));
}

// The last row and the eight before it are looked at, not a tenth.
TEST_F(ConsolidatedTotalsTest, OnlyTheLastNineRowsAreSearched) {
    // Eight later polls leave the target ninth from the end, within reach; nine make it the tenth,
    // out of reach.
    for (int later : {8, 9}) {
        SCOPED_TRACE(later);
        // Polls left from the first pass would otherwise count towards the nine rows.
        allPolls.EmptyTable();
        const int target = AddPoll("tEcrRptSharp750Trans", true);
        for (int i = 0; i < later; ++i)
            AddPoll("tEcrRptSharp750Trans", false);
        MakeReport("tEcrRptSharp750Trans", {target}, 3);
        ReceiveTotals(model, "00000000001000", "00000000002000", "00000000003000");
        if (later == 8) {
            EXPECT_EQ(Amounts("tEcrRptSharp750Trans", target), (std::vector<double>{1, 2, 3}));
            EXPECT_FALSE(Marked(target));
        } else {
            EXPECT_EQ(Amounts("tEcrRptSharp750Trans", target), (std::vector<double>{1001, 1002, 1003}));
            // A poll that was not reached keeps its mark as well as its amounts.
            EXPECT_TRUE(Marked(target));
        }
    }
}

TEST_F(ConsolidatedTotalsTest, A3300OwnerWritesItsReportFromTheSecondRow) {
    tEcrSharp3300Probe wide;
    AddPair(wide); // any table, so that the model has a list
    // The model takes over ownership of the table object; the totals class is the 750's own, so
    // only the owner differs.
    wide.AddPrg(std::make_unique<tEcrPrgSharp750GTCnsldt>());
    const int target = AddPoll("tEcrRptSharp3300Trans", true);
    // Added later and marked, but of the 750's class, so a search that ignored the owner would
    // stop here first.
    AddPoll("tEcrRptSharp750Trans", true);
    MakeReport("tEcrRptSharp3300Trans", {target}, 5);
    ReceiveTotals(wide, "00000000001000", "00000000002000", "00000000003000", 2);
    // Row 1 stays as it was and the totals go to rows 2 to 4, one row lower than for the 750.
    EXPECT_EQ(Amounts("tEcrRptSharp3300Trans", target), (std::vector<double>{1001, 1, 2, 3, 1005}));
    EXPECT_FALSE(Marked(target));
}

TEST_F(ConsolidatedTotalsTest, MissingReportRowsOnlyClearTheMark) {
    const int target = AddPoll("tEcrRptSharp750Trans", true);
    // The report has rows only for the next poll id, so the marked poll is found but has no rows
    // to write to.
    MakeReport("tEcrRptSharp750Trans", {target + 1}, 3);
    ReceiveTotals(model, "00000000001000", "00000000002000", "00000000003000");
    EXPECT_FALSE(Marked(target));
    // The rows of the other poll must not be taken in place of the missing ones.
    EXPECT_EQ(Amounts("tEcrRptSharp750Trans", target + 1), (std::vector<double>{1001, 1002, 1003}));
}

TEST_F(ConsolidatedTotalsTest, WithoutTheTableOfAllPollsOnlyTheTotalsAreKept) {
    // The table is closed before it is deleted.
    allPolls.Close();
    allPolls.DeleteTable();
    ReceiveTotals(model, "00000000001000", "00000000002000", "00000000003000");
    TTable& gt = model.FindPrgByClass("tEcrPrgSharp750GTCnsldt")->OpenPrgTable();
    EXPECT_DOUBLE_EQ(gt.FieldByName("GT 3").AsFloat(), 3);
    // Receiving must not create the missing table as a side effect.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "AllPolls.DB"));
    allPolls.CreateTable(); // for TearDown
    allPolls.Open();
}

} // namespace
} // namespace ecr
