// The 410 and 420 descriptors: geometry, the tables each creates, the model
// selection, table files of their own and the query answers.
#include "core/framework/Ecr.h"
#include "models/sharp410/Sharp410Catalogue.h"
#include "models/sharp410/Sharp410Tables.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp410/Sharp410TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ecr {
namespace {

// Checks both descriptors as a caller meets them, from plain constants up to answers built out of
// stored rows. The models are built on the stack and their tables are looked up by class name, so
// each table is tested together with the model that owns it. Tests that need data write it with
// FillRows and then read it back through OpenPrgTable or a query of the model. The fixture adds
// nothing of its own; the setup comes from the shared test support.
class EcrSharp410Test : public test::Sharp410Test {};

// Both models must agree on everything here but the name, so one body serves both and a new
// geometry value needs only one line.
template <class Model> void ExpectGeometry(const std::string& name) {
    Model m;
    EXPECT_EQ(m.MfgName(), "Sharp");
    EXPECT_EQ(m.ModelName(), name);
    EXPECT_EQ(m.PtrnStrLen(), 4);
    EXPECT_EQ(m.RamFlByteSz(), 4);
    EXPECT_EQ(m.RAMFileExtraBytes(), 2);
    EXPECT_EQ(m.BlkMaxBytes(), 0);
    EXPECT_EQ(m.GetNumOfHeaderBytes(), 0);
    EXPECT_EQ(m.GetFileAllocPrgName(), "");
    // A leaf of the model selection.
    tEcr* chosen = nullptr;
    // The pointer starts null, so the comparison holds only if the call itself stores the address
    // of this very object.
    m.GetModel(chosen);
    EXPECT_EQ(chosen, &m);
}

TEST_F(EcrSharp410Test, Geometry) {
    ExpectGeometry<tEcrSharp410>("410");
    ExpectGeometry<tEcrSharp420>("420");
}

TEST_F(EcrSharp410Test, BothModelsAreOfferedUnderSharp) {
    tEcrSharp sharp;
    std::vector<std::string> names;
    // Class references come back, not objects, so the comparison is by name. The searches below
    // leave the order open and allow further models beside these two.
    for (TClassRef cls : sharp.GetSubClasses())
        names.push_back(cls->Name());
    EXPECT_NE(std::find(names.begin(), names.end(), "tEcrSharp410"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "tEcrSharp420"), names.end());
}

// Each model creates its own classes of every table registered so far, each
// 420 class a descendant of its 410 twin with the same identity.
TEST_F(EcrSharp410Test, EachModelCreatesItsOwnClasses) {
    tEcrSharp410 m410;
    tEcrSharp420 m420;
    // Taking the suffixes from the catalogue means a row added there is checked in the loop
    // without an edit here. The count of 23, here and in CatalogueIdentities, has to be raised by
    // hand.
    std::vector<std::string> suffixes;
    for (const TSharp410PrgSpec& row : Sharp410Catalogue())
        suffixes.emplace_back(row.suffix);
    // Stops the test at once, since an empty catalogue would let the loop pass without checking
    // anything.
    ASSERT_EQ(suffixes.size(), 23u);
    EXPECT_EQ(m410.PrgCount(), static_cast<int>(suffixes.size()));
    EXPECT_EQ(m420.PrgCount(), static_cast<int>(suffixes.size()));
    for (const std::string& s : suffixes) {
        SCOPED_TRACE(s);
        tEcrPrg* a = m410.FindPrgByClass("tEcrPrgSharp410" + s);
        tEcrPrg* b = m420.FindPrgByClass("tEcrPrgSharp420" + s);
        ASSERT_TRUE(a && b);
        // The lookup goes by the exact class name: a 410 does not answer for the 420 twin,
        // although the two share program name and code.
        EXPECT_EQ(m410.FindPrgByClass("tEcrPrgSharp420" + s), nullptr);
        EXPECT_TRUE(ClassOf<tEcrPrgSharp410>()->IsInstance(b));
        // Finds the 410 class by its name at run time, for example tEcrPrgSharp410Dept for a table
        // of tEcrPrgSharp420Dept. Casts of a 420 table to the 410 class rely on this descent.
        EXPECT_TRUE(FindStreamableClass(a->ClassName())->IsInstance(b));
        EXPECT_EQ(a->Owner(), &m410);
        EXPECT_EQ(b->PrgName(), a->PrgName());
        EXPECT_EQ(b->PrgCode(), a->PrgCode());
        // The table name follows the class and not the shared program name, which is what keeps
        // the files of twins apart.
        EXPECT_EQ(b->TableName(), b->ClassName());
    }
}

TEST_F(EcrSharp410Test, CatalogueIdentities) {
    // The rows mix both models and both kinds of table: C4 and C8 can be received but not sent.
    struct Case {
        const char* cls;
        const char* name;
        int code;
        bool send;
        const char* form;
    } cases[] = {
        {"tEcrPrgSharp410Dept", "Department", 0x01, true, "TfrmEcrPrgSharp410DeptGrd"},
        {"tEcrPrgSharp420Cashier", "Cashier", 0x51, true, "TFrmEcrPrgMntGrd"},
        {"tEcrPrgSharp410PLU", "PLU", 0x11, true, "TfrmEcrPrgSharp410PluGrd"},
        {"tEcrPrgSharp410SRVParameter", "SRV Parameters", 0xC1, true, "TFrmEcrPrgSharp410SrvParameter"},
        {"tEcrPrgSharp420Preset", "Preset Options", 0xD1, true, "TFrmEcrPrgSharp410Preset"},
        {"tEcrPrgSharp410CurrentGT", "Current GT", 0xC4, false, "TFrmEcrPrgSharp410CurrentGT"},
        {"tEcrPrgSharp420CurrentZCount", "Current Z Counters", 0xC8, false,
         "TFrmEcrPrgSharp410CurrentZCount"},
    };
    tEcrSharp410 m410;
    tEcrSharp420 m420;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // The class name itself picks the model. Both arms are cast to tEcr&, because the
        // conditional operator needs one common type and the two models are unrelated to each
        // other as operands.
        tEcrPrg* p = (std::string(c.cls).find("420") != std::string::npos ? static_cast<tEcr&>(m420)
                                                                          : static_cast<tEcr&>(m410))
                         .FindPrgByClass(c.cls);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->PrgName(), c.name);
        EXPECT_EQ(p->PrgCode(), c.code);
        EXPECT_EQ(p->PrgCapSet().Contains(EcrPrgSend), c.send);
        EXPECT_TRUE(p->PrgCapSet().Contains(EcrPrgReceive));
        EXPECT_EQ(p->GetFormClass(), c.form);
    }
    EXPECT_EQ(Sharp410Catalogue().size(), 23u);
    // Pins the two ends of the lists, so reordering the catalogue shows up here.
    EXPECT_EQ(Sharp410PrgClasses("420").front(), "tEcrPrgSharp420AutoKey");
    EXPECT_EQ(Sharp410RptClasses("410").back(), "tEcrRptSharp410DepartmentTransZ");
}

