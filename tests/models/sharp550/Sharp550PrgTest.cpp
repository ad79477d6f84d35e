// The 550 programming tables: the block rule of the base, and the department,
// PLU, grand-total, Z-counter, link, preset, scale and text records.
#include "tests/models/sharp550/Sharp550TestSupport.h"

#include "models/sharp550/Sharp550Depts.h"
#include "models/sharp550/Sharp550Plu.h"
#include "models/sharp550/Sharp550Tables.h"
#include "models/sharp550/Sharp550Totals.h"
#include "platform/base/DateTime.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

// Adds a settable clock to the base fixture, so that the stamps written by a receive or a sale
// price and the periods of sale lists can be checked to the minute.
class Sharp550PrgTest : public Sharp550Test {
protected:
    // The base fixture is set up before the clock goes in, and TearDown undoes the two in reverse.
    // The installed pointer refers to a member of this fixture, so it has to be withdrawn before
    // the fixture is destroyed.
    void SetUp() override {
        Sharp550Test::SetUp();
        Clock::Install(&clock);
    }
    void TearDown() override {
        Clock::Install(nullptr);
        Sharp550Test::TearDown();
    }
    // The seconds are not zero, so a stamp that failed to cut them would show. From 10:58:20 a
    // receive stamps 10:57:00 and a sale price stamps 11:03:00.
    test::SettableClock clock{EncodeDate(2026, 3, 14) + EncodeTime(10, 58, 20)};
};

// Department and PLU widths in register bytes: slot 4 (the descriptor) 12 bytes, 23 bytes in all.
const std::vector<int> kWidths = {1, 1, 1, 1, 12, 4, 2, 1};
// These slots add up to 23 bytes as well. A byte travels as two characters, so a PLU record takes
// 46 characters, the step SentPrice uses to walk through a block.
const std::vector<int> kPluWidths = {2, 1, 1, 1, 12, 1, 1, 4};

// ---- base: headers and blocks ------------------------------------------------------------

TEST_F(Sharp550PrgTest, FileProgramHeaderCarriesTheFileAllocationWithBlocksOneToOne) {
    // The widths reappear in the header as two hex digits each, so the descriptor's 12 becomes 0C.
    // With the closing zeros the header has 56 characters.
    AddFileAlloc(1, 3, 5, kWidths); // first block 3 is not sent
    tEcrPrg& dept = Prg("tEcrPrgSharp550Dept");
    SetRows(dept, {{{"Dept Num", "1"}}});
    const auto blocks = SendBlocks(dept);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], "/HDR1/"
                         "01"
                         "01"
                         "01F4"
                         "000000"
                         "01"
                         "01"
                         "010101010C040201" +
                             std::string(16, '0'));
}

// The header of a RAM program is as long as that of a file program: 6 characters of label, 4 of
// code and 46 zeros make 56. The record holds the tare weight alone; the row's number is not sent
// and follows from the position of the record. The 02 in the prefix counts bytes, two for the four
// digits.
TEST_F(Sharp550PrgTest, RamProgramHeaderIsItsCodeAndZeros) {
    tEcrPrg& scale = Prg("tEcrPrgSharp550ScaleTable");
    SetRows(scale, {{{"Number", "1"}, {"Tare Weight", "25"}}});
    const auto blocks = SendBlocks(scale);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], "/HDR1/00DA" + std::string(46, '0'));
    EXPECT_EQ(blocks[1], "0000"
                         "02"
                         "01"
                         "0025");
}

// An empty table gives not even a header. Ten records fill a link block exactly, and that block
// must itself carry the last mark 01, with no empty block after it. A link record has 24
// characters, four for the code and four for each of the five linked PLUs, and its prefix counts
// records: 0A is ten.
TEST_F(Sharp550PrgTest, EmptyTableSendsNothingAndAFullBlockIsMarkedLast) {
    tEcrPrg& link = Prg("tEcrPrgSharp550LinkPLU");
    SetRows(link, {});
    EXPECT_TRUE(SendBlocks(link).empty());

    std::vector<TFieldValues> rows;
    // Built from MaxRecsInBlk so that the table ends exactly on the block boundary.
    for (int i = 1; i <= link.MaxRecsInBlk(); ++i)
        rows.push_back({{"PLU Code", std::to_string(i)}});
    SetRows(link, rows);
    const auto blocks = SendBlocks(link);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].substr(0, 8), "0000"
                                      "0A"
                                      "01");
    EXPECT_EQ(blocks[1].size(), 8u + 10 * 24);
}

