// The 600 departments (record image, description width, receive stamps, the
// Changes Only selection), the Dynamic UPC items and their own sale lists, and
// the system presets.
#include "models/sharp600/EcrPrgSharp600Dept.h"
#include "models/sharp600/EcrPrgSharp600DynUpc.h"
#include "platform/base/DateTime.h"
#include "tests/models/sharp600/tables/TablesTestSupport.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::Sharp600TablesTest;

// Fixture whose time stands still at 14:30:45.500 on 5 March 2024, so stamps written on receive
// and send can be compared exactly. A test moves the time by assigning `clock.now`.
class Sharp600ClockedTest : public Sharp600TablesTest {
protected:
    void SetUp() override {
        Sharp600TablesTest::SetUp();
        Clock::Install(&clock);
    }
    void TearDown() override {
        // The installed clock is a pointer to a member of this fixture, so it has to be taken out
        // before the fixture is destroyed.
        Clock::Install(nullptr);
        Sharp600TablesTest::TearDown();
    }
    test::SettableClock clock{EncodeDateTime({2024, 3, 5, 14, 30, 45, 500})};
};

// ---- Departments ----------------------------------------------------------------------------

// Dept 12, entry 1, type 2, SIF 3, item VP; tare 5, scale 2; taxable 1 and 3,
// sign; HALO 45, LALO 6, server group 7, group 8; KP 1 = 9, KP 2 = 10; print on
// receipt, KP 3 = 11; group discount 2; age 21, key 33, price 123.45, "MEAT".
const std::string kDeptRecord = std::string("12") + "B9" + "25" + "0000" + "85" +
                                "45"
                                "06"
                                "07"
                                "08" +
                                "9A" + "B1" + "00" + "02" +
                                "21"
                                "33" +
                                "012345" + "4D454154" + std::string(24, '0');

TEST_F(Sharp600ClockedTest, DepartmentRecordBothWays) {
    tEcrPrgSharp600& d = Prg("tEcrPrgSharp600Dept");
    // The 70 characters are 32 of numbers and flags, 6 of price and 32 of descriptor, two per
    // letter. A block has room for 992, and 992 / 70 gives 14 whole records.
    ASSERT_EQ(d.PrgRecSize(), 70);
    EXPECT_EQ(d.MaxRecsInBlk(), 14);
    EXPECT_EQ(d.Opts[9], 176);
    TTable& t = Receive(d, kDeptRecord);
    // Several fields share one byte. In B9, binary 10111001, the lowest two bits are entry type 1,
    // the next two are type 2, the next three are SIF 3 and the top bit is Item VP. 9A holds KP 1
    // = 9 and KP 2 = 10 as one hexadecimal digit each, while HALO "45" is read as decimal digits.
    const std::vector<std::pair<const char*, int>> numbers = {
        {"Dept Num", 12},        {"Amt Entry Type", 1}, {"Dept Type", 2},       {"SIF", 3},
        {"Tare Table Num", 5},   {"Scale Entry", 2},    {"HALO", 45},           {"LALO", 6},
        {"Server Grp Num", 7},   {"Group", 8},          {"Output KP Num 1", 9}, {"Output KP Num 2", 10},
        {"Output KP Num 3", 11}, {"Age Limit", 21},     {"Key Data", 33}};
    for (const auto& [f, v] : numbers)
        EXPECT_EQ(t.FieldByName(f).AsInteger(), v) << f;
    // In 85, binary 10000101, bits 0 and 2 are Taxable1 and Taxable3 and bit 7 is Sign. The false
    // entries matter as much as the true ones: they catch a flag read from its neighbour's bit.
    const std::vector<std::pair<const char*, bool>> flags = {
        {"Item VP", true},          {"Taxable1", true},   {"Taxable2", false}, {"Taxable3", true},
        {"Taxable4", false},        {"FS", false},        {"Sign", true},      {"Print on Receipt", true},
        {"Modified Output", false}, {"Grp Disc1", false}, {"Grp Disc2", true}, {"Grp Disc3", false}};
    for (const auto& [f, v] : flags)
        EXPECT_EQ(t.FieldByName(f).AsBoolean(), v) << f;
    // The price travels in cents without a point: 012345 is 123.45.
    EXPECT_DOUBLE_EQ(t.FieldByName("Price").AsFloat(), 123.45);
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "MEAT");
    // Stamped a minute before the current minute.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", t.FieldByName("DtModified").AsDateTime()),
              "2024-03-05 14:29:00");
    // A row received for the first time gets one stamp for both fields, and its deletion date
    // stays 0.
    EXPECT_EQ(t.FieldByName("DtAdded").AsDateTime(), t.FieldByName("DtModified").AsDateTime());
    EXPECT_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
    // Sending the stored row must give back the identical record, so the encoder and the decoder
    // have to agree on the place of each field.
    EXPECT_EQ(Send(d, 70), kDeptRecord);
}

