// The register model's query answers: item, group, financial and employee
// lists, the answers about one poll, the table description and the poll list.
// A small model declared here maps its tables; each test sets the maps it needs.
#include "FrameworkFixture.h"

#include "core/framework/AllPolls.h"
#include "core/framework/Ecr.h"
#include "core/framework/Machine.h"
#include "core/objects/ObjectFile.h"
#include "platform/db/Table.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ecr;
using namespace ecr::test;

namespace ecr::querytest {

// MapPlu also names fields this table lacks, such as "DtAdded" and "Sign". That works because the
// table description hands back mapped names as text, and the lists read just the code, name and
// first price.
class tEcrPrgQueryPlu : public tEcrPrg {
public:
    std::string PrgName() const override { return "Query PLU"; }
    TTableDef TableDefinition() const override {
        return {{},
                {{"PLU Num", pxLongInt},
                 {"Price Name 1", pxAlpha, 16},
                 {"Price 1", pxMoney},
                 {"Price 2", pxMoney},
                 {"DtModified", pxTimestamp}},
                {PrimaryIndex(1)}};
    }
};

// Location columns that a row leaves unset read as 0 in the employee list, so they still give a
// "Job 0" entry when jobs come from the fields.
class tEcrPrgQueryEmpl : public tEcrPrg {
public:
    std::string PrgName() const override { return "Query Employees"; }
    TTableDef TableDefinition() const override {
        return {{},
                {{"Employee Code", pxLongInt},
                 {"Name", pxAlpha, 16},
                 {"Location 1", pxShort},
                 {"Location 2", pxShort},
                 {"Location 3", pxShort},
                 {"Location 4", pxShort}},
                {PrimaryIndex(1)}};
    }
};

// Report tables keyed by poll and line.
class tEcrRptQueryPlu : public tEcrRpt {
public:
    std::string GetRptName() const override { return "Query PLU"; }
    TTableDef TableDefinition() const override {
        return {{},
                {{"Poll Id", pxLongInt},
                 {"Line", pxShort},
                 {"PLU Num", pxLongInt},
                 {"Level", pxShort},
                 {"Quantity", pxNumber},
                 {"Amount", pxMoney}},
                {PrimaryIndex(2)}};
    }
};

// Label holds the financial code that a coded map looks up in its list. An uncoded map ignores
// Label and answers the named columns of each row instead.
class tEcrRptQueryTrans : public tEcrRpt {
public:
    std::string GetRptName() const override { return "Query Financial"; }
    TTableDef TableDefinition() const override {
        return {{},
                {{"Poll Id", pxLongInt},
                 {"Line", pxShort},
                 {"Label", pxShort},
                 {"Amount", pxMoney},
                 {"Count", pxLongInt}},
                {PrimaryIndex(2)}};
    }
};

// One table serves two layouts: a row per job, with the job number in Location and the hours in
// Edit Time, or a row per employee, with a numbered column per job such as "Hours 1" and "OT 1".
class tEcrRptQueryTime : public tEcrRpt {
public:
    std::string GetRptName() const override { return "Query Time"; }
    TTableDef TableDefinition() const override {
        return {{},
                {{"Poll Id", pxLongInt},
                 {"Line", pxShort},
                 {"Number", pxLongInt},
                 {"Location", pxShort},
                 {"Edit Time", pxNumber},
                 {"OT Time", pxNumber},
                 {"Hours 1", pxNumber},
                 {"Hours 2", pxNumber},
                 {"OT 1", pxNumber},
                 {"OT 2", pxNumber}},
                {PrimaryIndex(2)}};
    }
};

// The maps the model answers with; each test sets what it needs.
struct TQueryMaps {
    // The UPC map stays empty unless a test copies the PLU map into it, so a model without a UPC
    // table is the normal case here.
    TItemPrgFields plu, upc;
    TItemRptFields pluRpt;
    TFnclRptFields fncl;
    TGroupPrgFields group;
    TGroupRptFields groupRpt;
    TEmplPrgFields empl;
    TEmplRptFields emplRpt;
};
// The maps are one static object that the model's getters copy from on each call. A test can
// therefore change a map after the model exists, and the next query sees the change; values would
// also leak into the next test if the fixture did not clear them.
TQueryMaps& Maps() {
    static TQueryMaps maps;
    return maps;
}

// Each getter assigns the whole structure, so whatever the caller had in it is replaced, including
// fields the test left at their defaults.
class tEcrQueryTest : public tEcrTestMfg {
public:
    // The programs and reports to create are found through this class's registration, so
    // RegisterQueryModel has to run before the first model is made.
    tEcrQueryTest() { CreateDeclaredFunctions(ClassOf<tEcrQueryTest>()); }
    std::string ModelName() const override { return "Query"; }
    void GetPLUPrgFields(TItemPrgFields& m) const override { m = Maps().plu; }
    void GetUPCPrgFields(TItemPrgFields& m) const override { m = Maps().upc; }
    void GetPLURptFields(TItemRptFields& m) const override { m = Maps().pluRpt; }
    void GetFnclRptFields(TFnclRptFields& m) const override { m = Maps().fncl; }
    void GetGroupPrgFields(TGroupPrgFields& m) const override { m = Maps().group; }
    void GetGroupRptFields(TGroupRptFields& m) const override { m = Maps().groupRpt; }
    void GetEmplPrgFields(TEmplPrgFields& m) const override { m = Maps().empl; }
    void GetEmplRptFields(TEmplRptFields& m) const override { m = Maps().emplRpt; }
};

// SetUp calls this for each test, but the registration lasts for the whole process. The static
// flag lets just the first call through, so the model is not registered twice.
void RegisterQueryModel() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterEcrModels({
        .prgs = {EcrClass<tEcrPrgQueryPlu, tEcrPrg>(), EcrClass<tEcrPrgQueryEmpl, tEcrPrg>()},
        .rpts = {EcrClass<tEcrRptQueryPlu, tEcrRpt>(), EcrClass<tEcrRptQueryTrans, tEcrRpt>(),
                 EcrClass<tEcrRptQueryTime, tEcrRpt>()},
        .models = {{.model = EcrClass<tEcrQueryTest, tEcrTestMfg>(),
                    .prgs = {ClassOf<tEcrPrgQueryPlu>(), ClassOf<tEcrPrgQueryEmpl>()},
                    .rpts = {ClassOf<tEcrRptQueryPlu>(), ClassOf<tEcrRptQueryTrans>(),
                             ClassOf<tEcrRptQueryTime>()},
                    .subClasses = {},
                    .selectLevel = -1}},
    });
}

} // namespace ecr::querytest

