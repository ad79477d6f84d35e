// The SRV parameter, preset option, grand-total and Z-counter records of the
// 410 and 420: bytes sent for rows of known values, and the way back.
#include "core/framework/Ecr.h"
#include "models/sharp410/Sharp410Tables.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp410/Sharp410TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace ecr {
namespace {

using Setter = std::function<void(TDataSet&)>;

using test::Chars;

// Every logical column false and every number 0 (so that nothing is null).
void AllFalse(TDataSet& t, bool value = false) {
    // The value argument reaches just the logical columns; numbers become 0 even when it is true.
    // Tests that turn all flags on therefore still start from zero choices and can set single
    // numbers afterwards.
    for (int i = 0; i < t.FieldCount(); ++i) {
        TField& f = t.Fields(i);
        if (f.DataType() == ftBoolean)
            f.SetAsBoolean(value);
        else
            f.SetAsInteger(0);
    }
}

// Tests fill a row, encode it and look at chosen bytes, or lay chosen bytes over a record of zeros
// and read the fields. Offsets count characters, two to a byte, so they are even.
class Sharp410SystemTest : public test::Sharp410Test {
protected:
    // Callers supply the complete row, usually by running AllFalse first and then changing single
    // fields. Refusals are thrown from EncodeFirstRow and pass through to the test.
    std::string Encode(tEcrPrgSharp410& prg, const Setter& set) {
        FillRows(prg, 1, [&](TDataSet& t, int) { set(t); });
        return EncodeFirstRow(prg);
    }
    // The bytes at the given character offsets of a record.
    static std::map<int, std::string> Bytes(const std::string& rec,
                                            const std::map<int, std::string>& wanted) {
        // The result has the same keys as the wanted map, so the two compare directly and a
        // failure prints the differing bytes. An offset beyond the end of the record would make
        // substr throw.
        std::map<int, std::string> got;
        for (const auto& [off, _] : wanted)
            got[off] = rec.substr(static_cast<size_t>(off), 2);
        return got;
    }
};

// ---- SRV parameters ----------------------------------------------------------------------

struct SrvCase {
    const char* what;
    // In the SRV test this runs after AllFalse and just overrides fields. The preset cases have to
    // call AllFalse themselves.
    Setter set;
    // Expected bytes by character offset; offsets not listed are not checked.
    std::map<int, std::string> bytes;
};

TEST_F(Sharp410SystemTest, SrvParameterRecords) {
    // The row of false and 0 is not a record of zeros, since some flags are stored inverted and
    // some choices are shifted. Tax System 1, for example, is sent as 6, while 0 stays 0.
    const SrvCase cases[] = {
        {"all false and 0",
         [](TDataSet&) {},
         {{0, "00"},
          {2, "00"},
          {8, "40"},
          {10, "00"},
          {12, "44"},
          {16, "73"},
          {18, "40"},
          {22, "02"},
          {28, "70"},
          {38, "04"},
          {118, "01"},
          {126, "00"}}},
        {"tax system 1", [](TDataSet& t) { t.FieldByName("Tax System").SetAsInteger(1); }, {{0, "06"}}},
        {"Singapore rounding",
         [](TDataSet& t) { t.FieldByName("Rounding System").SetAsInteger(1); },
         {{2, "80"}}},
        {"tab 0.00", [](TDataSet& t) { t.FieldByName("Tab Setting").SetAsInteger(2); }, {{2, "02"}}},
        {"KG, 19200 baud",
         [](TDataSet& t) {
             t.FieldByName("Scale Symbol").SetAsInteger(1);
             // Two choices share this byte. The baud rate is shifted by 4, so 1 gives the high
             // digit 5, and the scale symbol by 1, so 1 gives the low digit 2: together 52.
             t.FieldByName("IR Baud Rate").SetAsInteger(1);
         },
         {{8, "52"}}},
        {"tare entry, unit 0",
         [](TDataSet& t) { t.FieldByName("Tare Entry").SetAsBoolean(true); },
         {{10, "00"}}},
        {"tare entry, unit 2",
         [](TDataSet& t) {
             t.FieldByName("Tare Entry").SetAsBoolean(true);
             // Tare entry with unit 0 leaves the byte at 00, as the case before shows; with unit 2
             // it becomes 20.
             t.FieldByName("Scale Weight Unit").SetAsInteger(2);
         },
         {{10, "20"}}},
        {"a negative choice goes as 0",
         [](TDataSet& t) { t.FieldByName("Food Stamp System").SetAsInteger(-3); },
         {{10, "00"}}},
        {"T4 0, T3 3 (add on)",
         [](TDataSet& t) { t.FieldByName("Tax 3 Method").SetAsInteger(3); },
         {{18, "43"}}},
        {"T4 1, T3 3, T12 1",
         [](TDataSet& t) {
             t.FieldByName("Tax 4 Method").SetAsInteger(1);
             t.FieldByName("Tax 3 Method").SetAsInteger(3);
             // The three tax methods are combined into one code in the low digit. This combination
             // is 9, while the 4 in the high digit is the same as in the row of zeros, hence 49.
             t.FieldByName("Tax 1 2 Method").SetAsInteger(1);
         },
         {{18, "49"}}},
        {"ST once only, new PLUs non-taxable",
         [](TDataSet& t) {
             t.FieldByName("ST Repeat").SetAsInteger(1);
             t.FieldByName("Tax Status If New PLU").SetAsInteger(1);
         },
         {{58, "20"}, {114, "02"}}},
        {"fractional quantity, stock function, price 2",
         [](TDataSet& t) {
             t.FieldByName("Fractional Quantity").SetAsBoolean(true);
             t.FieldByName("Stock Function Enabled").SetAsBoolean(true);
             // This flag is inverted: the byte at 118 is 01 while the flag is false and drops to
             // 00 when it is set. The other three flags here set their bit when true.
             t.FieldByName("PLU Price 2 Enabled").SetAsBoolean(true);
             t.FieldByName("Dispense Dollar Coins").SetAsBoolean(true);
         },
         {{22, "03"}, {116, "10"}, {118, "00"}, {84, "01"}}},
    };
    tEcrSharp410 model;
    tEcrPrgSharp410& srv = Prg(model, "tEcrPrgSharp410SRVParameter");
    EXPECT_EQ(srv.PrgRecSize(), 128);
    // Seven records of 128 characters make 896.
    EXPECT_EQ(srv.MaxRecsInBlk(), 7);
    for (const SrvCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string rec = Encode(srv, [&](TDataSet& t) {
            // AllFalse has to run first, because it overwrites every column and would wipe out the
            // case's own settings.
            AllFalse(t);
            c.set(t);
        });
        // A hard stop, since Bytes cuts pieces out of the record and depends on its full length.
        ASSERT_EQ(rec.size(), 128u);
        EXPECT_EQ(Bytes(rec, c.bytes), c.bytes);
    }
    // Bytes no option names stay "00".
    const std::string rec = Encode(srv, [](TDataSet& t) { AllFalse(t, true); });
    // All flags are true in this record, so a flag that landed in one of these unused bytes would
    // show as something other than 00.
    for (int off : {4, 6, 14, 24, 42, 56, 70, 76, 78, 80, 82, 86, 98, 102, 106, 112, 120, 126})
        EXPECT_EQ(rec.substr(static_cast<size_t>(off), 2), "00") << off;
}

// A value its bits or the tax-method code cannot hold is refused and named,
// rather than left out of the record or cut to its low bits.
TEST_F(Sharp410SystemTest, SrvParameterOutsideItsFieldIsRefusedByName) {
    // The limits follow from the coding. Tax System is sent plus 5, so 3 would be 8, and Scale
    // Symbol plus 1, so 3 would be 4. Tax 4 Method 2 has no entry in the method code table.
    const std::pair<const char*, int> cases[] = {
        {"Tax 4 Method", 2}, {"Tax 3 Method", 4}, {"Tax System", 3}, {"Scale Symbol", 3}, {"ST Repeat", 3}};
    tEcrSharp410 model;
    tEcrPrgSharp410& srv = Prg(model, "tEcrPrgSharp410SRVParameter");
    for (const auto& [field, value] : cases) {
        SCOPED_TRACE(field);
        try {
            Encode(srv, [&](TDataSet& t) {
                AllFalse(t);
                t.FieldByName(field).SetAsInteger(value);
            });
            ADD_FAILURE() << "sent";
        } catch (const ELayoutFieldError& e) {
            // Just one fault may be listed: the zeros from AllFalse are acceptable everywhere else
            // in the row.
            ASSERT_EQ(e.faults().size(), 1u) << e.what();
            EXPECT_EQ(e.faults().front().field, field);
            // The fault carries the number as it stood in the row, not the shifted one that would
            // have been sent.
            EXPECT_EQ(e.faults().front().value, std::to_string(value));
        }
    }
}

TEST_F(Sharp410SystemTest, SrvParameterWithoutTax12MethodIsNotSent) {
    tEcrSharp410 model;
    tEcrPrgSharp410& srv = Prg(model, "tEcrPrgSharp410SRVParameter");
    // The callback sets no field, unlike the rows prepared with AllFalse. Encoding must then stop
    // with EConvertError, a different type from the refusal of values that are too large.
    FillRows(srv, 1, [](TDataSet&, int) {});
    EXPECT_THROW(EncodeFirstRow(srv), EConvertError);
}

TEST_F(Sharp410SystemTest, SrvParameterDecodes) {
    // Shifted choices can decode to small negative numbers such as -4, so the marker for null has
    // to lie well away from them.
    constexpr int kNoValue = -1000;
    // Decoding subtracts the shift again: a baud rate of 0 reads as -4. Tax System and Scale
    // Symbol treat a raw 0 as 0, but a raw 3 in Tax System gives 3 less 5, which is -2. Tax code 3
    // can come from two combinations and is read as methods 1, 2 and 0, so the other one does not
    // survive a round trip.
    struct Case {
        const char* what;
        std::map<int, std::string> bytes;  // over a record of "0"
        std::map<std::string, int> values; // kNoValue: null
    } cases[] = {
        {"zeros",
         {},
         {{"Tax System", 0},
          {"IR Baud Rate", -4},
          {"Scale Symbol", 0},
          {"Printing Of Date", 1},
          {"Fractional Quantity", 0},
          {"Tax 1 2 Method", 0},
          {"Tax 3 Method", 0},
          {"Tax 4 Method", 0}}},
        {"offsets back",
         {{0, "06"}, {2, "80"}, {8, "52"}, {58, "20"}},
         {{"Tax System", 1},
          {"Rounding System", 1},
          {"Scale Symbol", 1},
          {"IR Baud Rate", 1},
          {"ST Repeat", 1}}},
        {"below the base reads negative; the base itself 0",
         {{0, "03"}, {8, "01"}},
         {{"Tax System", -2}, {"Scale Symbol", 0}}},
        {"tare entry and unit share bit 5", {{10, "20"}}, {{"Tare Entry", 1}, {"Scale Weight Unit", 2}}},
        {"tax code 3", {{18, "03"}}, {{"Tax 1 2 Method", 1}, {"Tax 3 Method", 2}, {"Tax 4 Method", 0}}},
        {"tax code 8",
         {{18, "48"}},
         {{"Tax 1 2 Method", 0}, {"Tax 3 Method", 3}, {"Tax 4 Method", 1}, {"GST EXPT On XZ", 0}}},
        {"tax code 12",
         {{18, "0C"}},
         {{"Tax 1 2 Method", 0}, {"Tax 3 Method", kNoValue}, {"Tax 4 Method", 1}}},
        {"inverted and plain flags",
         {{12, "44"}, {22, "01"}, {118, "01"}},
         {{"Printing Of Date", 0},
          {"Printing Of Consec Num", 0},
          {"Fractional Quantity", 1},
          {"PLU Price 2 Enabled", 0}}},
    };
    tEcrSharp420 model;
    tEcrPrgSharp410& srv = Prg(model, "tEcrPrgSharp420SRVParameter");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string rec = Chars(128);
        // Each replacement puts two characters in place of two, which keeps the record at 128.
        for (const auto& [off, b] : c.bytes)
            rec.replace(static_cast<size_t>(off), 2, b);
        TDataSet& t = DecodeRecord(srv, rec);
        for (const auto& [name, v] : c.values) {
            const TField& f = t.FieldByName(name);
            // Null is tested before the type, so a tax code without a meaning, such as 12, is told
            // apart from one that reads as 0.
            if (v == kNoValue)
                EXPECT_TRUE(f.IsNull()) << name;
            else if (f.DataType() == ftBoolean)
                EXPECT_EQ(f.AsBoolean(), v != 0) << name;
            else
                EXPECT_EQ(f.AsInteger(), v) << name;
        }
    }
}

