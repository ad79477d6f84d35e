// The 550's cashier, S-mode option, inline and clock tables.
#include "tests/models/sharp550/Sharp550TestSupport.h"

#include "models/sharp550/Sharp550Settings.h"
#include "platform/base/DateTime.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ecr::test {
namespace {

// Fixture that swaps the workstation clock for a settable one, so tests that store or send the
// current time get fixed digits. The clock is a member and is installed by address, so it has to
// be uninstalled before the fixture is destroyed.
class Sharp550SettingsTest : public Sharp550Test {
protected:
    void SetUp() override {
        Sharp550Test::SetUp();
        Clock::Install(&clock);
    }
    void TearDown() override {
        // Taken out before the base teardown and before the member dies; otherwise the installed
        // pointer would outlive the object it points to.
        Clock::Install(nullptr);
        Sharp550Test::TearDown();
    }
    test::SettableClock clock{EncodeDate(2026, 3, 14) + EncodeTime(14, 5, 30)}; // a Saturday
};

// ---- cashiers ------------------------------------------------------------------------------

TEST_F(Sharp550SettingsTest, CashierRecordHoldsEightCharacters) {
    // The numeric fields go out as two digits each, and the cashier number is written digit for
    // digit: 23 becomes "23", not hex 17. The eight-character name fills its field exactly, so it
    // leaves no padding to be seen.
    tEcrPrg& cashier = Prg("tEcrPrgSharp550CshrPreset");
    EXPECT_EQ(cashier.MaxRecsInBlk(), 8);
    SetRows(cashier, {{{"Cashier Num", "23"},
                       {"Drawer Num", "2"},
                       {"Cashier Code", "5"},
                       {"Stand Alone Flg", "1"},
                       {"IRC", "3"},
                       {"Descriptor", "ALONGNAM"}}});
    const auto blocks = SendBlocks(cashier);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].substr(0, 8), "/HDR1/00");
    EXPECT_EQ(blocks[1], "0000"
                         "01"
                         "01"
                         "23"
                         "02"
                         "05"
                         "01"
                         "03"
                         "00"
                         "414C4F4E474E414D"); // "ALONGNAM"
}

// Reading and writing treat the drawer byte differently. A receive keeps the low two bits, so 07
// gives 3 and F2 gives 2, while a send lets 5 through, which needs three bits. A drawer above 3
// therefore does not survive a round trip.
TEST_F(Sharp550SettingsTest, CashierDrawerIsReadFromTwoBitsAndWrittenIntoThree) {
    tEcrPrg& cashier = Prg("tEcrPrgSharp550CshrPreset");
    auto rec = [](const char* num, const char* drawer, const char* name) {
        return std::string(num) + drawer + "010203" + "FF" + name;
    };
    // The FF byte before each name reaches no column. Zero bytes after a name are dropped, and the
    // third cashier, whose name is all zeros, still gets a row with an empty descriptor.
    Receive(cashier, {HeaderFrame(0x41, {}),
                      DataFrame(3, rec("01", "07", "4A4F484E00000000") + rec("02", "01", "414C4943452D4D41") +
                                       rec("03", "F2", "0000000000000000"))});
    EXPECT_EQ(PrgRows(cashier,
                      {"Cashier Num", "Drawer Num", "Cashier Code", "Stand Alone Flg", "IRC", "Descriptor"}),
              (std::vector<std::string>{"1|3|1|2|3|JOHN", "2|1|1|2|3|ALICE-MA", "3|2|1|2|3|"}));

    SetRows(cashier, {{{"Cashier Num", "4"}, {"Drawer Num", "5"}}});
    // The first eight characters are the block prefix (four zeros, record count, last-block mark),
    // so the cashier number starts at offset 8 and the drawer at 10.
    EXPECT_EQ(SendBlocks(cashier)[1].substr(8, 4), "0405");
}

