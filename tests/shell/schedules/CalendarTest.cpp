// The calendar of automatic runs: the file formats, recurrence of auto sets,
// the day's run list and the timer's starts and overdue offers.
#include "tests/shell/schedules/SchedFixture.h"

#include "core/framework/Globals.h"
#include "platform/settings/StRegIni.h"
#include "shell/schedules/Calendar.h"
#include "tests/support/CalendarWalk.h"

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

namespace {

TDateTime D(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

// Lists the marked offsets in rising order, so a failed comparison shows day numbers instead of a
// bit pattern.
std::vector<int> Offsets(const TDayOffsets& set) {
    std::vector<int> out;
    for (size_t i = 0; i < set.size(); ++i)
        if (set.test(i))
            out.push_back(int(i));
    return out;
}

TEST(AutoSetLine, ParsesEveryRecurrenceAndPassesOverLinesWithoutEquals) {
    TAutoSet s;
    // The key keeps its tabs; splitting it into ids is left to others. Flags 1 and 5 of the mask
    // are Monday and Friday.
    ASSERT_TRUE(ParseAutoSet("MORNING\tEVENING=3/2/2026,12/31/2026,2,2,0100010", s));
    EXPECT_EQ(s.Key, "MORNING\tEVENING");
    EXPECT_EQ(s.StartDate, D(2026, 3, 2));
    EXPECT_EQ(s.EndDate, D(2026, 12, 31));
    EXPECT_EQ(s.Kind, 2);
    EXPECT_EQ(s.Option, 2);
    EXPECT_EQ(s.Mask, (std::array<bool, 7>{false, true, false, false, false, true, false}));

    struct Case {
        const char* tail;
        int kind, option;
        const char* mask;
    };
    // A mask may be short or use other characters: "x0x" ticks Sunday and Tuesday, and the four
    // missing days count as not ticked.
    const Case cases[] = {
        {"1,1", 1, 1, "0000000"}, {"1,0,0111110", 1, 0, "0111110"}, {"1,0,x0x", 1, 0, "1010000"},
        {"1,3", 1, 3, "0000000"}, {"3,31", 3, 31, "0000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        // The same set is filled again for each case. The parser has to reset the mask, or Monday
        // and Friday from the first line would still be ticked for "1,1".
        ASSERT_TRUE(ParseAutoSet(std::string("A=1/1/2026,1/31/2026,") + c.tail, s));
        EXPECT_EQ(s.Kind, c.kind);
        EXPECT_EQ(s.Option, c.option);
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(s.Mask[i], c.mask[i] == '1') << i;
    }
    // The two kinds of bad input differ: a line without an equals sign just returns false, while
    // an impossible date throws, so callers must be ready for both.
    EXPECT_FALSE(ParseAutoSet("no equals sign", s));
    EXPECT_THROW(ParseAutoSet("A=13/45/2026,1/31/2026,1,1", s), EConvertError);
}

TEST(AutoSetRecurrence, MarksTheDaysOfTheWindow) {
    const std::array<bool, 7> none{};
    const std::array<bool, 7> monday{false, true, false, false, false, false, false};
    const std::array<bool, 7> weekdays{false, true, true, true, true, true, false};
    struct Case {
        const char* name;
        int kind, option;
        TDateTime start, end;
        std::array<bool, 7> mask;
        TDateTime day;
        std::vector<int> expected; // offsets; only the first few when `prefix`
        bool prefix;
    };
    // Results are offsets from the day asked about, in a window of 61 days, 0 to 60. A monthly 31
    // skips months without that day: from 1 April the first hit is 31 May, offset 60, and from 1
    // February it is 31 March, offset 58.
    const Case cases[] = {
        // Every 3 days from Monday 2 March: Thursday 5th, Sunday 8th ... whatever day is asked about.
        {"every 3 days", 1, 3, D(2026, 3, 2), D(2026, 12, 31), none, D(2026, 3, 4), {1, 4, 7, 10}, true},
        // Every second week on Monday from Wednesday 4 March: 16 March (12 days on), then every 14 days.
        {"weekly 2", 2, 2, D(2026, 3, 4), D(2026, 12, 31), monday, D(2026, 3, 4), {12, 26, 40, 54}, false},
        {"monthly 31, April", 3, 31, D(2026, 1, 1), D(2026, 12, 31), none, D(2026, 4, 1), {60}, false},
        {"monthly 31, February", 3, 31, D(2026, 1, 1), D(2026, 12, 31), none, D(2026, 2, 1), {58}, false},
        {"every day, window cut by dates",
         1,
         1,
         D(2026, 3, 6),
         D(2026, 3, 8),
         none,
         D(2026, 3, 4),
         {2, 3, 4},
         false},
        {"weekdays", 1, 0, D(2026, 1, 1), D(2026, 3, 9), weekdays, D(2026, 3, 4), {0, 1, 2, 5}, false},
        {"ended before", 1, 1, D(2026, 1, 1), D(2026, 3, 1), none, D(2026, 3, 4), {}, false},
        {"starts after window", 1, 1, D(2026, 6, 1), D(2026, 7, 1), none, D(2026, 3, 4), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> got = Offsets(AutoSetDays(c.kind, c.option, c.start, c.end, c.mask, c.day));
        if (c.prefix)
            got.resize(std::min(got.size(), c.expected.size()));
        EXPECT_EQ(got, c.expected);
    }
}

// The recurrence must mark what the walk from the start date marks, however far back the
// start lies (tests/support/CalendarWalk.h).
using test::WalkedDays;

TEST(AutoSetRecurrence, EveryNDaysAndWeeksMarkWhatTheWalkFromTheStartMarks) {
    const std::array<bool, 7> monFri{false, true, false, false, false, true, false};
    const std::array<bool, 7> sunSat{true, false, false, false, false, false, true};
    const long day = long(D(2026, 3, 4));
    int compared = 0;
    // The starts lie around the edges of the window: offset 59 is just inside and 61 is the first
    // day past the end. The far ones check that the step keeps its phase over years.
    for (long start : {day - 3000, day - 365, day - 61, day - 8, day - 1, day, day + 5, day + 59, day + 61})
        for (long end : {start + 20, day + 30, day + 4000})
            for (int n : {1, 2, 3, 7, 13, 52, 99})
                for (int kind : {1, 2}) {
                    // For daily sets 1 means every day and 0 means chosen weekdays, so a step in
                    // days begins at 2.
                    if (kind == 1 && n < 2)
                        continue;
                    for (const auto& mask : {monFri, sunSat}) {
                        SCOPED_TRACE(testing::Message() << "kind " << kind << " n " << n << " start "
                                                        << start - day << " end " << end - day);
                        EXPECT_EQ(
                            AutoSetDays(kind, n, TDateTime(start), TDateTime(end), mask, TDateTime(day)),
                            WalkedDays(kind, n, start, end, mask, day));
                        ++compared;
                    }
                }
    // Guards against a loop that compares nothing. The lists give 9 starts x 3 ends x 13 pairs of
    // kind and n x 2 masks = 702 comparisons.
    EXPECT_GT(compared, 300);
    // A set from the first year of the calendar still answers (at once: the
    // window is reached without walking the centuries before it).
    const TDateTime first = D(1, 1, 1), last = D(9999, 12, 31);
    // Every second day can mark 31 of 61 days only if it hits offsets 0, 2 and so on to 60, so the
    // count also fixes the phase.
    EXPECT_EQ(Offsets(AutoSetDays(1, 2, first, last, {}, D(2026, 3, 4))).size(), 31u);
    // From 4 March to 3 May there are 8 Mondays and 9 Fridays, 17 in all.
    EXPECT_EQ(Offsets(AutoSetDays(2, 1, first, last, monFri, D(2026, 3, 4))).size(), 17u);
}

TEST(CalendarLines, DayIdsComeFromTheLineOfThatDay) {
    const std::vector<std::string> lines{"3/1/2026", "3=MORNING\tEVENING", "bad line", "5="};
    struct Case {
        TDateTime day;
        std::vector<std::string> ids;
    };
    // Offsets count from 1 March, so 3 is the 4th and 5 is the 6th. A line with nothing after the
    // equals sign yields one empty id, while a day without a line yields none; callers have to
    // cope with the empty one.
    const Case cases[] = {
        {D(2026, 3, 4), {"MORNING", "EVENING"}}, {D(2026, 3, 6), {""}}, {D(2026, 3, 5), {}}};
    for (const Case& c : cases) {
        std::vector<std::string> got;
        CalendarDayIds(lines, c.day, got);
        EXPECT_EQ(got, c.ids);
    }
    std::vector<std::string> got;
    CalendarDayIds({}, D(2026, 3, 4), got);
    EXPECT_TRUE(got.empty());
}

TEST(CalendarLines, AutoSetIdsJoinInListOrderOnceEach) {
    const std::vector<std::string> ids{"A", "B", "C", "D"};
    // The result holds positions in ids, so the order in the text is lost and the unknown X is
    // passed over.
    EXPECT_EQ(ScheduleIndexSet("C\tX\tA", ids), TSchedPositions().set(0).set(2));
    const std::vector<std::string> sets{
        "C\tA=3/1/2026,3/31/2026,1,1",
        "B\tC=3/1/2026,3/31/2026,1,1",
        "D=3/5/2026,3/31/2026,1,1", // not yet
        "broken",
    };
    // The list already holds B, as if the calendar had supplied it. It stays first and isn't
    // repeated by the second set, and the new ids follow in schedule-list order, A before C.
    std::vector<std::string> out{"B"};
    AutoSetDayIds(sets, ids, 0, D(2026, 3, 4), out);
    EXPECT_EQ(out, (std::vector<std::string>{"B", "A", "C"}));
}

// Tests move the clock and call Tick by hand, so no real timer runs. Overdue schedules are handed
// over with their ownership and kept in a vector, where the tests can inspect them.
class CalendarRunTest : public SchedTest {
protected:
    void SetUp() override {
        SchedTest::SetUp();
        AddScript("Nightly", 1);
        runner.DataFolder = dataDir;
        runner.ShowOverdue = [this](std::unique_ptr<tSchedule> s) { overdue.push_back(std::move(s)); };
    }
    void Settings(bool active, TDateTime start) {
        auto ini = OpenSettings("CalendarFiles");
        ini->WriteBoolean("Active", active);
        ini->WriteDateTime("Start Time", start);
    }
    void Calendar(const std::vector<std::string>& lines) {
        WriteCalendarFile(dataDir / "calendar.txt", lines);
    }
    void TickAt(TDateTime when) {
        clock.now = when;
        runner.Tick();
    }
    TCalendarRunner runner;
    std::vector<std::unique_ptr<tSchedule>> overdue;
};

TEST_F(CalendarRunTest, InactiveCalendarReadsNothingAndStartsNothing) {
    InsertSchedule(*MakeSchedule("Day", {{"REG1", At(22, 0)}}));
    Settings(false, At(6, 0));
    Calendar({"3/4/2026", "0=Day", "-1=Day"});
    // The time is within ten minutes of the 22:00 run, so an active calendar would have a run to
    // start here.
    TickAt(D(2026, 3, 4) + At(21, 55));
    EXPECT_TRUE(runner.Memo1.empty());
    EXPECT_TRUE(runner.CalendarRunList.empty());
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(ReadCalendarSettings().LastTimeRan, 0.0);
}

TEST_F(CalendarRunTest, FirstTickCatchesUpYesterdayThenTodaysRunStartsTenMinutesAhead) {
    InsertSchedule(*MakeSchedule("Day", {{"REG1", At(5, 0)}, {"REG1", At(22, 0)}}));
    // The calendar day begins at 06:00, not at midnight. The schedule's 05:00 event therefore
    // belongs to the morning after, and its run begins with the 22:00 event.
    Settings(true, At(6, 0));
    Calendar({"3/3/2026", "0=Day", "1=Day"});

    // Yesterday's run (3 March 22:00) has passed: offered as overdue, its 05:00
    // event moved to four minutes from now.
    TickAt(D(2026, 3, 4) + At(12, 0));
    ASSERT_EQ(overdue.size(), 1u);
    EXPECT_EQ(overdue[0]->ScheduleId, "Day");
    // Times are fractions of a day, so the tolerance of 1e-7 is about 9 milliseconds.
    EXPECT_NEAR(overdue[0]->Event(1)->RunTime(), At(12, 4), 1e-7);
    EXPECT_NEAR(overdue[0]->Event(2)->RunTime(), At(22, 0), 1e-7);
    // The first tick sets the day start to yesterday at 06:00. That is over 24 hours ago, so the
    // next tick goes on to build today's list.
    EXPECT_NEAR(runner.CalendarDayStart, D(2026, 3, 3) + At(6, 0), 1e-7);
    EXPECT_EQ(runner.Memo1.front(), "Loaded - 3/4/2026 12:00:00 PM");
    EXPECT_EQ(runner.Memo1.back(), "Day10:00:00 PM");

    // A day has passed since the last calendar day began: today's list.
    TickAt(D(2026, 3, 4) + At(12, 1));
    ASSERT_EQ(runner.CalendarRunList.size(), 1u);
    EXPECT_NEAR(runner.CalendarRunList[0].Time.StartAt, D(2026, 3, 4) + At(22, 0), 1e-7);
    EXPECT_NEAR(ReadCalendarSettings().LastTimeRan, D(2026, 3, 4) + At(12, 1), 1e-7);

    // The limit is exact to the minute: 11 minutes ahead nothing starts, 10 minutes ahead the run
    // does. A started run leaves the list, so later ticks can't start it again.
    TickAt(D(2026, 3, 4) + At(21, 49));
    EXPECT_TRUE(runs.empty());
    TickAt(D(2026, 3, 4) + At(21, 50));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->ScheduleId, "Day");
    EXPECT_EQ(runs[0]->RunFlag, 1);
    EXPECT_TRUE(runner.CalendarRunList.empty());
    EXPECT_EQ(overdue.size(), 1u);
}

TEST_F(CalendarRunTest, RunDueWithinTenMinutesStartsOnTheTickThatListsIt) {
    InsertSchedule(*MakeSchedule("Soon", {{"REG1", At(12, 5)}}));
    InsertSchedule(*MakeSchedule("Later", {{"REG1", At(18, 0)}}));
    Settings(true, 0);
    WriteCalendarFile(dataDir / "autosets.txt", {"Soon\tLater=3/1/2026,3/31/2026,1,1"});
    // With this set the tick doesn't count as the first, so it builds today's list straight away
    // instead of catching up yesterday.
    runner.CalendarDayStart = D(2026, 3, 3); // a list was built yesterday
    TickAt(D(2026, 3, 4) + At(12, 0));
    // Building the list and starting runs happen in the same tick: Soon is 5 minutes away and
    // starts, Later is 6 hours away and stays listed. There is no calendar file here, so the auto
    // set alone supplies both.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->ScheduleId, "Soon");
    ASSERT_EQ(runner.CalendarRunList.size(), 1u);
    EXPECT_EQ(runner.CalendarRunList[0].ScheduleId, "Later");
}

TEST_F(CalendarRunTest, RunsBeforeTheLastBuildAndMissingSchedulesAreNotListed) {
    InsertSchedule(*MakeSchedule("Early", {{"REG1", At(9, 0)}}));
    InsertSchedule(*MakeSchedule("Late", {{"REG1", At(20, 0)}}));
    Settings(true, 0);
    // The last build was at 10:00 today. Early at 09:00 lies before it and counts as dealt with,
    // so it is neither listed nor offered as overdue; Late at 20:00 is still to come.
    OpenSettings("CalendarFiles")->WriteDateTime("Last Time Ran", D(2026, 3, 4) + At(10, 0));
    Calendar({"3/4/2026", "0=Early\tGone\tLate"});
    runner.CalendarDayStart = D(2026, 3, 3);
    TickAt(D(2026, 3, 4) + At(11, 0));
    // Gone has no schedule behind it and is passed over without stopping the build, as Late, which
    // follows it on the line, is still listed.
    ASSERT_EQ(runner.CalendarRunList.size(), 1u);
    EXPECT_EQ(runner.CalendarRunList[0].ScheduleId, "Late");
    EXPECT_TRUE(overdue.empty());
}

} // namespace
