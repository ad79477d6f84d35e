// The 600's department, PLU/UPC, dynamic UPC and stock reports: their
// constants, and their records decoded from sample blocks into rows.
#include "models/sharp600/EcrRptSharp600Checks.h"
#include "models/sharp600/EcrRptSharp600Depts.h"
#include "models/sharp600/EcrRptSharp600Items.h"
#include "models/sharp600/EcrRptSharp600People.h"
#include "models/sharp600/EcrRptSharp600TLog.h"
#include "tests/models/sharp600/reports/Rpt600MoreSupport.h"

#include <gtest/gtest.h>

namespace ecr::test::rpt600 {
namespace {

using Lines = std::vector<std::string>;

// Every row is compared letter for letter, so a renamed class, form, printout or table must be
// changed here too. Table names don't simply follow class names: tEcrRptSharp600DeptMrkDwn uses
// tEcrRptSharp600DptMdn, and tEcrRptSharp600DynUpc uses tEcrRptSharp600DynUPC.
TEST_F(Rpt600MoreTest, ReportConstants) {
    struct Case {
        const char* cls;
        const char* name;
        int code;
        const char* rje;
        const char* code3;
        const char* opt;
        const char* qr;
        const char* table;
    };
    const Case cases[] = {
        {"tEcrRptSharp600CustSales1", "Customer Sales 1", 175, "85", "800000000000",
         "TfrmEcrRptOptSharp600NoArea1NoZero", "TQrEcrRptSharp600CustomerSales", "tEcrRptSharp600CustSales1"},
        {"tEcrRptSharp600CustSales", "Customer Sales 2", 175, "89", "800000000000",
         "TfrmEcrRptOptSharp600NoArea1NoZero", "TQrEcrRptSharp600CustomerSales", "tEcrRptSharp600CustSales"},
        {"tEcrRptSharp600Dept", "Department", 1, "10", "", "TfmEcrRptOptSharp600", "TQrEcrRptSharp750Dept",
         "tEcrRptSharp600Dept"},
        {"tEcrRptSharp600DeptGrp", "Department Group", 1, "13", "", "TfrmEcrRptOptSharp600NoZNoZero",
         "TQrEcrRptSharp600DeptGroup", "tEcrRptSharp600DeptGrp"},
        {"tEcrRptSharp600DeptMrkDwn", "Dept. Markdown", 2, "19", "", "TfrmEcrRptOptSharp600NoZNoZero",
         "TQrEcrRptSharp750DeptMrkDwn", "tEcrRptSharp600DptMdn"},
        {"tEcrRptSharp600DynUpc", "Dynamic UPC", 50, "69", "010001000180", "TfrmEcrRptOptSharp600NoInline",
         "TQrEcrRptSharp600UPC", "tEcrRptSharp600DynUPC"},
        {"tEcrRptSharp600DynUpcByDept", "Dynamic UPC By Dept", 50, "69", "", "TfrmEcrRptOptSharp600NoInline",
         "TQrEcrRptSharp600UPCByDept", "tEcrRptSharp600DynUpcByDept"},
        {"tEcrRptSharp600Glu", "GLU", 145, "80", "800000000000", "TfrmEcrRptOptSharp600NoArea2NoZero",
         "TQrEcrRptSharp600GLU", "tEcrRptSharp600Glu"},
        {"tEcrRptSharp600GluClsd", "GLU Closed", 146, "82", "800000000000",
         "TfrmEcrRptOptSharp600NoArea2NoZero", "TQrEcrRptSharp600GLUClsd", "tEcrRptSharp600GluClsd"},
        {"tEcrRptSharp600KeyCapture", "Key Capture", 169, "", "800000000000",
         "TfrmEcrRptOptSharp600NoArea1_2NoZNoZero", "TQrEcrRptSharp600KeyCapture",
         "tEcrRptSharp600KeyCapture"},
        {"tEcrRptSharp600Plu", "PLU/UPC", 17, "20", "010001000180", "TfrmEcrRptOptSharp600NoInline",
         "TQrEcrRptSharp600PLU", "tEcrRptSharp600Plu"},
        {"tEcrRptSharp600PluByDept", "PLU/UPC By Dept", 17, "20", "010001000180",
         "TfrmEcrRptOptSharp600NoInline", "TQrEcrRptSharp600PLUByDept", "tEcrRptSharp600PluByDept"},
        {"tEcrRptSharp600PluStck", "PLU/UPC Stock", 17, "24", "140000000000",
         "TfrmEcrRptOptSharp600NoInlineNoArea2NoZ", "TQrEcrRptSharp600PLUstk", "tEcrRptSharp600PluStck"},
        {"tEcrRptSharp600TLog", "T-LOG", 136, "", "", "TfrmEcrRptOptSharp600TLog", "TQrEcrRptSharp750TLog",
         "tEcrRptSharp600TLog"},
        {"tEcrRptSharp600Srvr", "Server", 82, "40", "", "TfrmEcrRptOptSharp600NoInlineNoZero",
         "TQrEcrRptSharp750Srvr", "tEcrRptSharp600Srvr"},
    };
    // The model holds 18 reports and the rows above cover 15 of them, so a new report changes this
    // count even when it gets no row.
    EXPECT_EQ(model->Rpts()->Count(), 18);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // The cast gives null when no report is found or when it is not a tEcrRptSharp600; the
        // assertion then ends the whole test, leaving the later rows unchecked.
        auto* rpt = dynamic_cast<tEcrRptSharp600*>(model->FindRptByClass(c.cls));
        ASSERT_NE(rpt, nullptr);
        EXPECT_EQ(rpt->ClassName(), c.cls);
        EXPECT_EQ(rpt->RptName(), c.name);
        EXPECT_EQ(rpt->RptCode(), c.code);
        EXPECT_EQ(rpt->GetRjeCode(), c.rje);
        EXPECT_EQ(rpt->GetCode3(), c.code3);
        // Joining the two codes proves in one comparison that both are empty.
        EXPECT_EQ(rpt->GetCode1() + rpt->GetCode4(), "");
        EXPECT_EQ(rpt->GetOptFrmClass(), c.opt);
        EXPECT_EQ(rpt->GetQrClass(), c.qr);
        EXPECT_EQ(rpt->TableName(), c.table);
    }
    EXPECT_EQ(Rpt<tEcrRptSharp600Plu>().Opts[8], 1);
    EXPECT_EQ(Rpt<tEcrRptSharp600DynUpcByDept>().Opts[8], 0);
}

// A reset poll counts in its own field of the Z-counter table.
TEST_F(Rpt600MoreTest, ZCountersOfTheReports) {
    // Each field holds a different value so that a wrong field shows in the result. The counter
    // returned is the stored value plus one: "Department Z1" holds 10 and gives 11.
    SetRows(
        "tEcrPrgSharp600ZCounts",
        {{{"Department Z1", "10"}, {"Department Z2", "20"}, {"PLU", "30"}, {"GLU", "40"}, {"Server", "50"}}});
    struct Case {
        const char* cls;
        int area;
        int expected;
    };
    // Area 1 moves the department report from "Department Z1" to "Department Z2", hence 21. PLU
    // and PLU by department share the "PLU" field. The last three reports give 0 even on a reset
    // poll.
    const Case cases[] = {
        {"tEcrRptSharp600Dept", 0, 11},   {"tEcrRptSharp600Dept", 1, 21},
        {"tEcrRptSharp600Plu", 1, 31},    {"tEcrRptSharp600PluByDept", 0, 31},
        {"tEcrRptSharp600Glu", 0, 41},    {"tEcrRptSharp600Srvr", 0, 51},
        {"tEcrRptSharp600DeptGrp", 0, 0}, {"tEcrRptSharp600PluStck", 0, 0},
        {"tEcrRptSharp600GluClsd", 0, 0},
    };
    for (const Case& c : cases) {
        auto* rpt = dynamic_cast<tEcrRptSharp600*>(model->FindRptByClass(c.cls));
        ASSERT_NE(rpt, nullptr);
        // Opts[5] of 1 marks the reset poll and Opts[1] picks the area; both must be set before
        // ZCounter reads them.
        rpt->Opts[5] = 1;
        rpt->Opts[1] = c.area;
        EXPECT_EQ(rpt->ZCounter(), c.expected) << c.cls << " area " << c.area;
        // Without a reset there is no count to give, whatever the table holds.
        rpt->Opts[5] = 0;
        EXPECT_EQ(rpt->ZCounter(), 0) << c.cls;
    }
}

// ---- Departments ---------------------------------------------------------------------------

std::string DeptRec(int dept, const std::string& desc, int d, long long cents, long long qty,
                    long long oil = 0) {
    // The widths are counted in characters of the block text, and a letter of the description
    // takes two of them. So d must be twice the description width in the header, or the amounts
    // are read from the wrong place.
    return U(dept, 2) + H(desc, d) + S(cents, 10) + S(qty, 8) + U(oil, 8);
}

// The description is longer than its field: 32 characters hold 16 letters, so "FRUIT AND
// VEGETABLES" ends at "FRUIT AND VEGETA". The second record proves that the cut leaves the next
// one in place, and that negative amounts and quantities keep their sign.
TEST_F(Rpt600MoreTest, DepartmentRecordsOverTheDescriptionWidth) {
    auto& dept = Rpt<tEcrRptSharp600Dept>();
    Decode(dept, {Header({0, 0, 0, 0, 16}), Data(2, DeptRec(1, "FRUIT AND VEGETABLES", 32, 1250, 3, 7) +
                                                        DeptRec(2, "MEAT", 32, -50, -1))});
    // 2 for the department, 32 for the description, then 10, 8 and 8 for the values make 60.
    EXPECT_EQ(dept.PrgRecSize(), 60);
    EXPECT_EQ(dept.GetMaxRecsInBlk(), 16);
    EXPECT_EQ(Rows(dept, {"Department", "Description", "Amount", "Quantity", "OIL"}),
              (Lines{"1|FRUIT AND VEGETA|12.5|3|7", "2|MEAT            |-0.5|-1|0"}));
}

TEST_F(Rpt600MoreTest, DepartmentQuantitiesInThousandthsWhenFractional) {
    // This server setting changes the scale of the quantity: with it 1500 reads as 1.5, while the
    // test above, which does not set it, reads 3 as 3.
    SetRows("tEcrPrgSharp600Srv", {{{"Fractional Quantity", "True"}}});
    auto& dept = Rpt<tEcrRptSharp600Dept>();
    Decode(dept, {Header({0, 0, 0, 0, 2}), Data(2, DeptRec(5, "AB", 4, 100, 1500))});
    EXPECT_EQ(Rows(dept, {"Department", "Quantity"}), (Lines{"5|1.5"}));
}

class DeptGroupTest : public Rpt600MoreTest {
protected:
    // Fills the group table with three fixed groups and the department table with the given pairs
    // of department and group. Both must be in place before Decode, which finds the group of a
    // record through its department.
    void Groups(const std::vector<std::pair<int, int>>& deptGroups) {
        SetRows("tEcrPrgSharp750DeptGrp", {{{"Dept Num", "1"}, {"Desc", "FOOD"}},
                                           {{"Dept Num", "2"}, {"Desc", "DRINKS"}},
                                           {{"Dept Num", "3"}, {"Desc", "OTHER"}}});
        std::vector<TFieldValues> depts;
        for (auto [d, g] : deptGroups)
            depts.push_back(
                {{"Dept Num", std::to_string(d)}, {"Descriptor", "D"}, {"Group", std::to_string(g)}});
        SetRows("tEcrPrgSharp600Dept", depts);
    }
    const Lines fields{"Dept Group Num", "Index", "Dept Group Name", "Amount", "Quantity"};
};

// Departments in groups 1 and 3: the rows of groups 1 (index 0) and 3, each
// taking the records of its departments.
TEST_F(DeptGroupTest, GroupRowsAddTheirDepartments) {
    // Group 2 gets no department, so it must have no row at all, not a row of zeros.
    Groups({{10, 1}, {11, 3}, {12, 1}});
    auto& grp = Rpt<tEcrRptSharp600DeptGrp>();
    // Group 1 adds departments 10 and 12: 100 + 50 cents is 1.5 and 1 + 4 is 5. Departments 0 and
    // 99 are not in the department table, so their 999 cents must not reach any row.
    Decode(grp,
           {Header({0, 0, 0, 0, 1}),
            Data(2, DeptRec(10, "A", 2, 100, 1) + DeptRec(11, "B", 2, 250, 2) + DeptRec(12, "C", 2, 50, 4) +
                        DeptRec(0, "Z", 2, 999, 9) + DeptRec(99, "Y", 2, 999, 9))});
    EXPECT_EQ(Rows(grp, fields), (Lines{"1|0|FOOD|1.5|5", "3|3|OTHER|2.5|2"}));
}

TEST_F(DeptGroupTest, WithoutDepartmentsInGroupOneTheHeadersRowGoes) {
    // Only group 2 has a department. The row with index 0, which the test above shows for group 1,
    // must be absent here.
    Groups({{10, 2}});
    auto& grp = Rpt<tEcrRptSharp600DeptGrp>();
    Decode(grp, {Header({0, 0, 0, 0, 1}), Data(2, DeptRec(10, "A", 2, 100, 1))});
    EXPECT_EQ(Rows(grp, fields), (Lines{"2|2|DRINKS|1|1"}));
}

// A group table whose numbers start at 0 (its record 0, as a new table holds
// it): a department of group 2 adds to the row of the second group record.
TEST_F(DeptGroupTest, ADepartmentAddsToTheRowOfItsGroupsPlaceNotOfItsNumber) {
    SetRows("tEcrPrgSharp750DeptGrp", {{{"Dept Num", "0"}, {"Desc", "NONE"}},
                                       {{"Dept Num", "1"}, {"Desc", "FOOD"}},
                                       {{"Dept Num", "2"}, {"Desc", "DRINKS"}}});
    // The group of a department is a place in the group table, counted from 1. Group 2 is
    // therefore the second record, number 1, FOOD, and group 3 is the third, number 2, DRINKS.
    SetRows("tEcrPrgSharp600Dept", {{{"Dept Num", "10"}, {"Descriptor", "D"}, {"Group", "2"}},
                                    {{"Dept Num", "11"}, {"Descriptor", "E"}, {"Group", "3"}}});
    auto& grp = Rpt<tEcrRptSharp600DeptGrp>();
    Decode(grp,
           {Header({0, 0, 0, 0, 1}), Data(2, DeptRec(10, "A", 2, 100, 1) + DeptRec(11, "B", 2, 250, 2))});
    // The first column is the number stored in the group record and the second is the place the
    // department names, so the two differ by one here.
    EXPECT_EQ(Rows(grp, fields), (Lines{"1|2|FOOD|1|1", "2|3|DRINKS|2.5|2"}));
}

TEST_F(Rpt600MoreTest, MarkdownIdFollowsTheBlockPair) {
    auto& md = Rpt<tEcrRptSharp600DeptMrkDwn>();
    // The descriptions come in two sets of five: 1 to 5 are "Item (-)" and 6 to 10 are "Item %",
    // each numbered from 1 again.
    EXPECT_EQ(tEcrRptSharp600DeptMrkDwn::MarkdownDesc(1), "Item (-) 1");
    EXPECT_EQ(tEcrRptSharp600DeptMrkDwn::MarkdownDesc(6), "Item % 1");
    const std::string rec = U(3, 2) + S(-125, 10) + S(2, 6);
    std::vector<std::string> blocks;
    // Odd blocks are headers and even ones data, so the data of block b belongs to markdown b / 2.
    // All data blocks carry the same record, which leaves the block number as the only source of
    // the ID.
    for (int b = 1; b <= 22; ++b)
        blocks.push_back(b % 2 ? Header({1}) : Data(b, rec));
    // Blocks 2 .. 22: data at even numbers; 20 gives markdown 10, 22 gives 11.
    Decode(md, blocks);
    // 2 for the department, 10 for the amount and 6 for the quantity.
    EXPECT_EQ(md.PrgRecSize(), 18);
    const Lines rows = Rows(md, {"Markdown ID", "Markdown Desc", "Department", "Amount", "Quantity"});
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0], "1|Item (-) 1|3|-1.25|2");
    EXPECT_EQ(rows[5], "6|Item % 1|3|-1.25|2");
    EXPECT_EQ(rows[9], "10|Item % 5|3|-1.25|2");
    // A markdown past the tenth still gets its row, with an empty description.
    EXPECT_EQ(rows[10], "11||3|-1.25|2");
}

