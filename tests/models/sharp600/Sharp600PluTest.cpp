// The 600 PLU tables: constants, the item code, the record image over its
// width slots against the exact characters, the default row, the receive
// stamps, sale prices and the Append and Changes Only selections.
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp600/EcrPrgSharp600Plu.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp600/Sharp600TestSupport.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ecr {
namespace {

using test::Sharp600Test;

// The loop variable is unsigned because a negative char would be widened to int and print as eight
// digits. The buffer of 4 has room for two digits and the terminator.
std::string Hex(const std::string& text) {
    std::string s;
    char h[4];
    for (unsigned char c : text) {
        std::snprintf(h, sizeof h, "%02X", c);
        s += h;
    }
    return s;
}

// Works on a model of its own with a fixed clock. A test sets the record's widths and the
// fractional setting, then encodes a row or decodes characters into one. Widths has to come before
// Encode, since a table without widths has a record size of 0.
class Sharp600PluTest : public Sharp600Test {
protected:
    void SetUp() override {
        Sharp600Test::SetUp();
        model = std::make_unique<tEcrSharp600>();
        plu = dynamic_cast<tEcrPrgSharp600PLU*>(model->FindPrgByClass("tEcrPrgSharp600PLU"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use plu
        // without a check.
        ASSERT_NE(plu, nullptr);
        // The installed clock is a pointer to a member of this fixture, so it has to be removed in
        // TearDown before the fixture goes.
        Clock::Install(&clock);
        clock.now = EncodeDate(2024, 5, 6) + EncodeTime(12, 30, 45);
    }
    void TearDown() override {
        Clock::Install(nullptr);
        // The model is released while what the base class set up still stands; plu points into it
        // and is dead from here on.
        model.reset();
        Sharp600Test::TearDown();
    }
    // Fixed part 104, two prices, one name of 12, stock, the CVM byte and one text.
    void Widths(tEcrPrgSharp600& prg, int slot36 = 24) {
        // Clearing the slots first means that a field not named below has no width and takes no
        // place in the record.
        for (int i = 0; i <= 80; ++i)
            prg.SetWidthSlot(i, 0);
        // The widths add up to 104 + 12 + 24 + 16 + 2 + 24 = 182. That puts the prices at offset
        // 104, the name at 116, stock at 140, minimum stock at 148, the CVM byte at 156 and the
        // text at 158; the tests cut and replace at these offsets.
        prg.SetWidthSlot(0, 104);
        prg.SetWidthSlot(3, 12);
        prg.SetWidthSlot(4, 24);
        prg.SetWidthSlot(6, 16);
        prg.SetWidthSlot(21, 2);
        prg.SetWidthSlot(36, static_cast<std::int16_t>(slot36));
    }
    void Fractional(bool on) {
        TTable& srv = model->FindPrgByClass("tEcrPrgSharp600Srv")->OpenPrgTable();
        // Edits the row the table stands on, so there has to be one. Post stores the setting for
        // the encoding and decoding that follow.
        srv.Edit();
        srv.FieldByName("Fractional Quantity").SetAsBoolean(on);
        srv.Post();
    }
    std::string Encode(tEcrPrgSharp600& prg) {
        TTable& t = prg.OpenPrgTable();
        // The 400 characters are more than the 182 of the widest record used here. The row encoded
        // is the one the table stands on, and the result is cut to the record size.
        tEcrBuf buf = MakeEcrBuf(std::string(400, '0'));
        int off = 0;
        prg.BufFromRec(buf, t, 0, off);
        return std::string(buf.data(), static_cast<size_t>(prg.PrgRecSize()));
    }

    test::SettableClock clock;
    std::unique_ptr<tEcrSharp600> model;
    // Borrowed: the model owns the table.
    tEcrPrgSharp600PLU* plu = nullptr;
};

TEST_F(Sharp600PluTest, Constants) {
    auto* app = dynamic_cast<tEcrPrgSharp600*>(model->FindPrgByClass("tEcrPrgSharp600PLUAppend"));
    auto* co = dynamic_cast<tEcrPrgSharp600*>(model->FindPrgByClass("tEcrPrgSharp600PluCO"));
    auto* sale = model->FindPrgByClass("tEcrPrgSharp600PluSale");
    // The casts and lookups give null for an absent table, so they are asserted before use.
    ASSERT_TRUE(app && co && sale);
    EXPECT_EQ(plu->PrgName(), "PLU/UPC");
    EXPECT_EQ(app->PrgName(), "PLU/UPC Append");
    EXPECT_EQ(co->PrgName(), "PLU/UPC Changes Only");
    EXPECT_EQ(sale->PrgName(), "PLU Sale");
    EXPECT_EQ(plu->PrgCode(), 17);
    EXPECT_EQ(co->PrgCode(), 17);
    EXPECT_EQ(plu->GetPrgRjeCode(), "4200");
    EXPECT_EQ(app->GetPrgRjeCode(), "5200");
    EXPECT_TRUE(plu->PrgCapSet().Contains(EcrPrgNotSendAll));
    EXPECT_FALSE(app->PrgCapSet().Contains(EcrPrgNotSendAll));
    EXPECT_TRUE(co->PrgCapSet().Contains(EcrPrgNotSendAll));
    EXPECT_FALSE(sale->PrgCapSet().Contains(EcrPrgSend));
    // The comparison is exact, so letter case counts: the two table names differ in nothing else.
    EXPECT_EQ(app->TableName(), "tEcrPrgSharp600Plu");
    EXPECT_EQ(plu->TableName(), "tEcrPrgSharp600PLU");
    EXPECT_EQ(plu->GetPtrnStr(), "F4000800100000000000");
    EXPECT_TRUE(plu->HasExtraFieldWidth());
    EXPECT_EQ(plu->GetFormClass(), "TfrmEcrPrgSharp600PluGrd");
    EXPECT_EQ(plu->GetDetailForm(), "TFrmEcrPrgSharp600Plu");
    // Without widths the record size is 0. The number of records per block cannot be found by
    // dividing by that, so it has its own answer, 1000.
    EXPECT_EQ(plu->PrgRecSize(), 0);
    EXPECT_EQ(plu->MaxRecsInBlk(), 1000);
    Widths(*plu);
    EXPECT_EQ(plu->PrgRecSize(), 182);
    // Five records of 182 make 910 characters; a sixth would bring the block to 1092.
    EXPECT_EQ(plu->MaxRecsInBlk(), 5);
    EXPECT_EQ(plu->TableDefinition().fields.size(), 70u);
    EXPECT_EQ(sale->TableDefinition().fields.size(), 5u);
}

// The way back has its own columns because it need not return what went in.
struct PluCodeCase {
    const char* type;
    const char* number;
    const char* code;
    const char* backType;
    const char* backNumber;
};

TEST(Sharp600PluCode, ItemCodes) {
    // A code is 14 digits: the first tells the type and the number is padded with zeros behind it.
    // UPC_A is 5, so its 11 digits become "5" + "00" + number. An empty type is coded as a PLU. A
    // PLU keeps its last five digits on the way back, so 123456 returns as 23456.
    const PluCodeCase cases[] = {
        {"PLU", "123456", "00000000123456", "PLU", "23456"},
        {"PLU", "42", "00000000000042", "PLU", "42"},
        {"EAN_13", "1234567890128", "11234567890128", "EAN_13", "1234567890128"},
        {"EAN_8", "12345670", "20000012345670", "EAN_8", "12345670"},
        {"UPC_A", "12345678901", "50012345678901", "UPC_A", "12345678901"},
        {"UPC_E", "42", "60000000000042", "UPC_E", "42"},
        {"", "7", "00000000000007", "PLU", "7"},
    };
    for (const PluCodeCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(tEcrPrgSharp600PLU::ItemCode(c.type, c.number), c.code);
        std::string type, number;
        tEcrPrgSharp600PLU::SplitItemCode(c.code, type, number);
        EXPECT_EQ(type, c.backType);
        EXPECT_EQ(number, c.backNumber);
    }
    std::string type, number;
    // A leading 0 alone does not make a PLU: with thirteen digits in use behind it the type stays
    // empty and the whole number is kept, so no digit is lost.
    tEcrPrgSharp600PLU::SplitItemCode("01234567890123", type, number);
    EXPECT_EQ(type, "");
    EXPECT_EQ(number, "1234567890123");
}

TEST_F(Sharp600PluTest, DefaultRow) {
    // Opening the table for the first time gives it one default row, which the other tests edit or
    // encode.
    TTable& t = plu->OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("PLU Num").AsString(), "1");
    EXPECT_EQ(t.FieldByName("Type").AsString(), "PLU");
    EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), "PLU0001");
    EXPECT_EQ(t.FieldByName("Amt Entry Type").AsInteger(), 2);
    EXPECT_TRUE(t.FieldByName("Zero Price 1").AsBoolean());
    EXPECT_FALSE(t.FieldByName("Zero Price 2").AsBoolean());
    EXPECT_EQ(t.FieldByName("KP Text 6").AsString(), "PL00001");
    EXPECT_TRUE(t.FieldByName("Price Name 2").IsNull() || t.FieldByName("Price Name 2").AsString().empty());
    // A default row carries no added date; the stamp comes with a received record.
    EXPECT_TRUE(t.FieldByName("DtAdded").IsNull());
}

// The widest item code of every type the register can send, and one of no
// known prefix, is received within the number's limits and sent back as it came.
TEST_F(Sharp600PluTest, ReceivedItemCodesOfEveryTypeGoBackUnchanged) {
    Fractional(true);
    Widths(*plu);
    TTable& t = plu->OpenPrgTable();
    // Taken once from the default row. Its first 14 characters are the item code, which the loop
    // swaps for the code under test.
    const std::string image = Encode(*plu);
    const char* codes[] = {"00000000099999", "19999999999999", "20000099999999",
                           "50999999999999", "60000000999999", "09999999999999"};
    // The data of a poll starts with block 2, so this makes the record the first of the first data
    // block.
    plu->BlkCnt = 2;
    for (const char* code : codes) {
        SCOPED_TRACE(code);
        tEcrBuf buf = MakeEcrBuf(code + image.substr(14));
        // Emptied each time so that the row just received is the only one, and therefore the one
        // that Encode reads.
        t.EmptyTable();
        t.Append();
        int off = 0;
        plu->BufToRec(t, buf, 0, off);
        t.Post();
        t.First();
        // An empty text means the row is accepted. The widest numbers have to pass, or an item
        // received from the register could not be sent back.
        EXPECT_EQ(plu->RowRefusal(t), "") << t.FieldByName("Type").AsString();
        EXPECT_EQ(Encode(*plu).substr(0, 14), code);
    }
}

// The record of one item against its characters, and the same record read back.
TEST_F(Sharp600PluTest, RecordImage) {
    Fractional(true);
    Widths(*plu);
    TTable& t = plu->OpenPrgTable();
    t.Edit();
    t.FieldByName("PLU Num").SetAsInteger(23456);
    t.FieldByName("Department").SetAsInteger(12);
    t.FieldByName("Sign").SetAsBoolean(true);
    t.FieldByName("Taxable2").SetAsBoolean(true);
    t.FieldByName("Scale").SetAsInteger(2);
    t.FieldByName("Price Shift").SetAsInteger(3);
    // The two prices are expected to be reduced to cents in different ways: 1.239 goes out as
    // 000123, its third decimal dropped, while 1.235 in "Price 2" goes out rounded as 000124. Read
    // back, they are 1.23 and 1.24.
    t.FieldByName("Price 1").SetAsFloat(1.239);
    t.FieldByName("Price 2").SetAsFloat(1.235);
    t.FieldByName("Price Name 1").SetAsString("COFFEE");
    t.FieldByName("Stock").SetAsFloat(2.5);
    t.FieldByName("Minimum Stock").SetAsFloat(1.5);
    t.FieldByName("CVM Character").SetAsInteger(0x41);
    t.FieldByName("KP Text 1").SetAsString("HOT");
    t.Post();
    // Department 12 follows the 14 digits of the item code. The pairs at offsets 16 and 46 are
    // overwritten further down with the values that the default row brings in.
    std::string expected = "00000000023456"
                           "12"
                           "00"
                           "82"
                           "00"
                           "20"
                           "00"
                           "30" +
                           std::string(14, '0') +
                           "00"
                           "00" +
                           "01" + std::string(6, '0') + std::string(26, '0') + std::string(12, '0') + "0E" +
                           std::string(10, '0');
    // The later parts and the replaced pairs rely on fixed offsets, so a miscounted fixed part has
    // to stop the test here.
    ASSERT_EQ(expected.size(), 104u);
    expected += "000123000124";
    // A name shorter than its width ends with a zero byte and is filled with blanks: 6 + 1 + 5 =
    // 12 characters, which are 24 hexadecimal digits.
    expected += Hex("COFFEE") + "00" + Hex("     ");
    // With fractional quantities on, stock is in thousandths with a closing sign, so 2.5 is
    // 0002500 and "0". Minimum stock is eight digits in tenths without a sign, so 1.5 is 00000015.
    expected += "00025000"
                "00000015";
    expected += "41";
    // This text is filled up with zero bytes, unlike the name with its blanks.
    expected += Hex("HOT") + std::string(18, '0');
    // "Amt Entry Type" 2 of the default row; "Record Delete" false sets its bit.
    expected.replace(16, 2, "22");
    // "Link PLU" 0 and "Zero Price 1" true from the default row.
    expected.replace(46, 2, "04");
    EXPECT_EQ(Encode(*plu), expected);

    tEcrBuf buf = MakeEcrBuf(expected);
    t.Append();
    int off = 0;
    plu->BlkCnt = 2;
    plu->BufToRec(t, buf, 0, off);
    EXPECT_EQ(t.FieldByName("Type").AsString(), "PLU");
    EXPECT_EQ(t.FieldByName("PLU Num").AsString(), "23456");
    EXPECT_EQ(t.FieldByName("Price 1").AsFloat(), 1.23);
    EXPECT_EQ(t.FieldByName("Price 2").AsFloat(), 1.24);
    // There is no width for a third price, so nothing is read for it and it is set to 0.
    EXPECT_EQ(t.FieldByName("Price 3").AsFloat(), 0);
    EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), "COFFEE");
    EXPECT_EQ(t.FieldByName("Stock").AsFloat(), 2.5);
    EXPECT_EQ(t.FieldByName("Minimum Stock").AsFloat(), 1.5);
    EXPECT_EQ(t.FieldByName("Price Shift").AsInteger(), 3);
    EXPECT_EQ(t.FieldByName("KP Text 1").AsString(), "HOT");
    EXPECT_EQ(t.FieldByName("Index").AsInteger(), 1);
    // The stamp is one minute before the clock with the seconds dropped: 12:30:45 gives 12:29:00.
    EXPECT_EQ(t.FieldByName("DtModified").AsDateTime(), EncodeDate(2024, 5, 6) + EncodeTime(12, 29, 0));
    EXPECT_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
    t.Cancel();
}

