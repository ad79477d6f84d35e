// The 3300 descriptor: its geometry, the ROM versions, the tables and reports
// each version lists, and the field maps of the query answers.
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp3300/EcrPrgSharp3300.h"
#include "models/sharp3300/EcrRptSharp3300.h"
#include "models/sharp3300/Sharp3300Catalogue.h"
#include "tests/models/sharp3300/Sharp3300TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace ecr {
namespace {

using test::Sharp3300Test;

TEST_F(Sharp3300Test, GeometryAndNames) {
    tEcrSharp33002A model;
    test::ExpectSharpGeometry(model, {"3300", 992, 20, 4, 2, 184, "tEcrPrgSharp3300FileAlloc"});
    // The bare code, where RomName of the same model gives the display form "Ver.2.A".
    EXPECT_EQ(model.GetRomCode(), "2A");
    EXPECT_FALSE(model.SendChainActive);
}

// Each ROM version lists the same three classes in the same order, so the choice offered does not
// depend on the version now in use.
TEST_F(Sharp3300Test, RomVariantsAreOfferedInOrder) {
    struct Case {
        std::unique_ptr<tEcrSharp3300> model;
        const char* rom;
    };
    Case cases[] = {{std::make_unique<tEcrSharp33001E>(), "Ver.1.E"},
                    {std::make_unique<tEcrSharp33001F>(), "Ver.1.F"},
                    {std::make_unique<tEcrSharp33002A>(), "Ver.2.A"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.model->RomName(), c.rom);
        std::vector<std::string> names;
        for (TClassRef cls : c.model->GetSubClasses())
            names.push_back(cls->Name());
        EXPECT_EQ(names, (std::vector<std::string>{"tEcrSharp33001E", "tEcrSharp33001F", "tEcrSharp33002A"}))
            << c.rom;
        // Starts as null, so a GetModel that left its reference argument untouched would fail the
        // comparison below. The addresses are compared: the model must hand back itself, not an
        // equal copy.
        tEcr* chosen = nullptr;
        c.model->GetModel(chosen);
        EXPECT_EQ(chosen, c.model.get()) << c.rom;
    }
}

TEST_F(Sharp3300Test, ListsPerRomVersion) {
    EXPECT_EQ(Sharp3300PrgClasses1E().size(), 41u);
    EXPECT_EQ(Sharp3300PrgClasses2A().size(), 43u);
    EXPECT_EQ(Sharp3300RptClasses().size(), 17u);
    const auto& list2A = Sharp3300PrgClasses2A();
    // True when `cls` is listed directly behind `before`. The tests against begin() and end() must
    // come before `*(it - 1)`: a missing class or one at the head of the list has no valid
    // predecessor to read, and then gives false.
    auto after = [&](const char* cls, const char* before) {
        auto it = std::find(list2A.begin(), list2A.end(), cls);
        return it != list2A.begin() && it != list2A.end() && *(it - 1) == before;
    };
    EXPECT_TRUE(after("tEcrPrgSharp3300DeptCO", "tEcrPrgSharp3300DeptAppend"));
    EXPECT_TRUE(after("tEcrPrgSharp3300PluCO", "tEcrPrgSharp3300PluAppend"));

    // The classes registered so far are created; the changes-only tables only by 2A.
    struct Case {
        std::unique_ptr<tEcr> model;
        bool changesOnly;
    };
    Case cases[] = {{std::make_unique<tEcrSharp33001E>(), false},
                    {std::make_unique<tEcrSharp33001F>(), false},
                    {std::make_unique<tEcrSharp33002A>(), true}};
    for (const Case& c : cases) {
        const std::string rom = c.model->RomName();
        for (const char* cls :
             {"tEcrPrgSharp3300Dept", "tEcrPrgSharp3300DeptAppend", "tEcrPrgSharp3300PLU",
              "tEcrPrgSharp3300PluAppend", "tEcrPrgSharp3300Srv", "tEcrPrgSharp3300FileAlloc",
              "tEcrPrgSharp750GTCurnt", "tEcrPrgSharp750ZCounts"})
            EXPECT_NE(c.model->FindPrgByClass(cls), nullptr) << rom << " " << cls;
        // Comparing the two booleans checks both directions at once: 2A must have the table, while
        // 1E and 1F must lack it.
        for (const char* cls : {"tEcrPrgSharp3300DeptCO", "tEcrPrgSharp3300PluCO"})
            EXPECT_EQ(c.model->FindPrgByClass(cls) != nullptr, c.changesOnly) << rom << " " << cls;
        // The 750's own department and PLU tables are not the 3300's.
        EXPECT_EQ(c.model->FindPrgByClass("tEcrPrgSharp750Dept"), nullptr) << rom;
        // Its "Hourly" report is the 750 class.
        EXPECT_NE(c.model->FindRptByClass("tEcrRptSharp750Hourly"), nullptr) << rom;
        // Prg counts from 1 up to and including PrgCount, not from 0.
        for (int i = 1; i <= c.model->PrgCount(); ++i)
            EXPECT_EQ(c.model->Prg(i)->Owner(), c.model.get());
        // Every listed class exists now: a table and a report of each.
        EXPECT_EQ(c.model->PrgCount(), c.changesOnly ? 43 : 41) << rom;
        EXPECT_EQ(c.model->RptCount(), 17) << rom;
    }
}

TEST_F(Sharp3300Test, FinancialCodes) {
    const auto& codes = Sharp3300FnclCodes();
    ASSERT_EQ(codes.size(), 142u);
    // Gives the label of the first row that has the code. An unknown code gives an empty string,
    // which differs from each label expected below.
    auto first = [&](int code) -> std::string {
        for (const auto& c : codes)
            if (c.code == code)
                return c.label;
        return {};
    };
    EXPECT_EQ(first(39690), "COMBO10");
    EXPECT_EQ(first(12291), "NET3 (SALES)");
    EXPECT_EQ(first(13056), "HASH TOTAL");
    EXPECT_EQ(first(38913), "EMPLOYEE REFUND CHARGE");
    // Each group follows its row of the 750 table.
    auto indexOf = [&](const char* label) {
        // A label that is not found gives -1. The comparisons below still fail when both labels
        // are missing, as -1 is then held against 0.
        for (size_t i = 0; i < codes.size(); ++i)
            if (std::string(codes[i].label) == label)
                return static_cast<int>(i);
        return -1;
    };
    // With COMBO1 one row and COMBO20 twenty rows behind NET2, the COMBO group has to sit directly
    // after its NET2 row.
    EXPECT_EQ(indexOf("COMBO1"), indexOf("NET2") + 1);
    EXPECT_EQ(indexOf("COMBO20"), indexOf("NET2") + 20);
    EXPECT_EQ(indexOf("HASH TOTAL"), indexOf("NET3 (SALES)") + 1);
    EXPECT_EQ(indexOf("EMPLOYEE GROSS CHARGE"), indexOf("REFUND CHARGE8") + 1);
    EXPECT_EQ(std::string(codes.back().label), "CASH TIP");

    tEcrSharp33001E model;
    TFnclRptFields map;
    model.GetFnclRptFields(map);
    EXPECT_EQ(map.RptClass, "tEcrRptSharp3300Trans");
    EXPECT_TRUE(map.Coded);
    EXPECT_EQ(map.CodeCount, 142);
    // 2 + 2 * 142 = 286 entries: the list grows by two for each financial code, so adding a code
    // also changes this number and CodeCount.
    EXPECT_EQ(map.List.size(), 2u + 2u * 142u);
}

TEST_F(Sharp3300Test, FieldMaps) {
    tEcrSharp33001F model;
    TItemPrgFields plu;
    model.GetPLUPrgFields(plu);
    EXPECT_EQ(plu.PrgClass, "tEcrPrgSharp3300PLU");
    EXPECT_EQ(plu.NameField, "Price Name 1");
    EXPECT_EQ(plu.CodeDigits, 6);
    // The 3300's PLU map names no field for the modified and added dates; an empty name is how the
    // map shows that.
    EXPECT_TRUE(plu.ModifiedField.empty());
    EXPECT_TRUE(plu.AddedField.empty());
    TEmplPrgFields empl;
    model.GetEmplPrgFields(empl);
    EXPECT_EQ(empl.PrgClass, "tEcrPrgSharp3300Employee");
    EXPECT_EQ(empl.JobFields.size(), 7u);
    EXPECT_EQ(empl.JobFields.back(), "Location 7");
    TGroupPrgFields group;
    model.GetGroupPrgFields(group);
    EXPECT_EQ(group.PrgClass, "tEcrPrgSharp3300Dept");
    TGroupRptFields groupRpt;
    model.GetGroupRptFields(groupRpt);
    EXPECT_EQ(groupRpt.RptClass, "tEcrRptSharp3300Dept");
    TEmplRptFields emplRpt;
    model.GetEmplRptFields(emplRpt);
    EXPECT_EQ(emplRpt.RptClass, "tEcrRptSharp3300EmplTim");
    EXPECT_EQ(emplRpt.HoursField, "Edit Time");
}

TEST_F(Sharp3300Test, ReportTextsReadTheGraveAccent) {
    // A 3300 report text maps 0xFF as the programming tables do; a 750's keeps it.
    tEcrRptSharp3300 rpt3300;
    tEcrRptSharp750 rpt750;
    // Offset and length count hexadecimal characters, so 8 characters are the four bytes 41 FF FD
    // 42. Both classes turn FD into "~"; they differ in FF alone, which becomes a grave accent for
    // the 3300 and stays as the byte 0xFF for the 750.
    const tEcrBuf buf = MakeEcrBuf("41FFFD42");
    EXPECT_EQ(rpt3300.StrFromBuf(buf, 0, 8), "A`~B");
    EXPECT_EQ(rpt750.StrFromBuf(buf, 0, 8), "A\xFF~B");
    EXPECT_EQ(rpt3300.GetOptFrmClass(), "TfmEcrRptOptSharp3300");
}

} // namespace
} // namespace ecr
