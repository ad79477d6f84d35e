// The department, direct-key, employee, printer and server tables of the 750:
// their constants, the exact record images they send and receive, and the
// rows the append and changes-only department programs choose.
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp750/Sharp750Depts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ecr {
namespace {

using test::FixedClock;
using test::Sharp750ModelTest;
using test::TextImage;
using test::Zeros;

using TRow = test::TFieldValues;

// A row and the record image it is sent as and read back from.
struct ImageCase {
    // Shown by SCOPED_TRACE when a check of this case fails.
    const char* name;
    // Field names and values as text. The check after the receive reads just the fields named
    // here, so a field left out is not compared.
    TRow row;
    // The record alone, without the block's leading count and last-block marks.
    std::string image;
};

// Runs on the RAA1B model, whose blocks hold at most 244 characters of records. A data block
// begins with 0000, then the number of records in two digits, then 01 if it is the last block or
// 00 if more follow.
class DeptsTest : public Sharp750ModelTest<tEcrSharp750RAA1B> {
protected:
    // Each case's row sent alone: one data block holding its image of `recordSize`
    // characters; the image received back gives the row again (the one row when `oneRow`).
    void ExpectImages(tEcrPrgSharp750& prg, const std::vector<ImageCase>& cases, size_t recordSize,
                      bool oneRow = false) {
        for (const ImageCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Checks the literal in the test itself first. An image of the wrong length is
            // reported as such and not as a failure of the program.
            ASSERT_EQ(c.image.size(), recordSize);
            SetRows(prg, {c.row});
            const std::vector<std::string> blocks = SendBlocks(prg);
            // The header comes first and the single row needs one data block, so blocks[1] holds
            // the record.
            ASSERT_EQ(blocks.size(), 2u);
            EXPECT_EQ(blocks[1], "0000"
                                 "01"
                                 "01" +
                                     c.image);
            // The image is fed back as received data, which tests the decoding against the same
            // literal as the encoding.
            ReceiveRecords(prg, c.image);
            TTable& t = prg.OpenPrgTable();
            if (oneRow) {
                ASSERT_EQ(t.RecordCount(), 1);
            }
            // Reading back under the row's own field names makes the two lists directly
            // comparable, values as text.
            EXPECT_EQ(ReadFields(t, c.row), c.row);
        }
    }
};

// ---- constants ---------------------------------------------------------------

struct ConstCase {
    // The class name, by which both models are asked for the program. It is also what ClassName
    // must return.
    const char* cls;
    const char* prgName;
    int prgCode;
    // What the program can be used for. The program lists tested further down follow from this
    // set.
    tEcrPrgCapSet caps;
    const char* rje;
    // Several programs may name the same table: the append and changes-only programs work on the
    // department table, and the server append on the server table.
    const char* tableName;
    // Characters in one record image, two for each byte.
    int recSize;
    // How many whole records fit into a block of 244 and of 392 characters. With records of 64
    // that is 244 / 64 = 3 and 392 / 64 = 6; with 48 it is 5 and 8.
    int maxAt244, maxAt392;
    const char* form;
    const char* detail;
    const char* listing;
};

// The three department programs agree in table, record size and forms, and differ in name,
// capabilities and code: 4100 for the whole table, 5100 for the other two. The printer program has
// no capabilities and a record size of 0, as it has no record image.
const ConstCase kConstants[] = {
    {"tEcrPrgSharp750Dept",
     "Department",
     1,
     {EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll},
     "4100",
     "tEcrPrgSharp750Dept",
     64,
     3,
     6,
     "TFrmEcrPrgSharp750DeptGrd",
     "TfrmEcrPrgSharp750Dept",
     "TfrmEcrPrgSharp750DeptQr"},
    {"tEcrPrgSharp750DeptAppend",
     "Dept Append",
     1,
     {EcrPrgSend},
     "5100",
     "tEcrPrgSharp750Dept",
     64,
     3,
     6,
     "TFrmEcrPrgSharp750DeptGrd",
     "TfrmEcrPrgSharp750Dept",
     "TfrmEcrPrgSharp750DeptQr"},
    {"tEcrPrgSharp750DeptCO",
     "Dept. Changes Only",
     1,
     {EcrPrgSend, EcrPrgNotSendAll},
     "5100",
     "tEcrPrgSharp750Dept",
     64,
     3,
     6,
     "TFrmEcrPrgSharp750DeptGrd",
     "TfrmEcrPrgSharp750Dept",
     "TfrmEcrPrgSharp750DeptQr"},
    {"tEcrPrgSharp750DirectKey",
     "Direct Key",
     179,
     {EcrPrgSend, EcrPrgReceive, EcrPrgMaint},
     "4219",
     "tEcrPrgSharp750DirectKey",
     32,
     7,
     12,
     "TFrmEcrPrgMntGrd",
     "TFrmEcrPrgSharp750DirectKey",
     "TfrmEcrPrgSharp750DirectKeyQr"},
    {"tEcrPrgSharp750Employee",
     "Employee",
     91,
     {EcrPrgSend, EcrPrgReceive, EcrPrgMaint},
     "",
     "tEcrPrgSharp750Employee",
     48,
     5,
     8,
     "TFrmEcrPrgMntGrd",
     "TFrmEcrPrgSharp750Employee",
     "TfrmEcrPrgSharp750EmployeeQr"},
    {"tEcrPrgSharp750Prntr",
     "Printer Programming",
     0,
     {},
     "",
     "EcrPrgSharp750Printer",
     0,
     0,
     0,
     "TFrmEcrPrgSharp750Prntr",
     "",
     ""},
    {"tEcrPrgSharp750Server",
     "Server",
     81,
     {EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll},
     "",
     "tEcrPrgSharp750Server",
     72,
     3,
     5,
     "TFrmEcrPrgMntGrd",
     "TFrmEcrPrgSharp750Server",
     "TFrmEcrPrgSharp750ServerQr"},
    {"tEcrPrgSharp750ServerAppend",
     "Server Append",
     81,
     {EcrPrgSend},
     "",
     "tEcrPrgSharp750Server",
     72,
     3,
     5,
     "TFrmEcrPrgMntGrd",
     "TFrmEcrPrgSharp750Server",
     "TFrmEcrPrgSharp750ServerQr"},
};

TEST_F(DeptsTest, ConstantsOfEachClassUnderBothBlockLimits) {
    // A second model with the larger block limit. The same class is looked up in both, so the
    // record count per block can be seen to depend on the model while the record size stays the
    // same.
    tEcrSharp750RAC1A wide;
    for (const ConstCase& c : kConstants) {
        SCOPED_TRACE(c.cls);
        tEcrPrgSharp750& prg = Prg(c.cls);
        EXPECT_EQ(prg.ClassName(), c.cls);
        EXPECT_EQ(prg.PrgName(), c.prgName);
        EXPECT_EQ(prg.PrgCode(), c.prgCode);
        // Compared inside EXPECT_TRUE, so a failure tells no more than that the sets differ. The
        // trace names the class.
        EXPECT_TRUE(prg.PrgCapSet() == c.caps);
        EXPECT_EQ(prg.GetPrgRjeCode(), c.rje);
        EXPECT_EQ(prg.TableName(), c.tableName);
        EXPECT_EQ(prg.PrgRecSize(), c.recSize);
        EXPECT_EQ(prg.MaxRecsInBlk(), c.maxAt244);
        EXPECT_EQ(prg.GetFormClass(), c.form);
        EXPECT_EQ(prg.GetDetailForm(), c.detail);
        EXPECT_EQ(prg.GetGrdRptForm(), c.listing);
        EXPECT_EQ(prg.GetDfltNumRecs(), 1);
        EXPECT_TRUE(prg.GetPtrnStr().empty());
        EXPECT_FALSE(prg.HasExtraFieldWidth());
        tEcrPrg* onWide = wide.FindPrgByClass(c.cls);
        ASSERT_NE(onWide, nullptr);
        EXPECT_EQ(onWide->MaxRecsInBlk(), c.maxAt392);
    }
    EXPECT_EQ(Prg("tEcrPrgSharp750Dept").Opts[9], 176);
    EXPECT_EQ(Prg("tEcrPrgSharp750DirectKey").Opts[9], 0);
}

TEST_F(DeptsTest, ProgramListsOfTheModel) {
    std::vector<std::string> send, sendAll, save, maint;
    model->PrgsToSend(send);
    model->PrgsToSendAll(sendAll);
    model->PrgsToSave(save);
    model->PrgsToMaint(maint);
    // The lists hold the programs' display names, not their class names.
    auto has = [](const std::vector<std::string>& list, const char* name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    struct ListCase {
        const char* name;
        bool send, sendAll, save, maint;
    };
    // Send and Maint follow the capabilities of the same name, and Receive puts a program on the
    // save list. EcrPrgNotSendAll takes a program off the send-all list: Department and Server are
    // missing there, and their append programs are on it instead.
    const ListCase cases[] = {
        {"Department", true, false, true, true},
        {"Dept Append", true, true, false, false},
        {"Dept. Changes Only", true, false, false, false},
        {"Direct Key", true, true, true, true},
        {"Employee", true, true, true, true},
        {"Printer Programming", false, false, false, false},
        {"Server", true, false, true, true},
        {"Server Append", true, true, false, false},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(has(send, c.name), c.send);
        EXPECT_EQ(has(sendAll, c.name), c.sendAll);
        EXPECT_EQ(has(save, c.name), c.save);
        EXPECT_EQ(has(maint, c.name), c.maint);
    }
    // RAC1B has no server append.
    tEcrSharp750RAC1B rac1b;
    // The null result below is meaningful only if the server table itself exists in this model, so
    // that is checked first.
    EXPECT_NE(rac1b.FindPrgByClass("tEcrPrgSharp750Server"), nullptr);
    EXPECT_EQ(rac1b.FindPrgByClass("tEcrPrgSharp750ServerAppend"), nullptr);
}

// Every class's new table holds one record: the decoding of an all-"0" image
// (the printer table, which has no image, none).
TEST_F(DeptsTest, NewTablesHoldTheBlankRecord) {
    // The seconds are not zero, so the expected stamp of 09:29:00 shows both the step back by a
    // minute and the dropped seconds.
    FixedClock clock(EncodeDate(2024, 3, 1) + EncodeTime(9, 30, 15));
    struct NewCase {
        const char* cls;
        TRow row;
    };
    // A direct key decoded from zeros is a PLU key, Key Type 2, because neither the department
    // mark FE nor the unused mark FF0000 is present. Its Number is 1 because that comes from the
    // record's place and not from the image.
    const std::vector<NewCase> cases = {
        {"tEcrPrgSharp750Dept", {{"Dept Num", "0"}, {"Descriptor", ""}, {"Price", "0"}, {"Sign", "False"}}},
        {"tEcrPrgSharp750DirectKey",
         {{"Number", "1"}, {"Key Pos", "0"}, {"Key Type", "2"}, {"Level1", "0"}, {"Level5", "0"}}},
        {"tEcrPrgSharp750Employee", {{"Employee Code", "0"}, {"Name", ""}, {"Location 4", "0"}}},
        {"tEcrPrgSharp750Server",
         {{"Server Code", "0"}, {"Net Sales", "0"}, {"Reg", "False"}, {"Server Name", ""}}},
    };
    for (const NewCase& c : cases) {
        SCOPED_TRACE(c.cls);
        // Nothing has been stored in this table before, so opening it creates it along with its
        // first record.
        TTable& t = Prg(c.cls).OpenPrgTable();
        ASSERT_EQ(t.RecordCount(), 1);
        t.First();
        EXPECT_EQ(ReadFields(t, c.row), c.row);
    }
    TTable& dept = Prg("tEcrPrgSharp750Dept").OpenPrgTable();
    EXPECT_EQ(dept.FieldByName("DtAdded").AsDateTime(), EncodeDate(2024, 3, 1) + EncodeTime(9, 29, 0));
    EXPECT_EQ(Prg("tEcrPrgSharp750Prntr").OpenPrgTable().RecordCount(), 0);
}

TEST_F(DeptsTest, PrinterTableDefinition) {
    TTable& t = Prg("tEcrPrgSharp750Prntr").OpenPrgTable();
    EXPECT_TRUE(t.TableName() == "Default.EcrPrgSharp750Printer.DB") << t.TableName();
    const std::vector<std::pair<std::string, TFieldType>> fields = {{"Printer Name", ftString},
                                                                    {"Printer Type", ftString},
                                                                    {"Auto Cutter", ftString},
                                                                    {"Paper Sheet", ftString},
                                                                    {"Tray ST Feed#", ftSmallint}};
    // Must hold before the loop, which uses the table's field number as an index into the expected
    // list.
    ASSERT_EQ(t.FieldCount(), static_cast<int>(fields.size()));
    for (int i = 0; i < t.FieldCount(); ++i) {
        EXPECT_EQ(t.Fields(i).FieldName(), fields[static_cast<size_t>(i)].first);
        EXPECT_EQ(t.Fields(i).DataType(), fields[static_cast<size_t>(i)].second);
    }
    EXPECT_EQ(t.FieldByName("Paper Sheet").Size(), 15);
    SetRows(Prg("tEcrPrgSharp750Prntr"), {{{"Printer Name", "EPSON TM-T85"}, {"Tray ST Feed#", "3"}}});
    // A second row with the same name can be appended and filled. The duplicate key is refused
    // when it is posted.
    t.Append();
    t.FieldByName("Printer Name").SetAsString("EPSON TM-T85");
    EXPECT_THROW(t.Post(), Exception); // the name is the key
    // The refused row is still open after the exception. Cancel discards it and returns the table
    // to browsing.
    t.Cancel();
}

// ---- department images -------------------------------------------------------

const TRow kBeer = {{"Dept Num", "12"},
                    {"Descriptor", "BEER"},
                    {"Price", "1.5"},
                    {"Sign", "True"},
                    {"Tare Table Num", "3"},
                    {"Scale Entry", "2"},
                    {"Dept Type", "1"},
                    {"Item VP", "True"},
                    {"Amt Entry Type", "3"},
                    {"Enabled Item1", "True"},
                    {"Enabled Item2", "False"},
                    {"Enabled Item3", "True"},
                    {"Enabled Item8", "False"},
                    {"Enabled Item9", "True"},
                    {"Enabled Item Percent", "True"},
                    {"Taxable1", "True"},
                    {"Taxable2", "False"},
                    {"Taxable4", "True"},
                    {"HALO", "50"},
                    {"LALO", "5"},
                    {"Server Grp Num", "7"},
                    {"Group", "99"},
                    {"Output KP Num 1", "2"},
                    {"Output KP Num 2", "5"},
                    {"CHIT Receipt", "True"},
                    {"Modified Output", "False"},
                    {"CVM CTRL CHAR", "255"}};

const std::vector<ImageCase>& DeptCases() {
    // Each image is built in the record's order: 32 characters of numbers and flags, then 32 for a
    // descriptor of 16 characters. In the first case amount entry 3, type 1 shifted by two bits to
    // 4, and item VP 80 add up to 87. Taxable 1 and 4 give 09, and the sign bit makes it 89. The
    // price 1.5 becomes 150 hundredths.
    static const std::vector<ImageCase> cases = {
        {"every field", kBeer,
         "12"       // number
         "87"       // amount entry 3, type 1 (bits 2-3), item VP (bit 7)
         "23"       // tare 3, scale entry 2 (bits 4-5)
         "05"       // enabled items 1 and 3
         "03"       // enabled item 9, enabled item percent
         "89"       // taxable 1 and 4, sign (bit 7)
         "50050799" // HALO, LALO, server group, group
         "25"       // output KP 1 high nibble, KP 2 low nibble
         "01"       // CHIT receipt
         "FF"       // CVM control character
         "000150" + // price in hundredths
             TextImage("BEER", 32)},
        {"blank but the number",
         {{"Dept Num", "1"}, {"Descriptor", ""}, {"Price", "0"}, {"Sign", "False"}, {"Item VP", "False"}},
         "01" + Zeros(62)},
        {"modified output, a full descriptor",
         {{"Dept Num", "99"},
          {"Descriptor", "ABCDEFGHIJKLMNOP"},
          {"Price", "9999.99"},
          {"Modified Output", "True"},
          {"Enabled Item8", "True"}},
         "99"
         "00"
         "00"
         "80"
         "00"
         "00"
         "00000000"
         "00"
         "02"
         "00"
         "999999" +
             TextImage("ABCDEFGHIJKLMNOP", 32)},
    };
    return cases;
}

TEST_F(DeptsTest, DepartmentImagesSentAndReceived) {
    tEcrPrgSharp750& dept = Prg("tEcrPrgSharp750Dept");
    // The last argument also requires that the received department be the table's one row.
    ExpectImages(dept, DeptCases(), 64, true);
}

TEST_F(DeptsTest, DepartmentBitsOutsideTheirFieldStopTheSend) {
    tEcrPrgSharp750& dept = Prg("tEcrPrgSharp750Dept");
    // Each value is one step beyond its place. Amount entry has two bits, so 4 would run into the
    // type; a printer number has one hex digit, so 16 does not fit; 10000 is 1000000 hundredths,
    // seven digits for six; department 100 has three digits for two.
    for (const TRow& bad : std::vector<TRow>{{{"Amt Entry Type", "4"}},
                                             {{"Output KP Num 1", "16"}},
                                             {{"Price", "10000"}},
                                             {{"Dept Num", "100"}}}) {
        SCOPED_TRACE(bad[0].first);
        TRow row = {{"Dept Num", "1"}};
        // The case supplies its own number here, so the default one is removed and the field is
        // not set twice.
        if (bad[0].first == "Dept Num")
            row.clear();
        row.push_back(bad[0]);
        SetRows(dept, {row});
        test::ScriptedMessages boxes;
        // The message box is answered by the script. The text must match what the failed
        // conversion shows.
        boxes.Expect("Got Exception Converting Data, Aborting");
        // The header has been produced before the rows are converted, so it is the one block left
        // when the first row fails.
        EXPECT_EQ(SendBlocks(dept).size(), 1u); // the header only
        EXPECT_TRUE(boxes.AllAnswered());
    }
}

// The descriptor's width follows the file's fifth field width: from the
// file-allocation row before a send, from the received header on a receive.
TEST_F(DeptsTest, DescriptorWidthFollowsTheRegister) {
    // One width for each of the 48 fields. The fifth, index 4, belongs to the descriptor and is
    // set to 12 characters.
    std::vector<int> widths(48, 1);
    widths[4] = 12;
    AddFileAlloc(*model, 1, 1, 200, 2, 40, widths);
    tEcrPrgSharp750& dept = Prg("tEcrPrgSharp750Dept");
    SetRows(dept, {{{"Dept Num", "3"}, {"Descriptor", "ABCDEFGHIJKL"}}});
    const std::vector<std::string> blocks = SendBlocks(dept);
    ASSERT_EQ(blocks.size(), 2u);
    // Two hex digits per character turn 12 into 24. The record shrinks from 64 to 32 + 24 = 56,
    // and four such records fit into a block instead of three.
    EXPECT_EQ(dept.FieldWidth[4], 24);
    EXPECT_EQ(dept.PrgRecSize(), 56);
    EXPECT_EQ(dept.MaxRecsInBlk(), 244 / 56);
    // The block carries one record of the shorter kind: 2 characters of number, 30 of zeros and 24
    // of descriptor.
    EXPECT_EQ(blocks[1], "0000"
                         "01"
                         "01"
                         "03" +
                             Zeros(30) + TextImage("ABCDEFGHIJKL", 24));

    // A received header brings the register's width in the same way.
    dept.FieldWidth[4] = 32;
    // The width has been put back to 32 first, so the 24 expected later must come from this
    // header. The 48 field widths are its last 96 characters: four of 00, then 0C, which is 12,
    // then 43 more of 00.
    std::string header = "S1/HDR1/"
                         "01"
                         "01"
                         "0003"
                         "000000"
                         "01"
                         "03"
                         "00"
                         "00"
                         "00"
                         "00"
                         "0C" +
                         Zeros(2 * 43);
    tEcrBuf buf = MakeEcrBuf(header);
    TTable& t = dept.OpenPrgTable();
    t.EmptyTable();
    // Block 1 is the header and data blocks count from 2. BufToTbl is called directly here, so the
    // counter and the length must be set by hand beforehand.
    dept.BlkCnt = 1;
    dept.BlkLen = static_cast<int>(header.size());
    dept.BufToTbl(t, buf);
    // A header changes the widths and adds no row.
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(dept.FieldWidth[4], 24);
    EXPECT_EQ(dept.PrgRecSize(), 56);
    // 112 characters make two records only at the new length of 56. At 64 the second department
    // would start in the wrong place.
    ReceiveRecords(
        dept, "07" + Zeros(30) + TextImage("SODA", 24) + "08" + Zeros(30) + TextImage("ABCDEFGHIJKL", 24), 2,
        false);
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "SODA");
    t.Next();
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "ABCDEFGHIJKL");
}

// Received rows are stamped one minute before the receive, seconds dropped.
TEST_F(DeptsTest, ReceivedDepartmentsAreStampedAMinuteEarlier) {
    // A receive time and the stamp its rows must carry.
    struct StampCase {
        TDateTime now, stamp;
    };
    // The second and third cases step back over midnight, the third into 29 February. In the last
    // one 8:15:59.999 gives 8:14:00, so the seconds are cut off before the minute is taken away
    // and are not rounded up.
    const StampCase cases[] = {
        {EncodeDate(2024, 5, 2) + EncodeTime(14, 0, 37), EncodeDate(2024, 5, 2) + EncodeTime(13, 59, 0)},
        {EncodeDate(2024, 5, 2) + EncodeTime(0, 0, 20), EncodeDate(2024, 5, 1) + EncodeTime(23, 59, 0)},
        {EncodeDate(2024, 3, 1) + EncodeTime(0, 0, 0), EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 0)},
        {EncodeDate(2024, 5, 2) + EncodeTime(8, 15, 59, 999), EncodeDate(2024, 5, 2) + EncodeTime(8, 14, 0)},
    };
    tEcrPrgSharp750& dept = Prg("tEcrPrgSharp750Dept");
    for (const StampCase& c : cases) {
        SCOPED_TRACE(FormatDateTime("yyyy-mm-dd hh:nn:ss", c.now));
        // The calculation is checked by itself, then through a receive under a clock fixed at the
        // same time.
        EXPECT_EQ(DeptReceiveStamp(c.now), c.stamp);
        FixedClock clock(c.now);
        ReceiveRecords(dept, "05" + Zeros(62));
        TTable& t = dept.OpenPrgTable();
        EXPECT_EQ(t.FieldByName("DtModified").AsDateTime(), c.stamp);
        EXPECT_EQ(t.FieldByName("DtAdded").AsDateTime(), c.stamp);
        EXPECT_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
    }
}

