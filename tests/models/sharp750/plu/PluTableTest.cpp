// The 750's PLU tables, sale lists and recipe table: their constants, the
// exact records they send and receive over the register's width slots, the
// sale price and its change mark, and the rows the append and changes-only
// programs choose.
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp750/Sharp750Plu.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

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

// Drives the PLU and recipe programs through whole sends and receives and compares the exact
// characters of their records. A fixture puts rows in a table, sends them, takes the data blocks
// apart and often feeds the same image back to see the fields return. The fractional-quantity
// option, the slot widths, the sale lists and the last-send times all change what goes out, so a
// test sets them before it sends. The clock stands at noon on a fixed day, which makes time stamps
// and sale periods exact.
const TDateTime kNoon = EncodeDate(2024, 6, 3) + EncodeTime(12, 0, 0);

template <class Model> class PluTestOn : public Sharp750ModelTest<Model> {
protected:
    // A variant does not list all four classes: RAA1B has no PLU002 and RAC1A no PLU. The lookup
    // then gives null, the cast stays null and the class is passed over.
    void SetUp() override {
        Sharp750ModelTest<Model>::SetUp();
        // The sends go with the widths the tables hold, as after a receive of the file.
        for (const char* cls : {"tEcrPrgSharp750PLU", "tEcrPrgSharp750PLU002", "tEcrPrgSharp750PluAppend",
                                "tEcrPrgSharp750PluCO"})
            if (auto* prg = dynamic_cast<tEcrPrgSharp*>(this->model->FindPrgByClass(cls)))
                prg->SetWidthsKnown(true);
    }
    // "Fractional Quantity" of the system options ("" leaves it empty).
    void SetFractional(const std::string& value) {
        TTable& t = this->Prg("tEcrPrgSharp750Srv").OpenPrgTable();
        // The option is read from and written to the first row of the system options, so the table
        // is put there before editing.
        t.First();
        t.Edit();
        t.FieldByName("Fractional Quantity").SetAsString(value);
        t.Post();
    }
    // The records of a whole send's data blocks (their 8 leading characters dropped).
    std::vector<std::string> DataBlocks(tEcrPrg& prg) {
        // The first block is the header, beginning /HDR1/, and is taken off. The data blocks keep
        // their 8 leading characters, so callers skip them with substr(8). Characters 4 and 5 hold
        // the number of records in the block, 6 and 7 are 01 on the last block and 00 before it.
        std::vector<std::string> blocks = this->SendBlocks(prg);
        if (!blocks.empty())
            blocks.erase(blocks.begin());
        return blocks;
    }

    // Sale periods and time stamps in the tests below are worked out from this moment; a test may
    // move it by setting now.
    FixedClock clock{kNoon};
};

using PluTest = PluTestOn<tEcrSharp750RAA1B>;
using PluRAC1ATest = PluTestOn<tEcrSharp750RAC1A>;

// ---- constants ---------------------------------------------------------------

struct ConstCase {
    const char* cls;
    const char* prgName;
    int prgCode;
    tEcrPrgCapSet caps;
    const char* rje;
    const char* tableName;
    int opt9;
    int recSize;
    // Zero means that the number is not compared, as for the sale lists, which have no send.
    int maxRecs;
    const char* form;
    const char* detail;
    const char* listing;
};

const tEcrPrgCapSet kPluCaps{EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll};
// PLU and PLU002 differ in class name alone. The append and changes-only programs give the table
// name with Plu in mixed case, and the comparison takes case into account.
const ConstCase kConstants[] = {
    {"tEcrPrgSharp750PLU", "PLU", 17, kPluCaps, "5200", "tEcrPrgSharp750PLU", 180, 132, 4,
     "TfrmEcrPrgSharp750PluGrd", "TFrmEcrPrgSharp750Plu", "TfrmEcrPrgSharp750PluQr"},
    {"tEcrPrgSharp750PLU002", "PLU", 17, kPluCaps, "5200", "tEcrPrgSharp750PLU", 180, 132, 4,
     "TfrmEcrPrgSharp750PluGrd", "TFrmEcrPrgSharp750Plu", "TfrmEcrPrgSharp750PluQr"},
    {"tEcrPrgSharp750PluAppend",
     "PLU Append",
     17,
     {EcrPrgSend},
     "5200",
     "tEcrPrgSharp750Plu",
     180,
     132,
     4,
     "TfrmEcrPrgSharp750PluGrd",
     "TFrmEcrPrgSharp750Plu",
     "TfrmEcrPrgSharp750PluQr"},
    {"tEcrPrgSharp750PluCO",
     "PLU Changes Only",
     17,
     {EcrPrgSend, EcrPrgNotSendAll},
     "5200",
     "tEcrPrgSharp750Plu",
     180,
     132,
     4,
     "TfrmEcrPrgSharp750PluGrd",
     "TFrmEcrPrgSharp750Plu",
     "TfrmEcrPrgSharp750PluQr"},
    {"tEcrPrgSharp750PLUSale",
     "PLU Sale",
     0,
     {EcrPrgMaint},
     "",
     "tEcrPrgSharp750PLUSale",
     0,
     0,
     0,
     "TFrmEcrPrgMntGrd",
     "TfrmEcrPrgSharp750PLUSale",
     ""},
    {"tEcrPrgSharp750RecipeTbl",
     "Recipe Table",
     22,
     {EcrPrgSend, EcrPrgReceive, EcrPrgMaint},
     "4226",
     "tEcrPrgSharp750RecipeTbl",
     0,
     244,
     1,
     "TFrmEcrPrgMntGrd",
     "TFrmEcrPrgSharp750RecipeTbl",
     "TfrmEcrPrgSharp750RecipeQr"},
};