// 200 records of two bytes go out as 60, 60, 60 and 20. A full block holds 120 bytes, hex 78, so
// the offsets run 0, 78, F0 and 168 in hex. The last block holds 40 bytes, hex 28, and is the one
// with the mark 01.
TEST_F(Sharp550PrgTest, RamProgramBlocksCarryTheirByteOffsetAndCount) {
    tEcrPrg& scale = Prg("tEcrPrgSharp550ScaleTable");
    std::vector<TFieldValues> rows;
    for (int i = 1; i <= 200; ++i)
        rows.push_back({{"Number", std::to_string(i)}, {"Tare Weight", std::to_string(i)}});
    SetRows(scale, rows);
    EXPECT_EQ(scale.MaxRecsInBlk(), 60);
    const auto blocks = SendBlocks(scale);
    ASSERT_EQ(blocks.size(), 5u);
    const char* prefixes[] = {"0000"
                              "78"
                              "00",
                              "0078"
                              "78"
                              "00",
                              "00F0"
                              "78"
                              "00",
                              "0168"
                              "28"
                              "01"};
    // Block 0 is the header, so data block b stands at index b + 1.
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(blocks[static_cast<size_t>(b + 1)].substr(0, 8), prefixes[b]) << "block " << b + 1;
    EXPECT_EQ(blocks[4].size(), 8u + 20 * 4);
    // Three full blocks carry records 1 to 180, so the fourth opens with record 181. The tare
    // weights equal the numbers to make this visible.
    EXPECT_EQ(blocks[4].substr(8, 4), "0181");
}

// The length of the data has to divide evenly by the record size. Three link records make 72
// characters and are accepted; one more character makes 73, which is not a multiple of 24, and the
// receive throws.
TEST_F(Sharp550PrgTest, ReceivedBlockMustBeAWholeNumberOfRecords) {
    tEcrPrg& link = Prg("tEcrPrgSharp550LinkPLU");
    // The linked PLUs differ from 1 to 5, so reading the first and the last of them back shows
    // that the columns are not shifted.
    auto rec = [](const char* code) {
        return std::string(code) + "0001"
                                   "0002"
                                   "0003"
                                   "0004"
                                   "0005";
    };
    Receive(link, {HeaderFrame(0x12, {}), DataFrame(3, rec("0012") + rec("0013") + rec("0014"))});
    EXPECT_EQ(PrgRows(link, {"PLU Code", "Linked PLU 1", "Linked PLU 5"}),
              (std::vector<std::string>{"12|1|5", "13|1|5", "14|1|5"}));
    EXPECT_THROW(
        Receive(link, {HeaderFrame(0x12, {}), DataFrame(3, rec("0012") + rec("0013") + rec("0014") + "0")}),
        ERecMismatch);
}

// The header goes out before the failing record is converted, which is why one block remains
// rather than none.
TEST_F(Sharp550PrgTest, ConversionErrorEndsTheSendWithItsMessage) {
    // Without a file-allocation row the PLU record size is not known.
    tEcrPrg& plu = Prg("tEcrPrgSharp550PLU");
    SetRows(plu, {{{"PLU Code", "1"}}});
    ScriptedMessages messages;
    messages.Expect("Got Exception Converting Data, Aborting");
    EXPECT_EQ(SendBlocks(plu).size(), 1u); // the header only
    EXPECT_TRUE(messages.AllAnswered());
}

