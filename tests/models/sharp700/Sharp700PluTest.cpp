// The 700 item tables: the item record against its exact characters (fixed
// part, prices, names and stock placed by the width slots), its decoding, a
// receive whose header brings the widths, and the PLU menu record.
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp700/EcrPrgSharp700Dm.h"
#include "platform/base/FieldLimits.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp700/Sharp700TestSupport.h"
#include "tests/sim/SharpImage.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <utility>

namespace ecr {
namespace {

using test::Sharp700Test;
using test::Zeros;
using TValues = std::vector<std::pair<const char*, const char*>>;

// Every field of a full item row and its record characters, 0 to 103.
const TValues kFullRow = {
    {"PLU Num", "12345678901234"},
    {"Department", "5"},
    {"Amt Entry Type", "2"},
    {"Repeat Round", "True"},
    {"Record Delete", "False"},
    {"Taxable1", "True"},
    {"Taxable3", "True"},
    {"FS", "True"},
    {"Sign", "True"},
    {"Commission", "7"},
    {"Tare Tbl Num", "3"},
    {"Scale", "1"},
    {"Price Shift", "2"},
    {"Coupon PLU", "42"},
    {"Condiment Entry", "True"},
    {"Condiment Tbl Num", "9"},
    {"Link PLU", "-1"},
    {"Zero Price 1", "True"},
    {"Zero Price 6", "True"},
    {"Set Link Tbl Num", "3"},
    {"Mix Match Tbl Num", "4"},
    {"Base Qty", "7"},
    {"Group", "123456"},
    {"Priority Grp", "2"},
    {"Output KP Num 2", "5"},
    {"Output KP Num 1", "10"},
    {"Print Receipt", "True"},
    {"Output KP Num 3", "3"},
    {"Grp Disc2", "True"},
    {"Age Limit", "21"},
    {"Key Data", "6"},
    {"Price 1", "1.15"},
    {"Price 2", "20"},
    {"Price 3", "9.99"},
    {"Price Name 1", "ABC"},
    {"Price Name 2", "DEF"},
    {"Stock", "-5"},
    {"Minimum Stock", "2.5"},
};
// The 104 characters of the fixed part, in record order. Several fields share a pair: Taxable1,
// Taxable3, FS and Sign are the four bits of 95, Link PLU and the two zero prices the three bits
// of 85, and output KP numbers 1 and 2 (10 and 5) the two digits of A5. The prices start right
// after it at 104, so a piece of another length would shift every later position.
const std::string kFullFixed = "12345678901234"
                               "05"
                               "12"
                               "95"
                               "07"
                               "13"
                               "00"
                               "20"
                               "00000000000042"
                               "01"
                               "09"
                               "85"
                               "03"
                               "04"
                               "07" +
                               Zeros(26) +
                               "123456"
                               "02"
                               "A5"
                               "31"
                               "0E"
                               "02"
                               "21"
                               "06"
                               "0000";

// `n` counts text characters, and each takes two record characters, so Blanks(8) is 16 long.
std::string Blanks(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "20";
    return s;
}

// Holds one model with one item table. A test of single records calls Widths first, as the record
// has no size before that, then turns a row into characters with Encode and characters into a row
// with Decode. Both work on the same table and empty it first.
class Sharp700PluTest : public Sharp700Test {
protected:
    void SetUp() override {
        Sharp700Test::SetUp();
        auto p = std::make_unique<tEcrPrgSharp700PLU>();
        // The pointer is taken before the move; from AddPrg on the model owns the table and `plu`
        // only refers to it.
        plu = p.get();
        model.AddPrg(std::move(p));
    }
    // Width slots in characters; slot 0 carries the fixed part.
    void Widths(int prices, int names, int stock) {
        // All 80 slots are cleared first, so a test that calls this repeatedly keeps no width of
        // an earlier case.
        for (int i = 0; i < 80; ++i)
            plu->SetWidthSlot(i, 0);
        // These 104 characters are the 52 bytes that a header or a file-allocation row gives for
        // the same slot.
        plu->SetWidthSlot(0, 104);
        plu->SetWidthSlot(3, static_cast<std::int16_t>(prices));
        plu->SetWidthSlot(4, static_cast<std::int16_t>(names));
        plu->SetWidthSlot(6, static_cast<std::int16_t>(stock));
    }
    // Makes `values` the only row. The answer refers to the shared table, so the next Row, Encode
    // or Decode changes what it shows.
    TTable& Row(const TValues& values) {
        TTable& t = plu->OpenPrgTable();
        t.EmptyTable();
        t.Append();
        for (const auto& [f, v] : values)
            t.FieldByName(f).SetAsString(v);
        t.Post();
        return t;
    }
    std::string Encode(const TValues& values) {
        TTable& t = Row(values);
        tEcrBuf buf{};
        // A character the encoder leaves unwritten stays X and shows in the comparison, where a
        // zero could pass for a filler.
        buf.fill('X');
        int off = 0;
        plu->BufFromRec(buf, t, 0, off);
        end = off;
        // The string is cut by PrgRecSize and not by `off`; `end` keeps the offset so that a test
        // can check that the two agree.
        return std::string(buf.data(), static_cast<std::size_t>(plu->PrgRecSize()));
    }
    // Decodes `record` into a new row and answers it.
    TTable& Decode(const std::string& record) {
        TTable& t = plu->OpenPrgTable();
        t.EmptyTable();
        tEcrBuf buf = MakeEcrBuf(record);
        // The row has to be open before BufToRec fills its fields, and Post then keeps it.
        t.Append();
        int off = 0;
        plu->BufToRec(t, buf, 0, off);
        t.Post();
        return t;
    }
    tEcrSharp700 model;
    tEcrPrgSharp700PLU* plu = nullptr;
    int end = 0;
};

TEST_F(Sharp700PluTest, Constants) {
    struct Case {
        tEcrPrgSharp700* prg;
        const char* name;
        int code;
        const char* table;
        tEcrPrgCapSet caps;
        const char* rje;
    };
    // The cases keep plain pointers to these three, which are used without being added to the
    // model.
    tEcrPrgSharp700PLUAppend append;
    tEcrPrgSharp700DynUpc dyn;
    tEcrPrgSharp700PLUMenu menu;
    const Case cases[] = {
        {plu,
         "PLU/UPC",
         17,
         "tEcrPrgSharp700PLU",
         {EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll},
         "4200"},
        {&append, "PLU/UPC Append", 17, "tEcrPrgSharp700PLU", {EcrPrgSend}, "5200"},
        {&dyn, "Dynamic UPC", 50, "tEcrPrgSharp700DynUPC", {EcrPrgSend, EcrPrgReceive, EcrPrgMaint}, "4200"},
        {&menu, "PLU Menu", 171, "tEcrPrgSharp700PLUMenu", {EcrPrgSend, EcrPrgReceive, EcrPrgMaint}, "4218"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.prg->PrgName(), c.name);
        EXPECT_EQ(c.prg->PrgCode(), c.code);
        EXPECT_EQ(c.prg->TableName(), c.table);
        EXPECT_EQ(c.prg->PrgCapSet(), c.caps);
        EXPECT_EQ(c.prg->GetPrgRjeCode(), c.rje);
        EXPECT_EQ(c.prg->GetGrdRptForm(), "");
        EXPECT_EQ(c.prg->GetDfltNumRecs(), 1);
        EXPECT_EQ(c.prg->GetPtrnStr(), "");
    }
    EXPECT_EQ(plu->GetFormClass(), "TfrmEcrPrgSharp3300PluGrd");
    EXPECT_EQ(plu->GetDetailForm(), "TFrmEcrPrgSharp600Plu");
    EXPECT_EQ(menu.GetFormClass(), "TFrmEcrPrgMntGrd");
    EXPECT_EQ(menu.GetDetailForm(), "TFrmEcrPrgSharp600PLUMenuFm");
    EXPECT_EQ(menu.PrgRecSize(), 244);
    EXPECT_EQ(menu.MaxRecsInBlk(), 4);
    // Without widths the item record has no size.
    EXPECT_EQ(plu->PrgRecSize(), 0);
    EXPECT_EQ(plu->MaxRecsInBlk(), 1000);
    Widths(12, 24, 16);
    // 104 fixed, 12 for prices, 24 for names and 16 for stock.
    EXPECT_EQ(plu->PrgRecSize(), 156);
    // Six records take 936 characters; a seventh would make 1092, past the 1000 answered for a
    // record without a size.
    EXPECT_EQ(plu->MaxRecsInBlk(), 6);
    EXPECT_EQ(plu->TableDefinition().fields.size(), 56u);
}

// Price 3 and Price Name 2 are set in the row but must leave no trace, since 12 characters hold
// two prices and 24 hold one name. Prices go in hundredths, 1.15 as 000115. ABC is closed by a NUL
// and filled up with eight blanks. Stock goes in tenths: 2.5 is 00000025, and -5 ends in D where a
// positive 5 would end in 0.
TEST_F(Sharp700PluTest, FullRecordCharacters) {
    Widths(12, 24, 16);
    const std::string rec = Encode(kFullRow);
    // Two prices of six, one name of twelve characters, then the stock.
    EXPECT_EQ(rec, kFullFixed + "000115" + "002000" +
                       "414243"
                       "00" +
                       Blanks(8) + "0000005D" + "00000025");
    EXPECT_EQ(end, 156);
}

// Starts from characters written out here instead of Encode's output, so a mistake made alike in
// both directions still shows. The comparison is by text, so kFullRow has to hold each value as
// its field gives it back, such as -1 and not 1 for "Link PLU".
TEST_F(Sharp700PluTest, RecordDecodesBack) {
    Widths(12, 24, 16);
    TTable& t = Decode(kFullFixed + "000115" + "002000" +
                       "414243"
                       "00" +
                       Blanks(8) + "0000005D" + "00000025");
    for (const auto& [f, v] : kFullRow) {
        // `f` is a character pointer; as a std::string the names compare by content.
        const std::string name = f;
        if (name == "Price 3" || name == "Price Name 2")
            continue; // not in the record
        EXPECT_EQ(t.FieldByName(f).AsString(), v) << f;
    }
    // Fields the widths leave no room for decode to zero or to an empty text.
    EXPECT_EQ(t.FieldByName("Price 3").AsFloat(), 0);
    EXPECT_EQ(t.FieldByName("Price 6").AsFloat(), 0);
    EXPECT_EQ(t.FieldByName("Price Name 2").AsString(), "");
    // A clear flag must stay clear beside set ones: the pair 95 carries Taxable1 and Taxable3 but
    // not Taxable2.
    EXPECT_FALSE(t.FieldByName("Taxable2").AsBoolean());
    EXPECT_FALSE(t.FieldByName("Condiment Type").AsBoolean());
}

// "Link PLU" is one bit, read back as -1 when set: -1 and 1 set it, 0 clears
// it, and every received value goes back as it came. A value the bit cannot
// carry is refused at the send, naming the field, and by its limits at entry.
TEST_F(Sharp700PluTest, LinkPluBit) {
    // Slot 0 alone still gives a record of 104 characters; with no widths at all Encode would
    // return an empty string.
    Widths(0, 0, 0);
    struct Case {
        const char* value;
        const char* chars; // "" refused
    };
    const Case cases[] = {{"-1", "01"}, {"1", "01"}, {"0", "00"}, {"2", ""}, {"3", ""}, {"-2", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (*c.chars == '\0') {
            try {
                Encode({{"PLU Num", "1"}, {"Link PLU", c.value}});
                // Reached only when Encode has not thrown.
                ADD_FAILURE() << "sent";
            } catch (const ELayoutFieldError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "PLU/UPC, field \"Link PLU\": The number must be between -1 and 1.");
            }
            // FieldRefusal answers a reason, or an empty text for an accepted value; entry and
            // send must agree on each case.
            EXPECT_NE(FieldRefusal(plu->FieldLimits("Link PLU"), c.value), "");
            continue;
        }
        const std::string sent = Encode({{"PLU Num", "1"}, {"Link PLU", c.value}});
        // The zero prices share this pair and are not set here, so the bit stands alone; in the
        // full row the pair is 85.
        EXPECT_EQ(sent.substr(46, 2), c.chars);
        EXPECT_EQ(FieldRefusal(plu->FieldLimits("Link PLU"), c.value), "");
        // Received, it goes back unchanged.
        TTable& received = Decode(sent);
        // Copied into a string because the Encode below empties the table and is handed only a
        // character pointer to the value.
        const std::string back = received.FieldByName("Link PLU").AsString();
        // Both 1 and -1 are sent as 01 and come back as -1, so the round trip is judged by the
        // characters and not by the value first entered.
        EXPECT_EQ(back, std::string(c.chars) == "01" ? "-1" : "0");
        EXPECT_EQ(FieldRefusal(plu->FieldLimits("Link PLU"), back), "");
        EXPECT_EQ(Encode({{"PLU Num", "1"}, {"Link PLU", back.c_str()}}), sent);
    }
}

// Runs one row through four width settings, out and back. Each area starts where the one before it
// ends, so a narrower price or name area moves the rest forward. Values without room are dropped
// on the way out and read back as zero or empty.
TEST_F(Sharp700PluTest, WidthsPlaceThePricesNamesAndStock) {
    struct Case {
        const char* what;
        int prices, names, stock;
        std::string tail; // the characters after the fixed part
    };
    const TValues row = {{"PLU Num", "1"},
                         {"Price 1", "1"},
                         {"Price 2", "2"},
                         {"Price 6", "6"},
                         {"Price Name 1", "A"},
                         {"Price Name 2", "B"},
                         {"Price Name 6", "NAME OF TWEL"},
                         {"Stock", "3"},
                         {"Minimum Stock", "1"}};
    // Prices 3 to 5 are not set in the row yet take their six zeros, which keeps Price 6 in its
    // place.
    const std::string p6 = "000100"
                           "000200"
                           "000000"
                           "000000"
                           "000000"
                           "000600";
    // Six names of twelve characters in an area of 144: an empty one is a NUL and
    // blanks, the sixth fills its twelve.
    const std::string empty = "00" + Blanks(11);
    const std::string n6 = "41"
                           "00" +
                           Blanks(10) +
                           "42"
                           "00" +
                           Blanks(10) + empty + empty + empty + "4E414D45204F46205457454C";
    // An area of 32 is one name of 16 characters, not one of 12 with a remainder: A, a NUL and 14
    // blanks.
    const Case cases[] = {
        {"no stock", 12, 24, 0,
         "000100"
         "000200"
         "41"
         "00" +
             Blanks(10)},
        {"six prices and names", 36, 144, 16,
         p6 + n6 +
             "00000030"
             "00000010"},
        {"name area of 32: one name", 6, 32, 16,
         "000100"
         "41"
         "00" +
             Blanks(14) +
             "00000030"
             "00000010"},
        {"nothing after the fixed part", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Widths(c.prices, c.names, c.stock);
        const std::string rec = Encode(row);
        EXPECT_EQ(rec.substr(0, 14), "00000000000001");
        // With all three widths 0 the record is exactly 104 long, and substr at its end gives the
        // empty tail.
        EXPECT_EQ(rec.substr(104), c.tail);
        TTable& t = Decode(rec);
        EXPECT_EQ(t.FieldByName("Stock").AsFloat(), c.stock == 16 ? 3 : 0);
        EXPECT_EQ(t.FieldByName("Minimum Stock").AsFloat(), c.stock == 16 ? 1 : 0);
        // The second price needs 2 * 6 = 12 characters.
        EXPECT_EQ(t.FieldByName("Price 2").AsFloat(), c.prices >= 12 ? 2 : 0);
        EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), c.names > 0 ? "A" : "");
        // Areas of 24 and 32 hold a single name; of these cases only 144 has room for a second.
        EXPECT_EQ(t.FieldByName("Price Name 2").AsString(), c.names > 32 ? "B" : "");
    }
}

// A name longer than its field is refused, never cut; blanks past it are padding.
TEST_F(Sharp700PluTest, ANameLongerThanItsFieldIsRefused) {
    Widths(36, 144, 16);
    // The sixth name starts at 104 + 36 + 5 * 24 = 260. Its two trailing blanks are dropped, which
    // leaves the twelve characters that fit.
    EXPECT_EQ(Encode({{"PLU Num", "1"}, {"Price Name 6", "NAME OF TWEL  "}}).substr(104 + 36 + 5 * 24, 24),
              "4E414D45204F46205457454C");
    // Fourteen characters with no blanks at the end are two too many.
    EXPECT_THROW(Encode({{"PLU Num", "1"}, {"Price Name 6", "NAME OF TWELVE"}}), ERangeError);
}

// A record with "Base Qty" 7 sends "07" at 52-53 and "0" from 54 to 79.
TEST_F(Sharp700PluTest, BaseQtyAndFillers) {
    Widths(0, 0, 0);
    const std::string rec = Encode({{"PLU Num", "1"}, {"Base Qty", "7"}, {"Price Shift", "2"}});
    EXPECT_EQ(rec.substr(52, 28), "07" + Zeros(26));
    // Price Shift is the upper digit of its pair, so 2 gives 20.
    EXPECT_EQ(rec.substr(26, 2), "20");
    EXPECT_EQ(rec.substr(92, 2), "0E");
    EXPECT_EQ(Decode(rec).FieldByName("Price Shift").AsInteger(), 2);
}

// A receive: the header brings the widths, then each record becomes a row.
TEST_F(Sharp700PluTest, ReceiveTakesTheWidthsOfTheHeader) {
    const std::string record = kFullFixed + "000115" + "002000" +
                               "414243"
                               "00" +
                               Blanks(8) + "0000005D" + "00000025";
    // The header has to come first, as the table has no record size without its widths. They are
    // in bytes: 52 + 6 + 12 + 8 = 78, which is the 156 characters checked below. The second data
    // block repeats the record under PLU number 2, so two rows must come out.
    Receive(*plu, {sim::Frame("0" + sim::HeaderBlock(17, 1, 1, 2, 2, {52, 0, 0, 6, 12, 0, 8})),
                   sim::Frame("0" + sim::DataBlock(2, false, record)),
                   sim::Frame("0" + sim::DataBlock(3, true, Zeros(13) + "2" + record.substr(14)))});
    EXPECT_EQ(plu->PrgRecSize(), 156);
    TTable& t = plu->OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 2);
    // The number is too large for a 32-bit integer; a double holds it exactly, as it is below
    // 2^53.
    ASSERT_TRUE(t.Locate("PLU Num", {TVariant(12345678901234.0)}));
    EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), "ABC");
    EXPECT_EQ(t.FieldByName("Stock").AsFloat(), -5);
    ASSERT_TRUE(t.Locate("PLU Num", {TVariant(2.0)}));
    EXPECT_EQ(t.FieldByName("Group").AsInteger(), 123456);
}