TEST(Sharp410TaxMethodCode, EveryCombinationOfTheTable) {
    struct Case {
        // Codes 0 to 9 are valid, and -1 marks a combination without one. The mapping is not one
        // to one: with methods 4 and 3 at 0 and 1 the last method makes no difference, and both 0,
        // 2, 1 and 0, 3, 0 give 3.
        int t4, t3, t12, code;
    } cases[] = {
        {0, 0, 0, 0}, {0, 0, 1, 1}, {0, 1, 0, 2},  {0, 1, 1, 2},  {0, 2, 1, 3},
        {0, 3, 0, 3}, {1, 1, 1, 4}, {1, 2, 0, 5},  {1, 0, 0, 6},  {1, 0, 1, 7},
        {1, 3, 0, 8}, {1, 3, 1, 9}, {0, 0, 2, -1}, {2, 0, 0, -1}, {1, 4, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sharp410TaxMethodCode(c.t4, c.t3, c.t12), c.code) << c.t4 << c.t3 << c.t12;
}

// ---- preset options ------------------------------------------------------------------------

TEST_F(Sharp410SystemTest, PresetOptionRecords) {
    // Bytes such as EE against 11 and 08 against F7 are exact complements, which shows inverted
    // and plain flags side by side in one byte. The byte at 4 goes from 3F to 00, so the flags in
    // it are all inverted.
    const SrvCase cases[] = {
        {"every logical false",
         [](TDataSet& t) { AllFalse(t); },
         {{0, "EE"},
          {2, "08"},
          {4, "3F"},
          {6, "00"},
          {8, "00"},
          {12, "38"},
          {14, "00"},
          {16, "20"},
          {24, "10"},
          {60, "00"}}},
        {"every logical true",
         [](TDataSet& t) { AllFalse(t, true); },
         {{0, "11"},
          {2, "F7"},
          {4, "00"},
          {6, "01"},
          {8, "07"},
          {12, "00"},
          {14, "0E"},
          {16, "01"},
          {24, "00"}}},
        {"power saving mode 1: bit 7",
         [](TDataSet& t) {
             // True reaches just the logical columns and leaves the mode at 0, so the 80 expected
             // at offset 60 comes from the next line alone.
             AllFalse(t, true);
             t.FieldByName("Power Saving Mode").SetAsInteger(1);
         },
         {{60, "80"}}},
    };
    tEcrSharp410 model;
    tEcrPrgSharp410& preset = Prg(model, "tEcrPrgSharp410Preset");
    EXPECT_EQ(preset.MaxRecsInBlk(), 15);
    for (const SrvCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Bytes(Encode(preset, c.set), c.bytes), c.bytes);
    }
}