TEST_F(PluRAC1ATest, ConstantsOfEachClass) {
    // A second variant is needed because RAC1A does not list tEcrPrgSharp750PLU; the loop falls
    // back on this one.
    tEcrSharp750RAA1B raa1b;
    for (const ConstCase& c : kConstants) {
        SCOPED_TRACE(c.cls);
        tEcrPrgSharp750* prg = dynamic_cast<tEcrPrgSharp750*>(model->FindPrgByClass(c.cls));
        if (!prg) // the RAC1A lists the PLU under its other name
            prg = dynamic_cast<tEcrPrgSharp750*>(raa1b.FindPrgByClass(c.cls));
        ASSERT_NE(prg, nullptr);
        EXPECT_EQ(prg->PrgName(), c.prgName);
        EXPECT_EQ(prg->PrgCode(), c.prgCode);
        EXPECT_TRUE(prg->PrgCapSet() == c.caps);
        EXPECT_EQ(prg->GetPrgRjeCode(), c.rje);
        EXPECT_EQ(prg->TableName(), c.tableName);
        EXPECT_EQ(prg->Opts[9], c.opt9);
        EXPECT_EQ(prg->PrgRecSize(), c.recSize);
        if (c.maxRecs) {
            EXPECT_EQ(prg->MaxRecsInBlk(), c.maxRecs);
        }
        EXPECT_EQ(prg->GetFormClass(), c.form);
        EXPECT_EQ(prg->GetDetailForm(), c.detail);
        EXPECT_EQ(prg->GetGrdRptForm(), c.listing);
    }
}

TEST_F(PluTest, ProgramListsOfTheVariants) {
    EXPECT_NE(model->FindPrgByClass("tEcrPrgSharp750PLU"), nullptr);
    EXPECT_EQ(model->FindPrgByClass("tEcrPrgSharp750PLU002"), nullptr);
    EXPECT_EQ(model->FindPrgByClass("tEcrPrgSharp750PLUSale"), nullptr);
    tEcrSharp750RAC1A rac1a;
    // RAC1A puts PLU002 in place of the plain PLU and has the sale lists as well.
    EXPECT_EQ(rac1a.FindPrgByClass("tEcrPrgSharp750PLU"), nullptr);
    for (const char* cls : {"tEcrPrgSharp750PLU002", "tEcrPrgSharp750PLUSale", "tEcrPrgSharp750PluAppend",
                            "tEcrPrgSharp750PluCO", "tEcrPrgSharp750RecipeTbl"})
        EXPECT_NE(rac1a.FindPrgByClass(cls), nullptr) << cls;
}

TEST_F(PluTest, TableDefinitions) {
    const TTableDef plu = Prg("tEcrPrgSharp750PLU").TableDefinition();
    ASSERT_EQ(plu.fields.size(), 62u);
    EXPECT_EQ(plu.fields[0].name, "PLU Num");
    EXPECT_EQ(plu.fields[1].name, "Price Name 1");
    EXPECT_EQ(plu.fields[1].size, 16);
    EXPECT_EQ(plu.fields[12].name, "Enabled Item1");
    // Price 1 and Price Name 1 stand near the front, while the other prices and names follow the
    // last of the fixed fields. Code that goes by field index cannot take the five prices as
    // neighbours.
    EXPECT_EQ(plu.fields[48].name, "CVM CTRL CHAR");
    EXPECT_EQ(plu.fields[49].name, "Price 2");
    EXPECT_EQ(plu.fields[56].name, "Price Name 5");
    EXPECT_EQ(plu.fields[61].name, "DtAdded");
    ASSERT_EQ(plu.indexes.size(), 2u);
    EXPECT_EQ(plu.indexes[1].name, "Price Name 1");
    // Key fields are numbered from 1, so 2 is fields[1], Price Name 1.
    EXPECT_EQ(plu.indexes[1].keyFields, std::vector<int>{2});

    const TTableDef recipe = Prg("tEcrPrgSharp750RecipeTbl").TableDefinition();
    // The table number plus 20 pairs: 1 + 2 * 20 = 41. Quantity n stands at index 2n, so Quantity
    // 20 is the last, at 40.
    ASSERT_EQ(recipe.fields.size(), 41u);
    EXPECT_EQ(recipe.fields[1].name, "Ingredient 01");
    EXPECT_EQ(recipe.fields[2].name, "Quantity 01");
    EXPECT_EQ(recipe.fields[40].name, "Quantity 20");
}

