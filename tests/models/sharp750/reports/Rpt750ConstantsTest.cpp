// The 750 reports' identity as the link and the framework read it: names,
// codes, remote jobs and range patterns by option, tables, forms, record sizes
// by header widths, consolidation lists; and the reports each ROM variant lists.
#include "core/objects/Streamable.h"
#include "tests/models/sharp750/reports/Rpt750TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ecr::test::rpt750 {
namespace {

// Expected answers for the report classes sit in tables here, and the tests compare live objects
// with them. A report made from its class name gets options and field widths written straight into
// its arrays; its identity, range pattern and record size are read back afterwards, since several
// of these depend on what was written. Consolidation lists are read from the reports of the
// fixture's model instead. The last test builds the three variants afresh and tells apart the
// reports a model lists from the classes the object stream can create.
struct Opts3 {
    int area = 0, mode = 0, registers = 0; // Opts[1], Opts[5], Opts[7]
};

// A class has several rows where an answer moves with its options. Employee Sales, for instance,
// has job 58 with Opts[5] at 0 and 59 with Opts[5] at 1, while its other answers stay the same.
struct ConstCase {
    const char* cls;
    Opts3 opts;
    // Goes into FieldWidth[4]. Two characters carry one byte of text, so 24 means a text of 12
    // bytes; a Department record is then 24 + 20 = 44 characters, and a PLU record with 16 is 16 +
    // 24 = 40.
    int widthSlot4; // characters
    const char* name;
    int code;
    const char* rje;
    const char* pattern;
    const char* table;
    int recSize;
    const char* optForm;
    const char* printout;
};

// Opts[7] is a set of bits: 1 for the stand-alone register, 2 for all registers, 4 for register 1.
// Stand-alone wins over all, so kBoth expects the Daily pattern 010000000000 just as kX does,
// while kAll expects 001000000000.
constexpr Opts3 kX{}, kZ{0, 1, 0}, kArea2{1, 0, 0}, kAll{0, 0, 2}, kReg1{0, 0, 4}, kBoth{0, 0, 3};

// PLU Stock has a size that depends on the register choice: 6 + 16 + 8 + 8 = 38 characters for
// register 1, but 6 + 16 + 10 + 8 = 40 for all registers. The two classes that answer Undefined,
// code 0 and size 0 are the ones the variants do not list, and their rows fix those default
// answers.
const ConstCase kConstCases[] = {
    {"tEcrRptSharp750Daily", kX, 0, "Daily Net", 113, "70", "010000000000", "tEcrRptSharp750Daily", 22,
     "TfrmEcrRptOptSharp750NoArea1NoZero", "TQrEcrRptSharp750Daily"},
    {"tEcrRptSharp750Daily", kAll, 0, "Daily Net", 113, "70", "001000000000", "tEcrRptSharp750Daily", 22,
     "TfrmEcrRptOptSharp750NoArea1NoZero", "TQrEcrRptSharp750Daily"},
    {"tEcrRptSharp750Daily", kBoth, 0, "Daily Net", 113, "70", "010000000000", "tEcrRptSharp750Daily", 22,
     "TfrmEcrRptOptSharp750NoArea1NoZero", "TQrEcrRptSharp750Daily"},
    {"tEcrRptSharp750Dept", kX, 24, "Department", 1, "10", "", "tEcrRptSharp750Dept", 44,
     "TfmEcrRptOptSharp750", "TQrEcrRptSharp750Dept"},
    {"tEcrRptSharp750DeptMrkDwn", kX, 24, "Dept. Markdown", 2, "19", "", "tEcrRptSharp750DptMdn", 24 + 2 + 10,
     "TfrmEcrRptOptSharp750NoZNoZero", "TQrEcrRptSharp750DeptMrkDwn"},
    {"tEcrRptSharp750DrvThru", kX, 0, "Drive Thru", 147, "85", "800000000000", "tEcrRptSharp750DrvThru", 94,
     "TfrmEcrRptOptSharp750NoArea2NoZero", "TQrEcrRptSharp750DrvThru"},
    {"tEcrRptSharp750DrvThruClsd", kX, 0, "Drive Thru Closed", 148, "87", "800000000000",
     "tEcrRptSharp750DrvCld", 94, "TfrmEcrRptOptSharp750NoArea2NoZero", "TQrEcrRptSharp750DrvThruClsd"},
    {"tEcrRptSharp750EmplSls", kX, 0, "Employee Sales", 92, "58", "800000000000", "tEcrRptSharp750EmplSls",
     40, "TfrmEcrRptOptSharp750NoArea1NoZNoZero", "TQrEcrRptSharp750EmplSls"},
    {"tEcrRptSharp750EmplSls", kZ, 0, "Employee Sales", 92, "59", "800000000000", "tEcrRptSharp750EmplSls",
     40, "TfrmEcrRptOptSharp750NoArea1NoZNoZero", "TQrEcrRptSharp750EmplSls"},
    {"tEcrRptSharp750EmplTim", kX, 0, "Employee Time", 93, "55", "800000000000", "tEcrRptSharp750EmplTim", 38,
     "TfrmEcrRptOptSharp750EmplTime", "TQrEcrRptSharp750EmplTim"},
    {"tEcrRptSharp750Glu", kX, 0, "GLU", 145, "80", "800000000000", "tEcrRptSharp750Glu", 94,
     "TfrmEcrRptOptSharp750NoArea2NoZero", "TQrEcrRptSharp600GLU"},
    {"tEcrRptSharp750GluClsd", kX, 0, "Glu Closed", 146, "82", "800000000000", "tEcrRptSharp750GluClsd", 94,
     "TfrmEcrRptOptSharp750NoArea2NoZero", "TQrEcrRptSharp750GLU"},
    {"tEcrRptSharp750Hourly", kX, 0, "Hourly", 97, "60", "", "tEcrRptSharp750Hourly", 24,
     "TfrmEcrRptOptSharp750NoArea2", "TQrEcrRptSharp750Hourly"},
    {"tEcrRptSharp750HourlyGrp", kX, 0, "Hourly Group", 98, "29", "", "tEcrRptSharp750HrGp", 20,
     "TfrmEcrRptOptSharp750NoArea2", "TQrEcrRptSharp750HourlyGrp"},
    {"tEcrRptSharp750Ingrdnt", kX, 0, "Undefined", 0, "", "", "tEcrRptSharp750Ingrdnt", 0,
     "TfmEcrRptOptSharp750", ""},
    {"tEcrRptSharp750IngrdntStck", kX, 0, "Ingredient Stock", 23, "75", "140000000000",
     "tEcrRptSharp750IgdStk", 28, "TfrmEcrRptOptSharp750NoArea2NoZNoZero", "TQrEcrRptSharp750IngrdntStck"},
    {"tEcrRptSharp750IngrdntStck", kAll, 0, "Ingredient Stock", 23, "75", "101000000000",
     "tEcrRptSharp750IgdStk", 28, "TfrmEcrRptOptSharp750NoArea2NoZNoZero", "TQrEcrRptSharp750IngrdntStck"},
    {"tEcrRptSharp750Plu", kX, 16, "PLU", 17, "20", "010000000000", "tEcrRptSharp750Plu", 40,
     "TfmEcrRptOptSharp750", "TQrEcrRptSharp750PLU"},
    {"tEcrRptSharp750Plu", kArea2, 16, "PLU", 17, "20", "008000000000", "tEcrRptSharp750Plu", 40,
     "TfmEcrRptOptSharp750", "TQrEcrRptSharp750PLU"},
    {"tEcrRptSharp750Plu",
     {1, 0, 2},
     16,
     "PLU",
     17,
     "20",
     "001000000000",
     "tEcrRptSharp750Plu",
     40,
     "TfmEcrRptOptSharp750",
     "TQrEcrRptSharp750PLU"},
    {"tEcrRptSharp750PluStck", kReg1, 16, "PLU Stock", 17, "24", "140000000000", "tEcrRptSharp750PluStck", 38,
     "TfrmEcrRptOptSharp750NoArea2NoZNoZero", "TQrEcrRptSharp750PLUStck"},
    {"tEcrRptSharp750PluStck", kAll, 16, "PLU Stock", 17, "24", "101000000000", "tEcrRptSharp750PluStck", 40,
     "TfrmEcrRptOptSharp750NoArea2NoZNoZero", "TQrEcrRptSharp750PLUStck"},
    {"tEcrRptSharp750Srvr", kX, 0, "Server", 82, "40", "", "tEcrRptSharp750Srvr", 20,
     "TfmEcrRptOptSharp750Srvr", "TQrEcrRptSharp750Srvr"},
    {"tEcrRptSharp750SrvrTrans", kX, 0, "Undefined", 0, "", "", "tEcrRptSharp750SrvrTrans", 0,
     "TfmEcrRptOptSharp750", ""},
    {"tEcrRptSharp750TLog", kX, 0, "T-LOG", 136, "", "", "tEcrRptSharp750TLog", 52,
     "TfrmEcrRptOptSharp750TLog", "TQrEcrRptSharp750TLog"},
    {"tEcrRptSharp750TLog", kZ, 0, "T-LOG", 136, "5999", "", "tEcrRptSharp750TLog", 52,
     "TfrmEcrRptOptSharp750TLog", "TQrEcrRptSharp750TLog"},
    {"tEcrRptSharp750Trans", kX, 0, "Transactions", 49, "30", "", "tEcrRptSharp750Trans", 20,
     "TfmEcrRptOptSharp750", "TQrEcrRptSharp750Trans"},
};

class Rpt750ConstTest : public Rpt750Test {};

// The instances get no owner in this test, so the answers must come from the report object alone,
// without a model's tables. A new instance per row keeps one row's options out of the next.
TEST_F(Rpt750ConstTest, IdentityCommandsTablesAndRecordSizes) {
    for (const ConstCase& c : kConstCases) {
        SCOPED_TRACE(std::string(c.cls) + " opts " + std::to_string(c.opts.area) + "/" +
                     std::to_string(c.opts.mode) + "/" + std::to_string(c.opts.registers));
        TClassRef cls = FindStreamableClass(c.cls);
        ASSERT_TRUE(cls);
        std::unique_ptr<TObject> obj = cls->CreateInstance();
        // The instance is held by its base type, so this cast also proves that the registered name
        // belongs to a 750 report. The assertion must come before the writes below, which would
        // otherwise go through a null pointer.
        auto* rpt = dynamic_cast<tEcrRptSharp750*>(obj.get());
        ASSERT_TRUE(rpt);
        rpt->Opts[1] = c.opts.area;
        rpt->Opts[5] = c.opts.mode;
        rpt->Opts[7] = c.opts.registers;
        rpt->FieldWidth[4] = static_cast<std::int16_t>(c.widthSlot4);
        // Slots 0 and 1 are the same for each row. They matter for Dept. Markdown, whose record is
        // the sum of the widths, 24 + 2 + 10 = 36; Daily keeps its 22 in spite of them.
        rpt->FieldWidth[0] = 2;
        rpt->FieldWidth[1] = 10;
        EXPECT_EQ(rpt->RptName(), c.name);
        EXPECT_EQ(rpt->RptCode(), c.code);
        EXPECT_EQ(rpt->GetRjeCode(), c.rje);
        EXPECT_EQ(rpt->GetCode3(), c.pattern);
        EXPECT_EQ(rpt->GetCode1(), "");
        EXPECT_EQ(rpt->GetCode4(), "");
        EXPECT_EQ(rpt->TableName(), c.table);
        EXPECT_EQ(rpt->PrgRecSize(), c.recSize);
        EXPECT_EQ(rpt->GetOptFrmClass(), c.optForm);
        EXPECT_EQ(rpt->GetQrClass(), c.printout);
    }
}

TEST_F(Rpt750ConstTest, OnlyDriveThruClosedAndServerGiveConsolidationLists) {
    using L = std::vector<std::string>;
    // The field list is made of the group fields and the summed fields, 3 + 2 = 5 in both cases.
    // Order counts in the comparison, so Rec Num has to come last in the Drive Thru Closed fields.
    const struct {
        const char* cls;
        L group, fields, sums;
    } cases[] = {
        {"tEcrRptSharp750DrvThruClsd",
         {"Server", "Data Num", "Rec Num"},
         {"Server", "Data Num", "Amount", "Quantity", "Rec Num"},
         {"Amount", "Quantity"}},
        {"tEcrRptSharp750Srvr",
         {"Clerk", "Func No", "Desc"},
         {"Clerk", "Func No", "Desc", "Amount", "Quantity"},
         {"Amount", "Quantity"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrRpt* rpt = model->FindRptByClass(c.cls);
        ASSERT_TRUE(rpt);
        ASSERT_TRUE(rpt->SQLGroupList());
        EXPECT_EQ(*rpt->SQLGroupList(), c.group);
        EXPECT_EQ(*rpt->SQLFieldsList(), c.fields);
        EXPECT_EQ(*rpt->SQLSumFieldsList(), c.sums);
    }
    // Reports are numbered from 1. Walking the whole list means that a report added to the model
    // later is held to the same rule unless it is named in the exception below.
    for (int i = 1; i <= model->RptCount(); ++i) {
        tEcrRpt* rpt = model->Rpt(i);
        const std::string name = rpt->ClassName();
        if (name == "tEcrRptSharp750DrvThruClsd" || name == "tEcrRptSharp750Srvr")
            continue;
        EXPECT_FALSE(rpt->SQLGroupList()) << name;
        EXPECT_FALSE(rpt->SQLFieldsList()) << name;
        EXPECT_FALSE(rpt->SQLSumFieldsList()) << name;
    }
}

TEST_F(Rpt750ConstTest, PluReportIsMarkedForTheLinkByOption8) {
    // Both reports answer code 17, so the class has to be given to find the right one; option 8 is
    // 1 for PLU and 0 for PLU Stock.
    EXPECT_EQ(model->FindRptByClass("tEcrRptSharp750Plu")->GetOpt(8), 1);
    EXPECT_EQ(model->FindRptByClass("tEcrRptSharp750PluStck")->GetOpt(8), 0);
}

// Every variant lists the seventeen reports, owned by the model; the two
// unlisted classes are still known to the object stream.
TEST_F(Rpt750ConstTest, EachVariantListsSeventeenReports) {
    const std::vector<std::function<std::unique_ptr<tEcr>()>> makers = {
        [] { return std::make_unique<tEcrSharp750RAA1B>(); },
        [] { return std::make_unique<tEcrSharp750RAC1A>(); },
        [] { return std::make_unique<tEcrSharp750RAC1B>(); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<tEcr> m = make();
        SCOPED_TRACE(m->ClassName());
        EXPECT_EQ(m->RptCount(), 17);
        for (int i = 1; i <= m->RptCount(); ++i) {
            EXPECT_EQ(m->Rpt(i)->Owner(), m.get());
            EXPECT_TRUE(dynamic_cast<tEcrRptSharp750*>(m->Rpt(i))) << m->Rpt(i)->ClassName();
        }
        EXPECT_FALSE(m->FindRptByClass("tEcrRptSharp750Ingrdnt"));
        EXPECT_FALSE(m->FindRptByClass("tEcrRptSharp750SrvrTrans"));
        // The list takes report names such as T-LOG, not class names; a result of end() would mean
        // that the name is missing.
        std::vector<std::string> names;
        m->MakeRptLstBx(names);
        EXPECT_NE(std::find(names.begin(), names.end(), "T-LOG"), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "Transactions"), names.end());
    }
    EXPECT_TRUE(FindStreamableClass("tEcrRptSharp750Ingrdnt"));
    EXPECT_TRUE(FindStreamableClass("tEcrRptSharp750SrvrTrans"));
}

} // namespace
} // namespace ecr::test::rpt750
