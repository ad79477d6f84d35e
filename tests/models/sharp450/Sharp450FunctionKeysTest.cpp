/*
 * Tests the function key record, one string of 318 characters in which each of 40 keys has its own
 * stretch, and the options inside such a stretch. Receiving cuts the record into one row per key,
 * and sending joins the rows again. The option tests work without a table: reading turns
 * characters into a structure, and writing turns it back, optionally over the characters read
 * before, so that what the structure does not hold is kept.
 */
#include "models/sharp450/Sharp450FunctionKeys.h"
#include "platform/base/Exception.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

using Sharp450FunctionKeys = Sharp450Test;

// An offset is the sum of the widths of the keys before it: keys 1 to 4 take 56 characters, keys
// 12 to 16 take 10 and keys 17 to 33 take 136. The offset of key 41 is therefore the record
// length, and its width of 0 marks the end.
TEST(Sharp450FunctionKeyWidths, FortyKeysFillTheRecord) {
    EXPECT_EQ(Sharp450FunctionKeyOffset(5), 56);
    EXPECT_EQ(Sharp450FunctionKeyOffset(12), 120);
    EXPECT_EQ(Sharp450FunctionKeyOffset(17), 130);
    EXPECT_EQ(Sharp450FunctionKeyOffset(34), 266);
    EXPECT_EQ(Sharp450FunctionKeyOffset(38), 300);
    EXPECT_EQ(Sharp450FunctionKeyOffset(41), 318);
    EXPECT_EQ(Sharp450FunctionKeyWidth(41), 0);
}

// A record whose every character is told apart: the key's last digit, then A to Z.
std::string SampleRecord() {
    std::string record;
    // The remainder by 6 keeps the letters within A to F, so the sample consists of hexadecimal
    // digits only.
    for (int key = 1; key <= 40; ++key)
        for (int i = 0; i < Sharp450FunctionKeyWidth(key); ++i)
            record += i == 0 ? static_cast<char>('0' + key % 10) : static_cast<char>('A' + (i % 6));
    return record;
}

TEST_F(Sharp450FunctionKeys, ReceivedRecordMakesFortyRowsAndSendsBackUnchanged) {
    tEcrPrg& keys = Prg("tEcrPrgSharp450FunctionKey");
    SetRows(keys, {});
    EXPECT_EQ(SendBlocks(keys).size(), 1u); // a table never received sends the header alone
    const std::string record = SampleRecord();
    ASSERT_EQ(record.size(), 318u);
    Receive(keys, {ReceivedHeader(0, 0xD8, 1, {}), ReceivedData(2, "00" + record)});
    TTable& t = keys.OpenPrgTable();
    EXPECT_EQ(t.RecordCount(), 40);
    ASSERT_TRUE(t.Locate("Key Number", {12}));
    // Key 12 has two characters in the record, "2B"; the row pads them with zeros to the 14 that
    // Options holds for a key of any width.
    EXPECT_EQ(t.FieldByName("Options").AsBytes(), "2B000000000000");
    const auto blocks = SendBlocks(keys);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], "/HDR1/00D8" + std::string(46, '0'));
    // The length is in bytes and hexadecimal: 318 characters are 159 bytes, 0x9F.
    EXPECT_EQ(blocks[1], "0000"
                         "009F"
                         "01" +
                             record);
}

// The record has no room for a 41st key, so the user gets a message and only the header is left,
// with no partial record sent. The message has to be scripted before the send that raises it.
TEST_F(Sharp450FunctionKeys, AFortyFirstRowAbortsTheSend) {
    tEcrPrg& keys = Prg("tEcrPrgSharp450FunctionKey");
    std::vector<TFieldValues> rows;
    for (int k = 1; k <= 41; ++k)
        rows.push_back({{"Key Number", std::to_string(k)}, {"Options", "00000000000000"}});
    SetRows(keys, rows);
    ScriptedMessages boxes;
    boxes.Expect("Got Exception Converting Data, Aborting");
    EXPECT_EQ(SendBlocks(keys).size(), 1u);
    EXPECT_TRUE(boxes.AllAnswered());
}

