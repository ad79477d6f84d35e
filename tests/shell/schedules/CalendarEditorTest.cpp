// Auto-schedule sets and the calendar editor's data: set lines and their
// descriptions, the window's placed and day sets, the calendar lines written
// back, the month grid and the colour schemes.
#include "shell/schedules/CalendarEditor.h"
#include "shell/schedules/AutoSets.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

using namespace ecr;

namespace {

// The clock is a member that TearDown uninstalls before the fixture dies, so no code is left
// reading a destroyed clock. Positions in a set index ScheduleIds: 0 is A, 1 is B, 2 is C.
class CalendarEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::Install(&clock);
        model.ScheduleIds = {"A", "B", "C"};
    }
    void TearDown() override { Clock::Install(nullptr); }
    static TSchedPositions Set(std::initializer_list<int> positions) {
        TSchedPositions s;
        for (int p : positions)
            s.set(size_t(p));
        return s;
    }
    // Offset 0 of the window is this date, so the offsets and grid cells expected below depend on
    // it. Changing it means working them out again.
    test::SettableClock clock{EncodeDate(2026, 3, 4) + EncodeTime(9, 0, 0)}; // a Wednesday
    TCalendarEditorModel model;
};

TEST(AutoSetEditing, SetsStaySortedWithoutRegardToCase) {
    std::vector<std::string> set{"EVENING"};
    // The match ignores case and the spelling already in the set stays: "evening" is taken as a
    // duplicate of "EVENING".
    InsertIntoSet(set, "evening");
    EXPECT_EQ(set, (std::vector<std::string>{"EVENING"}));
    set = {"Alpha", "Gamma"};
    InsertIntoSet(set, "Beta");
    InsertIntoSet(set, "zeta");
    EXPECT_EQ(set, (std::vector<std::string>{"Alpha", "Beta", "Gamma", "zeta"}));
    // The mask starts at Sunday, so indexes 1 and 5 are Monday and Friday.
    EXPECT_EQ(DayMaskText({false, true, false, false, false, true, false}), "Monday, Friday");
}

TEST(AutoSetEditing, OkRefusesAndBuildsTheLine) {
    TAutoSetChoice c;
    c.StartDate = EncodeDate(2026, 3, 2);
    c.EndDate = EncodeDate(2026, 12, 31);
    // No day is ticked yet either, so this also fixes the order of the checks: the empty set is
    // reported before the missing weekdays.
    EXPECT_EQ(CheckAutoSet(c), "Empty set!");
    c.Ids = {"MORNING", "EVENING"};
    EXPECT_EQ(CheckAutoSet(c), "No weekdays selected!"); // daily by weekday, no day ticked
    c.Daily = TAutoSetChoice::Everyday;
    EXPECT_EQ(CheckAutoSet(c), "");
    c.Kind = TAutoSetChoice::KindWeekly;
    EXPECT_EQ(CheckAutoSet(c), "No weekdays selected!");
    c.Days[1] = c.Days[5] = true;
    EXPECT_EQ(CheckAutoSet(c), "");
    // After the two dates come the kind (2, weekly), the number of weeks and the seven day flags
    // from Sunday. The count of 2 is the default of a new choice, as the test doesn't set it.
    EXPECT_EQ(AutoSetLineText(c), "MORNING\tEVENING=3/2/2026,12/31/2026,2,2,0100010");
    c.EndDate = EncodeDate(2026, 3, 1);
    EXPECT_EQ(CheckAutoSet(c), "Illegal date range!");

    struct Case {
        int kind, daily, n;
        const char* tail;
    };
    const Case cases[] = {{1, TAutoSetChoice::Everyday, 0, "1,1"},
                          {1, TAutoSetChoice::Weekday, 0, "1,0,0100010"},
                          {1, TAutoSetChoice::EveryNDays, 5, "1,5"},
                          {3, 0, 22, "3,22"}};
    for (const Case& k : cases) {
        // The copy keeps the end date of 1 March, one day before the start. Writing and reading a
        // line therefore work without the range check, which belongs to CheckAutoSet.
        TAutoSetChoice x = c;
        x.Kind = k.kind;
        x.Daily = k.daily;
        // Both fields get the same number since each kind uses its own: NumDays gives "1,5" and
        // DayOfMonth gives "3,22".
        x.NumDays = x.DayOfMonth = k.n;
        const std::string line = AutoSetLineText(x);
        EXPECT_EQ(line.substr(line.size() - std::string(k.tail).size()), k.tail);
        TAutoSetChoice back;
        ASSERT_TRUE(AutoSetChoiceOf(line, {"EVENING", "MORNING"}, back));
        EXPECT_EQ(back.Ids, (std::vector<std::string>{"EVENING", "MORNING"})); // schedule-list order
        EXPECT_EQ(back.Kind, k.kind);
        // Reading puts the ids in schedule-list order, so the text before the equals sign may
        // differ from the original. The comparison starts at that sign, where dates and recurrence
        // must survive the round trip unchanged.
        EXPECT_EQ(AutoSetLineText(back).substr(AutoSetLineText(back).find('=')), line.substr(line.find('=')));
    }
}