// ---- Item codes ----------------------------------------------------------------------------

TEST(Sharp600ItemCode, SplitByPrefix) {
    struct Case {
        long long code;
        const char* type;
        long long number;
    };
    // The first of 14 digits tells the kind and the rest is the number: 50012345678901 has prefix
    // 5, UPC_A, and leaves 12345678901. A short code such as 12345 has prefix 0 and is a PLU.
    // Prefixes 4 and 7 belong to no kind.
    const Case cases[] = {
        {12345LL, "PLU", 12345},
        {40012345678901LL, nullptr, 0},
        {50012345678901LL, "UPC_A", 12345678901LL},
        {12345678901234LL, "EAN_13", 2345678901234LL},
        {20000012345678LL, "EAN_8", 12345678},
        {60000000123456LL, "UPC_E", 123456},
        {70000000000001LL, nullptr, 0},
    };
    for (const Case& c : cases) {
        // These starting values can't come from a valid split, so an output that was not written
        // shows up.
        std::string type = "-";
        int64_t number = -1;
        const bool split = SplitSharp600ItemCode(c.code, type, number);
        EXPECT_EQ(split, c.type != nullptr) << c.code;
        if (c.type) {
            EXPECT_EQ(type, c.type) << c.code;
            EXPECT_EQ(number, c.number) << c.code;
        } else {
            // A failed split must leave the caller's type as it was.
            EXPECT_EQ(type, "-");
        }
    }
}

