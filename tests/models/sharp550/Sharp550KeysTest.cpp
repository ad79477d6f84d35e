// The 550's key streams, keyboard, transaction presets and logo.
#include "tests/models/sharp550/Sharp550TestSupport.h"

#include "core/framework/WorkFile.h"
#include "models/sharp550/Sharp550Keys.h"
#include "models/sharp550/Sharp550Presets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace ecr::test {
namespace {

// Sends the 550's key tables, transaction presets and logo as blocks of hex text, checks the
// digits, and feeds blocks back to see what rows result. A sent data block starts with 8 digits:
// four for the offset of its first record, two for the number of records and two that are 01 in
// the last block and 00 before it. AsReceived turns sent blocks into received ones, so many tests
// go from rows to blocks and back to rows. ReceiveKeyCodes builds a keyboard stream through a work
// file instead.
class Sharp550KeysTest : public Sharp550Test {
protected:
    // The data part of each sent data block, framed again as a receive stores it.
    static std::vector<std::string> AsReceived(const std::vector<std::string>& sent) {
        // The sent header is replaced by an empty one, and the copy starts at index 1 for that
        // reason. Data blocks keep their 8-digit prefix.
        std::vector<std::string> blocks = {HeaderFrame(0, {})};
        for (std::size_t i = 1; i < sent.size(); ++i)
            blocks.push_back(Frame(sent[i]));
        return blocks;
    }
    static std::string Prefix(const std::string& block) { return block.substr(0, 8); }
    // Stores the keyboard a register sends: `keys` four-digit codes, `code` giving
    // key k's, streamed over blocks of 242 digits. Gives the stream.
    std::string ReceiveKeyCodes(tEcrPrg& keyboard, int keys, const std::function<int(int k)>& code) {
        std::string stream;
        for (int k = 1; k <= keys; ++k) {
            char digits[8];
            // Codes must lie between 0 and 0xFFFF to fill exactly four digits. A larger one would
            // shift every key after it in the stream.
            std::snprintf(digits, sizeof digits, "%04X", code(k));
            stream += digits;
        }
        TWorkFile work(root / "WORKFILE1.ECR");
        work.Rewrite();
        work.AppendBlock(HeaderFrame(0, {}));
        // 242 digits hold 60 keys and half of the next, so key 61 is split between the first two
        // blocks. The last block takes whatever is left.
        for (std::size_t at = 0; at < stream.size(); at += 242)
            work.AppendBlock(DataFrame(0, stream.substr(at, 242)));
        // The count is written once the header and every data block are in the file, and before
        // the table reads it.
        work.WriteCount();
        keyboard.WorkFileToTbl(work);
        return stream;
    }
};

// ---- auto and direct keys ----------------------------------------------------------------------

TEST_F(Sharp550KeysTest, AutoKeysStreamAcrossBlocks) {
    tEcrPrg& autoKey = Prg("tEcrPrgSharp550AutoKey");
    EXPECT_EQ(autoKey.MaxRecsInBlk(), 242);
    SetRows(autoKey, {{{"Number", "1"}, {"Key 1", "1234"}, {"Key 25", "99"}},
                      {{"Number", "2"}, {"Key 1", "5"}},
                      {{"Number", "3"}, {"Key 2", "7"}, {"Key 25", "2345"}}});
    const auto blocks = SendBlocks(autoKey);
    // Three rows of 25 keys at four digits make 300 digits, or 150 records of two digits. The
    // first block takes 121 (79 in hex) and the second the remaining 29 (1D), starting at offset
    // 79.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], "/HDR1/00D4" + std::string(46, '0'));
    EXPECT_EQ(Prefix(blocks[1]), "0000"
                                 "79"
                                 "00");
    EXPECT_EQ(Prefix(blocks[2]), "0079"
                                 "1D"
                                 "01");
    const std::string stream = blocks[1].substr(8) + blocks[2].substr(8);
    ASSERT_EQ(stream.size(), 300u);
    EXPECT_EQ(stream.substr(0, 4), "1234");
    // A row is 100 digits long, so key 25 of the first row starts at 24 x 4 = 96 and the second
    // row at 100. Key 2 of the third row is at 200 + 4 = 204. Keys are padded with zeros to four
    // digits.
    EXPECT_EQ(stream.substr(96, 4), "0099");
    EXPECT_EQ(stream.substr(100, 4), "0005");
    EXPECT_EQ(stream.substr(204, 4), "0007");
    EXPECT_EQ(stream.substr(296, 4), "2345");

    // Rows are numbered in arrival order; what the table held goes.
    SetRows(autoKey, {{{"Number", "10"}}, {{"Number", "11"}}});
    Receive(autoKey, AsReceived(blocks));
    EXPECT_EQ(PrgRows(autoKey, {"Number", "Key 1", "Key 2", "Key 25"}),
              (std::vector<std::string>{"1|1234|0|99", "2|5|0|0", "3|0|7|2345"}));
}

TEST_F(Sharp550KeysTest, AReceiveKeepsOnlyCompleteRows) {
    tEcrPrg& autoKey = Prg("tEcrPrgSharp550AutoKey");
    // The stream is 96 + 4 + 50 = 150 digits, one full row of 100 and half of another. The half
    // row must be dropped.
    std::string stream = std::string(96, '0') + "0042" + std::string(50, '1');
    TTable& t = autoKey.OpenPrgTable();
    Receive(autoKey, {HeaderFrame(0, {}), DataFrame(0, stream)});
    EXPECT_EQ(PrgRows(autoKey, {"Number", "Key 25"}), std::vector<std::string>{"1|42"});
    // The table must be back in browse state, with no half-filled row left waiting to be posted.
    EXPECT_EQ(t.State(), dsBrowse);
}

TEST_F(Sharp550KeysTest, AReceivedAutoKeyOfTheWidestCodesLiesWithinItsLimits) {
    tEcrPrg& autoKey = Prg("tEcrPrgSharp550AutoKey");
    // One full row of 4 + 92 + 4 = 100 digits, with the widest code in key 1 and 42 in key 25. It
    // is expected back digit for digit when sent again.
    const std::string row = "9999" + std::string(92, '0') + "0042";
    Receive(autoKey, {HeaderFrame(0, {}), DataFrame(0, row)});
    TTable& t = autoKey.OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 1);
    t.First();
    EXPECT_EQ(autoKey.RowRefusal(t), "");
    const auto blocks = SendBlocks(autoKey);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].substr(8), row);
}