TEST(Sharp450KeyOptions, EachKindReadsAndWritesItsCharacters) {
    // Rate and HALO are hundredths in six digits, so 12.5 becomes "001250". Flag "82" joins minus
    // (0x80) and the second tax (0x02). The sign of the HALO is lost, which is why reading gives
    // 3.25.
    TSharp450KeyOptions percent;
    percent.rate = 12.5;
    percent.halo = -3.25; // the absolute value
    percent.taxDelete[1] = true;
    percent.minus = true;
    EXPECT_EQ(Sharp450WriteKeyOptions(1, percent), "001250"
                                                   "000325"
                                                   "82");
    const TSharp450KeyOptions back = Sharp450ReadKeyOptions(1, "001250000325"
                                                               "82");
    EXPECT_DOUBLE_EQ(back.rate, 12.5);
    EXPECT_DOUBLE_EQ(back.halo, 3.25);
    EXPECT_TRUE(back.minus);
    EXPECT_TRUE(back.taxDelete[1]);

    // This kind writes its amount in thousandths, 1.5 as "001500", and a HALO of whole units in
    // two digits; the characters left over are zeros.
    TSharp450KeyOptions discount;
    discount.itemEntry = true;
    discount.minus = true;
    discount.amount = 1.5;
    discount.haloWhole = 7;
    EXPECT_EQ(Sharp450WriteKeyOptions(5, discount), "001500"
                                                    "07"
                                                    "C0"
                                                    "0000");

    TSharp450KeyOptions tender;
    tender.openDrawer = false; // unchecked: bit 1 set
    tender.changeDue = true;   // checked: bit 4 clear
    tender.haloWhole = 99;
    tender.taxDelete[3] = true;
    const std::string t = Sharp450WriteKeyOptions(17, tender);
    EXPECT_EQ(t.substr(0, 8), "99"
                              "02"
                              "08"
                              "00");
    // With no earlier characters to write over, those past the eight of this kind are NUL
    // characters, not the digit 0.
    EXPECT_EQ(t.substr(8), std::string(6, '\0'));
    const TSharp450KeyOptions tb = Sharp450ReadKeyOptions(17, t);
    EXPECT_FALSE(tb.openDrawer);
    EXPECT_TRUE(tb.changeDue);
    // Key 31 does not write its HALO: the 99 is ignored and "00" stands there, or the earlier two
    // characters when an image is given.
    EXPECT_EQ(Sharp450WriteKeyOptions(31, tender).substr(0, 2), "00");

    TSharp450KeyOptions limit;
    // Key 34 holds ten digits of hundredths, key 35 only eight, at most 999999.99. A larger value
    // raises an error here and is not cut to its low digits.
    limit.halo = 12345678.9;
    EXPECT_EQ(Sharp450WriteKeyOptions(34, limit).substr(0, 10), "1234567890");
    EXPECT_THROW(Sharp450WriteKeyOptions(35, limit), EConvertError); // eight digits hold less
    TSharp450KeyOptions conversion;
    // Conversion rates have four decimals: 1.2345 is written as 12345 in eight digits.
    conversion.rate = 1.2345;
    EXPECT_EQ(Sharp450WriteKeyOptions(9, conversion).substr(0, 8), "00012345");
    EXPECT_EQ(Sharp450KeyKind(21), TSharp450KeyKind::None);
}

// A key's options written back unchanged over the characters read give the
// characters read: the bits and characters no control shows (flag byte A bit
// 5, flag byte T bit 2, the tender tax byte's bits 4 to 7 and characters 6 and
// 7, the characters past a key's width) stay as the register sent them.
TEST(Sharp450KeyOptions, WritingOverTheImageReadKeepsWhatNoControlShows) {
    struct TCase {
        int key;
        const char* read;
    };
    // Each entry sets something the structure cannot hold. In "A2" for key 1, 0x80 and 0x02 are
    // known flags and 0x20 has to come from the image; key 21 has no kind, so its text passes
    // through whole.
    const TCase cases[] = {
        {1, "001250000325"
            "A2"},
        {5, "001500"
            "07"
            "E0"
            "1234"},
        {9, "00012345"
            "123456"},
        {12, "07"
             "123456789012"},
        {17, "99"
             "06"
             "F8"
             "12"
             "345678"},
        {31, "12"
             "04"
             "F0"
             "34"
             "000000"},
        {34, "1234567890"
             "1234"},
        {35, "12345678"
             "999999"},
        {21, "12345678901234"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Sharp450WriteKeyOptions(c.key, Sharp450ReadKeyOptions(c.key, c.read), c.read), c.read)
            << c.key;

    // A change touches only its own bits.
    TSharp450KeyOptions tender = Sharp450ReadKeyOptions(17, "99060812000000");
    tender.openDrawer = true;
    tender.taxDelete[0] = true;
    // The image differs on purpose from the text read: "F2" in the result shows that the fourth
    // pair comes from the image. Opening the drawer clears 0x02, turning 06 into 04, and the first
    // tax sets 0x01, turning 08 into 09.
    EXPECT_EQ(Sharp450WriteKeyOptions(17, tender, "990608F2000000"), "990409F2000000");
}

} // namespace
} // namespace ecr::test