TEST_F(Sharp600PluTest, StockFollowsFractionalQuantity) {
    Widths(*plu);
    TTable& t = plu->OpenPrgTable();
    t.Edit();
    t.FieldByName("Stock").SetAsFloat(2.5);
    t.Post();
    for (bool fractional : {true, false}) {
        Fractional(fractional);
        // The same 2.5 goes out as 2500 thousandths or as a whole 2, followed by the sign.
        EXPECT_EQ(Encode(*plu).substr(140, 8), fractional ? "00025000" : "00000020");
        std::string rec = Encode(*plu);
        // The sign is in the eighth character, so these digits are -250: read as -0.25 with
        // fractions and as -250 without.
        rec.replace(140, 8, "0000250D");
        tEcrBuf buf = MakeEcrBuf(rec);
        t.Append();
        int off = 0;
        plu->BlkCnt = 2;
        plu->BufToRec(t, buf, 0, off);
        EXPECT_EQ(t.FieldByName("Stock").AsFloat(), fractional ? -0.25 : -250);
        // Cancel drops the received row, so the next pass encodes the stored one with its 2.5
        // again.
        t.Cancel();
    }
}

TEST_F(Sharp600PluTest, ReceiveAtMidnightStampsThePreviousDay) {
    // Half a minute past midnight, taking off the one minute of the stamp has to change the date
    // as well as the time.
    clock.now = EncodeDate(2024, 5, 6) + EncodeTime(0, 0, 30);
    Widths(*plu, 0);
    Fractional(false);
    const std::string rec = Encode(*plu);
    TTable& t = plu->OpenPrgTable();
    tEcrBuf buf = MakeEcrBuf(rec);
    t.Append();
    int off = 0;
    plu->BlkCnt = 3;
    plu->BufToRec(t, buf, 1, off);
    EXPECT_EQ(t.FieldByName("DtAdded").AsDateTime(), EncodeDate(2024, 5, 5) + EncodeTime(23, 59, 0));
    // The index goes on across blocks: 1000 / 158 = 6 records in the first data block, then the
    // second record of the next one (counted from 0, hence 1), which gives 6 + 2 = 8. The size is
    // 158 because the text of 24 has no width here.
    EXPECT_EQ(t.FieldByName("Index").AsInteger(), 1000 / 158 + 2);
    EXPECT_EQ(t.FieldByName("KP Text 1").AsString(), "");
    t.Cancel();
}

