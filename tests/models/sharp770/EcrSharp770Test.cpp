// The 770 model: geometry, the model selection, the lists it creates from the
// registered classes, the field maps of the query answers and the financial codes.
#include "core/objects/ObjectStream.h"
#include "core/objects/Streamable.h"
#include "models/sharp770/Sharp770Catalogue.h"
#include "tests/models/sharp770/Sharp770TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace ecr {
namespace {

using test::Sharp770Test;

// Questions the model object supplied by the fixture and compares its answers with the 770
// catalogue, the class registry and literal values. The catalogue lists name the tables and
// reports, the registry finds a class by its name, and the model must hold objects matching those
// lists. Storage goes through the same class names, so a written model can be rebuilt with its
// tables and their state. The field maps are structs the model fills on request, and the financial
// one is built on the code list, where order and repeated codes matter.
TEST_F(Sharp770Test, GeometryAndNames) {
    EXPECT_EQ(model->ClassName(), "tEcrSharp770");
    EXPECT_EQ(model->MfgName(), "Sharp");
    EXPECT_EQ(model->ModelName(), "770");
    // Compared with a plain tEcr instead of a literal, so the 770 must give the same name as the
    // base class, whatever that is.
    EXPECT_EQ(model->RomName(), tEcr().RomName());
    // This is the record text one block can carry: with two-character records it gives the 992 / 2
    // = 496 of the send capacity.
    EXPECT_EQ(model->BlkMaxBytes(), 992);
    EXPECT_EQ(model->PtrnStrLen(), 20);
    EXPECT_EQ(model->RamFlByteSz(), 4);
    EXPECT_EQ(model->RAMFileExtraBytes(), 2);
    EXPECT_EQ(model->GetNumOfHeaderBytes(), 184);
    EXPECT_EQ(model->GetFileAllocPrgName(), "tEcrPrgSharp770FileAlloc");
}

TEST_F(Sharp770Test, ChosenAsItIsUnderSharp) {
    // Starting from null proves that GetModel set the pointer.
    tEcr* chosen = nullptr;
    model->GetModel(chosen);
    EXPECT_EQ(chosen, model);
    const auto subs = model->GetSubClasses();
    // The list must have an entry before the first one is read.
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0]->Name(), "tEcrSharp770");
    // Two separate places must know the class: the list of Sharp models and the registry that
    // finds classes by name.
    const auto& sharpModels = SharpModelClassNames();
    EXPECT_NE(std::find(sharpModels.begin(), sharpModels.end(), "tEcrSharp770"), sharpModels.end());
    EXPECT_NE(FindStreamableClass("tEcrSharp770"), nullptr);
}

// The model holds one object of each class its lists name, owned by it; a
// listed class missing from the registry fails.
TEST_F(Sharp770Test, CreatesEveryClassOfItsLists) {
    // Checks that each listed name is registered, then returns the names as a multiset: the order
    // of creation does not matter, but a class created twice or left out does.
    auto expected = [](const std::vector<std::string>& names) {
        for (const std::string& n : names)
            EXPECT_NE(FindStreamableClass(n), nullptr) << n;
        return std::multiset<std::string>(names.begin(), names.end());
    };
    std::multiset<std::string> prgs, rpts;
    // Prg and Rpt count from 1, so the loops run up to and including the count.
    for (int i = 1; i <= model->PrgCount(); ++i) {
        prgs.insert(model->Prg(i)->ClassName());
        EXPECT_EQ(model->Prg(i)->Owner(), model) << model->Prg(i)->ClassName();
    }
    for (int i = 1; i <= model->RptCount(); ++i) {
        rpts.insert(model->Rpt(i)->ClassName());
        EXPECT_EQ(model->Rpt(i)->Owner(), model) << model->Rpt(i)->ClassName();
    }
    EXPECT_EQ(prgs, expected(Sharp770PrgClasses()));
    EXPECT_EQ(rpts, expected(Sharp770RptClasses()));
    // The comparison above follows the lists, so a class dropped from a list would vanish from
    // both sides unnoticed; the fixed sizes catch that.
    EXPECT_EQ(Sharp770PrgClasses().size(), 40u);
    EXPECT_EQ(Sharp770RptClasses().size(), 15u);
    // Every table of the list is built: the 770's, the 750's and the 3300's.
    EXPECT_EQ(model->PrgCount(), 40);
    for (const char* cls : {"tEcrPrgSharp770FileAlloc", "tEcrPrgSharp770Employee", "tEcrPrgSharp770ZCounts",
                            "tEcrPrgSharp770Preset", "tEcrPrgSharp770FuncKeys", "tEcrPrgSharp770Keyboard",
                            "tEcrPrgSharp750AutoKey", "tEcrPrgSharp750InlinePreset", "tEcrPrgSharp750TaxTbl",
                            "tEcrPrgSharp3300Srv", "tEcrPrgSharp3300Dept", "tEcrPrgSharp3300RecipeTbl"})
        EXPECT_NE(model->FindPrgByClass(cls), nullptr) << cls;
    // Registered for storage, listed by no model.
    for (const char* cls : {"tEcrPrgSharp770ComboMealTbl", "tEcrPrgSharp770KeySizeTable"}) {
        // Being registered makes a class known by name; a place in the list is what puts an object
        // of it in the model.
        EXPECT_NE(FindStreamableClass(cls), nullptr) << cls;
        EXPECT_EQ(model->FindPrgByClass(cls), nullptr) << cls;
    }
    EXPECT_NE(model->FindRptByClass("tEcrRptSharp750Daily"), nullptr);
    // The 750's employee table must stay out, since the 770 lists its own employee table.
    EXPECT_EQ(model->FindPrgByClass("tEcrPrgSharp750Employee"), nullptr);
}