// ---- PLU/UPC -------------------------------------------------------------------------------

// The record of a PLU/UPC file whose widths are those of `widths` (bytes): the
// item code, a name over width 4 when the amounts follow it, the amounts.
std::string PluRec(long long code, int nameChars, long long cents, long long qty, long long comboCents = 0,
                   long long comboQty = 0, long long waste = 0, int recChars = 0) {
    // The amounts start right after the name, at 14 + nameChars; with nameChars 0 they follow the
    // code. The ten zeros keep the waste at its distance from the combo quantity.
    std::string r = U(code, 14) + std::string(static_cast<size_t>(nameChars), '0') + S(cents, 10) +
                    S(qty, 8) + S(comboCents, 10) + S(comboQty, 8) + std::string(10, '0') + S(waste, 8);
    // The record is padded or cut to recChars, so a caller must pass the full length; it has to
    // equal twice the sum of the header widths for the next record to start in the right place.
    r.resize(static_cast<size_t>(recChars), '0');
    return r;
}

// Widths (bytes) of a PLU/UPC file of 54 + 2 w characters: code 7, name w, then the values.
std::vector<int> PluWidths(int nameBytes, bool combo, bool waste) {
    std::vector<int> w(80, 0);
    w[0] = 7;
    w[4] = nameBytes;
    w[5] = 9;
    // When combo or waste is absent its 9 bytes move to a neighbouring width. The record length
    // stays the same, and only the width that announces the value becomes 0. With a name of 2
    // bytes the sum is 36 bytes, or 72 characters, in all four combinations.
    w[24] = combo ? 9 : 0;
    w[30] = combo ? 0 : 9;
    w[40] = waste ? 9 : 0;
    w[41] = waste ? 0 : 9;
    return w;
}

