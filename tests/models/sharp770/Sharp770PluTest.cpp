// The 770 PLU tables: the record over the register's widths both ways, stock
// by the system parameters, sale prices from the lists in force, the
// changes-only selection and the blank table.
#include "models/sharp770/Sharp770Plu.h"
#include "core/framework/WorkFile.h"
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"
#include "tests/models/sharp770/Sharp770TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace ecr {

namespace {

using test::DataBlock;
using test::HeaderBlock;
using test::TFieldValues;

using test::Hex;

// The fixed part of a PLU as field values. It is paired with kFixedImage below, and a change to
// one needs the same change in the other.
const TFieldValues kFixedRow = {{"PLU Num", "123456"},
                                {"Department", "12"},
                                {"Amt Entry Type", "2"},
                                {"Repeat Round", "True"},
                                {"Taxable1", "True"},
                                {"Taxable2", "False"},
                                {"Taxable3", "True"},
                                {"Taxable4", "False"},
                                {"Sign", "True"},
                                {"Commission", "3"},
                                {"Tare Tbl Num", "5"},
                                {"Scale", "2"},
                                {"Price Shift", "3"},
                                {"Coupon PLU", "654321"},
                                {"Condiment Entry", "True"},
                                {"Condiment Type", "False"},
                                {"Condiment Tbl Num", "7"},
                                {"Menu Type", "1"},
                                {"Zero Price 1", "False"},
                                {"Zero Price 2", "True"},
                                {"Zero Price 3", "False"},
                                {"Zero Price 4", "False"},
                                {"Zero Price 5", "True"},
                                {"Set Link Tbl Num", "4"},
                                {"Mix Match Tbl Num", "5"},
                                {"Base Qty", "6"},
                                {"Recipe Tbl 1", "11"},
                                {"Recipe Tbl 2", "22"},
                                {"Recipe Tbl 3", "33"},
                                {"Recipe Tbl 4", "44"},
                                {"Recipe Tbl 5", "55"},
                                {"Hourly Grp 1", "1"},
                                {"Hourly Grp 2", "2"},
                                {"Hourly Grp 3", "3"},
                                {"Group 1", "4"},
                                {"Group 2", "5"},
                                {"Group 3", "6"},
                                {"Priority Grp", "9"},
                                {"Output KP Num 1", "10"},
                                {"Output KP Num 2", "3"},
                                {"CHIT Receipt", "True"},
                                {"Modified Output", "False"},
                                {"Output KP Num 3", "4"},
                                {"Key Attrib", "171"},
                                {"CVM CTRL CHAR", "12"}};
// 80 characters. Several bytes hold more than one field: 85 is the sign (80) with taxes 1 and 3
// (bits 0 and 2), 25 is scale 2 with tare table 5, 91 is menu type 1 with zero prices 2 and 5
// (bits 4 and 7), A3 is printers 10 and 3, and 41 is printer 4 with the chit flag. Key attribute
// 171 is the hex byte AB, while recipe 11 stays decimal as 0011.
const std::string kFixedImage = "123456"
                                "12"
                                "12"
                                "85"
                                "03"
                                "25"
                                "00"
                                "30"
                                "654321"
                                "01"
                                "07"
                                "91"
                                "04"
                                "05"
                                "06"
                                "0011002200330044"
                                "0055"
                                "010203"
                                "040506"
                                "09"
                                "A3"
                                "41"
                                "AB"
                                "0C";

// Wraps the PLU program for the tests below: setting the quantity flag, receiving under chosen
// widths, cutting a record out of a send and adding sale lists.
class Plu770Test : public test::Sharp770Test {
protected:
    // The base fixture must be ready first, because SetFractional reaches a program through Prg.
    // The tests then start with stock in thousandths unless they set the flag otherwise.
    void SetUp() override {
        Sharp770Test::SetUp();
        SetFractional("True");
    }
    // The flag belongs to another program's table, not to the PLU's. An empty value leaves a row
    // whose flag is null, which is not the same as a table without rows.
    void SetFractional(const std::string& value) {
        SetRows(Prg("tEcrPrgSharp3300Srv"), {{{"Fractional Quantity", value}}});
    }
    tEcrPrg& Plu() { return Prg("tEcrPrgSharp770PLU"); }
    // A receive under these widths (bytes by slot) of the records given.
    void ReceiveWith(const std::map<int, int>& byteWidths, const std::string& records) {
        // Slots not named stay at width 0, so those sections are absent; a slot number must be
        // below 48. The widths reach the program through the header for file 17 and still hold for
        // a send made afterwards, which the two-way tests rely on.
        std::vector<int> w(48);
        for (const auto& [slot, bytes] : byteWidths)
            w[static_cast<size_t>(slot)] = bytes;
        Receive(Plu(), {HeaderBlock(w, 17), DataBlock(2, records)});
    }
    // The first data record of a send of the table.
    std::string SentRecord(tEcrPrg& prg) {
        // Drops the 8-character head and returns the rest of the block, so the result is a single
        // record just when the table has one row. A send that stopped after its header gives an
        // empty string.
        const auto blocks = SendBlocks(prg);
        return blocks.size() < 2 ? std::string() : blocks[1].substr(8);
    }
    // Begin and end are in days from now: -1 and 1 make a list in force, -2 and -1 one that is
    // over.
    void AddSaleList(int num, double fromDays, double toDays,
                     const std::vector<std::pair<std::string, std::string>>& items) {
        TTable& t = Prg("tEcrPrgSharp770PluSale").OpenPrgTable();
        t.Append();
        t.FieldByName("List Num").SetAsInteger(num);
        t.FieldByName("List Begin Date").SetAsDateTime(Now() + fromDays);
        t.FieldByName("List End Date").SetAsDateTime(Now() + toDays);
        // The items are one text: the number of items, then four lines for each, namely PLU, name,
        // a price and the sale price, every line ended by CR LF. The fixed $9.99 differs from the
        // sale prices used, so reading the wrong line would be noticed.
        std::string text = std::to_string(items.size()) + "\r\n";
        for (const auto& [plu, price] : items)
            text += plu + "\r\nItem\r\n$9.99\r\n" + price + "\r\n";
        t.FieldByName("List Items").SetAsBytes(text);
        t.Post();
    }
};

// The full allocation: five prices, five names of 8 characters, stock and five
// kitchen-printer texts, after a fixed part of 80 (slot 0 here).
const std::map<int, int> kFullWidths = {{0, 40}, {3, 15}, {4, 40}, {6, 8}, {36, 60}};

// Row and image grow side by side in the order of the record: fixed part, prices, names, stock,
// kitchen texts. The image is received first, which also brings the widths, and then the same
// table is sent and must give the image back.
TEST_F(Plu770Test, FullRecordBothWays) {
    TFieldValues row = kFixedRow;
    std::string image = kFixedImage;
    for (int k = 1; k <= 5; ++k) {
        row.emplace_back("Price " + std::to_string(k), std::to_string(k) + ".25");
        // Prices are six digits in cents, so 1.25 becomes 000125.
        image += "000" + std::to_string(k) + "25";
    }
    for (int k = 1; k <= 5; ++k) {
        row.emplace_back("Price Name " + std::to_string(k), "NAME" + std::to_string(k));
        // Eight characters take 16 hex digits, and five such names fill the 40 bytes of slot 4.
        image += Hex("NAME" + std::to_string(k), 16);
    }
    row.insert(row.end(), {{"Stock", "-12.345"}, {"Minimum Stock", "2.5"}});
    // Stock -12.345 is seven digits in thousandths and a D for the minus; minimum stock 2.5 is
    // written as 25 over the full eight digits.
    image += "0012345D"
             "00000025";
    for (int k = 1; k <= 5; ++k) {
        row.emplace_back("KP Text" + std::to_string(k), "KITCHEN" + std::to_string(k));
        image += Hex("KITCHEN" + std::to_string(k), 24);
    }
    ASSERT_EQ(kFixedImage.size(), 80u);
    // 80 fixed + 30 prices + 80 names + 16 stock + 120 kitchen texts; the widths give the same,
    // 163 bytes of two characters.
    ASSERT_EQ(image.size(), 326u);
    ReceiveWith(kFullWidths, image);
    EXPECT_EQ(Plu().PrgRecSize(), 326);
    std::vector<std::string> fields;
    std::string joined;
    for (const auto& [f, v] : row) {
        fields.push_back(f);
        joined += (joined.empty() ? "" : "|") + v;
    }
    EXPECT_EQ(PrgRows(Plu(), fields), std::vector<std::string>{joined});
    EXPECT_EQ(SentRecord(Plu()), image);
}

// Widths for a receive, the text that follows the fixed part under them, and the values expected
// in the chosen fields, joined by bars.
struct WidthCase {
    const char* name;
    std::map<int, int> byteWidths;
    std::string sections; // the characters after the fixed part
    std::vector<std::string> fields;
    std::string expected;
};

class Plu770WidthTest : public Plu770Test, public ::testing::WithParamInterface<WidthCase> {};

// Puts the same fixed part in front of differing sections, so a wrong value points to how the
// widths were turned into offsets.
TEST_P(Plu770WidthTest, SectionsFollowTheWidths) {
    const WidthCase& c = GetParam();
    ReceiveWith(c.byteWidths, kFixedImage + c.sections);
    EXPECT_EQ(PrgRows(Plu(), c.fields), std::vector<std::string>{c.expected});
}

// Six bytes of prices are two prices, and those not sent read as 0. One price with 16 bytes of
// names gives a single name of 16 characters, where the full allocation shares 40 bytes among
// five. In NoStock the four bytes of slot 6 are not skipped: they turn up as \x11 characters at
// the front of the first kitchen text, which pins where that section starts.
INSTANTIATE_TEST_SUITE_P(
    Sharp770, Plu770WidthTest,
    ::testing::Values(WidthCase{"TwoPrices",
                                {{0, 40}, {3, 6}},
                                "000150"
                                "000275",
                                {"Price 1", "Price 2", "Price 3", "Price 5", "Stock"},
                                "1.5|2.75|0|0|0"},
                      WidthCase{"OneLongName",
                                {{0, 40}, {3, 3}, {4, 16}},
                                "000100" + Hex("SIXTEEN CHARS 16", 32),
                                {"Price Name 1", "Price Name 2", "Price Name 5"},
                                "SIXTEEN CHARS 16||"},
                      WidthCase{
                          "NoNames", {{0, 40}, {3, 3}}, "000100", {"Price Name 1", "Price Name 5"}, "|"},
                      // Slot 6 of 8 characters: no stock; the kitchen texts follow the names.
                      WidthCase{"NoStock",
                                {{0, 40}, {3, 3}, {4, 8}, {6, 4}, {36, 12}},
                                "000100" + Hex("NAME", 16) + "11111111" + Hex("KP", 24),
                                {"Price Name 1", "Stock", "Minimum Stock", "KP Text1", "KP Text2"},
                                "NAME|0|0|"
                                "\x11\x11\x11\x11"
                                "KP|"}),
    [](const auto& info) { return std::string(info.param.name); });

// Stock travels in thousandths when the system parameters say fractional; a
// null counts as whole, received and sent alike.
TEST_F(Plu770Test, StockByFractionalQuantity) {
    struct Case {
        const char* fractional;
        const char* received;
        const char* sentStock;
    };
    // 80 + 6 + 16 = 102 characters, the offset at which the stock is cut out of the sent record
    // further down.
    const std::string before = kFixedImage + "000100" + Hex("N", 16);
    // 0012345D reads as -12.345 with the flag on and as -12345 with it off or null. Sending
    // -12.345 as a whole quantity drops the fraction and gives 0000012D.
    for (const Case& c : {Case{"True", "-12.345", "0012345D"}, Case{"False", "-12345", "0000012D"},
                          Case{"", "-12345", "0000012D"}}) {
        // The flag must be in place before the receive, since it decides how the digits are read.
        // The receive then replaces the row that the pass before had edited.
        SetFractional(c.fractional);
        ReceiveWith({{0, 40}, {3, 3}, {4, 8}, {6, 8}}, before + "0012345D"
                                                                "00000000");
        EXPECT_EQ(PrgRows(Plu(), {"Stock"}), std::vector<std::string>{c.received}) << c.fractional;
        TTable& t = Plu().OpenPrgTable();
        t.Edit();
        t.FieldByName("Stock").SetAsFloat(-12.345);
        t.Post();
        EXPECT_EQ(SentRecord(Plu()).substr(before.size(), 8), c.sentStock) << c.fractional;
    }
}

// Whatever the system parameters say (an empty parameter table reads as a
// null flag), a received stock goes back byte for byte.
TEST_F(Plu770Test, AReceivedStockGoesBackAsItCame) {
    // Without names in the widths the stock follows the price directly. The second number,
    // 00000123, is the minimum stock and has to survive as well.
    const std::string record = kFixedImage + "000100"
                                             "0012345D"
                                             "00000123";
    for (const char* fractional : {"True", "False", "", "no row"}) {
        SCOPED_TRACE(fractional);
        // "no row" is a marker of this loop, not a flag value: it empties the parameter table
        // instead of storing a null in a row. The flag stays the same between receive and send;
        // changing it in between would scale the stock differently.
        if (std::string(fractional) == "no row")
            Prg("tEcrPrgSharp3300Srv").OpenPrgTable().EmptyTable();
        else
            SetFractional(fractional);
        ReceiveWith({{0, 40}, {3, 3}, {6, 8}}, record);
        EXPECT_EQ(SentRecord(Plu()), record);
    }
}

// On a new data folder no allocation of the item file was ever received: the
// send says so instead of measuring the record against the table's defaults.
TEST_F(Plu770Test, ASendBeforeTheAllocationIsKnownSaysSo) {
    // The table has a row to send, so the refusal comes from the missing allocation and not from
    // an empty table.
    SetRows(Plu(), {{{"PLU Num", "5"}}});
    test::ScriptedMessages boxes;
    boxes.Expect(test::UnknownAllocationText(17));
    TWorkFile work(root / "send.wrk");
    // Calls TblToWorkFile directly to see the exception itself. The message has to be shown as
    // well, and the refused send must leave no work file behind.
    EXPECT_THROW(Plu().TblToWorkFile(work, true), ESendRefused);
    EXPECT_TRUE(boxes.AllAnswered());
    EXPECT_FALSE(std::filesystem::exists(root / "send.wrk"));
}

TEST_F(Plu770Test, SalePriceFromTheFirstListInForce) {
    // Slots 0, 3, 4 and 6 give 40 + 15 + 40 + 8 = 103 bytes: the fixed part, five prices, five
    // names and the stock.
    AddFileAlloc(17, 1, 100, 1, 1, {40, 0, 0, 15, 40, 0, 8});
    SetRows(Plu(), {{{"PLU Num", "5"}, {"Price 1", "3.00"}, {"DtModified", "1/1/2020 1:00:00 AM"}},
                    {{"PLU Num", "6"}, {"Price 1", "4.00"}}});
    AddSaleList(1, -2, -1, {{"5", "$0.50"}});                // over
    AddSaleList(2, -1, 1, {{"5", "$1.00"}, {"5", "$1.99"}}); // in force: its last entry decides
    // Also in force, but list 2 has already settled PLU 5, so $2.50 must not appear. PLU 6 is in
    // this list alone and takes $3.33 from it, so the search goes on from list to list for each
    // PLU.
    AddSaleList(3, -1, 1, {{"5", "$2.50"}, {"6", "$3.33"}});
    const TDateTime before = Now();
    const auto blocks = SendBlocks(Plu());
    ASSERT_EQ(blocks.size(), 2u);
    const int recSize = Plu().PrgRecSize();
    // 8 characters of block head and 80 of fixed part come before Price 1; the second record lies
    // one record size further on. The prices are 1.99 and 3.33 in cents, not the 3.00 and 4.00
    // stored in the table.
    EXPECT_EQ(blocks[1].substr(8 + 80, 6), "000199");
    EXPECT_EQ(blocks[1].substr(8 + recSize + 80, 6), "000333");
    TTable& t = Plu().OpenPrgTable();
    ASSERT_TRUE(t.Locate("PLU Num", {5}));
    // Sending a sale price also stamps the row about five minutes ahead, replacing the date from
    // 2020. A day has 1440 minutes: the stamp must lie at least four minutes after the start of
    // the send and at most five minutes after now, with 1e-9 of a day allowed for rounding.
    const TDateTime stamp = t.FieldByName("DtModified").AsDateTime();
    EXPECT_GE(stamp, before + 4.0 / 1440 - 1e-9);
    EXPECT_LE(stamp, Now() + 5.0 / 1440 + 1e-9);
}

TEST_F(Plu770Test, ChangesOnlySendsChangedRowsAndRowsOnSale) {
    AddFileAlloc(17, 1, 100, 1, 1, {40, 0, 0, 15, 40, 0, 8});
    SetRows(Plu(), {{{"PLU Num", "1"}}, {{"PLU Num", "2"}}, {{"PLU Num", "3"}}});
    tEcrPrg& co = Prg("tEcrPrgSharp770PluCO");
    // One minute ahead, so the rows just written count as older than the last send and nothing
    // qualifies.
    const TDateTime sent = Now() + 1.0 / 1440;
    Plu().SetLastSnt(sent);
    co.SetLastSnt(sent);
    auto blocks = SendBlocks(co);
    ASSERT_EQ(blocks.size(), 2u);
    // With no row to send there is still a data block, with a record count of 00 and the
    // last-block flag.
    EXPECT_EQ(blocks[1], "0000"
                         "00"
                         "01");

    TTable& t = Plu().OpenPrgTable();
    ASSERT_TRUE(t.Locate("PLU Num", {2}));
    t.Edit();
    // Row 2 is now newer than the last send. Row 3 keeps its old stamp and qualifies through the
    // sale list below, while row 1 has neither and must stay out.
    t.FieldByName("DtModified").SetAsDateTime(sent + 1.0 / 1440);
    t.Post();
    AddSaleList(1, -1, 1, {{"3", "$1.00"}});
    blocks = SendBlocks(co);
    ASSERT_EQ(blocks.size(), 2u);
    const int recSize = co.PrgRecSize();
    // The head and exactly two records; the PLU numbers checked below show that they are rows 2
    // and 3, in table order.
    ASSERT_EQ(blocks[1].size(), 8u + 2 * recSize);
    EXPECT_EQ(blocks[1].substr(0, 8), "0000"
                                      "02"
                                      "01");
    EXPECT_EQ(blocks[1].substr(8, 6), "000002");
    EXPECT_EQ(blocks[1].substr(8 + recSize, 6), "000003");

    // Modified after this program's send but not after the PLU program's: not
    // sent (row 3 was stamped five minutes on when it went out at its sale price).
    co.SetLastSnt(0);
    // Ten minutes ahead is later than both stamps, about two minutes for row 2 and five for row 3.
    // With this program's own time at 0, the PLU program's time is what holds the rows back.
    Plu().SetLastSnt(Now() + 10.0 / 1440);
    AddSaleList(2, -3, -2, {});
    t.Edit();
    t.Post();
    // With the sale lists gone no row can qualify by being on sale, so the empty block depends on
    // the dates alone.
    Prg("tEcrPrgSharp770PluSale").OpenPrgTable().EmptyTable();
    blocks = SendBlocks(co);
    EXPECT_EQ(blocks.at(1), "0000"
                            "00"
                            "01");
}

TEST_F(Plu770Test, ConstantsAndTheSharedTable) {
    // A program outside the model, with no allocation read, shows the constructor's values: 15
    // records of 66 characters fill a block of 990.
    tEcrPrgSharp770PLU fresh;
    EXPECT_EQ(fresh.PrgRecSize(), 66);
    EXPECT_EQ(fresh.MaxRecsInBlk(), 15);
    EXPECT_EQ(fresh.GetPtrnStr(), "B4001000100000000000");
    EXPECT_TRUE(fresh.HasExtraFieldWidth());
    // What sets the three programs apart; file number 17 and the forms are the same for all and
    // are checked as constants in the loop.
    struct Row {
        const char* cls;
        const char* name;
        tEcrPrgCapSet caps;
        const char* rje;
        const char* table;
    };
    for (const Row& r : std::initializer_list<Row>{
             {"tEcrPrgSharp770PLU",
              "PLU",
              {EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll},
              "4200",
              "tEcrPrgSharp770PLU"},
             {"tEcrPrgSharp770PLUAppend", "PLU Append", {EcrPrgSend}, "5200", "tEcrPrgSharp770Plu"},
             {"tEcrPrgSharp770PluCO",
              "PLU Changes Only",
              {EcrPrgSend, EcrPrgNotSendAll},
              "5200",
              "tEcrPrgSharp770Plu"}}) {
        auto* p = dynamic_cast<tEcrPrgSharp770*>(&Prg(r.cls));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->PrgName(), r.name);
        EXPECT_EQ(p->PrgCode(), 17);
        EXPECT_EQ(p->PrgCapSet(), r.caps) << r.cls;
        EXPECT_EQ(p->GetPrgRjeCode(), r.rje) << r.cls;
        // The expected names differ in letter case, PLU for the main program and Plu for the other
        // two, and this comparison does not fold case.
        EXPECT_EQ(p->TableName(), r.table);
        EXPECT_EQ(p->GetFormClass(), "TfrmEcrPrgSharp770PluGrd");
        EXPECT_EQ(p->GetDetailForm(), "TFrmEcrPrgSharp770Plu");
        EXPECT_EQ(p->GetGrdRptForm(), "TfrmEcrPrgSharp3300PluQr");
    }
    // Sale lists can be maintained but not sent or received on their own; they reach the register
    // through the prices of a PLU send. Unlike the PLU table, which starts with one blank row, a
    // new sale table is empty.
    tEcrPrg& sale = Prg("tEcrPrgSharp770PluSale");
    EXPECT_EQ(sale.PrgName(), "PLU Sale");
    EXPECT_EQ(sale.PrgCapSet(), tEcrPrgCapSet{EcrPrgMaint});
    EXPECT_EQ(sale.GetDetailForm(), "TfrmEcrPrgSharp770PLUSale");
    EXPECT_TRUE(sale.OpenPrgTable().IsEmpty());

