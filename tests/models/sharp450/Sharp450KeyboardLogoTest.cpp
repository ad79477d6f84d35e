// The 450 keyboard table (new rows, send, receives that keep the looks) and
// the graphic logos (a line image of 96 characters a row, streamed in blocks of 990).
#include "models/sharp450/Sharp450KeyboardLogo.h"
#include "core/framework/EcrFnct.h"
#include "core/framework/WorkFile.h"
#include "platform/db/Field.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace ecr::test {
namespace {

// Four hex digits hold up to FFFF, and the callers here stay within that.
std::string Hex4(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// ---- Free Key (Keyboard) -------------------------------------------------------------------

class Sharp450FreeKey : public Sharp450Test {
protected:
    tEcrPrg& Keys() { return Prg("tEcrPrgSharp450FreeKey"); }
    // Receives the codes as the link stores them: a header, then data blocks of
    // 250 records (the RAM block's two extra characters before the records).
    void ReceiveCodes(const std::vector<std::string>& blocks, const std::string& file = "FREEKEY.ECR") {
        // Builds the work file by hand: the header is block 1, so data blocks are numbered from 2,
        // and the last of them carries the end mark. The count is written once all blocks are in,
        // before the table reads the file. Errors from the conversion pass through to the test.
        TWorkFile wf(root / file);
        wf.Rewrite();
        wf.AppendBlock(ReceivedHeader(0, 0xC3, 0, {}));
        for (std::size_t b = 0; b < blocks.size(); ++b)
            wf.AppendBlock(ReceivedData(static_cast<int>(b) + 2, "00" + blocks[b], b + 1 == blocks.size()));
        wf.WriteCount();
        Keys().WorkFileToTbl(wf);
    }
};

// 250 records of 4 characters fill a block with 1000 characters.
TEST_F(Sharp450FreeKey, ConstantsOfTheTable) {
    tEcrPrg& keys = Keys();
    EXPECT_EQ(keys.PrgName(), "Free Key (Keyboard)");
    EXPECT_EQ(keys.PrgCode(), 0xC3);
    EXPECT_EQ(keys.PrgRecSize(), 4);
    EXPECT_EQ(keys.MaxRecsInBlk(), 250);
    EXPECT_EQ(keys.GetFormClass(), "TfrmEcrPrgSharp450Keyboard");
    EXPECT_EQ(keys.GetDetailForm(), "");
    EXPECT_TRUE(keys.PrgCapSet().Contains(EcrPrgReceive));
}

// A new table numbers its keys from 1 to 69 with the code equal to the position. Color 16777215 is
// FFFFFF, white. Title and picture are null, not empty.
TEST_F(Sharp450FreeKey, NewTableSendsItsSixtyNinePositionsInOneBlock) {
    TTable& t = Keys().OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), kSharp450FreeKeys);
    EXPECT_EQ(Rows(t, {"Number", "Code", "BtnType", "Color", "FontSize"}).back(), "69|69|0|16777215|8");
    EXPECT_TRUE(t.FieldByName("Title").IsNull());
    EXPECT_TRUE(t.FieldByName("Picture").IsNull());

    const auto blocks = SendBlocks(Keys());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], "/HDR1/00C3" + std::string(46, '0'));
    std::string codes;
    for (int n = 1; n <= kSharp450FreeKeys; ++n)
        codes += Hex4(n);
    // Offset 0, 138 bytes, the last block.
    EXPECT_EQ(blocks[1], "0000"
                         "008A"
                         "01" +
                             codes);
    EXPECT_EQ(blocks[1].size(), 10u + 276u);
}

