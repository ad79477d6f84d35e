/*
 * Checks how a program class gets its fixed properties from a catalogue of rows looked up by class
 * name. The lookup walks from the class towards the root class, takes the first row it finds and
 * stops before the root. A class that finds none answers with fallback values. The fixture
 * registers the test classes first, because the walk follows the registered parent links.
 */
#include "core/framework/sharp/SharpPrgCatalogue.h"
#include "tests/core/framework/sharp/SharpTestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::SharpFrameworkTest;
using test::tEcrSharpTest;

// Declared ahead of its body because the root class below takes it as a template argument.
const TSharpPrgSpec* FindTestRow(const std::string& className);

// A catalogued base, a table with a row of its own, its child without one and
// a table the catalogue does not name.
class tEcrPrgSharpCatTest : public TSharpSpecPrg<FindTestRow, tEcrPrgSharpCatTest> {};
// Has a row of its own, which its child also uses.
class tEcrPrgSharpCatTestItem : public tEcrPrgSharpCatTest {};
class tEcrPrgSharpCatTestItemChild : public tEcrPrgSharpCatTestItem {};
// Its only ancestor with a row is the root, so it must end up with no row at all.
class tEcrPrgSharpCatTestUnlisted : public tEcrPrgSharpCatTest {};

// The rows live in one static vector, so a row keeps its address for the whole run. The tests rely
// on this when they compare Spec() with FindTestRow() as pointers.
const std::vector<TSharpPrgSpec>& TestRows() {
    static const std::vector<TSharpPrgSpec> rows = {
        {"tEcrPrgSharpCatTestItem",
         "Item",
         0x11,
         24,
         "4200",
         {EcrPrgSend},
         7,
         "TFrmItem",
         "TFrmItemOne",
         "TFrmItemQr"},
        // A root row is never taken by its descendants.
        {"tEcrPrgSharpCatTest", "Root", 0x01, 2, "9999", {}, 1, "", "", ""},
    };
    return rows;
}

const TSharpPrgSpec* FindTestRow(const std::string& className) {
    return FindSharpRowByClass(TestRows(), className);
}

class SharpPrgCatalogueTest : public SharpFrameworkTest {
protected:
    // The test library builds a new fixture for each test, so the static flag keeps the classes
    // from being registered twice. The base constructor has already registered the framework and
    // its test model by then.
    SharpPrgCatalogueTest() {
        static bool done = false;
        if (done)
            return;
        done = true;
        TEcrModelTable table;
        table.prgs = {EcrClass<tEcrPrgSharpCatTest, tEcrPrgSharp>(),
                      EcrClass<tEcrPrgSharpCatTestItem, tEcrPrgSharpCatTest>(),
                      EcrClass<tEcrPrgSharpCatTestItemChild, tEcrPrgSharpCatTestItem>(),
                      EcrClass<tEcrPrgSharpCatTestUnlisted, tEcrPrgSharpCatTest>()};
        RegisterEcrModels(table);
    }
};

TEST_F(SharpPrgCatalogueTest, AClassTakesItsOwnRowOrItsNearestAncestorsBelowTheRoot) {
    // The lineage runs from the class itself upwards and leaves out the root, which is why the
    // root's row cannot be reached.
    EXPECT_EQ(SharpClassLineage("tEcrPrgSharpCatTestItemChild", ClassOf<tEcrPrgSharpCatTest>()),
              (std::vector<std::string>{"tEcrPrgSharpCatTestItemChild", "tEcrPrgSharpCatTestItem"}));
    tEcrPrgSharpCatTestItemChild child;
    ASSERT_EQ(child.Spec(), FindTestRow("tEcrPrgSharpCatTestItem"));
    EXPECT_EQ(child.PrgName(), "Item");
    EXPECT_EQ(child.PrgCode(), 0x11);
    EXPECT_EQ(child.PrgCapSet(), tEcrPrgCapSet{EcrPrgSend});
    EXPECT_EQ(child.GetPrgRecSize(), 24);
    EXPECT_EQ(child.MaxRecsInBlk(), 7);
    EXPECT_EQ(child.GetPrgRjeCode(), "4200");
    EXPECT_EQ(child.GetFormClass(), "TFrmItem");
    EXPECT_EQ(child.GetDetailForm(), "TFrmItemOne");
    EXPECT_EQ(child.GetGrdRptForm(), "TFrmItemQr");
}

// The root's row holds code 0x01, record size 2 and remote code "9999". Seeing 0, 0 and "" instead
// shows that it was not used.
TEST_F(SharpPrgCatalogueTest, AClassWithoutARowAnswersTheFallbacksValues) {
    // Declared before the program so that it is destroyed after it, and the owner outlives what it
    // owns.
    tEcrSharpTest model;
    tEcrPrgSharpCatTestUnlisted unlisted;
    unlisted.SetOwner(&model);
    EXPECT_EQ(unlisted.Spec(), nullptr);
    EXPECT_EQ(unlisted.PrgName(), "Undefined");
    EXPECT_EQ(unlisted.PrgCode(), 0);
    EXPECT_EQ(unlisted.PrgCapSet(), (tEcrPrgCapSet{EcrPrgSend, EcrPrgReceive, EcrPrgMaint}));
    EXPECT_EQ(unlisted.GetPrgRecSize(), 0);
    EXPECT_EQ(unlisted.MaxRecsInBlk(), 0);
    EXPECT_EQ(unlisted.GetPrgRjeCode(), "");
    EXPECT_EQ(unlisted.GetFormClass(), "");
    EXPECT_EQ(unlisted.GetDetailForm(), "");
    EXPECT_EQ(unlisted.GetGrdRptForm(), "");
}

} // namespace
} // namespace ecr
