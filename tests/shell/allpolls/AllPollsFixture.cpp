/*
 * Prepares the shared all-polls module on a fresh data folder for each test and gives tests the
 * means to fill and read its tables. SetUp registers the models once per process and opens the
 * table of all polls; TearDown closes it and resets the global hooks. A test usually creates a
 * report table, adds a poll, and passes the returned id on when adding that poll's report rows.
 * Only AddPoll works through the shared table and moves its cursor; the other helpers open tables
 * of their own.
 */
#include "AllPollsFixture.h"

#include "core/framework/Ecr.h"
#include "shell/allpolls/RowReport.h"

namespace ecr::test {

// The key is Poll Id with Number, so a number occurs once within a poll but can return in other
// polls. That is what gives a consolidation something to add up.
TTableDef tEcrRptTestSales::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Number", pxShort},
             {"Description", pxAlpha, 10},
             {"Quantity", pxNumber},
             {"Amount", pxMoney},
             {"Void", pxLogical}},
            {PrimaryIndex(2)}};
}

tEcrTestShop::tEcrTestShop() {
    CreateDeclaredFunctions(ClassOf<tEcrTestShop>());
}

// The registered models outlive a single test, so the flag lets every SetUp call this while the
// work is done once. The test family comes first because the shop models list its daily report.
// The table is static and so remains valid after the call.
void RegisterShopModels() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterTestModels();
    static const TEcrModelTable table{
        .rpts = {EcrClass<tEcrRptTestSales, tEcrRpt>(), EcrClass<tEcrRptTestDeptTransZ, tEcrRptTestDaily>()},
        .models = {{.model = EcrClass<tEcrTestShop, tEcr>(),
                    .rpts = {ClassOf<tEcrRptTestSales>(), ClassOf<tEcrRptTestDaily>()}},
                   {.model = EcrClass<tEcrTestSharpShop, tEcrTestShop>(),
                    .rpts = {ClassOf<tEcrRptTestDaily>()}}},
    };
    RegisterEcrModels(table);
}

void AllPollsTest::SetUp() {
    EngineTest::SetUp();
    RegisterShopModels();
    RegisterMachineUnit();
    RegisterAllPolls();
    dmAllPolls().OpenAllPolls(GetDataAlias(), ttDefault);
}

// The shared module is freed before the base class clears up the engine environment. Hooks and the
// export file name are global, so they are reset here to keep one test's settings out of the next.
void AllPollsTest::TearDown() {
    FreeAllPolls();
    DoneMachineUnit();
    SetEcrRptHooks({});
    AllPollsExportFileOverride().clear();
    EngineTest::TearDown();
}

int AllPollsTest::AddPoll(const TPollRow& r) {
    TTable& t = dmAllPolls().tblAllPolls;
    t.Append();
    t.FieldByName("EcrRptClass").SetAsString(r.rptClass);
    t.FieldByName("Report Name").SetAsString(r.reportName);
    t.FieldByName("EcrClass").SetAsString(r.ecrClass);
    t.FieldByName("Machine Id").SetAsString(r.machineId);
    t.FieldByName("Store Number").SetAsInteger(r.store);
    t.FieldByName("Machine Number").SetAsInteger(r.machine);
    t.FieldByName("Poll Date").SetAsDateTime(r.pollDate);
    // A zero date leaves the field blank instead of storing day zero.
    if (r.ecrDate != 0)
        t.FieldByName("Ecr Date").SetAsDateTime(r.ecrDate);
    t.FieldByName("Z Counter").SetAsInteger(r.zCounter);
    t.FieldByName("Poll Type").SetAsString(r.pollType);
    t.FieldByName("Polled Area").SetAsString(r.area);
    t.Post();
    // No id is written above; the table assigns it, and it is read from the row just posted.
    return t.FieldByName("Poll Id").AsInteger();
}

void AllPollsTest::CreateReportTable(const std::string& rptClass) {
    auto rpt = CreateBareReport(rptClass);
    TTable t;
    t.SetDatabaseName(GetDataAlias());
    t.SetTableName(rpt->TableName());
    // An existing table is kept with its rows, so asking for the same report twice does no harm.
    if (t.Exists())
        return;
    rpt->DefineRptTable(t);
    t.CreateTable();
}

void AllPollsTest::AddReportRows(const std::string& table, int pollId, const std::vector<Values>& rows) {
    TTable t;
    t.SetDatabaseName(GetDataAlias());
    t.SetTableName(table);
    t.Open();
    for (const Values& row : rows) {
        t.Append();
        // The id comes from the argument, so the rows name just their other fields. A field that a
        // row does not name stays blank.
        t.FieldByName("Poll Id").SetAsInteger(pollId);
        for (const auto& [name, value] : row)
            t.FieldByName(name).SetAsVariant(value);
        t.Post();
    }
}

std::vector<int> AllPollsTest::PollIds() {
    // A separate cursor leaves the shared table on the record a test has located.
    TTable t;
    t.SetDatabaseName(GetDataAlias());
    t.SetTableName("AllPolls.DB");
    t.Open();
    std::vector<int> ids;
    for (t.First(); !t.Eof(); t.Next())
        ids.push_back(t.FieldByName("Poll Id").AsInteger());
    return ids;
}

std::vector<std::string> AllPollsTest::TableLines(const std::string& table) {
    TTable t;
    t.SetDatabaseName(GetDataAlias());
    t.SetTableName(table);
    t.Open();
    std::vector<std::string> lines;
    for (t.First(); !t.Eof(); t.Next()) {
        std::string line;
        // Fields are joined by commas with none before the first, so a line starts with the poll
        // id in report tables. A blank field adds nothing between its commas, as in "3,,3,1.5,".
        for (int i = 0; i < t.FieldCount(); ++i)
            line += (i ? "," : "") + t.Fields(i).AsString();
        lines.push_back(line);
    }
    return lines;
}

} // namespace ecr::test