// The mode is one bit: a wider value is refused by name, not cut to its lowest bit.
TEST_F(Sharp410SystemTest, APowerSavingModeWiderThanItsBitIsRefused) {
    tEcrSharp410 model410;
    tEcrSharp420 model420;
    const std::pair<tEcr*, const char*> presets[] = {{&model410, "tEcrPrgSharp410Preset"},
                                                     {&model420, "tEcrPrgSharp420Preset"}};
    for (const auto& [model, prgClass] : presets) {
        SCOPED_TRACE(prgClass);
        tEcrPrgSharp410& preset = Prg(*model, prgClass);
        // The limit is also published through FieldLimits, so it can be known before anything is
        // encoded.
        EXPECT_EQ(preset.FieldLimits("Power Saving Mode"), TFieldLimits::Number(0, 1));
        // The value -1 must be refused too. This differs from the SRV parameters, where a negative
        // Food Stamp System is sent as 0.
        for (int mode : {2, 3, -1}) {
            try {
                Encode(preset, [mode](TDataSet& t) {
                    AllFalse(t);
                    t.FieldByName("Power Saving Mode").SetAsInteger(mode);
                });
                ADD_FAILURE() << mode << " was sent";
            } catch (const ELayoutFieldError& e) {
                ASSERT_EQ(e.faults().size(), 1u) << e.what();
                EXPECT_EQ(e.faults().front().field, "Power Saving Mode");
                EXPECT_EQ(e.faults().front().value, std::to_string(mode));
            }
        }
    }
}