// Two classes work on one table: the append class names the preset class as its table but has its
// own transfer code. Listing both in a full send would transmit the same cashiers twice, so the
// model lists just the append.
TEST_F(Sharp550SettingsTest, OnlyCashierAppendIsSentWithTheWholeList) {
    tEcrPrg& append = Prg("tEcrPrgSharp550CshrAppend");
    EXPECT_EQ(append.PrgName(), "Cashier Append");
    EXPECT_EQ(append.TableName(), "tEcrPrgSharp550CshrPreset");
    EXPECT_EQ(dynamic_cast<tEcrPrgSharp&>(append).GetPrgRjeCode(), "5500");
    EXPECT_EQ(dynamic_cast<tEcrPrgSharp&>(Prg("tEcrPrgSharp550CshrPreset")).GetPrgRjeCode(), "4500");
    std::vector<std::string> all;
    model->PrgsToSendAll(all);
    EXPECT_NE(std::find(all.begin(), all.end(), "Cashier Append"), all.end());
    EXPECT_EQ(std::find(all.begin(), all.end(), "Cashier"), all.end());

    // The append class sends the cashier table's rows.
    SetRows(Prg("tEcrPrgSharp550CshrPreset"), {{{"Cashier Num", "7"}}});
    const auto blocks = SendBlocks(append);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].substr(8, 2), "07");
}

// ---- S-mode options ------------------------------------------------------------------------------

TEST_F(Sharp550SettingsTest, SModeParametersShareTheirBytes) {
    // Each image is two bytes, with one parameter in each half: 3, 2, 7, 15 gives 32 and 7F. The
    // first and third parameters take three bits (0 to 7), the second and fourth take four (0 to
    // 15). Every case is sent and then received again, so packing and unpacking are checked
    // against the same text.
    struct Case {
        int p1, p2, p3, p4;
        const char* image;
        const char* readBack; // the four parameters as a receive gives them
    };
    const Case cases[] = {
        {1, 5, 0, 0, "1500", "1|5|0|0"},
        {3, 2, 7, 15, "327F", "3|2|7|15"},
        {7, 15, 7, 15, "7F7F", "7|15|7|15"}, // the widest each holds
        {2, 8, 0, 9, "2809", "2|8|0|9"},     // bit 3 belongs to the low parameter
    };
    tEcrPrg& smode = Prg("tEcrPrgSharp550SModeOptions");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        SetRows(smode, {{{"Number", "901"},
                         {"Param 1", std::to_string(c.p1)},
                         {"Param 2", std::to_string(c.p2)},
                         {"Param 3", std::to_string(c.p3)},
                         {"Param 4", std::to_string(c.p4)}}});
        const auto blocks = SendBlocks(smode);
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0], "/HDR1/00C1" + std::string(46, '0'));
        EXPECT_EQ(blocks[1], std::string("0000"
                                         "02"
                                         "01") +
                                 c.image);
        Receive(smode, {HeaderFrame(0, {}), DataFrame(1, c.image)});
        EXPECT_EQ(PrgRows(smode, {"Param 1", "Param 2", "Param 3", "Param 4"}),
                  std::vector<std::string>{c.readBack});
    }
}

// The record carries no setting number, so the number comes from its position in the whole
// reading. The count must run on across blocks: after 60 records in the first block, the second
// starts at 901 + 60 = 961. Restarting per block would give 901 twice.
TEST_F(Sharp550SettingsTest, SModeSettingsAreNumberedFrom901OverTheReading) {
    tEcrPrg& smode = Prg("tEcrPrgSharp550SModeOptions");
    std::string first;
    for (int i = 0; i < 60; ++i)
        first += "1000";
    Receive(smode, {HeaderFrame(0, {}), DataFrame(60, first, false),
                    DataFrame(2, "0100"
                                 "2000")});
    const auto rows = PrgRows(smode, {"Number", "Param 1", "Param 4"});
    // "0100" puts its 1 in the second parameter, so row 961 shows 0 for the first, while "2000"
    // gives 2 in row 962.
    ASSERT_EQ(rows.size(), 62u);
    EXPECT_EQ(rows[0], "901|1|0");
    EXPECT_EQ(rows[1], "902|1|0");
    EXPECT_EQ(rows[60], "961|0|0");
    EXPECT_EQ(rows[61], "962|2|0");
}

// ---- inline tables -----------------------------------------------------------------------------------

