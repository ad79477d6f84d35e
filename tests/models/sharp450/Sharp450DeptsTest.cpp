/*
 * Tests how departments travel between their table and the register, and how the three send
 * programs choose rows. Rows are put into the table or received as blocks, then sent, and the
 * block text is compared character by character. The full, the append and the changes-only program
 * share one table, and the modification stamp of a row, set against the times of earlier
 * transfers, decides whether changes-only sends it. The widths that the register reports fix the
 * record size, and with it the number of records in a block.
 */
#include "models/sharp450/Sharp450Depts.h"
#include "platform/base/DateTime.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

class Sharp450Depts : public Sharp450Test {
protected:
    void SetUp() override {
        // The base class sets up first, as the file allocation entry is added to what it prepares.
        // Without that entry the record size of 30 used below would have no source: 22 fixed
        // characters plus 4 descriptor bytes at two characters each.
        Sharp450Test::SetUp();
        AddFileAlloc(1, 1, 99, {1, 1, 1, 1, 4}); // descriptor of 4 bytes: 30-character records
    }
    tEcrPrg& Dept() { return Prg("tEcrPrgSharp450Dept"); }
};

const TFieldValues kDept5 = {{"Dept Code", "5"},         {"Group Num", "2"},    {"HALO", "99"},
                             {"Amount Entry Type", "1"}, {"HASH Type", "0"},    {"SIF Type", "0"},
                             {"Item VP", "True"},        {"Taxable 2", "True"}, {"Price", "0"},
                             {"Descriptor", "MEAT"}};

// The data block opens with "0000", the number of records and a flag that is 01 on the last block.
// In the record, "81" joins Item VP (0x80) with amount entry type 1, "02" is the bit of Taxable 2,
// and the descriptor is the hexadecimal code of each letter, M being 4D.
TEST_F(Sharp450Depts, DepartmentEncodesItsFieldsAndFlags) {
    SetRows(Dept(), {kDept5});
    const auto blocks = SendBlocks(Dept());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(Dept().PrgRecSize(), 30);
    EXPECT_EQ(blocks[1], "0000"
                         "01"
                         "01"
                         "05"
                         "02"
                         "99"
                         "81"
                         "02"
                         "00"
                         "00"
                         "00"
                         "000000"
                         "4D454154");
}

// Several fields share a byte: the entry byte is type 3 + HASH type 2 * 4 + SIF type 1 * 16 = 27,
// or 0x1B, and the scale byte is scale entry 2 * 16 + tare table 9 = 0x29. The price is cut and
// not rounded, so 12.349 is sent as 1234 hundredths. Group and HALO were not given and go out as
// 00.
TEST_F(Sharp450Depts, MoreFlagsAndTheTruncatedPrice) {
    SetRows(Dept(), {{{"Dept Code", "12"},
                      {"Amount Entry Type", "3"},
                      {"HASH Type", "2"},
                      {"SIF Type", "1"},
                      {"Taxable 1", "True"},
                      {"Taxable 4", "True"},
                      {"Food Stamp", "True"},
                      {"Sign", "True"},
                      {"Tare Table Num", "9"},
                      {"Scale Entry", "2"},
                      {"Age Limitation", "21"},
                      {"Price", "12.349"},
                      {"Descriptor", "FISH"}}});
    const auto blocks = SendBlocks(Dept());
    // Guards the index below: blocks[0] is the header, and a send that stops early has no
    // blocks[1].
    ASSERT_EQ(blocks.size(), 2u);
    // Bits: 0x1B in the entry byte, 0x99 in the tax byte, 0x29 in the scale byte.
    EXPECT_EQ(blocks[1].substr(8), "12"
                                   "00"
                                   "00"
                                   "1B"
                                   "99"
                                   "00"
                                   "29"
                                   "21"
                                   "001234"
                                   "46495348");
}