// A stored 770 reads back as a 770 with its tables, each keeping its state.
TEST_F(Sharp770Test, StoredModelReadsBackWithItsTables) {
    // One table and one report get recognisable state before the write. 1234.5 is exact in binary
    // floating point, so it can be compared for equality later.
    Prg("tEcrPrgSharp770Employee").SetLastSnt(1234.5);
    Rpt("tEcrRptSharp770Plu").SetOpt(5, 1);
    TObjectStream stream;
    stream.WriteObject(*model);
    // Writing leaves the position behind the object, so reading has to begin again from the start.
    stream.Rewind();
    std::unique_ptr<tEcr> back = stream.ReadObjectAs<tEcr>();
    // The read asks for the base class; the cast shows that the stored class name brought back a
    // real 770 object.
    ASSERT_NE(dynamic_cast<tEcrSharp770*>(back.get()), nullptr);
    // Equal counts show that no table was lost and none was added twice on reading.
    EXPECT_EQ(back->PrgCount(), model->PrgCount());
    EXPECT_EQ(back->RptCount(), model->RptCount());
    ASSERT_NE(back->FindPrgByClass("tEcrPrgSharp770Employee"), nullptr);
    EXPECT_EQ(back->FindPrgByClass("tEcrPrgSharp770Employee")->LastSnt(), 1234.5);
    EXPECT_EQ(back->FindRptByClass("tEcrRptSharp770Plu")->GetOpt(5), 1);
}

TEST_F(Sharp770Test, FileAllocationTableIsTheFrameworks) {
    tEcrPrg& fa = Prg("tEcrPrgSharp770FileAlloc");
    // The cast passes for a class derived from the framework's file allocation table, so the 770
    // class may add to it but must stay based on it.
    EXPECT_NE(dynamic_cast<tEcrPrgSharpFileAlloc*>(&fa), nullptr);
    EXPECT_EQ(fa.PrgName(), "File Allocations");
    EXPECT_EQ(fa.PrgCode(), 0);
    // The whole set is compared, so an added capability, such as sending, fails as much as a
    // missing one.
    EXPECT_EQ(fa.PrgCapSet(), (tEcrPrgCapSet{EcrPrgReceive, EcrPrgMaint}));
}

// Each getter fills the struct passed to it with a class name and the names of the fields to read.
// Several names are joined with commas for one comparison, where an unused field shows as nothing
// between two commas.
TEST_F(Sharp770Test, FieldMaps) {
    TItemPrgFields plu;
    model->GetPLUPrgFields(plu);
    EXPECT_EQ(plu.PrgClass, "tEcrPrgSharp770PLU");
    EXPECT_EQ(plu.CodeField, "PLU Num");
    EXPECT_EQ(plu.NameField, "Price Name 1");
    EXPECT_EQ(plu.PriceFields,
              (std::vector<std::string>{"Price 1", "Price 2", "Price 3", "Price 4", "Price 5"}));
    EXPECT_EQ(plu.SpareField, "");
    EXPECT_EQ(plu.CodeDigits, 6);
    EXPECT_EQ(plu.ModifiedField + "," + plu.AddedField + "," + plu.SignField + "," + plu.DeptField + "," +
                  plu.DescField + "," + plu.ScaleField + "," + plu.CodeType,
              "DtModified,DtAdded,Sign,Department,Description,Scale,Integer");
    TItemPrgFields upc;
    model->GetUPCPrgFields(upc);
    // An empty class name means that the 770 offers no table for UPC items.
    EXPECT_EQ(upc.PrgClass, "");

    TItemRptFields pluRpt;
    model->GetPLURptFields(pluRpt);
    // The expected text ends in two commas because both extra fields are empty.
    EXPECT_EQ(pluRpt.RptClass + "," + pluRpt.CodeField + "," + pluRpt.LevelField + "," +
                  pluRpt.QuantityField + "," + pluRpt.AmountField + "," + pluRpt.Extra1Field + "," +
                  pluRpt.Extra2Field,
              "tEcrRptSharp770Plu,PLU Num,Level,Quantity,Amount,,");

    TGroupPrgFields grp;
    model->GetGroupPrgFields(grp);
    // Groups are the departments, and both their table and their report are 3300 classes that the
    // 770 reuses.
    EXPECT_EQ(grp.PrgClass + "," + grp.CodeField + "," + grp.NameField,
              "tEcrPrgSharp3300Dept,Dept Num,Descriptor");
    TGroupRptFields grpRpt;
    model->GetGroupRptFields(grpRpt);
    EXPECT_EQ(grpRpt.RptClass + "," + grpRpt.CodeField + "," + grpRpt.AmountField,
              "tEcrRptSharp3300Dept,Department,Amount");

    TEmplPrgFields empl;
    model->GetEmplPrgFields(empl);
    EXPECT_EQ(empl.PrgClass + "," + empl.CodeField + "," + empl.NameField,
              "tEcrPrgSharp770Employee,Employee Code,Name");
    // The employee table has one field per job, seven in all, whereas the report has a single
    // Location field holding the job, which is why JobsFromField is set below.
    EXPECT_EQ(empl.JobFields.size(), 7u);
    EXPECT_EQ(empl.JobFields.back(), "Location 7");
    TEmplRptFields emplRpt;
    model->GetEmplRptFields(emplRpt);
    EXPECT_EQ(emplRpt.RptClass, "tEcrRptSharp770EmplTim");
    EXPECT_TRUE(emplRpt.JobsFromField);
    EXPECT_EQ(emplRpt.NumberField, "Number");
    EXPECT_EQ(emplRpt.JobFields, std::vector<std::string>{"Location"});
    EXPECT_EQ(emplRpt.HoursField, "Edit Time");
    EXPECT_EQ(emplRpt.OvertimeField, "");
    EXPECT_FALSE(emplRpt.DecimalHours);
}

