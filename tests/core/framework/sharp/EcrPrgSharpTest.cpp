/*
 * Checks how Sharp program tables become text blocks and come back from them. Rows pass through
 * the record layout into a buffer and out again, while a header block carries the file, table and
 * record numbers and the field widths. Those widths set the record size, which in turn sets how
 * many records fit in a block. File-allocation blocks received from the register become rows, and
 * a matching row later supplies the values of a download header.
 */
#include "core/framework/sharp/SharpErrors.h"
#include "platform/ui/FormRegistry.h"
#include "tests/core/framework/sharp/SharpTestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::SharpFrameworkTest;
using test::tEcrPrgSharpTestDept;
using test::tEcrPrgSharpTestRam;
using test::tEcrSharpTest;

// dept() and ram() return the tables the model itself owns, so a width or number set through one
// call is still there at the next within the same test.
class EcrPrgSharpTest : public SharpFrameworkTest {
protected:
    tEcrPrgSharpTestDept& dept() {
        return dynamic_cast<tEcrPrgSharpTestDept&>(*model.FindPrgByClass("tEcrPrgSharpTestDept"));
    }
    tEcrPrgSharpTestRam& ram() {
        return dynamic_cast<tEcrPrgSharpTestRam&>(*model.FindPrgByClass("tEcrPrgSharpTestRam"));
    }
    tEcrSharpTest model;
};

// The table's virtual codecs are the text-image ones; the date and time codecs
// of the functions base follow them.
TEST_F(EcrPrgSharpTest, CodecsAreTheTextImageOnes) {
    // The calls go through the base class, so the codecs are reached the way the shared code
    // reaches them.
    tEcrPrgSharp& prg = dept();
    tEcrBuf buf = MakeEcrBuf("", '.');
    // A signed number gives its last character to the sign: three digits "012" and "D" for minus.
    prg.BcdNumToBuf(buf, 0, 4, true, -12);
    EXPECT_EQ(GetChars(buf, 0, 4), "012D");
    EXPECT_EQ(prg.BcdNumFromBuf(buf, 0, 4, true), -12);
    // Binary numbers are written as hexadecimal digits: 6699 is 0x1A2B. Reading takes lower case
    // too, so "1a" below gives 26.
    prg.BinNumToBuf(buf, 0, 4, 6699);
    EXPECT_EQ(GetChars(buf, 0, 4), "1A2B");
    EXPECT_EQ(prg.BinNumFromBuf(MakeEcrBuf("1a"), 0, 2), 26);
    PutChars(buf, 0, "B4");
    // Bits are counted from the low end, here three of them from bit 2. B4 is 10110100, whose bits
    // 4 to 2 are 101, that is 5. Writing 2 puts 010 there and leaves the rest, giving 10101000 or
    // A8.
    EXPECT_EQ(prg.BitsFromBuf(buf, 0, 2, 3), 5);
    prg.BitsToBuf(buf, 0, 2, 3, 2);
    EXPECT_EQ(GetChars(buf, 0, 2), "A8");
    prg.BoolToBuf(buf, 0, 0, true);
    EXPECT_TRUE(prg.BoolFromBuf(buf, 0, 0));
    // Two hexadecimal digits make one character. The codes FD and FF are not shown as they are: FD
    // reads as "~" and FF as a backquote.
    EXPECT_EQ(prg.StrFromBuf(MakeEcrBuf("414243FD4142FF"), 0, 14), "ABC~AB`");
    // An odd width is allowed: "AB" takes four of the seven characters, the rest become "0", and
    // the eighth keeps its filler.
    prg.StrToBuf(buf, 0, 7, "AB");
    EXPECT_EQ(GetChars(buf, 0, 8), "4142000.");
    PutChars(buf, 0, "123199");
    // The last argument of the date codecs picks the order of the parts: 1 is month, day, year and
    // 0 is year, month, day, so 5 January 2001 is written as "010105".
    EXPECT_EQ(prg.DateFromBuf(buf, 0, 6, 1), EncodeDate(1999, 12, 31));
    prg.DateToBuf(buf, 0, 6, 0, EncodeDate(2001, 1, 5));
    EXPECT_EQ(GetChars(buf, 0, 6), "010105");
    prg.TimeToBuf(buf, 0, 4, EncodeTime(14, 30, 0));
    EXPECT_EQ(GetChars(buf, 0, 4), "1430");
    EXPECT_EQ(prg.TimeFromBuf(buf, 0, 4), EncodeTime(14, 30, 0));
    // Five digits do not fit in three characters; the codec throws instead of cutting the number.
    EXPECT_THROW(prg.BcdNumToBuf(buf, 0, 3, false, 12345), ERangeError);
    EXPECT_EQ(prg.GetPrgRjeCode(), "");
    EXPECT_EQ(prg.GetPtrnStr(), "");
}