// ---- append and changes only -------------------------------------------------

class DeptSendTest : public DeptsTest {
protected:
    // The base is set up first because Prg looks the programs up in its model. All three work on
    // one table, so rows received or edited through dept are what append and co send.
    void SetUp() override {
        DeptsTest::SetUp();
        dept = &Prg("tEcrPrgSharp750Dept");
        append = &Prg("tEcrPrgSharp750DeptAppend");
        co = &Prg("tEcrPrgSharp750DeptCO");
    }
    // Department num with all else zero, 64 characters in all. Meant for numbers of one or two
    // digits; a third digit would make the record too long.
    std::string Record(int num) { return (num < 10 ? "0" : "") + std::to_string(num) + Zeros(62); }
    // Receives departments 1..n through the work file, as a program receive does.
    void ReceiveThroughWorkFile(int n) {
        // A receive as it is stored: the header, the data blocks, the block count, and then the
        // transfer to the table. The count is written after the last block and before the table is
        // filled.
        TWorkFile wf(root / "receive.ECR");
        wf.Rewrite();
        // The fifth field width is 10 in hex, 16 characters, which keeps the record at 64. That is
        // the length used to cut the blocks below.
        wf.AppendBlock("S1/HDR1/"
                       "01"
                       "01"
                       "0003"
                       "000000"
                       "01"
                       "03"
                       "00000000"
                       "10" +
                       Zeros(2 * 43));
        std::string records;
        for (int i = 1; i <= n; ++i)
            records += Record(i);
        // Three records to a block, the most that fit. For eight departments the blocks hold 3, 3
        // and 2; substr stops at the end of the text, so a short last block needs no special case.
        for (size_t at = 0; at < records.size(); at += 3 * 64)
            wf.AppendBlock("S100000101" + records.substr(at, 3 * 64) + "4AC");
        wf.WriteCount();
        dept->WorkFileToTbl(wf);
    }
    // Marks departments as edited now, as the forms do on posting.
    void Edit(std::initializer_list<int> nums) {
        // The caller moves the clock forward before calling this. The new stamp must be later than
        // the last transfer, or Changes Only has no reason to choose the row. An unknown number
        // ends the helper but not the calling test, as ASSERT returns only from its own function.
        TTable& t = dept->OpenPrgTable();
        for (int num : nums) {
            ASSERT_TRUE(t.Locate("Dept Num", {TVariant(num)}, {}));
            t.Edit();
            t.FieldByName("DtModified").SetAsDateTime(Now());
            t.Post();
        }
    }
    // Goes through TblToWorkFile as a program send does, then reads the stored blocks back until
    // there are no more. The header is the first of them and begins with /HDR1/, without the S1
    // that stands before a received one.
    std::vector<std::string> SendThroughWorkFile(tEcrPrg& prg) {
        TWorkFile wf(root / "send.ECR");
        prg.TblToWorkFile(wf);
        std::vector<std::string> blocks;
        wf.Reset();
        std::string block;
        while (wf.ReadBlock(block))
            blocks.push_back(block);
        wf.CloseRead();
        return blocks;
    }