// The level goes back to 1 when a code is higher than the one before, and rises by one when it is
// equal or lower. Codes 5, 9, 9, 3 thus give levels 1, 1, 2, 3.
TEST_F(Rpt600MoreTest, PluLevelsNumbersAndAmounts) {
    SetRows("tEcrPrgSharp600PLU", {{{"PLU Num", "5"},
                                    {"Type", "PLU"},
                                    {"Index", "1"},
                                    {"Price Name 1", "APPLE"},
                                    {"Price Name 2", "APPLE 2"}}});
    auto& plu = Rpt<tEcrRptSharp600Plu>();
    const std::vector<int> widths = PluWidths(2, true, true);
    const int size = 14 + 4 + 54; // 72 characters, 13 records a block
    std::string records;
    for (long long code : {5LL, 9LL, 9LL, 3LL})
        records += PluRec(code, 4, 150, 2, 20, 1, 3, size);
    Decode(plu, {Header(widths), Data(2, records)});
    EXPECT_EQ(plu.PrgRecSize(), 72);
    // Numbering counts the places of the block before: with 13 records a block, block 2 starts at
    // 14. Code 5 takes its name from the PLU table, and codes missing there become "Undefined".
    EXPECT_EQ(Rows(plu, {"Number", "PLU NUM", "Type", "Level", "Description", "Amount", "Quantity",
                         "Combo Amt", "Combo Qty", "Waste"}),
              (Lines{"14|5|PLU|1|APPLE|1.5|2|0.2|1|3", "15|9|PLU|1|Undefined|1.5|2|0.2|1|3",
                     "16|9|PLU|2|Undefined|1.5|2|0.2|1|3", "17|3|PLU|3|Undefined|1.5|2|0.2|1|3"}));
}

