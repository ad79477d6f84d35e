// What the 450 reads of tables of its own: the query answers over the item
// tables and reports, the transaction texts and the hourly mode of the presets.
#include "core/framework/AllPolls.h"
#include "core/framework/Globals.h"
#include "models/sharp450/EcrPrgSharp450.h"
#include "models/sharp450/EcrRptSharp450.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"

#include <gtest/gtest.h>

namespace ecr {

namespace test {
namespace {

class Sharp450Queries : public Sharp450Test {
protected:
    void SetUp() override {
        RegisterSharp450();
        Sharp450Test::SetUp();
    }
};

// The first line of the answer is the number of item lines after it, PLUs and UPC items together:
// one PLU and two UPC items give "3". Each item line holds code, descriptor and price, parted by
// tabs.
TEST_F(Sharp450Queries, PLUListAddsTheUpcItemsToTheCount) {
    SetRows(Prg("tEcrPrgSharp450PLU"), {{{"PLU Code", "12"}, {"Descriptor", "COLA"}, {"Price", "1.5"}}});
    SetRows(Prg("tEcrPrgSharp450UPCEAN"),
            {{{"UPCEAN Code", "4901234567894"}, {"Descriptor", "TEA"}, {"Price", "2.25"}},
             {{"UPCEAN Code", "1234"}, {"Descriptor", "GUM"}, {"Price", "0"}}});
    std::vector<std::string> answer;
    model->GetPLUList(answer);
    // The UPC items follow the PLU in order of their codes, so 1234 comes first although it was
    // stored second. Prices are written with two decimals, 1.5 as "1.50" and 0 as "0.00".
    EXPECT_EQ(answer, (std::vector<std::string>{"3", "12\tCOLA\t1.50", "1234\tGUM\t0.00",
                                                "4901234567894\tTEA\t2.25"}));
    // The same vector is passed again, so this also shows that a query replaces the earlier answer
    // instead of adding to it.
    SetRows(Prg("tEcrPrgSharp450UPCEAN"), {});
    model->GetPLUList(answer);
    EXPECT_EQ(answer, (std::vector<std::string>{"1", "12\tCOLA\t1.50"}));
}

TEST_F(Sharp450Queries, UpcPollListsTheFirstLevelOnly) {
    tEcrRpt& rpt = Rpt("tEcrRptSharp450UPCEAN");
    OpenAllPolls(rpt);
    TTable& all = dmAllPolls().tblAllPolls;
    all.Append();
    all.FieldByName("EcrRptClass").SetAsString(rpt.ClassName());
    all.FieldByName("Report Name").SetAsString("UPC By Department");
    all.Post();
    // The id has to be read after Post and before Close; it ties the report rows below to this
    // poll and is what the query is asked for.
    const int poll = all.FieldByName("Poll Id").AsInteger();
    all.Close();
    TTable t;
    rpt.OpenRptTable(t);
    const std::vector<std::vector<std::string>> rows = {
        {"4901234567894", "1", "2", "4.5"}, {"4901234567894", "2", "1", "3"}, {"55", "1", "0.5", "1.25"}};
    for (const auto& r : rows) {
        t.Append();
        t.FieldByName("Poll Id").SetAsInteger(poll);
        t.FieldByName("UPCEAN").SetAsString(r[0]);
        t.FieldByName("Level").SetAsString(r[1]);
        t.FieldByName("Quantity").SetAsString(r[2]);
        t.FieldByName("Amount").SetAsString(r[3]);
        t.Post();
    }
    t.Close();
    std::vector<std::string> answer;
    model->GetPLUPoll(answer, std::to_string(poll));
    // The answer is flat: the number of items, then five values for each, beginning with code,
    // quantity and amount. The second row of 4901234567894 has level 2 and is left out, so its
    // quantity stays 2 and is not summed to 3.
    EXPECT_EQ(answer, (std::vector<std::string>{"2", "55", "0.5", "1.25", "0", "0", "4901234567894", "2",
                                                "4.5", "0", "0"}));
}

TEST_F(Sharp450Queries, TransactionTakesTheRegistersTextOfThePosition) {
    SetRows(Prg("tEcrPrgSharp450TransactionText"), {{{"Number", "9"}, {"Descriptor", "NET ONE"}}});
    tEcrRpt& rpt = Rpt("tEcrRptSharp450Transaction");
    // Each record is 20 hex digits, and the first four are the label: 3001 is 12289 and 4000 is
    // 16384. The two records become the last two of the six rows.
    Decode(rpt, {ReceivedHeader(33, 1, 2, {2}), ReceivedData(2, "3001"
                                                                "0000000100"
                                                                "000010"
                                                                "4000"
                                                                "0000000200"
                                                                "000020")});
    const auto rows = RptRows(rpt, {"Label", "Descriptor"});
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[4], "12289|NET ONE");
    EXPECT_EQ(rows[5], "16384|REFUND"); // no text of position 48: the code table's label
}

TEST_F(Sharp450Queries, HourlyFollowsThePresetsMode) {
    SetRows(Prg("tEcrPrgSharp450Preset"), {{{"Hourly Report Mem Type", "1"}}});
    tEcrRpt& rpt = Rpt("tEcrRptSharp450Hourly");
    // Slot 27 counts half hours from 1 in this mode: 26 half hours have passed before it, which is
    // 13:00, hence "1:00 - 1:30 PM".
    Decode(rpt, {ReceivedHeader(97, 1, 1, {1}), ReceivedData(2, "27"
                                                                "0000010000"
                                                                "000030")});
    EXPECT_EQ(RptRows(rpt, {"Hour", "Descriptor"}), std::vector<std::string>{"27|1:00 - 1:30 PM"});
}

} // namespace
} // namespace test
} // namespace ecr
