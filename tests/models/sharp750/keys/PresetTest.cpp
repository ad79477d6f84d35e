// The preset table: its record image with the inverted bits, the codes that
// that refuse a value too wide for their digits, the bits it leaves alone and its new table.
#include "models/sharp750/EcrPrgSharp750Preset.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"
#include "tests/models/sharp750/keys/KeysTestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::EncodeCurrentOver;
using test::Sharp750Test;

// Checks the preset program's 64-character record in both directions. A test fills the table's
// single record through ClearRecord and Set and compares the encoded image with kAllFalse changed
// at one offset, or passes a record to ReceiveRecord and reads the decoded fields back. The names
// listed here are the flags stored as a clear bit when true, which is why an all-false record is
// not all zeros. gtest builds a new fixture, and so a new model, for each test.
constexpr const char* kInverted[] = {
    "Disc Entry In REG",    "No Sale In REG",     "Final In REG Zero Subttl", "Tip Paid In REG",
    "Trans In Out In REG",  "OP XZ Report",       "PO Operation In REG",      "Refund Return In REG",
    "First Last Item Void", "Direct Void In REG", "Indirect Void In REG",     "Subtotal Void In REG",
    "Void Mode In REG",     "Time Print",         "Print GLU On Roll",        "Share Print Int Dept",
    "Zero Skip Server",     "Zero Skip Trans",    "Zero Skip Dept",           "Zero Skip PLU",
    "Zero Skip Hourly",     "Zero Skip Daily"};

bool IsInverted(const std::string& name) {
    for (const char* n : kInverted)
        if (name == n)
            return true;
    return false;
}

class PresetTest : public Sharp750Test {
protected:
    tEcrPrg& Preset() { return *model.FindPrgByClass("tEcrPrgSharp750Preset"); }
    TTable& Table() { return Preset().OpenPrgTable(); }
    // Every field false or 0.
    void ClearRecord() {
        // Edits in place, because a new table already holds one record. Fields that are not
        // boolean are codes, timers and times here, so an integer 0 suits them all.
        TTable& t = Table();
        t.First();
        t.Edit();
        for (int i = 0; i < t.FieldCount(); ++i) {
            TField& f = t.Fields(i);
            if (f.DataType() == ftBoolean)
                f.SetAsBoolean(false);
            else
                f.SetAsInteger(0);
        }
        t.Post();
    }
    // Changes one field and leaves the rest as ClearRecord or an earlier Set left them. A flag
    // takes any nonzero value as true, which lets a case table carry flags and codes in one int
    // column.
    void Set(const char* name, int value) {
        TTable& t = Table();
        t.First();
        t.Edit();
        if (t.FieldByName(name).DataType() == ftBoolean)
            t.FieldByName(name).SetAsBoolean(value != 0);
        else
            t.FieldByName(name).SetAsInteger(value);
        t.Post();
    }
    // The table is emptied first so that the record read afterwards is the decoded one, not the
    // one a new table starts with. The block number is 2 because the header is block 1, as the
    // send test shows.
    void ReceiveRecord(const std::string& record) {
        TTable& t = Table();
        t.EmptyTable();
        test::Receive(Preset(), t, 2, test::ReceivedBlock(record));
        t.First();
    }
    tEcrSharp750RAC1B model;
};

// The first 16 characters are eight flag bytes in hex. A false inverted flag sets its bit: five in
// 1F at offset 0, eight in FF at 2, three in 32 at 10 and six in 3F at 14, together the 22 names
// of kInverted. The other 48 characters are 0 when every field is cleared.
const std::string kAllFalse = "1FFF00000032003F" + std::string(48, '0');