// Here an equal code keeps its level and only a lower one raises it, unlike the plain PLU report:
// 5, 9, 9, 3 give 1, 1, 1, 2.
TEST_F(Rpt600MoreTest, PluByDeptLevelsDepartmentsAndNames) {
    SetRows(
        "tEcrPrgSharp600PLU",
        {{{"PLU Num", "9"}, {"Type", "PLU"}, {"Index", "1"}, {"Department", "4"}, {"Price Name 1", "PEAR"}}});
    auto& plu = Rpt<tEcrRptSharp600PluByDept>();
    const int size = 72;
    std::string records;
    for (long long code : {5LL, 9LL, 9LL, 3LL})
        records += PluRec(code, 4, 100, 1, 0, 0, 0, size);
    Decode(plu, {Header(PluWidths(2, true, true)), Data(2, records)});
    // The rows come out by department, so the two codes without a PLU record, under department 0,
    // stand before those of department 4 although number 17 was read last.
    EXPECT_EQ(Rows(plu, {"Number", "Dept", "PLU NUM", "Level", "Description"}),
              (Lines{"14|0|5|1|Undefined", "17|0|3|2|Undefined", "15|4|9|1|PEAR", "16|4|9|1|PEAR"}));
    // A first code of 0 is below the starting value: level 2.
    Decode(plu, {Header(PluWidths(2, true, true)), Data(2, PluRec(0, 4, 1, 1, 0, 0, 0, size))});
    EXPECT_EQ(Rows(plu, {"Level"}).back(), "2");
}

