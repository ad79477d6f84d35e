#pragma once
// The environment of the All Polls tests: the data alias on the test's data
// folder, the table-definition library, the test register family plus a
// small shop family whose sales report has no consolidation lists, and
// helpers that write rows of the table of all polls and of report tables.
#include "core/framework/AllPolls.h"
#include "core/framework/EcrRpt.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/TableScan.h"
#include "platform/base/DateTime.h"
#include "platform/base/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempEnv.h"
#include "tests/support/TestModel.h"

#include <string>
#include <vector>

namespace ecr::test {

// "Sales": Number (key), Description, Quantity, Amount, Void (logical); no
// consolidation lists, so the summing query is built from the table.
class tEcrRptTestSales : public tEcrRpt {
public:
    std::string GetRptName() const override { return "Sales"; }
    TTableDef TableDefinition() const override;
};

// A model listing the sales report and the test family's daily report.
class tEcrTestShop : public tEcr {
public:
    tEcrTestShop();
    std::string MfgName() const override { return "Shopmaker"; }
    std::string ModelName() const override { return "Shop"; }
};

// A department report that the browser does not preview, and a model class
// whose name says "Sharp".
class tEcrRptTestDeptTransZ : public tEcrRptTestDaily {
public:
    std::string GetRptName() const override { return "Dept Trans Z"; }
};
class tEcrTestSharpShop : public tEcrTestShop {};

void RegisterShopModels();

// One row of the table of all polls.
struct TPollRow {
    std::string rptClass = "tEcrRptTestDaily";
    std::string reportName = "Daily";
    std::string ecrClass = "tEcrTestShop";
    std::string machineId = "REG1";
    int store = 1;
    int machine = 1;
    TDateTime pollDate = 0;
    TDateTime ecrDate = 0;
    int zCounter = 0;
    std::string pollType = "Z";
    std::string area = "AREA 1";
};

class AllPollsTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends the row through the shared module's table and answers its "Poll Id".
    int AddPoll(const TPollRow& row);
    // Rows of a report table: each a list of (field, value).
    using Values = std::vector<std::pair<std::string, TVariant>>;
    void AddReportRows(const std::string& table, int pollId, const std::vector<Values>& rows);
    // Creates a report table of a registered report class.
    void CreateReportTable(const std::string& rptClass);
    // "Poll Id"s of the table of all polls; rows of a table as text lines.
    std::vector<int> PollIds();
    std::vector<std::string> TableLines(const std::string& table);
};

} // namespace ecr::test
