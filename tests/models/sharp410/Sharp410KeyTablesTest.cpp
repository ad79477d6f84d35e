// The 410 and 420 key and logo tables: the character streams of the auto keys
// and graphic logos across blocks, the direct key slots, and the free key
// table that a receive updates by position.
#include "models/sharp410/Sharp410KeyTables.h"
#include "core/framework/Ecr.h"
#include "core/framework/WorkFile.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "tests/models/sharp410/Sharp410TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ecr {
namespace {

using test::Rep;

// Each test makes its own model and picks a table by class name. SendBlocks returns the header
// block at index 0 and the data blocks after it. A data block opens with 10 characters: a 4-digit
// hexadecimal offset and a 4-digit length, both counted in bytes of two characters, then 01 on the
// last block or 00 on an earlier one. The tests cut these off with substr(10) to reach the stream.
class Sharp410KeyTablesTest : public test::Sharp410Test {
protected:
    // Sets only the first two soft keys, so the rest of a row shows how an unset key is sent. Soft
    // Key 1 grows with the row, 0x0101 for row 0 and 0x010B for row 10, which lets a test
    // recognise a row inside the stream.
    void FillAutoKeys(tEcrPrg& prg, int rows) {
        FillRows(prg, rows, [](TDataSet& t, int i) {
            t.FieldByName("Auto Key Num").SetAsInteger(i + 1);
            t.FieldByName("Soft Key 1").SetAsInteger(0x0101 + i);
            t.FieldByName("Soft Key 2").SetAsInteger(0x0102);
        });
    }
};

// ---- auto keys ------------------------------------------------------------------------

TEST_F(Sharp410KeyTablesTest, AutoKeyRowGoesOutWholeAsOneLine) {
    tEcrSharp410 model;
    tEcrPrgSharp410& keys = Prg(model, "tEcrPrgSharp410AutoKey");
    // A record here is one character, not one row: a block takes 990 characters of the stream
    // wherever a row happens to end.
    EXPECT_EQ(keys.PrgRecSize(), 1);
    EXPECT_EQ(keys.MaxRecsInBlk(), 990);
    FillAutoKeys(keys, 1);
    const std::vector<std::string> blocks = SendBlocks(keys);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], "/HDR1/00D4" + std::string(46, '0'));
    // 0032 is 50 bytes, the 100 characters of one row: 25 codes of four digits. The two set keys
    // take 8 characters and the 23 unset ones go out as FFFF. The row does not carry Auto Key Num,
    // so the receiver has to count rows to get it.
    EXPECT_EQ(blocks[1], "0000003201" + std::string("01010102") + Rep("FFFF", 23));
}

TEST_F(Sharp410KeyTablesTest, ElevenAutoKeysSpanTwoBlocks) {
    tEcrSharp420 model;
    tEcrPrgSharp410& keys = Prg(model, "tEcrPrgSharp420AutoKey");
    FillAutoKeys(keys, 11);
    const std::vector<std::string> blocks = SendBlocks(keys);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1].size(), 10u + 990u);
    // Eleven rows make 1100 characters, cut into 990 and 110. The 990 characters are 0x1EF (495)
    // bytes, which is this block's length and the next block's offset; the remaining 110 are 0x37
    // (55) bytes.
    EXPECT_EQ(blocks[1].substr(0, 10), "000001EF00");
    EXPECT_EQ(blocks[2].size(), 10u + 110u);
    EXPECT_EQ(blocks[2].substr(0, 10), "01EF003701");
    // The eleventh row begins 10 characters into the second block.
    EXPECT_EQ(blocks[2].substr(20, 8), "010B0102");
}

