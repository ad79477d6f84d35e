// The smaller 410 and 420 tables: each record against the characters it
// sends, the way back, the clock table, the stack report bytes and the tax
// table's steps between break amounts.
#include "models/sharp410/Sharp410SmallTables.h"
#include "core/framework/Ecr.h"
#include "core/framework/sharp/RecordLayout.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "tests/models/sharp410/Sharp410TestSupport.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

#include <functional>

namespace ecr {
namespace {

using Setter = std::function<void(TDataSet&)>;

using test::Hex;

using test::Rep;

using ecr::test::FixedClock;

// Each test drives a table program in one of two directions: rows filled through a callback are
// encoded and compared with the exact characters, or literal records are decoded and the fields
// read back. Encode handles single rows, while SendBlocks and ReceiveBlocks add the block level
// with headers and row numbering. Expected strings are written out in full, so a changed width,
// scale or field order shows up as a mismatch in position.
class Sharp410SmallTablesTest : public test::Sharp410Test {
protected:
    // Sets the widths first, then fills one row through the callback and encodes it. The row index
    // is dropped because there is just one row. Fields the callback leaves alone stay unset, and
    // the cases below rely on how those are sent, mostly as zeros.
    std::string Encode(tEcrPrgSharp410& prg, const Setter& set) {
        prg.SetFieldWidths();
        FillRows(prg, 1, [&](TDataSet& t, int) { set(t); });
        return EncodeFirstRow(prg);
    }
};

// Every table of the catalogue with its record size and block rule.
TEST_F(Sharp410SmallTablesTest, RecordSizesAndBlockRules) {
    struct Case {
        const char* suffix;
        // Both sizes are counted in characters and records. Most block counts are 1000 divided by
        // the record size, rounded down: 142 gives 7 and 36 gives 27. The one-character tables
        // stop at 990 and TransactionText at 49 although 50 times 20 is 1000, so the counts cannot
        // be derived by that rule alone.
        int recSize, perBlock;
    } cases[] = {
        {"AutoKey", 1, 990},      {"DirectKey", 18, 55}, {"FreeKey", 4, 250},     {"GraphicLogo1", 1, 990},
        {"GraphicLogo2", 1, 990}, {"LinkPLU", 38, 26},   {"MixMatch", 10, 100},   {"PBLUCode", 12, 83},
        {"PGM2Code", 4, 250},     {"DateTime", 12, 83},  {"StackReport", 142, 7}, {"TaxTable", 178, 5},
        {"ScaleTare", 36, 27},    {"SetPLU", 68, 14},    {"SlipText", 288, 3},    {"TransactionText", 20, 49},
    };
    tEcrSharp410 m410;
    tEcrSharp420 m420;
    for (const Case& c : cases)
        for (tEcr* model : {static_cast<tEcr*>(&m410), static_cast<tEcr*>(&m420)}) {
            // The class name is built from the model name and the suffix, so both models must
            // offer a class for each suffix. The same string is also expected as the table name.
            const std::string cls = std::string("tEcrPrgSharp") + model->ModelName() + c.suffix;
            SCOPED_TRACE(cls);
            tEcrPrgSharp410& prg = Prg(*model, cls);
            prg.SetFieldWidths();
            EXPECT_EQ(prg.PrgRecSize(), c.recSize);
            EXPECT_EQ(prg.MaxRecsInBlk(), c.perBlock);
            EXPECT_EQ(prg.TableName(), cls);
        }
}

// One row and the complete record it must produce. The model is not stored separately: the test
// reads it from the class name.
struct RecordCase {
    const char* what;
    const char* cls;
    Setter set;
    std::string record;
};

TEST_F(Sharp410SmallTablesTest, Records) {
    const RecordCase cases[] = {
        {"link PLU", "tEcrPrgSharp410LinkPLU",
         [](TDataSet& t) {
             // The number takes two digits and each PLU six: 3 becomes 03 and 1234 becomes 001234.
             // The three links left unset fill the last 18 characters with zeros, for 38 in all.
             t.FieldByName("Number").SetAsInteger(3);
             t.FieldByName("PLU Code").SetAsInteger(1234);
             t.FieldByName("Link PLU 1").SetAsInteger(10);
             t.FieldByName("Link PLU 2").SetAsInteger(20);
         },
         "03001234000010000020000000000000000000"},
        {"mix and match", "tEcrPrgSharp410MixMatch",
         [](TDataSet& t) {
             t.FieldByName("Table Num").SetAsInteger(2);
             t.FieldByName("Match Count").SetAsInteger(3);
             // Amounts go out as whole cents in six digits, so 1.5 becomes 000150. The next two
             // cases give 0.5 and 1.5 cents, which must become 0 and 2; rounding halves upward
             // would turn the first into 1.
             t.FieldByName("Adjust Amount").SetAsFloat(1.5);
         },
         "0203000150"},
        {"mix and match half cent to even (down)", "tEcrPrgSharp410MixMatch",
         [](TDataSet& t) { t.FieldByName("Adjust Amount").SetAsFloat(0.005); }, "0000000000"},
        {"mix and match half cent to even (up)", "tEcrPrgSharp420MixMatch",
         [](TDataSet& t) { t.FieldByName("Adjust Amount").SetAsFloat(0.015); }, "0000000002"},
        {"PBLU code format", "tEcrPrgSharp410PBLUCode",
         [](TDataSet& t) {
             // Three codes of four digits each, sent in the order start, end, current.
             t.FieldByName("Start Code").SetAsInteger(100);
             t.FieldByName("End Code").SetAsInteger(999);
             t.FieldByName("Current Code").SetAsInteger(150);
         },
         "010009990150"},
        {"PGM 2 code with leading zeros", "tEcrPrgSharp410PGM2Code",
         [](TDataSet& t) { t.FieldByName("Secret Code").SetAsInteger(42); }, "0042"},
        {"scale tares in hundredths, cut", "tEcrPrgSharp410ScaleTare",
         [](TDataSet& t) {
             t.FieldByName("Tare 1").SetAsFloat(1.25);
             // In binary floating point 0.29 times 100 comes out slightly below 29, so plain
             // truncation would send 0028. The expected 0029 guards against that.
             t.FieldByName("Tare 2").SetAsFloat(0.29);
             // Digits past the hundredths are dropped, not rounded: 125.7 goes as 0125 where
             // rounding would give 0126.
             t.FieldByName("Tare 3").SetAsFloat(1.257);
             // 99.99 is the largest tare that four digits can hold. It sits in the ninth and last
             // place, after five unset tares of 0000.
             t.FieldByName("Tare 9").SetAsFloat(99.99);
         },
         "012500290125" + Rep("0000", 5) + "9999"},
        {"set PLU with empty tied PLUs", "tEcrPrgSharp410SetPLU",
         [](TDataSet& t) {
             t.FieldByName("Number").SetAsInteger(1);
             t.FieldByName("PLU Code").SetAsInteger(500);
             // The record has room for ten tied PLUs of six digits. Two are set here, and the
             // other eight must still be sent as zeros to keep the record at 68 characters.
             t.FieldByName("Tied PLU 1").SetAsInteger(501);
             t.FieldByName("Tied PLU 2").SetAsInteger(502);
         },
         "01000500000501000502" + Rep("000000", 8)},
        {"slip text ends in code-0 bytes", "tEcrPrgSharp410SlipText",
         [](TDataSet& t) {
             // Each of the six logo lines is 24 characters, sent as 48 hexadecimal digits. These 9
             // letters take 18 digits and the remaining 30 are zeros, meaning code 0 and not
             // blanks.
             t.FieldByName("Logo 1").SetAsString("THANK YOU");
             // Exactly 24 characters fill the line without any padding. The unset second line
             // before it still takes its 48 zeros, so the third line keeps its position.
             t.FieldByName("Logo 3").SetAsString("ABCDEFGHIJKLMNOPQRSTUVWX");
         },
         Hex("THANK YOU") + std::string(30, '0') + std::string(48, '0') + Hex("ABCDEFGHIJKLMNOPQRSTUVWX") +
             std::string(144, '0')},
        {"transaction text padded with blanks", "tEcrPrgSharp410TransactionText",
         [](TDataSet& t) {
             // The label is sent in hexadecimal: 258 is 0x0102. A decimal field would have given
             // 0258.
             t.FieldByName("Label").SetAsInteger(258);
             t.FieldByName("Descriptor").SetAsString("TAX");
         },
         "0102" + Hex("TAX     ")},
        {"transaction text of 8", "tEcrPrgSharp420TransactionText",
         [](TDataSet& t) { t.FieldByName("Descriptor").SetAsString("ABCDEFGH"); }, "0000" + Hex("ABCDEFGH")},
    };
    tEcrSharp410 m410;
    tEcrSharp420 m420;
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cast on one arm makes tEcr the common type, and the other arm then binds to it by
        // reference, so the chosen model itself is used.
        tEcr& model = std::string(c.cls).find("420") != std::string::npos ? static_cast<tEcr&>(m420) : m410;
        EXPECT_EQ(Encode(Prg(model, c.cls), c.set), c.record);
    }
}

// Read back, each record gives the values it was made from.
TEST_F(Sharp410SmallTablesTest, RecordsDecode) {
    // The records are literals here rather than the result of Encode, so an error made the same
    // way in both directions cannot cancel itself out.
    tEcrSharp410 model;
    TDataSet& link =
        DecodeRecord(Prg(model, "tEcrPrgSharp410LinkPLU"), "03001234000010000020000000000000000000");
    EXPECT_EQ(link.FieldByName("Number").AsInteger(), 3);
    EXPECT_EQ(link.FieldByName("PLU Code").AsInteger(), 1234);
    EXPECT_EQ(link.FieldByName("Link PLU 2").AsInteger(), 20);
    EXPECT_EQ(link.FieldByName("Link PLU 5").AsInteger(), 0);

    tEcrPrgSharp410& mix = Prg(model, "tEcrPrgSharp410MixMatch");
    mix.SetFieldWidths();
    EXPECT_DOUBLE_EQ(DecodeRecord(mix, "0203000150").FieldByName("Adjust Amount").AsFloat(), 1.5);

    // Nine groups of four digits: the first and last are set and the seven between are zero.
    // Reading both ends shows that the positions hold across the whole record.
    TDataSet& tare = DecodeRecord(Prg(model, "tEcrPrgSharp410ScaleTare"), "0125" + Rep("0000", 7) + "9999");
    EXPECT_DOUBLE_EQ(tare.FieldByName("Tare 1").AsFloat(), 1.25);
    EXPECT_DOUBLE_EQ(tare.FieldByName("Tare 9").AsFloat(), 99.99);

    TDataSet& slip = DecodeRecord(Prg(model, "tEcrPrgSharp410SlipText"),
                                  Hex("THANK YOU") + std::string(30, '0') + std::string(240, '0'));
    // Just the first nine characters are compared, because the line was filled up with code-0
    // bytes and this test makes no claim about what follows the text.
    EXPECT_EQ(slip.FieldByName("Logo 1").AsString().substr(0, 9), "THANK YOU");

    // Texts are numbered by their place in the upload: 1 to 49, then 50 on.
    tEcrPrgSharp410& texts = Prg(model, "tEcrPrgSharp410TransactionText");
    // 49 records are a full block for this table, so the fiftieth has to arrive in a second block.
    // If the numbering restarted with each block, the last row would be 1 instead of 50.
    TTable& t = ReceiveBlocks(texts, {Rep("1201" + Hex("MINUS   "), 49), "7001" + Hex("CASH    ")});
    ASSERT_EQ(t.RecordCount(), 50);
    // Read without moving the cursor first, so this also relies on ReceiveBlocks leaving the table
    // on its first row.
    EXPECT_EQ(t.FieldByName("Number").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Label").AsInteger(), 0x1201);
    t.Last();
    EXPECT_EQ(t.FieldByName("Number").AsInteger(), 50);
    // The padding blanks are kept when a text is read back; they are not trimmed.
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "CASH    ");
}

// Values too wide for their digits are refused, naming the field.
TEST_F(Sharp410SmallTablesTest, ValuesTooWideAreRefused) {
    struct Case {
        const char* cls;
        // Each setter goes just past the width: 12345 has five digits for a field of four, a tare
        // of 100 becomes 10000 hundredths, and 1234567 has seven digits for a field of six.
        Setter set;
        const char* field;
    } cases[] = {
        {"tEcrPrgSharp410PBLUCode", [](TDataSet& t) { t.FieldByName("Start Code").SetAsInteger(12345); },
         "Start Code"},
        {"tEcrPrgSharp410ScaleTare", [](TDataSet& t) { t.FieldByName("Tare 1").SetAsFloat(100); }, "Tare 1"},
        {"tEcrPrgSharp410LinkPLU", [](TDataSet& t) { t.FieldByName("Link PLU 5").SetAsInteger(1234567); },
         "Link PLU 5"},
    };
    tEcrSharp410 model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        try {
            Encode(Prg(model, c.cls), c.set);
            // Reached only if the encoding went through. Without this line a record sent with a
            // cut value would let the test pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ELayoutFieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST_F(Sharp410SmallTablesTest, OneRowTablesGoOutAsOneBlockOrHeaderOnly) {
    tEcrSharp410 model;
    tEcrPrgSharp410& pgm2 = Prg(model, "tEcrPrgSharp410PGM2Code");
    // An empty table still sends one block, the header, and no data block follows it.
    FillRows(pgm2, 0, [](TDataSet&, int) {});
    EXPECT_EQ(SendBlocks(pgm2).size(), 1u);
    // With one row a data block follows the header block. Its record comes after ten leading
    // characters, and the secret code 7 takes four digits.
    FillRows(pgm2, 1, [](TDataSet& t, int) { t.FieldByName("Secret Code").SetAsInteger(7); });
    const std::vector<std::string> blocks = SendBlocks(pgm2);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1], "0000000201"
                         "0007");
}