TEST(AutoSetEditing, DescriptionsByKind) {
    const std::string range = "Date range for this set: 3/2/2026 to 12/31/2026.";
    struct Case {
        const char* tail;
        std::vector<std::string> text;
    };
    // The suffix follows the last digit (22-nd, 23-rd, 31-st), except that 11 takes "th". The
    // option 0 of a daily set means chosen weekdays and is described like a weekly set without a
    // count.
    const Case cases[] = {
        {"3,22", {range, "Performed every 22-nd day of the month."}},
        {"3,23", {range, "Performed every 23-rd day of the month."}},
        {"3,31", {range, "Performed every 31-st day of the month."}},
        {"3,11", {range, "Performed every 11-th day of the month."}},
        {"1,1", {range, "Performed every day."}},
        {"1,4", {range, "Performed on every 4 days."}},
        {"1,0,0100010", {range, "Performed every week on the following days:", "Monday, Friday."}},
        {"2,3,1000000", {range, "Performed every 3 weeks on the following days:", "Sunday."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoSetDescription(std::string("A=3/2/2026,12/31/2026,") + c.tail), c.text) << c.tail;
}

TEST_F(CalendarEditorTest, NoCalendarAndNothingPlacedGivesAnEmptyFile) {
    model.Open();
    model.Finish();
    EXPECT_TRUE(model.CalendarLines.empty());
}

TEST_F(CalendarEditorTest, PastLinesGoLinesBeyondTheWindowStayWithNewOffsets) {
    // Offsets count from the date in the first line. 1 is 2 March and already past, 5 is 6 March
    // and becomes 2, and 100 is 9 June and becomes 97 once the file starts at 4 March.
    model.CalendarLines = {"3/1/2026", "1=A", "100=B", "5=A\tC", "no equals"};
    model.Open();
    EXPECT_EQ(model.Placed[2], Set({0, 2}));
    model.Finish();
    EXPECT_EQ(model.CalendarLines, (std::vector<std::string>{"3/4/2026", "97=B", "2=A\tC"}));
}

TEST_F(CalendarEditorTest, HandPlacedScheduleIsWrittenButNotTheAutoSetsOnes) {
    model.AutoSetLines = {"B\tC=3/1/2026,3/31/2026,1,1"};
    model.Open();
    // Placed holds what was put there by hand, while DaySet adds what the auto sets bring. Finish
    // writes from the former, so B and C don't end up in the calendar lines.
    EXPECT_EQ(model.DaySet[0], Set({1, 2}));
    EXPECT_EQ(model.DaySet[28], Set({})); // April: past the set's end
    model.Place(0, 0);
    EXPECT_EQ(model.DaySet[0], Set({0, 1, 2}));
    model.Finish();
    EXPECT_EQ(model.CalendarLines, (std::vector<std::string>{"3/4/2026", "0=A"}));
}

TEST_F(CalendarEditorTest, MovingTheWindowKeepsEveryPlacedSchedule) {
    model.Open();
    model.Place(10, 0);
    model.MoveWindow(1);
    // The window is 61 days long, and 4 March plus 61 days is 4 May.
    EXPECT_EQ(model.WindowStart, EncodeDate(2026, 5, 4));
    EXPECT_TRUE(model.Placed[10].none());
    model.Place(3, 1);
    model.MoveWindow(-1);
    EXPECT_EQ(model.Placed[10], Set({0}));
    model.Finish();
    // Offset 3 in the second window is 7 May, or 61 + 3 = 64 days from 4 March. Lines outside the
    // current window are written ahead of those inside it, hence 64 before 10.
    EXPECT_EQ(model.CalendarLines, (std::vector<std::string>{"3/4/2026", "64=B", "10=A"}));
    model.Clear();
    model.Finish();
    EXPECT_TRUE(model.CalendarLines.empty());
}

TEST_F(CalendarEditorTest, SameSetsShareAColourAndANewSetTakesTheFirstFreeOne) {
    model.Open();
    model.Place(0, 0);
    model.Place(1, 0);
    EXPECT_EQ(model.DayColor(0), 8421631);
    EXPECT_EQ(model.DayColor(1), 8421631);
    EXPECT_EQ(model.DayColor(2), kCalendarWhite);
    // Colours belong to the whole set of a day, not to single schedules: {A, B} is a new set and
    // takes the next colour, while day 0 with {A} keeps its own.
    model.Place(1, 1);
    EXPECT_EQ(model.DayColor(1), 8454143);
    EXPECT_EQ(model.ColorLines, (std::vector<std::string>{"A=8421631", "A\tB=8454143"}));
    model.CutDay(0); // nothing holds {A} any more
    EXPECT_EQ(model.ColorLines, (std::vector<std::string>{"A\tB=8454143"}));
    model.Place(2, 2);
    EXPECT_EQ(model.DayColor(2), 8421631);

    EXPECT_EQ(model.SetSchemeColor(Set({2}), 16777215), "This color is reserved by the system!");
    EXPECT_EQ(model.SetSchemeColor(Set({2}), 8454143), "Color already in use");
    EXPECT_EQ(model.SetSchemeColor(Set({2}), 255), "");
    EXPECT_EQ(model.DayColor(2), 255);

    // Deleting a scheme takes its set off the days that show it and updates the calendar and
    // colour lines at once, without a call to Finish.
    model.DeleteScheme(model.SchemeOf(Set({0, 1})));
    EXPECT_TRUE(model.Placed[1].none());
    EXPECT_EQ(model.CalendarLines, (std::vector<std::string>{"3/4/2026", "2=C"}));
    EXPECT_EQ(model.ColorLines, (std::vector<std::string>{"C=255"}));
}

TEST(CalendarGrid, SixtyOneDaysUnderTheirMonths) {
    // Columns run from Sunday and DayMap holds window offsets, with -1 for cells outside the
    // window such as 1 March. Each month has a title row above its weeks: March fills rows 2 to 6,
    // so April's title is on row 7 and its first week on row 8.
    const TCalendarGrid g = LayoutCalendarGrid(EncodeDate(2026, 3, 4));
    ASSERT_EQ(g.Panels.size(), 3u);
    EXPECT_EQ(g.Panels[0].Text, "March 2026");
    EXPECT_EQ(g.Panels[1].Row, 7);
    EXPECT_EQ(g.Panels[1].Text, "April 2026");
    EXPECT_EQ(g.Panels[2].Row, 13);
    EXPECT_EQ(g.DayMap[2][3], 0);     // Wednesday 4 March
    EXPECT_EQ(g.DayOfMonth[3][0], 8); // the first Sunday
    EXPECT_EQ(g.DayMap[8][3], 28);    // Wednesday 1 April
    EXPECT_EQ(g.DayMap[15][0], 60);   // Sunday 3 May
    EXPECT_EQ(g.DayMap[2][0], -1);
    EXPECT_EQ(g.LastRow, 15);
    EXPECT_EQ(g.Height, 404);
}

} // namespace