// A receive brings codes but no looks, so the title, colour, font and picture of a position must
// be carried over from the old row. BtnType is the exception: it goes from 3 back to 0.
TEST_F(Sharp450FreeKey, ReceivesUpdateTheCodesAndKeepTheLooks) {
    TTable& t = Keys().OpenPrgTable();
    ASSERT_TRUE(t.FindKey({2}));
    t.Edit();
    t.FieldByName("Title").SetAsString("CASH");
    t.FieldByName("Color").SetAsInteger(0x00FF00);
    t.FieldByName("FontName").SetAsString("Courier");
    t.FieldByName("FontSize").SetAsInteger(12);
    t.FieldByName("FontBold").SetAsBoolean(true);
    t.FieldByName("BtnType").SetAsInteger(3);
    // The picture is compared as plain bytes and need not be a real image.
    t.FieldByName("Picture").SetAsBytes("BM-key");
    t.Post();

    // 70 codes: positions 1 to 69 and a position the table did not have.
    std::string codes;
    for (int n = 1; n <= 70; ++n)
        codes += Hex4(0x100 + n);
    // The second receive starts from rows the first one wrote, so looks that survived just once
    // would fail here.
    for (const char* file : {"FIRST.ECR", "SECOND.ECR"}) {
        SCOPED_TRACE(file);
        ReceiveCodes({codes}, file);
        TTable& r = Keys().OpenPrgTable();
        EXPECT_EQ(r.RecordCount(), 70);
        ASSERT_TRUE(r.FindKey({2}));
        // Code 102 in hex is 258.
        EXPECT_EQ(Rows(r, {"Number", "Code"})[1], "2|258");
        // Rows walks through the table and moves the cursor, so the row has to be found again.
        ASSERT_TRUE(r.FindKey({2}));
        EXPECT_EQ(r.FieldByName("Title").AsString(), "CASH");
        EXPECT_EQ(r.FieldByName("Color").AsInteger(), 0x00FF00);
        EXPECT_EQ(r.FieldByName("FontName").AsString(), "Courier");
        EXPECT_EQ(r.FieldByName("FontSize").AsInteger(), 12);
        EXPECT_TRUE(r.FieldByName("FontBold").AsBoolean());
        EXPECT_EQ(r.FieldByName("BtnType").AsInteger(), 0);
        EXPECT_EQ(r.FieldByName("Picture").AsBytes(), "BM-key");
        // A row without a look gets the defaults; its title stays empty.
        ASSERT_TRUE(r.FindKey({70}));
        // Position 70 did not exist before the first receive; the row is added with its code, 256
        // + 70 = 326, and the default look.
        EXPECT_EQ(r.FieldByName("Code").AsInteger(), 0x100 + 70);
        EXPECT_EQ(r.FieldByName("FontName").AsString(), "Arial");
        EXPECT_EQ(r.FieldByName("FontSize").AsInteger(), 8);
        EXPECT_EQ(r.FieldByName("FontColor").AsInteger(), 0);
        EXPECT_EQ(r.FieldByName("Color").AsInteger(), kSharp450KeyColor);
        EXPECT_FALSE(r.FieldByName("FontStrikeOut").AsBoolean());
        EXPECT_TRUE(r.FieldByName("Title").IsNull());
    }
}

// The position follows from the block and the place within it: 250 records in the first data block
// make the first record of the next one number 251. The code FFFF must come back as 65535, not as
// a negative number.
TEST_F(Sharp450FreeKey, SecondDataBlockStartsAtPosition251) {
    std::string first, second;
    for (int n = 1; n <= 250; ++n)
        first += Hex4(n % 0x10);
    second = Hex4(0x1B01) + Hex4(0xFFFF);
    ReceiveCodes({first, second});
    TTable& t = Keys().OpenPrgTable();
    EXPECT_EQ(t.RecordCount(), 252);
    ASSERT_TRUE(t.FindKey({251}));
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 0x1B01);
    ASSERT_TRUE(t.FindKey({252}));
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 0xFFFF);
}

TEST_F(Sharp450FreeKey, ABlockOfPartRecordsEndsTheReceiveAndKeepsTheTable) {
    // Six characters are one and a half records. The receive throws, and the 69 old rows with
    // their codes are still there afterwards.
    EXPECT_THROW(ReceiveCodes({"000100"}), ERecMismatch);
    TTable& t = Keys().OpenPrgTable();
    EXPECT_EQ(t.RecordCount(), kSharp450FreeKeys);
    ASSERT_TRUE(t.FindKey({1}));
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 1);
}

// ---- Graphic logos -------------------------------------------------------------------------