// ---- PLU records -------------------------------------------------------------

// The fixed part of the blank PLU: number 1, department 1, preset amounts.
const std::string kBlankFixed = "000001"
                                "01"
                                "02" +
                                Zeros(78 - 10);

// Gives the fields different values where it can, so that two fields exchanged in the record would
// show. Fields not named here stay empty and go out as zeros.
const TRow kFullRow = {{"PLU Num", "4321"},
                       {"Department", "12"},
                       {"Amt Entry Type", "3"},
                       {"Taxable1", "True"},
                       {"Taxable3", "True"},
                       {"Sign", "True"},
                       {"Commission", "7"},
                       {"Tare Tbl Num", "5"},
                       {"Scale", "2"},
                       {"Enabled Item1", "False"},
                       {"Enabled Item2", "True"},
                       {"Enabled Item3", "True"},
                       {"Enabled Item4", "True"},
                       {"Enabled Item5", "True"},
                       {"Enabled Item6", "True"},
                       {"Enabled Item7", "True"},
                       {"Enabled Item8", "False"},
                       {"Enabled Item9", "False"},
                       {"Enabled Item Percent", "False"},
                       {"Price Shift", "3"},
                       {"Coupon PLU", "123456"},
                       {"Condiment Entry", "True"},
                       {"Condiment Type", "False"},
                       {"Condiment Tbl Num", "9"},
                       {"Menu Type", "2"},
                       {"Set Link Tbl Num", "11"},
                       {"Mix Match Tbl Num", "22"},
                       {"Base Qty", "3"},
                       {"Recipe Tbl 1", "1"},
                       {"Recipe Tbl 5", "5"},
                       {"Hourly Grp 2", "2"},
                       {"Group 3", "6"},
                       {"Priority Grp", "7"},
                       {"Output KP Num 1", "3"},
                       {"Output KP Num 2", "4"},
                       {"CHIT Receipt", "True"},
                       {"Modified Output", "True"},
                       {"CVM CTRL CHAR", "171"},
                       {"Price 1", "12.34"},
                       {"Price Name 1", "AB"},
                       {"Stock", "-2.5"},
                       {"Minimum Stock", "3"}};

// The flag and nibble pairs are hexadecimal. Taxable 1 and 3 are bits 01 and 04 and the sign is
// bit 80, together 85. Scale 2 and tare 5 share one pair as 25. Enabled items work the other way
// round, a set bit meaning disabled: items 1 and 8 give 01 + 80 = 81. The control character 171 is
// AB, while PLU number, department and the like are written in decimal digits.
const std::string kFullFixed = "004321"
                               "12"
                               "03"
                               "85" // taxable 1 and 3, negative
                               "07"
                               "25" // scale 2, tare 5
                               "81" // items 1 and 8 disabled
                               "33" // item 9 and % disabled, price shift 3
                               "123456"
                               "01"
                               "09"
                               "02"
                               "11"
                               "22"
                               "03"
                               "0001000000000000"
                               "0005"
                               "000200"
                               "000006"
                               "07"
                               "34"
                               "03"
                               "AB";

// The row with every item enabled (a cleared bit), as a new PLU has them.
TRow Enabled(TRow row) {
    // Ten flags in all, nine items and the percent key. Left empty they would be sent as FF03; set
    // to True they are sent as 0000, which is what the zeros of kBlankFixed need.
    for (int k = 1; k <= 9; ++k)
        row.emplace_back("Enabled Item" + std::to_string(k), "True");
    row.emplace_back("Enabled Item Percent", "True");
    return row;
}

struct PluImageCase {
    const char* name;
    TRow row;
    std::string image;
};

// Sends a row, compares the block and receives the same image again, so that writing and reading
// are each held to a fixed text rather than just to each other.
TEST_F(PluTest, RecordsSentAndReceivedWithThePresetSlots) {
    SetFractional("True");
    tEcrPrgSharp750& plu = Prg("tEcrPrgSharp750PLU");
    // Guards the hand-written constant: a slip in its length would shift the parts behind it.
    ASSERT_EQ(kFullFixed.size(), 78u);
    const PluImageCase cases[] = {
        {"blank",
         Enabled(
             {{"PLU Num", "1"}, {"Department", "1"}, {"Amt Entry Type", "2"}, {"Price Name 1", "PLU00001"}}),
         kBlankFixed + "000000" + TextImage("PLU00001", 32) + Zeros(16)},
        {"every fixed field, negative fractional stock", kFullRow,
         kFullFixed + "001234" + TextImage("AB", 32) + "0002500D" + "00030000"},
    };
    for (const PluImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 78 fixed characters, 6 for one price, 32 for one name and 16 for the two stock figures.
        ASSERT_EQ(c.image.size(), 132u);
        SetRows(plu, {c.row});
        const std::vector<std::string> blocks = DataBlocks(plu);
        ASSERT_EQ(blocks.size(), 1u);
        // One record in the block, and the block is the last.
        EXPECT_EQ(blocks[0], "0000"
                             "01"
                             "01" +
                                 c.image);
        ReceiveRecords(plu, c.image);
        TTable& t = plu.OpenPrgTable();
        ASSERT_EQ(t.RecordCount(), 1);
        // The fields named in the row are read back as text and must equal what was put in, so the
        // row serves as both input and expected result.
        EXPECT_EQ(ReadFields(t, c.row), c.row);
        // A received row is stamped as added and modified at the clock's time, and its deletion
        // time is 0.
        EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), kNoon);
        EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), kNoon);
        EXPECT_DOUBLE_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
    }
}

