// The communication log: the duration text, the table as the library and the
// engine make it, and one session's row written and read back.
#include "tests/core/framework/FrameworkFixture.h"
#include "tests/support/ScriptedMessages.h"

#include "core/framework/TableScan.h"
#include "platform/db/Table.h"
#include "polling/CommLog.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ecr;
using namespace ecr::test;

namespace {

// A duration is rounded to the nearest whole second and shown as h:mm:ss, with whole days dropped.
// So 59.6 carries into the minute, 86399.6 rounds to 86400 and wraps to 0:00:00, and 90061 is one
// day plus 3661 seconds, shown as 1:01:01.
TEST(CommLogDuration, RoundsToWholeSecondsWithinADay) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {59.6, "0:01:00"},    {3725, "1:02:05"},  {0, "0:00:00"},      {0.49, "0:00:00"},
        {0.5, "0:00:01"},     {59.4, "0:00:59"},  {36000, "10:00:00"}, {86399.4, "23:59:59"},
        {86399.6, "0:00:00"}, {90061, "1:01:01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommLogDurationSeconds(c.seconds), c.text) << c.seconds;
        // The same cases go through two date values, counted in days. The start is 18:00, so the
        // ten-hour case crosses midnight. At this size a double resolves a little under a
        // microsecond, so the 0.5 case must still round up after the subtraction.
        const TDateTime start = 46000.75;
        EXPECT_EQ(CommLogDuration(start, start + c.seconds / 86400.0), c.text) << c.seconds;
    }
}