// ---- date and time ----------------------------------------------------------------------------

TEST_F(Sharp410SmallTablesTest, DateAndTimeSendsTheClockOrTheStoredValues) {
    // The clock object must live until the end of the test, because both the new table's row and a
    // later Encode take their values from it.
    FixedClock clock(EncodeDate(2001, 3, 7) + EncodeTime(14, 5, 30));
    // Days count from Sunday as 0: 7 March 2001 was a Wednesday, giving 3, and 13 December 2026 is
    // a Sunday. Numbering that starts at Monday would fail the second check.
    EXPECT_EQ(Sharp410DayOfWeek(EncodeDate(2001, 3, 7)), 3);
    EXPECT_EQ(Sharp410DayOfWeek(EncodeDate(2026, 12, 13)), 0);
    tEcrSharp420 model;
    tEcrPrgSharp410& dt = Prg(model, "tEcrPrgSharp420DateTime");
    TTable& t = dt.OpenPrgTable(); // a new table holds the clock's row
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("Year").AsInteger(), 2001);
    EXPECT_EQ(t.FieldByName("Day of Week").AsInteger(), 3);
    EXPECT_EQ(t.FieldByName("Computer").AsInteger(), 0);

    // These values differ from the fixed clock in month, day, weekday, hour and minute, so the
    // record shows which source was used. The setter leaves Computer unset.
    const Setter stored = [](TDataSet& r) {
        r.FieldByName("Year").SetAsInteger(2001);
        r.FieldByName("Month").SetAsInteger(12);
        r.FieldByName("Day").SetAsInteger(24);
        r.FieldByName("Day of Week").SetAsInteger(1);
        r.FieldByName("Hour").SetAsInteger(9);
        r.FieldByName("Minute").SetAsInteger(30);
    };
    // With Computer unset the stored values are ignored and the clock is sent: year 01, month 03,
    // day 07, weekday 03, hour 14, minute 05. The 30 seconds have no place in the record.
    EXPECT_EQ(Encode(dt, [&](TDataSet& r) { stored(r); }), "010307031405");
    EXPECT_EQ(Encode(dt,
                     [&](TDataSet& r) {
                         stored(r);
                         // Setting Computer to 1 is what makes the stored row go out: 01, 12, 24,
                         // 01, 09, 30.
                         r.FieldByName("Computer").SetAsInteger(1);
                     }),
              "011224010930");

    TDataSet& back = DecodeRecord(dt, "011224010930");
    // The record holds two digits for the year and the century is not put back, so 2001 returns as
    // 1.
    EXPECT_EQ(back.FieldByName("Year").AsInteger(), 1);
    EXPECT_EQ(back.FieldByName("Minute").AsInteger(), 30);
    // Computer is no part of the record, so decoding leaves it null rather than choosing a source.
    EXPECT_TRUE(back.FieldByName("Computer").IsNull());
}

