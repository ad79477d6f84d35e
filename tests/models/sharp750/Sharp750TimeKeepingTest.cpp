// The 750's time-keeping answer: hours per employee and job location from the
// clock rows of one "Employee Time" poll, in 23-hour slices.
#include "core/framework/sharp/EcrRptSharp.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"

#include <gtest/gtest.h>

namespace ecr::test {

// The clock rows of the employee time report, as far as the answer reads them.
class tEcrRptSharp750EmplTim : public tEcrRptSharp {
public:
    std::string GetRptName() const override { return "Employee Time"; }
    TTableDef TableDefinition() const override {
        return {{},
                {{"Poll Id", pxLongInt},
                 {"Line", pxLongInt},
                 {"Number", pxNumber},
                 {"Location", pxShort},
                 {"DataType", pxAlpha, 10},
                 {"Date", pxAlpha, 10},
                 {"Edit Time", pxAlpha, 12}},
                {PrimaryIndex(2)}};
    }
};

} // namespace ecr::test

namespace ecr {
namespace {

using Lines = std::vector<std::string>;

struct Clock {
    int number, location;
    const char* type;
    const char* date;
    const char* time;
};

class Sharp750TimeKeepingTest : public test::Sharp750Test {
protected:
    void SetUp() override {
        Sharp750Test::SetUp();
        model.AddRpt(std::make_unique<test::tEcrRptSharp750EmplTim>());
    }
    void Fill(int pollId, const std::vector<Clock>& rows) {
        TTable t;
        model.FindRptByClass("tEcrRptSharp750EmplTim")->OpenRptTable(t);
        for (const Clock& c : rows) {
            t.Append();
            t.FieldByName("Poll Id").SetAsInteger(pollId);
            t.FieldByName("Line").SetAsInteger(++line);
            t.FieldByName("Number").SetAsInteger(c.number);
            t.FieldByName("Location").SetAsInteger(c.location);
            t.FieldByName("DataType").SetAsString(c.type);
            t.FieldByName("Date").SetAsString(c.date);
            t.FieldByName("Edit Time").SetAsString(c.time);
            t.Post();
        }
    }
    Lines Answer(const std::string& pollId) {
        Lines answer{std::to_string(static_cast<int>(pollDay))};
        model.GetTKPoll(answer, pollId);
        return answer;
    }
    tEcrSharp750 model; // no lists of its own: the report below is the only one
    int line = 0;
    const TDateTime pollDay = StrToDate("3/2/2024");
};

TEST_F(Sharp750TimeKeepingTest, SpansAddUpPerEmployeeAndLocation) {
    Fill(4, {{7, 1, "Time-In", "3/1/2024", "9:00 AM"},
             {7, 1, "Brk-In", "3/1/2024", "12:00 PM"}, // closes the first span
             {7, 1, "Brk-Out", "3/1/2024", "12:30 PM"},
             {7, 1, "Time-Out", "3/1/2024", "3:10 PM"},
             {7, 2, "Time-In", "3/1/2024", "4:00 PM"},
             {7, 2, "Time-Out", "3/1/2024", "9:40 PM"},
             {8, 1, "Time-In", "3/1/2024", "8:00 AM"}, // never closed: dropped
             {9, 1, "Time-In", "2/28/2024", "6:00 PM"},
             {9, 1, "Time-Out", "3/1/2024", "12:15 AM"}});
    Fill(5, {{7, 1, "Time-In", "3/1/2024", "1:00 AM"}, {7, 1, "Time-Out", "3/1/2024", "2:00 AM"}});
    EXPECT_EQ(Answer("4"), (Lines{"5", "7, Job 1", "05:40", "7, Job 2", "05:40", "8, Job 1", "00:00",
                                  "9, Job 1", "23:15", "9, Job 1", "07:00"}));
}

// A date that does not convert counts from the poll day; an end before its
// start adds nothing.
TEST_F(Sharp750TimeKeepingTest, UnreadableDateTakesThePollDay) {
    Fill(6, {{3, 4, "Time-In", "??", "9:00 AM"},
             {3, 4, "Time-Out", "3/2/2024", "10:30 AM"},
             {3, 4, "Time-In", "3/2/2024", "11:00 AM"},
             {3, 4, "Time-Out", "3/2/2024", "10:00 AM"}});
    EXPECT_EQ(Answer("6"), (Lines{"1", "3, Job 4", "01:30"}));
}

TEST_F(Sharp750TimeKeepingTest, PollDayAndPollIdMustBeNumbers) {
    Lines answer{"not a day"};
    EXPECT_THROW(model.GetTKPoll(answer, "1"), EConvertError);
    answer = {"45000"};
    EXPECT_THROW(model.GetTKPoll(answer, "1 OR 1=1"), EConvertError);
}

} // namespace
} // namespace ecr