namespace {

using namespace ecr::querytest;
using Lines = std::vector<std::string>;

// The fixture gives each test an empty set of maps, a fresh model and an answer list that already
// holds a line. A query that appended to the list instead of replacing it would leave "stale" at
// the front and fail the comparison.
class EcrQueryTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterQueryModel();
        // Clearing comes before the test body because MapEmpl appends to the job fields and relies
        // on starting from an empty list.
        Maps() = {};
        model = std::make_unique<tEcrQueryTest>();
        // Programs are numbered from 1. The ID becomes the front part of the table's file name, as
        // in "P1.tEcrPrgQueryPlu.db".
        for (int i = 1; i <= model->PrgCount(); ++i)
            model->Prg(i)->SetProgramID("P1");
    }
    // The model goes first, while the poll and machine units it may have used still exist. The
    // maps, units and hooks are global, so they are put back before the base fixture cleans up.
    void TearDown() override {
        model.reset();
        Maps() = {};
        FreeAllPolls();
        DoneMachineUnit();
        SetEcrRptHooks({});
        FrameworkTest::TearDown();
    }

    // Fills a programming table with rows of values by field name.
    using Row = std::vector<std::pair<const char*, TVariant>>;
    // The rows replace the table's earlier contents. Fields a row does not name stay blank, which
    // the tests use to see how missing prices and jobs are answered.
    void FillPrg(const char* cls, const std::vector<Row>& rows) {
        TTable& t = model->FindPrgByClass(cls)->OpenPrgTable();
        t.EmptyTable();
        for (const Row& row : rows) {
            t.Append();
            for (const auto& [field, value] : row)
                t.FieldByName(field).SetAsVariant(value);
            t.Post();
        }
        // The program owns this table and the queries open it themselves, so it is not left open
        // here.
        t.Close();
    }
    // Adds report rows (numbered by Line) of one poll.
    void FillRpt(const char* cls, int pollId, const std::vector<Row>& rows) {
        TTable t;
        model->FindRptByClass(cls)->OpenRptTable(t);
        for (const Row& row : rows) {
            t.Append();
            t.FieldByName("Poll Id").SetAsInteger(pollId);
            t.FieldByName("Line").SetAsInteger(++line);
            for (const auto& [field, value] : row)
                t.FieldByName(field).SetAsVariant(value);
            t.Post();
        }
    }

    // Static because it writes the shared maps and needs nothing from the fixture object.
    static void MapPlu() {
        auto& m = Maps().plu;
        m.PrgClass = "tEcrPrgQueryPlu";
        m.CodeField = "PLU Num";
        m.NameField = "Price Name 1";
        m.PriceFields = {"Price 1", "Price 2"};
        // Six differs from the default of 13, so the table description shows whether the digits
        // came from the map.
        m.CodeDigits = 6;
        m.ModifiedField = "DtModified";
        m.AddedField = "DtAdded";
        m.SignField = "Sign";
        m.DeptField = "Department";
        m.DescField = "Description";
        m.ScaleField = "Scale";
    }
    // Sets the employee list and the time report together, since both build the same "code, Job n"
    // labels. The report's number, job and hours fields are left to the tests that read a poll.
    static void MapEmpl(bool jobsFromField, bool overtime, int jobFields = 4) {
        auto& p = Maps().empl;
        p.PrgClass = "tEcrPrgQueryEmpl";
        p.CodeField = "Employee Code";
        p.NameField = "Name";
        // A count of 0 or -1 adds no job fields, which gives one plain entry per employee.
        for (int i = 1; i <= jobFields; ++i)
            p.JobFields.push_back("Location " + std::to_string(i));
        auto& r = Maps().emplRpt;
        r.RptClass = "tEcrRptQueryTime";
        r.JobsFromField = jobsFromField;
        // An empty field name means no overtime. For the employee list it only matters whether the
        // name is set; the time poll reads the field it names.
        r.OvertimeField = overtime ? "OT Time" : "";
    }

    std::unique_ptr<tEcrQueryTest> model;
    Lines answer{"stale"};
    int line = 0;
};

