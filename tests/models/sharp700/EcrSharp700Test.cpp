// The 700 model: geometry, the model selection, the lists it creates, its
// financial codes and the field maps it shares with the 600, and a stored 700
// with the 700 classes no model creates.
#include "core/objects/ObjectStream.h"
#include "models/sharp700/EcrPrgSharp700Dm.h"
#include "models/sharp700/EcrRptSharp700.h"
#include "models/sharp700/Sharp700Catalogue.h"
#include "tests/models/sharp700/Sharp700TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ecr {
namespace {

using test::Sharp700Test;

TEST_F(Sharp700Test, GeometryAndNames) {
    tEcrSharp700 model;
    test::ExpectSharpGeometry(model, {"700", 992, 20, 4, 2, 184, "tEcrPrgSharp600FileAlloc"});
    // Stored and offered as a Sharp model of its own, not as a 600.
    EXPECT_EQ(ClassOf<tEcrSharp700>()->Parent(), ClassOf<tEcrSharp>());
    // The program and report bases follow the same rule: their registered parents are the general
    // Sharp classes.
    EXPECT_EQ(ClassOf<tEcrPrgSharp700>()->Parent(), ClassOf<tEcrPrgSharp>());
    EXPECT_EQ(ClassOf<tEcrRptSharp700>()->Parent(), ClassOf<tEcrRptSharp>());
}

TEST_F(Sharp700Test, ModelSelectionEndsAtTheModel) {
    tEcrSharp700 model;
    test::ExpectChosenAsItIs(model, ClassOf<tEcrSharp700>());
}

// The 600's list with the 700 keyboard for the 600's, the two graphic logos
// added and the customer maintenance table after the currency texts.
TEST(Sharp700Lists, TheSixHundredListWithItsDifferences) {
    // This is a copy, so the edits below leave the 600's own list as it is.
    std::vector<std::string> expected = Sharp600PrgClasses();
    // The lookup runs again for each edit, because erase and insert can invalidate iterators found
    // earlier. A position kept from before an edit must not be reused.
    auto at = [&](const char* name) { return std::find(expected.begin(), expected.end(), name); };
    *at("tEcrPrgSharp600Keyboard") = "tEcrPrgSharp700Keyboard";
    // Erasing before inserting moves the class instead of listing it twice. The move and the
    // keyboard swap leave the count alone; the two logos alone raise it, from 45 to 47.
    expected.erase(at("tEcrPrgSharp600CustomerMaintDL"));
    expected.insert(at("tEcrPrgSharp750CurrencyTxt") + 1, "tEcrPrgSharp600CustomerMaintDL");
    expected.insert(at("tEcrPrgSharp600GTCurnt"),
                    {"tEcrPrgSharp600GraphicLogo1", "tEcrPrgSharp600GraphicLogo2"});
    // Comparing whole vectors checks the order as well as the content.
    EXPECT_EQ(Sharp700PrgClasses(), expected);
    EXPECT_EQ(Sharp700PrgClasses().size(), 47u);
    EXPECT_EQ(Sharp700RptClasses(), Sharp600RptClasses());
    EXPECT_EQ(Sharp700RptClasses().size(), 18u);
}

// One object of every listed class, each once; the 700's own item classes and
// report, and the 600 keyboard, are never among them.
TEST_F(Sharp700Test, CreatesEveryClassOfItsLists) {
    tEcrSharp700 model;
    // The names collected here let the test check both directions: each object made is in the
    // list, and each listed class was made.
    std::set<std::string> made;
    // Programs and reports are numbered from 1, so the loops run up to and including the count.
    for (int i = 1; i <= model.PrgCount(); ++i) {
        const std::string name = model.Prg(i)->ClassName();
        // insert returns false in second when the name is already there, which catches a class
        // created twice.
        EXPECT_TRUE(made.insert(name).second) << name;
        EXPECT_EQ(model.Prg(i)->Owner(), &model);
        EXPECT_NE(std::find(Sharp700PrgClasses().begin(), Sharp700PrgClasses().end(), name),
                  Sharp700PrgClasses().end())
            << name;
    }
    for (const std::string& name : Sharp700PrgClasses())
        EXPECT_TRUE(made.count(name)) << name;
    EXPECT_EQ(model.PrgCount(), 47);
    EXPECT_EQ(model.RptCount(), 18);
    for (int i = 1; i <= model.RptCount(); ++i)
        EXPECT_NE(
            std::find(Sharp700RptClasses().begin(), Sharp700RptClasses().end(), model.Rpt(i)->ClassName()),
            Sharp700RptClasses().end());
    tEcrPrg* keyboard = model.FindPrgByClass("tEcrPrgSharp700Keyboard");
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->PrgName(), "Keyboard");
    // FindPrgByClass returns null for a class the model did not create.
    for (const char* absent : {"tEcrPrgSharp600Keyboard", "tEcrPrgSharp700PLU", "tEcrPrgSharp700PLUAppend",
                               "tEcrPrgSharp700DynUpc", "tEcrPrgSharp700PLUMenu"})
        EXPECT_EQ(model.FindPrgByClass(absent), nullptr) << absent;
    // The same four classes must still be registered by name, or a stored object of one of them
    // could not be read back.
    for (const char* stored : {"tEcrPrgSharp700PLU", "tEcrPrgSharp700PLUAppend", "tEcrPrgSharp700DynUpc",
                               "tEcrPrgSharp700PLUMenu"})
        EXPECT_NE(FindStreamableClass(stored), nullptr) << stored;
    EXPECT_NE(FindStreamableClass("tEcrRptSharp700Plu"), nullptr);
    EXPECT_EQ(model.FindRptByClass("tEcrRptSharp700Plu"), nullptr);
}