TEST_F(Sharp450Depts, RecordSizeFollowsTheWidthsFromFieldFour) {
    auto& dept = dynamic_cast<tEcrPrgSharp450Dept&>(Dept());
    // Clears the widths taken from the file allocation, so that only those set here count. They
    // are in characters: 22 + 24 = 46, and 1000 / 46 gives 21 records. Widths 5 and 15 add 4 + 2
    // for 52, while index 16 adds nothing.
    dept.FieldWidth.fill(0);
    dept.FieldWidth[4] = 24;
    EXPECT_EQ(dept.PrgRecSize(), 46);
    EXPECT_EQ(dept.MaxRecsInBlk(), 21);
    dept.FieldWidth[5] = 4;
    dept.FieldWidth[15] = 2;
    dept.FieldWidth[16] = 50; // beyond the record
    EXPECT_EQ(dept.PrgRecSize(), 52);
}

// Department 5 of group 2, "MEAT" at 1.50, as a register sends it (a four-
// character descriptor).
const char* const kMeatRecord = "05"
                                "02"
                                "99"
                                "81"
                                "02"
                                "00"
                                "00"
                                "00"
                                "000150"
                                "4D454154";

// A received row gets a stamp older than the receive itself, so a changes-only send does not take
// it for an edit.
TEST_F(Sharp450Depts, ReceivedRowsAreStampedAMinuteBeforeTheReceive) {
    Receive(Dept(), {ReceivedHeader(1, 1, 1, {1, 1, 1, 1, 4}), ReceivedData(2, kMeatRecord)});
    TTable& t = Dept().OpenPrgTable();
    EXPECT_EQ(Rows(t, {"Dept Code", "Group Num", "HALO", "Amount Entry Type", "Item VP", "Taxable 2", "Price",
                       "Descriptor"}),
              std::vector<std::string>{"5|2|99|1|True|True|1.5|MEAT"});
    const TDateTime stamp = t.FieldByName("DtModified").AsDateTime();
    EXPECT_LT(stamp, Now());
    // The stamp drops the seconds and goes back a minute, so it can lie almost two minutes in the
    // past. The fixed example shows this: 00:00:30 on 2 January gives 23:59:00 on 1 January,
    // across midnight. One minute is 1 / 1440 of a day.
    EXPECT_GT(stamp, Now() - 2.0 / 1440);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), stamp);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
    EXPECT_NEAR(Sharp450ReceivedStamp(EncodeDate(2026, 1, 2) + EncodeTime(0, 0, 30)),
                EncodeDate(2026, 1, 1) + EncodeTime(23, 59, 0), 1e-9);
}

// A descriptor the register sent fills its field; it is within the limits the
// forms refuse by, and goes back as it came.
TEST_F(Sharp450Depts, AReceivedDescriptorIsWithinItsLimitsAndGoesBackUnchanged) {
    const std::string record = kMeatRecord;
    Receive(Dept(), {ReceivedHeader(1, 1, 1, {1, 1, 1, 1, 4}), ReceivedData(2, record)});
    EXPECT_EQ(Dept().FieldLimits("Descriptor"), TFieldLimits::Text(4));
    EXPECT_EQ(Dept().RowRefusal(Dept().OpenPrgTable()), "");
    const auto blocks = SendBlocks(Dept());
    ASSERT_EQ(blocks.size(), 2u);
    // Skips the 8 characters the block puts ahead of its record, which the received text does not
    // have.
    EXPECT_EQ(blocks[1].substr(8), record);
}

TEST_F(Sharp450Depts, ChangesOnlyAfterAReceiveSendsAnEmptyLastBlock) {
    Receive(Dept(), {ReceivedHeader(1, 1, 1, {1, 1, 1, 1, 4}), ReceivedData(2, std::string(30, '0'))});
    // The save time is now later than the stamp of the received row, so no row counts as changed.
    // The program still sends a data block, with 00 records and the last flag 01.
    Dept().SetLastSvd(Now());
    const auto blocks = SendBlocks(Prg("tEcrPrgSharp450DeptCO"));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1], "0000"
                         "00"
                         "01");
}