// A send takes the widths of the file-allocation row of file 17 (the first
// eight slots); without them the record has no size and the send stops.
TEST_F(Sharp700PluTest, SendTakesTheWidthsOfTheFileAllocations) {
    Row({{"PLU Num", "3"}, {"Price 1", "2.5"}, {"Price Name 1", "X"}});
    {
        test::ScriptedMessages boxes;
        boxes.Expect("Got Exception Converting Data, Aborting");
        // One block is still produced before the row fails to convert.
        EXPECT_EQ(SendBlocks(*plu).size(), 1u);
        EXPECT_TRUE(boxes.AllAnswered());
    }
    // In bytes 52 + 3 + 12 = 67, so 134 characters with one price, one name and no stock. The 9
    // sits in a ninth slot and must be left out.
    AddFileAlloc(model, 17, 1, 100, 1, 2, {52, 0, 0, 3, 12, 0, 0, 0, 9});
    const std::vector<std::string> blocks = SendBlocks(*plu);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].substr(0, 24), "/HDR1/110100640000000101");
    // Nine hexadecimal pairs: 52 is 34, 12 is 0C, and the ninth is 00 instead of the row's 9.
    EXPECT_EQ(blocks[0].substr(24, 18), "340000030C00000000");
    EXPECT_EQ(plu->PrgRecSize(), 134);
    const std::string& data = blocks[1];
    // Eight characters precede the record in its block, hence the 8 added to the offsets below.
    ASSERT_EQ(data.size(), 8u + 134);
    EXPECT_EQ(data.substr(0, 8), "00000101");
    EXPECT_EQ(data.substr(8, 14), "00000000000003");
    EXPECT_EQ(data.substr(8 + 104), "000250"
                                    "58"
                                    "00" +
                                        Blanks(10));
}