// A value wider than its decimal field is refused, never cut to its low digits
// (a cut PLU or department number would overwrite another record): the send
// ends after the header with the conversion message. The widest value that
// fits still goes.
TEST_F(Sharp550PrgTest, ValueTooWideForItsFieldEndsTheSend) {
    // The PLU cases need their allocation row. Without it their sends would fail for the unknown
    // record size and would say nothing about the width of a value.
    AddFileAlloc(1, 1, 1, kWidths);
    AddFileAlloc(17, 1, 1, kPluWidths);
    // One row sent through one program. The flag decides both whether the conversion message is
    // expected and how many blocks must come out.
    struct Case {
        const char* prg;
        TFieldValues row;
        bool fits;
        const char* sent; // the record's first characters when it fits
    };
    // Each refused value would turn into another valid one if it were cut: 10012 into PLU 0012,
    // department 101 into 01. Prices are measured in hundredths against six digits, so 9999.99
    // becomes 999999 and fits, while 10000 becomes 1000000 and does not. A price of 10001.99 would
    // otherwise go down as 000199, that is 1.99.
    const Case cases[] = {
        {"tEcrPrgSharp550LinkPLU", {{"PLU Code", "9999"}}, true, "9999"},
        {"tEcrPrgSharp550LinkPLU", {{"PLU Code", "10012"}}, false, ""},
        {"tEcrPrgSharp550LinkPLU", {{"PLU Code", "1"}, {"Linked PLU 3", "12345"}}, false, ""},
        {"tEcrPrgSharp550CshrPreset", {{"Cashier Num", "1"}, {"Cashier Code", "100"}}, false, ""},
        {"tEcrPrgSharp550Dept", {{"Dept Num", "99"}}, true, "99"},
        {"tEcrPrgSharp550Dept", {{"Dept Num", "101"}}, false, ""},
        {"tEcrPrgSharp550Dept", {{"Dept Num", "1"}, {"Price", "10000"}}, false, ""},
        {"tEcrPrgSharp550PLU", {{"PLU Code", "12345"}}, false, ""},
        {"tEcrPrgSharp550PLU", {{"PLU Code", "1"}, {"Price", "10001.99"}}, false, ""},
        {"tEcrPrgSharp550PLU", {{"PLU Code", "1"}, {"Price", "9999.99"}}, true, "0001"},
    };
    for (const Case& c : cases) {
        // The trace names the last field of the row, so a new case should put the value under test
        // last.
        SCOPED_TRACE(std::string(c.prg) + " " + c.row.back().first + " " + c.row.back().second);
        tEcrPrg& prg = Prg(c.prg);
        SetRows(prg, {c.row});
        // A fresh script for each case keeps an expected message from carrying over into the next
        // one. For a value that fits the script stays empty.
        ScriptedMessages messages;
        if (!c.fits)
            messages.Expect("Got Exception Converting Data, Aborting");
        const auto blocks = SendBlocks(prg);
        EXPECT_TRUE(messages.AllAnswered());
        if (c.fits) {
            ASSERT_EQ(blocks.size(), 2u);
            // The first eight characters are the block prefix: offset, count and last mark. The
            // record begins after them.
            EXPECT_EQ(blocks[1].substr(8, std::string(c.sent).size()), c.sent);
        } else {
            EXPECT_EQ(blocks.size(), 1u); // the header only
        }
    }
}

// A row spread over RealRecSize one-character records moves on after its last record.
class tEcrPrgSharp550TestSpan : public tEcrPrgSharp550 {
public:
    uint8_t PrgCode() const override { return 0x30; }
    // The size is in characters, so a single character is a whole record and a row can break at
    // any point.
    int GetPrgRecSize() const override { return 1; }
    // Lets the records of one row be split between two blocks, which the test below depends on.
    bool KeepRecsTogether() const override { return false; }
    // One row supplies 100 consecutive records, and the sender has to stay on that row until the
    // hundredth is written.
    int RealRecSize() const override { return 100; }
    TTableDef TableDefinition() const override { return {{}, {{"Row", pxLongInt}}, {}}; }
    // Called once for each one-character record. It writes the row's number as a digit, so the
    // output shows which row was current, and it must advance the offset by exactly the record
    // size. Row has to stay between 0 and 9 to remain a single digit.
    void BufFromRec(tEcrBuf& buf, TDataSet& ds, int, int& off) override {
        buf[static_cast<size_t>(off)] = static_cast<char>('0' + ds.FieldByName("Row").AsInteger());
        ++off;
    }
};

// Four rows of 100 records make 400 characters. The first block takes 242 of them: rows 1 and 2
// whole and 42 of row 3. The second takes the other 58 of row 3 and the 100 of row 4. The prefixes
// count records here, F2 for 242 and 9E for 158, and the offset stays 0000, unlike the byte
// offsets of the RAM programs.
TEST_F(Sharp550PrgTest, RowsSpanningRecordsMoveOnAfterTheirLastRecord) {
    TEcrModelTable table;
    // The class is registered before an object of it is handed to the model.
    table.prgs = {EcrClass<tEcrPrgSharp550TestSpan, tEcrPrgSharp550>()};
    RegisterEcrModels(table);
    auto owned = std::make_unique<tEcrPrgSharp550TestSpan>();
    // The reference is taken before the move. Moving the unique_ptr passes on ownership but leaves
    // the object at the same address.
    tEcrPrg& span = *owned;
    model->AddPrg(std::move(owned));
    SetRows(span, {{{"Row", "1"}}, {{"Row", "2"}}, {{"Row", "3"}}, {{"Row", "4"}}});
    EXPECT_EQ(span.MaxRecsInBlk(), 242);
    const auto blocks = SendBlocks(span);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1].substr(8), std::string(100, '1') + std::string(100, '2') + std::string(42, '3'));
    EXPECT_EQ(blocks[1].substr(0, 8), "0000"
                                      "F2"
                                      "00");
    EXPECT_EQ(blocks[2].substr(8), std::string(58, '3') + std::string(100, '4'));
    EXPECT_EQ(blocks[2].substr(0, 8), "0000"
                                      "9E"
                                      "01");
}