class Sharp450Logo : public Sharp450Test {
protected:
    // Lines 1 to `lines`, each 36 zero bytes but the given ones.
    void SetLines(tEcrPrg& logo, int lines, const std::map<int, std::string>& data = {}) {
        // Starts from an empty table, so lines of an earlier call do not remain. Entries of the
        // map beyond the last line are not used.
        TTable& t = logo.OpenPrgTable();
        t.EmptyTable();
        for (int n = 1; n <= lines; ++n) {
            t.Append();
            t.FieldByName("Line").SetAsInteger(n);
            const auto it = data.find(n);
            t.FieldByName("Data").SetAsBytes(it == data.end() ? std::string(36, '\0') : it->second);
            t.Post();
        }
        t.First();
    }
    // The characters of a send after the block headers.
    static std::string Stream(const std::vector<std::string>& blocks) {
        // Leaves out the header block and the ten characters of offset, length and end mark in
        // front of the data, so that the tests can count positions from the start of the image.
        std::string s;
        for (std::size_t b = 1; b < blocks.size(); ++b)
            s += blocks[b].substr(10);
        return s;
    }
    // The stream as received: blocks of 990 characters with the RAM block's extra two.
    std::vector<std::string> Received(const std::string& stream) {
        // Cuts the stream anew into receive blocks. A block may end in the middle of a line image,
        // since 990 is no multiple of 96, so the reader has to join lines across blocks.
        std::vector<std::string> blocks{ReceivedHeader(0, 0xE0, 0, {})};
        for (std::size_t from = 0; from < stream.size(); from += 990)
            blocks.push_back(ReceivedData(static_cast<int>(from / 990) + 2, "00" + stream.substr(from, 990),
                                          from + 990 >= stream.size()));
        return blocks;
    }
};

// A record is a single character here, so the 990 records of a block are 990 characters.
TEST_F(Sharp450Logo, ConstantsOfBothTables) {
    struct Case {
        const char* cls;
        const char* name;
        int code;
    };
    for (const Case& c : {Case{"tEcrPrgSharp450GraphicLogo1", "Graphic Logo 1", 0xE0},
                          Case{"tEcrPrgSharp450GraphicLogo2", "Graphic Logo 2", 0xEF}}) {
        SCOPED_TRACE(c.cls);
        tEcrPrg& logo = Prg(c.cls);
        EXPECT_EQ(logo.PrgName(), c.name);
        EXPECT_EQ(logo.PrgCode(), c.code);
        EXPECT_EQ(logo.PrgRecSize(), 1);
        EXPECT_EQ(logo.MaxRecsInBlk(), 990);
        EXPECT_EQ(logo.GetFormClass(), "TFrmEcrPrgSharp450GraphicLogo");
        EXPECT_EQ(logo.OpenPrgTable().RecordCount(), 0); // a new table has no rows
    }
    // The second logo's class derives from the first, so a change to the first reaches both.
    EXPECT_NE(dynamic_cast<tEcrPrgSharp450GraphicLogo1*>(&Prg("tEcrPrgSharp450GraphicLogo2")), nullptr);
}

// 140 lines of 96 characters are 13440. Thirteen blocks of 990 take 12870 and the fourteenth the
// remaining 570. Offsets and lengths count bytes, two characters to a byte: 495 is 1EF in hex, and
// the last 285 are 11D.
TEST_F(Sharp450Logo, WhiteLogoSends140WhiteLineImagesIn14Blocks) {
    tEcrPrg& logo = Prg("tEcrPrgSharp450GraphicLogo1");
    SetLines(logo, 140);
    const auto blocks = SendBlocks(logo);
    ASSERT_EQ(blocks.size(), 15u);
    EXPECT_EQ(blocks[0], "/HDR1/00E0" + std::string(46, '0'));
    for (std::size_t b = 1; b < 14; ++b) {
        // Byte offset 495 a block, 495 bytes, not the last.
        EXPECT_EQ(blocks[b].substr(0, 10), Hex4(495 * static_cast<int>(b - 1)) + "01EF00") << b;
        EXPECT_EQ(blocks[b].size(), 10u + 990u) << b;
    }
    EXPECT_EQ(blocks[14].substr(0, 10), Hex4(495 * 13) + "011D01");
    EXPECT_EQ(blocks[14].size(), 10u + 570u);
    EXPECT_EQ(Stream(blocks), std::string(13440, '0'));
}