// A long descriptor travels as its first characters; a price or a bit field too
// wide for its field is refused rather than cut to another value.
TEST_F(Sharp600ClockedTest, DepartmentCutsTheDescriptorAndRefusesWideNumbers) {
    tEcrPrgSharp600& d = Prg("tEcrPrgSharp600Dept");
    // A record of zeros gives a row with known values, so the fields set next are the ones that
    // show in the sent text.
    Receive(d, std::string(70, '0'));
    Set(d, {{"Price", "12.345"}, {"Descriptor", "ABCDEFGHIJKLMNOPQR"}, {"Amt Entry Type", "3"}});
    std::string sent = Send(d, 70);
    // 12.345 is 1234.5 cents and goes out as 1234; the extra half cent is dropped without an
    // error.
    EXPECT_EQ(sent.substr(32, 6), "001234");
    // 16 letters fill the 32 characters, so Q and R of the 18 letters are lost.
    EXPECT_EQ(sent.substr(38, 32), "4142434445464748494A4B4C4D4E4F50");
    EXPECT_EQ(sent.substr(2, 2), "03");
    Set(d, {{"Price", "9999.99"}, {"Descriptor", "AB"}});
    sent = Send(d, 70);
    // 9999.99 is the largest price that six digits can carry.
    EXPECT_EQ(sent.substr(32, 6), "999999");
    // A short descriptor is filled up with zeros, not with 20, the code of a space.
    EXPECT_EQ(sent.substr(38, 32), "4142" + std::string(28, '0'));
    for (const auto& [field, value] :
         std::vector<std::pair<std::string, std::string>>{{"Price", "10000.01"}, {"Amt Entry Type", "5"}}) {
        // Both fields go back to good values first, so that the throw comes from the one under
        // test. 10000.01 would need seven digits, and entry type 5 three bits where there are two.
        Set(d, {{"Price", "1"}, {"Amt Entry Type", "0"}, {field, value}});
        EXPECT_THROW(Send(d, 70), ELayoutFieldError) << field;
    }
}

TEST_F(Sharp600ClockedTest, DepartmentFollowsWidthSlot4) {
    auto& d = Prg("tEcrPrgSharp600Dept");
    // Slot 4 is the descriptor's width in record characters. Going from 32 to 16 shortens the
    // record from 70 to 54 and leaves room for 8 letters.
    d.SetWidthSlot(4, 16);
    EXPECT_EQ(d.PrgRecSize(), 54);
    EXPECT_EQ(d.MaxRecsInBlk(), 992 / 54);
    // The descriptor is the last field, so cutting the record at 54 keeps every other field in
    // place, and "MEAT" still fits.
    TTable& t = Receive(d, kDeptRecord.substr(0, 54));
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "MEAT");
}