// ---- departments -------------------------------------------------------------------------

const TFieldValues kBread = {
    {"Dept Num", "7"},    {"Group Num", "2"},    {"Halo", "50"},        {"Print", "1"},
    {"Amt Type", "1"},    {"Dept Type", "2"},    {"SIF", "3"},          {"Scale Entry", "True"},
    {"Item VP", "False"}, {"Taxable 1", "True"}, {"Taxable 3", "True"}, {"Food Stampable", "True"},
    {"Sign", "True"},     {"Tare Tbl Num", "4"}, {"Price", "12.345"},   {"Descriptor", "BREAD"}};
// Decimal fields travel as their digits, while the descriptor travels as the hex codes of its
// characters, filled with zeros to 12 bytes. The price goes in hundredths, so the third decimal of
// 12.345 is lost and 001234 remains. The type fields and the yes/no fields share the packed bytes
// between the print field and the tare table number.
const std::string kBreadRecord = "07"
                                 "02"
                                 "50"
                                 "01"
                                 "79"
                                 "95"
                                 "00"
                                 "04"
                                 "001234"
                                 "4252454144" +
                                 std::string(14, '0');

// The whole data block is compared, so a shift in any field shows. Its prefix says offset 0, one
// record, last block.
TEST_F(Sharp550PrgTest, DepartmentRecordGoesDownInItsWidths) {
    AddFileAlloc(1, 1, 1, kWidths);
    tEcrPrg& dept = Prg("tEcrPrgSharp550Dept");
    SetRows(dept, {kBread});
    const auto blocks = SendBlocks(dept);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1], "0000"
                         "01"
                         "01" +
                             kBreadRecord);
}

// No file-allocation row is added, because a receive takes its widths from the header frame. The
// stamp is the clock less one minute with the seconds cut: 10:58:20 becomes 10:57:00. A row just
// received therefore counts as older than a save at the present time, and the changes-only send
// leaves it out.
TEST_F(Sharp550PrgTest, ReceivedDepartmentIsStampedAMinuteBeforeTheReceive) {
    tEcrPrg& dept = Prg("tEcrPrgSharp550Dept");
    Receive(dept, {HeaderFrame(1, kWidths), DataFrame(1, kBreadRecord)});
    TTable& t = dept.OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(Rows(t, {"Dept Num", "Group Num", "Halo", "Print", "Amt Type", "Dept Type", "SIF",
                       "Scale Entry", "Item VP", "Taxable 1", "Taxable 2", "Taxable 3", "Taxable 4",
                       "Food Stampable", "Sign", "Tare Tbl Num", "Descriptor"}),
              std::vector<std::string>{"7|2|50|1|1|2|3|True|False|True|False|True|False|True|True|4|BREAD"});
    t.First();
    // The price was 12.345 in the source row, but the record holds 1234 hundredths.
    EXPECT_DOUBLE_EQ(t.FieldByName("Price").AsFloat(), 12.34);
    const TDateTime stamp = EncodeDate(2026, 3, 14) + EncodeTime(10, 57, 0);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), stamp);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), stamp);
    // A received department has no deletion date, and the field reads as 0.
    EXPECT_DOUBLE_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
}

// The changes-only program reads the table and the last-saved time of the department program, so
// both are set through dept and take effect on co.
TEST_F(Sharp550PrgTest, ChangesOnlySendTakesOnlyRowsChangedSinceTheLastTransfer) {
    AddFileAlloc(1, 1, 1, kWidths);
    tEcrPrg& dept = Prg("tEcrPrgSharp550Dept");
    tEcrPrg& co = Prg("tEcrPrgSharp550DeptCO");
    Receive(dept, {HeaderFrame(1, kWidths), DataFrame(1, kBreadRecord)});
    // The received row is stamped 10:57:00 and the save is set to 10:58:20, so no row is newer.
    dept.SetLastSvd(clock.now);
    auto blocks = SendBlocks(co);
    ASSERT_EQ(blocks.size(), 2u);
    // With rows in the table but none to send, the header is still followed by a block of zero
    // records marked last. The receiver thus gets a proper end, whereas an empty link table above
    // sends nothing at all.
    EXPECT_EQ(blocks[1], "0000"
                         "00"
                         "01");

    TTable& t = dept.OpenPrgTable();
    t.Append();
    t.FieldByName("Dept Num").SetAsInteger(9);
    // One minute after the save, so this row counts as changed and department 9 goes out alone.
    t.FieldByName("DtModified").SetAsDateTime(clock.now + EncodeTime(0, 1, 0));
    t.Post();
    blocks = SendBlocks(co);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].substr(0, 10), "0000"
                                       "01"
                                       "01"
                                       "09");
}