TEST_F(Sharp450Depts, ChangesOnlySendsRowsEditedAfterEveryTransfer) {
    const TDateTime now = Now();
    SetRows(Dept(), {{{"Dept Code", "1"}}, {{"Dept Code", "2"}}, {{"Dept Code", "3"}}});
    TTable& t = Dept().OpenPrgTable();
    // Departments 1 and 2 get these stamps in table order, 3 days and 1 day ago; department 3
    // keeps what it had.
    const TDateTime stamps[] = {now - 3, now - 1};
    for (TDateTime stamp : stamps) {
        t.Edit();
        t.FieldByName("DtModified").SetAsDateTime(stamp);
        t.Post();
        t.Next();
    }
    // The latest of the three transfer times is the limit, here 2 days ago from the full send.
    // Department 2, changed 1 day ago, is newer; department 1, changed 3 days ago, is not, though
    // it is newer than the other two sends. Taking the program's own time alone would send it
    // again.
    Dept().SetLastSnt(now - 2);
    Prg("tEcrPrgSharp450DeptAppend").SetLastSnt(now - 4);
    tEcrPrg& co = Prg("tEcrPrgSharp450DeptCO");
    co.SetLastSnt(now - 5);
    auto blocks = SendBlocks(co);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].substr(0, 10), "0000"
                                       "01"
                                       "01"
                                       "02"); // only department 2
    // A later changes-only send counts too.
    co.SetLastSnt(now - 0.5);
    blocks = SendBlocks(co);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1], "0000"
                         "00"
                         "01");
}

// An empty table ends after the header, unlike a table with rows but no changes, which adds an
// empty last block.
TEST_F(Sharp450Depts, ChangesOnlyOfAnEmptyTableIsTheHeaderAlone) {
    SetRows(Dept(), {});
    EXPECT_EQ(SendBlocks(Prg("tEcrPrgSharp450DeptCO")).size(), 1u);
}

// The programs differ in their capabilities: append can only send, and it joins in when everything
// is sent. The other two carry EcrPrgNotSendAll, which keeps them off that list, so the shared
// rows do not go out three times.
TEST_F(Sharp450Depts, AppendAndChangesOnlyShareTheTable) {
    tEcrPrg& append = Prg("tEcrPrgSharp450DeptAppend");
    tEcrPrg& co = Prg("tEcrPrgSharp450DeptCO");
    EXPECT_EQ(append.TableName(), "tEcrPrgSharp450Dept");
    EXPECT_EQ(co.TableName(), "tEcrPrgSharp450Dept");
    EXPECT_EQ(append.PrgName(), "Dept Append");
    EXPECT_EQ(co.PrgName(), "Dept. Changes Only");
    EXPECT_TRUE(Dept().PrgCapSet().Contains(EcrPrgNotSendAll));
    EXPECT_EQ(append.PrgCapSet(), (tEcrPrgCapSet{EcrPrgSend}));
    EXPECT_EQ(co.PrgCapSet(), (tEcrPrgCapSet{EcrPrgSend, EcrPrgNotSendAll}));
    std::vector<std::string> all;
    model->PrgsToSendAll(all);
    EXPECT_NE(std::find(all.begin(), all.end(), "Dept Append"), all.end());
    EXPECT_EQ(std::find(all.begin(), all.end(), "Dept. Changes Only"), all.end());
    EXPECT_EQ(std::find(all.begin(), all.end(), "Department"), all.end());
    // Append sends all rows in blocks of 1000 div the record size.
    std::vector<TFieldValues> rows;
    for (int i = 1; i <= 40; ++i)
        rows.push_back({{"Dept Code", std::to_string(i)}});
    SetRows(Dept(), rows);
    // 1000 / 30 gives 33 records, written in hexadecimal as "21", and the other 7 follow. The flag
    // is 00 on the first data block and 01 on the last.
    const auto blocks = SendBlocks(append);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1].substr(0, 8), "0000"
                                      "21"
                                      "00"); // 33 records of 30 characters
    EXPECT_EQ(blocks[2].substr(0, 8), "0000"
                                      "07"
                                      "01");
}

} // namespace
} // namespace ecr::test
