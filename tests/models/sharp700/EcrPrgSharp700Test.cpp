// The 700 programming base and the 700 keyboard: the "/HDR1/" header of file
// and RAM programs, the data blocks of a send, and the keyboard's blank
// table, records and in-place receive.
#include "core/framework/WorkFile.h"
#include "models/sharp700/EcrPrgSharp700KeyboardDm.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp700/Sharp700TestSupport.h"
#include "tests/sim/SharpImage.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::Hex2;
using test::Sharp700Test;
using test::Zeros;

// Byte widths 1, 2, ... 80 for "Field 00" .. "Field 79".
std::vector<int> RisingWidths() {
    // Slot k gets width k + 1, so a slot that lands one place off shows up as a wrong number.
    std::vector<int> w;
    for (int k = 0; k < 80; ++k)
        w.push_back(k + 1);
    return w;
}

// The string is cut to the length WriteHeaderBlock returns, not at a first NUL, so a byte left
// unwritten within that length stays visible in the comparison.
std::string Header(tEcrPrgSharp600& prg) {
    tEcrBuf buf{};
    const int len = prg.WriteHeaderBlock(buf);
    return std::string(buf.data(), static_cast<size_t>(len));
}

// A header of file 0x30: table 2, 100 records, first and max block 1, then the
// byte widths 1.. of the first `loaded` slots (the others "00").
std::string FileHeader(int loaded) {
    // The fixed part is 24 characters: the mark, 30, 02, 0064 (100 in hex), six zeros and 0101.
    // Eighty two-digit widths follow, so the whole is 24 + 160 = 184.
    std::string h = "/HDR1/30020064" + Zeros(6) + "0101";
    for (int i = 0; i < 80; ++i)
        h += i < loaded ? Hex2(i + 1) : "00";
    return h;
}

// Both programs share one file row with all 80 widths; only the program's name decides how many
// are sent. The 3 and 5 given to AddFileAlloc do not turn up in the header, which has 0101 in both
// cases.
TEST_F(Sharp700Test, FileHeaderCarriesEightWidthsOrAllForTheComboTable) {
    struct Case {
        const char* name;
        int loaded;
    };
    const Case cases[] = {{"Pairs", 8}, {"Combo Meal Table", 80}};
    tEcrSharp700 model;
    AddFileAlloc(model, 0x30, 2, 100, 3, 5, RisingWidths());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& prg = AddPair(model);
        prg.Name = c.name;
        const std::string h = Header(prg);
        ASSERT_EQ(h.size(), 184u);
        EXPECT_EQ(h, FileHeader(c.loaded));
        EXPECT_EQ(prg.FileNumber, 0x30);
        // Slots count characters, two per byte: slot 7 holds width 8, so 16. Slot 8 would be 9
        // bytes, or 18, and stays 0 when only eight widths are loaded.
        EXPECT_EQ(prg.WidthSlots()[7], 16);
        EXPECT_EQ(prg.WidthSlots()[8], c.loaded > 8 ? 18 : 0);
    }
}

// With no row for 0x31 the table, record count and widths go out as zeros, but 0101 stays. The RAM
// program has 00 where a file number would stand, then its code C3. Both headers still fill 184
// characters.
TEST_F(Sharp700Test, HeaderWithoutFileRowAndOfARamProgram) {
    tEcrSharp700 model;
    auto& file = AddPair(model, 0x31);
    EXPECT_EQ(Header(file), "/HDR1/31" + Zeros(12) + "0101" + Zeros(160));
    auto& ram = AddPair(model, 0xC3);
    EXPECT_EQ(Header(ram), "/HDR1/00C3" + Zeros(174));
}

TEST_F(Sharp700Test, SendBlocksOfAFileProgram) {
    tEcrSharp700 model;
    auto& prg = AddPair(model);
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    for (int i = 0; i < 3; ++i) {
        t.Append();
        t.FieldByName("Hi").SetAsInteger(0);
        t.FieldByName("Lo").SetAsInteger(i);
        t.Post();
    }
    const std::vector<std::string> blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].substr(0, 8), "/HDR1/30");
    // An eight-character head comes before the records 00, 01 and 02, each one Hi and one Lo
    // digit.
    EXPECT_EQ(blocks[1], "00000301000102");
}