TEST_F(Sharp550KeysTest, DirectKeysAreDepartmentsPlusOrInhibited) {
    tEcrPrg& direct = Prg("tEcrPrgSharp550DirectKey");
    SetRows(direct, {{{"Key Number", "1"}, {"Code", "7"}, {"Is PLU", "False"}, {"Inhibit", "False"}},
                     {{"Key Number", "2"}, {"Code", "7"}, {"Is PLU", "False"}, {"Inhibit", "True"}},
                     {{"Key Number", "3"}, {"Code", "123"}, {"Is PLU", "True"}, {"Inhibit", "False"}}});
    const auto blocks = SendBlocks(direct);
    ASSERT_EQ(blocks.size(), 2u);
    // Three keys of two records each give the count 06. Key 2 is inhibited, so FF00 goes out and
    // its code 7 is not sent.
    EXPECT_EQ(blocks[1], "0000"
                         "06"
                         "01"
                         "FE07"
                         "FF00"
                         "0123");
    // The keys arrive in another order and are numbered by position. F512 is neither a PLU in
    // decimal digits nor a department marked FE, and it is stored as inhibited with code 0, just
    // like FF00.
    Receive(direct, {HeaderFrame(0, {}), DataFrame(0, "FF00"
                                                      "0123"
                                                      "FE07"
                                                      "F512")});
    EXPECT_EQ(PrgRows(direct, {"Key Number", "Code", "Is PLU", "Inhibit"}),
              (std::vector<std::string>{"1|0|False|True", "2|123|True|False", "3|7|False|False",
                                        "4|0|False|True"}));
}