TEST_F(Sharp410KeyTablesTest, AutoKeysReceivedByCompleteLines) {
    tEcrSharp410 model;
    tEcrPrgSharp410& keys = Prg(model, "tEcrPrgSharp410AutoKey");
    const std::string line1 = "01010102" + Rep("FFFF", 23);
    const std::string line2 = "0A0B" + Rep("FFFF", 24);
    const std::string stream = line1 + line2 + std::string(50, '1');
    // Split at 120, the second row lies across both blocks, so the reader has to carry a part row
    // over the boundary. The last 50 characters are half a row and must not become a third record.
    TTable& t = ReceiveBlocks(keys, {stream.substr(0, 120), stream.substr(120)});
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldByName("Auto Key Num").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Soft Key 1").AsInteger(), 0x0101);
    EXPECT_EQ(t.FieldByName("Soft Key 2").AsInteger(), 0x0102);
    // FFFF reads back as 0. Soft Key 26 lies beyond the 25 codes of a line and is 0 as well.
    EXPECT_EQ(t.FieldByName("Soft Key 3").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("Soft Key 26").AsInteger(), 0);
    t.Next();
    EXPECT_EQ(t.FieldByName("Auto Key Num").AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("Soft Key 1").AsInteger(), 0x0A0B);
    // Sent back, the table gives the same stream.
    EXPECT_EQ(SendBlocks(keys).at(1).substr(10), line1 + line2);
}

TEST_F(Sharp410KeyTablesTest, AReceivedAutoKeyOfTheWidestCodeLiesWithinItsLimits) {
    tEcrSharp410 model;
    tEcrPrgSharp410& keys = Prg(model, "tEcrPrgSharp410AutoKey");
    // FFFE is the highest code that can still mean a key, because FFFF marks an unset one. The
    // limits must admit it, or a table just received could not be sent back.
    const std::string line = "FFFE"
                             "0001" +
                             Rep("FFFF", 23);
    TTable& t = ReceiveBlocks(keys, {line});
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(keys.RowRefusal(t), "");
    EXPECT_EQ(SendBlocks(keys).at(1).substr(10), line);
}

// ---- graphic logos -----------------------------------------------------------------------

TEST_F(Sharp410KeyTablesTest, GraphicLogoLines) {
    tEcrSharp410 model;
    tEcrPrgSharp410& logo = Prg(model, "tEcrPrgSharp410GraphicLogo2");
    EXPECT_EQ(logo.PrgCode(), 0xEF);
    EXPECT_EQ(logo.PrgName(), "Graphic Logo 2");
    FillRows(logo, 1, [](TDataSet& t, int) {
        t.FieldByName("Line").SetAsInteger(1);
        t.FieldByName("Data").SetAsBytes(std::string(36, '\xFF'));
    });
    std::vector<std::string> blocks = SendBlocks(logo);
    ASSERT_EQ(blocks.size(), 2u);
    // A logo line is 96 characters: 22 zeros, the 36 data bytes as 72 hexadecimal digits, and two
    // closing zeros.
    EXPECT_EQ(blocks[1].substr(10), std::string(22, '0') + std::string(72, 'F') + "00");

    // Sixty lines of 96 characters are 5760: five blocks of 990 and one of 810. Each row holds a
    // single data byte, so these sizes come out only if short data is filled up to the full width
    // of its line.
    FillRows(logo, 60, [](TDataSet& t, int i) {
        t.FieldByName("Line").SetAsInteger(i + 1);
        t.FieldByName("Data").SetAsBytes(std::string(1, static_cast<char>(i)));
    });
    blocks = SendBlocks(logo);
    ASSERT_EQ(blocks.size(), 7u);
    for (int b = 1; b <= 5; ++b)
        EXPECT_EQ(blocks[static_cast<size_t>(b)].size(), 1000u);
    EXPECT_EQ(blocks[6].size(), 10u + 810u);
    // Only the sixth data block carries the mark of the last one.
    EXPECT_EQ(blocks[6].substr(8, 2), "01");
}

TEST_F(Sharp410KeyTablesTest, GraphicLogoReceivesWholeLinesOnly) {
    tEcrSharp420 model;
    tEcrPrgSharp410& logo = Prg(model, "tEcrPrgSharp420GraphicLogo1");
    // The 36 bytes count up from 00 to 23 hexadecimal, so a shifted or shortened line shows at
    // either end. The first byte is zero, which must not end the data early.
    const std::string bytes = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F20212223";
    const std::string line = std::string(22, '0') + bytes + "00";
    // The 8 characters after two full lines are too few for a third and are dropped.
    TTable& t = ReceiveBlocks(logo, {line + line + std::string(8, '0')});
    ASSERT_EQ(t.RecordCount(), 2);
    t.Last();
    EXPECT_EQ(t.FieldByName("Line").AsInteger(), 2);
    const std::string data = t.FieldByName("Data").AsBytes();
    ASSERT_EQ(data.size(), 36u);
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[35], 0x23);
}