    // The half minute puts the stamps of received rows at 09:59:00, well before the first edit or
    // send of a test.
    FixedClock clock{EncodeDate(2024, 6, 3) + EncodeTime(10, 0, 30)};
    tEcrPrgSharp750 *dept = nullptr, *append = nullptr, *co = nullptr;
};

TEST_F(DeptSendTest, ChangesOnlyAfterAReceiveSendsOneEmptyLastBlock) {
    ReceiveThroughWorkFile(5);
    EXPECT_EQ(dept->OpenPrgTable().RecordCount(), 5);
    // One minute, as a day has 1440. The send then has a time of its own, later than the receive.
    clock.now += 1.0 / 1440;
    const std::vector<std::string> blocks = SendThroughWorkFile(*co);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].substr(0, 6), "/HDR1/");
    // 24 characters of heading and 48 field widths of two characters each.
    EXPECT_EQ(blocks[0].size(), 120u);
    // With rows in the table and none chosen, a data block is still sent, with a count of 00 and
    // the last-block mark.
    EXPECT_EQ(blocks[1], "0000"
                         "00"
                         "01");
}

TEST_F(DeptSendTest, ChangesOnlySendsTheEditedRowsUntilTheyAreSent) {
    ReceiveThroughWorkFile(8);
    clock.now += 1.0 / 1440;
    // One row out of eight, in the middle of the table, so choosing by position instead of by
    // stamp would show.
    Edit({6});
    std::vector<std::string> blocks = SendThroughWorkFile(*co);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1], "0000"
                         "01"
                         "01" +
                             Record(6));

    // Sent: not chosen again until edited again.
    clock.now += 1.0 / 1440;
    // Department 6 still has the stamp of its edit, but the send before this one was later, so it
    // is no longer a change.
    blocks = SendThroughWorkFile(*co);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1], "0000"
                         "00"
                         "01");

    // A block takes at most MaxRecsInBlk (3) chosen rows; unchosen rows are
    // passed over without counting.
    clock.now += 1.0 / 1440;
    // Row 2 lies between chosen rows and must not use up a place: the first block holds 1, 3 and 4
    // and is marked as not the last, the second holds 5 and 8. Department 6, sent earlier, stays
    // out.
    Edit({1, 3, 4, 5, 8});
    blocks = SendThroughWorkFile(*co);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1], "0000"
                         "03"
                         "00" +
                             Record(1) + Record(3) + Record(4));
    EXPECT_EQ(blocks[2], "0000"
                         "02"
                         "01" +
                             Record(5) + Record(8));
}