// Without combo and waste widths those fields stay null; with the amounts
// after the name they are read past width 4.
TEST_F(Rpt600MoreTest, PluUnreadFieldsStayNull) {
    auto& plu = Rpt<tEcrRptSharp600Plu>();
    const int size = 14 + 4 + 54;
    // The record does carry 1 for both combo values and for the waste. They must still come out
    // null, because the header widths decide what is read.
    Decode(plu, {Header(PluWidths(2, false, false)), Data(2, PluRec(7, 4, 990, 5, 1, 1, 1, size))});
    EXPECT_EQ(Rows(plu, {"Amount", "Quantity", "Combo Amt", "Combo Qty", "Waste", "Description"}),
              (Lines{"9.9|5||||Undefined"}));
}

TEST_F(Rpt600MoreTest, PluRangePatternFromTheFileAllocation) {
    auto& plu = Rpt<tEcrRptSharp600Plu>();
    struct Case {
        const char* field03;
        const char* field04;
        int area;
        const char* pattern;
        bool amtAfterCode, namePerLevel;
    };
    // The cases sit on both sides of two limits. Field 03 of 4 puts the amounts after the code and
    // ends the pattern in 100, while 3 leaves 180. Field 04 of 17 gives a name per level, while 16
    // does not. Area 1 changes the leading 010 to 008.
    const Case cases[] = {
        {"4", "16", 0, "010001000100", true, false},
        {"3", "17", 0, "010001000180", false, true},
        {"4", "0", 1, "008001000100", true, false},
        {"2", "0", 1, "008001000180", false, false},
    };
    for (const Case& c : cases) {
        SetRows("tEcrPrgSharp600FileAlloc",
                {{{"File Number", "17"}, {"Field 03", c.field03}, {"Field 04", c.field04}}});
        plu.Opts[1] = c.area;
        // GetCode3 sets both flags as a side effect, so they are cleared first to keep one case
        // from passing on the result of the last.
        plu.AmtAfterCode = plu.NamePerLevel = false;
        EXPECT_EQ(plu.GetCode3(), c.pattern) << c.field03 << " " << c.area;
        EXPECT_EQ(plu.AmtAfterCode, c.amtAfterCode);
        EXPECT_EQ(plu.NamePerLevel, c.namePerLevel);
    }
    // Without a record for file 17 the pattern falls back to the one listed in ReportConstants.
    SetRows("tEcrPrgSharp600FileAlloc", {});
    plu.Opts[1] = 0;
    plu.AmtAfterCode = false;
    EXPECT_EQ(plu.GetCode3(), "010001000180");
}

