// The 550 cashier and transaction reports: sections, names from the model's
// tables, the grand-total rows and the range code.
#include "tests/models/sharp550/Sharp550TestSupport.h"

#include "models/sharp550/Sharp550TransRpts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ecr::test {
namespace {

// A 20-character line: code, amount in hundredths (signed), quantity (signed).
std::string Line(const char* code, const char* amount9, char sign, const char* qty5) {
    // The parts must add up to 20 characters: 4 for the code, 9 for the amount, 1 for its sign, 5
    // for the quantity and the closing 0 as the quantity's sign. A D as sign makes the amount
    // negative, so 000000200 with D reads as -2.
    return std::string(code) + amount9 + sign + qty5 + "0";
}

// Fixture with texts for just three numbers, 1, 10 and 50, which belong to codes 1201, 2001 and
// 7001. Lines with other codes are expected to have an empty descriptor.
class Sharp550TransRptTest : public Sharp550Test {
protected:
    void SetUp() override {
        Sharp550Test::SetUp();
        SetRows(Prg("tEcrPrgSharp550TransText"), {{{"Number", "1"}, {"Text", "CASHIER"}},
                                                  {{"Number", "10"}, {"Text", "TAXABLE1"}},
                                                  {{"Number", "50"}, {"Text", "CASH"}}});
    }
    // Stores the register set in option 7 before decoding, so the blocks are read under the
    // selection they were polled with. Bit 0 is the default; the cashier tests pass 4, which is
    // bit 2.
    void Poll(tEcrRpt& rpt, const std::vector<std::string>& blocks, int regs = 1) {
        rpt.Opts[7] = regs;
        Decode(rpt, blocks);
    }
};

// A text number is the code's place in the table, counted from 1, so the last of the 83 entries
// gives 83. Zero is kept for a code that is not in the table, such as 1500.
TEST(Sharp550TransCodes, TextNumbersFollowTheCodeTable) {
    EXPECT_EQ(Sharp550TransCodes().size(), 83u);
    EXPECT_EQ(Sharp550TransTextNumber(0x1201), 1);
    EXPECT_EQ(Sharp550TransTextNumber(0x2001), 10);
    EXPECT_EQ(Sharp550TransTextNumber(0x7001), 50);
    EXPECT_EQ(Sharp550TransTextNumber(0x7100), 83);
    EXPECT_EQ(Sharp550TransTextNumber(0x1500), 0);
}

TEST_F(Sharp550TransRptTest, BothReportsAreListedByTheModel) {
    EXPECT_EQ(model->RptCount(), 8);
    auto& cashier = Rpt<tEcrRptSharp550CashrTotal>();
    auto& trans = Rpt<tEcrRptSharp550TranactnTotal>();
    EXPECT_EQ(cashier.RptName(), "Cashier");
    EXPECT_EQ(cashier.RptCode(), 66);
    EXPECT_EQ(cashier.GetRjeCode(), "50");
    EXPECT_EQ(trans.RptName(), "Transaction Totalizer");
    EXPECT_EQ(trans.RptCode(), 33);
    EXPECT_EQ(trans.GetMaxRecsInBlk(), 12);
    EXPECT_EQ(trans.GetQrClass(), "TQrEcrRptSharp550Trans");
    cashier.FieldWidth[15] = 16;
    EXPECT_EQ(cashier.PrgRecSize(), 36);
}

// The lines carry no cashier number. Each line with code 1201 opens the next section, and the
// section's ordinal serves as cashier number and as key for the name in the cashier table.
TEST_F(Sharp550TransRptTest, CashierSectionsAreCountedAndNamedByTheirOrdinal) {
    SetRows(Prg("tEcrPrgSharp550CshrPreset"),
            {{{"Cashier Num", "1"}, {"Descriptor", "ANNE"}}, {{"Cashier Num", "2"}, {"Descriptor", "BOB"}}});
    auto& cashier = Rpt<tEcrRptSharp550CashrTotal>();
    const std::string block =
        Line("1201", "000000100", '0', "00001") + Line("2001", "000001234", '0', "00002") +
        Line("1201", "000000200", 'D', "00003") + Line("2001", "000000050", '0', "00004") +
        Line("1500", "000000001", '0', "00005");
    Poll(cashier, {HeaderFrame(0x42, {}), DataFrame(5, block)}, 4);
    const std::string poll = std::to_string(cashier.PollId);
    // Labels are the hex codes in decimal: 1201 is 4609, 2001 is 8193 and 1500 is 5376. Amounts
    // are hundredths, so 1234 gives 12.34. The line with code 1500 has no text but is kept, under
    // the section that was open. The reading starts with a row holding nothing but the poll id.
    EXPECT_EQ(
        RptRows(cashier,
                {"Poll Id", "Cashier", "Cashier Name", "Trans Label", "Descriptor", "Amount", "Quantity"}),
        (std::vector<std::string>{poll + "||||||", poll + "|1|ANNE|4609|CASHIER|1|1",
                                  poll + "|1|ANNE|8193|TAXABLE1|12.34|2", poll + "|2|BOB|4609|CASHIER|-2|3",
                                  poll + "|2|BOB|8193|TAXABLE1|0.5|4", poll + "|2|BOB|5376||0.01|5"}));

    // A second reading counts its cashiers from the start; a section without a row has no name.
    Poll(cashier,
         {HeaderFrame(0x42, {}),
          DataFrame(3, Line("1201", "000000100", '0', "00001") + Line("1201", "000000100", '0', "00001") +
                           Line("1201", "000000100", '0', "00001"))},
         4);
    const std::string second = std::to_string(cashier.PollId);
    const auto rows = RptRows(cashier, {"Poll Id", "Cashier", "Cashier Name"});
    // Counting back from the end finds the new sections whether or not rows of the first reading
    // are returned too. Each section here is one line, so the last three rows are cashiers 1 to 3.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[rows.size() - 3], second + "|1|ANNE");
    EXPECT_EQ(rows.back(), second + "|3|");
}

// An empty set, or one containing bit 0, gives no code, even when other bits are set as in 1 | 4.
// Bit 2 alone gives 0101. Other sets without bit 0 give 0008, also when bit 2 is joined by
// another, as in 4 | 8.
TEST_F(Sharp550TransRptTest, CashierRangeCodeFollowsTheSelectedRegisters) {
    struct Case {
        int set;
        const char* code;
    };
    const Case cases[] = {{0, ""},     {1, ""},         {1 | 4, ""}, {2, "0008"},
                          {4, "0101"}, {4 | 8, "0008"}, {8, "0008"}, {1 << 17, "0008"}};
    auto& cashier = Rpt<tEcrRptSharp550CashrTotal>();
    for (const Case& c : cases) {
        cashier.Opts[7] = c.set;
        EXPECT_EQ(cashier.GetCode3(), c.code) << c.set;
    }
}

// The cashier report groups by cashier, name, label and descriptor and sums amount and quantity;
// the poll id is in none of the lists, so it cannot keep equal lines apart. A null group list
// means that a report has no such grouping, which is why the pointer is checked before it is read.
TEST_F(Sharp550TransRptTest, OnlyTheCashierReportIsConsolidatedByItsLists) {
    auto& cashier = Rpt<tEcrRptSharp550CashrTotal>();
    ASSERT_NE(cashier.SQLGroupList(), nullptr);
    EXPECT_EQ(*cashier.SQLGroupList(),
              (std::vector<std::string>{"Cashier", "Cashier Name", "Trans Label", "Descriptor"}));
    EXPECT_EQ(*cashier.SQLFieldsList(), (std::vector<std::string>{"Cashier", "Trans Label", "Descriptor",
                                                                  "Cashier Name", "Amount", "Quantity"}));
    EXPECT_EQ(*cashier.SQLSumFieldsList(), (std::vector<std::string>{"Amount", "Quantity"}));
    EXPECT_EQ(Rpt<tEcrRptSharp550TranactnTotal>().SQLGroupList(), nullptr);
}

// Four grand-total rows, labelled 1 to 4, come before the polled lines. They are taken from one of
// two tables, picked by parameter 4 of S-mode setting 920: a missing row or 0 means current, 3
// means consolidated.
TEST_F(Sharp550TransRptTest, TransactionReadingOpensWithItsGrandTotals) {
    SetRows(Prg("tEcrPrgSharp550CurrentGT"),
            {{{"GT 1", "10.5"}, {"GT 2", "20"}, {"GT 3", "30"}, {"Train GT", "4"}}});
    SetRows(Prg("tEcrPrgSharp550ConsolidationGT"),
            {{{"GT 1", "100"}, {"GT 2", "200"}, {"GT 3", "300"}, {"Train GT", "40"}}});
    struct Case {
        const char* param4; // of S-mode setting 920; nullptr: no such row
        const char* label;
        const char* amounts[4];
    };
    const Case cases[] = {
        {nullptr, "Current", {"10.5", "20", "30", "4"}},
        {"0", "Current", {"10.5", "20", "30", "4"}},
        {"3", "Consolidated", {"100", "200", "300", "40"}},
    };
    auto& trans = Rpt<tEcrRptSharp550TranactnTotal>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Setting 902 also has a non-zero parameter 4, so a lookup that took the wrong row would
        // pick the consolidated totals in the first two cases.
        std::vector<TFieldValues> smode = {{{"Number", "902"}, {"Param 4", "1"}}};
        if (c.param4)
            smode.push_back({{"Number", "920"}, {"Param 4", c.param4}});
        SetRows(Prg("tEcrPrgSharp550SModeOptions"), smode);
        // A line with code 7001, then eleven codes without a text.
        std::string block2 = Line("7001", "000000100", '0', "00001");
        // The index runs into the letters, giving codes 6001 to 600B. With the 7001 line that
        // makes twelve, the most a block takes, so the next line needs a second block.
        for (int i = 1; i < 12; ++i)
            block2 += Line(("600" + std::string(1, "0123456789AB"[i])).c_str(), "000000100", '0', "00001");
        Poll(trans, {HeaderFrame(0x21, {}), DataFrame(12, block2, false),
                     DataFrame(1, Line("9999", "000000100", 'D', "00001"))});
        const std::string poll = std::to_string(trans.PollId);
        std::vector<std::string> expected = {poll + "||||"};
        const char* endings[] = {" GT 1", " GT 2", " GT 3", " Training GT"};
        for (int i = 0; i < 4; ++i)
            // The descriptor column keeps sixteen characters ("Consolidated Tra").
            expected.push_back(poll + "|" + std::to_string(i + 1) + "|" +
                               (std::string(c.label) + endings[i]).substr(0, 16) + "|" + c.amounts[i] + "|");
        expected.push_back(poll + "|28673|CASH|1|1");
        for (int i = 1; i < 12; ++i)
            expected.push_back(poll + "|" + std::to_string(0x6000 + i) + "||1|1");
        expected.push_back(poll + "|39321||-1|1");
        // The poll row and the four totals keep their places; the rest is put in numeric label
        // order, because 7001 (28673) was added before 6001 (24577). The conversion starts after
        // the poll id and stops at the next bar.
        std::sort(expected.begin() + 5, expected.end(), [](const std::string& a, const std::string& b) {
            return std::stoi(a.substr(a.find('|') + 1)) < std::stoi(b.substr(b.find('|') + 1));
        });
        std::vector<std::string> rows;
        // The same report is polled once per case, so rows of other polls are filtered out. The
        // bar in the prefix keeps poll 1 from matching poll 10.
        for (const std::string& row :
             RptRows(trans, {"Poll Id", "Trans Label", "Descriptor", "Amount", "Quantity"}))
            if (row.rfind(poll + "|", 0) == 0)
                rows.push_back(row);
        EXPECT_EQ(rows, expected);
        // Both outcomes pass: no table object at all, or one that is no longer active.
        tEcrPrg& source = Prg(c.param4 && std::string(c.param4) != "0" ? "tEcrPrgSharp550ConsolidationGT"
                                                                       : "tEcrPrgSharp550CurrentGT");
        EXPECT_FALSE(source.Table() && source.Table()->Active())
            << "the source is closed after its four rows";
    }
}

} // namespace
} // namespace ecr::test
