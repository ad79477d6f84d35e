/*
 * Runs SQL through TQuery against two small table files that the fixture fills anew for each test.
 * The cases follow a statement from its text and named parameters to the result: joins and field
 * types, values bound rather than pasted in, table names resolved to files, and a delete that is
 * read back through a TTable. The expected counts and sums all derive from the fixture's rows, so
 * a change there changes them.
 */
#include "DbTestSupport.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

// Two polls with three department rows each. The rows store p as their Poll Id and rely on the
// auto-increment key giving the polls 1 and 2 in that order. Amount is p * 100 + i, so poll 1 has
// 101 to 103 and poll 2 has 201 to 203, and each amount tells which row it came from.
class QueryTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        TFieldDefs pf;
        pf.Add("Poll Id", ftAutoInc);
        pf.Add("Machine Id", ftString, 24);
        pf.Add("Poll Date", ftDateTime);
        TIndexDefs pix;
        pix.Add("", "Poll Id", ixPrimary | ixUnique);
        auto polls = create("AllPolls.DB", pf, pix);
        TFieldDefs rf;
        rf.Add("Poll Id", ftInteger);
        rf.Add("Desc", ftString, 30);
        rf.Add("Amount", ftCurrency);
        TIndexDefs rix;
        auto rows = create("Default.tEcrRptDept.db", rf, rix);
        for (int p = 1; p <= 2; ++p) {
            polls->Append();
            // A single byte above ASCII, not valid UTF-8 by itself, which has to survive storage,
            // binding and reading back.
            polls->FieldByName("Machine Id").SetAsString(p == 1 ? "Store \xE9" : "Other");
            polls->FieldByName("Poll Date").SetAsDateTime(EncodeDate(2001, 3, p));
            polls->Post();
            for (int i = 1; i <= 3; ++i) {
                rows->Append();
                rows->FieldByName("Poll Id").SetAsInteger(p);
                rows->FieldByName("Desc").SetAsString("Dept " + std::to_string(i));
                rows->FieldByName("Amount").SetAsFloat(p * 100 + i);
                rows->Post();
            }
        }
    }
};

TEST_F(QueryTest, JoinsTwoTablesWithBoundParameters) {
    TQuery q;
    q.SetDatabaseName("TESTDATA");
    q.SetSQL(
        "SELECT a.\"Machine Id\", r.\"Desc\", r.Amount FROM \"AllPolls.DB\" a, \"Default.tEcrRptDept.db\" r "
        "WHERE a.\"Poll Id\" = r.\"Poll Id\" AND a.\"Machine Id\" = :Machine ORDER BY r.Amount DESC");
    ASSERT_EQ(q.ParamCount(), 1);
    // Spelled :Machine in the SQL; parameter names match in any case.
    q.ParamByName("machine").SetAsString("Store \xE9");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.FieldByName("Machine Id").AsString(), "Store \xE9");
    EXPECT_EQ(q.FieldByName("Machine Id").DataType(), ftString);
    EXPECT_EQ(q.FieldByName("Amount").DataType(), ftCurrency);
    std::string amounts;
    for (q.First(); !q.Eof(); q.Next())
        amounts += q.FieldByName("Amount").AsString() + ";";
    EXPECT_EQ(amounts, "103;102;101;");
    // The result of this join is read-only.
    EXPECT_THROW(q.Edit(), EDatabaseError);
}

TEST_F(QueryTest, ParametersAreNeverSpliced) {
    TQuery q;
    q.SetDatabaseName("TESTDATA");
    q.SetSQL("SELECT COUNT(*) AS N, SUM(Amount) AS Total FROM \"Default.tEcrRptDept.db\" WHERE \"Poll Id\" = "
             ":PollId");
    // Pasted into the text, this would make the condition true for all six rows. Bound, it is one
    // value that equals no Poll Id, so the count is 0.
    q.ParamByName("PollId").SetAsString("1 OR 1=1");
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 0);
    q.Close();
    q.ParamByName("PollId").SetAsInteger(2);
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 3);
    // 201 + 202 + 203, the rows of poll 2.
    EXPECT_EQ(q.FieldByName("Total").AsFloat(), 606.0);
}

// Tables may be named without extension, in another case, or as a column's qualifier. The last
// case has a string literal that reads like a FROM clause; it matches no row, since Desc holds
// only "Dept 1" to "Dept 3".
TEST_F(QueryTest, TableNamesAreRewrittenToAttachedFiles) {
    struct Case {
        const char* sql;
        int rows;
    } cases[] = {
        {"SELECT * FROM AllPolls", 2},
        {"select * from \"ALLPOLLS.DB\" where \"Poll Date\" >= :From", 1},
        {"SELECT AllPolls.\"Poll Id\" FROM AllPolls WHERE AllPolls.\"Poll Id\" = 1", 1},
        {"SELECT \"Desc\" FROM \"Default.tEcrRptDept.db\" WHERE \"Desc\" = 'FROM AllPolls'", 0},
    };
    for (const auto& c : cases) {
        TQuery q;
        q.SetDatabaseName("TESTDATA");
        q.SetSQL(c.sql);
        // Only the second case has this parameter. The bound is inclusive, so March 2 keeps the
        // second poll and drops the first.
        if (q.FindParam("From"))
            q.ParamByName("From").SetAsDateTime(EncodeDate(2001, 3, 2));
        q.Open();
        EXPECT_EQ(q.RecordCount(), c.rows) << c.sql << "\n" << q.RewrittenSQL();
    }
    TQuery missing;
    missing.SetDatabaseName("TESTDATA");
    missing.SetSQL("SELECT * FROM \"NoSuch.DB\"");
    try {
        missing.Open();
        FAIL();
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.LastErrorCode(), dbierr::NoSuchTable);
    }
}

TEST_F(QueryTest, ExecSqlChangesTheTable) {
    TQuery q;
    q.SetDatabaseName("TESTDATA");
    q.SetSQL("DELETE FROM \"Default.tEcrRptDept.db\" WHERE \"Poll Id\" = :P");
    q.ParamByName("P").SetAsInteger(1);
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 3);
    // Read through a table object, to see that the delete reached the file: 3 of 6 rows remain.
    auto t = table("Default.tEcrRptDept.db");
    t->Open();
    EXPECT_EQ(t->RecordCount(), 3);
}