// Every program that sends or receives the table resets what Changes Only sends.
TEST_F(DeptSendTest, ChangesOnlyCountsTheOtherProgramsTransfers) {
    // The same rows serve both passes of the loop. Department 2 is edited again in each, so the
    // second pass tests the append program by itself and does not rest on what dept sent.
    ReceiveThroughWorkFile(2);
    for (tEcrPrgSharp750* other : {dept, append}) {
        SCOPED_TRACE(other->PrgName());
        clock.now += 1.0 / 1440;
        Edit({2});
        clock.now += 1.0 / 1440;
        // Both rows go out although one was edited, because these two programs do not choose by
        // stamp.
        const std::vector<std::string> whole = SendThroughWorkFile(*other);
        ASSERT_EQ(whole.size(), 2u);
        EXPECT_EQ(whole[1], "0000"
                            "02"
                            "01" +
                                Record(1) + Record(2));
        clock.now += 1.0 / 1440;
        // The edit is older than the transfer by the other program, so Changes Only finds nothing.
        // If it remembered its own sends alone, department 2 would appear here.
        const std::vector<std::string> changed = SendThroughWorkFile(*co);
        ASSERT_EQ(changed.size(), 2u);
        EXPECT_EQ(changed[1], "0000"
                              "00"
                              "01");
    }
}