// The minutes are added and the seconds dropped, with the date carried along. 23:57:10 plus 5
// gives 0:02 on the next day, and 0:00:30 less 1 gives 23:59 on the day before.
TEST(Sharp550Stamps, MinuteStampsCutSecondsAndCrossMidnight) {
    struct Case {
        // wantDay is the shift in days from the base date, so -1 means the previous day.
        int h, m, s, delta, wantDay, wantH, wantM;
    };
    const Case cases[] = {{10, 58, 20, 5, 0, 11, 3}, {23, 57, 10, 5, 1, 0, 2}, {0, 0, 30, -1, -1, 23, 59}};
    const TDateTime day = EncodeDate(2026, 3, 14);
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Sharp550MinuteStamp(day + EncodeTime(c.h, c.m, c.s), c.delta),
                         day + c.wantDay + EncodeTime(c.wantH, c.wantM, 0))
            << c.h << ":" << c.m << ":" << c.s;
}

// ---- PLUs ------------------------------------------------------------------------------------

const TFieldValues kMilk = {{"PLU Code", "2345"},          {"Dept Num", "3"},     {"Base Qty", "1"},
                            {"Print Station", "2"},        {"PLU Type", "1"},     {"Is Link PLU", "True"},
                            {"Set PLU", "False"},          {"Scale Entry", "2"},  {"Taxable 2", "True"},
                            {"Negative", "True"},          {"Tare Tbl Num", "0"}, {"Price", "1.99"},
                            {"Descriptor", "MILK AND HON"}};
// The price takes characters 16 to 21, after four digits of PLU code and six fields of two
// characters. The descriptor is exactly 12 characters long and so leaves no filling zeros.
const std::string kMilkRecord = "2345"
                                "03"
                                "01"
                                "02"
                                "45"
                                "82"
                                "00"
                                "000199"
                                "4D494C4B20414E4420484F4E";

// Adds the PLU file allocation to the fixture, since a PLU send cannot convert a record without
// knowing its size.
class Sharp550PluTest : public Sharp550PrgTest {
protected:
    void SetUp() override {
        Sharp550PrgTest::SetUp();
        AddFileAlloc(17, 1, 1, kPluWidths);
    }
    // The items are lines parted by CR LF. The first gives the number of entries, and each entry
    // takes four lines: PLU code, a text, a price and the sale price, which is the one sent. Begin
    // and end are date values in days, so adding 0.5 means twelve hours later.
    void AddSaleList(int num, TDateTime begin, TDateTime end, const std::string& items) {
        TTable& t = Prg("tEcrPrgSharp550PLUSale").OpenPrgTable();
        t.Append();
        t.FieldByName("List Num").SetAsInteger(num);
        t.FieldByName("List Begin Date").SetAsDateTime(begin);
        t.FieldByName("List End Date").SetAsDateTime(end);
        t.FieldByName("List Items").SetAsBytes(items);
        t.Post();
    }
    // Sends the whole PLU table and returns the six price digits of the given four-digit code, or
    // "none" if no record has it. Each call is a real send with its effects on the table, such as
    // the new stamp of a PLU on sale.
    std::string SentPrice(const std::string& plu) {
        const auto blocks = SendBlocks(Prg("tEcrPrgSharp550PLU"));
        // Starts at 1 to pass over the header; the inner loop starts at 8 to pass over the block
        // prefix and takes complete records of 46 characters.
        for (size_t b = 1; b < blocks.size(); ++b)
            for (size_t r = 8; r + 46 <= blocks[b].size(); r += 46)
                if (blocks[b].substr(r, 4) == plu)
                    return blocks[b].substr(r + 16, 6);
        return "none";
    }
};