TEST_F(EcrQueryTest, TheBaseModelMapsNothingAndAnswersEmptyLists) {
    tEcr base;
    // The structures are filled beforehand to show that the base class resets them to their
    // defaults and does not leave the caller's values standing.
    TItemPrgFields plu{.PrgClass = "x"};
    base.GetPLUPrgFields(plu);
    EXPECT_EQ(plu.PrgClass, "");
    EXPECT_EQ(plu.CodeDigits, 13);
    EXPECT_EQ(plu.CodeType, "Integer");
    TEmplPrgFields empl{.JobFields = {"stale"}};
    base.GetEmplPrgFields(empl);
    EXPECT_TRUE(empl.JobFields.empty());

    // The four lists share one signature, so pointers to members run them through the same check.
    // The answer is refilled each time, because the "0" of the previous list would hide a call
    // that does nothing.
    for (auto list : {&tEcr::GetPLUList, &tEcr::GetUPCList, &tEcr::GetGroupList, &tEcr::GetEmplList}) {
        answer = {"stale"};
        (base.*list)(answer);
        EXPECT_EQ(answer, Lines{"0"});
    }
    // This list has two leading lines, the count and the coded flag, so its empty form is two
    // zeros and not one.
    base.GetFnclList(answer);
    EXPECT_EQ(answer, (Lines{"0", "0"}));
    for (auto poll : {&tEcr::GetPLUPoll, &tEcr::GetFnclPoll, &tEcr::GetGroupPoll, &tEcr::GetTKPoll}) {
        answer = {"stale"};
        (base.*poll)(answer, "1");
        EXPECT_EQ(answer, Lines{"0"});
    }
    base.GetPLUPrgInfo(answer);
    EXPECT_EQ(answer, (Lines{"OD_SHARP_DATA", "", "", "", "", "", "", "", "", "", "", "13", "", "", "", "",
                             "", "Integer"}));
    // The range runs one past the known kinds on both sides, so a kind out of range has to give an
    // empty name as well.
    for (int kind = -1; kind <= 4; ++kind)
        EXPECT_EQ(base.AvailableRptClass(kind), "") << kind;
}