TEST_F(EcrPrgSharpTest, RecordsInABlockFollowTheModelsBlockSize) {
    EXPECT_EQ(dept().PrgRecSize(), 16); // 8 + the descriptor's 8
    // A block has room for 244 characters: 244 / 16 is 15.25, so 15 whole records.
    EXPECT_EQ(dept().MaxRecsInBlk(), 15);
    dept().FieldWidth[4] = 64; // a record of 72 characters in 244
    EXPECT_EQ(dept().PrgRecSize(), 72);
    EXPECT_EQ(dept().MaxRecsInBlk(), 3);
    tEcrPrgSharpFileAlloc& fileAlloc =
        dynamic_cast<tEcrPrgSharpFileAlloc&>(*model.FindPrgByClass("tEcrPrgSharpFileAlloc"));
    // A record size of 0 answers 0 instead of dividing by it. An owner without geometry below also
    // gives 0, but a table with no owner throws.
    EXPECT_EQ(fileAlloc.MaxRecsInBlk(), 0); // PrgRecSize 0
    tEcrSharp bare;                         // a model that declares no geometry
    tEcrPrgSharpTestDept onBare;
    onBare.SetOwner(&bare);
    EXPECT_EQ(onBare.MaxRecsInBlk(), 0);
    tEcrPrgSharpTestDept orphan; // no Sharp owner
    EXPECT_THROW(orphan.MaxRecsInBlk(), ui::EInvalidCast);
}