TEST_F(Rpt600MoreTest, PluAmountsAfterTheCodeAndNamesPerLevel) {
    SetRows("tEcrPrgSharp600FileAlloc", {{{"File Number", "17"}, {"Field 03", "5"}, {"Field 04", "20"}}});
    SetRows("tEcrPrgSharp600PLU", {{{"PLU Num", "5"},
                                    {"Type", "PLU"},
                                    {"Index", "1"},
                                    {"Price Name 1", "ONE"},
                                    {"Price Name 2", "TWO"}}});
    SetRows("tEcrPrgSharp600Srv", {{{"Fractional Quantity", "True"}}});
    auto& plu = Rpt<tEcrRptSharp600Plu>();
    // Called for its side effect: fields 5 and 20 set AmtAfterCode and NamePerLevel, which decide
    // how the records below are read.
    plu.GetCode3();
    const int size = 72;
    // Both records have code 5, so the second is level 2 and takes "Price Name 2". No characters
    // stand between code and amounts, as AmtAfterCode requires.
    Decode(plu, {Header(PluWidths(2, false, false)),
                 Data(2, PluRec(5, 0, 100, 1500, 0, 0, 0, size) + PluRec(5, 0, 200, 250, 0, 0, 0, size))});
    EXPECT_EQ(Rows(plu, {"Level", "Description", "Amount", "Quantity"}),
              (Lines{"1|ONE|1|1.5", "2|TWO|2|0.25"}));
}

// ---- Dynamic UPC ---------------------------------------------------------------------------

// A dynamic UPC record: the code, `gap` characters, then the value groups.
std::string DynRec(long long code, int gap, int recChars) {
    // From 14 + gap on come amount and quantity, waste amount and quantity, refund amount, two
    // filler characters, refund quantity, eight characters of the coupon amount and the coupon
    // quantity. Each value differs, so a group read from a wrong offset is seen.
    std::string r = U(code, 14) + std::string(static_cast<size_t>(gap), '0') + S(100, 10) + S(2, 8) +
                    S(300, 10) + S(4, 8) + S(500, 10) + "00" + S(6, 8) + S(700, 10).substr(0, 8) + S(8, 8);
    r.resize(static_cast<size_t>(recChars), '0');
    return r;
}

TEST_F(Rpt600MoreTest, DynamicUpcValueGroupsByWidth) {
    auto& dyn = Rpt<tEcrRptSharp600DynUpc>();
    std::vector<int> w(80, 0);
    w[0] = 7;
    w[4] = 2;
    w[5] = 50;
    w[40] = 1; // waste present, refund and coupon not
    const int size = 14 + 4 + 100 + 2;
    // The record holds refund and coupon values as well, but their widths are 0, so the rows show
    // 0 for them, not null as in the PLU report. The level rises only at the lower code 2; the
    // repeated 7 stays at level 1.
    Decode(dyn, {Header(w), Data(2, DynRec(7, 4, size) + DynRec(7, 4, size) + DynRec(2, 4, size))});
    EXPECT_EQ(Rows(dyn, {"Level", "PLU NUM", "Amount", "Quantity", "Waste Amt", "Waste Qty", "Refund Amt",
                         "Refund Qty", "Coupon Amt", "Coupon Qty"}),
              (Lines{"1|7|1|2|3|4|0|0|0|0", "1|7|1|2|3|4|0|0|0|0", "2|2|1|2|3|4|0|0|0|0"}));
    // The dynamic UPC report gives no list of grouping fields, while the PLU report does.
    EXPECT_EQ(dyn.SQLGroupList(), nullptr);
    ASSERT_NE(Rpt<tEcrRptSharp600Plu>().SQLGroupList(), nullptr);
}