// The tests share one cursor: Go and Int leave it on the key they looked up, and a following
// Table().FieldByName reads that same row.
class KeyboardTest : public Sharp700Test {
protected:
    tEcrPrgSharp700Keyboard& Keyboard() {
        return *dynamic_cast<tEcrPrgSharp700Keyboard*>(model.FindPrgByClass("tEcrPrgSharp700Keyboard"));
    }
    // The table, opened once: opening it again goes back to its first row.
    TTable& Table() {
        TTable* t = Keyboard().Table();
        return t && t->Active() ? *t : Keyboard().OpenPrgTable();
    }
    bool Go(int key) { return Table().Locate("Key Num", {TVariant(key)}); }
    int Int(int key, const char* field) {
        // EXPECT is used because ASSERT cannot return from a function with a result; a missing key
        // is reported with its number and the read goes on.
        EXPECT_TRUE(Go(key)) << key;
        return Table().FieldByName(field).AsInteger();
    }
    void SetRow(int key, int code, const char* title, int color, int type) {
        // A failed ASSERT leaves only this helper, so the calling test carries on with the row
        // unedited.
        ASSERT_TRUE(Go(key));
        TTable& t = Table();
        t.Edit();
        t.FieldByName("Key Code 1").SetAsInteger(code);
        t.FieldByName("Title").SetAsString(title);
        t.FieldByName("Color").SetAsInteger(color);
        t.FieldByName("BtnType").SetAsInteger(type);
        t.Post();
    }
    // A received RAM-program block: its byte offset, byte count, last mark, key codes.
    static std::string RamBlock(int offset, const std::string& codes, bool last = true) {
        // Offset and count are in bytes, while codes holds two characters per byte: offset 496
        // with "11000A01" gives 01F0, 0004 and the last mark.
        return sim::Frame("0" + sim::Hex(static_cast<unsigned long>(offset), 4) +
                          sim::Hex(static_cast<unsigned long>(codes.size() / 2), 4) + (last ? "01" : "00") +
                          codes);
    }
    static std::string HeaderFrame() { return sim::Frame("0" + sim::HeaderBlock(0xC3, 0, 0, 0, 0, {})); }
    tEcrSharp700 model;
};

TEST_F(KeyboardTest, Constants) {
    tEcrPrgSharp700Keyboard& k = Keyboard();
    EXPECT_EQ(k.PrgName(), "Keyboard");
    EXPECT_EQ(k.PrgCode(), 195);
    EXPECT_EQ(k.PrgRecSize(), 4);
    // 248 records of 4 characters make 992, so the 141 keys of a fresh table fit one data block.
    EXPECT_EQ(k.MaxRecsInBlk(), 248);
    EXPECT_EQ(k.GetDfltNumRecs(), 141);
    EXPECT_EQ(k.PrgCapSet(), (tEcrPrgCapSet{EcrPrgSend, EcrPrgReceive, EcrPrgMaint}));
    EXPECT_EQ(k.TableName(), "tEcrPrgSharp700Keyboard");
    EXPECT_EQ(k.GetPrgRjeCode(), "");
    EXPECT_EQ(k.GetFormClass(), "TfrmEcrPrgSharp700Keyboard");
    // Joining the three strings checks them together: the result is empty only if each of them is.
    EXPECT_EQ(k.GetDetailForm() + k.GetGrdRptForm() + k.GetPtrnStr(), "");
    EXPECT_EQ(k.GetFirstBlkNo(), 2);
}

TEST_F(KeyboardTest, BlankTableHas141WhiteKeys) {
    TTable& t = Table();
    EXPECT_EQ(t.RecordCount(), 141);
    for (int key : {1, 77, 141}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Int(key, "Key Code 1"), 0);
        EXPECT_EQ(Int(key, "Color"), 0xFFFFFF);
        EXPECT_EQ(Int(key, "BtnType"), 0);
        EXPECT_EQ(Int(key, "FontSize"), 8);
        EXPECT_EQ(Int(key, "FontColor"), 0);
        EXPECT_EQ(t.FieldByName("FontName").AsString(), "Arial");
        EXPECT_FALSE(t.FieldByName("FontBold").AsBoolean());
        EXPECT_FALSE(t.FieldByName("FontStrikeOut").AsBoolean());
    }
    EXPECT_FALSE(Go(142));
}