// An item on a sale list in force is sent with the sale price and its row is
// marked changed five minutes ahead; the Append sends it twice.
TEST_F(Sharp600PluTest, SaleListInForce) {
    Fractional(false);
    Widths(*plu);
    TTable& lists = model->FindPrgByClass("tEcrPrgSharp600PluSale")->OpenPrgTable();
    lists.Append();
    lists.FieldByName("List Num").SetAsInteger(1);
    lists.FieldByName("List Begin Date").SetAsDateTime(EncodeDate(2024, 5, 1));
    lists.FieldByName("List End Date").SetAsDateTime(EncodeDate(2024, 5, 31));
    // An item is held as lines ended by CR and LF; the last one, $0.99, is the price that is sent.
    lists.FieldByName("List Items").SetAsBytes("1\r\n1\r\nPLU0001\r\n$1.00\r\n$0.99\r\n");
    lists.Post();
    // Five minutes after 23:58:10 is already the next day, so the expected stamp tests the change
    // of date too; the seconds are dropped.
    clock.now = EncodeDate(2024, 5, 6) + EncodeTime(23, 58, 10);
    // Encoding is not a plain read here: it also writes "DtModified" to the row, which is checked
    // next. Offset 104 is where the first price starts.
    EXPECT_EQ(Encode(*plu).substr(104, 6), "000099");
    TTable& t = plu->OpenPrgTable();
    t.First();
    EXPECT_EQ(t.FieldByName("DtModified").AsDateTime(), EncodeDate(2024, 5, 7) + EncodeTime(0, 3, 0));

    auto* app = dynamic_cast<tEcrPrgSharp600PLUAppend*>(model->FindPrgByClass("tEcrPrgSharp600PLUAppend"));
    // Widths belong to a table object, so those set on plu do not serve the Append.
    Widths(*app);
    app->SetWidthSlot(36, 24);
    TTable& at = app->OpenPrgTable();
    at.First();
    tEcrBuf buf{};
    int blkNo = 1, blkLen = 0;
    app->BufFromTbl(buf, blkNo, blkLen, at);
    // A block starts with 8 characters of its own. One row gives two records, so the length is 8 +
    // 364 = 372.
    EXPECT_EQ(blkLen, 8 + 2 * 182);
    EXPECT_EQ(std::string(buf.data(), 8), "00000201");
}

