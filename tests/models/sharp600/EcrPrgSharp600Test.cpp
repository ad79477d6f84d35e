// The 600 programming-table base and the file-allocation table: the "/HDR1/"
// header with its width slots by pattern, combo rule or the first eight, the
// data blocks of a send, the decoding of received blocks, the blank records of
// a new table, and the file-allocation entries.
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp600/EcrPrgSharp600FileAlloc.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp600/Sharp600TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace ecr {
namespace {

using test::Sharp600Test;
using test::tEcrPrgSharp600TestPair;

// Checks the text blocks that the 600 programs exchange with the register, in both directions.
// Sending tests give a program its settings, records and perhaps a file-allocation row, then
// compare the header or the list of blocks. Receiving tests set BlkCnt and BlkLen, hand a framed
// block to BufToTbl, and look at the program's fields and table. Widths are the thread between
// them: blocks and file-allocation rows give them in bytes, while a program's width slots hold
// characters, two to a byte.
std::string Zeros(int n) {
    return std::string(static_cast<size_t>(n), '0');
}

// Values up to 255 fill exactly two digits, for example 80 gives "50". The block positions in
// these tests rely on that.
std::string Hex2(int v) {
    char s[8];
    std::snprintf(s, sizeof s, "%02X", v);
    return s;
}

// The records "00", "01", ... of rows first .. first + count - 1.
std::string Pairs(int first, int count) {
    std::string s;
    // Only the last two decimal digits are kept, so the numbers start over at 100 and row 200
    // reads "00" again.
    for (int i = first; i < first + count; ++i) {
        s += char('0' + i / 10 % 10);
        s += char('0' + i % 10);
    }
    return s;
}

// Byte widths 1, 2, ... 80 for "Field 00" .. "Field 79".
std::vector<int> RisingWidths() {
    // No two slots share a width, so a width written to the wrong place shows up.
    std::vector<int> w;
    for (int k = 0; k < 80; ++k)
        w.push_back(k + 1);
    return w;
}

// The header of file 0x30: table 2, 100 records, first and max block 1, then
// the byte widths of the slots that `loaded` names (the others "00") up to `last`.
std::string FileHeader(const std::set<int>& loaded, int last) {
    // The fixed part is 24 characters: the 6 of the tag, file 30, table 02, records 0064 (100),
    // six zeros and the two block numbers. Slot i therefore stands at 24 + 2 * i.
    std::string h = "/HDR1/30020064" + Zeros(6) + "0101";
    for (int i = 0; i <= last; ++i)
        h += loaded.count(i) ? Hex2(i + 1) : "00";
    // 80 slots of two characters bring the header to 24 + 160 = 184. A header that stops at slot 7
    // has 40 characters and gets 144 zeros.
    return h + Zeros(184 - static_cast<int>(h.size()));
}

class EcrPrgSharp600Test : public Sharp600Test {
protected:
    std::string Header(tEcrPrgSharp600& prg) {
        tEcrBuf buf{};
        // Writing the header also updates the program's own fields, which tests read after this
        // call. Only the returned length counts as text, not the rest of the buffer.
        const int len = prg.WriteHeaderBlock(buf);
        return std::string(buf.data(), static_cast<size_t>(len));
    }
};

struct HeaderCase {
    const char* what;
    const char* name;
    const char* pattern;
    // The slots that must carry a width; the others must read "00" and hold 0.
    std::set<int> loaded;
    // Slots after this one come from the zero padding, so it must not lie below the highest loaded
    // slot.
    int last;
};

TEST_F(EcrPrgSharp600Test, FileHeaderLoadsTheSlotsOfItsRule) {
    std::set<int> all;
    for (int i = 0; i < 80; ++i)
        all.insert(i);
    // In the pattern case slot 0 is loaded without a bit of its own. Bit b of hex digit d, highest
    // bit first, then stands for slot 4 * d + b + 1: F gives 1 to 4, the 4 gives 6, the 8 in digit
    // 5 gives 21 and the 1 in digit 8 gives 36. Without a pattern, the name Combo Meal Table loads
    // all 80 slots and other names load the first eight.
    const HeaderCase cases[] = {
        {"item pattern", "Pairs", "F4000800100000000000", {0, 1, 2, 3, 4, 6, 21, 36}, 79},
        {"combo meal table", "Combo Meal Table", "", all, 79},
        {"first eight", "Pairs", "", {0, 1, 2, 3, 4, 5, 6, 7}, 7},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            tEcrSharp600 model;
            tEcrPrgSharp600TestPair& prg = AddPair(model, 0x30);
            // Emptied first, so the row added next is the only one that can supply file 0x30.
            model.FindPrgByClass("tEcrPrgSharp600FileAlloc")->OpenPrgTable().EmptyTable();
            AddFileAlloc(model, 0x30, 2, 100, 3, 9, RisingWidths());
            prg.Name = c.name;
            prg.Pattern = c.pattern;
            prg.SetWidthSlot(80, 14); // beyond every rule but the pattern's last digit
            // Slot 50 starts with a stale width. It must be cleared where the rule leaves it out
            // and become 2 * 51 = 102 for the combo table.
            prg.SetWidthSlot(50, 14);
            EXPECT_EQ(Header(prg), FileHeader(c.loaded, c.last));
            // A loaded slot holds twice the byte width, so slot 5 with 6 bytes gives 12
            // characters. The rest are set to 0.
            for (int i = 0; i < 80; ++i)
                EXPECT_EQ(prg.WidthSlots()[static_cast<size_t>(i)], c.loaded.count(i) ? 2 * (i + 1) : 0) << i;
            // A pattern clears slot 80 as well, while the other two rules leave its 14 alone.
            EXPECT_EQ(prg.WidthSlots()[80], c.pattern[0] ? 0 : 14);
            EXPECT_EQ(prg.FileNumber, 0x30);
            // The 3 and 9 passed to AddFileAlloc do not reach the header: both block numbers go
            // out as 1.
            EXPECT_EQ(prg.FirstBlock, 1);
            EXPECT_EQ(prg.MaxBlock, 1);
        } catch (const std::exception& e) {
            // A throw fails this case alone, and the loop carries on with the next.
            ADD_FAILURE() << e.what();
        }
    }
}

// Without a file-allocation row the header carries what the object holds; the
// extra width repeats slot 20 at 64.
TEST_F(EcrPrgSharp600Test, HeaderWithoutRowKeepsHeldValuesAndExtraWidth) {
    tEcrSharp600 model;
    tEcrPrgSharp600TestPair& prg = AddPair(model, 0x31);
    prg.TableNumber = 4;
    prg.Records = 0x123;
    // Slots are set in characters, so 6, 8 and 10 go out as the bytes 03, 04 and 05.
    prg.SetWidthSlot(0, 6);
    prg.SetWidthSlot(7, 8);
    prg.SetWidthSlot(20, 10);
    for (bool extra : {false, true}) {
        SCOPED_TRACE(extra);
        prg.ExtraWidth = extra;
        const std::string h = Header(prg);
        EXPECT_EQ(h.substr(0, 24), "/HDR1/31040123" + Zeros(6) + "0101");
        // These 16 characters are slots 0 to 7, with 03 in the first and 04 in the last.
        EXPECT_EQ(h.substr(24, 16), "0300000000000004");
        // Position 64 is 24 + 2 * 20, the place of slot 20. It lies past the first eight, so its
        // width is sent only with ExtraWidth on. The second pass also shows that the first one
        // left the held width in place.
        EXPECT_EQ(h.substr(64, 2), extra ? "05" : "00");
        EXPECT_EQ(h.size(), 184u);
    }
}

TEST_F(EcrPrgSharp600Test, RamProgramHeaderIsItsCodeAndZeros) {
    tEcrSharp600 model;
    tEcrPrgSharp600TestPair& prg = AddPair(model, 0xD1);
    // The row is there to show that it has no effect: none of its numbers appear in the header.
    AddFileAlloc(model, 0xD1, 2, 100, 3, 9, RisingWidths());
    prg.SetWidthSlot(3, 8);
    EXPECT_EQ(Header(prg), "/HDR1/00D1" + Zeros(174));
    // The table number takes the program's code, and the width set above is cleared.
    EXPECT_EQ(prg.TableNumber, 0xD1);
    EXPECT_EQ(prg.WidthSlots()[3], 0);
}

TEST_F(EcrPrgSharp600Test, PatternErrorsEndTheSend) {
    tEcrSharp600 model;
    tEcrPrgSharp600TestPair& prg = AddPair(model, 0x30);
    AddFileAlloc(model, 0x30, 2, 100, 3, 9, RisingWidths());
    tEcrBuf buf{};
    // G is no hex digit. In the second pattern the lowest bit of digit 19 names slot 4 * 19 + 3 +
    // 1 = 80, one past the last slot the header has room for.
    for (const char* pattern : {"F40G", "00000000000000000001"}) {
        SCOPED_TRACE(pattern);
        prg.Pattern = pattern;
        EXPECT_ANY_THROW(prg.WriteHeaderBlock(buf));
    }
}

// A file program: "0000", the record count, the last-block mark; a RAM program:
// the byte offset, the byte count and the mark, its records two characters later.
TEST_F(EcrPrgSharp600Test, DataBlocksOfASend) {
    struct Case {
        uint8_t code;
        std::vector<std::string> data;
    };
    // Five one-byte records at two to a block go out as 2, 2 and 1. For the file program
    // "00000101" before the last record is 0000, count 01 and mark 01. For the RAM program
    // "0004000101" is offset 4, one byte and mark 01.
    const Case cases[] = {
        {0x30, {"000002000001", "000002000203", "0000010104"}},
        {0xD1, {"00000002000001", "00020002000203", "000400010104"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex2(c.code));
        tEcrSharp600 model;
        tEcrPrgSharp600TestPair& prg = AddPair(model, c.code);
        prg.MaxRecs = 2;
        FillPairs(prg, 5);
        std::vector<std::string> blocks = SendBlocks(prg);
        ASSERT_EQ(blocks.size(), 4u);
        // The header goes first and keeps its full length; the data blocks follow it.
        EXPECT_EQ(blocks[0].size(), 184u);
        EXPECT_EQ(std::vector<std::string>(blocks.begin() + 1, blocks.end()), c.data);
    }
}

TEST_F(EcrPrgSharp600Test, SendBlockHoldsAtMostMaxRecsInBlk) {
    tEcrSharp600 model;
    tEcrPrgSharp600TestPair& prg = AddPair(model, 0x30);
    // 200 is C8, which still fits the two-digit count. Record 201 has to open a second data block.
    prg.MaxRecs = 200;
    FillPairs(prg, 201);
    std::vector<std::string> blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1].substr(0, 8), "0000C800");
    EXPECT_EQ(blocks[1].size(), 8u + 400u);
    EXPECT_EQ(blocks[2], "00000101" + Pairs(200, 1));
}

