// The date-time table (sent from the clock or from the table) and the inline
// preset table (received only): their record images and new tables.
#include "models/sharp750/EcrPrgSharp750DateTime.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"
#include "tests/models/sharp750/system/SystemTestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::ReceiveBlock;
using test::Sharp750Test;
using test::StillClock;

class DateTimeTest : public Sharp750Test {
protected:
    tEcrPrg& DateTime() { return *model.FindPrgByClass("tEcrPrgSharp750DateTime"); }
    void SetRecord(int year, int month, int day, int dow, int hour, int minute, int computer) {
        TTable& t = DateTime().OpenPrgTable();
        t.First();
        t.Edit();
        const int values[] = {year, month, day, dow, hour, minute, computer};
        const char* names[] = {"Year", "Month", "Day", "Day of Week", "Hour", "Minute", "Computer"};
        for (int i = 0; i < 7; ++i)
            t.FieldByName(names[i]).SetAsInteger(values[i]);
        t.Post();
    }
    tEcrSharp750RAC1B model;
};

TEST_F(DateTimeTest, DayOfWeekCountsFromSunday) {
    EXPECT_EQ(SundayBasedDayOfWeek(EncodeDate(2024, 1, 7)), 0); // a Sunday
    EXPECT_EQ(SundayBasedDayOfWeek(EncodeDate(2024, 1, 2)), 2); // a Tuesday
    EXPECT_EQ(SundayBasedDayOfWeek(EncodeDate(2024, 1, 6)), 6); // a Saturday
    EXPECT_EQ(SundayBasedDayOfWeek(EncodeDate(1899, 12, 30)), 6);
}

// "Computer" 0 sends the clock read while the block is built, whatever the
// table holds; 1 sends the table's values. The whole send: the RAM header of
// code D0 and one data block of the RAM framing.
TEST_F(DateTimeTest, SendTakesTheClockUnlessComputerIsOne) {
    StillClock clock(EncodeDate(2031, 11, 9) + EncodeTime(7, 5, 0));
    SetRecord(24, 1, 2, 2, 13, 45, 0);
    struct Case {
        int computer;
        TDateTime clockAt;
        const char* record;
    };
    const Case cases[] = {
        {0, EncodeDate(2031, 11, 9) + EncodeTime(7, 5, 0), "311109000705"}, // Sunday
        {0, EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 0), "991231052359"},
        {1, EncodeDate(2031, 11, 9), "240102021345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        clock.now = c.clockAt;
        SetRecord(24, 1, 2, 2, 13, 45, c.computer);
        const auto blocks = SendBlocks(DateTime());
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0], "/HDR1/00D0" + std::string(110, '0'));
        EXPECT_EQ(blocks[1], std::string("00000601") + c.record);
    }
}

TEST_F(DateTimeTest, ReceivedImageSetsTheSixFieldsAndLeavesComputerEmpty) {
    ReceiveBlock(DateTime(), "240102021345");
    TTable& t = DateTime().OpenPrgTable();
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("Year").AsInteger(), 24);
    EXPECT_EQ(t.FieldByName("Month").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Day").AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("Day of Week").AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("Hour").AsInteger(), 13);
    EXPECT_EQ(t.FieldByName("Minute").AsInteger(), 45);
    EXPECT_TRUE(t.FieldByName("Computer").IsNull());

    // Sent back as received, it takes the clock until the operator chooses otherwise.
    StillClock clock(EncodeDate(2030, 5, 6) + EncodeTime(10, 11, 0));
    const auto blocks = SendBlocks(DateTime());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1], "00000601"
                         "300506011011");
}

// A new table holds one record of the clock at its creation, year minus 2000.
TEST_F(DateTimeTest, NewTableHoldsTheClockOfItsCreation) {
    StillClock clock(EncodeDate(2024, 3, 15) + EncodeTime(9, 30, 0));
    TTable& t = DateTime().OpenPrgTable();
    EXPECT_EQ(t.RecordCount(), 1);
    t.First();
    EXPECT_EQ(t.FieldByName("Year").AsInteger(), 24);
    EXPECT_EQ(t.FieldByName("Month").AsInteger(), 3);
    EXPECT_EQ(t.FieldByName("Day").AsInteger(), 15);
    EXPECT_EQ(t.FieldByName("Day of Week").AsInteger(), 5); // a Friday
    EXPECT_EQ(t.FieldByName("Hour").AsInteger(), 9);
    EXPECT_EQ(t.FieldByName("Minute").AsInteger(), 30);
    EXPECT_EQ(t.FieldByName("Computer").AsInteger(), 0);
}

// ---- inline preset ----------------------------------------------------------

class InlinePresetTest : public Sharp750Test {
protected:
    tEcrPrg& Preset() { return *model.FindPrgByClass("tEcrPrgSharp750InlinePreset"); }
    tEcrSharp750RAC1B model;
};

// Terminal numbers are hexadecimal bytes, flags bit 0, register numbers six
// BCD digits kept as six-character texts.
TEST_F(InlinePresetTest, RecordImageDecodes) {
    std::string image = "0A"  // self terminal
                        "01"  // master
                        "0F"  // backup master
                        "FF"  // not read
                        "01"  // retry
                        "FF"; // not read
    image += "001234"
             "000000"
             "999999";
    image += std::string(13 * 6, '0');
    image += "10"
             "02";
    image += std::string(14 * 2, '0');
    image += "FE" // exec end flag: bit 0 clear
             "77";
    ASSERT_EQ(image.size(), 144u);
    ReceiveBlock(Preset(), image);
    TTable& t = Preset().OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("Self Terminal Num").AsInteger(), 10);
    EXPECT_EQ(t.FieldByName("Mstr Terminal Num").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Bckp Mstr Term Num").AsInteger(), 15);
    EXPECT_TRUE(t.FieldByName("Retry").AsBoolean());
    EXPECT_EQ(t.FieldByName("Register 1").AsString(), "001234");
    EXPECT_EQ(t.FieldByName("Register 2").AsString(), "000000");
    EXPECT_EQ(t.FieldByName("Register 3").AsString(), "999999");
    EXPECT_EQ(t.FieldByName("Register 16").AsString(), "000000");
    EXPECT_EQ(t.FieldByName("Terminal 1").AsInteger(), 16);
    EXPECT_EQ(t.FieldByName("Terminal 2").AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("Terminal 16").AsInteger(), 0);
    EXPECT_FALSE(t.FieldByName("Exec End Flag").AsBoolean());
    EXPECT_EQ(t.FieldCount(), 37);
}

TEST_F(InlinePresetTest, OnlyReceivedAndNewTableHasZeroTerminals) {
    const tEcrPrgCapSet caps = Preset().PrgCapSet();
    EXPECT_TRUE(caps.Contains(EcrPrgReceive));
    EXPECT_FALSE(caps.Contains(EcrPrgSend));
    EXPECT_FALSE(caps.Contains(EcrPrgMaint));
    TTable& t = Preset().OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 1);
    t.First();
    EXPECT_EQ(t.FieldByName("Self Terminal Num").AsString(), "0");
    EXPECT_EQ(t.FieldByName("Mstr Terminal Num").AsString(), "0");
    EXPECT_EQ(t.FieldByName("Bckp Mstr Term Num").AsString(), "0");
    EXPECT_TRUE(t.FieldByName("Register 1").IsNull());
    EXPECT_TRUE(t.FieldByName("Retry").IsNull());
}

} // namespace
} // namespace ecr