// With the amounts after the code the groups are read from 14: waste at 32,
// refund at 50 and the coupon count at 78.
TEST_F(Rpt600MoreTest, DynamicUpcAmountsAfterTheCode) {
    auto& dyn = Rpt<tEcrRptSharp600DynUpc>();
    // Set by hand here, since this test does not go through GetCode3.
    dyn.AmtAfterCode = true;
    std::vector<int> w(80, 0);
    w[0] = 7;
    w[5] = 36;
    w[40] = w[56] = w[72] = 1;
    const int size = 14 + 72 + 6;
    // With no gap the waste starts at 14 + 18 = 32 and the refund at 50, its quantity at 62 after
    // the filler. Code 0 as the first code gives level 2.
    std::string rec = U(0, 14) + S(100, 10) + S(2, 8) + S(300, 10) + S(4, 8) + S(500, 10) + "00" + S(6, 8) +
                      "00000000" + S(8, 8);
    rec.resize(size, '0');
    Decode(dyn, {Header(w), Data(2, rec)});
    EXPECT_EQ(Rows(dyn, {"Level", "Waste Amt", "Refund Amt", "Refund Qty", "Coupon Qty"}),
              (Lines{"2|3|5|6|8"}));
}

TEST_F(Rpt600MoreTest, DynamicUpcByDeptNumbersFromOneWithDepartments) {
    SetRows("tEcrPrgSharp600DynUpc",
            {{{"PLU Num", "7"}, {"Type", "PLU"}, {"Index", "1"}, {"Department", "12"}}});
    auto& dyn = Rpt<tEcrRptSharp600DynUpcByDept>();
    std::vector<int> w(80, 0);
    w[0] = 7;
    w[4] = 2;
    w[5] = 50;
    const int size = 14 + 4 + 100;
    Decode(dyn, {Header(w), Data(2, DynRec(7, 4, size) + DynRec(3, 4, size))});
    // Numbers start at 1 although the data is in block 2, where the PLU reports start at 14. Code
    // 3 has no record and so stands first, under department 0.
    EXPECT_EQ(Rows(dyn, {"Number", "Dept", "PLU NUM", "Level", "Amount", "Waste Amt"}),
              (Lines{"2|0|3|2|1|0", "1|12|7|1|1|0"}));
}

// ---- PLU/UPC Stock -------------------------------------------------------------------------

TEST_F(Rpt600MoreTest, StockRecordsWithTheirValue) {
    SetRows("tEcrPrgSharp600PLU",
            {{{"PLU Num", "5"}, {"Type", "PLU"}, {"Index", "1"}, {"Price 1", "2.5"}, {"Sign", "True"}},
             {{"PLU Num", "6"}, {"Type", "PLU"}, {"Index", "1"}, {"Price 1", "1.25"}}});
    auto& stock = Rpt<tEcrRptSharp600PluStck>();
    // 14 for the code, 24 for a name of 12 letters, and 8 each for stock and minimum make the 54
    // checked below.
    auto rec = [](long long code, const std::string& name, long long st, long long min) {
        return U(code, 14) + H(name, 24) + S(st, 8) + S(min, 8);
    };
    Decode(stock, {Header({0, 0, 0, 0, 12}),
                   Data(2, rec(5, "NUTS", 4, 1) + rec(6, "BOLTS", -2, 0) + rec(7, "NONE", 3, 0) +
                               rec(70000000000001LL, "ODD", 1, 5))});
    EXPECT_EQ(stock.PrgRecSize(), 54);
    // The "Price" column holds stock times unit price, negated when the PLU has its sign set: 4 x
    // 2.5 gives -10, and -2 x 1.25 gives -2.5. It stays null when the item has no PLU record. A
    // code of no known kind keeps all its digits as the number and has no type.
    EXPECT_EQ(Rows(stock, {"Number", "Type", "Name", "Stock", "Min Stock", "Price"}),
              (Lines{"5|PLU|NUTS        |4|1|-10", "6|PLU|BOLTS       |-2|0|-2.5", "7|PLU|NONE        |3|0|",
                     "70000000000001||ODD         |1|5|"}));
}

} // namespace
} // namespace ecr::test::rpt600