// A received logo of all its 140 lines lies within what the forms and the
// import accept, and goes back unchanged.
TEST_F(Sharp410KeyTablesTest, AReceivedLogoIsWithinItsLimitsAndGoesBackUnchanged) {
    tEcrSharp410 model;
    tEcrPrgSharp410& logo = Prg(model, "tEcrPrgSharp410GraphicLogo1");
    const TFieldLimits limits = logo.FieldLimits("Line");
    EXPECT_EQ(limits, TFieldLimits::Number(1, 140));
    std::string stream;
    // Odd and even lines get different patterns, so that lines swapped on the way would change the
    // stream.
    for (int n = 0; n < 140; ++n)
        stream += std::string(22, '0') + Rep(n % 2 ? "F0" : "0F", 36) + "00";
    std::vector<std::string> chunks;
    // The cuts at 990 ignore line ends: 990 is not a multiple of 96, so the first chunk closes
    // with 30 characters of the eleventh line. The 13440 characters give 13 full chunks and one of
    // 570.
    for (std::size_t at = 0; at < stream.size(); at += 990)
        chunks.push_back(stream.substr(at, 990));
    TTable& t = ReceiveBlocks(logo, chunks);
    ASSERT_EQ(t.RecordCount(), 140);
    for (t.First(); !t.Eof(); t.Next())
        EXPECT_EQ(FieldRefusal(limits, t.FieldByName("Line").AsString()), "");
    std::string sent;
    const std::vector<std::string> blocks = SendBlocks(logo);
    // Starts at 1 to leave out the header block, and drops each block's 10 leading characters
    // before joining.
    for (std::size_t i = 1; i < blocks.size(); ++i)
        sent += blocks[i].substr(10);
    EXPECT_EQ(sent, stream);
}

// A row outside the logo's 140 lines refuses the send, named with the others.
TEST_F(Sharp410KeyTablesTest, ALogoLineOutsideTheLogoRefusesTheSend) {
    tEcrSharp410 model;
    tEcrPrgSharp410& logo = Prg(model, "tEcrPrgSharp410GraphicLogo1");
    const int lines[] = {0, 1, 141};
    FillRows(logo, 3, [&](TDataSet& t, int i) { t.FieldByName("Line").SetAsInteger(lines[i]); });
    const std::string named = "Got Exception Converting Data, Aborting\nLine 0, Line: 0\nLine 141, Line: 141";
    test::ScriptedMessages boxes;
    // The expected box has to be scripted before the send, which shows it while it runs.
    boxes.Expect(named);
    TWorkFile work(root / "logo.wrk");
    EXPECT_THROW(logo.TblToWorkFile(work, true), ESendRefused);
    EXPECT_EQ(boxes.SeenTexts(), std::vector<std::string>{named});
    // A refused send must leave no work file behind that could be taken for a finished one.
    EXPECT_FALSE(std::filesystem::exists(root / "logo.wrk"));
}

// ---- direct keys ----------------------------------------------------------------------------