TEST_F(EcrPrgSharp600Test, EmptyTableSendsTheHeaderAlone) {
    tEcrSharp600 model;
    tEcrPrgSharp600TestPair& prg = AddPair(model, 0x30);
    FillPairs(prg, 0);
    // No records means no data block at all, not even an empty one carrying the last-block mark.
    EXPECT_EQ(SendBlocks(prg).size(), 1u);
}

TEST_F(EcrPrgSharp600Test, ConversionErrorAbortsTheSend) {
    tEcrSharp600 model;
    tEcrPrgSharp600TestPair& prg = AddPair(model, 0x30);
    FillPairs(prg, 3);
    TTable& t = prg.OpenPrgTable();
    t.First();
    t.Edit();
    // The first record is the faulty one, so the first data block already fails and the header is
    // the only block out.
    t.FieldByName("Lo").SetAsInteger(12); // two digits in a one-digit field
    t.Post();
    test::ScriptedMessages boxes;
    boxes.Expect("Got Exception Converting Data, Aborting");
    EXPECT_EQ(SendBlocks(prg).size(), 1u);
    EXPECT_TRUE(boxes.AllAnswered());
}

// Block 1 fills width slots 0 to 79 (slot 80 keeps its value); later blocks
// hold their records from character 10 (12 for a RAM program).
TEST_F(EcrPrgSharp600Test, ReceiveReadsTheHeaderAndTheRecords) {
    for (uint8_t code : {uint8_t{0x30}, uint8_t{0xD1}}) {
        SCOPED_TRACE(Hex2(code));
        tEcrSharp600 model;
        tEcrPrgSharp600TestPair& prg = AddPair(model, code);
        FillPairs(prg, 0);
        prg.SetWidthSlot(80, 6);
        // The literal is split after \x02 because a hex escape swallows every hex digit behind it,
        // and the following 0 would become part of it. These two leading characters move the
        // received header two places on from the sent one.
        std::string header = "\x02"
                             "0/HDR1/3102000A" +
                             Zeros(6) + "0109";
        for (int i = 0; i < 80; ++i)
            header += Hex2(i + 1);
        header += "00\r";
        const std::string extra = code >= 0xC0 ? "00" : "";
        // The frame is 10 characters before the records and 3 after them, 13 in all; the two extra
        // ones of a RAM program make it 15.
        const std::string data = "\x02"
                                 "0" +
                                 std::string("0000030") + "1" + extra + "030405" + "00\r";
        TTable& t = prg.OpenPrgTable();
        int n = 0;
        for (const std::string& block : {header, data}) {
            tEcrBuf buf = MakeEcrBuf(block);
            // The block number decides how the text is read: 1 is the header, 2 holds records.
            // BlkLen has to match the text that was put in the buffer.
            prg.BlkCnt = ++n;
            prg.BlkLen = static_cast<int>(block.size());
            prg.BufToTbl(t, buf);
        }
        // The file number comes from the received block, 0x31, and not from the program's own
        // code.
        EXPECT_EQ(prg.FileNumber, 0x31);
        EXPECT_EQ(prg.TableNumber, 2);
        EXPECT_EQ(prg.Records, 10);
        EXPECT_EQ(prg.MaxBlock, 9);
        for (int i = 0; i < 80; ++i)
            EXPECT_EQ(prg.WidthSlots()[static_cast<size_t>(i)], 2 * (i + 1)) << i;
        // FieldWidth gives slot 47 the same doubled value: 48 bytes, 96 characters.
        EXPECT_EQ(prg.FieldWidth[47], 96);
        EXPECT_EQ(prg.WidthSlots()[80], 6);
        std::string rows;
        for (t.First(); !t.Eof(); t.Next())
            rows += t.FieldByName("Hi").AsString() + t.FieldByName("Lo").AsString();
        EXPECT_EQ(rows, "030405");
    }
}

