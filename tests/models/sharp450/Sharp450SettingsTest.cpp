/*
 * Checks how the settings tables turn a row into the hex digits of a record and back. The encoding
 * test stores a row, sends the table and cuts the record out of the second block; the decoding
 * test feeds a framed header and data block to the program and reads the row it leaves. Both split
 * the tables at program code 0xC0, because those from there on carry two more digits ahead of the
 * record. The remaining tests hold the clock still for the date table and pin the codes, sizes and
 * capabilities that the record tests build on.
 */
#include "models/sharp450/Sharp450Settings.h"
#include "platform/base/DateTime.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>
#include <memory>

namespace ecr::test {
namespace {

using Sharp450Settings = Sharp450Test;

// The record a one-row table sends (after the block's count fields).
std::string SentRecord(Sharp450Test&, const std::vector<std::string>& blocks, int recSize, bool ram) {
    // A table that sends no data yields this text, so the comparison fails with a readable value
    // instead of indexing past the end.
    if (blocks.size() < 2)
        return "<no data block>";
    // The record size counts hex digits, not bytes, so it can be used directly as the length of
    // the cut.
    return blocks[1].substr(ram ? 10 : 8, static_cast<std::size_t>(recSize));
}

struct TEncodeCase {
    const char* cls;
    TFieldValues row;
    std::string image;
};

TEST_F(Sharp450Settings, RecordsEncodeAsTheRegisterHoldsThem) {
    // Numbers are written as decimal digits padded with zeros, and tares in hundredths, so 1.25
    // becomes 0125. The descriptor "AB" becomes 4142 and is filled with zeros to eight bytes. The
    // current GT and Z counter rows hold values, yet their images are all zeros.
    const TEncodeCase cases[] = {
        {"tEcrPrgSharp450Cashier",
         {{"Cashier Num", "3"}, {"Drawer Open", "1"}, {"Code", "12"}, {"Descriptor", "AB"}},
         "03"
         "01"
         "12"
         "000000"
         "4142000000000000"},
        {"tEcrPrgSharp450Cashier",
         {{"Cashier Num", "1"}, {"Drawer Open", "3"}},
         "01"
         "03"
         "00"
         "000000" +
             std::string(16, '0')},
        {"tEcrPrgSharp450ScaleTare",
         {{"Tare 1", "1.25"}, {"Tare 2", "99.99"}, {"Tare 9", "0.5"}},
         "0125"
         "9999" +
             std::string(24, '0') + "0050"},
        {"tEcrPrgSharp450PBLUCode",
         {{"Start Code", "10"}, {"End Code", "9999"}, {"Current Code", "12"}},
         "0010"
         "9999"
         "0012"},
        {"tEodZlhUbubp883UYA6Fays", {{"Secret Code", "1234"}}, "1234"},
        {"tEcrPrgSharp450CurrentGT", {{"GT 1", "12.34"}}, std::string(56, '0')},
        {"tEcrPrgSharp450CurrentZCount", {{"General Z1", "12"}}, std::string(36, '0')},
        {"tEcrPrgSharp450DateTime",
         {{"Year", "7"},
          {"Month", "3"},
          {"Day", "5"},
          {"Day of Week", "1"},
          {"Hour", "14"},
          {"Minute", "9"},
          {"Computer", "1"}},
         "07"
         "03"
         "05"
         "01"
         "14"
         "09"},
    };
    for (const TEncodeCase& c : cases) {
        tEcrPrg& prg = Prg(c.cls);
        SetRows(prg, {c.row});
        const bool ram = prg.PrgCode() >= 0xC0;
        EXPECT_EQ(SentRecord(*this, SendBlocks(prg), prg.PrgRecSize(), ram), c.image) << c.cls;
    }
}

// The expected values stand in the order of the fields, joined by "|" as Rows returns them.
struct TDecodeCase {
    const char* cls;
    std::string image;
    std::vector<std::string> fields;
    std::string values;
};

TEST_F(Sharp450Settings, ReceivedRecordsFillTheTable) {
    // A GT takes 14 digits, the last of which carries the sign: 0000000012345 followed by D is
    // -123.45, while 0000000000010 followed by 0 is 0.1. In the Z counters 7777 belongs to none of
    // the fields read, and the 2 after it must still land in Hourly Z1.
    const TDecodeCase cases[] = {
        {"tEcrPrgSharp450CurrentGT",
         "0000000012345D"
         "00000000000100" +
             std::string(14, '0') + "0000000000005B",
         {"GT 1", "GT 2", "GT 3", "Train GT"},
         "-123.45|0.1|0|-0.05"},
        {"tEcrPrgSharp450CurrentZCount",
         "0012"
         "7777"
         "0002"
         "0003"
         "0004"
         "0005"
         "0006"
         "0003"
         "0000",
         {"General Z1", "Hourly Z1", "PLU Z", "Cashier Z", "PBLU Z1", "General Z2", "Daily Z2"},
         "12|2|3|4|5|6|3"},
        {"tEcrPrgSharp450ScaleTare",
         "0125"
         "9999" +
             std::string(28, '0'),
         {"Tare 1", "Tare 2", "Tare 3"},
         "1.25|99.99|0"},
        {"tEcrPrgSharp450DateTime",
         "26"
         "12"
         "17"
         "04"
         "02"
         "20",
         {"Year", "Month", "Day", "Day of Week", "Hour", "Minute"},
         "26|12|17|4|2|20"},
    };
    for (const TDecodeCase& c : cases) {
        tEcrPrg& prg = Prg(c.cls);
        const bool ram = prg.PrgCode() >= 0xC0;
        // The data block is number 2 because the header takes number 1; GetFirstBlkNo is held to
        // the same 2 below.
        Receive(prg, {ReceivedHeader(0, prg.PrgCode(), 1, {}), ReceivedData(2, (ram ? "00" : "") + c.image)});
        TTable& t = prg.OpenPrgTable();
        EXPECT_EQ(Rows(t, c.fields), std::vector<std::string>{c.values}) << c.cls;
    }
}

TEST_F(Sharp450Settings, DateAndTimeSendsTheClockUnlessTheTableIsChosen) {
    // The clock is held by pointer so that it can be dropped in the middle of the test.
    auto clock = std::make_unique<FixedClock>(EncodeDate(2026, 12, 17) + EncodeTime(2, 20, 30)); // a Thursday
    tEcrPrg& dt = Prg("tEcrPrgSharp450DateTime");
    // The row's own date differs from the clock in every part, so the image shows which of the two
    // was sent. Computer "0" selects the clock; the encoding case with "1" sends the row.
    SetRows(dt, {{{"Year", "7"},
                  {"Month", "3"},
                  {"Day", "5"},
                  {"Day of Week", "1"},
                  {"Hour", "14"},
                  {"Minute", "9"},
                  {"Computer", "0"}}});
    EXPECT_EQ(SentRecord(*this, SendBlocks(dt), 12, true), "26"
                                                           "12"
                                                           "17"
                                                           "04"
                                                           "02"
                                                           "20");
    // A new table starts with the clock, the computer's time chosen.
    TTable& t = dt.OpenPrgTable();
    t.EmptyTable();
    dt.InitTable(t);
    EXPECT_EQ(Rows(t, {"Year", "Month", "Day", "Day of Week", "Hour", "Minute", "Computer"}),
              std::vector<std::string>{"26|12|17|4|2|20|0"});
    // The checks that follow pass their dates explicitly and need no fixed clock.
    clock.reset();
    EXPECT_EQ(Sharp450DayOfWeek(EncodeDate(2026, 12, 13)), 0); // Sunday
    EXPECT_EQ(Sharp450DayOfWeek(EncodeDate(2026, 12, 19)), 6); // Saturday
}

TEST_F(Sharp450Settings, CatalogueConstants) {
    struct Case {
        const char* cls;
        const char* name;
        int code;
        int size;
        bool send;
    };
    // Sizes are in hex digits: the 28 of the cashier are 14 bytes. The two tables of current
    // totals can be received but not sent.
    const Case cases[] = {
        {"tEcrPrgSharp450Cashier", "Cashier", 0x41, 28, true},
        {"tEcrPrgSharp450CurrentGT", "Current GT", 0xC4, 56, false},
        {"tEcrPrgSharp450CurrentZCount", "Current Z Counters", 0xC8, 36, false},
        {"tEcrPrgSharp450DateTime", "Date And Time", 0xD0, 12, true},
        {"tEcrPrgSharp450PBLUCode", "PBLU Code Format", 0xE9, 12, true},
        {"tEodZlhUbubp883UYA6Fays", "PGM 2 Secret Code", 0xC2, 4, true},
        {"tEcrPrgSharp450ScaleTare", "Scale Tare Preset", 0xDA, 36, true},
    };
    for (const Case& c : cases) {
        tEcrPrg& prg = Prg(c.cls);
        EXPECT_EQ(prg.PrgName(), c.name);
        EXPECT_EQ(prg.PrgCode(), c.code) << c.cls;
        EXPECT_EQ(prg.PrgRecSize(), c.size) << c.cls;
        EXPECT_EQ(prg.PrgCapSet().Contains(EcrPrgSend), c.send) << c.cls;
        EXPECT_TRUE(prg.PrgCapSet().Contains(EcrPrgReceive));
        EXPECT_EQ(prg.GetFirstBlkNo(), 2);
    }
    EXPECT_EQ(Prg("tEcrPrgSharp450Cashier").GetDetailForm(), "TfrmEcrPrgSharp450Cashier");
    EXPECT_EQ(Prg("tEcrPrgSharp450Cashier").GetGrdRptForm(), "TFrmEcrPrgSharp450CashierQr");
    EXPECT_EQ(Prg("tEcrPrgSharp450DateTime").GetFormClass(), "TFrmEcrPrgSharp450DateTime");
}

} // namespace
} // namespace ecr::test