TEST_F(DeptSendTest, AppendSendsWhatTheWholeTableSends) {
    ReceiveThroughWorkFile(7);
    // A fifth width of 16 characters leaves the record at 64, so three records still go into a
    // block.
    std::vector<int> widths(48, 0);
    widths[4] = 16;
    AddFileAlloc(*model, 1, 1, 99, 2, 40, widths); // both headers from the register's row
    EXPECT_EQ(SendBlocks(*append), SendBlocks(*dept));
    const std::vector<std::string> blocks = SendBlocks(*append);
    // Seven rows make three data blocks of 3, 3 and 1 behind the header.
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[3], "0000"
                         "01"
                         "01" +
                             Record(7));
}

TEST_F(DeptSendTest, ChangesOnlyOnAnEmptyTableSendsOnlyTheHeader) {
    // No rows at all differs from no changed rows: here even the empty last block is absent.
    SetRows(*dept, {});
    EXPECT_EQ(SendBlocks(*co).size(), 1u);
}

TEST_F(DeptSendTest, ChangesOnlyConversionErrorEndsTheSend) {
    // The stamp of 2030 lies far after the clock's 2024, which makes sure the row is chosen and
    // its conversion tried. Amount entry 9 does not fit into two bits, so the conversion fails.
    SetRows(*dept, {{{"Dept Num", "1"}, {"Amt Entry Type", "9"}, {"DtModified", "1/1/2030"}}});
    test::ScriptedMessages boxes;
    boxes.Expect("Got Exception Converting Data, Aborting");
    EXPECT_EQ(SendBlocks(*co).size(), 1u);
    EXPECT_TRUE(boxes.AllAnswered());
}