TEST_F(Sharp770Test, FinancialCodesKeepTheirOrderAndDuplicates) {
    const auto& codes = Sharp770FnclCodes();
    // The rows below index up to 141, so a shorter list must end the test here.
    ASSERT_EQ(codes.size(), 142u);
    struct Row {
        int row; // 1-based
        int code;
        const char* label;
    };
    // The samples pin positions as well as values. Codes are not in numeric order: 12289 stands at
    // row 19 between 4105 and 8193, and 12290 comes at row 48, so sorting the list would fail
    // here.
    for (const Row& r : std::initializer_list<Row>{{1, 4609, "(-)1"},
                                                   {18, 4105, "9%"},
                                                   {19, 12289, "NET1"},
                                                   {20, 8193, "TAXABLE1 ST"},
                                                   {39, 12036, "EXEMPT TAX4"},
                                                   {48, 12290, "NET2"},
                                                   {49, 39681, "COMBO1"},
                                                   {68, 39700, "COMBO20"},
                                                   {72, 41219, "EAT IN 3"},
                                                   {104, 53506, "PO2"},
                                                   {108, 33540, "CHECK CASHING 4"},
                                                   {113, 45060, "CONV 4"},
                                                   {116, 37122, "GROSS CHARGE2"},
                                                   {129, 37384, "REFUND CHARGE8"},
                                                   {133, 32770, "CHECK2"},
                                                   {136, 57344, "CASH+CHECK IN DRAWER"},
                                                   {142, 53505, "CASH TIP"}}) {
        EXPECT_EQ(codes[static_cast<size_t>(r.row - 1)].code, r.code) << r.row;
        EXPECT_EQ(codes[static_cast<size_t>(r.row - 1)].label, r.label) << r.row;
    }
    // Counts how often each code occurs. With 142 entries and 135 distinct codes, seven codes seen
    // twice make 14 entries and the other 128 occur once, so no code can appear three times.
    std::map<int, int> seen;
    for (const auto& c : codes)
        ++seen[c.code];
    int twice = 0;
    // The comparison adds 1 for a code seen exactly twice and 0 otherwise.
    for (const auto& [code, n] : seen)
        twice += n == 2;
    EXPECT_EQ(twice, 7);
    EXPECT_EQ(seen.size(), 135u);

    TFnclRptFields map;
    model->GetFnclRptFields(map);
    EXPECT_EQ(map.RptClass, "tEcrRptSharp770Trans");
    EXPECT_TRUE(map.Coded);
    EXPECT_EQ(map.CodeCount, 142);
    // Two field names come first, then a code and a label for each entry: 2 + 2 * 142 = 286. Entry
    // r, counted from 1, has its code as text at 2r and its label at 2r + 1, so entry 1 is at 2
    // and 3 and entry 142 ends the list at 285.
    ASSERT_EQ(map.List.size(), 2u + 2 * 142);
    EXPECT_EQ(map.List[0], "Label");
    EXPECT_EQ(map.List[1], "Amount");
    EXPECT_EQ(map.List[2], "4609");
    EXPECT_EQ(map.List[3], "(-)1");
    EXPECT_EQ(map.List.back(), "CASH TIP");
}

} // namespace
} // namespace ecr