TEST_F(Sharp600ClockedTest, ReceiveJustAfterMidnightStampsTheDayBefore) {
    // The stamp is the current minute less one, 00:00 becoming 23:59, so the date has to step back
    // as well.
    clock.now = EncodeDateTime({2024, 3, 5, 0, 0, 30, 0});
    TTable& t = Receive(Prg("tEcrPrgSharp600Dept"), kDeptRecord);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", t.FieldByName("DtModified").AsDateTime()),
              "2024-03-04 23:59");
}

// Three programs with different names and codes for sending work on one table and one form, so a
// row edited through one is seen by the others.
TEST_F(Sharp600ClockedTest, DepartmentProgramsShareOneTable) {
    const std::vector<std::tuple<const char*, const char*, const char*, bool>> cases = {
        {"tEcrPrgSharp600Dept", "Department", "4100", true},
        {"tEcrPrgSharp600DeptAppend", "Dept Append", "5100", false},
        {"tEcrPrgSharp600DeptCO", "Dept. Changes Only", "5100", true}};
    for (const auto& [cls, name, rje, notAll] : cases) {
        tEcrPrgSharp600& p = Prg(cls);
        EXPECT_EQ(p.PrgName(), name);
        EXPECT_EQ(p.PrgCode(), 1);
        EXPECT_EQ(p.GetPrgRjeCode(), rje);
        EXPECT_EQ(p.PrgCapSet().Contains(EcrPrgNotSendAll), notAll);
        EXPECT_EQ(p.TableName(), "tEcrPrgSharp600Dept");
        EXPECT_EQ(p.GetFormClass(), "TFrmEcrPrgSharp600DeptGrd");
    }
    EXPECT_FALSE(Prg("tEcrPrgSharp600DeptAppend").PrgCapSet().Contains(EcrPrgReceive));
}

// Fixture for the Changes Only selection: Fill sets modification times, the tests set the times of
// the last exchanges, and Sent shows which departments go out.
class Sharp600DeptCOTest : public Sharp600ClockedTest {
protected:
    // Three departments modified at minutes 10, 20 and 30 past 14:00 (the second with no stamp when `blank`).
    void Fill(bool blank = false) {
        TTable& t = Prg("tEcrPrgSharp600Dept").OpenPrgTable();
        // Clears the table first, so that the three departments below are its whole content.
        t.EmptyTable();
        for (int i = 1; i <= 3; ++i) {
            t.Append();
            t.FieldByName("Dept Num").SetAsInteger(i);
            if (!(blank && i == 2))
                t.FieldByName("DtModified").SetAsDateTime(EncodeDateTime({2024, 3, 5, 14, 10 * i, 0, 0}));
            t.Post();
        }
    }
    TDateTime At(int minute) { return EncodeDateTime({2024, 3, 5, 14, minute, 0, 0}); }
    // Department numbers of the data blocks (the header block left out) and the last-block flags.
    std::vector<std::string> Sent() {
        std::vector<std::string> blocks = SendBlocks(Prg("tEcrPrgSharp600DeptCO"));
        EXPECT_FALSE(blocks.empty());
        std::vector<std::string> out;
        // Starts at 1 because block 0 is the header. In a data block characters 4-5 are the record
        // count and 6-7 the last-block flag, and the records of 70 follow from 8, each beginning
        // with its department number. "02/01:02,03," means two records, last block, departments 2
        // and 3.
        for (size_t b = 1; b < blocks.size(); ++b) {
            const std::string& blk = blocks[b];
            std::string s = blk.substr(4, 2) + "/" + blk.substr(6, 2) + ":";
            for (size_t at = 8; at + 70 <= blk.size(); at += 70)
                s += blk.substr(at, 2) + ",";
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(Sharp600DeptCOTest, RowsChangedSinceEveryLastExchange) {
    Fill();
    // The limit is the latest exchange among the programs that share the table. Saved at 14:05 and
    // appended at 14:15 makes it 14:15, so the rows of 14:20 and 14:30 go out.
    Prg("tEcrPrgSharp600Dept").SetLastSvd(At(5));
    Prg("tEcrPrgSharp600DeptAppend").SetLastSnt(At(15));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"02/01:02,03,"}));
    // A send of the full department program at 14:25 moves the limit on, and the row of 14:30
    // remains.
    Prg("tEcrPrgSharp600Dept").SetLastSnt(At(25));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"01/01:03,"}));
    // The Changes Only program's own last send counts too: 14:40 is later than the three rows.
    Prg("tEcrPrgSharp600DeptCO").SetLastSnt(At(40));
    // Nothing changed: the header and one empty data block with the last-block flag.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"00/01:"}));
}