// ---- direct keys -------------------------------------------------------------

const std::string kFreeLevel = "FF0000";

TEST_F(DeptsTest, DirectKeyImagesSentAndReceived) {
    // Unlike ImageCase this has a separate row for the result, because some keys do not come back
    // as they were sent.
    struct KeyCase {
        const char* name;
        TRow row;
        std::string image;
        TRow readBack; // empty: the row itself
    };
    // An image is the position in two hex digits, 26 as 1A, and five levels of six characters. The
    // first level tells the kind: FE and the number for a department, FF0000 for an unused key,
    // otherwise a PLU code. Later levels of 0 are sent as FF0000. When the first level is unused,
    // a second level of 55 is sent but reads back as 0.
    const std::vector<KeyCase> cases = {
        {"department key",
         {{"Key Pos", "5"}, {"Key Type", "1"}, {"Level1", "7"}, {"Level2", "0"}},
         "05"
         "FE0007" +
             kFreeLevel + kFreeLevel + kFreeLevel + kFreeLevel,
         {}},
        {"PLU key, one level",
         {{"Key Pos", "26"}, {"Key Type", "2"}, {"Level1", "1234"}, {"Level2", "0"}, {"Level5", "0"}},
         "1A"
         "001234" +
             kFreeLevel + kFreeLevel + kFreeLevel + kFreeLevel,
         {}},
        {"PLU key, five levels",
         {{"Key Pos", "255"},
          {"Key Type", "2"},
          {"Level1", "1"},
          {"Level2", "20"},
          {"Level3", "300"},
          {"Level4", "4000"},
          {"Level5", "999999"}},
         "FF"
         "000001"
         "000020"
         "000300"
         "004000"
         "999999",
         {}},
        {"unused key",
         {{"Key Pos", "9"}, {"Key Type", "0"}, {"Level1", "0"}},
         "09" + kFreeLevel + kFreeLevel + kFreeLevel + kFreeLevel + kFreeLevel,
         {}},
        {"PLU key whose first level is 0 reads back unused",
         {{"Key Pos", "3"}, {"Key Type", "2"}, {"Level1", "0"}, {"Level2", "55"}},
         "03" + kFreeLevel + "000055" + kFreeLevel + kFreeLevel + kFreeLevel,
         {{"Key Pos", "3"}, {"Key Type", "0"}, {"Level1", "0"}, {"Level2", "0"}}},
        {"a type without a shape writes only its position",
         {{"Key Pos", "17"}, {"Key Type", "3"}, {"Level1", "12"}},
         "11" + Zeros(30),
         {{"Key Pos", "17"}, {"Key Type", "2"}, {"Level1", "0"}}},
    };
    tEcrPrgSharp750& keys = Prg("tEcrPrgSharp750DirectKey");
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.image.size(), 32u);
        TRow row = c.row;
        // Number is no part of the image. It is added to fill the table and is kept out of the
        // case's row, so each image describes the key alone.
        row.emplace_back("Number", "1");
        SetRows(keys, {row});
        const std::vector<std::string> blocks = SendBlocks(keys);
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[1], "0000"
                             "01"
                             "01" +
                                 c.image);

        ReceiveRecords(keys, c.image);
        TTable& t = keys.OpenPrgTable();
        // An empty readBack means that the key must return unchanged.
        const TRow& expected = c.readBack.empty() ? c.row : c.readBack;
        EXPECT_EQ(ReadFields(t, expected), expected);
        // The first record of the first data block is given number 1.
        EXPECT_EQ(t.FieldByName("Number").AsInteger(), 1);
    }
}