// ---- stack report -------------------------------------------------------------------------------

TEST_F(Sharp410SmallTablesTest, StackReportKeepsItsRecordAsItIs) {
    tEcrSharp410 model;
    tEcrPrgSharp410& stack = Prg(model, "tEcrPrgSharp410StackReport");
    std::string record;
    // The repeating pattern of 16 characters makes a shifted, lost or swapped character visible,
    // which a record of equal characters would hide.
    for (int i = 0; i < 142; ++i)
        record += "0123456789ABCDEF"[i % 16];
    TDataSet& t = DecodeRecord(stack, record);
    EXPECT_EQ(t.FieldByName("Data").AsBytes(), record);
    // Sends the row that the decoding above left in the table, so the report has to pass in and
    // out unchanged. The first ten characters of the block are cut off before comparing.
    const std::vector<std::string> blocks = SendBlocks(stack);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].substr(10), record);

    // A row without data gives 142 bytes of code 0, not the character 0 that the other tables use
    // to fill unset fields.
    FillRows(stack, 1, [](TDataSet&, int) {});
    EXPECT_EQ(EncodeFirstRow(stack), std::string(142, '\0'));
}

// ---- tax table ----------------------------------------------------------------------------------

class Sharp410TaxTableTest : public Sharp410SmallTablesTest {
protected:
    // The model is a member because the tests call tax several times and count on each call
    // reaching the same program and rows.
    tEcrSharp410 model;
    tEcrPrgSharp410& tax() { return Prg(model, "tEcrPrgSharp410TaxTable"); }
};