TEST_F(Sharp550KeysTest, FreeKeyLayoutTravelsAByteARecord) {
    tEcrPrg& layout = Prg("tEcrPrgSharp550FreeKeyLayout");
    EXPECT_TRUE(layout.PrgCapSet().Empty());
    EXPECT_EQ(layout.MaxRecsInBlk(), 121);
    SetRows(layout,
            {{{"Pos Number", "1"}, {"Key Number", "4660"}}, {{"Pos Number", "2"}, {"Key Number", "43981"}}});
    const auto blocks = SendBlocks(layout);
    ASSERT_EQ(blocks.size(), 2u);
    // A key number takes four hex digits, and each pair of digits counts as a record: 4660 is 1234
    // and 43981 is ABCD, so two keys make 04 records.
    EXPECT_EQ(blocks[1], "0000"
                         "04"
                         "01"
                         "1234ABCD");
    Receive(layout, AsReceived(blocks));
    // The hex column isn't among the values set above. It holds the key number as hex text with a
    // dollar sign in front.
    EXPECT_EQ(PrgRows(layout, {"Pos Number", "Key Number", "hex"}),
              (std::vector<std::string>{"1|4660|$1234", "2|43981|$ABCD"}));
}

// ---- keyboard ----------------------------------------------------------------------------------

TEST_F(Sharp550KeysTest, KeyboardGoesDownInPairsAcrossThreeBlocks) {
    tEcrPrg& keyboard = Prg("tEcrPrgSharp550Keyboard");
    TTable& t = keyboard.OpenPrgTable();
    // The table already holds 160 keys when opened, with 65535 as the first key's code, so the
    // test edits rows instead of adding them.
    ASSERT_EQ(t.RecordCount(), 160);
    EXPECT_EQ(PrgRows(keyboard, {"Number", "Code", "Color", "FontSize"}).front(), "1|65535|8421504|8");
    ASSERT_TRUE(t.FindKey({61}));
    t.Edit();
    t.FieldByName("Code").SetAsInteger(0x1A2B);
    t.Post();
    ASSERT_TRUE(t.FindKey({160}));
    t.Edit();
    t.FieldByName("Code").SetAsInteger(0xFEDC);
    t.Post();

    const auto blocks = SendBlocks(keyboard);
    // 160 keys of two records make 320 records, sent as 121, 121 and 78 (4E in hex) at offsets 0,
    // 79 and F2, after the header.
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0], "/HDR1/00C3" + std::string(46, '0'));
    EXPECT_EQ(Prefix(blocks[1]), "0000"
                                 "79"
                                 "00");
    EXPECT_EQ(Prefix(blocks[2]), "0079"
                                 "79"
                                 "00");
    EXPECT_EQ(Prefix(blocks[3]), "00F2"
                                 "4E"
                                 "01");
    // Key 61 starts at digit 60 x 4 = 240, and a block holds 242, so its high byte closes the
    // first block and its low byte opens the second.
    EXPECT_EQ(blocks[1].substr(8 + 240, 2), "1A"); // key 61 straddles the blocks
    EXPECT_EQ(blocks[2].substr(8, 2), "2B");
    EXPECT_EQ(blocks[3].substr(blocks[3].size() - 4), "FEDC"); // the last key gets both its records
}

TEST_F(Sharp550KeysTest, KeyboardReceiveUpdatesCodesAndKeepsTheLook) {
    tEcrPrg& keyboard = Prg("tEcrPrgSharp550Keyboard");
    TTable& t = keyboard.OpenPrgTable();
    ASSERT_TRUE(t.FindKey({1}));
    t.Edit();
    t.FieldByName("Title").SetAsString("CASH");
    t.FieldByName("BtnType").SetAsInteger(3);
    t.FieldByName("Color").SetAsInteger(255);
    t.Post();
    // 162 codes: key 1 is 0x0102, key 61 straddles the first two blocks, keys 161 and 162 are new.
    ReceiveKeyCodes(keyboard, 162, [](int k) { return k == 1 ? 0x0102 : k == 61 ? 0xBEEF : k; });

    const auto rows = PrgRows(keyboard, {"Number", "Code", "Title", "BtnType", "Color", "FontName"});
    ASSERT_EQ(rows.size(), 162u);
    // 0x0102 arrives as 258, so the first pair of digits is the high byte. Reading the pairs the
    // other way round would give 513.
    EXPECT_EQ(rows[0], "1|258|CASH|0|255|Arial");
    EXPECT_EQ(rows[60], "61|48879||0|8421504|Arial");
    // Key 162 had no row before. It is added with an empty title and the same default colour and
    // font as the others.
    EXPECT_EQ(rows[161], "162|162||0|8421504|Arial");
}