// A descriptor of 12 characters fills its field. One of 14 is refused and ends the send, rather
// than being cut as the transaction texts are.
TEST_F(Sharp550PluTest, PluRecordFillsTheDescriptorAndRefusesALongerOne) {
    tEcrPrg& plu = Prg("tEcrPrgSharp550PLU");
    SetRows(plu, {kMilk});
    const auto blocks = SendBlocks(plu);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1], "0000"
                         "01"
                         "01" +
                             kMilkRecord);
    TFieldValues longer = kMilk;
    // Relies on the descriptor being the last field of kMilk.
    longer.back().second = "MILK AND HONEY";
    SetRows(plu, {longer});
    EXPECT_EQ(SendBlocks(plu).size(), 1u); // the header only: nothing of the table is sent
}

// The six digits 000199 read back as 1.99. The stamp lies a minute before the receive, as for
// departments, so received PLUs do not count as changed.
TEST_F(Sharp550PluTest, ReceivedPluReadsPriceInHundredthsAndCountsAsOlder) {
    tEcrPrg& plu = Prg("tEcrPrgSharp550PLU");
    Receive(plu, {HeaderFrame(17, kPluWidths), DataFrame(1, kMilkRecord)});
    TTable& t = plu.OpenPrgTable();
    EXPECT_EQ(Rows(t, {"PLU Code", "Dept Num", "PLU Type", "Is Link PLU", "Set PLU", "Scale Entry",
                       "Taxable 1", "Taxable 2", "Negative", "Descriptor"}),
              std::vector<std::string>{"2345|3|1|True|False|2|False|True|True|MILK AND HON"});
    t.First();
    EXPECT_DOUBLE_EQ(t.FieldByName("Price").AsFloat(), 1.99);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(),
                     EncodeDate(2026, 3, 14) + EncodeTime(10, 57, 0));
}

TEST_F(Sharp550PluTest, SalePriceInForceReplacesThePriceAndMarksThePlu) {
    SetRows(Prg("tEcrPrgSharp550PLU"),
            {{{"PLU Code", "5"}, {"Price", "2"}}, {{"PLU Code", "6"}, {"Price", "3"}}});
    const TDateTime now = clock.now;
    // List 1 names PLU 5 twice (the later entry wins); list 2 also names it.
    AddSaleList(2, now - 1, now + 1, "1\r\n5\r\nA\r\n$2.00\r\n$1.25");
    // The list begins and ends at the present moment, so both limits count as in force.
    AddSaleList(1, now, now, "2\r\n5\r\nA\r\n$2.00\r\n$1.75\r\n5\r\nA\r\n$2.00\r\n$1.50");
    AddSaleList(3, now + 0.5, now + 1, "1\r\n6\r\nB\r\n$3.00\r\n$0.10"); // not yet in force
    EXPECT_EQ(SentPrice("0005"), "000150");
    EXPECT_EQ(SentPrice("0006"), "000300");
    TTable& t = Prg("tEcrPrgSharp550PLU").OpenPrgTable();
    ASSERT_TRUE(t.FindKey({5}));
    // The send itself writes this stamp to the PLU table: 10:58:20 plus five minutes, seconds cut.
    // A sale price thus marks the PLU as changed.
    EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(),
                     EncodeDate(2026, 3, 14) + EncodeTime(11, 3, 0));
}

// An amount of 1000.00 would fit the six digits as 100000, so it is the grouping comma that fails
// the conversion. The send stops after the header rather than use a misread price.
TEST_F(Sharp550PluTest, GroupedSalePriceEndsTheSend) {
    SetRows(Prg("tEcrPrgSharp550PLU"), {{{"PLU Code", "5"}, {"Price", "2"}}});
    AddSaleList(1, clock.now - 1, clock.now + 1, "1\r\n5\r\nA\r\n$2.00\r\n$1,000.00");
    ScriptedMessages messages;
    messages.Expect("Got Exception Converting Data, Aborting");
    EXPECT_EQ(SendBlocks(Prg("tEcrPrgSharp550PLU")).size(), 1u);
}