// The list shows only the first price field. Whole numbers gain two decimals, as 3 becomes "3.00",
// and a row without a price shows "0.00" and is not left out.
TEST_F(EcrQueryTest, PluListGivesCountThenCodeNameAndFirstPriceAsMoney) {
    MapPlu();
    FillPrg("tEcrPrgQueryPlu",
            {{{"PLU Num", 1}, {"Price Name 1", "Coffee"}, {"Price 1", 12.5}, {"Price 2", 9.0}},
             {{"PLU Num", 22}, {"Price Name 1", "Tea"}, {"Price 1", 3}},
             {{"PLU Num", 333}, {"Price Name 1", "Cake"}}});
    model->GetPLUList(answer);
    EXPECT_EQ(answer, (Lines{"3", "1\tCoffee\t12.50", "22\tTea\t3.00", "333\tCake\t0.00"}));

    model->GetUPCList(answer);
    EXPECT_EQ(answer, Lines{"0"}) << "the model maps no UPC table";
    // With the same map the UPC list reads the same table: three rows and the count make four
    // lines.
    Maps().upc = Maps().plu;
    model->GetUPCList(answer);
    EXPECT_EQ(answer.size(), 4u);
}

// The cases separate rounding the decimal value from rounding its binary form. 2.675 and 1.005 are
// stored slightly below the tie, so plain binary rounding would give 2.67 and 1.00. 0.125 is an
// exact tie and must give 0.13, not the even 0.12. -0.001 becomes "0.00" without a minus sign, and
// 99.995 carries into the next whole number.
TEST_F(EcrQueryTest, MoneyRoundsTheDecimalValueHalfAwayFromZero) {
    MapPlu();
    const std::vector<std::pair<double, const char*>> cases = {
        {12.5, "12.50"}, {2.675, "2.68"},  {1.005, "1.01"},    {0.004, "0.00"},
        {-1.5, "-1.50"}, {-0.001, "0.00"}, {99.995, "100.00"}, {1234567.891, "1234567.89"},
        {0.125, "0.13"}};
    std::vector<Row> rows;
    Lines want{std::to_string(cases.size())};
    int code = 0;
    for (const auto& [price, text] : cases) {
        // Codes rise from 1 in the order of the cases, so the rows come back in the same order as
        // the expected lines built beside them.
        rows.push_back({{"PLU Num", ++code}, {"Price Name 1", "x"}, {"Price 1", price}});
        want.push_back(std::to_string(code) + "\tx\t" + text);
    }
    FillPrg("tEcrPrgQueryPlu", rows);
    model->GetPLUList(answer);
    EXPECT_EQ(answer, want);
}

TEST_F(EcrQueryTest, GroupListGivesCountThenCodeAndName) {
    // A group map needs just a class, a code field and a name field, so the PLU table can stand
    // for a group table.
    Maps().group = {"tEcrPrgQueryPlu", "PLU Num", "Price Name 1"};
    FillPrg("tEcrPrgQueryPlu",
            {{{"PLU Num", 4}, {"Price Name 1", "Bakery"}}, {{"PLU Num", 7}, {"Price Name 1", "Deli"}}});
    model->GetGroupList(answer);
    EXPECT_EQ(answer, (Lines{"2", "4\tBakery", "7\tDeli"}));
}