// The codes a register sends, the largest and the smallest among them, are
// within what the forms and the import accept, and go back unchanged.
TEST_F(Sharp550KeysTest, AReceivedKeyboardIsWithinItsLimitsAndGoesBackUnchanged) {
    tEcrPrg& keyboard = Prg("tEcrPrgSharp550Keyboard");
    const TFieldLimits limits = keyboard.FieldLimits("Code");
    EXPECT_EQ(limits, TFieldLimits::Number(0, 65535));
    const std::string stream = ReceiveKeyCodes(keyboard, 160, [](int k) {
        // Keys 1 and 2 take the two ends of the range. The others repeat the key number in both
        // bytes, key 3 being 0303, and the highest, 160 x 257 = 41120, still fits in four digits.
        return k == 1 ? 0 : k == 2 ? 0xFFFF : k * 257;
    });
    for (const std::string& code : PrgRows(keyboard, {"Code"}))
        EXPECT_EQ(FieldRefusal(limits, code), "") << code;

    const auto blocks = SendBlocks(keyboard);
    std::string sent;
    // Index 0 is the header, and the 8-digit prefix of each block is cut off, so the joined text
    // can be compared with the received stream as a whole.
    for (std::size_t i = 1; i < blocks.size(); ++i)
        sent += blocks[i].substr(8);
    EXPECT_EQ(sent, stream);
}

// ---- transaction presets -------------------------------------------------------------------------

TEST_F(Sharp550KeysTest, TransactionPresetIsOneRecordOfThirtyOneSlices) {
    tEcrPrg& preset = Prg("tEcrPrgSharp550TransactnPrst");
    EXPECT_EQ(preset.MaxRecsInBlk(), 1);
    SetRows(preset, {});
    // With no rows nothing is sent, not even a header. The logo differs, since its header still
    // goes.
    EXPECT_TRUE(SendBlocks(preset).empty());

    std::vector<TFieldValues> rows;
    for (int key = 1; key <= 31; ++key)
        rows.push_back({{"Key Number", std::to_string(key)}});
    rows[0] = {
        {"Key Number", "1"}, {"Rate", "12.5"}, {"Halo", "3.456"}, {"Tax 1", "True"}, {"Is Neg", "True"}};
    rows[5] = {
        {"Key Number", "6"}, {"Rate", "7.25"}, {"Halo", "42.9"}, {"FStamp", "True"}, {"ItemSBTL", "True"}};
    rows[8] = {{"Key Number", "9"}, {"Rate", "1.23456"}};
    rows[12] = {{"Key Number", "13"}, {"Halo", "4"}};
    rows[16] = {{"Key Number", "17"},       {"Halo", "5"},
                {"Tend Compuls", "True"},   {"VP Compuls", "True"},
                {"Footer Compuls", "True"}, {"Tax 2", "True"}};
    rows[27] = {{"Key Number", "28"}, {"Halo", "123456"}};
    rows[30] = {{"Key Number", "31"}, {"Desc", "ABCD"}};
    // This has to come after the rows are filled in, because removing index 29 moves key 31 down
    // into that place.
    rows.erase(rows.begin() + 29); // key 30 has no row: its slice goes empty
    SetRows(preset, rows);
    const auto blocks = SendBlocks(preset);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], "/HDR1/00D8" + std::string(46, '0'));
    const std::string rec = blocks[1].substr(8);
    // The whole preset is 230 digits, or 115 records of two digits, which is the 73 in the prefix
    // below.
    ASSERT_EQ(rec.size(), 230u);
    EXPECT_EQ(Prefix(blocks[1]), "0000"
                                 "73"
                                 "01");
    struct Slice {
        int off, len;
        const char* image;
    };
    // Offsets and lengths are in digits after the prefix. Slices differ in length by kind: key 1
    // takes 14 digits, key 6 takes 10 and key 13 takes 2. Key 2 holds nothing but its number, so
    // its slice is zeros, and key 31 sends ABCD as the character codes 41 to 44.
    const Slice slices[] = {
        {0, 14, "00125000034581"},
        {14, 14, "00000000000000"},
        {66, 10, "0007254250"},
        {96, 8, "00012345"},
        {122, 2, "04"},
        {130, 6, "054902"},
        {196, 10, "0000123456"},
        {214, 8, "00000000"},
        {222, 8, "41424344"},
    };
    for (const Slice& s : slices)
        EXPECT_EQ(rec.substr(static_cast<size_t>(s.off), static_cast<size_t>(s.len)), s.image) << s.off;

    Receive(preset, AsReceived(blocks));
    const auto got =
        PrgRows(preset, {"Key Number", "Key Pattern", "Rate", "Halo", "Tax 1", "Tax 2", "Is Neg", "FStamp",
                         "ItemSBTL", "Tend Compuls", "VP Compuls", "Footer Compuls", "Desc"});
    // 30 rows were sent and 31 come back, because the empty slice of key 30 is read as a row too,
    // with 0 in Halo.
    ASSERT_EQ(got.size(), 31u);
    // A row holds only the columns of its kind.
    EXPECT_EQ(got[0], "1|1|12.5|3.45|True|False|True|False|False||||");
    EXPECT_EQ(got[5], "6|2|7.25|42|False|False|False|True|True||||");
    EXPECT_EQ(got[8], "9|3|1.2345||||||||||");
    EXPECT_EQ(got[16], "17|5||5|False|True||||True|True|True|");
    EXPECT_EQ(got[27], "28|6||123456|||||||||");
    EXPECT_EQ(got[29], "30|7||0|||||||||");
    EXPECT_EQ(got[30], "31|8|||||||||||ABCD");
}

