/*
 * Checks both directions of the Sharp header block: decoding one that was received and writing the
 * one that opens a download. Numbers travel as hexadecimal text, and field widths are halved on
 * the wire and doubled again on reading. On the way out, DownloadHeader first adapts the table's
 * header to the program code and WriteHdr1Block then lays it out as characters. Bad lengths and
 * values must end in exceptions, and a refused received block must leave the caller's header as it
 * was.
 */
#include "core/framework/sharp/SharpHeader.h"
#include "core/framework/sharp/SharpErrors.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

// A received header block: prefix, opening text, then the values at 8 on.
std::string ReceivedHeader(const std::string& records = "0010") {
    // Three widths are given and 45 zero pairs follow, making 48 in all. The pairs 05 and 0A are 5
    // and 10, which decode to 10 and 20.
    std::string widths = "050A00";
    widths += std::string(2 * 45, '0');
    // The literals are split after the control characters because a hexadecimal escape takes in
    // every hexadecimal digit that follows: "\x020" would be one character, a space.
    return std::string("\x02"
                       "0") +
           "/HDR1/" + "01" + "02" + records + "000000" + "02" + "09" + widths +
           "\x03"
           "1C\r";
}

TEST(ReceivedHeader, DecodesValuesAndDoubledWidths) {
    const std::string block = ReceivedHeader();
    // 8 characters up to the values, 18 of values, 96 of widths and 4 of trailer make 126.
    ASSERT_EQ(block.size(), 126u);
    const tEcrBuf buf = MakeEcrBuf(block);
    TSharpFileHeader h;
    DecodeReceivedHeader(buf, static_cast<int>(block.size()), h);
    EXPECT_EQ(h.FileNumber, 1);
    EXPECT_EQ(h.TableNumber, 2);
    EXPECT_EQ(h.Records, 16);
    EXPECT_EQ(h.FirstBlock, 2);
    EXPECT_EQ(h.MaxBlock, 9);
    EXPECT_EQ(h.FieldWidth[0], 10);
    EXPECT_EQ(h.FieldWidth[1], 20);
    EXPECT_EQ(h.FieldWidth[2], 0);
    EXPECT_EQ(h.FieldWidth[47], 0);
}

// The marker 77 shows that decoding changes nothing until the whole block is accepted. A wrong
// length, negative or beyond the buffer included, gives ERecMismatch, while a record count of
// FFFF, 65535, has the right form but gives ERangeError. The last decode replaces the 77, so the
// marker could have changed.
TEST(ReceivedHeader, RefusesBlocksThatDoNotHoldIt) {
    TSharpFileHeader h;
    h.FileNumber = 77;
    const tEcrBuf buf = MakeEcrBuf(ReceivedHeader());
    for (int len : {0, 10, kReceivedHeaderChars - 1, kEcrBufSize + 1, -5}) {
        EXPECT_THROW(DecodeReceivedHeader(buf, len, h), ERecMismatch) << len;
        EXPECT_EQ(h.FileNumber, 77) << "header changed by a refused block of " << len;
    }
    EXPECT_THROW(DecodeReceivedHeader(MakeEcrBuf(ReceivedHeader("FFFF")), 126, h), ERangeError);
    EXPECT_EQ(h.FileNumber, 77);
    DecodeReceivedHeader(buf, kReceivedHeaderChars, h); // exactly long enough
    EXPECT_EQ(h.FileNumber, 1);
}

struct Hdr1Case {
    const char* what;
    int prgCode;
    std::int16_t tableNumber, records, firstBlock, maxBlock;
    std::int16_t width0, width20;
    bool extraWidth20;
    std::string head; // characters 0 to 37
    std::string at64; // characters 64 and 65
};

class Hdr1 : public ::testing::TestWithParam<Hdr1Case> {};

// The buffer starts full of dots, so the dot at 120 proves that the writer stops at the block's
// length, and the zeros prove that it fills the gaps itself. Widths start at 24 with two
// characters each, which puts width 20 at 24 + 2 * 20 = 64. It appears there only when asked for:
// 6 goes out as 03. For program code 0xC5 it stays 00 even then, because that header carries no
// table values.
TEST_P(Hdr1, WritesTheHeaderBlock) {
    const Hdr1Case& c = GetParam();
    TSharpFileHeader table;
    table.TableNumber = c.tableNumber;
    table.Records = c.records;
    table.FirstBlock = c.firstBlock;
    table.MaxBlock = c.maxBlock;
    table.FieldWidth[0] = c.width0;
    table.FieldWidth[1] = 8;
    table.FieldWidth[20] = c.width20;
    tEcrBuf buf = MakeEcrBuf("", '.');
    const int len = WriteHdr1Block(buf, 120, c.prgCode, DownloadHeader(c.prgCode, table), 7, c.extraWidth20);
    EXPECT_EQ(len, 120);
    EXPECT_EQ(GetChars(buf, 0, 38), c.head);
    EXPECT_EQ(GetChars(buf, 38, 26), std::string(26, '0'));
    EXPECT_EQ(GetChars(buf, 64, 2), c.at64);
    EXPECT_EQ(GetChars(buf, 66, 54), std::string(54, '0'));
    EXPECT_EQ(buf[120], '.');
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, Hdr1,
    ::testing::Values(
        // The table's first and last block give way to 1 and 1; widths go out as byte counts.
        Hdr1Case{"FileProgram", 1, 1, 100, 3, 9, 32, 6, false,
                 "/HDR1/"
                 "01"
                 "01"
                 "0064"
                 "000000"
                 "01"
                 "01"
                 "10"
                 "04"
                 "0000000000",
                 "00"},
        Hdr1Case{"RamProgram", 0xC5, 1, 100, 3, 9, 32, 6, true,
                 "/HDR1/"
                 "00"
                 "C5"
                 "0000"
                 "000000"
                 "00"
                 "00"
                 "00"
                 "00"
                 "0000000000",
                 "00"},
        Hdr1Case{"ExtraWidth20", 0x11, 2, 5000, 0, 0, 16, 6, true,
                 "/HDR1/"
                 "11"
                 "02"
                 "1388"
                 "000000"
                 "01"
                 "01"
                 "08"
                 "04"
                 "0000000000",
                 "03"}),
    [](const auto& info) { return std::string(info.param.what); });

// Each limit is tried at its edge. Width 20 occupies 64 and 65, so a block of 64 is too short for
// it. Table number 300 is 12C, one digit too many, and a negative record count has no unsigned
// form.
TEST(Hdr1Errors, RefusesWhatDoesNotFit) {
    TSharpFileHeader h;
    tEcrBuf buf{};
    EXPECT_THROW(WriteHdr1Block(buf, 0, 1, h), ERangeError);  // a model without a header block
    EXPECT_THROW(WriteHdr1Block(buf, 37, 1, h), ERangeError); // seven widths end at 38
    EXPECT_NO_THROW(WriteHdr1Block(buf, 38, 1, h));
    EXPECT_THROW(WriteHdr1Block(buf, 64, 1, h, 7, true), ERangeError);
    h.TableNumber = 300; // two hexadecimal digits
    EXPECT_THROW(WriteHdr1Block(buf, 120, 1, DownloadHeader(1, h)), ERangeError);
    h.TableNumber = 1;
    h.Records = -1;
    EXPECT_THROW(WriteHdr1Block(buf, 120, 1, DownloadHeader(1, h)), ERangeError);
}

} // namespace
} // namespace ecr