// The order of the flags follows their bits in the image: field 13 is bit 0 at offset 4, field 29
// is bit 0 at offset 10 and field 35 is bit 6 of that same byte.
TEST_F(PresetTest, ConstantsAndFieldOrder) {
    tEcrPrg& p = Preset();
    EXPECT_EQ(p.PrgName(), "Preset");
    EXPECT_EQ(p.PrgCode(), 0xD1);
    EXPECT_EQ(p.PrgRecSize(), 64);
    const TTableDef def = p.TableDefinition();
    ASSERT_EQ(def.fields.size(), 55u);
    EXPECT_EQ(def.fields[0].name, "Disc Entry In REG");
    EXPECT_EQ(def.fields[12].name, "Void Mode In REG");
    EXPECT_EQ(def.fields[13].name, "Table Number Entry");
    EXPECT_EQ(def.fields[29].name, "Print Num Of Purchases");
    EXPECT_EQ(def.fields[35].name, "Print At Time In Out");
    EXPECT_EQ(def.fields[41].name, "Zero Skip Daily");
    // Fields 42 to 54, which fill the record from offset 16: nine codes of four digits, four for
    // the timer, two for the secret code, two for the memory type byte and four for the start
    // time, ending at 64.
    const char* tail[] = {"Reg Code",
                          "PGM 1 Code",
                          "Auto Key PGM Code",
                          "OP XZ Code",
                          "X1 Code",
                          "Z1 Code",
                          "X2 Code",
                          "Z2 Code",
                          "Start Up Code",
                          "Till Timer",
                          "Save Secret Code",
                          "Hourly Rept Memory Type",
                          "Hourly Report Start Time"};
    const int types[] = {pxLongInt, pxLongInt, pxLongInt, pxLongInt, pxLongInt, pxLongInt, pxLongInt,
                         pxLongInt, pxLongInt, pxShort,   pxShort,   pxLogical, pxLongInt};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(def.fields[42 + i].name, tail[i]);
        EXPECT_EQ(def.fields[42 + i].type, types[i]) << tail[i];
    }
    for (int i = 0; i < 42; ++i)
        EXPECT_EQ(def.fields[i].type, pxLogical) << def.fields[i].name;
    EXPECT_TRUE(def.indexes.empty());
}

// A new table: one record of "0" characters, so every inverted field is true.
TEST_F(PresetTest, NewTableHoldsTheRecordOfZeros) {
    TTable& t = Table();
    ASSERT_EQ(t.RecordCount(), 1);
    t.First();
    for (int i = 0; i < t.FieldCount(); ++i) {
        TField& f = t.Fields(i);
        SCOPED_TRACE(f.FieldName());
        // The memory type flag is left out of this comparison, but the image checked at the end
        // still needs its bit clear.
        if (f.DataType() == ftBoolean && f.FieldName() != "Hourly Rept Memory Type")
            EXPECT_EQ(f.AsBoolean(), IsInverted(f.FieldName()));
        else if (f.DataType() != ftBoolean) {
            EXPECT_EQ(f.AsInteger(), 0);
        }
    }
    EXPECT_EQ(EncodeCurrentOver(Preset()), std::string(64, '0'));
}

TEST_F(PresetTest, AllFalseSetsTheInvertedBits) {
    ClearRecord();
    EXPECT_EQ(EncodeCurrentOver(Preset()), kAllFalse);
}