// A program set edited for a 410 is not seen by a 420 with the same program id.
TEST_F(EcrSharp410Test, TwinTablesKeepFilesOfTheirOwn) {
    tEcrSharp410 m410;
    tEcrSharp420 m420;
    tEcrPrgSharp410& d410 = Prg(m410, "tEcrPrgSharp410Dept");
    tEcrPrgSharp410& d420 = Prg(m420, "tEcrPrgSharp420Dept");
    // The name is made of the program id, the table name and the extension; only the middle part
    // differs between the twins.
    EXPECT_EQ(d410.PrgTableFileName(), "Default.tEcrPrgSharp410Dept.DB");
    EXPECT_EQ(d420.PrgTableFileName(), "Default.tEcrPrgSharp420Dept.DB");
    FillRows(d410, 2, [](TDataSet& t, int i) { t.FieldByName("Dept Code").SetAsInteger(i + 1); });
    // Two rows were stored for the 410 alone, so a file shared by both models would show 2 here.
    EXPECT_EQ(d420.OpenPrgTable().RecordCount(), 0);
    EXPECT_EQ(d410.OpenPrgTable().RecordCount(), 2);
}

TEST_F(EcrSharp410Test, FinancialCodeList) {
    tEcrSharp420 m;
    std::vector<std::string> answer;
    m.GetFnclList(answer);
    // A flat list: two leading values, two column headings, then 99 pairs of code and label. The
    // first pair sits at 4 and 5, the last at 200 and 201.
    ASSERT_EQ(answer.size(), 2u + 2 + 2 * 99);
    EXPECT_EQ(answer[0], "99");
    EXPECT_EQ(answer[1], "1");
    EXPECT_EQ(answer[2], "Label");
    EXPECT_EQ(answer[3], "Amount");
    EXPECT_EQ(answer[4], "4609");
    EXPECT_EQ(answer[5], "(-)1");
    EXPECT_EQ(answer[answer.size() - 2], "13824");
    EXPECT_EQ(answer.back(), "NON COM.");
    TFnclRptFields map;
    m.GetFnclRptFields(map);
    EXPECT_EQ(map.RptClass, "tEcrRptSharp420Transaction");
}

