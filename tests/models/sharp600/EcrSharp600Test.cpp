// The 600 model: geometry, the model selection, the link module, the lists it
// creates, the field maps of the query answers and the financial codes.
#include "core/objects/ObjectStream.h"
#include "tests/models/sharp600/Sharp600TestSupport.h"

#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ecr {
namespace {

using test::Sharp600Test;

TEST_F(Sharp600Test, GeometryAndNames) {
    tEcrSharp600 model;
    test::ExpectSharpGeometry(model, {"600", 992, 20, 4, 2, 184, "tEcrPrgSharp600FileAlloc"});
}

// The model is offered under Sharp and asks no ROM version: it answers itself.
TEST_F(Sharp600Test, ModelSelectionEndsAtTheModel) {
    tEcrSharp600 model;
    test::ExpectChosenAsItIs(model, ClassOf<tEcrSharp600>());
}

// The link factory is replaced by one that records its two arguments, so the test sees which model
// asks and for which owner without a link being built. NewCommModule gets null back from it and
// has to cope with that.
TEST_F(Sharp600Test, LinkModuleIsTheSharpLink) {
    tEcrSharp* asked = nullptr;
    QObject owner;
    QObject* askedOwner = nullptr;
    TSharpCommFactory saved = SetSharpCommFactory([&](tEcrSharp& m, QObject* o) -> TdmCommBase* {
        asked = &m;
        askedOwner = o;
        return nullptr;
    });
    tEcrSharp600 model;
    model.NewCommModule(&owner);
    // The lambda holds references to asked and askedOwner, both locals of this test. The saved
    // factory has to be back before they go out of scope, or a later NewCommModule would write
    // through dead references.
    SetSharpCommFactory(saved);
    EXPECT_EQ(asked, &model);
    EXPECT_EQ(askedOwner, &owner);
}

// One object of every listed class, each once and owned by the
// model; the six 750 tables come with it; "Hourly Group" is not offered.
TEST_F(Sharp600Test, CreatesEveryClassOfItsLists) {
    EXPECT_EQ(Sharp600PrgClasses().size(), 45u);
    EXPECT_EQ(Sharp600RptClasses().size(), 18u);
    // A set drops repeated names, so a size still at 45 proves that no class is listed twice.
    EXPECT_EQ(std::set<std::string>(Sharp600PrgClasses().begin(), Sharp600PrgClasses().end()).size(), 45u);
    tEcrSharp600 model;
    // Names are looked up in the class registry at run time, so a misspelt one gets past the
    // compiler and is caught here.
    for (const std::string& name : Sharp600PrgClasses())
        EXPECT_NE(FindStreamableClass(name), nullptr) << name;
    for (const std::string& name : Sharp600RptClasses())
        EXPECT_NE(FindStreamableClass(name), nullptr) << name;
    EXPECT_EQ(model.PrgCount(), 45);
    EXPECT_EQ(model.RptCount(), 18);
    for (const char* cls :
         {"tEcrPrgSharp600FileAlloc", "tEcrPrgSharp750CurrencyTxt", "tEcrPrgSharp750DateTime",
          "tEcrPrgSharp750DeptGrp", "tEcrPrgSharp750FunctionText", "tEcrPrgSharp750PLUGrp",
          "tEcrPrgSharp750ScaleTbl"}) {
        // ASSERT_NE ends the test before a null prg is dereferenced; the message names the class
        // that is absent.
        tEcrPrg* prg = model.FindPrgByClass(cls);
        ASSERT_NE(prg, nullptr) << cls;
        EXPECT_EQ(prg->Owner(), &model);
    }
    for (const char* cls : {"tEcrRptSharp600Daily", "tEcrRptSharp600Trans", "tEcrRptSharp600Hourly"})
        EXPECT_NE(model.FindRptByClass(cls), nullptr) << cls;
    // Being registered and being offered are separate: this class can be found by name, yet the
    // model must not create it.
    EXPECT_NE(FindStreamableClass("tEcrRptSharp600HourlyGrp"), nullptr);
    EXPECT_EQ(model.FindRptByClass("tEcrRptSharp600HourlyGrp"), nullptr);
    // Prg counts from 1, so PrgCount itself is the last valid index. This is the reverse check:
    // nothing in the model may come from outside the list.
    for (int i = 1; i <= model.PrgCount(); ++i)
        EXPECT_NE(
            std::find(Sharp600PrgClasses().begin(), Sharp600PrgClasses().end(), model.Prg(i)->ClassName()),
            Sharp600PrgClasses().end())
            << model.Prg(i)->ClassName();
}

// A machine stored with a 600 reads back as a 600 with its lists.
TEST_F(Sharp600Test, StoredModelReadsBackAsA600) {
    tEcrSharp600 model;
    TObjectStream stream;
    stream.WriteObject(model);
    // Writing leaves the stream behind the object, so it has to go back to the start before the
    // read.
    stream.Rewind();
    // The object is asked for as the base type tEcr, so its real class can only come from what the
    // stream holds.
    std::unique_ptr<tEcr> back = stream.ReadObjectAs<tEcr>();
    EXPECT_EQ(back->ClassName(), "tEcrSharp600");
    EXPECT_EQ(back->PrgCount(), model.PrgCount());
    EXPECT_EQ(back->RptCount(), model.RptCount());
}

TEST(Sharp600Fields, PluMapNamesSixPrices) {
    TItemPrgFields map;
    // The preset text shows that GetPLUPrgFields clears what it does not use: a map reused from
    // another model must not keep that model's field names. SpareField is expected empty below.
    map.SpareField = "left over";
    tEcrSharp600().GetPLUPrgFields(map);
    EXPECT_EQ(map.PrgClass, "tEcrPrgSharp600PLU");
    EXPECT_EQ(map.CodeField, "PLU Num");
    EXPECT_EQ(map.CodeType, "Integer");
    EXPECT_EQ(map.CodeDigits, 13);
    EXPECT_EQ(map.NameField, "Price Name 1");
    EXPECT_EQ(map.PriceFields,
              (std::vector<std::string>{"Price 1", "Price 2", "Price 3", "Price 4", "Price 5", "Price 6"}));
    EXPECT_EQ(map.DeptField, "Department");
    EXPECT_EQ(map.SignField, "Sign");
    EXPECT_EQ(map.ScaleField, "Scale");
    EXPECT_EQ(map.AddedField, "DtAdded");
    EXPECT_EQ(map.ModifiedField, "DtModified");
    EXPECT_EQ(map.DescField, "Description");
    EXPECT_EQ(map.SpareField, "");
    // No program class is named for UPC, so PrgClass stays empty and a caller has to test it
    // before looking for a table.
    TItemPrgFields upc;
    tEcrSharp600().GetUPCPrgFields(upc);
    EXPECT_EQ(upc.PrgClass, "");
}

TEST(Sharp600Fields, ReportAndGroupMaps) {
    TItemRptFields plu;
    tEcrSharp600().GetPLURptFields(plu);
    EXPECT_EQ(plu.RptClass, "tEcrRptSharp600Plu");
    EXPECT_EQ(plu.CodeField, "PLU Num");
    EXPECT_EQ(plu.LevelField, "Level");
    EXPECT_EQ(plu.QuantityField, "Quantity");
    EXPECT_EQ(plu.AmountField, "Amount");
    // The joined text is empty only if both fields are.
    EXPECT_EQ(plu.Extra1Field + plu.Extra2Field, "");
    TGroupPrgFields gp;
    tEcrSharp600().GetGroupPrgFields(gp);
    // The fields are joined with a bar so that one comparison covers them and a failure shows them
    // together.
    EXPECT_EQ(gp.PrgClass + "|" + gp.CodeField + "|" + gp.NameField,
              "tEcrPrgSharp600Dept|Dept Num|Descriptor");
    TGroupRptFields gr;
    tEcrSharp600().GetGroupRptFields(gr);
    EXPECT_EQ(gr.RptClass + "|" + gr.CodeField + "|" + gr.AmountField,
              "tEcrRptSharp600Dept|Department|Amount");
}

// The list is flat: two column headings, then a code and its label for each entry, which makes 2 +
// 2 * 167 = 336 texts. Entry n, from 1, sits at indexes 2n and 2n + 1, so entry 167 is at 334 and
// 335. Codes are decimal text: 57344 is 0xE000.
TEST(Sharp600Fields, FinancialListHas167CodedPairs) {
    TFnclRptFields map;
    tEcrSharp600().GetFnclRptFields(map);
    EXPECT_EQ(map.RptClass, "tEcrRptSharp600Trans");
    EXPECT_TRUE(map.Coded);
    EXPECT_EQ(map.CodeCount, 167);
    // The size is asserted because the indexes below, up to 335, are read unchecked.
    ASSERT_EQ(map.List.size(), 336u);
    EXPECT_EQ(map.List[0], "Label");
    EXPECT_EQ(map.List[1], "Amount");
    EXPECT_EQ(map.List[2], "1");
    EXPECT_EQ(map.List[3], "Current GT 1");
    EXPECT_EQ(map.List[334], "57344");
    EXPECT_EQ(map.List[335], "CASH+CHECK IN DRAWER");
}

// Positions (from 1) of the code table against the register's order.
struct CodeCase {
    int position;
    int code;
    const char* label;
};

TEST(Sharp600Fields, CodeTableInTheRegistersOrder) {
    // The cases sit mostly at the edges of runs, so a row lost or added shifts a later case. Taxes
    // take five rows per number: TAXABLE1 ST at 38, EXEMPT TAX1 at 42, TAXABLE2 ST at 43, and
    // EXEMPT TAX4 at 57 ends the fourth group. Charges alternate gross and refund: number 1 is at
    // 144 and 145, so refund 9 is at 145 + 2 * 8 = 161.
    const CodeCase cases[] = {
        {4, 4, "Current Training GT"},
        {5, 0x1201, "(-)1"},
        {14, 0x1005, "5%"},
        {15, 0x1901, "GAS DISCOUNT %1"},
        {36, 0x1A13, "GAS DISCOUNT19"},
        {37, 0x3001, "NET1"},
        {38, 0x2001, "TAXABLE1 ST"},
        {42, 0x2F01, "EXEMPT TAX1"},
        {43, 0x2002, "TAXABLE2 ST"},
        {57, 0x2F04, "EXEMPT TAX4"},
        {64, 0x2700, "TOTAL TAX"},
        {67, 0x2803, "FS3 FORGIVE"},
        {89, 0x9B14, "COMBO20"},
        {94, 0xA103, "EAT IN 3"},
        {105, 0x4501, "HASH RETURN"},
        {117, 0xE000, "GRATUITY"},
        {119, 0x3300, "HASH TOTAL"},
        {125, 0x7100, "****CID"},
        {136, 0x8305, "CHECK CASHING 5"},
        {142, 0xB004, "CONV 4"},
        {144, 0x9101, "GROSS CHARGE1"},
        {145, 0x9201, "REFUND CHARGE1"},
        {161, 0x9209, "REFUND CHARGE9"},
        {163, 0x8002, "CHECK2"},
        {167, 0xE000, "CASH+CHECK IN DRAWER"},
    };
    const auto& codes = Sharp600FnclCodes();
    ASSERT_EQ(codes.size(), 167u);
    for (const CodeCase& c : cases) {
        // Rows are taken by position because a code does not identify one: 0xE000 stands at 117
        // and again at 167. Positions count from 1, the vector from 0.
        const TSharp600FnclCode& row = codes.at(static_cast<std::size_t>(c.position - 1));
        EXPECT_EQ(row.code, c.code) << c.position;
        EXPECT_EQ(row.label, c.label) << c.position;
    }
    // A lookup taking the first match finds "GRATUITY" for 57344.
    auto it = std::find_if(codes.begin(), codes.end(), [](const auto& r) { return r.code == 57344; });
    EXPECT_EQ(it->label, "GRATUITY");
}

} // namespace
} // namespace ecr