TEST_F(DeptsTest, DirectKeyDepartmentCodeComesBackAsItsLastTwoDigits) {
    tEcrPrgSharp750& keys = Prg("tEcrPrgSharp750DirectKey");
    // Four digits follow the department mark. Of 1234 the last two are kept, which gives
    // department 34.
    ReceiveRecords(keys, "01"
                         "FE1234" +
                             kFreeLevel + kFreeLevel + kFreeLevel + kFreeLevel);
    TTable& t = keys.OpenPrgTable();
    EXPECT_EQ(t.FieldByName("Key Type").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Level1").AsInteger(), 34);
}

// Keys are numbered from the block counter and the block limit, so the
// second block of a 244-character register starts at 8.
TEST_F(DeptsTest, DirectKeysAreNumberedByBlock) {
    tEcrPrgSharp750& keys = Prg("tEcrPrgSharp750DirectKey");
    std::string records;
    // Seven records fill one block of 244 characters: positions 0 to 6 with PLU codes 1 to 7 and
    // zeros for the other levels.
    for (int i = 0; i < 7; ++i)
        records += "0" + std::to_string(i) + "00000" + std::to_string(i + 1) + Zeros(24);
    ReceiveRecords(keys, records, 2);
    // Block 3 is the second data block. The last argument keeps the rows already received, so the
    // table grows to nine. One full block of seven lies before it, so its keys are numbered 8 and
    // 9.
    ReceiveRecords(keys,
                   "20"
                   "000042" +
                       Zeros(24) +
                       "21"
                       "000043" +
                       Zeros(24),
                   3, false);
    TTable& t = keys.OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 9);
    std::vector<int> numbers;
    for (t.First(); !t.Eof(); t.Next())
        numbers.push_back(t.FieldByName("Number").AsInteger());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    t.Last();
    // The position is sent in hex, so 21 means 33, while the PLU code beside it is read as decimal
    // 43.
    EXPECT_EQ(t.FieldByName("Key Pos").AsInteger(), 0x21);
    EXPECT_EQ(t.FieldByName("Level1").AsInteger(), 43);
}

// ---- employees and servers ---------------------------------------------------

TEST_F(DeptsTest, EmployeeImagesSentAndReceived) {
    // The numbers take 32 characters as plain decimal digits, filled with zeros on the left: 40
    // hours become 0040 and employee 7 becomes 0000000007. The name follows in 16 characters, two
    // for each of its eight.
    const std::vector<ImageCase> cases = {
        {"every field",
         {{"Employee Code", "9999999999"},
          {"Name", "SMITH"},
          {"Secret Code", "1234"},
          {"Server Code", "5678"},
          {"Manager Code", "12"},
          {"STD Hours", "40"},
          {"Location 1", "1"},
          {"Location 2", "2"},
          {"Location 3", "3"},
          {"Location 4", "99"}},
         "9999999999"
         "1234"
         "5678"
         "12"
         "0040"
         "01"
         "02"
         "03"
         "99" +
             TextImage("SMITH", 16)},
        {"a full name",
         {{"Employee Code", "7"}, {"Name", "ABCDEFGH"}, {"Secret Code", "0"}},
         "0000000007" + Zeros(22) + TextImage("ABCDEFGH", 16)},
    };
    tEcrPrgSharp750& empl = Prg("tEcrPrgSharp750Employee");
    // oneRow keeps its default, so the number of rows left in the table is not part of this check.
    ExpectImages(empl, cases, 48);
}