// A PLU is taken for either of two reasons: its stamp is newer than the last transfer, or a list
// in force names it. The two halves of the test show one reason each.
TEST_F(Sharp550PluTest, ChangesOnlySendTakesChangedAndSalePlus) {
    tEcrPrg& plu = Prg("tEcrPrgSharp550PLU");
    tEcrPrg& co = Prg("tEcrPrgSharp550PluCO");
    const TDateTime old = clock.now - 1;
    TTable& t = plu.OpenPrgTable();
    t.EmptyTable();
    for (int code : {1, 2, 3}) {
        t.Append();
        t.FieldByName("PLU Code").SetAsInteger(code);
        // PLU 2 is stamped now and the others a day ago. With the last save set half a day back,
        // PLU 2 alone is newer.
        t.FieldByName("DtModified").SetAsDateTime(code == 2 ? clock.now : old);
        t.Post();
    }
    plu.SetLastSvd(clock.now - 0.5);
    EXPECT_EQ(co.PrgName(), "PLU Changes Only");
    auto blocks = SendBlocks(co);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].substr(0, 12), "0000"
                                       "01"
                                       "01"
                                       "0002");

    AddSaleList(1, clock.now - 1, clock.now + 1, "1\r\n3\r\nC\r\n$1.00\r\n$0.50");
    // The stamp of PLU 2 equals the time of the last send. A row has to be later than that to
    // count as changed, so equality leaves it out.
    co.SetLastSnt(clock.now); // PLU 2 is no longer changed; PLU 3 is on sale
    blocks = SendBlocks(co);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].substr(0, 12), "0000"
                                       "01"
                                       "01"
                                       "0003");
    EXPECT_EQ(blocks[1].substr(8 + 16, 6), "000050");
}

// A level record holds just a start and an end of four digits each, and the row number comes from
// counting the records received. The count must run on from block to block: the first holds 30, so
// the single record of the second becomes row 31.
TEST_F(Sharp550PluTest, LevelRangesAreNumberedAcrossBlocks) {
    tEcrPrg& level = Prg("tEcrPrgSharp550PLULevel");
    EXPECT_EQ(level.MaxRecsInBlk(), 30);
    std::string first;
    for (int i = 0; i < 30; ++i)
        first += "0001"
                 "0099";
    // The false marks the first frame as not the last, so that the receive goes on to the second.
    Receive(level, {HeaderFrame(0xD9, {}), DataFrame(30, first, false),
                    DataFrame(1, "0100"
                                 "0200")});
    const auto rows = PrgRows(level, {"Number", "Start", "End"});
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows.front(), "1|1|99");
    EXPECT_EQ(rows.back(), "31|100|200");
}

// ---- grand totals and Z counters ---------------------------------------------------------

TEST_F(Sharp550PrgTest, GrandTotalsReadTheirSignCharacter) {
    // Each total takes 14 characters, 13 digits in hundredths and a sign character, and four of
    // them make a record. A closing 0 reads as positive, while D and B both read as negative:
    // 12345 with D is -123.45, and 1 with B is -0.01.
    tEcrPrg& gt = Prg("tEcrPrgSharp550CurrentGT");
    const std::string plus = "0000000012345"
                             "0",
                      minus = "0000000012345"
                              "D",
                      zero = std::string(14, '0');
    Receive(gt, {HeaderFrame(0, {}), DataFrame(1, plus + minus + zero + "0000000000001B")});
    EXPECT_EQ(PrgRows(gt, {"GT 1", "GT 2", "GT 3", "Train GT"}),
              std::vector<std::string>{"123.45|-123.45|0|-0.01"});
}

// Eight counters of four digits make a record of 32 characters. Seven such records take 224 of the
// 242 characters a block can hold, and an eighth would not fit. The differing values show the
// order of the fields, with the last one read from 0041.
TEST_F(Sharp550PrgTest, ZCountersAreEightFourDigitCounters) {
    tEcrPrg& z = Prg("tEcrPrgSharp550CurrentZ");
    EXPECT_EQ(z.MaxRecsInBlk(), 7);
    Receive(z, {HeaderFrame(0, {}), DataFrame(1, "0001000200030004000500060007"
                                                 "0041")});
    EXPECT_EQ(PrgRows(z, {"General Z1", "Consol Z1", "Hourly Z1", "PLU Z1", "Cashier Z1", "General Z2",
                          "Consol Z2", "Daily Net Z2"}),
              std::vector<std::string>{"1|2|3|4|5|6|7|41"});
}

// ---- kitchen printer, preset, text -----------------------------------------------------------

TEST_F(Sharp550PrgTest, KitchenPrinterYesNoValuesAreTwoDigits) {
    // True goes down as 01 and False as 00. On the way back 01 alone reads as True: the received
    // 02 and 11 both give False, so any other value must not be taken for a yes.
    tEcrPrg& kp = Prg("tEcrPrgSharp550KPPreset");
    SetRows(kp, {{{"Baud Rate", "3"},
                  {"Exists", "True"},
                  {"Skip Code", "False"},
                  {"Skip Price", "False"},
                  {"Skip Amount", "False"}}});
    const auto blocks = SendBlocks(kp);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].substr(8), "03"
                                   "01000000");
    Receive(kp, {HeaderFrame(0, {}), DataFrame(1, "05"
                                                  "02"
                                                  "01"
                                                  "00"
                                                  "11")});
    EXPECT_EQ(PrgRows(kp, {"Baud Rate", "Exists", "Skip Code", "Skip Price", "Skip Amount"}),
              std::vector<std::string>{"5|False|True|False|False"});
}