// A stored 700 reads back as a 700; a stored 700 item table or report, which
// only stored objects bring, reads back as its own class.
TEST_F(Sharp700Test, StoredObjectsReadBackAsTheirClasses) {
    tEcrSharp700 model;
    TObjectStream stream;
    stream.WriteObject(model);
    // Writing leaves the stream at its end; without the rewind the read would not start at the
    // object just written.
    stream.Rewind();
    // The read asks only for the base class, so the ClassName check shows that the stream itself
    // carries the concrete class.
    std::unique_ptr<tEcr> back = stream.ReadObjectAs<tEcr>();
    EXPECT_EQ(back->ClassName(), "tEcrSharp700");
    EXPECT_EQ(back->ModelName(), "700");
    EXPECT_EQ(back->PrgCount(), model.PrgCount());
    EXPECT_EQ(back->RptCount(), model.RptCount());

    for (const char* cls : {"tEcrPrgSharp700PLU", "tEcrPrgSharp700PLUAppend", "tEcrPrgSharp700DynUpc",
                            "tEcrPrgSharp700PLUMenu", "tEcrPrgSharp700Keyboard"}) {
        // The instance comes from the class registry by name, as four of these five classes cannot
        // be taken from a model. obj owns it and prg only points into it, so obj has to outlive
        // the write.
        std::unique_ptr<TObject> obj = FindStreamableClass(cls)->CreateInstance();
        auto* prg = dynamic_cast<tEcrPrg*>(obj.get());
        ASSERT_NE(prg, nullptr) << cls;
        // A value set by hand shows that the properties travel too, not just the class name.
        prg->SetProgramID("Store1");
        TObjectStream s;
        s.WriteObject(*prg);
        s.Rewind();
        std::unique_ptr<tEcrPrg> read = s.ReadObjectAs<tEcrPrg>();
        EXPECT_EQ(read->ClassName(), cls);
        EXPECT_EQ(read->ProgramID(), "Store1");
    }
    tEcrRptSharp700Plu rpt;
    rpt.Opts[5] = 1;
    TObjectStream s;
    s.WriteObject(rpt);
    s.Rewind();
    std::unique_ptr<tEcrRpt> read = s.ReadObjectAs<tEcrRpt>();
    EXPECT_EQ(read->ClassName(), "tEcrRptSharp700Plu");
    EXPECT_EQ(read->Opts[5], 1);
    // Opts[8] is not set here: 1 is what a new report of this class starts with, and it must
    // survive the round trip beside the changed Opts[5].
    EXPECT_EQ(read->Opts[8], 1);
}

