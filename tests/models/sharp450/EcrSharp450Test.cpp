/*
 * Checks the Sharp 450 model as a whole: which program and report objects it creates, its
 * constants, and the maps that tell general code which table and fields hold items, groups and
 * financial totals. The class lists are tested first on their own, then against the objects of a
 * created model and the rows of the catalogue. The map tests pass in a structure, let the model
 * fill it and compare the fields. The last tests cover the answers given when a table or a poll is
 * absent.
 */
#include "core/framework/AllPolls.h"
#include "core/framework/Globals.h"
#include "core/objects/Streamable.h"
#include "models/sharp450/Sharp450Catalogue.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ecr::test {
namespace {

using Sharp450Model = Sharp450Test;

TEST(Sharp450Lists, ThirtySevenTablesAndElevenReportsEachOnceWithoutPluAppend) {
    const auto& prgs = Sharp450PrgClasses();
    const auto& rpts = Sharp450RptClasses();
    EXPECT_EQ(prgs.size(), 37u);
    EXPECT_EQ(rpts.size(), 11u);
    // A set drops duplicates, so equal sizes mean that no class is listed twice. A repeated name
    // would make the model create two objects of one class.
    EXPECT_EQ(std::set<std::string>(prgs.begin(), prgs.end()).size(), prgs.size());
    EXPECT_EQ(std::set<std::string>(rpts.begin(), rpts.end()).size(), rpts.size());
    EXPECT_EQ(std::count(prgs.begin(), prgs.end(), "tEcrPrgSharp450PLUAppend"), 0);
}

TEST_F(Sharp450Model, CreatesOneObjectOfEveryClassOfItsLists) {
    for (const std::string& name : Sharp450PrgClasses()) {
        tEcrPrg* p = model->FindPrgByClass(name);
        // Stops the test here, since the following checks dereference the pointer.
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->ClassName(), name);
        EXPECT_EQ(p->Owner(), model);
    }
    for (const std::string& name : Sharp450RptClasses())
        EXPECT_NE(model->FindRptByClass(name), nullptr) << name;
    // Together with the lookups above, the counts show that nothing beyond the two lists is
    // created.
    EXPECT_EQ(model->PrgCount(), 37);
    EXPECT_EQ(model->RptCount(), 11);
    EXPECT_EQ(model->FindPrgByClass("tEcrPrgSharp450PLUAppend"), nullptr);
    // Every program under its own name and code, each name once.
    std::set<std::string> names;
    // Rows whose class has no object in the model are passed over. The names go into a set, so two
    // programs sharing a name would leave it one short and fail the count below, which expects 36
    // distinct names.
    for (const TSharp450PrgSpec& row : Sharp450Catalogue()) {
        tEcrPrg* p = model->FindPrgByClass(row.className);
        if (!p)
            continue;
        EXPECT_EQ(p->PrgName(), row.prgName) << row.className;
        EXPECT_EQ(p->PrgCode(), row.prgCode) << row.className;
        names.insert(row.prgName);
    }
    EXPECT_EQ(names.size() + 1, 37u); // the file-allocation table has no row of its own
}

TEST_F(Sharp450Model, ConstantsAndGeometry) {
    auto& m = dynamic_cast<tEcrSharp450&>(*model);
    EXPECT_EQ(m.MfgName(), "Sharp");
    EXPECT_EQ(m.ModelName(), "450");
    EXPECT_EQ(m.BlkMaxBytes(), 0);
    EXPECT_EQ(m.PtrnStrLen(), 4);
    EXPECT_EQ(m.RamFlByteSz(), 4);
    EXPECT_EQ(m.RAMFileExtraBytes(), 2);
    EXPECT_EQ(m.GetNumOfHeaderBytes(), 0);
    EXPECT_EQ(m.GetFileAllocPrgName(), "tEcrPrgSharp450FileAlloc");
    // GetModel takes the pointer by reference and could put another model in its place; this model
    // leaves itself chosen.
    tEcr* chosen = model;
    m.GetModel(chosen);
    EXPECT_EQ(chosen, model);
    // The model selection offers it under Sharp.
    const auto& sharp = SharpModelClassNames();
    EXPECT_NE(std::find(sharp.begin(), sharp.end(), "tEcrSharp450"), sharp.end());
    EXPECT_NE(FindStreamableClass("tEcrSharp450"), nullptr);
}

// On entry RptClass holds a report name, and on return the class that stores that report. The
// comparison ignores letter case, and the UPC reports add a "Level" field which the PLU report
// leaves empty.
TEST_F(Sharp450Model, PLUReportMapFollowsTheReportName) {
    struct Case {
        const char* name;
        const char* cls;
        const char* code;
        const char* level;
    };
    const Case cases[] = {
        {"PLU By Dept", "tEcrRptSharp450PLU", "PLU", ""},
        {"plu by dept", "tEcrRptSharp450PLU", "PLU", ""},
        {"UPC By Department", "tEcrRptSharp450UPCEAN", "UPCEAN", "Level"},
        {"upcean", "tEcrRptSharp450UPCEAN", "UPCEAN", "Level"},
    };
    for (const Case& c : cases) {
        TItemRptFields map;
        map.RptClass = c.name;
        model->GetPLURptFields(map);
        EXPECT_EQ(map.RptClass, c.cls) << c.name;
        EXPECT_EQ(map.CodeField, c.code) << c.name;
        EXPECT_EQ(map.LevelField, c.level) << c.name;
        EXPECT_EQ(map.QuantityField, "Quantity");
        EXPECT_EQ(map.AmountField, "Amount");
        EXPECT_TRUE(map.Extra1Field.empty() && map.Extra2Field.empty());
    }
    // With no report name the answer covers both classes. The text opens and closes inside
    // quotation marks, so it forms a whole condition only when the caller puts it between quotes
    // of its own; adding quotes here would break that query.
    TItemRptFields map;
    model->GetPLURptFields(map);
    EXPECT_EQ(map.RptClass, "tEcrRptSharp450PLU\" or AllPolls.db.\"EcrRptClass\" = \"tEcrRptSharp450UPCEAN");
    EXPECT_TRUE(map.CodeField.empty());
}