// A send is a RAM program: the header, then the 141 codes behind their byte
// offset, byte count and last mark.
TEST_F(KeyboardTest, SendIsOneRamBlockOfKeyCodes) {
    SetRow(1, 0x100, "0", 0, 0);
    SetRow(141, 0xFFFF, "", 0, 0);
    const std::vector<std::string> blocks = SendBlocks(Keyboard());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], "/HDR1/00C3" + Zeros(174));
    const std::string& data = blocks[1];
    // The size is asserted first because substr throws when its start lies past the end.
    ASSERT_EQ(data.size(), 10u + 141 * 4);
    // Offset 0000, then 141 codes of 2 bytes = 282 = 011A, then 01 for the last block.
    EXPECT_EQ(data.substr(0, 10), "0000011A01");
    EXPECT_EQ(data.substr(10, 4), "0100");
    EXPECT_EQ(data.substr(14, 4), "0000");
    EXPECT_EQ(data.substr(10 + 140 * 4), "FFFF");
}

// A receive updates the codes of the positions it brings and keeps their
// look, but for the key type; a second data block numbers its keys from 249.
TEST_F(KeyboardTest, ReceiveUpdatesKeysInPlace) {
    SetRow(5, 0x300, "CLR", 255, 3);
    std::string first(248 * 4, '0');
    // Key 5 is the fifth code, so it starts at character 4 * 4 = 16.
    first.replace(4 * 4, 4, "0900");
    // The first block fills 248 keys of 2 bytes, so the second starts at byte 496 and its two
    // codes belong to keys 249 and 250.
    Receive(Keyboard(), {HeaderFrame(), RamBlock(0, first, false),
                         RamBlock(496, "1100"
                                       "0A01")});
    EXPECT_EQ(Int(5, "Key Code 1"), 0x900);
    EXPECT_EQ(Int(5, "Color"), 255);
    // The type was 3 before the receive; it goes back to 0 while color and title stay.
    EXPECT_EQ(Int(5, "BtnType"), 0);
    EXPECT_EQ(Table().FieldByName("Title").AsString(), "CLR");
    // The 141 blank keys are updated in place, 107 are appended by the first block and 2 by the
    // second.
    EXPECT_EQ(Table().RecordCount(), 250);
    EXPECT_EQ(Int(249, "Key Code 1"), 0x1100);
    EXPECT_EQ(Int(250, "Key Code 1"), 0xA01);
    // Appended positions get the look of a fresh key.
    EXPECT_EQ(Int(200, "Color"), 0xFFFFFF);
    EXPECT_EQ(Int(200, "FontSize"), 8);
    EXPECT_EQ(Table().FieldByName("FontName").AsString(), "Arial");
}

TEST_F(KeyboardTest, WorkFileReceiveKeepsTheRowsItDoesNotBring) {
    SetRow(100, 0x1C00, "TAX", 0x00FF00, 1);
    SetRow(2, 0x100, "ONE", 0x0000FF, 0);
    TWorkFile wf(root / "receive.ECR");
    wf.Rewrite();
    wf.AppendBlock(HeaderFrame());
    // Only keys 1 and 2 are brought. Key 100 therefore keeps its code and its type 1, since the
    // type is reset just on the keys a block carries.
    wf.AppendBlock(RamBlock(0, "0000"
                               "0500"));
    wf.WriteCount();
    Keyboard().WorkFileToTbl(wf);
    EXPECT_EQ(Table().RecordCount(), 141);
    EXPECT_EQ(Int(2, "Key Code 1"), 0x500);
    EXPECT_EQ(Table().FieldByName("Title").AsString(), "ONE");
    EXPECT_EQ(Int(100, "Key Code 1"), 0x1C00);
    EXPECT_EQ(Int(100, "BtnType"), 1);
    EXPECT_GT(Keyboard().LastSvd(), 0);
}

TEST_F(KeyboardTest, BlockThatIsNoWholeNumberOfKeysIsRefused) {
    // Five characters are one key of 4 and one left over, so the receive throws instead of storing
    // a partial code.
    EXPECT_THROW(Receive(Keyboard(), {HeaderFrame(), RamBlock(0, "01000")}), ERecMismatch);
}

} // namespace
} // namespace ecr