TEST_F(PluTest, StockScaleFollowsFractionalQuantity) {
    tEcrPrgSharp750& plu = Prg("tEcrPrgSharp750PLU");
    // In these images the last character of the stock is 0, or D when it is negative. The seven
    // digits before it count thousandths with the option on and whole units with it off: 7 gives
    // 0007000 and 0, or 0000007 and 0, and -12 gives 0000012 and D.
    const struct {
        const char* fractional;
        const char* stock;
        const char* image;
    } cases[] = {
        {"True", "7", "00070000"},
        {"", "2.5", "00025000"}, // empty counts as on
        {"False", "7", "00000070"},
        {"False", "-12", "0000012D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fractional) + " " + c.stock);
        SetFractional(c.fractional);
        // The minimum stock has four decimals whatever the option says: 0.0001 goes out as
        // 00000001 in all the cases.
        SetRows(plu, {{{"PLU Num", "1"}, {"Stock", c.stock}, {"Minimum Stock", "0.0001"}}});
        // at(0) fails the test with an exception if nothing was sent, instead of reading past the
        // end.
        const std::string record = DataBlocks(plu).at(0).substr(8);
        // The stock starts after the fixed part, one price and one name: 78 + 6 + 32 = 116.
        EXPECT_EQ(record.substr(116), std::string(c.image) + "00000001");
        ReceiveRecords(plu, record);
        EXPECT_EQ(plu.OpenPrgTable().FieldByName("Stock").AsString(), c.stock);
        EXPECT_DOUBLE_EQ(plu.OpenPrgTable().FieldByName("Minimum Stock").AsFloat(), 0.0001);
    }
}

struct SlotCase {
    const char* name;
    // Widths in characters of the record, set into slots 3, 4 and 6. Six a price, so 30 makes room
    // for five; 16 for the stock is two figures of eight.
    int prices, names, stock;
    std::string tail; // the record after the fixed part
    // Just the fields worth looking at after reading back, chiefly those for which the record had
    // no room.
    TRow decoded;
};

// Sends the same full row through records of different shapes. A price, name or stock that has no
// slot is left out on sending and reads back as 0 or empty.
TEST_F(PluTest, VariablePartsFollowTheWidthSlots) {
    SetFractional("True");
    const TRow row = {{"PLU Num", "1"},          {"Price 1", "1.01"},       {"Price 2", "2.02"},
                      {"Price 3", "3.03"},       {"Price 4", "4.04"},       {"Price 5", "5.05"},
                      {"Price Name 1", "NAME1"}, {"Price Name 2", "NAME2"}, {"Price Name 3", "NAME3"},
                      {"Price Name 4", "NAME4"}, {"Price Name 5", "NAME5"}, {"Stock", "1"},
                      {"Minimum Stock", "1"}};
    const std::string fivePrices = "000101000202000303000404000505";
    // Two characters of the record hold one letter, so a name is cut to chars / 2 letters before
    // it is turned into its image.
    auto names = [](int chars) {
        std::string s;
        for (int k = 1; k <= 5; ++k)
            s += TextImage(("NAME" + std::to_string(k)).substr(0, chars / 2), chars);
        return s;
    };
    const SlotCase cases[] = {
        {"five prices, one name, stock",
         30,
         32,
         16,
         fivePrices + TextImage("NAME1", 32) + "00010000" + "00010000",
         {{"Price 5", "5.05"}, {"Price Name 2", ""}, {"Stock", "1"}}},
        {"one price: the others read as 0",
         6,
         32,
         16,
         "000101" + TextImage("NAME1", 32) + "00010000" + "00010000",
         {{"Price 2", "0"}, {"Price 5", "0"}}},
        {"five names of 16 characters",
         6,
         80,
         16,
         "000101" + names(16) + "00010000" + "00010000",
         {{"Price Name 1", "NAME1"}, {"Price Name 5", "NAME5"}}},
        {"five names of 32 characters",
         6,
         160,
         16,
         "000101" + names(32) + "00010000" + "00010000",
         {{"Price Name 5", "NAME5"}}},
        {"no stock", 6, 32, 0, "000101" + TextImage("NAME1", 32), {{"Stock", "0"}, {"Minimum Stock", "0"}}},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& plu = dynamic_cast<tEcrPrgSharp750PLU&>(Prg("tEcrPrgSharp750PLU"));
        // The fixed part: the 6 digits of the PLU number and these 72 make the 78 that the size
        // check below starts from.
        plu.FieldWidth[1] = 72;
        plu.FieldWidth[3] = static_cast<std::int16_t>(c.prices);
        plu.FieldWidth[4] = static_cast<std::int16_t>(c.names);
        plu.FieldWidth[6] = static_cast<std::int16_t>(c.stock);
        // The record size has to follow the slots: five prices, one name and stock give 78 + 30 +
        // 32 + 16 = 156.
        EXPECT_EQ(plu.PrgRecSize(), 78 + static_cast<int>(c.tail.size()));
        SetRows(plu, {row});
        // Items left empty count as not enabled: their bits are set.
        const std::string record = "000001" + Zeros(10) + "FF03" + Zeros(58) + c.tail;
        tEcrBuf buf{};
        // Passed by reference: it starts at 0 and comes back as the number of characters written.
        int off = 0;
        TTable& t = plu.OpenPrgTable();
        plu.BufFromRec(buf, t, 0, off);
        EXPECT_EQ(std::string(buf.data(), static_cast<size_t>(off)), record);

        // The sent row has to go, so that the fields compared below can come only from the record.
        t.EmptyTable();
        const tEcrBuf in = MakeEcrBuf(record);
        // Starts over for reading, as it still holds the length just written.
        off = 0;
        t.Append();
        plu.BufToRec(t, in, 0, off);
        t.Post();
        // Reading must use up exactly what writing produced; otherwise the next record in a block
        // would be read from the wrong place.
        EXPECT_EQ(off, static_cast<int>(record.size()));
        EXPECT_EQ(ReadFields(t, c.decoded), c.decoded);
    }
}

TEST_F(PluTest, NewTableHoldsTheBlankPlu) {
    tEcrPrgSharp750& plu = Prg("tEcrPrgSharp750PLU");
    TTable& t = plu.OpenPrgTable();
    t.EmptyTable();
    // Called on an emptied table, this adds the single starting row, with all the items enabled
    // and preset amounts.
    plu.InitTable(t);
    t.First();
    ASSERT_EQ(t.RecordCount(), 1);
    const TRow expected = {{"PLU Num", "1"},          {"Price Name 1", "PLU00001"},
                           {"Department", "1"},       {"Amt Entry Type", "2"},
                           {"Enabled Item5", "True"}, {"Enabled Item Percent", "True"},
                           {"Taxable2", "False"},     {"Price 1", "0"},
                           {"Price Name 2", ""},      {"Stock", "0"}};
    EXPECT_EQ(ReadFields(t, expected), expected);
    // Unlike a received row, whose deletion time is 0, the starting row carries the clock's time
    // here.
    EXPECT_DOUBLE_EQ(t.FieldByName("DtDeleted").AsDateTime(), kNoon);
}

// ---- sale lists --------------------------------------------------------------

std::string Items(const std::vector<std::vector<std::string>>& entries) {
    // Builds the stored text of a list: the number of entries, then the lines of each, with CR LF
    // before every line after the first. Two entries of four lines give "2" and eight lines.
    std::string s = std::to_string(entries.size());
    for (const auto& e : entries)
        for (const std::string& line : e)
            s += "\r\n" + line;
    return s;
}

TEST(SalePriceTextTest, WrittenAndReadBack) {
    EXPECT_EQ(SalePriceText(1.5), "$1.50");
    EXPECT_DOUBLE_EQ(SalePriceFromText("$1,234.56"), 1234.56);
    // The dollar sign and the thousands comma are accepted, but other text after the number is an
    // error, not something to skip.
    EXPECT_THROW(SalePriceFromText("1.50 EUR"), EConvertError);
    // Empty text counts as a list of no entries, so it gives the line "0" instead of no line at
    // all. The list below gives its count and the four lines of one entry, 5 in all.
    EXPECT_EQ(SaleListLines(""), std::vector<std::string>{"0"});
    EXPECT_EQ(SaleListLines("1\r\n7\r\nX\r\n$1.00\r\n$0.50").size(), 5u);
}

// Two PLUs with known prices, 2.00 and 3.00, and helpers that replace the sale lists and pick the
// first price out of each record sent. The sale lists exist in RAC1A, hence the base class and
// PLU002.
class PluSaleTest : public PluRAC1ATest {
protected:
    void SetUp() override {
        PluRAC1ATest::SetUp();
        SetFractional("True");
        plu = &dynamic_cast<tEcrPrgSharp750PLU&>(Prg("tEcrPrgSharp750PLU002"));
        // The old modification date makes a mark left by a send easy to see, and shows which rows
        // were not marked.
        SetRows(*plu, {{{"PLU Num", "7"}, {"Price 1", "2.00"}, {"DtModified", "1/1/2024"}},
                       {{"PLU Num", "8"}, {"Price 1", "3.00"}, {"DtModified", "1/1/2024"}}});
    }
    void Lists(const std::vector<std::tuple<int, TDateTime, TDateTime, std::string>>& lists) {
        TTable& t = Prg("tEcrPrgSharp750PLUSale").OpenPrgTable();
        // Lists of an earlier case are removed, so a case sees none but its own.
        t.EmptyTable();
        for (const auto& [num, begin, end, items] : lists) {
            t.Append();
            t.FieldByName("List Num").SetAsInteger(num);
            t.FieldByName("List Begin Date").SetAsDateTime(begin);
            t.FieldByName("List End Date").SetAsDateTime(end);
            t.FieldByName("List Items").SetAsBytes(items);
            t.Post();
        }
    }
    // The first prices of the sent records, in order.
    std::vector<std::string> SentPrices() {
        std::vector<std::string> prices;
        // The records start after the 8 leading characters of a block and follow each other every
        // 132. The first price is the 6 characters behind the fixed 78, so 2.00 reads 000200.
        for (const std::string& block : DataBlocks(*plu))
            for (size_t at = 8; at + 132 <= block.size(); at += 132)
                prices.push_back(block.substr(at + 78, 6));
        return prices;
    }
    TDateTime Modified(int pluNum) {
        TTable& t = plu->OpenPrgTable();
        // Places the table on the PLU; without it the field would be read from whatever row was
        // current.
        EXPECT_TRUE(t.FindKey({TVariant(pluNum)}));
        return t.FieldByName("DtModified").AsDateTime();
    }

    tEcrPrgSharp750PLU* plu = nullptr;
    // A TDateTime counts in days, so an hour is 1/24 and a second 1/86400.
    const TDateTime hour = 1.0 / 24, second = 1.0 / 86400;
};

TEST_F(PluSaleTest, ListInForceReplacesTheFirstPrice) {
    // Both ends of a period belong to it: a list ending at noon and one starting at noon are both
    // in force at noon. PLU 8 then takes 2.75 from list 1, and PLU 7, found in list 2 alone, takes
    // 0.99. Within one list the last entry for a PLU counts, and its $1.259 is cut to 1.25, not
    // rounded.
    const struct {
        const char* name;
        std::vector<std::tuple<int, TDateTime, TDateTime, std::string>> lists;
        std::vector<std::string> prices;
    } cases[] = {
        {"no lists", {}, {"000200", "000300"}},
        {"one list, its last entry for the PLU wins",
         {{1, kNoon - hour, kNoon + hour,
           Items({{"7", "X", "$2.00", "$1.50"}, {"7", "X", "$2.00", "$1.259"}})}},
         {"000125", "000300"}},
        {"two lists in force: the lower number",
         {{1, kNoon - hour, kNoon, Items({{"8", "Y", "$3.00", "$2.75"}})},
          {2, kNoon, kNoon + hour, Items({{"8", "Y", "$3.00", "$1.00"}, {"7", "X", "$2.00", "$0.99"}})}},
         {"000099", "000275"}},
        {"ended one second ago, or not yet begun",
         {{1, kNoon - hour, kNoon - second, Items({{"7", "X", "$2.00", "$1.00"}})},
          {2, kNoon + second, kNoon + hour, Items({{"8", "Y", "$3.00", "$1.00"}})}},
         {"000200", "000300"}},
        {"an empty list", {{1, kNoon - hour, kNoon + hour, ""}}, {"000200", "000300"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lists(c.lists);
        // The stored Price 1 is left as it was: after two cases with sale prices, the fourth again
        // sends 000200 and 000300.
        EXPECT_EQ(SentPrices(), c.prices);
    }
}

TEST_F(PluSaleTest, RowSentAtASalePriceIsMarkedFiveMinutesOn) {
    // Chosen so that the mark passes midnight: 23:57:42 and five minutes is 00:02:42 on the next
    // day, and dropping the seconds gives 00:02:00. It is set before the list, whose period is
    // reckoned from it.
    clock.now = EncodeDate(2024, 6, 3) + EncodeTime(23, 57, 42);
    Lists({{1, clock.now - hour, clock.now + hour, Items({{"7", "X", "$2.00", "$1.00"}})}});
    // Called for the send it makes; the prices are not looked at.
    SentPrices();
    EXPECT_DOUBLE_EQ(Modified(7), EncodeDate(2024, 6, 4) + EncodeTime(0, 2, 0));
    // PLU 8 went out at its own price and keeps its old date.
    EXPECT_DOUBLE_EQ(Modified(8), EncodeDate(2024, 1, 1));
    EXPECT_DOUBLE_EQ(tEcrPrgSharp750PLU::SaleMarkStamp(EncodeDate(2024, 6, 3) + EncodeTime(10, 0, 59)),
                     EncodeDate(2024, 6, 3) + EncodeTime(10, 5, 0));
}

TEST_F(PluSaleTest, BrokenListEndsTheSend) {
    // Two ways for a list to be unreadable: a price with text after the number, and a count of 1
    // with just two of the entry's four lines.
    for (const std::string& items : {Items({{"7", "X", "$2.00", "1.00 EUR"}}), std::string("1\r\n7\r\nX")}) {
        SCOPED_TRACE(items);
        Lists({{1, kNoon - hour, kNoon + hour, items}});
        test::ScriptedMessages boxes;
        boxes.Expect("Got Exception Converting Data, Aborting");
        // The header has gone out before the list is found to be broken, so one block is counted
        // and no PLU record follows.
        EXPECT_EQ(SendBlocks(*plu).size(), 1u);
        EXPECT_TRUE(boxes.AllAnswered());
    }
}

// A price name holds what its place in the name area gives: the whole area
// up to 32 characters (16 of text), a fifth of a wider one.
TEST_F(PluTest, PriceNamesTakeTheWidthOfTheirPlace) {
    tEcrPrgSharp750& plu = Prg("tEcrPrgSharp750PLU");
    // In letters, half the characters of the record. A slot of 80 is shared by five names, 80 / 5
    // = 16 characters or 8 letters, and 160 gives 16 letters. A slot of 32 or 16 is one name's
    // alone, so 16 gives 8 letters.
    const struct {
        int slot4;
        TFieldLimits name;
    } cases[] = {{32, TFieldLimits::Text(16)},
                 {16, TFieldLimits::Text(8)},
                 {80, TFieldLimits::Text(8)},
                 {160, TFieldLimits::Text(16)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot4);
        plu.FieldWidth[tEcrPrgSharp750PLU::kNameSlot] = static_cast<std::int16_t>(c.slot4);
        EXPECT_EQ(plu.FieldLimits("Price Name 1"), c.name);
        EXPECT_EQ(plu.FieldLimits("Price Name 5"), c.name);
    }
}

// Without the register's allocation of the file (nothing received, no
// file-allocation row) the send says so and sends nothing; with the row the
// record goes with its widths.
TEST_F(PluRAC1ATest, ASendBeforeTheAllocationIsKnownSaysSo) {
    tEcrPrgSharp750& plu = Prg("tEcrPrgSharp750PLU002");
    // Takes back what the fixture's SetUp granted, to stand for a register from which nothing has
    // been received.
    plu.SetWidthsKnown(false);
    SetRows(plu, {{{"PLU Num", "5"}}});
    {
        test::ScriptedMessages boxes;
        boxes.Expect("Aborting\n" + test::UnknownAllocationText(17));
        EXPECT_EQ(SendBlocks(plu).size(), 1u); // the header alone
        EXPECT_TRUE(boxes.AllAnswered());
    }
    // The widths in this row are half of those in the record, which has two characters for each:
    // 36, 3, 16 and 8 become 72, 6, 32 and 16. With the 6 digits of the number that is the usual
    // 132.
    AddFileAlloc(*model, 17, 1, 100, 1, 1, {0, 36, 0, 3, 16, 0, 8});
    const std::vector<std::string> blocks = DataBlocks(plu);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].size(), 8u + 132u);
    EXPECT_EQ(blocks[0].substr(8, 6), "000005");
}

// ---- append and changes only -------------------------------------------------

template <class Model> class PluSendTestOn : public PluTestOn<Model> {
protected:
    // The option and both programs are set here once the base has built the model. The two
    // programs work on the same PLU rows, so filling the table through append also serves co.
    void SetUp() override {
        PluTestOn<Model>::SetUp();
        this->SetFractional("True");
        co = &this->Prg("tEcrPrgSharp750PluCO");
        append = &this->Prg("tEcrPrgSharp750PluAppend");
    }
    // Rows 1..n, row i modified at noon + i minutes.
    void Rows(int n) {
        std::vector<TRow> rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back({{"PLU Num", std::to_string(i)}, {"DtModified", ""}});
        this->SetRows(*append, rows);
        TTable& t = append->OpenPrgTable();
        // The times are written in a second pass as date-time values, because SetRows takes text.
        // Row 3 gets noon plus 3 minutes, so a last-send time between two rows splits the table at
        // a known place.
        for (t.First(); !t.Eof(); t.Next()) {
            t.Edit();
            t.FieldByName("DtModified").SetAsDateTime(kNoon + t.FieldByName("PLU Num").AsInteger() * kMinute);
            t.Post();
        }
    }
    // The PLU numbers of the sent records, a list a data block, and each block's last flag.
    std::vector<std::string> Sent(tEcrPrg& prg) {
        // Writes a block as record count, last flag and PLU numbers: "0201: 04 05" is two records
        // in the last block. The number is shown by its last two digits, taken from characters 4
        // and 5 of the six, so rows should stay below 100.
        std::vector<std::string> sent;
        for (const std::string& block : this->DataBlocks(prg)) {
            std::string s = block.substr(4, 2) + block.substr(6, 2) + ":";
            for (size_t at = 8; at + 132 <= block.size(); at += 132)
                s += " " + block.substr(at + 4, 2);
            sent.push_back(s);
        }
        return sent;
    }

    static constexpr double kMinute = 1.0 / 1440;
    tEcrPrgSharp750 *co = nullptr, *append = nullptr;
};

using PluSendTest = PluSendTestOn<tEcrSharp750RAA1B>;
using PluSendRAC1ATest = PluSendTestOn<tEcrSharp750RAC1A>;

TEST_F(PluSendTest, AppendSendsEveryRowOneABlock) {
    Rows(3);
    // One record a block, with the last flag set on the third alone.
    EXPECT_EQ(Sent(*append), (std::vector<std::string>{"0100: 01", "0100: 02", "0101: 03"}));
    EXPECT_EQ(SendBlocks(*append)[0].substr(0, 6), "/HDR1/");
}

// A row is sent if it was modified after the later of the two last sends. With the append sent at
// minute 3 and the program itself at 0, row 3 at exactly minute 3 is left out and row 4 goes.
TEST_F(PluSendTest, ChangesOnlyComparesItsOwnAndTheAppendsLastSend) {
    Rows(4);
    const struct {
        const char* name;
        // A million minutes before noon is nearly two years, earlier than the time of any row, and
        // so stands for never sent.
        double coSent, appendSent; // minutes after noon
        std::vector<std::string> sent;
    } cases[] = {
        {"never sent", -1e6, -1e6, {"0100: 01", "0100: 02", "0100: 03", "0101: 04"}},
        {"own send after row 2", 2.5, -1e6, {"0100: 03", "0101: 04"}},
        {"append after row 3", 0, 3, {"0101: 04"}},
        {"nothing changed: one empty last block", 9, 0, {"0001:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        co->SetLastSnt(kNoon + c.coSent * kMinute);
        append->SetLastSnt(kNoon + c.appendSent * kMinute);
        EXPECT_EQ(Sent(*co), c.sent);
    }
    // With no rows at all not even the empty last block is sent, only the header. Rows that are
    // merely unchanged do give that block.
    SetRows(*append, {});
    EXPECT_EQ(SendBlocks(*co).size(), 1u);
}

TEST_F(PluSendRAC1ATest, ChangesOnlyAlsoComparesThePlu002AndPacksTwoABlock) {
    Rows(5);
    tEcrPrg& plu002 = Prg("tEcrPrgSharp750PLU002");
    EXPECT_EQ(Sent(*co), (std::vector<std::string>{"0200: 01 02", "0200: 03 04", "0101: 05"}));
    // Between rows 1 and 2, so row 1 drops out and the pairs shift: 2 with 3, then 4 with 5 in a
    // full last block.
    plu002.SetLastSnt(kNoon + 1.5 * kMinute);
    EXPECT_EQ(Sent(*co), (std::vector<std::string>{"0200: 02 03", "0201: 04 05"}));
    // The append packs two a block here as well, and the PLU002 send does not hold it back: five
    // rows make three blocks.
    EXPECT_EQ(Sent(*append).size(), 3u);
}

// ---- recipes -----------------------------------------------------------------

TEST_F(PluRAC1ATest, RecipeRecordsSentAndReceived) {
    tEcrPrgSharp750& recipe = Prg("tEcrPrgSharp750RecipeTbl");
    const TRow row = {{"Table Number", "12"}, {"Ingredient 01", "345"}, {"Quantity 01", "2.5"},
                      {"Ingredient 20", "9"}, {"Quantity 20", "0.001"}, {"Quantity 02", "0"}};
    // The table alternates ingredient and quantity, but the record has the 20 ingredients first
    // and the 20 quantities after them: 4 + 20 * 4 + 20 * 8 = 244. Quantities are in thousandths,
    // so 2.5 is 00002500 and 0.001 is 00000001.
    const std::string image = "0012"
                              "0345" +
                              Zeros(4 * 18) + "0009" + "00002500" + Zeros(8 * 18) + "00000001";
    ASSERT_EQ(image.size(), 244u);
    SetRows(recipe, {row});
    const std::vector<std::string> blocks = DataBlocks(recipe);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], "0000"
                         "01"
                         "01" +
                             image);
    ReceiveRecords(recipe, image);
    EXPECT_EQ(ReadFields(recipe.OpenPrgTable(), row), row);

    // More than three decimals go to the nearest thousandth.
    SetRows(recipe, {{{"Table Number", "1"}, {"Quantity 03", "1.23456"}}});
    // Skips the 8 leading characters, the 84 of table number and ingredients, and two quantities
    // of 8, which leads to Quantity 03. There 1234.56 thousandths become 1235.
    EXPECT_EQ(DataBlocks(recipe).at(0).substr(8 + 84 + 16, 8), "00001235");

    TTable& t = recipe.OpenPrgTable();
    t.EmptyTable();
    recipe.InitTable(t);
    t.First();
    ASSERT_EQ(t.RecordCount(), 1);
    // The starting recipe has table number 0, where the starting PLU has number 1.
    EXPECT_EQ(t.FieldByName("Table Number").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("Quantity 20").AsFloat(), 0);
}

} // namespace
} // namespace ecr