TEST_F(Sharp410TaxTableTest, PercentRate) {
    const std::string rec = Encode(tax(), [](TDataSet& t) {
        t.FieldByName("Type").SetAsInteger(1);
        // The rate is sent with four decimal places in eight digits: 8.25 becomes 00082500. The
        // lower limit further on is in cents, so 0.10 becomes 00000010.
        t.FieldByName("Rate").SetAsFloat(8.25);
        t.FieldByName("Lower Limit").SetAsFloat(0.10);
        // A percent tax has no break amounts. The pitch is set to show that type 1 leaves it out
        // of the record and that it comes back as 0.
        t.FieldByName("Pitch 1").SetAsFloat(5);
    });
    EXPECT_EQ(rec, "01"
                   "00082500"
                   "0000"
                   "00000010"
                   "0000"
                   "000000" +
                       std::string(146, '0'));
    TDataSet& t = DecodeRecord(tax(), rec);
    EXPECT_EQ(t.FieldByName("Number").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(t.FieldByName("Rate").AsFloat(), 8.25);
    EXPECT_DOUBLE_EQ(t.FieldByName("Lower Limit").AsFloat(), 0.10);
    EXPECT_DOUBLE_EQ(t.FieldByName("Pitch 1").AsFloat(), 0);
}

TEST_F(Sharp410TaxTableTest, BreakPointStepsEndAtTheFirstEmptyPitch) {
    const std::string rec = Encode(tax(), [](TDataSet& t) {
        t.FieldByName("Type").SetAsInteger(2);
        t.FieldByName("Lower Limit").SetAsFloat(0.10);
        // For type 2 a pitch is sent as its distance in cents from the amount before it, starting
        // at the lower limit: 0.15 less 0.10 gives 05, then 0.29 less 0.15 gives 14, and 0.43 less
        // 0.29 gives 14.
        t.FieldByName("Pitch 1").SetAsFloat(0.15);
        t.FieldByName("Pitch 2").SetAsFloat(0.29);
        t.FieldByName("Pitch 3").SetAsFloat(0.43);
        t.FieldByName("Pitch 5").SetAsFloat(0.60); // after the end: not sent
    });
    // The steps begin at character 32 and fill the remaining 146 as 73 pairs. Three are used, and
    // the other 70 carry the end mark FF.
    EXPECT_EQ(rec.substr(32), "051414" + Rep("FF", 70));
    TDataSet& t = DecodeRecord(tax(), rec);
    EXPECT_DOUBLE_EQ(t.FieldByName("Pitch 1").AsFloat(), 0.15);
    EXPECT_DOUBLE_EQ(t.FieldByName("Pitch 2").AsFloat(), 0.29);
    EXPECT_DOUBLE_EQ(t.FieldByName("Pitch 3").AsFloat(), 0.43);
    // The loop covers Pitch 5 as well, which had a value before sending: what stands behind a gap
    // is lost on the way.
    for (int n = 4; n <= 73; ++n)
        EXPECT_DOUBLE_EQ(t.FieldByName("Pitch " + std::to_string(n)).AsFloat(), 0) << n;
}

TEST_F(Sharp410TaxTableTest, FourDigitStepsAndTheirEndMarks) {
    const std::string rec = Encode(tax(), [](TDataSet& t) {
        t.FieldByName("Type").SetAsInteger(3);
        // Type 3 uses four digits for each step. The lower limit is unset and counts as 0, so 1.20
        // gives 0120 and 2.50 less 1.20 gives 0130.
        t.FieldByName("Pitch 1").SetAsFloat(1.20);
        t.FieldByName("Pitch 2").SetAsFloat(2.50);
    });
    // 36 steps of four digits take 144 of the 146 characters, and the two left over are filled
    // with 00.
    EXPECT_EQ(rec.substr(32), "01200130" + Rep("FFFF", 34) + "00");
    for (const std::string& mark : {std::string("FFFF"), std::string("FF00")}) {
        SCOPED_TRACE(mark);
        // Swaps just the third step, characters 40 to 43, for the mark under test. Both FFFF and
        // FF00 have to end the list there.
        TDataSet& t = DecodeRecord(tax(), rec.substr(0, 40) + mark + rec.substr(44));
        EXPECT_DOUBLE_EQ(t.FieldByName("Pitch 2").AsFloat(), 2.50);
        EXPECT_DOUBLE_EQ(t.FieldByName("Pitch 3").AsFloat(), 0);
        // Pitch 40 lies beyond the 36 steps this type can carry, and still has to read as 0.
        EXPECT_DOUBLE_EQ(t.FieldByName("Pitch 40").AsFloat(), 0);
    }
}

TEST_F(Sharp410TaxTableTest, AStepTooWideForTwoDigitsIsRefused) {
    tax().SetFieldWidths();
    FillRows(tax(), 1, [](TDataSet& t, int) {
        t.FieldByName("Type").SetAsInteger(2);
        // 1.20 above an unset lower limit is a step of 120 cents, three digits where type 2 has
        // two.
        t.FieldByName("Pitch 1").SetAsFloat(1.20);
    });
    // The row is filled outside this check, so an error raised while setting it up cannot pass for
    // the expected refusal.
    EXPECT_THROW(EncodeFirstRow(tax()), Exception);
}

TEST_F(Sharp410TaxTableTest, ReceivedTaxesAreNumberedAcrossBlocks) {
    // Type 1 and otherwise zeros, 178 characters in all. Five such records fill a block, so the
    // tenth row shows that the count carries on into the second block.
    const std::string rec = "01" + std::string(176, '0');
    TTable& t = ReceiveBlocks(tax(), {Rep(rec, 5), Rep(rec, 5)});
    ASSERT_EQ(t.RecordCount(), 10);
    t.Last();
    EXPECT_EQ(t.FieldByName("Number").AsInteger(), 10);
}

} // namespace
} // namespace ecr