// One menu record out and back: 2 characters of number, 15 PLU numbers of 14 and 32 of text make
// the 244.
TEST_F(Sharp700PluTest, MenuRecord) {
    // The reference stays valid after the move because the model, a member of the fixture, keeps
    // the table.
    tEcrPrgSharp700PLUMenu& menu = *[this] {
        auto m = std::make_unique<tEcrPrgSharp700PLUMenu>();
        auto* raw = m.get();
        model.AddPrg(std::move(m));
        return raw;
    }();
    TTable& t = menu.OpenPrgTable();
    t.EmptyTable();
    t.Append();
    t.FieldByName("Number").SetAsInteger(12);
    t.FieldByName("PLU 1").SetAsInteger(101);
    t.FieldByName("PLU 15").SetAsInteger(123456789);
    t.FieldByName("Text").SetAsString("LUNCH");
    t.Post();
    tEcrBuf buf{};
    int off = 0;
    menu.BufFromRec(buf, t, 0, off);
    const std::string rec(buf.data(), 244);
    EXPECT_EQ(rec.substr(0, 2), "12");
    EXPECT_EQ(rec.substr(2, 14), "00000000000101");
    EXPECT_EQ(rec.substr(16, 14), Zeros(14));
    // PLU 15 starts at 2 + 14 * 14 = 198.
    EXPECT_EQ(rec.substr(198, 14), "00000123456789");
    // The text is filled up with zeros, not with a NUL and blanks as a price name is: LUNCH takes
    // 10 of the 32 characters.
    EXPECT_EQ(rec.substr(212), "4C554E4348" + Zeros(22));
    t.EmptyTable();
    t.Append();
    // Back to 0, so that decoding starts at the beginning of the record and not behind it.
    off = 0;
    menu.BufToRec(t, buf, 0, off);
    t.Post();
    EXPECT_EQ(t.FieldByName("PLU 15").AsInteger(), 123456789);
    EXPECT_EQ(t.FieldByName("Text").AsString(), "LUNCH");
    EXPECT_EQ(t.FieldByName("Number").AsInteger(), 12);
}

} // namespace
} // namespace ecr