// ---- logo --------------------------------------------------------------------------------------------

TEST_F(Sharp550KeysTest, LogoSendsItsFirstRowAsTwoHundredFiftyTwoRecords) {
    tEcrPrg& logo = Prg("tEcrPrgSharp550Logo");
    SetRows(logo, {});
    const auto empty = SendBlocks(logo);
    ASSERT_EQ(empty.size(), 1u); // the header still goes
    EXPECT_EQ(empty[0], "/HDR1/00D2" + std::string(46, '0'));

    SetRows(logo,
            {{{"Logo 1", "HELLO"}, {"Logo 6", "A LINE LONGER THAN TWENTY-ONE"}}, {{"Logo 1", "SECOND"}}});
    const auto blocks = SendBlocks(logo);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(Prefix(blocks[1]), "0000"
                                 "79"
                                 "00");
    EXPECT_EQ(Prefix(blocks[2]), "0079"
                                 "05"
                                 "01");
    const std::string image = blocks[1].substr(8) + blocks[2].substr(8);
    // Six lines of 21 characters make 126 characters, each written as two hex digits, which gives
    // 252. In records that is 121 in the first block and 5 in the second.
    ASSERT_EQ(image.size(), 252u);
    EXPECT_EQ(image.substr(0, 10), "48454C4C4F");

    Receive(logo, AsReceived(blocks));
    // Logo 6 comes back as its first 21 characters, and the line that was not set comes back
    // empty.
    EXPECT_EQ(PrgRows(logo, {"Logo 1", "Logo 2", "Logo 6"}),
              std::vector<std::string>{"HELLO||A LINE LONGER THAN TW"});

    // A receive cut short leaves no row.
    Receive(logo, {HeaderFrame(0, {}), Frame(blocks[1])});
    EXPECT_TRUE(PrgRows(logo, {"Logo 1"}).empty());
}

// A record of the tables a register sends in slices (the logo's image, a text's characters)
// has no place before a data block is counted: reading one is refused and writes nothing
// outside the table's image.
TEST_F(Sharp550KeysTest, ASliceReadOutsideAReceivedBlockIsRefused) {
    for (const char* cls : {"tEcrPrgSharp550Logo", "tEcrPrgSharp550TransText"}) {
        SCOPED_TRACE(cls);
        tEcrPrg& prg = Prg(cls);
        SetRows(prg, {});
        TTable& t = prg.OpenPrgTable();
        for (int blocks : {0, 1}) {
            // The block count is set by hand to the values it may have before a data block has
            // been counted, which is the state this test needs.
            prg.BlkCnt = blocks;
            tEcrBuf buf{};
            // The buffer is filled with a valid digit, so its contents give no reason for the
            // refusal.
            buf.fill('4');
            t.Append();
            int off = 0;
            EXPECT_THROW(prg.BufToRec(t, buf, 0, off), ERecMismatch);
            // The appended row is still pending after the exception, so it is cancelled before the
            // next pass. The check for an empty table then shows that nothing was posted.
            t.Cancel();
        }
        EXPECT_TRUE(t.IsEmpty());
        t.Close();
    }
}

} // namespace
} // namespace ecr::test