TEST_F(EcrSharp410Test, QueryFieldMaps) {
    tEcrSharp410 m;
    TGroupPrgFields g;
    m.GetGroupPrgFields(g);
    EXPECT_EQ(g.PrgClass, "tEcrPrgSharp410Dept");
    EXPECT_EQ(g.CodeField, "Dept Code");
    TGroupRptFields gr;
    m.GetGroupRptFields(gr);
    EXPECT_EQ(gr.RptClass, "tEcrRptSharp410Department");
    TItemRptFields ir;
    // Filled beforehand to prove that the call overwrites what the caller left in the structure.
    ir.RptClass = "something else";
    m.GetPLURptFields(ir);
    EXPECT_EQ(ir.RptClass, "tEcrRptSharp410PLU");
    EXPECT_EQ(ir.LevelField, "");

    std::vector<std::string> info;
    m.GetPLUPrgInfo(info);
    // Readers go by position, so the empty strings are places that must be kept, not entries to
    // drop.
    const std::vector<std::string> tail = {"Default.tEcrPrgSharp410PLU.db",
                                           "PLU Code",
                                           "Descriptor",
                                           "Price 1",
                                           "Price 2",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "18",
                                           "DtModified",
                                           "DtAdded",
                                           "Sign",
                                           "Dept Num",
                                           "Scale Entry",
                                           "Integer"};
    // One element comes ahead of the tail. Its presence is checked by the size, its content is not
    // compared.
    ASSERT_EQ(info.size(), tail.size() + 1);
    EXPECT_EQ(std::vector<std::string>(info.begin() + 1, info.end()), tail);
}

TEST_F(EcrSharp410Test, PluListGivesEachPluWithBothPrices) {
    tEcrSharp420 m;
    std::vector<std::string> answer;
    m.GetPLUList(answer);
    EXPECT_EQ(answer, std::vector<std::string>{"0"});
    FillRows(Prg(m, "tEcrPrgSharp420PLU"), 2, [](TDataSet& t, int i) {
        t.FieldByName("PLU Code").SetAsInteger(10 + i);
        t.FieldByName("Descriptor").SetAsString(i ? "TEA" : "COFFEE");
        // Prices are 1.50 and 2.50; the second row leaves Price 2 unset, which must be listed as
        // 0.00 and not as a blank column.
        t.FieldByName("Price 1").SetAsFloat(1.5 + i);
        if (i == 0)
            t.FieldByName("Price 2").SetAsFloat(2.25);
    });
    // The same vector is passed again: the earlier "0" must be replaced, not added to.
    m.GetPLUList(answer);
    EXPECT_EQ(answer, (std::vector<std::string>{"2", "10\tCOFFEE\t1.50\t2.25", "11\tTEA\t2.50\t0.00"}));
}

} // namespace
} // namespace ecr