TEST_F(Sharp410SystemTest, PresetNumbersAndTheWayBack) {
    tEcrSharp410 model;
    tEcrPrgSharp410& preset = Prg(model, "tEcrPrgSharp410Preset");
    const std::string rec = Encode(preset, [](TDataSet& t) {
        AllFalse(t);
        t.FieldByName("Slip Initial Feed").SetAsInteger(5);
        // Numbers are written with their decimal digits: 120 goes as 0120, not as its hexadecimal
        // form 0078.
        t.FieldByName("Till Timer").SetAsInteger(120);
        t.FieldByName("PGM1 Secret Code").SetAsInteger(4321);
        t.FieldByName("Area 2 Secret Code").SetAsInteger(7);
        t.FieldByName("Power Saving Time").SetAsInteger(30);
        t.FieldByName("Power Saving Mode").SetAsInteger(1);
        t.FieldByName("Doughnut Exempt Count").SetAsInteger(6);
        t.FieldByName("Time Print").SetAsBoolean(true);
    });
    // Starts at character 26, behind the flag bytes checked above. Fields left at 0 appear as
    // zeros between the others, and the mode's 80 falls at offset 60.
    EXPECT_EQ(rec.substr(26, 38), "05000000"
                                  "0120"
                                  "0000"
                                  "4321"
                                  "0000"
                                  "0007"
                                  "00"
                                  "0030"
                                  "80"
                                  "06");
    TDataSet& t = DecodeRecord(preset, rec);
    EXPECT_EQ(t.FieldByName("Slip Initial Feed").AsInteger(), 5);
    EXPECT_EQ(t.FieldByName("Till Timer").AsInteger(), 120);
    EXPECT_EQ(t.FieldByName("PGM1 Secret Code").AsInteger(), 4321);
    EXPECT_EQ(t.FieldByName("Power Saving Mode").AsInteger(), 1);
    // One flag was set and the others were false. Reading both kinds back shows that the inverted
    // bits are turned round again on decoding.
    EXPECT_TRUE(t.FieldByName("Time Print").AsBoolean());
    EXPECT_FALSE(t.FieldByName("Op XZ Report").AsBoolean());
    EXPECT_FALSE(t.FieldByName("RFND Key In Reg Mode").AsBoolean());
}