TEST_F(EcrPrgSharp600Test, RecordCountOfABlock) {
    tEcrSharp600 model;
    tEcrPrgSharp600TestPair& prg = AddPair(model, 0x30);
    prg.MaxRecs = 3;
    // Less the 13 frame characters, 6 remain, which is 3 records of 2. With 5 the last record is
    // incomplete, and 8 would be 4 records where 3 are allowed.
    EXPECT_EQ(prg.RecsInThisBlock(13 + 6, 2, 3), 3);
    EXPECT_THROW(prg.RecsInThisBlock(13 + 5, 2, 3), ERecMismatch);
    EXPECT_THROW(prg.RecsInThisBlock(13 + 8, 2, 3), ERecMismatch);
    prg.Code = 0xD1;
    // The same 6 characters need a length of 21 here, because a RAM program's frame takes 15.
    EXPECT_EQ(prg.RecsInThisBlock(15 + 6, 2, 3), 3);
    EXPECT_EQ(prg.GetFirstBlkNo(), 2);
    EXPECT_EQ(prg.Opts[9], 0);
}

TEST_F(EcrPrgSharp600Test, BlankTableIsBuiltInFullBlocks) {
    tEcrSharp600 model;
    tEcrPrgSharp600TestPair& prg = AddPair(model, 0x30);
    prg.DfltNumRecs = 5;
    prg.MaxRecs = 2;
    // An odd value that no block here has, so the last check can tell whether the caller's length
    // was put back.
    prg.BlkLen = 77;
    TTable& t = prg.OpenPrgTable(); // a new table: InitTable runs
    // Five blank records at two to a block pass through the receiving code as 2, 2 and 1, each
    // block with its 13 frame characters. The limits must be set before the table is first opened,
    // since it is filled then.
    EXPECT_EQ(prg.ReceivedLens, (std::vector<int>{13 + 4, 13 + 4, 13 + 2}));
    EXPECT_EQ(t.RecordCount(), 5);
    EXPECT_EQ(prg.BlkLen, 77);
}