TEST_F(Sharp550SettingsTest, InlinePresetRegistersAreSixDigitTexts) {
    tEcrPrg& preset = Prg("tEcrPrgSharp550InlinePreset");
    EXPECT_EQ(preset.PrgRecSize(), 136);
    EXPECT_FALSE(preset.PrgCapSet().Contains(EcrPrgMaint));
    std::string rec = "03"
                      "01"
                      "01";
    rec += "000123"
           "123456";
    rec += std::string(14 * 6, '0');
    rec += "0A"
           "10";
    rec += std::string(14 * 2, '0');
    rec += "00";
    // The length guards the hand-built record: 6 digits of leading fields, 16 x 6 for registers,
    // 16 x 2 for terminals and 2 for the end flag make 136.
    ASSERT_EQ(rec.size(), 136u);
    Receive(preset, {HeaderFrame(0, {}), DataFrame(1, rec)});
    EXPECT_EQ(PrgRows(preset, {"Self Num", "Master Num", "Manager Retry", "Register 1", "Register 2",
                               "Register 16", "Terminal 1", "Terminal 2", "Exec End Flag"}),
              std::vector<std::string>{"3|1|True|000123|123456|000000|10|16|False"});
}

TEST_F(Sharp550SettingsTest, InlineBroadcastIsKeptOnTheWorkstation) {
    tEcrPrg& broadcast = Prg("tEcrPrgSharp550InlineBroadcast");
    // Maintenance is the one capability in the set, so the value is stored and read back here
    // without any transfer blocks.
    EXPECT_EQ(broadcast.PrgCapSet(), tEcrPrgCapSet({EcrPrgMaint}));
    SetRows(broadcast, {{{"Broadcast", "True"}}});
    EXPECT_EQ(PrgRows(broadcast, {"Broadcast"}), std::vector<std::string>{"True"});
}

// ---- date and time ---------------------------------------------------------------------------------------

TEST_F(Sharp550SettingsTest, NewClockTableHoldsTheWorkstationTime) {
    // No rows are set beforehand: the table supplies its own first row from the installed clock.
    // The 30 seconds have no column, and Saturday counts as 6.
    EXPECT_EQ(PrgRows(Prg("tEcrPrgSharp550DateTime"),
                      {"Year", "Month", "Day", "Day of Week", "Hour", "Minute", "Computer"}),
              std::vector<std::string>{"2026|3|14|6|14|5|0"});
}

// The Computer field decides which time is sent. With 1 the stored row goes out, so 2031-12-01
// 09:07 becomes 311201010907; with 0 or no value the row is ignored and the clock's 2026-03-14
// 14:05 is sent. The year is cut to two digits.
TEST_F(Sharp550SettingsTest, ClockSendsTheWorkstationTimeUnlessTheRowIsChosen) {
    struct Case {
        const char* computer;
        const char* image;
    };
    const Case cases[] = {
        {"0", "260314061405"},
        {"", "260314061405"},
        {"1", "311201010907"},
    };
    tEcrPrg& clockPrg = Prg("tEcrPrgSharp550DateTime");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.computer);
        TFieldValues row = {{"Year", "2031"},     {"Month", "12"}, {"Day", "1"},
                            {"Day of Week", "1"}, {"Hour", "9"},   {"Minute", "7"}};
        // A case without text leaves the field out of the row altogether, which covers a record
        // where the choice was never made.
        if (*c.computer)
            row.push_back({"Computer", c.computer});
        SetRows(clockPrg, {row});
        const auto blocks = SendBlocks(clockPrg);
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[1], std::string("0000"
                                         "06"
                                         "01") +
                                 c.image);
    }
    // A received year is stored as the two digits that arrived, 24, unlike the four-digit year of
    // a newly created row.
    Receive(clockPrg, {HeaderFrame(0, {}), DataFrame(1, "240229041530")});
    EXPECT_EQ(PrgRows(clockPrg, {"Year", "Month", "Day", "Day of Week", "Hour", "Minute"}),
              std::vector<std::string>{"24|2|29|4|15|30"});
}

// Sunday is 0 and Saturday 6. The time of day is the fraction of the value and must not push the
// result to the next day, so Saturday plus 0.99 is still 6. A Friday in 1899 must also give 5, not
// a negative or shifted number.
TEST(Sharp550Clock, DayOfWeekCountsFromSunday) {
    EXPECT_EQ(Sharp550DayOfWeek(EncodeDate(2026, 3, 15)), 0);
    EXPECT_EQ(Sharp550DayOfWeek(EncodeDate(2026, 3, 14) + 0.99), 6);
    EXPECT_EQ(Sharp550DayOfWeek(EncodeDate(1899, 12, 29)), 5);
}

} // namespace
} // namespace ecr::test