TEST_F(Sharp600DeptCOTest, ARowWithoutStampIsNeverSent) {
    // No exchange time is set here, so the stamped departments 1 and 3 both go, and department 2
    // is held back for its missing stamp alone.
    Fill(true);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"02/01:01,03,"}));
}

// ---- Dynamic UPC ----------------------------------------------------------------------------

TEST_F(Sharp600ClockedTest, DynamicUpcConstants) {
    auto& u = Prg<tEcrPrgSharp600DynUpc>("tEcrPrgSharp600DynUpc");
    EXPECT_EQ(u.PrgName(), "Dynamic UPC");
    EXPECT_EQ(u.PrgCode(), 50);
    EXPECT_EQ(u.GetPrgRjeCode(), "4200");
    EXPECT_TRUE(u.PrgCapSet() == tEcrPrgCapSet({EcrPrgSend, EcrPrgReceive, EcrPrgMaint}));
    EXPECT_EQ(u.GetPtrnStr(), "");
    EXPECT_TRUE(u.HasExtraFieldWidth());
    EXPECT_EQ(u.MaxRecsInBlk(), 1000); // no widths yet
    EXPECT_EQ(u.GetFormClass(), "TfrmEcrPrgSharp600PluGrd");
    EXPECT_EQ(u.TableName(), "tEcrPrgSharp600DynUpc");
    // A new table has the PLU table's default row.
    TTable& t = u.OpenPrgTable();
    // Opening a new table creates this row, whereas the sale list table checked below starts
    // empty.
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("Type").AsString(), "PLU");
    EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), "PLU0001");
    auto& s = Prg("tEcrPrgSharp600DynUPCSale");
    EXPECT_EQ(s.PrgName(), "Dynamic UPC Sale");
    EXPECT_TRUE(s.PrgCapSet() == tEcrPrgCapSet({EcrPrgMaint}));
    EXPECT_EQ(s.GetDetailForm(), "TfrmEcrPrgSharp600DynUPCSale");
    EXPECT_EQ(s.OpenPrgTable().RecordCount(), 0);
}

TEST_F(Sharp600ClockedTest, DynamicUpcHeaderCarriesEightWidthsOfFile50) {
    auto& u = Prg("tEcrPrgSharp600DynUpc");
    // Widths as a file allocation gives them, in bytes. Slots 0, 1 and 3 lie in the range the
    // program loads; 20 and 21 lie beyond it and must leave no trace.
    std::vector<int> widths(80, 0);
    widths[0] = 7;
    widths[1] = 13;
    widths[3] = 6;
    widths[20] = 4;
    widths[21] = 9; // beyond slot 7: not loaded
    AddFileAlloc(*model, 50, 3, 500, 1, 9, widths);
    tEcrBuf buf{};
    const int len = u.WriteHeaderBlock(buf);
    ASSERT_EQ(len, 184);
    const std::string h(buf.data(), 184);
    // The numbers are hexadecimal: file 50 is 32, then 03, and 500 is 01F4.
    EXPECT_EQ(h.substr(0, 14), "/HDR1/32030"
                               "1F4");
    // Slots 0 to 7 at two digits each, with 13 written as 0D. Slot n stands at 24 + 2n, which puts
    // slot 20 at 64.
    EXPECT_EQ(h.substr(24, 16), "070D000600000000");
    EXPECT_EQ(h.substr(40), std::string(144, '0')); // slot 20 was cleared, so 64-65 carry 00
    // A byte takes two record characters, so 7 + 13 + 6 = 26 bytes make 52. The 4 and the 9 of the
    // far slots are not counted.
    EXPECT_EQ(u.PrgRecSize(), 2 * (7 + 13 + 6));
}