// ---- File allocations ----------------------------------------------------------------------

std::string Entry(int file, int table, int records) {
    // Records fill only the low byte of their four digits, so a count must stay below 256.
    std::string e = "\x02"
                    "0/HDR1/" +
                    Hex2(file) + Hex2(table) + "00" + Hex2(records) + Zeros(6) + "0103";
    // The widths run 0 to 6 over and over: slot 6 holds 6, slot 7 holds 0 and slot 79 holds 2.
    for (int i = 0; i < 80; ++i)
        e += Hex2(i % 7);
    return e + "00\r";
}

TEST_F(EcrPrgSharp600Test, FileAllocationEntries) {
    tEcrSharp600 model;
    tEcrPrg* fa = model.FindPrgByClass("tEcrPrgSharp600FileAlloc");
    ASSERT_NE(fa, nullptr);
    EXPECT_EQ(fa->PrgName(), "File Allocations");
    EXPECT_EQ(fa->PrgCode(), 0);
    EXPECT_EQ(fa->GetFormClass(), "TFrmEcrPrgMntGrd");
    EXPECT_EQ(fa->GetGrdRptForm(), "TFrmEcrPrgSharpFileAllocQr");
    const TTableDef def = fa->TableDefinition();
    // Six fields come before the 80 widths, so "Field NN" sits at index 6 + NN: 47 at 53 and 79 at
    // 85.
    ASSERT_EQ(def.fields.size(), 86u);
    EXPECT_EQ(def.fields[3].type, pxLongInt);
    EXPECT_EQ(def.fields[53].name, "Field 47");
    EXPECT_EQ(def.fields[53].type, pxShort);
    EXPECT_EQ(def.fields[85].name, "Field 79");
    EXPECT_EQ(def.fields[85].type, pxNumber);

    TTable& t = fa->OpenPrgTable();
    t.EmptyTable();
    struct Case {
        int file;
        const char* name;
    };
    // The name is not in the received entry but is looked up by file number. File 3 has none and
    // stays blank, and the space at the end of the last name belongs to it.
    const Case cases[] = {{17, "PLU/UPC"}, {3, ""}, {166, "Currency Descrip"}, {55, "Dynamic PLU X/Z "}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string block = Entry(c.file, 2, 40);
        tEcrBuf buf = MakeEcrBuf(block);
        fa->BlkCnt = ++n;
        fa->BlkLen = static_cast<int>(block.size());
        fa->BufToTbl(t, buf);
    }
    ASSERT_TRUE(t.Locate("File Number", {17}));
    EXPECT_EQ(t.FieldByName("Table Name").AsString(), "PLU/UPC");
    EXPECT_EQ(t.FieldByName("Records").AsInteger(), 40);
    EXPECT_EQ(t.FieldByName("Max Block").AsInteger(), 3);
    // The row keeps the width in bytes, just as received. Doubling happens when a program takes
    // the row.
    EXPECT_EQ(t.FieldByName("Field 06").AsInteger(), 6);
    EXPECT_EQ(t.FieldByName("Field 79").AsInteger(), 79 % 7);
    for (const Case& c : cases) {
        ASSERT_TRUE(t.Locate("File Number", {c.file}));
        EXPECT_EQ(t.FieldByName("Table Name").AsString(), c.name);
    }
    // A second entry of one file and a short entry are refused.
    const std::string again = Entry(17, 2, 40);
    tEcrBuf buf = MakeEcrBuf(again);
    fa->BlkLen = static_cast<int>(again.size());
    EXPECT_ANY_THROW(fa->BufToTbl(t, buf));
    // The buffer is unchanged and still holds a full entry of 189 characters; the shorter length
    // alone must cause the refusal.
    fa->BlkLen = 150;
    EXPECT_THROW(fa->BufToTbl(t, buf), ERecMismatch);
}

// A table's download takes its row: values, and widths doubled.
TEST_F(EcrPrgSharp600Test, ReceivedFileAllocationsFeedTheHeader) {
    tEcrSharp600 model;
    // Code 0x11 matches the file number of the entry below, which is how the program finds its
    // row.
    tEcrPrgSharp600TestPair& prg = AddPair(model, 0x11);
    tEcrPrg* fa = model.FindPrgByClass("tEcrPrgSharp600FileAlloc");
    TTable& t = fa->OpenPrgTable();
    t.EmptyTable();
    const std::string block = Entry(0x11, 5, 9);
    tEcrBuf buf = MakeEcrBuf(block);
    fa->BlkCnt = 1;
    fa->BlkLen = static_cast<int>(block.size());
    fa->BufToTbl(t, buf);
    const std::string h = Header(prg);
    // Table 5 and 9 records come from the entry, but its max block 3 goes out as 1. With no
    // pattern set, the first eight widths follow, and slot 7 is 0 because the entry's widths start
    // over at 7.
    EXPECT_EQ(h.substr(0, 40), "/HDR1/11050009" + Zeros(6) + "0101" + "0001020304050600");
    EXPECT_EQ(prg.WidthSlots()[6], 12);
}

} // namespace
} // namespace ecr