TEST_F(DeptsTest, EmployeeNamePaddingAndTooLongCodes) {
    tEcrPrgSharp750& empl = Prg("tEcrPrgSharp750Employee");
    // Code-0 padding of a short name is not kept.
    ReceiveRecords(empl, "0000000001" + Zeros(22) + "4A4F" + Zeros(12));
    EXPECT_EQ(empl.OpenPrgTable().FieldByName("Name").AsString(), "JO");
    // An eleventh digit does not fit the register's field: the send stops.
    SetRows(empl, {{{"Employee Code", "12345678901"}}});
    test::ScriptedMessages boxes;
    boxes.Expect("Got Exception Converting Data, Aborting");
    EXPECT_EQ(SendBlocks(empl).size(), 1u);
    EXPECT_TRUE(boxes.AllAnswered());
}

TEST_F(DeptsTest, ServerImagesSentAndReceived) {
    // Both range starts come before both ends: GLU Start, Drive Start, GLU End, Drive End. Net
    // Sales is in hundredths, so 12.34 is 001234. Compulsory takes two bits: 1 gives 20, 2 gives
    // 40 and 3 gives 60. In the flags Reg is 02 and the clock flag 04. IRC and Terminal Num are in
    // hex, so 10 is 0A and 255 is FF.
    const std::vector<ImageCase> cases = {
        {"every field",
         {{"Server Code", "12"},
          {"Secret Code", "3456"},
          {"Server Name", "ANN"},
          {"Drawer Num", "5"},
          {"Compulsory", "2"},
          {"GLU Start", "100"},
          {"GLU End", "199"},
          {"Drive Start", "200"},
          {"Drive End", "299"},
          {"Net Sales", "12.34"},
          {"Reg", "True"},
          {"Ind Clk Z1", "False"},
          {"IRC", "10"},
          {"Terminal Num", "3"}},
         "0012"
         "3456"
         "05"
         "40"
         "00000100"
         "00000200"
         "00000199"
         "00000299"
         "001234"
         "02"
         "0A"
         "03" +
             TextImage("ANN", 16)},
        {"drive-through compulsory, the clock flag",
         {{"Server Code", "1"},
          {"Compulsory", "1"},
          {"Drawer Num", "7"},
          {"Reg", "False"},
          {"Ind Clk Z1", "True"},
          {"Net Sales", "0.05"}},
         "0001"
         "0000"
         "07"
         "20" +
             Zeros(32) +
             "000005"
             "04"
             "00"
             "00" +
             Zeros(16)},
        {"both compulsory bits",
         {{"Server Code", "2"}, {"Compulsory", "3"}, {"Terminal Num", "255"}},
         "0002"
         "0000"
         "00"
         "60" +
             Zeros(38) +
             "00"
             "00"
             "FF" +
             Zeros(16)},
    };
    tEcrPrgSharp750& server = Prg("tEcrPrgSharp750Server");
    ExpectImages(server, cases, 72);
}

TEST_F(DeptsTest, ServerValuesTooWideForTheirBitsStopTheSend) {
    tEcrPrgSharp750& server = Prg("tEcrPrgSharp750Server");
    // Drawer 7 still fits in the images above and 9 does not. Compulsory has two bits, so 3 is its
    // largest value, and both 4 and 8 are tried. Net sales of 10000 would need seven digits where
    // the record has six.
    for (const TRow& bad : std::vector<TRow>{
             {{"Drawer Num", "9"}}, {{"Compulsory", "4"}}, {{"Compulsory", "8"}}, {{"Net Sales", "10000"}}}) {
        // The value is part of the trace because Compulsory appears in two cases.
        SCOPED_TRACE(bad[0].first + " " + bad[0].second);
        TRow row = {{"Server Code", "1"}, bad[0]};
        SetRows(server, {row});
        test::ScriptedMessages boxes;
        boxes.Expect("Got Exception Converting Data, Aborting");
        // The header alone is left, as with a department that cannot be converted.
        EXPECT_EQ(SendBlocks(server).size(), 1u);
        EXPECT_TRUE(boxes.AllAnswered());
    }
}

TEST_F(DeptsTest, ServerAppendSendsEveryServerRecord) {
    tEcrPrgSharp750& server = Prg("tEcrPrgSharp750Server");
    std::vector<TRow> rows;
    // Four servers are one more than a block of 244 characters holds at 72 each, so the comparison
    // covers a full block and a last one.
    for (int i = 1; i <= 4; ++i)
        rows.push_back({{"Server Code", std::to_string(i)}, {"Server Name", "S" + std::to_string(i)}});
    SetRows(server, rows);
    const std::vector<std::string> whole = SendBlocks(server);
    // The append sends from the server table just filled through server, and its header and data
    // blocks must be identical.
    EXPECT_EQ(SendBlocks(Prg("tEcrPrgSharp750ServerAppend")), whole);
    ASSERT_EQ(whole.size(), 3u);
    // The first eight characters show how the rows were divided: three records with more to
    // follow, then one record in the last block.
    EXPECT_EQ(whole[1].substr(0, 8), "0000"
                                     "03"
                                     "00");
    EXPECT_EQ(whole[2].substr(0, 8), "0000"
                                     "01"
                                     "01");
}

} // namespace
} // namespace ecr