// Fixture for sale prices of the Dynamic UPC items. AddList writes a list to the table of either
// sale program, Item prepares the item to be sent, and PluStamp shows whether the send touched the
// PLU table.
class Sharp600DynSaleTest : public Sharp600ClockedTest {
protected:
    void AddList(const char* cls, const std::string& items) {
        TTable& l = Prg(cls).OpenPrgTable();
        l.Append();
        l.FieldByName("List Num").SetAsInteger(l.RecordCount() + 1);
        // A date counts in days, so the list runs from a day before the fixed time to a day after
        // it and is in force during the test.
        l.FieldByName("List Begin Date").SetAsDateTime(clock.now - 1);
        l.FieldByName("List End Date").SetAsDateTime(clock.now + 1);
        l.FieldByName("List Items").SetAsBytes(items);
        l.Post();
    }
    // A Dynamic UPC item 1 with a price section of one price.
    tEcrPrgSharp600& Item() {
        auto& u = Prg("tEcrPrgSharp600DynUpc");
        // These widths are in record characters: 104 before the prices and 6 for one price give a
        // record of 110, so the tests find the price at 104.
        u.SetWidthSlot(0, 104);
        u.SetWidthSlot(3, 6);
        TTable& t = u.OpenPrgTable();
        t.First();
        t.Edit();
        t.FieldByName("Price 1").SetAsFloat(2.50);
        t.Post();
        return u;
    }
    TDateTime PluStamp() {
        TTable& p = Prg("tEcrPrgSharp600PLU").OpenPrgTable();
        p.First();
        // -1 stands for a row without a stamp, which keeps it apart from a real date.
        return p.FieldByName("DtModified").IsNull() ? -1 : p.FieldByName("DtModified").AsDateTime();
    }
};

TEST_F(Sharp600DynSaleTest, OwnSaleListGivesPriceOneAndStampsThePlu) {
    auto& u = Item();
    // The send without a list comes first, to show the item's own 2.50 as 000250 and that such a
    // send leaves the PLU unstamped.
    EXPECT_EQ(Send(u, 110).substr(104, 6), "000250");
    EXPECT_EQ(PluStamp(), -1);
    // The last line of the list is the sale price; the 2.50 before it is the normal one.
    AddList("tEcrPrgSharp600DynUPCSale", "1\r\n1\r\nPLU0001\r\n$2.50\r\n$1.99\r\n");
    EXPECT_EQ(Send(u, 110).substr(104, 6), "000199");
    // The stamp on the PLU row is five minutes past the current minute: 14:30:45 gives 14:35:00.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", PluStamp()), "2024-03-05 14:35:00");
}

TEST_F(Sharp600DynSaleTest, APluSaleListHasNoEffect) {
    auto& u = Item();
    // The list has the same form and dates as one that works and differs in the program it belongs
    // to. If it were used, the price would be 000149.
    AddList("tEcrPrgSharp600PluSale", "1\r\n1\r\nPLU0001\r\n$2.50\r\n$1.49\r\n");
    EXPECT_EQ(Send(u, 110).substr(104, 6), "000250");
    EXPECT_EQ(PluStamp(), -1);
}