// The two item maps differ in table, code field and number of code digits, 6 for a PLU and 14 for
// a UPC, while both have a single price field.
TEST_F(Sharp450Model, ItemAndGroupTableMaps) {
    TItemPrgFields plu;
    model->GetPLUPrgFields(plu);
    EXPECT_EQ(plu.PrgClass, "tEcrPrgSharp450PLU");
    EXPECT_EQ(plu.CodeField, "PLU Code");
    EXPECT_EQ(plu.CodeDigits, 6);
    EXPECT_EQ(plu.PriceFields, std::vector<std::string>{"Price"});
    EXPECT_EQ(plu.DeptField, "Dept Num");
    EXPECT_EQ(plu.ScaleField, "Scale Entry");
    TItemPrgFields upc;
    upc.PriceFields = {"Price 1", "Price 2"}; // a map used before: the list is replaced, not added to
    model->GetUPCPrgFields(upc);
    EXPECT_EQ(upc.PrgClass, "tEcrPrgSharp450UPCEAN");
    EXPECT_EQ(upc.CodeField, "UPCEAN Code");
    EXPECT_EQ(upc.CodeDigits, 14);
    EXPECT_EQ(upc.PriceFields, std::vector<std::string>{"Price"});
    TGroupPrgFields gp;
    model->GetGroupPrgFields(gp);
    EXPECT_EQ(gp.PrgClass + "|" + gp.CodeField + "|" + gp.NameField,
              "tEcrPrgSharp450Dept|Dept Code|Descriptor");
    TGroupRptFields gr;
    model->GetGroupRptFields(gr);
    EXPECT_EQ(gr.RptClass + "|" + gr.CodeField + "|" + gr.AmountField,
              "tEcrRptSharp450Department|Department|Amount");
}

// The list is flat: a heading pair, then a code and its name by turns, 2 + 2 * 89 = 180 entries.
// Codes are stored as decimal text, so a lookup by hexadecimal code has to convert first. The
// entry before a name is its code, as the HASH VOID check uses.
TEST_F(Sharp450Model, FinancialListHoldsTheEightyNinePairs) {
    TFnclRptFields map;
    model->GetFnclRptFields(map);
    EXPECT_EQ(map.RptClass, "tEcrRptSharp450Transaction");
    EXPECT_TRUE(map.Coded);
    EXPECT_EQ(map.CodeCount, 89);
    ASSERT_EQ(map.List.size(), 2u + 2 * 89);
    EXPECT_EQ(map.List[0], "Label");
    EXPECT_EQ(map.List[1], "Amount");
    EXPECT_EQ(map.List[2], "4609"); // 0x1201 "(-)1"
    EXPECT_EQ(map.List[3], "(-)1");
    const auto hash = std::find(map.List.begin(), map.List.end(), "HASH VOID");
    ASSERT_NE(hash, map.List.end());
    EXPECT_EQ(*(hash - 1), "19720");
    EXPECT_EQ(map.List.back(), "CASH IN DRAWER");
    EXPECT_EQ(Sharp450FnclPosition(0x3001), 9);
    EXPECT_EQ(Sharp450FnclPosition(0x7100), 89);
    // An unknown code answers 89 instead of a negative number, so 89 by itself does not prove that
    // the code was found.
    EXPECT_EQ(Sharp450FnclPosition(0x4600), 89); // not in the table
}

TEST_F(Sharp450Model, PLUListWithoutUpcTableIsThePluList) {
    std::vector<std::string> answer;
    model->GetPLUList(answer);
    std::vector<std::string> base;
    // The qualified name bypasses the model's own override and calls the base version, which gives
    // the list to compare with.
    model->tEcr::GetPLUList(base);
    EXPECT_EQ(answer, base);
}

// The answer is replaced, not appended to: "stale" is gone, and a single "0" stands for nothing
// found. The first call runs before AllPolls is opened, the second once the table is there without
// poll 12, and both have to end alike.
TEST_F(Sharp450Model, PLUPollOfAnUnknownPollAnswersNothing) {
    std::vector<std::string> answer{"stale"};
    model->GetPLUPoll(answer, "12");
    EXPECT_EQ(answer, std::vector<std::string>{"0"});
    dmAllPolls().OpenAllPolls(GetDataAlias(), ttParadox); // the table exists, the poll does not
    dmAllPolls().tblAllPolls.Close();
    model->GetPLUPoll(answer, "12");
    EXPECT_EQ(answer, std::vector<std::string>{"0"});
}

} // namespace
} // namespace ecr::test