TEST_F(Sharp550PrgTest, PresetOneLeavesItsUnusedDigitsZero) {
    // Options 2 to 6 are not set and go as 00, which keeps option 7 in its place. The four zeros
    // after the options belong to no field of the row. Shorter values are filled from the left, so
    // 5 becomes 0005 and 90 becomes 0090.
    tEcrPrg& preset = Prg("tEcrPrgSharp550Preset1");
    SetRows(preset, {{{"Option 1", "1"},
                      {"Option 7", "7"},
                      {"VP Print", "2"},
                      {"Feed Line", "3"},
                      {"PGM1 Code", "1234"},
                      {"X1Z1 Code", "5"},
                      {"X2Z2 Code", "6"},
                      {"Till Timer", "90"},
                      {"Hourly Start Type", "1"},
                      {"Hourly Start Hour", "8"}}});
    const auto blocks = SendBlocks(preset);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].substr(8), "01000000000007"
                                   "0000"
                                   "02"
                                   "03"
                                   "1234"
                                   "0005"
                                   "0006"
                                   "0090"
                                   "01"
                                   "08");
}

// A text of eight characters becomes 16 hex digits, and each digit is a record of its own. The
// prefixes count bytes, two digits to a byte: 242 digits are 121 bytes, hex 79, which is also the
// offset of the second block, and the other 14 digits are 7 bytes.
TEST_F(Sharp550PrgTest, TransactionTextsTravelAsSixteenOneCharacterRecords) {
    tEcrPrg& text = Prg("tEcrPrgSharp550TransText");
    std::vector<TFieldValues> rows;
    for (int i = 1; i <= 16; ++i)
        rows.push_back(
            {{"Number", std::to_string(i)}, {"Text", i == 16 ? "OVERLONGTEXT" : "TEXT" + std::to_string(i)}});
    SetRows(text, rows);
    const auto blocks = SendBlocks(text);
    ASSERT_EQ(blocks.size(), 3u); // 256 records: 242 and 14, a RAM program's byte offsets and counts
    EXPECT_EQ(blocks[1].substr(0, 8), "0000"
                                      "79"
                                      "00");
    EXPECT_EQ(blocks[1].substr(8, 16), "5445585431000000"); // "TEXT1"
    EXPECT_EQ(blocks[2].substr(0, 8), "0079"
                                      "07"
                                      "01");
    // The last text is cut to eight characters and straddles the blocks.
    EXPECT_EQ(blocks[1].substr(8 + 240) + blocks[2].substr(8), "4F5645524C4F4E47");

    // The blocks just sent are fed back, so the receive has to join the text split between them.
    // Its numbers come from the position, as the records hold no number.
    Receive(text, {HeaderFrame(0, {}), Frame(blocks[1]), Frame(blocks[2])});
    const auto got = PrgRows(text, {"Number", "Text"});
    ASSERT_EQ(got.size(), 16u);
    EXPECT_EQ(got[0], "1|TEXT1");
    EXPECT_EQ(got[15], "16|OVERLONG");
}

} // namespace
} // namespace ecr::test

namespace ecr::test {
namespace {

// These programs are built on their own, without a model, so the width of slot 4 that otherwise
// arrives with the file allocation is set by hand. It must be set before the record size is asked
// for. The names show that a variant can share its display name with the ordinary program and
// still have its own table, while the append program answers with the table name
// tEcrPrgSharp550Plu.
TEST(Sharp550Rac1f, Rac1fRecordsFollowTheDescriptorWidth) {
    RegisterSharp550();
    tEcrPrgSharp550DeptRAC1F dept;
    tEcrPrgSharp550PLURAC1F plu;
    dept.FieldWidth[4] = 24;
    plu.FieldWidth[4] = 24;
    EXPECT_EQ(dept.PrgRecSize(), 136);
    EXPECT_EQ(plu.PrgRecSize(), 118);
    EXPECT_EQ(dept.PrgName(), "Department");
    EXPECT_EQ(plu.PrgName(), "PLU");
    EXPECT_EQ(dept.TableName(), "tEcrPrgSharp550DeptRAC1F");
    EXPECT_EQ(tEcrPrgSharp550PluAppend().TableName(), "tEcrPrgSharp550Plu");
}

} // namespace
} // namespace ecr::test