TEST_F(Sharp410KeyTablesTest, DirectKeyRecords) {
    // A record is three slots of six characters. With type 0 each slot is the blank FF0000; type 1
    // writes FE and a four-digit code in the first slot, so 42 gives FE0042; type 2 writes up to
    // three six-digit codes, with FF0000 for a code of 0. The unknown type 5 gives all zeros.
    struct Case {
        int type, code1, code2, code3;
        const char* record;
    } cases[] = {
        {0, 0, 0, 0, "FF0000FF0000FF0000"},      {1, 42, 0, 0, "FE0042FF0000FF0000"},
        {2, 123456, 0, 7, "123456FF0000000007"}, {2, 1, 2, 3, "000001000002000003"},
        {5, 1, 2, 3, "000000000000000000"},
    };
    tEcrSharp410 model;
    tEcrPrgSharp410& keys = Prg(model, "tEcrPrgSharp410DirectKey");
    // 55 records of 18 characters fill 990; one more would pass 1000.
    EXPECT_EQ(keys.MaxRecsInBlk(), 55);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        FillRows(keys, 1, [&](TDataSet& t, int) {
            t.FieldByName("Number").SetAsInteger(1);
            t.FieldByName("Type").SetAsInteger(c.type);
            t.FieldByName("Code1").SetAsInteger(c.code1);
            t.FieldByName("Code2").SetAsInteger(c.code2);
            t.FieldByName("Code3").SetAsInteger(c.code3);
        });
        EXPECT_EQ(EncodeFirstRow(keys), c.record);
        // The all-zero record of an unknown type does not hold that type, so there is nothing to
        // compare after decoding.
        if (c.type > 2)
            continue;
        TDataSet& t = DecodeRecord(keys, c.record);
        EXPECT_EQ(t.FieldByName("Type").AsInteger(), c.type);
        EXPECT_EQ(t.FieldByName("Code1").AsInteger(), c.code1);
        EXPECT_EQ(t.FieldByName("Code2").AsInteger(), c.code2);
        EXPECT_EQ(t.FieldByName("Code3").AsInteger(), c.code3);
    }
}

TEST_F(Sharp410KeyTablesTest, DirectKeysAreNumberedByTheirPositionInTheUpload) {
    tEcrSharp410 model;
    tEcrPrgSharp410& keys = Prg(model, "tEcrPrgSharp410DirectKey");
    // The records carry no number. The first block holds a full 55, so the single record of the
    // second must become 56; a count restarted for each block would give 1.
    TTable& t = ReceiveBlocks(keys, {Rep("FF0000FF0000FF0000", 55), "FE0007FF0000FF0000"});
    ASSERT_EQ(t.RecordCount(), 56);
    t.Last();
    EXPECT_EQ(t.FieldByName("Number").AsInteger(), 56);
    EXPECT_EQ(t.FieldByName("Type").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Code1").AsInteger(), 7);
}

// ---- free keys --------------------------------------------------------------------------------

TEST_F(Sharp410KeyTablesTest, BlankKeyboardsDownloadInOneBlock) {
    struct Case {
        const char* cls;
        int keys;
        const char* form;
    } cases[] = {
        {"tEcrPrgSharp410FreeKey", 82, "TfrmEcrPrgSharp410Keyboard"},
        {"tEcrPrgSharp420FreeKey", 119, "TfrmEcrPrgSharp420Keyboard"},
    };
    tEcrSharp410 m410;
    tEcrSharp420 m420;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // The two models are different classes, so one arm is cast to their common base to give
        // the conditional a single reference type.
        tEcr& model = std::string(c.cls).find("420") != std::string::npos ? static_cast<tEcr&>(m420) : m410;
        tEcrPrgSharp410& keys = Prg(model, c.cls);
        EXPECT_EQ(keys.GetFormClass(), c.form);
        EXPECT_EQ(keys.MaxRecsInBlk(), 250);
        // Nothing was filled in before: opening the table is what provides one row for each key,
        // with the default looks.
        TTable& t = keys.OpenPrgTable();
        ASSERT_EQ(t.RecordCount(), c.keys);
        EXPECT_EQ(t.FieldByName("Color").AsInteger(), 16777215);
        EXPECT_EQ(t.FieldByName("FontSize").AsInteger(), 8);
        const std::vector<std::string> blocks = SendBlocks(keys);
        ASSERT_EQ(blocks.size(), 2u);
        // Each key takes four hexadecimal digits, so 82 keys need 328 characters and 119 need 476.
        // Both stay under the 1000 characters of 250 records, hence one data block.
        EXPECT_EQ(blocks[1].size(), 10u + 4u * static_cast<size_t>(c.keys));
        EXPECT_EQ(blocks[1].substr(10, 8), "00010002");
        // The codes of a blank keyboard run with the key number, so the last is 82 (0x52) or 119
        // (0x77).
        EXPECT_EQ(blocks[1].substr(blocks[1].size() - 4), c.keys == 82 ? "0052" : "0077");
    }
}