TEST_F(EcrQueryTest, FinancialListStartsWithTheCountAndTheCodedFlag) {
    // The number 2 is the map's own count, not one taken from the list. In a coded map the first
    // two names are the code and amount fields, followed by pairs of code and text.
    Maps().fncl = {"tEcrRptQueryTrans", true, 2, {"Label", "Amount", "1", "Net Sales", "5", "Tax"}};
    model->GetFnclList(answer);
    EXPECT_EQ(answer, (Lines{"2", "1", "Label", "Amount", "1", "Net Sales", "5", "Tax"}));
    // An uncoded map lists only column names, and its count of 0 is passed on although two names
    // follow.
    Maps().fncl = {"tEcrRptQueryTrans", false, 0, {"Amount", "Count"}};
    model->GetFnclList(answer);
    EXPECT_EQ(answer, (Lines{"0", "0", "Amount", "Count"}));
}

// A jobFields value of -1 marks the case in which the employee class is not found; 0 means a table
// without job fields.
struct EmplCase {
    const char* name;
    bool jobsFromField;
    bool overtime;
    int jobFields;
    Lines want;
};

class EcrQueryEmplTest : public EcrQueryTest, public ::testing::WithParamInterface<EmplCase> {};

TEST_P(EcrQueryEmplTest, EmployeeList) {
    const EmplCase& c = GetParam();
    MapEmpl(c.jobsFromField, c.overtime, c.jobFields);
    // Only the map is pointed at an unknown class. FillPrg names the real one, so the rows exist
    // and the expected "0" comes from the failed lookup.
    if (c.jobFields < 0)
        Maps().empl.PrgClass = "tEcrPrgQueryNone";
    FillPrg("tEcrPrgQueryEmpl", {{{"Employee Code", 101},
                                  {"Name", "Ann"},
                                  {"Location 1", 3},
                                  {"Location 2", 9},
                                  {"Location 3", 0},
                                  {"Location 4", 12}},
                                 {{"Employee Code", 102}, {"Name", "Bob"}, {"Location 1", 5}}});
    model->GetEmplList(answer);
    EXPECT_EQ(answer, c.want);
}