TEST_F(Sharp450Logo, TopLeftPixelIsTheFirstDataByteOfTheFirstLine) {
    tEcrPrg& logo = Prg("tEcrPrgSharp450GraphicLogo2");
    SetLines(logo, 140, {{1, "\x80" + std::string(35, '\0')}, {2, std::string(35, '\0') + "\x01"}});
    const std::string stream = Stream(SendBlocks(logo));
    ASSERT_EQ(stream.size(), 13440u);
    EXPECT_EQ(stream.substr(0, 96), std::string(22, '0') + "80" + std::string(72, '0'));
    EXPECT_EQ(stream.substr(96, 96), std::string(92, '0') + "0100");
    // Everything after the first two images stays white.
    EXPECT_EQ(stream.find_first_not_of('0', 192), std::string::npos);
}

// The number of images is the number of rows, while the lines are counted from 1. A gap thus
// yields a white image and pushes the last row out of the send.
TEST_F(Sharp450Logo, ALineWithoutARowIsSentWhite) {
    tEcrPrg& logo = Prg("tEcrPrgSharp450GraphicLogo1");
    SetLines(logo, 3, {{1, std::string(36, '\xFF')}, {3, std::string(36, '\xFF')}});
    TTable& t = logo.OpenPrgTable();
    ASSERT_TRUE(t.FindKey({2}));
    t.Delete();
    const std::string stream = Stream(SendBlocks(logo));
    // Two rows: lines 1 and 2, line 2 white; the row of line 3 waits for line 2.
    ASSERT_EQ(stream.size(), 192u);
    EXPECT_EQ(stream.substr(22, 72), std::string(72, 'F'));
    EXPECT_EQ(stream.substr(96), std::string(96, '0'));
}

// Filler is set to F here and must not reach the Data field. The 50 extra characters of the second
// round are less than a full image of 96, so the row count stays at 140.
TEST_F(Sharp450Logo, ReceivedLinesBecomeRowsAndAPartLineIsDropped) {
    tEcrPrg& logo = Prg("tEcrPrgSharp450GraphicLogo1");
    std::string stream;
    for (int n = 1; n <= 140; ++n) {
        std::string image =
            "FFFFFFFFFFFFFFFFFFFFFF" + std::string(72, '0') + "FF"; // the filler bytes are ignored
        image.replace(22, 2, Hex4(n).substr(2));
        stream += image;
    }
    for (const std::string& extra : {std::string(), std::string(50, '7')}) {
        SCOPED_TRACE(extra.size());
        Receive(logo, Received(stream + extra));
        TTable& t = logo.OpenPrgTable();
        EXPECT_EQ(t.RecordCount(), 140);
        // No row is left under a key of -1 after the receive.
        EXPECT_FALSE(t.FindKey({-1}));
        ASSERT_TRUE(t.FindKey({1}));
        EXPECT_EQ(t.FieldByName("Data").AsBytes(), "\x01" + std::string(35, '\0'));
        ASSERT_TRUE(t.FindKey({140}));
        EXPECT_EQ(t.FieldByName("Data").AsBytes(), "\x8C" + std::string(35, '\0'));
    }
}

// Sends a logo and receives its own stream, so both directions must agree on order and filler.
TEST_F(Sharp450Logo, SentLogoComesBackUnchanged) {
    tEcrPrg& logo = Prg("tEcrPrgSharp450GraphicLogo2");
    std::map<int, std::string> data;
    for (int n = 1; n <= 140; n += 7) {
        std::string bytes(36, '\0');
        for (int k = 0; k < 36; ++k)
            bytes[static_cast<std::size_t>(k)] = static_cast<char>((n * 31 + k * 17) & 0xFF);
        data[n] = bytes;
    }
    SetLines(logo, 140, data);
    // Taken before the receive, which writes to the same table.
    const auto before = Rows(logo.OpenPrgTable(), {"Line", "Data"});
    Receive(logo, Received(Stream(SendBlocks(logo))));
    EXPECT_EQ(Rows(logo.OpenPrgTable(), {"Line", "Data"}), before);
}

} // namespace
} // namespace ecr::test