TEST_F(Sharp600PluTest, ChangesOnlySendsRowsChangedSinceTheLastExchanges) {
    Fractional(false);
    auto* co = dynamic_cast<tEcrPrgSharp600PluCO*>(model->FindPrgByClass("tEcrPrgSharp600PluCO"));
    Widths(*co);
    TTable& t = co->OpenPrgTable();
    t.Edit();
    t.FieldByName("DtModified").SetAsDateTime(EncodeDate(2024, 5, 6));
    t.Post();
    for (const auto& [lastSvd, rows] :
         {std::pair{EncodeDate(2024, 5, 5), 1}, std::pair{EncodeDate(2024, 5, 7), 0}}) {
        // The date is set on the PLU table, not on the Changes Only table that sends: the last
        // exchange that counts is that of plu. A row changed on 6 May goes out after one of 5 May
        // and is left out after one of 7 May.
        plu->SetLastSvd(lastSvd);
        t.First();
        tEcrBuf buf{};
        int blkNo = 1, blkLen = 0;
        co->BufFromTbl(buf, blkNo, blkLen, t);
        // With no row to send the block is still made, holding only its 8 characters, and the
        // block number still moves on.
        EXPECT_EQ(blkLen, 8 + rows * 182);
        EXPECT_EQ(blkNo, 2);
    }
}

