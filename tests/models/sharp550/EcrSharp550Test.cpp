// The 550 model descriptor: names, ROM versions, lists and field maps.
#include "tests/models/sharp550/Sharp550TestSupport.h"

#include "models/sharp550/Sharp550Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ecr::test {
namespace {

// Checks what the 550 model and its two ROM versions report about themselves: names and sizes, the
// tables and reports they build, which tables go into a send, and the field names other code uses
// to find data. ClassNames reduces a model's list to a set, so comparisons ignore order and
// repeats, and separate counts cover what a set hides. The first two tests construct their own
// models, while the later ones ask the fixture's model. The expected names are literal strings, so
// renaming a class or field has to be matched here.
std::set<std::string> ClassNames(const TArray* list) {
    std::set<std::string> names;
    // The list counts its items from 1, so the loop includes Count itself and must not start at 0.
    for (int i = 1; i <= list->Count(); ++i)
        names.insert(list->GetItem(i)->ClassName());
    return names;
}

class EcrSharp550Test : public Sharp550Test {};

TEST_F(EcrSharp550Test, ModelAndRomVersionsAnswerTheirNamesAndGeometry) {
    // The model without a ROM version still answers its names and sizes but holds no tables or
    // reports. The lists appear when a ROM version is constructed, as the next test shows.
    tEcrSharp550 bare;
    EXPECT_EQ(bare.MfgName(), "Sharp");
    EXPECT_EQ(bare.ModelName(), "550");
    EXPECT_EQ(bare.PtrnStrLen(), 4);
    EXPECT_EQ(bare.RamFlByteSz(), 2);
    EXPECT_EQ(bare.BlkMaxBytes(), 0);
    EXPECT_EQ(bare.GetFileAllocPrgName(), "tEcrPrgSharpFileAlloc");
    EXPECT_EQ(bare.PrgCount(), 0);
    EXPECT_EQ(bare.RptCount(), 0);

    const std::vector<TClassRef> roms = bare.GetSubClasses();
    ASSERT_EQ(roms.size(), 2u);
    EXPECT_EQ(roms[0]->Name(), "tEcrSharp550RAC1E");
    EXPECT_EQ(roms[1]->Name(), "tEcrSharp550RAC1F");
    EXPECT_EQ(tEcrSharp550RAC1E().RomName(), "RAC1E");
    EXPECT_EQ(tEcrSharp550RAC1F().RomName(), "RAC1F");
    const auto& models = SharpModelClassNames();
    EXPECT_NE(std::find(models.begin(), models.end(), "tEcrSharp550"), models.end());

    tEcrSharp550RAC1F rom;
    tEcr* asModel = nullptr;
    // GetModel hands its answer back through the pointer passed to it. It starts as null, so the
    // comparison fails if the call leaves it untouched.
    rom.GetModel(asModel);
    EXPECT_EQ(asModel, &rom); // a ROM version is a leaf of the model choice
}

TEST_F(EcrSharp550Test, BothRomVersionsBuildTheSameRegisteredListsWithoutTheRac1fRecords) {
    tEcrSharp550RAC1E e;
    tEcrSharp550RAC1F f;
    // Equal sets show that both versions offer the same classes. A class listed twice would not
    // show here, but it would raise the count of 31 checked below.
    EXPECT_EQ(ClassNames(e.Prgs()), ClassNames(f.Prgs()));
    EXPECT_EQ(ClassNames(e.Rpts()), ClassNames(f.Rpts()));
    const std::set<std::string> prgs = ClassNames(e.Prgs());
    for (const char* name :
         {"tEcrPrgSharpFileAlloc", "tEcrPrgSharp550Dept", "tEcrPrgSharp550DeptAppend",
          "tEcrPrgSharp550DeptCO", "tEcrPrgSharp550PLU", "tEcrPrgSharp550PluAppend", "tEcrPrgSharp550PluCO",
          "tEcrPrgSharp550PLUSale", "tEcrPrgSharp550PLULevel", "tEcrPrgSharp550CurrentGT",
          "tEcrPrgSharp550CurrentZ", "tEcrPrgSharp550ConsolidationGT", "tEcrPrgSharp550LinkPLU",
          "tEcrPrgSharp550SetPLU", "tEcrPrgSharp550KPPreset", "tEcrPrgSharp550PGM2Code",
          "tEcrPrgSharp550Preset1", "tEcrPrgSharp550ScaleTable", "tEcrPrgSharp550TransText"})
        EXPECT_TRUE(prgs.count(name)) << name;
    // These two records can be created by name, as the end of the test shows, yet they must stay
    // out of the model's own list. Being registered doesn't put a class into a model.
    EXPECT_FALSE(prgs.count("tEcrPrgSharp550DeptRAC1F"));
    EXPECT_FALSE(prgs.count("tEcrPrgSharp550PLURAC1F"));
    // Every listed class is registered now: the model holds all 31 tables and 8 reports.
    const auto& listed = Sharp550PrgClasses();
    EXPECT_EQ(listed.size(), 31u);
    EXPECT_EQ(e.PrgCount(), 31);
    EXPECT_EQ(e.RptCount(), 8);
    for (const std::string& name : prgs)
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    EXPECT_EQ(Sharp550RptClasses().size(), 8u);
    // Both RAC1F records are registered for object streams all the same.
    EXPECT_NE(FindStreamableClass("tEcrPrgSharp550DeptRAC1F"), nullptr);
    EXPECT_NE(FindStreamableClass("tEcrPrgSharp550PLURAC1F"), nullptr);
}

TEST_F(EcrSharp550Test, SendListsTakeTheAppendDepartmentsAndTheChangedPlus) {
    std::vector<std::string> all, send;
    model->PrgsToSendAll(all);
    model->PrgsToSend(send);
    // Compares whole names, so Department Append doesn't count as Department. The absence checks
    // below depend on that.
    auto has = [](const std::vector<std::string>& l, const char* n) {
        return std::find(l.begin(), l.end(), n) != l.end();
    };
    EXPECT_TRUE(has(all, "Department Append"));
    EXPECT_TRUE(has(all, "PLU Changes Only"));
    // Sending everything takes Department Append and PLU Changes Only in place of the plain
    // tables, so these names must be missing from it. The selectable list below still offers both
    // the plain and the append forms.
    for (const char* n : {"Department", "Dept. Changes Only", "PLU", "PLU Append", "Current GT", "PLU Sale"})
        EXPECT_FALSE(has(all, n)) << n;
    for (const char* n : {"Department", "Dept. Changes Only", "PLU", "PLU Append", "Link PLU"})
        EXPECT_TRUE(has(send, n)) << n;
    // Totals, counters and sales are left out of the selectable list too.
    for (const char* n : {"Current GT", "Current Z Counter", "Consolidation GT", "PLU Sale"})
        EXPECT_FALSE(has(send, n)) << n;
}

TEST_F(EcrSharp550Test, FieldMapsNameThe550TablesAndReports) {
    TItemPrgFields plu;
    model->GetPLUPrgFields(plu);
    EXPECT_EQ(plu.PrgClass, "tEcrPrgSharp550PLU");
    EXPECT_EQ(plu.CodeField, "PLU Code");
    EXPECT_EQ(plu.NameField, "Descriptor");
    // Prices are a list of field names, and the 550 has a single entry in it.
    EXPECT_EQ(plu.PriceFields, std::vector<std::string>{"Price"});
    EXPECT_EQ(plu.CodeDigits, 4);
    EXPECT_EQ(plu.ModifiedField, "DtModified");
    EXPECT_EQ(plu.AddedField, "DtAdded");
    EXPECT_EQ(plu.SignField, "Negative");
    EXPECT_EQ(plu.DeptField, "Dept Num");
    EXPECT_EQ(plu.DescField, "Dept Name");
    EXPECT_EQ(plu.ScaleField, "Scale Entry");
    EXPECT_EQ(plu.CodeType, "Integer");

    TItemRptFields pluRpt;
    model->GetPLURptFields(pluRpt);
    EXPECT_EQ(pluRpt.RptClass, "tEcrRptSharp550PLU");
    EXPECT_EQ(pluRpt.CodeField, "PLU Num");
    EXPECT_EQ(pluRpt.LevelField, ""); // every row is answered
    EXPECT_EQ(pluRpt.QuantityField, "Quantity");
    EXPECT_EQ(pluRpt.AmountField, "Amount");

    TFnclRptFields fncl;
    model->GetFnclRptFields(fncl);
    EXPECT_EQ(fncl.RptClass, "tEcrRptSharp550TranactnTotal");
    EXPECT_TRUE(fncl.Coded);
    EXPECT_EQ(fncl.CodeCount, 83);
    // The list opens with two field names and goes on with a code and a label for each of the 83
    // codes, so 2 + 2 x 83 = 168. Codes sit at even indexes and their labels right after them:
    // index 18 holds 12289 and index 19 holds NET1.
    ASSERT_EQ(fncl.List.size(), 168u);
    EXPECT_EQ(fncl.List[0], "Trans Label");
    EXPECT_EQ(fncl.List[1], "Amount");
    EXPECT_EQ(fncl.List[2], "4609");
    EXPECT_EQ(fncl.List[3], "(-)1");
    EXPECT_EQ(fncl.List[18], "12289");
    EXPECT_EQ(fncl.List[19], "NET1");
    EXPECT_EQ(fncl.List[166], "53506");
    EXPECT_EQ(fncl.List[167], "PO2");
    // The search starts past the two field names so that it looks at the pairs. The label is read
    // one place after the code, which is why a missing code must stop the test first.
    const auto at = std::find(fncl.List.begin() + 2, fncl.List.end(), "8964");
    ASSERT_NE(at, fncl.List.end());
    EXPECT_EQ(*(at + 1), "REFUND TAX4");
    // Codes are kept as decimal text, so 0x1500 is looked up as 5376. It must not be among them.
    EXPECT_EQ(std::find(fncl.List.begin(), fncl.List.end(), std::to_string(0x1500)), fncl.List.end());

    TGroupPrgFields dept;
    model->GetGroupPrgFields(dept);
    EXPECT_EQ(dept.PrgClass, "tEcrPrgSharp550Dept");
    EXPECT_EQ(dept.CodeField, "Dept Num");
    EXPECT_EQ(dept.NameField, "Descriptor");
    TGroupRptFields deptRpt;
    model->GetGroupRptFields(deptRpt);
    EXPECT_EQ(deptRpt.RptClass, "tEcrRptSharp550Dept");
    EXPECT_EQ(deptRpt.AmountField, "Amount");

    TEmplPrgFields empl;
    model->GetEmplPrgFields(empl);
    // The 550 names no employee table, and the empty class name is how a caller can tell.
    EXPECT_EQ(empl.PrgClass, "");
}

} // namespace
} // namespace ecr::test