TEST_F(Sharp410KeyTablesTest, ReceivedKeysUpdateTheirRowsAndKeepTheLooks) {
    tEcrSharp410 model;
    tEcrPrgSharp410& keys = Prg(model, "tEcrPrgSharp410FreeKey");
    // Fills 100 rows, more than the 82 keys that will arrive, so that updated and untouched rows
    // can be compared. Row n starts with code 8999 + n and button type 3.
    FillRows(keys, 100, [](TDataSet& t, int i) {
        t.FieldByName("Number").SetAsInteger(i + 1);
        t.FieldByName("Code").SetAsInteger(9000 + i);
        t.FieldByName("BtnType").SetAsInteger(3);
        t.FieldByName("Title").SetAsString("KEY" + std::to_string(i + 1));
        t.FieldByName("FontName").SetAsString("Courier");
        t.FieldByName("FontSize").SetAsInteger(12);
        t.FieldByName("Picture").SetAsBytes("PIC");
    });
    std::string codes;
    for (int i = 1; i <= 82; ++i) {
        // Room for four digits and the terminating zero; the codes run from 0x101 to 0x152.
        char hex[5];
        std::snprintf(hex, sizeof hex, "%04X", 0x100 + i);
        codes += hex;
    }
    TWorkFile wf(root / "WORKFILE1.ECR");
    wf.Rewrite();
    // The literal is split after \x02 because a hexadecimal escape takes in every hexadecimal
    // digit that follows, and the 0 would become part of it.
    wf.AppendBlock("\x02"
                   "0/HDR1/00C3" +
                   std::string(50, '0') + "4A\r");
    // The length 00A4 is 164 bytes, the 328 characters of the 82 codes.
    wf.AppendBlock("\x02"
                   "0"
                   "0000"
                   "00A4"
                   "01" +
                   codes + "4B\r");
    wf.WriteCount();
    keys.WorkFileToTbl(wf);
    TTable& t = keys.OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 100);
    ASSERT_TRUE(t.Locate("Number", {1}));
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 0x101);
    // A received key gets its code and falls back to button type 0, while title, font and picture
    // stay as they were.
    EXPECT_EQ(t.FieldByName("BtnType").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("Title").AsString(), "KEY1");
    EXPECT_EQ(t.FieldByName("FontName").AsString(), "Courier");
    EXPECT_EQ(t.FieldByName("FontSize").AsInteger(), 12);
    EXPECT_EQ(t.FieldByName("Picture").AsBytes(), "PIC");
    ASSERT_TRUE(t.Locate("Number", {82}));
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 0x100 + 82);
    ASSERT_TRUE(t.Locate("Number", {83}));
    // Row 83 lies past the last received key, so it keeps code 9082 and type 3.
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 9082);
    EXPECT_EQ(t.FieldByName("BtnType").AsInteger(), 3);
}

TEST_F(Sharp410KeyTablesTest, ReceivedKeysIntoAnEmptyTableGetDefaultLooks) {
    tEcrSharp420 model;
    tEcrPrgSharp410& keys = Prg(model, "tEcrPrgSharp420FreeKey");
    TTable& t = ReceiveBlocks(keys, {"00050006"});
    // Two codes give two rows, numbered by position; the receive does not fill up to the 119 keys
    // of a blank keyboard.
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldByName("Number").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 5);
    EXPECT_EQ(t.FieldByName("FontName").AsString(), "Arial");
    EXPECT_EQ(t.FieldByName("FontSize").AsInteger(), 8);
    EXPECT_EQ(t.FieldByName("Color").AsInteger(), 16777215);
    EXPECT_EQ(t.FieldByName("FontColor").AsInteger(), 0);
    EXPECT_FALSE(t.FieldByName("FontBold").AsBoolean());
    EXPECT_EQ(t.FieldByName("BtnType").AsInteger(), 0);
    EXPECT_TRUE(t.FieldByName("Title").IsNull());
}

} // namespace
} // namespace ecr