TEST_F(EcrPrgSharpTest, RecordsTravelThroughTheLayout) {
    TTable& t = dept().OpenPrgTable();
    t.Append();
    t.FieldByName("Dept Num").SetAsInteger(7);
    t.FieldByName("Price").SetAsFloat(1.15);
    t.FieldByName("Descriptor").SetAsString("AB");
    t.Post();
    tEcrBuf buf = MakeEcrBuf("", '\0');
    // The offset goes in and out: it starts at 10 and both directions move it past the 16
    // characters of the record, to 26.
    int off = 10;
    dept().BufFromRec(buf, t, 0, off);
    // Department 7 takes two digits, the price 1.15 is 115 hundredths in six digits, and "AB" is
    // two hexadecimal pairs filled up with zeros to eight characters.
    EXPECT_EQ(GetChars(buf, 10, 16), "07"
                                     "000115"
                                     "41420000");
    EXPECT_EQ(off, 26);
    t.Append();
    off = 10;
    // Only the department number is changed, so the record read back is a second row, found by its
    // own number, with the price and descriptor of the first.
    PutChars(buf, 10, "08");
    dept().BufToRec(t, buf, 0, off);
    t.Post();
    EXPECT_EQ(off, 26);
    ASSERT_TRUE(t.Locate("Dept Num", {8}));
    EXPECT_EQ(t.FieldByName("Price").AsFloat(), 1.15);
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "AB");
    // A price too wide for its six digits names the table, record and field.
    t.Edit();
    // The table itself accepts this price; the refusal comes when the layout encodes it, as
    // 1000000 needs seven digits.
    t.FieldByName("Price").SetAsFloat(10000.00);
    t.Post();
    off = 10;
    try {
        dept().BufFromRec(buf, t, 0, off);
        ADD_FAILURE() << "a price of 1000000 hundredths was encoded in six digits";
    } catch (const ELayoutFieldError& e) {
        EXPECT_NE(std::string(e.what()).find("tEcrPrgSharpTestDept: record 2, field \"Price\""),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(EcrPrgSharpTest, DownloadHeaderComesFromTheFileAllocationRecord) {
    // The values are file 1, table 1, 100 records, blocks 3 and 9, then widths in bytes. In the
    // header they are hexadecimal: 100 becomes "0064" and the width 12 becomes "0C".
    AddFileAlloc(model, 1, 1, 100, 3, 9, {16, 4, 0, 0, 12});
    tEcrBuf buf = MakeEcrBuf("", '.');
    EXPECT_EQ(dept().WriteDownloadHeader(buf), 120);
    EXPECT_EQ(GetChars(buf, 0, 38), "/HDR1/"
                                    "01"
                                    "01"
                                    "0064"
                                    "000000"
                                    "01"
                                    "01"
                                    "10"
                                    "04"
                                    "00"
                                    "00"
                                    "0C"
                                    "00"
                                    "00");
    // The header has 24 characters before its 48 widths of two digits, 120 together. Seven widths
    // are compared above, so 41 remain, which is 82 characters.
    EXPECT_EQ(GetChars(buf, 38, 82), std::string(82, '0'));
    EXPECT_EQ(buf[120], '.');
    EXPECT_EQ(dept().FileNumber, 1);
    EXPECT_EQ(dept().FirstBlock, 1); // the record's 3 and 9 give way to 1 and 1
    EXPECT_EQ(dept().MaxBlock, 1);
    // A byte travels as two characters, so the record's 16 and 12 become 32 and 24, and the record
    // size becomes 8 + 24 = 32.
    EXPECT_EQ(dept().FieldWidth[0], 32);
    EXPECT_EQ(dept().FieldWidth[4], 24); // the descriptor follows the register's width
    EXPECT_EQ(dept().PrgRecSize(), 32);
}

TEST_F(EcrPrgSharpTest, DownloadWithoutAFileAllocationRecordKeepsTheTablesValues) {
    // This row belongs to file 9 while the table's file is 1, so it must not be used. The fifth
    // width is then the table's own: 8 characters, sent as 4 bytes.
    AddFileAlloc(model, 9, 9, 9, 9, 9, {1});
    dept().TableNumber = 4;
    dept().Records = 2;
    tEcrBuf buf{};
    dept().WriteDownloadHeader(buf);
    EXPECT_EQ(GetChars(buf, 0, 38), "/HDR1/"
                                    "01"
                                    "04"
                                    "0002"
                                    "000000"
                                    "01"
                                    "01"
                                    "00"
                                    "00"
                                    "00"
                                    "00"
                                    "04"
                                    "00"
                                    "00");
}

// The numbers and the width set here must not reach the header: C5 replaces the table number 3,
// and the 50 records and the width of 16 go out as zeros. The table's own fields are overwritten
// too.
TEST_F(EcrPrgSharpTest, RamProgramHeaderCarriesOnlyItsCode) {
    ram().TableNumber = 3;
    ram().Records = 50;
    ram().FieldWidth[0] = 16;
    tEcrBuf buf{};
    EXPECT_EQ(ram().WriteDownloadHeader(buf), 120);
    EXPECT_EQ(GetChars(buf, 0, 38), "/HDR1/"
                                    "00"
                                    "C5"
                                    "0000"
                                    "000000"
                                    "00"
                                    "00"
                                    "00000000000000");
    EXPECT_EQ(ram().TableNumber, 0xC5);
    EXPECT_EQ(ram().Records, 0);
}

TEST_F(EcrPrgSharpTest, ReceivedHeaderSetsTheWidths) {
    // The literal is split because a hexadecimal escape takes as many digits as follow; joined,
    // the "0" would become part of the escape.
    std::string block = std::string("\x02"
                                    "0") +
                        "/HDR1/"
                        "01"
                        "01"
                        "0005"
                        "000000"
                        "02"
                        "03"
                        "00000000"
                        "0C";
    // A full header is 2 characters of prefix, 24 of fixed values and 96 of widths, 122 in all.
    // The length of 100 passed further down falls short of that and is refused.
    block += std::string(26 + 96 - block.size(), '0');
    dept().ReadReceivedHeader(MakeEcrBuf(block), static_cast<int>(block.size()));
    EXPECT_EQ(dept().Records, 5);
    EXPECT_EQ(dept().FieldWidth[4], 24);
    EXPECT_EQ(dept().PrgRecSize(), 32);
    EXPECT_THROW(dept().ReadReceivedHeader(MakeEcrBuf(block), 100), ERecMismatch);
    EXPECT_EQ(dept().Records, 5);
}

class FileAllocTest : public SharpFrameworkTest {
protected:
    tEcrPrgSharpFileAlloc& fileAlloc() {
        return dynamic_cast<tEcrPrgSharpFileAlloc&>(*model.FindPrgByClass("tEcrPrgSharpFileAlloc"));
    }
    // A received file-allocation block: prefix, opening text, the values.
    static std::string Block(const std::string& file, const std::string& records = "0064") {
        // The digits are hexadecimal: table "11" is 17 and "0064" is 100 records. The file and the
        // record count stay as parameters because the tests vary them.
        std::string b = std::string("\x02"
                                    "0") +
                        "/HDR1/" + file + "11" + records + "000000" + "03" + "09" +
                        "10"
                        "04";
        b += std::string(26 + 96 - b.size(), '0');
        return b + "\x03"
                   "1C\r";
    }
    // BufToTbl is given no length, so BlkLen must be set before the call; the block count goes up
    // with each block, as in a real transfer.
    void receive(const std::string& block, TTable& t) {
        fileAlloc().BlkLen = static_cast<int>(block.size());
        ++fileAlloc().BlkCnt;
        fileAlloc().BufToTbl(t, MakeEcrBuf(block));
    }
    tEcrSharpTest model;
};

TEST_F(FileAllocTest, DeclaresItsTable) {
    tEcrPrgSharpFileAlloc& f = fileAlloc();
    EXPECT_EQ(f.PrgName(), "File Allocations");
    EXPECT_EQ(f.PrgCode(), 0);
    EXPECT_EQ(f.PrgRecSize(), 0);
    EXPECT_EQ(f.PrgCapSet(), (tEcrPrgCapSet{EcrPrgReceive, EcrPrgMaint}));
    EXPECT_EQ(f.TableName(), "tEcrPrgSharpFileAlloc");
    EXPECT_EQ(f.PrgTableFileName(), "Default.tEcrPrgSharpFileAlloc.DB");
    const TTableDef def = f.TableDefinition();
    // Six fixed fields come first, then 48 widths, which is why "Field 00" is at index 6 and
    // "Field 47" at 53.
    ASSERT_EQ(def.fields.size(), 54u);
    EXPECT_EQ(def.fields[2].name, "Table Name");
    EXPECT_EQ(def.fields[2].type, pxAlpha);
    EXPECT_EQ(def.fields[2].size, 16);
    EXPECT_EQ(def.fields[6].name, "Field 00");
    EXPECT_EQ(def.fields[53].name, "Field 47");
    EXPECT_EQ(def.fields[53].type, pxShort);
    ASSERT_EQ(def.indexes.size(), 1u);
    EXPECT_EQ(def.indexes[0].keyFields, std::vector<int>{1});
}

TEST_F(FileAllocTest, EachBlockIsOneRowNamedFromItsFileNumber) {
    TTable& t = fileAlloc().OpenPrgTable();
    // The numbers arrive out of order, so the file received last, 1, must come first in the
    // listing below.
    for (const char* file : {"16", "FF", "01"}) // 22 "Receipe", 255 no name, 1
        receive(Block(file), t);
    EXPECT_EQ(t.RecordCount(), 3);
    const struct {
        int file;
        const char* name;
    } expected[] = {{1, "Depart. Preset"}, {22, "Receipe"}, {255, ""}};
    for (const auto& e : expected) {
        ASSERT_TRUE(t.Locate("File Number", {e.file})) << e.file;
        EXPECT_EQ(t.FieldByName("Table Name").AsString(), e.name);
        EXPECT_EQ(t.FieldByName("Table Number").AsInteger(), 17);
        EXPECT_EQ(t.FieldByName("Records").AsInteger(), 100);
        EXPECT_EQ(t.FieldByName("First Block").AsInteger(), 3);
        EXPECT_EQ(t.FieldByName("Max Block").AsInteger(), 9);
        EXPECT_EQ(t.FieldByName("Field 00").AsInteger(), 16); // bytes, as received
        EXPECT_EQ(t.FieldByName("Field 01").AsInteger(), 4);
        EXPECT_EQ(t.FieldByName("Field 47").AsInteger(), 0);
    }
    const auto rows = FileAllocListing(t);
    ASSERT_EQ(rows.size(), 15u); // per file: its values and four lines of twelve widths
    EXPECT_EQ(rows[0], "File Number 1  Table Number 17  Records 100  First Block 3  Max Block 9  Table Name "
                       "Depart. Preset");
    EXPECT_EQ(rows[1], "  00:16 01:4 02:0 03:0 04:0 05:0 06:0 07:0 08:0 09:0 10:0 11:0");
}

TEST_F(FileAllocTest, RefusesABlockThatDoesNotHoldTheRecord) {
    TTable& t = fileAlloc().OpenPrgTable();
    const std::string block = Block("01");
    // Set by hand, because receive() would take the true length of the block; 60 characters do not
    // hold the 122 of the header.
    fileAlloc().BlkLen = 60;
    EXPECT_THROW(fileAlloc().BufToTbl(t, MakeEcrBuf(block)), ERecMismatch);
    EXPECT_THROW(receive(Block("01", "FFFF"), t), ERangeError); // 65535 records do not fit a Short
    // Neither refusal may leave a trace: no row is stored and the table is not left in the middle
    // of an insert.
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.State(), dsBrowse);
}

// Three answers are told apart: a real name, the text "Unknown" for 171, and an empty name for 3
// and 255.
TEST(SharpFileName, NamesTheRegistersFiles) {
    EXPECT_EQ(SharpFileName(22), "Receipe");
    EXPECT_EQ(SharpFileName(185), "Copy Buffer");
    EXPECT_EQ(SharpFileName(171), "Unknown");
    EXPECT_EQ(SharpFileName(3), "");
    EXPECT_EQ(SharpFileName(255), "");
}

} // namespace
} // namespace ecr