// A PLU sale list that ends before its price would stop a PLU send; the
// Dynamic UPC send never reads it.
TEST_F(Sharp600DynSaleTest, AMalformedPluSaleListDoesNotStopTheSend) {
    auto& u = Item();
    AddList("tEcrPrgSharp600PluSale", "1\r\n1\r\nPLU0001\r\n");
    EXPECT_EQ(Send(u, 110).substr(104, 6), "000250");
    // The broken PLU list is still in its table while the item's own list is added, so the sale
    // price must come through beside it.
    AddList("tEcrPrgSharp600DynUPCSale", "1\r\n1\r\nPLU0001\r\n$2.50\r\n$1.99\r\n");
    EXPECT_EQ(Send(u, 110).substr(104, 6), "000199");
}

// ---- Preset ---------------------------------------------------------------------------------

TEST_F(Sharp600TablesTest, PresetOfZerosAndItsNumbers) {
    auto& p = Prg("tEcrPrgSharp600Preset");
    EXPECT_EQ(p.PrgName(), "Preset");
    EXPECT_EQ(p.PrgCode(), 209);
    EXPECT_EQ(p.GetPrgRjeCode(), "4600");
    EXPECT_FALSE(p.PrgCapSet().Contains(EcrPrgSend));
    EXPECT_EQ(p.MaxRecsInBlk(), 24);
    TTable& t = p.OpenPrgTable();
    ASSERT_EQ(t.FieldCount(), 69);
    ASSERT_EQ(t.RecordCount(), 1);
    // The row was never received and these flags are on all the same. A zero bit means true for a
    // flag such as Zero Skip Server, as the record of zeros below shows.
    for (const char* f : {"Zero Skip Server", "Zero Skip Trans", "Zero Skip Dept", "Zero Skip PLU",
                          "Zero Skip Hourly", "Zero Skip Daily", "Capture Data Full", "Price Entry",
                          "Time Print", "Print on Journal", "Print GLU On Roll", "Share Print Int Dept",
                          "Reorder KP", "Nonpayment Customer Rpt", "Open GLU Display", "Birthday Printing"})
        EXPECT_TRUE(t.FieldByName(f).AsBoolean()) << f;
    for (const char* f : {"PLU Level Shift Mode", "Item VP", "TLog full", "Tax Status RJ", "Journal Select"})
        EXPECT_FALSE(t.FieldByName(f).AsBoolean()) << f;
    EXPECT_TRUE(t.FieldByName("Employee Sales").IsNull());

    std::string rec(40, '0');
    rec.replace(2, 2, "10");  // bit 4: "Neg entry" and "First Last Item Void" set, so false
    rec.replace(22, 2, "02"); // bit 1 belongs to no field
    // The numbers follow the flags from character 24 as decimal digits: four for the Till Timer,
    // then two for each of the others.
    rec.replace(24, 16,
                "1234"
                "56"
                "07"
                "08"
                "09"
                "10"
                "00");
    TTable& r = Receive(p, rec);
    EXPECT_FALSE(r.FieldByName("Neg entry").AsBoolean());
    EXPECT_FALSE(r.FieldByName("First Last Item Void").AsBoolean());
    // Its bit is 0 in the record, which reads as true; the two flags above have theirs set and
    // read as false.
    EXPECT_TRUE(r.FieldByName("Zero Skip Server").AsBoolean());
    EXPECT_EQ(r.FieldByName("Till Timer").AsInteger(), 1234);
    EXPECT_EQ(r.FieldByName("Screen Saver").AsInteger(), 56);
    EXPECT_EQ(r.FieldByName("Hourly Rpt Type").AsInteger(), 7);
    EXPECT_EQ(r.FieldByName("Hourly Rpt Start").AsInteger(), 8);
    EXPECT_EQ(r.FieldByName("EAN Delete Term").AsInteger(), 9);
    EXPECT_EQ(r.FieldByName("Customer Delete Term").AsInteger(), 10);
    // The encoder writes every field where the decoder reads it.
    std::string back = rec;
    // The bit without a field has nowhere to be stored, so 02 comes back as 00 and the rest of the
    // record must return unchanged.
    back.replace(22, 2, "00");
    EXPECT_EQ(Send(p, 40), back);
}

} // namespace
} // namespace ecr
