/*
 * Checks the hexadecimal text in which the 450 programs exchange their records with the register.
 * Rows put in with SetRows come out of SendBlocks as a /HDR1/ header followed by data blocks of
 * fixed-width records, and Receive takes a header and data blocks the other way into the program
 * table. File programs put a record count in front of their records, RAM programs a byte offset
 * and a byte count. A file allocation record has to exist before sending if the header is to carry
 * its values.
 */
#include "models/sharp450/EcrPrgSharp450.h"
#include "core/framework/EcrFnct.h"
#include "models/sharp450/EcrPrgSharp450FileAlloc.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

using Sharp450Base = Sharp450Test;

const TFieldValues kCashier3 = {
    {"Cashier Num", "3"}, {"Drawer Open", "1"}, {"Code", "12"}, {"Descriptor", "AB"}};
// The record above as 28 characters, two per byte. Numbers keep their decimal digits, so code 12
// is "12" and not "0C". Text is sent as character codes, "AB" as 4142, and is filled up with zeros
// to 8 bytes.
const std::string kCashier3Image = "03"
                                   "01"
                                   "12"
                                   "000000"
                                   "4142"
                                   "000000000000";

TEST_F(Sharp450Base, FileProgramSendsHeaderThenOneBlockOfItsRecord) {
    tEcrPrg& cashier = Prg("tEcrPrgSharp450Cashier");
    SetRows(cashier, {kCashier3});
    const auto blocks = SendBlocks(cashier);
    ASSERT_EQ(blocks.size(), 2u);
    // File code 65 is 41 in hexadecimal. Without a file allocation record the table number, record
    // count and all sixteen field widths are sent as zero.
    EXPECT_EQ(blocks[0], "/HDR1/41"
                         "00"
                         "0000"
                         "000000"
                         "01"
                         "01" +
                             std::string(32, '0'));
    // Four zeros, a count of one record and the flag for the last block come before the record
    // itself.
    EXPECT_EQ(blocks[1], "0000"
                         "01"
                         "01" +
                             kCashier3Image);
}

TEST_F(Sharp450Base, HeaderTakesTheFileAllocationRecordOfItsCode) {
    AddFileAlloc(65, 3, 50, {1, 1, 1, 3});
    tEcrPrg& cashier = Prg("tEcrPrgSharp450Cashier");
    SetRows(cashier, {kCashier3});
    const auto blocks = SendBlocks(cashier);
    ASSERT_FALSE(blocks.empty());
    // Table 3 and 50 records come from the allocation record, 50 being 0032 in hexadecimal. The
    // four widths are followed by zeros for the twelve unused ones. In memory a width is doubled,
    // so 3 bytes become 6 characters.
    EXPECT_EQ(blocks[0], "/HDR1/41"
                         "03"
                         "0032"
                         "000000"
                         "01"
                         "01"
                         "01010103" +
                             std::string(24, '0'));
    auto& base = dynamic_cast<tEcrPrgSharp450&>(cashier);
    EXPECT_EQ(base.FieldWidth[3], 6); // kept in characters
    EXPECT_EQ(base.FirstBlock, 1);
    EXPECT_EQ(base.MaxBlock, 1);
}

TEST_F(Sharp450Base, EmptyTableSendsTheHeaderAlone) {
    tEcrPrg& cashier = Prg("tEcrPrgSharp450Cashier");
    SetRows(cashier, {});
    EXPECT_EQ(SendBlocks(cashier).size(), 1u);
}

TEST_F(Sharp450Base, ARecordThatCannotBeEncodedAbortsTheSend) {
    AddFileAlloc(1, 1, 9, {1, 1, 1, 1, 4});
    tEcrPrg& dept = Prg("tEcrPrgSharp450Dept");
    SetRows(dept, {{{"Dept Code", "1"}, {"Price", "1e30"}}});
    ScriptedMessages boxes;
    // The message has to be scripted before sending, since the price 1e30 cannot be converted and
    // the box opens during SendBlocks.
    boxes.Expect("Got Exception Converting Data, Aborting");
    EXPECT_EQ(SendBlocks(dept).size(), 1u); // the header, then length 0
    EXPECT_TRUE(boxes.AllAnswered());
}

TEST_F(Sharp450Base, BlocksHoldAThousandCharactersOfRecordsAndFlagTheLast) {
    tEcrPrg& cashier = Prg("tEcrPrgSharp450Cashier");
    EXPECT_EQ(cashier.MaxRecsInBlk(), 35);                         // 1000 div 28
    EXPECT_EQ(Prg("tEcrPrgSharp450ScaleTare").MaxRecsInBlk(), 27); // 1000 div 36
    std::vector<TFieldValues> rows;
    // 70 is exactly two full blocks of 35, the case where the last flag must be set on a full
    // block and no empty block may follow.
    for (int i = 1; i <= 70; ++i)
        rows.push_back({{"Cashier Num", std::to_string(i)}, {"Code", "1"}});
    SetRows(cashier, rows);
    const auto blocks = SendBlocks(cashier);
    ASSERT_EQ(blocks.size(), 3u); // header, 35 + 35: the second block is the last
    EXPECT_EQ(blocks[1].substr(0, 8), "0000"
                                      "23"
                                      "00");
    EXPECT_EQ(blocks[1].size(), 8u + 35 * 28);
    EXPECT_EQ(blocks[2].substr(0, 8), "0000"
                                      "23"
                                      "01");
    // Records begin after the 8 characters of prefix. The second block goes on with cashier 36, so
    // no record is repeated or lost between blocks.
    EXPECT_EQ(blocks[1].substr(8, 2), "01");
    EXPECT_EQ(blocks[2].substr(8, 2), "36");
}