TEST(Sharp700Fields, MapsAreTheSixHundredsButTheFinancialCodes) {
    tEcrSharp600 six;
    tEcrSharp700 seven;
    TItemPrgFields a, b;
    six.GetPLUPrgFields(a);
    seven.GetPLUPrgFields(b);
    EXPECT_EQ(a.PrgClass, b.PrgClass);
    // The 700's field map points at the 600's item table, which is the one a new 700 creates; the
    // 700's own item table comes only from stored objects.
    EXPECT_EQ(b.PrgClass, "tEcrPrgSharp600PLU");
    EXPECT_EQ(a.PriceFields, b.PriceFields);
    EXPECT_EQ(b.PriceFields.size(), 6u);
    EXPECT_EQ(a.CodeDigits, b.CodeDigits);
    // The seven names are joined so that one comparison covers them.
    EXPECT_EQ(a.DescField + a.NameField + a.DeptField + a.SignField + a.ScaleField + a.AddedField +
                  a.ModifiedField,
              b.DescField + b.NameField + b.DeptField + b.SignField + b.ScaleField + b.AddedField +
                  b.ModifiedField);
    TItemRptFields r;
    seven.GetPLURptFields(r);
    // The bars keep neighbouring names apart, so a failure shows which field differs.
    EXPECT_EQ(r.RptClass + "|" + r.CodeField + "|" + r.LevelField + "|" + r.QuantityField + "|" +
                  r.AmountField,
              "tEcrRptSharp600Plu|PLU Num|Level|Quantity|Amount");
    TGroupPrgFields gp;
    seven.GetGroupPrgFields(gp);
    EXPECT_EQ(gp.PrgClass + "|" + gp.CodeField + "|" + gp.NameField,
              "tEcrPrgSharp600Dept|Dept Num|Descriptor");
    TGroupRptFields gr;
    seven.GetGroupRptFields(gr);
    EXPECT_EQ(gr.RptClass + "|" + gr.CodeField + "|" + gr.AmountField,
              "tEcrRptSharp600Dept|Department|Amount");
    TItemPrgFields upc;
    seven.GetUPCPrgFields(upc);
    // An empty class name means the 700 maps no separate UPC table.
    EXPECT_EQ(upc.PrgClass, "");

    TFnclRptFields f6, f7;
    six.GetFnclRptFields(f6);
    seven.GetFnclRptFields(f7);
    EXPECT_EQ(f7.RptClass, "tEcrRptSharp600Trans");
    EXPECT_TRUE(f7.Coded);
    EXPECT_EQ(f7.CodeCount, 167);
    // The list has two leading entries and then a code and a label for each of 167 positions: 2 +
    // 2 * 167 = 336. Both sizes are asserted before the loop indexes into them.
    ASSERT_EQ(f7.List.size(), 336u);
    ASSERT_EQ(f6.List.size(), 336u);
    for (std::size_t pos = 1; pos <= 167; ++pos) {
        // Position 1 has its code at 2 and its label at 3; position 167 has them at 334 and 335,
        // the last two entries.
        const std::size_t code = 2 * pos, label = 2 * pos + 1;
        EXPECT_EQ(f7.List[label], f6.List[label]) << pos;
        // Only positions 115 to 131 have codes of their own on the 700. Their labels still match
        // the 600's, so a change to one of these codes must leave its label alone.
        if (pos < 115 || pos > 131)
            EXPECT_EQ(f7.List[code], f6.List[code]) << pos;
        else
            EXPECT_NE(f7.List[code], f6.List[code]) << pos;
    }
}

// One expected row of the code table; position counts from 1, so the checks subtract 1 to index
// the vector.
struct CodeCase {
    int position;
    int code;
    const char* label;
};

TEST(Sharp700Fields, CodeTableInTheRegistersOrder) {
    const CodeCase cases[] = {
        {1, 1, "Current GT 1"},
        {57, 0x2F04, "EXEMPT TAX4"},
        {114, 0x6100, "SERVICE"},
        {115, 0x7100, "COVER COUNT"},
        {116, 0x5700, "CUSTOMER"},
        {117, 0x5000, "GRATUITY"},
        {118, 0xE000, "NET3 (SALES)"},
        {119, 0x3003, "HASH TOTAL"},
        {120, 0x3300, "CASH"},
        {121, 0x7001, "CASH2"},
        {125, 0x7005, "****CID"},
        {126, 0x0C00, "CA+CH ID"},
        {127, 0xD001, "FS SALE"},
        {128, 0xD002, "RA"},
        {129, 0xD101, "RA2"},
        {130, 0xD102, "PO"},
        {131, 0x7200, "PO2"},
        {132, 0x8301, "CHECK CASHING 1"},
        {161, 0x9209, "REFUND CHARGE9"},
        {163, 0x8002, "CHECK2"},
        {167, 0xE000, "CASH+CHECK IN DRAWER"},
        // Kept with the table, not handed out.
        {168, 0x3003, "CASH IN DRAWER"},
        {173, 0x6701, "CASH TIP"},
    };
    const auto& codes = Sharp700FnclCodes();
    // The table holds 173 rows, but the field map hands out only the first 167; the last six stay
    // behind.
    ASSERT_EQ(codes.size(), 173u);
    for (const CodeCase& c : cases) {
        EXPECT_EQ(codes[static_cast<std::size_t>(c.position - 1)].code, c.code) << c.position;
        EXPECT_EQ(codes[static_cast<std::size_t>(c.position - 1)].label, c.label) << c.position;
    }
    // A lookup by code takes the first row: 57344 is "NET3 (SALES)".
    auto first = std::find_if(codes.begin(), codes.end(), [](const auto& c) { return c.code == 0xE000; });
    EXPECT_EQ(first->label, "NET3 (SALES)");
    TFnclRptFields map;
    tEcrSharp700().GetFnclRptFields(map);
    // Index 2 + 2 * 119 = 240 is the code of position 120. The map holds codes as decimal text, so
    // 0x3300 reads "13056".
    EXPECT_EQ(map.List[2 + 2 * 119], "13056");
    EXPECT_EQ(map.List[3 + 2 * 119], "CASH");
    // The last position handed out keeps its own label even though its code repeats that of
    // position 118.
    EXPECT_EQ(map.List[334], "57344");
    EXPECT_EQ(map.List[335], "CASH+CHECK IN DRAWER");
}

} // namespace
} // namespace ecr