// One field changed from the all-false record: the characters at its offset.
TEST_F(PresetTest, EachFieldWritesItsBitsAndDigits) {
    struct Case {
        const char* field;
        int value;
        int off;
        const char* chars;
    };
    // Disc Entry In REG is inverted, so true clears bit 0 and 1F becomes 1E. Print Num Of
    // Purchases is not, so true sets bit 0 and 32 becomes 33. Codes are decimal and zero-filled: 7
    // is written as 0007.
    const Case cases[] = {
        {"Disc Entry In REG", 1, 0, "1E"},
        {"Trans In Out In REG", 1, 0, "0F"},
        {"OP XZ Report", 1, 2, "FE"},
        {"Void Mode In REG", 1, 2, "7F"},
        {"Table Number Entry", 1, 4, "01"},
        {"Compuls Condmt Cancel", 1, 4, "80"},
        {"PLU Level Shift Type", 1, 6, "01"},
        {"Cover Count Entry", 1, 6, "80"},
        {"Print Num Of Purchases", 1, 10, "33"},
        {"Time Print", 1, 10, "30"},
        {"Journal Letters", 1, 10, "3A"},
        {"Print At Time In Out", 1, 10, "72"},
        {"Zero Skip Server", 1, 14, "3E"},
        {"Zero Skip Daily", 1, 14, "1F"},
        {"Reg Code", 1234, 16, "1234"},
        {"Start Up Code", 7, 48, "0007"},
        {"Till Timer", 15, 52, "0015"},
        {"Save Secret Code", 99, 56, "99"},
        {"Save Secret Code", 45, 56, "45"},
        {"Hourly Rept Memory Type", 1, 58, "04"},
        {"Hourly Report Start Time", 900, 60, "0900"},
        {"Z2 Code", 9999, 44, "9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        ClearRecord();
        Set(c.field, c.value);
        // The whole image is compared, so a field that also disturbed characters outside its own
        // place would fail.
        std::string expected = kAllFalse;
        expected.replace(static_cast<size_t>(c.off), std::string(c.chars).size(), c.chars);
        EXPECT_EQ(EncodeCurrentOver(Preset()), expected);
    }
    // A code or timer too wide for its digits is refused, never cut to another code.
    for (const auto& [field, value] : std::vector<std::pair<const char*, int>>{
             {"Save Secret Code", 123}, {"Z2 Code", 98765}, {"Till Timer", 12345}}) {
        SCOPED_TRACE(field);
        ClearRecord();
        // The table accepts the value; the refusal comes on encoding, when 123 has to fit two
        // digits, or 98765 and 12345 four.
        Set(field, value);
        EXPECT_THROW(EncodeCurrentOver(Preset()), ELayoutFieldError);
    }
}

// Bits no field names keep the buffer's value; the reserved bytes are "00".
TEST_F(PresetTest, UnnamedBitsKeepTheBuffer) {
    ClearRecord();
    const std::string image = EncodeCurrentOver(Preset(), 'F');
    // A buffer of F shows which bits are written. At offset 10, B2 is the usual 32 with the
    // unnamed bit 7 kept; at 58, FB is all ones but for bit 2, the false memory type. Offsets 8
    // and 12 become 00 whatever the buffer held.
    EXPECT_EQ(image.substr(0, 16), "FFFF000000B200FF");
    EXPECT_EQ(image.substr(56, 4), "00FB");
}

TEST_F(PresetTest, DecodeReadsBitsAndCodes) {
    // 81 at offset 4 sets the first and last flags of that byte. 41 at offset 10 sets bits 0 and 6
    // and leaves bit 1 clear, so the inverted Time Print is true along with the two plain flags.
    // 3F at offset 14 makes the zero skips false.
    ReceiveRecord("00"
                  "00"
                  "81"
                  "40"
                  "FF"
                  "41"
                  "FF"
                  "3F"
                  "1234"
                  "5678"
                  "0001"
                  "0002"
                  "0003"
                  "0004"
                  "0005"
                  "0006"
                  "0007"
                  "0030"
                  "99"
                  "04"
                  "1530");
    TTable& t = Table();
    ASSERT_EQ(t.RecordCount(), 1);
    struct Expect {
        const char* field;
        int value;
    };
    const Expect expects[] = {
        {"Disc Entry In REG", 1},
        {"Void Mode In REG", 1},
        {"Table Number Entry", 1},
        {"Tip Entry Method", 0},
        {"Compuls Condmt Cancel", 1},
        {"Person Number Entry", 1},
        {"Cover Count Entry", 0},
        {"Print Num Of Purchases", 1},
        {"Time Print", 1},
        {"Print At Time In Out", 1},
        {"Journal Select", 0},
        {"Zero Skip Server", 0},
        {"Zero Skip Daily", 0},
        {"Reg Code", 1234},
        {"PGM 1 Code", 5678},
        {"Auto Key PGM Code", 1},
        {"Start Up Code", 7},
        {"Till Timer", 30},
        {"Save Secret Code", 99},
        {"Hourly Rept Memory Type", 1},
        {"Hourly Report Start Time", 1530},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.field);
        TField& f = t.FieldByName(e.field);
        if (f.DataType() == ftBoolean)
            EXPECT_EQ(f.AsBoolean(), e.value != 0);
        else
            EXPECT_EQ(f.AsInteger(), e.value);
    }
}

TEST_F(PresetTest, ZeroSkipByteSetsAllSix) {
    const char* names[] = {"Zero Skip Server", "Zero Skip Trans",  "Zero Skip Dept",
                           "Zero Skip PLU",    "Zero Skip Hourly", "Zero Skip Daily"};
    for (const auto& [byte, expected] : {std::pair{"3F", false}, std::pair{"00", true}}) {
        SCOPED_TRACE(byte);
        // 14 zeros, the byte and 48 zeros make 64 characters, with the byte at offset 14.
        ReceiveRecord(std::string(14, '0') + byte + std::string(48, '0'));
        for (const char* n : names)
            EXPECT_EQ(Table().FieldByName(n).AsBoolean(), expected) << n;
    }
}

TEST_F(PresetTest, SendIsTheRamHeaderAndOneBlock) {
    ClearRecord();
    Set("Reg Code", 1);
    const auto blocks = SendBlocks(Preset());
    ASSERT_EQ(blocks.size(), 2u);
    // D1 is the program code in hex, and the header block is 120 characters long.
    EXPECT_EQ(blocks[0], "/HDR1/00D1" + std::string(110, '0'));
    std::string record = kAllFalse;
    record.replace(16, 4, "0001");
    EXPECT_EQ(blocks[1], "00002001" + record);
}

} // namespace
} // namespace ecr