// A value too wide for its field is refused, never cut: the send names every
// failing field of every record, in the fixed part and behind it, and sends nothing.
TEST_F(Sharp600PluTest, TooWideFieldsRefuseTheSendAndAreAllNamed) {
    Fractional(false);
    Widths(*plu);
    TTable& t = plu->OpenPrgTable();
    t.Edit();
    // Department has two digits, so 123 does not fit.
    t.FieldByName("Department").SetAsInteger(123);
    t.FieldByName("Price Name 1").SetAsString("ABCDEFGHIJKLM"); // 13 for a name of 12
    // The byte goes out as two hexadecimal digits, so 255 is the highest value that fits.
    t.FieldByName("CVM Character").SetAsInteger(300);
    t.Post();
    t.Append();
    t.FieldByName("PLU Num").SetAsInteger(2);
    t.FieldByName("Type").SetAsString("PLU");
    t.FieldByName("Price Name 1").SetAsString("ABCDEFGHIJKL   "); // blanks past it are padding
    // In cents this is 10000000, eight digits for a field of six.
    t.FieldByName("Price 2").SetAsFloat(100000);
    t.Post();
    plu->SetLastSnt(0);

    test::ScriptedMessages boxes;
    // Any message box is answered at once, so the send cannot wait for a user.
    boxes.AnswerAll(mrOk);
    TWorkFile work(root / "plu.wrk");
    std::string message;
    // The exception is caught by hand because its text is needed: the four bad fields, spread over
    // two records, have to be named in one message.
    try {
        plu->TblToWorkFile(work, true);
        ADD_FAILURE() << "the send went through";
    } catch (const std::exception& e) {
        message = e.what();
    }
    for (const char* line :
         {"Department: 123", "Price Name 1: ABCDEFGHIJKLM", "CVM Character: 300", "Price 2: 100000"})
        EXPECT_NE(message.find(line), std::string::npos) << line << " in " << message;
    // The name with only blanks behind its twelfth character fits and must not be reported.
    EXPECT_EQ(message.find("ABCDEFGHIJKL   "), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(root / "plu.wrk")) << "nothing is sent";
    // A refused send leaves the stamp as it was, so the rows still count as not sent.
    EXPECT_EQ(plu->LastSnt(), 0);
}