    // The blank table, seen through the append program: one table file for all three.
    EXPECT_EQ(PrgRows(Prg("tEcrPrgSharp770PLUAppend"), {"PLU Num", "Price Name 1", "Price 1", "Price Name 2",
                                                        "KP Text5", "Sign", "DtDeleted"}),
              std::vector<std::string>{"1|PLU00001|0|0|0|False|12/30/1899"});
}

// Values too wide for their digits, and widths too small for the record, are refused rather than cut.
TEST_F(Plu770Test, SendsThatCannotBeEncodedAreRefused) {
    AddFileAlloc(17, 1, 100, 1, 1, {40, 0, 0, 15, 40, 0, 8});
    // Seven digits for a field of six. The send stops after its header, which leaves one block.
    SetRows(Plu(), {{{"PLU Num", "1234567"}}});
    EXPECT_EQ(SendBlocks(Plu()).size(), 1u);
    // The same allocation with a number that fits gives header and data, which shows that the
    // value alone caused the refusal above.
    SetRows(Plu(), {{{"PLU Num", "1"}}});
    EXPECT_EQ(SendBlocks(Plu()).size(), 2u);
    // No allocation row for file 17: the constructor's 66 characters hold less than the 80 fixed ones.
    Prg("tEcrPrgSharp770FileAlloc").OpenPrgTable().EmptyTable();
    EXPECT_EQ(SendBlocks(Prg("tEcrPrgSharp770PLUAppend")).size(), 1u);
}

} // namespace
} // namespace ecr