// The entries multiply: two employees with four job fields give 8, and one job with overtime gives
// 2 x 1 x 2 = 4. With jobs from the fields the number is the stored value, so Ann's 3, 9, 0 and 12
// appear as they are. Otherwise it is the field's position, and she gets Job 1 and Job 2 although
// her locations hold 3 and 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, EcrQueryEmplTest,
    ::testing::Values(
        EmplCase{"JobsFromFields", true, false, 4,
                 Lines{"8", "101, Job 3\tAnn", "101, Job 9\tAnn", "101, Job 0\tAnn", "101, Job 12\tAnn",
                       "102, Job 5\tBob", "102, Job 0\tBob", "102, Job 0\tBob", "102, Job 0\tBob"}},
        EmplCase{"JobsNumbered", false, false, 2,
                 Lines{"4", "101, Job 1\tAnn", "101, Job 2\tAnn", "102, Job 1\tBob", "102, Job 2\tBob"}},
        EmplCase{"NoJobs", false, false, 0, Lines{"2", "101\tAnn", "102\tBob"}},
        EmplCase{
            "Overtime", false, true, 1,
            Lines{"4", "101, Job 1\tAnn", "101, Job 1, OT\tAnn", "102, Job 1\tBob", "102, Job 1, OT\tBob"}},
        EmplCase{"NoTable", false, false, -1, Lines{"0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EcrQueryTest, PluPollAnswersOnlyLevelOneRowsOfThatPoll) {
    Maps().pluRpt = {"TECRRPTQUERYPLU", "PLU Num", "Level", "Quantity", "Amount", "", ""}; // any case
    // This row has the wanted level but belongs to another poll, so it tests the poll filter
    // separately from the level filter.
    FillRpt("tEcrRptQueryPlu", 1, {{{"PLU Num", 9}, {"Level", 1}, {"Quantity", 1}, {"Amount", 1}}});
    FillRpt("tEcrRptQueryPlu", 2,
            {{{"PLU Num", 1}, {"Level", 1}, {"Quantity", 2.5}, {"Amount", 12.5}},
             {{"PLU Num", 1}, {"Level", 2}, {"Quantity", 1}, {"Amount", 4}},
             {{"PLU Num", 7}, {"Level", 1}, {"Quantity", 3}, {"Amount", -0.75}}});
    model->GetPLUPoll(answer, "2");
    // Each row takes five lines: number, quantity, amount and a "0" for each of the two unmapped
    // fields. Two rows and the count make 11 lines. Amounts here are plain numbers, not the
    // two-decimal text of the PLU list.
    EXPECT_EQ(answer, (Lines{"2", "1", "2.5", "12.5", "0", "0", "7", "3", "-0.75", "0", "0"}));

    // Without the level filter poll 2 has three rows; the row of poll 1 still stays out.
    Maps().pluRpt.LevelField = "";
    model->GetPLUPoll(answer, "2");
    EXPECT_EQ(answer.front(), "3") << "without a level field every row counts";
}

TEST_F(EcrQueryTest, ThePollIdIsANumberBoundAsAParameter) {
    Maps().groupRpt = {"tEcrRptQueryPlu", "PLU Num", "Amount"};
    FillRpt("tEcrRptQueryPlu", 2, {{{"PLU Num", 4}, {"Amount", 10}}, {{"PLU Num", 5}, {"Amount", 2.25}}});
    FillRpt("tEcrRptQueryPlu", 3, {{{"PLU Num", 6}, {"Amount", 1}}});
    model->GetGroupPoll(answer, "2");
    EXPECT_EQ(answer, (Lines{"2", "4", "10", "5", "2.25"}));
    // A valid number without rows is no error and gives an empty list, unlike text that is not a
    // whole number.
    model->GetGroupPoll(answer, "99");
    EXPECT_EQ(answer, Lines{"0"});
    // The whole text has to convert to an integer, so a leading "2" is not enough, and empty text
    // does not count as 0.
    for (const char* bad : {"2 OR 1=1", "2; DELETE FROM x", "", "abc", "2.5"})
        EXPECT_THROW(model->GetGroupPoll(answer, bad), EConvertError) << bad;
}

TEST_F(EcrQueryTest, FinancialPollSkipsCodesOutsideTheList) {
    // Of the three stored rows, code 3 has no text in the list and is dropped, so the count is 2.
    // The rest keep the order of the report lines, which puts Tax before Net Sales although the
    // list names them the other way round.
    Maps().fncl = {"tEcrRptQueryTrans", true, 2, {"Label", "Amount", "1", "Net Sales", "5", "Tax"}};
    FillRpt(
        "tEcrRptQueryTrans", 4,
        {{{"Label", 5}, {"Amount", 1.25}}, {{"Label", 3}, {"Amount", 99}}, {{"Label", 1}, {"Amount", 100}}});
    model->GetFnclPoll(answer, "4");
    EXPECT_EQ(answer, (Lines{"2", "Tax", "1.25", "Net Sales", "100"}));

    Maps().fncl = {"tEcrRptQueryTrans", false, 0, {"Amount", "Count"}};
    model->GetFnclPoll(answer, "4");
    // Each of the three rows gives one entry for each of the two named fields, and an entry is a
    // name and a value. That makes 6 entries in 12 lines, plus the count.
    EXPECT_EQ(answer.size(), 1u + 3 * 4);
    EXPECT_EQ(answer.front(), "6");
    EXPECT_EQ((Lines{answer[1], answer[2], answer[3]}), (Lines{"Amount", "1.25", "Count"}));
}

struct QueryTimeCase {
    const char* name;
    double hours;
    bool decimal;
    Lines entries; // the times the hours give
};

class EcrQueryTimeTest : public EcrQueryTest, public ::testing::WithParamInterface<QueryTimeCase> {};

TEST_P(EcrQueryTimeTest, HoursBecomeEntriesOfAtMost23Hours) {
    const QueryTimeCase& c = GetParam();
    // Jobs come from the field, so the value 3 in Location gives the label "Job 3" that the
    // expected lines use.
    MapEmpl(true, false, 1);
    auto& r = Maps().emplRpt;
    r.NumberField = "Number";
    r.JobFields = {"Location"};
    r.HoursField = "Edit Time";
    r.DecimalHours = c.decimal;
    FillRpt("tEcrRptQueryTime", 8, {{{"Number", 12}, {"Location", 3}, {"Edit Time", c.hours}}});
    model->GetTKPoll(answer, "8");
    Lines want{std::to_string(c.entries.size())};
    // Every part of a split time repeats the full label, so an entry can be read without the one
    // before it.
    for (const std::string& e : c.entries) {
        want.push_back("12, Job 3");
        want.push_back(e);
    }
    EXPECT_EQ(answer, want);
}

// The fraction is either hundredths of an hour or minutes: 7.5 gives 07:50 or 07:30. Longer times
// are cut into parts of 23 hours, and the first part carries the minutes: 30.5 gives 23:30 and
// 07:00. A time with exactly 23 whole hours still gets a second entry of 00:00, and zero hours
// give one entry, not none.
INSTANTIATE_TEST_SUITE_P(MinuteRule, EcrQueryTimeTest,
                         ::testing::Values(QueryTimeCase{"DecimalHalf", 7.5, true, {"07:50"}},
                                           QueryTimeCase{"MinutesHalf", 7.5, false, {"07:30"}},
                                           QueryTimeCase{"ThirtyHours", 30.5, false, {"23:30", "07:00"}},
                                           QueryTimeCase{"Exactly23", 23.25, false, {"23:15", "00:00"}},
                                           QueryTimeCase{"FiftyHours", 50, true, {"23:00", "23:00", "04:00"}},
                                           // the fraction times 60, cut: 7.3 hours are 7 h 17 min, not 18
                                           QueryTimeCase{"FractionCut", 7.3, false, {"07:17"}},
                                           QueryTimeCase{"Zero", 0, false, {"00:00"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EcrQueryTest, TimeKeepingPerJobFieldsWithOvertime) {
    MapEmpl(false, true, 0);
    auto& r = Maps().emplRpt;
    r.NumberField = "Number";
    // With numbered columns these are suffixes as well as job numbers: "Hours " and "1" make the
    // column "Hours 1" and the label "Job 1".
    r.JobFields = {"1", "2"};
    // The space at the end is part of the prefix; without it the name would be "Hours1", which the
    // table does not have.
    r.HoursField = "Hours ";
    r.OvertimeField = "OT ";
    FillRpt("tEcrRptQueryTime", 5,
            {{{"Number", 7}, {"Hours 1", 30.0}, {"Hours 2", 1.75}, {"OT 1", 0.5}, {"OT 2", 0}}});
    model->GetTKPoll(answer, "5");
    // The 30 hours of job 1 split into 23:00 and 07:00, followed by its overtime before job 2
    // begins. The zero overtime of job 2 is still listed, which makes five entries.
    EXPECT_EQ(answer, (Lines{"5", "7, Job 1", "23:00", "7, Job 1", "07:00", "7, Job 1, OT", "00:30",
                             "7, Job 2", "01:45", "7, Job 2, OT", "00:00"}));
}

TEST_F(EcrQueryTest, PrgInfoDescribesThePluTableAndCreatesItsFile) {
    MapPlu();
    // No rows are filled beforehand, so asking for the description is what creates the file
    // checked below. The mapped description field has no line in the answer.
    model->GetPLUPrgInfo(answer);
    EXPECT_EQ(answer, (Lines{"OD_SHARP_DATA", "P1.tEcrPrgQueryPlu.db", "PLU Num", "Price Name 1", "Price 1",
                             "Price 2", "", "", "", "", "", "6", "DtModified", "DtAdded", "Sign",
                             "Department", "Scale", "Integer"}));
    EXPECT_TRUE(TableFileExists(ProgDir(), "P1.tEcrPrgQueryPlu.db"));
    model->GetUPCPrgInfo(answer);
    EXPECT_EQ(answer[1], "") << "no UPC table mapped";
}

TEST_F(EcrQueryTest, AvailableReportsAndTheMachinesPollList) {
    Maps().pluRpt.RptClass = "tEcrRptQueryPlu";
    Maps().fncl.RptClass = "tEcrRptQueryTrans";
    Maps().groupRpt.RptClass = "tEcrRptQueryPlu";
    Maps().emplRpt.RptClass = "tEcrRptQueryTime";
    EXPECT_EQ(model->AvailableRptClass(qkPLU), "tEcrRptQueryPlu");
    EXPECT_EQ(model->AvailableRptClass(qkFncl), "tEcrRptQueryTrans");
    EXPECT_EQ(model->AvailableRptClass(qkGroup), "tEcrRptQueryPlu");
    EXPECT_EQ(model->AvailableRptClass(qkEmplTime), "tEcrRptQueryTime");
    EXPECT_EQ(model->AvailableRptClass(4), "");

    // The units for machines and polls are registered further down; until then the list answers an
    // empty result and does not fail.
    model->GetPollList("M1", qkPLU, answer);
    EXPECT_EQ(answer, Lines{"0"}) << "no table of all polls yet";

    RegisterMachineUnit();
    RegisterAllPolls();
    // Each call builds its own machine with its own model, because a poll record takes its machine
    // and report class from the report that is added.
    auto polls = [&](const std::string& id, const char* rptClass, int n) {
        tMachine m;
        m.MachineId = id;
        m.SetEcr(std::make_unique<tEcrQueryTest>());
        for (int i = 0; i < n; ++i) {
            tEcrRpt* rpt = m.FEcr()->FindRptByClass(rptClass);
            // Adding leaves the shared table on the new record, so the Edit that follows changes
            // that record. The date, type and area are then set to known values, since the answer
            // shows them.
            AddAllPollsRec(*rpt);
            TTable& t = dmAllPolls().tblAllPolls;
            t.Edit();
            t.FieldByName("Poll Date").SetAsDateTime(EncodeDate(2024, 1, 2 + i) + EncodeTime(9, 5, 0));
            // The first poll of a call is an "X" and the later ones are "Z", so a mix-up of rows
            // would show in the answer.
            t.FieldByName("Poll Type").SetAsString(i ? "Z" : "X");
            t.FieldByName("Polled Area").SetAsString("AREA 1");
            t.Post();
        }
    };
    polls("M1", "tEcrRptQueryPlu", 3);
    polls("M2", "tEcrRptQueryPlu", 1);
    polls("M1", "tEcrRptQueryTime", 1);

    // Each poll takes four lines: id, date, type and area. The polls of M2 and the time report of
    // M1 are left out, so the list filters by machine and by the report class of the kind asked
    // for.
    model->GetPollList("M1", qkPLU, answer);
    EXPECT_EQ(answer, (Lines{"3", "1", "1/2/2024 9:05:00 AM", "X", "AREA 1", "2", "1/3/2024 9:05:00 AM", "Z",
                             "AREA 1", "3", "1/4/2024 9:05:00 AM", "Z", "AREA 1"}));
    model->GetPollList("M1' OR '1'='1", qkPLU, answer);
    EXPECT_EQ(answer, Lines{"0"}) << "the machine id is a parameter";
    // A kind that no report class belongs to gives an empty list, even for a machine that has
    // polls.
    model->GetPollList("M1", 7, answer);
    EXPECT_EQ(answer, Lines{"0"});
}

} // namespace