// What the register sent goes back unchanged, its fields filled to the last
// character and bit.
TEST_F(Sharp600PluTest, AReceivedRecordGoesBackUnchanged) {
    Fractional(false);
    Widths(*plu);
    std::string rec = Encode(*plu);
    // Twelve characters fill the name, so there is no room for a closing zero byte; reading must
    // stop at the width.
    rec.replace(116, 24, Hex("ABCDEFGHIJKL"));
    // Stock takes seven nines with a minus sign, minimum stock eight nines, the largest that their
    // digits hold.
    rec.replace(140, 16, "9999999D99999999");
    rec.replace(156, 2, "FF");
    rec.replace(158, 24, Hex("KITCHEN TEXT"));
    TTable& t = plu->OpenPrgTable();
    tEcrBuf buf = MakeEcrBuf(rec);
    // The record is read into the existing row, not a new one, so Encode reads back the same row.
    t.Edit();
    int off = 0;
    plu->BlkCnt = 2;
    plu->BufToRec(t, buf, 0, off);
    t.Post();
    EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), "ABCDEFGHIJKL");
    EXPECT_EQ(Encode(*plu), rec);
}

// A new data folder holds no file-allocation row: the item records have no width,
// and a send must not go out as blocks of empty records.
TEST_F(Sharp600PluTest, ASendWithoutTheRegistersAllocationIsRefused) {
    for (const char* cls : {"tEcrPrgSharp600PLU", "tEcrPrgSharp600PLUAppend", "tEcrPrgSharp600DynUpc"}) {
        SCOPED_TRACE(cls);
        auto* prg = dynamic_cast<tEcrPrgSharp600*>(model->FindPrgByClass(cls));
        ASSERT_NE(prg, nullptr);
        // Widths is not called in this test, so the size has to be 0 for the refusal to be what is
        // tested.
        ASSERT_EQ(prg->PrgRecSize(), 0);
        TWorkFile file(root / (std::string(cls) + ".ecr"));
        try {
            prg->TblToWorkFile(file, true);
            // Reached only if no exception was thrown. One of another type is not caught below and
            // fails the test as well.
            ADD_FAILURE() << "sent without widths";
        } catch (const EPrgTransferError& e) {
            EXPECT_NE(std::string(e.what()).find("allocation of file"), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace ecr