TEST(CommLogLines, SplitAndJoinKeepEveryLine) {
    // Empty text gives no lines at all, not one empty line.
    EXPECT_EQ(SplitLogLines(""), std::vector<std::string>{});
    EXPECT_EQ(SplitLogLines("a\r\nb\r\n\r\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    // A bare LF splits as CR LF does, and a CR at the very end is dropped without adding an empty
    // line. Joining writes CR LF between lines and nothing after the last.
    EXPECT_EQ(SplitLogLines("a\nb\r"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(JoinLogLines({"a", "", "b"}), "a\r\n\r\nb");
}

TEST(CommLogTableDef, ElevenFieldsAndThePrimaryKeyOnId) {
    const TTableDef& def = CommLogTableDef();
    EXPECT_EQ(def.fileName, "CommLog.DB");
    EXPECT_EQ(def.languageDriver, "DBWINUS0");
    // Each entry is name, type number plus 256, and size, in field order. A name with a semicolon
    // stays whole in the definition, while the row tests below reach such a field by the part
    // before it.
    const std::vector<std::tuple<std::string, int, int>> expected{
        {"ID", 271, 1},
        {"StartTime", 269, 1},
        {"EndTime", 269, 1},
        {"Duration", 257, 20},
        {"CommType;Comm Type", 257, 30},
        {"Result", 257, 20},
        {"StoreNumber;Store Number", 267, 1},
        {"MachineNumber;Machine Number", 267, 1},
        {"MachineID;Machine ID", 257, 30},
        {"LogEntry", 262, 1},
        {"Reason", 257, 255},
    };
    // The loop indexes both lists by the expected count, so a different field count has to stop
    // the test here.
    ASSERT_EQ(def.fields.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(def.fields[i].name, std::get<0>(expected[i]));
        EXPECT_EQ(256 + def.fields[i].type, std::get<1>(expected[i])) << def.fields[i].name;
        EXPECT_EQ(def.fields[i].size, std::get<2>(expected[i])) << def.fields[i].name;
    }
    ASSERT_EQ(def.indexes.size(), 1u);
    // Key fields count from 1, so this is ID, the first field.
    EXPECT_EQ(def.indexes[0].keyFields, std::vector<int>{1});
    EXPECT_EQ(def.indexes[0].number, 0);
    EXPECT_EQ(def.indexes[0].options, 6);
    EXPECT_EQ(def.indexes[0].blockSize, 2048);
}

// Gives each row test a clock that moves only when the test moves it, so start, end and duration
// are exact numbers. The clock is a member installed by pointer, so it is taken out again before
// the fixture goes.
class CommLogRowTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Clock::Install(&clock);
    }
    void TearDown() override {
        Clock::Install(nullptr);
        FrameworkTest::TearDown();
    }
    test::SettableClock clock{46000.25};
};

TEST_F(CommLogRowTest, SessionRowWrittenAndReadBack) {
    TCommLogRow row;
    // The id and the file are checked straight after the start, because a session's row has to
    // exist while the session is still running.
    row.Start(GetDataAlias(), {"Receive Programs", 12, 3, "STORE12-3"});
    EXPECT_TRUE(std::filesystem::exists(dataDir / "CommLog.DB"));
    const int id = row.Id();
    EXPECT_GT(id, 0);
    // Moves the clock from 6:00:00 to 7:02:05, which the row must show as 1:02:05.
    clock.now += 3725.0 / 86400.0;
    row.End("Success",
            {"10:00:00 AM Initiating Communications", "", "10:01:02 AM Terminating Communications"});

    TTable t;
    OpenCommLogTable(t, GetDataAlias());
    ASSERT_EQ(t.RecordCount(), 1);
    t.First();
    EXPECT_EQ(t.FieldByName("ID").AsInteger(), id);
    // 46000.25 is exact in a double, but the end time is a sum with a rounded fraction, so it gets
    // a tolerance of 1e-8 day, a little under a millisecond.
    EXPECT_DOUBLE_EQ(t.FieldByName("StartTime").AsDateTime(), 46000.25);
    EXPECT_NEAR(t.FieldByName("EndTime").AsDateTime(), 46000.25 + 3725.0 / 86400.0, 1e-8);
    EXPECT_EQ(t.FieldByName("Duration").AsString(), "1:02:05");
    EXPECT_EQ(t.FieldByName("CommType").AsString(), "Receive Programs");
    EXPECT_EQ(t.FieldByName("Result").AsString(), "Success");
    EXPECT_EQ(t.FieldByName("StoreNumber").AsInteger(), 12);
    EXPECT_EQ(t.FieldByName("MachineNumber").AsInteger(), 3);
    EXPECT_EQ(t.FieldByName("MachineID").AsString(), "STORE12-3");
    // The empty middle line survives as two CR LF pairs in a row.
    EXPECT_EQ(t.FieldByName("LogEntry").AsString(),
              "10:00:00 AM Initiating Communications\r\n\r\n10:01:02 AM Terminating Communications");
}

TEST_F(CommLogRowTest, StartedRowIsThereBeforeTheEndAndSessionsGetTheirOwnRows) {
    TCommLogRow first, second;
    // Both rows start at the same clock reading and end in the opposite order, so neither the time
    // nor the order of ending can tell them apart; only the id can.
    first.Start(GetDataAlias(), {"Poll Reports", 1, 1, "A"});
    second.Start(GetDataAlias(), {"Poll Reports", 1, 2, "B"});
    EXPECT_NE(first.Id(), second.Id());
    clock.now += 59.6 / 86400.0;
    second.End("Failed", {"x"});
    first.End("Success", {"y"});

    TTable t;
    OpenCommLogTable(t, GetDataAlias());
    ASSERT_EQ(t.RecordCount(), 2);
    for (t.First(); !t.Eof(); t.Next()) {
        // Rows are matched by id, so the check does not depend on the order in which the table
        // returns them.
        const bool isFirst = t.FieldByName("ID").AsInteger() == first.Id();
        EXPECT_EQ(t.FieldByName("MachineID").AsString(), isFirst ? "A" : "B");
        EXPECT_EQ(t.FieldByName("Result").AsString(), isFirst ? "Success" : "Failed");
        EXPECT_EQ(t.FieldByName("Duration").AsString(), "0:01:00");
    }
}

// A row's end completes its own row, whether its table is still on it, was moved
// to another row or was closed meanwhile, and leaves the other rows as they were.
TEST_F(CommLogRowTest, EndCompletesItsOwnRowWhereverItsTableIs) {
    struct Case {
        const char* what;
        // Runs on the row's own table between its start and its end.
        std::function<void(TTable&)> meanwhile;
    };
    const Case cases[] = {
        {"still on its row", [](TTable&) {}},
        {"moved to the first row", [](TTable& t) { t.First(); }},
        {"closed", [](TTable& t) { t.Close(); }},
    };
    // The passes share one data directory, so each adds two rows to those already there. That is
    // why the rows are looked up by id and not counted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This row is never ended, so its result and log text must still be empty after the other
        // row's end.
        TCommLogRow before, row;
        before.Start(GetDataAlias(), {"Poll Reports", 1, 1, "BEFORE"});
        row.Start(GetDataAlias(), {"Poll Reports", 1, 2, "ROW"});
        c.meanwhile(row.Table());
        row.End("Success", {"done"});
        TTable t;
        OpenCommLogTable(t, GetDataAlias());
        ASSERT_TRUE(t.FindKey({TVariant(row.Id())}));
        EXPECT_EQ(t.FieldByName("MachineID").AsString(), "ROW");
        EXPECT_EQ(t.FieldByName("Result").AsString(), "Success");
        EXPECT_EQ(t.FieldByName("LogEntry").AsString(), "done");
        ASSERT_TRUE(t.FindKey({TVariant(before.Id())}));
        EXPECT_EQ(t.FieldByName("MachineID").AsString(), "BEFORE");
        EXPECT_EQ(t.FieldByName("Result").AsString(), "");
        EXPECT_EQ(t.FieldByName("LogEntry").AsString(), "");
    }
}

// While a writer lives the rows go through its one open table: sessions' rows
// started and ended in any order, and rows another table writes meanwhile, each
// keep their own id and values, and every row is in the file once written.
TEST_F(CommLogRowTest, RowsWrittenThroughTheWriterKeepTheirOwnRowsBesideAnotherWriters) {
    // Reads a row through a freshly opened table, so it sees what has reached the file and not
    // what the writer's table holds. A row started but not ended reads as "A||".
    const auto rowOf = [](int id) {
        TTable t;
        OpenCommLogTable(t, GetDataAlias());
        EXPECT_TRUE(t.FindKey({TVariant(id)})) << id;
        return t.FieldByName("MachineID").AsString() + "|" + t.FieldByName("Result").AsString() + "|" +
               t.FieldByName("LogEntry").AsString();
    };
    // Adds a row without the writer. The id is not set here but read back after the post, when the
    // row has its number.
    const auto appendElsewhere = [] {
        TTable other;
        OpenCommLogTable(other, GetDataAlias());
        other.Append();
        other.FieldByName("MachineID").SetAsString("OTHER");
        other.FieldByName("Result").SetAsString("Message");
        other.Post();
        return other.FieldByName("ID").AsInteger();
    };
    // The writer is not handed to the rows; they use it simply because it exists while they start
    // and end.
    auto writer = std::make_unique<TCommLogWriter>();
    TCommLogRow first, second;
    first.Start(GetDataAlias(), {"Poll Reports", 1, 1, "A"});
    EXPECT_EQ(rowOf(first.Id()), "A||") << "the row is there before its end";
    const int other = appendElsewhere();
    second.Start(GetDataAlias(), {"Poll Reports", 1, 2, "B"});
    EXPECT_GT(other, first.Id());
    EXPECT_GT(second.Id(), other) << "the open table numbers on past the other writer's row";
    EXPECT_FALSE(first.Table().Active()) << "the rows have no table of their own";
    first.End("Successful", {"a"});
    // Written while the second row is still open, so that row's end must find its own record with
    // a newer one behind it.
    const int later = appendElsewhere();
    second.End("Failed", {"b"});
    writer.reset();
    // A row started through the writer ends through a table of its own once it is gone.
    TCommLogRow third;
    {
        // The inner scope destroys this writer between the third row's start and its end.
        TCommLogWriter again;
        third.Start(GetDataAlias(), {"Poll Reports", 1, 3, "C"});
    }
    third.End("Successful", {"c"});

    EXPECT_EQ(rowOf(first.Id()), "A|Successful|a");
    EXPECT_EQ(rowOf(second.Id()), "B|Failed|b");
    EXPECT_EQ(rowOf(other), "OTHER|Message|");
    EXPECT_EQ(rowOf(later), "OTHER|Message|");
    EXPECT_EQ(rowOf(third.Id()), "C|Successful|c");
    TTable t;
    OpenCommLogTable(t, GetDataAlias());
    // Three session rows and two from the other table: no end has added a record of its own.
    EXPECT_EQ(t.RecordCount(), 5);
}

// A log written before rows carried their reason gains the column on its next
// opening and keeps its rows; a failed session's row names its reason.
TEST_F(CommLogRowTest, AnOlderLogGainsTheReasonAndKeepsItsRows) {
    // The older layout is today's without its last field, which is the reason; the next check
    // fails if another field is ever added after it.
    TTableDef older = CommLogTableDef();
    older.fields.pop_back();
    ASSERT_EQ(older.fields.back().name, "LogEntry");
    ASSERT_TRUE(CheckTableDefinition(dataDir, older));
    {
        TTable t;
        // Opened by plain name, not through the log's own opening, so the missing column can be
        // confirmed before the old row is written.
        t.SetDatabaseName(GetDataAlias());
        t.SetTableName("CommLog.DB");
        t.Open();
        ASSERT_FALSE(t.FindField("Reason"));
        t.Append();
        t.FieldByName("MachineID").SetAsString("OLD");
        t.FieldByName("Result").SetAsString("Successful");
        t.Post();
        t.Close();
    }
    TCommLogRow row;
    row.Start(GetDataAlias(), {"Poll Reports", 1, 2, "NEW"});
    // The third argument is the reason. The old row has none, so its new column must read as
    // empty.
    row.End("Failed", {"6:42:47 PM Initiating Communications", "6:42:47 PM Line Lost: /dev/ttyUSB0"},
            "6:42:47 PM Line Lost: /dev/ttyUSB0");

    TTable t;
    OpenCommLogTable(t, GetDataAlias());
    ASSERT_EQ(t.RecordCount(), 2);
    std::vector<std::string> rows;
    for (t.First(); !t.Eof(); t.Next())
        rows.push_back(t.FieldByName("MachineID").AsString() + "|" + t.FieldByName("Result").AsString() +
                       "|" + t.FieldByName("Reason").AsString());
    EXPECT_EQ(rows,
              (std::vector<std::string>{"OLD|Successful|", "NEW|Failed|6:42:47 PM Line Lost: /dev/ttyUSB0"}));
}

TEST_F(CommLogRowTest, WithoutTheLibraryTheEngineCreatesTheTable) {
    // Unloading comes first so that a library already loaded is not simply used again; the
    // configuration then points to another directory.
    UnloadTableScanDll();
    std::string cfg = ReadFileBytes(EngineConfigPath());
    // If the configuration did not contain the directory, the replace would throw, so the test
    // cannot quietly go on with the library still in place.
    cfg.replace(cfg.find(TBLSCN_DIR), std::string(TBLSCN_DIR).size(), (root / "nolib").string());
    WriteFileBytes(EngineConfigPath(), cfg);
    ScriptedMessages boxes;
    // Any message box raised on the way is answered with OK and cannot hold up the test.
    boxes.AnswerAll(mrOk);
    TCommLogRow row;
    row.Start(GetDataAlias(), {"Poll Reports", 5, 6, "C"});
    row.End("Success", {});
    TTable t;
    OpenCommLogTable(t, GetDataAlias());
    EXPECT_EQ(t.RecordCount(), 1);
    t.First();
    EXPECT_EQ(t.FieldByName("LogEntry").AsString(), "");
}

} // namespace