TEST_F(Sharp450Base, RamProgramBlocksCarryTheirByteOffsetAndCount) {
    tEcrPrg& tares = Prg("tEcrPrgSharp450ScaleTare");
    std::vector<TFieldValues> rows(60, TFieldValues{{"Tare 1", "1.25"}});
    SetRows(tares, rows);
    const auto blocks = SendBlocks(tares);
    ASSERT_EQ(blocks.size(), 4u); // header, 27, 27, 6
    // A RAM header has 00 as its file code, then DA, and zeros up to the same length as a file
    // header.
    EXPECT_EQ(blocks[0], "/HDR1/00DA" + std::string(46, '0'));
    EXPECT_EQ(blocks[1].substr(0, 10), "0000"
                                       "01E6"
                                       "00"); // 27 x 36 / 2 = 486 bytes
    EXPECT_EQ(blocks[2].substr(0, 10), "01E6"
                                       "01E6"
                                       "00");
    EXPECT_EQ(blocks[3].substr(0, 10), "03CC"
                                       "006C"
                                       "01"); // third data block at byte 972
    EXPECT_EQ(blocks[3].size(), 10u + 6 * 36);
    // The value 1.25 is sent as 0125, with two decimals and no point.
    EXPECT_EQ(blocks[1].substr(10, 4), "0125");
}

TEST_F(Sharp450Base, ReceivedBlocksAreSplitIntoRecordsFromCharacterTen) {
    tEcrPrg& cashier = Prg("tEcrPrgSharp450Cashier");
    const std::string second = "05"
                               "02"
                               "07"
                               "000000"
                               "5A" +
                               std::string(14, '0');
    // The header must come first, as it brings the table number and the widths. Two images of 28
    // characters then give two rows, and the last width of 8 bytes is kept as 16 characters.
    Receive(cashier, {ReceivedHeader(65, 3, 2, {1, 1, 1, 3, 8}), ReceivedData(2, kCashier3Image + second)});
    TTable& t = cashier.OpenPrgTable();
    EXPECT_EQ(Rows(t, {"Cashier Num", "Drawer Open", "Code", "Descriptor"}),
              (std::vector<std::string>{"3|1|12|AB", "5|2|7|Z"}));
    auto& base = dynamic_cast<tEcrPrgSharp450&>(cashier);
    EXPECT_EQ(base.TableNumber, 3);
    EXPECT_EQ(base.FieldWidth[4], 16);
}

TEST_F(Sharp450Base, ReceivedBlockOfAPartRecordIsAMismatch) {
    tEcrPrg& cashier = Prg("tEcrPrgSharp450Cashier");
    // 29 characters are not a whole number of 28-character records, so the block is refused with
    // an exception.
    EXPECT_THROW(Receive(cashier, {ReceivedHeader(65, 3, 2, {}), ReceivedData(2, kCashier3Image + "0")}),
                 ERecMismatch);
}

TEST_F(Sharp450Base, ReceivedRamRecordsStartAtCharacterTwelve) {
    tEcrPrg& codes = Prg("tEcrPrgSharp450PBLUCode");
    // The RAM block carries two more characters ahead of its records.
    Receive(codes, {ReceivedHeader(0, 0xE9, 1, {}), ReceivedData(2, "00"
                                                                    "0010"
                                                                    "0099"
                                                                    "0042")});
    TTable& t = codes.OpenPrgTable();
    EXPECT_EQ(Rows(t, {"Start Code", "End Code", "Current Code"}), std::vector<std::string>{"10|99|42"});
}

TEST_F(Sharp450Base, FileAllocationRecordsAreNamedTheFourFiftyWay) {
    tEcrPrg& alloc = Prg("tEcrPrgSharp450FileAlloc");
    EXPECT_EQ(alloc.GetGrdRptForm(), "TFrmEcrPrgSharp450FileAllocQr");
    EXPECT_EQ(alloc.PrgName(), "File Allocations");
    EXPECT_FALSE(alloc.PrgCapSet().Contains(EcrPrgSend));
    // The headers arrive as files 65, 2 and 21 but are listed by file number. The field columns
    // count from 00 and hold bytes, so Field 03 is the fourth width, 3. File 2 has no name and
    // leaves that column empty.
    Receive(alloc, {ReceivedHeader(65, 3, 50, {1, 1, 1, 3}), ReceivedHeader(2, 4, 9, {2}),
                    ReceivedHeader(21, 5, 10, {})});
    TTable& t = alloc.OpenPrgTable();
    EXPECT_EQ(Rows(t, {"File Number", "Table Number", "Table Name", "Records", "Field 03"}),
              (std::vector<std::string>{"2|4||9|0", "21|5|Mix and Match|10|0", "65|3|Cashier|50|3"}));
    EXPECT_EQ(Sharp450FileNumberName(149), "PBLU");
    EXPECT_EQ(Sharp450FileNumberName(33), "Trans. Totalizer");
}

} // namespace
} // namespace ecr::test