// ---- grand totals and Z counters ---------------------------------------------------------------

TEST_F(Sharp410SystemTest, GrandTotalsAreSignedCents) {
    tEcrSharp410 model;
    tEcrPrgSharp410& gt = Prg(model, "tEcrPrgSharp410CurrentGT");
    EXPECT_EQ(gt.PrgRecSize(), 70);
    EXPECT_EQ(gt.MaxRecsInBlk(), 14);
    // Grand totals can be read from the register but not sent to it, so the send capability must
    // be absent.
    EXPECT_FALSE(gt.PrgCapSet().Contains(EcrPrgSend));
    // Each total is 13 digits of cents followed by a sign character. 0000001234567 with 0 is
    // 12345.67, and with D it is negative. A zero amount ending in B still reads as 0.
    TDataSet& t = DecodeRecord(gt, "00000012345670"
                                   "0000001234567D"
                                   "0000000000000B"
                                   "00000000001000" +
                                       Chars(14));
    EXPECT_DOUBLE_EQ(t.FieldByName("GT 1").AsFloat(), 12345.67);
    EXPECT_DOUBLE_EQ(t.FieldByName("GT 2").AsFloat(), -12345.67);
    EXPECT_DOUBLE_EQ(t.FieldByName("GT 3").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(t.FieldByName("Train GT").AsFloat(), 1);
    // A send writes nothing into the record.
    EXPECT_EQ(EncodeFirstRow(gt), Chars(70));
}

TEST_F(Sharp410SystemTest, ZCountersSkipTheirSecondCounter) {
    tEcrSharp420 model;
    tEcrPrgSharp410& z = Prg(model, "tEcrPrgSharp420CurrentZCount");
    // 31 records of 32 characters make 992; one more would be 1024.
    EXPECT_EQ(z.MaxRecsInBlk(), 31);
    // Eight counters of four digits, of which the second has no field. Its 9999 would stand out if
    // it slipped into a neighbour.
    TDataSet& t = DecodeRecord(z, "0012"
                                  "9999"
                                  "0003"
                                  "0004"
                                  "0005"
                                  "0006"
                                  "0007"
                                  "0008");
    // One field fewer than the counters in the record, because the skipped one gets no column.
    EXPECT_EQ(t.FieldCount(), 7);
    EXPECT_EQ(t.FieldByName("General Z1").AsInteger(), 12);
    EXPECT_EQ(t.FieldByName("Hourly Z1").AsInteger(), 3);
    EXPECT_EQ(t.FieldByName("PLU Z").AsInteger(), 4);
    EXPECT_EQ(t.FieldByName("Cashier Z").AsInteger(), 5);
    EXPECT_EQ(t.FieldByName("PBLU Z1").AsInteger(), 6);
    EXPECT_EQ(t.FieldByName("General Z2").AsInteger(), 7);
    EXPECT_EQ(t.FieldByName("Daily Z2").AsInteger(), 8);
    EXPECT_EQ(EncodeFirstRow(z), Chars(32)); // a send writes nothing
}

} // namespace
} // namespace ecr
