// The 600 server, SSP, tax-quantity, tax, VP text and Z-counter tables: their
// constants and their record images against the exact characters.
#include "models/sharp600/EcrPrgSharp600Server.h"
#include "tests/models/sharp600/tables/TablesTestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::Sharp600TablesTest;

// One row of expected constants per table. cls is the key used to find the table in the model; the
// other members are compared with what that table reports about itself.
struct TIdentity {
    const char* cls;
    const char* name;
    int code;
    int recSize;
    int maxRecs;
    bool send, receive, notSendAll;
    const char* form;
    const char* detail;
    const char* layout;
};

// maxRecs follows from recSize: each count is 992 characters divided by the record size, rounded
// down. 992 / 256 gives 3 for the server and 992 / 178 gives 5 for the tax table. A changed record
// size therefore usually needs a new count as well.
const TIdentity kIdentities[] = {
    {"tEcrPrgSharp600Server", "Server", 81, 256, 3, true, true, true, "TFrmEcrPrgMntGrd",
     "TFrmEcrPrgSharp600Server", "TFrmEcrPrgSharp600ServerQr"},
    {"tEcrPrgSharp600Ssp", "SSP", 192, 2, 496, false, true, false, "TFrmEcrPrgMntGrd", "",
     "TfrmEcrPrgSharp750SspQr"},
    {"tEcrPrgSharp600TaxQuantity", "Tax Quantity Table", 215, 2, 496, true, true, false,
     "TFrmEcrPrgSharp600TaxQuantity", "", ""},
    {"tEcrPrgSharp600TaxTbl", "Tax Table", 214, 178, 5, true, true, false, "TFrmEcrPrgMntGrd",
     "TfrmEcrPrgSharp600TaxTable", "TFrmEcrPrgSharp450TaxTableQr"},
    {"tEcrPrgSharp600VPText", "VP Text", 170, 62, 16, true, true, false, "TFrmEcrPrgMntGrd", "",
     "TFrmEcrPrgSharp600VPTextQr"},
    {"tEcrPrgSharp600ZCounts", "Z Counters", 200, 52, 19, false, true, false, "TFrmEcrPrgSharp600ZCounts", "",
     ""},
    {"tEcrPrgSharp600GTCurnt", "Grand Totals, Current", 196, 70, 14, false, true, false,
     "TfrmEcrPrgSharp600GT", "", ""},
    {"tEcrPrgSharp600GTCnsldt", "Grand Totals, Consolidated", 198, 70, 14, false, true, false,
     "TfrmEcrPrgSharp600GT", "", ""},
    {"tEcrPrgSharp600InlinePreset", "Inline Preset", 240, 990, 1, false, true, false, "", "", ""},
};

TEST_F(Sharp600TablesTest, ConstantsOfTheListedTables) {
    for (const TIdentity& id : kIdentities) {
        SCOPED_TRACE(id.cls);
        tEcrPrgSharp600& p = Prg(id.cls);
        EXPECT_EQ(p.PrgName(), id.name);
        EXPECT_EQ(p.PrgCode(), id.code);
        EXPECT_EQ(p.PrgRecSize(), id.recSize);
        EXPECT_EQ(p.MaxRecsInBlk(), id.maxRecs);
        // The capabilities are compared as true or false, not just looked for, so one that is
        // gained fails the test as well as one that is lost.
        EXPECT_EQ(p.PrgCapSet().Contains(EcrPrgSend), id.send);
        EXPECT_EQ(p.PrgCapSet().Contains(EcrPrgReceive), id.receive);
        EXPECT_EQ(p.PrgCapSet().Contains(EcrPrgNotSendAll), id.notSendAll);
        EXPECT_EQ(p.GetFormClass(), id.form);
        EXPECT_EQ(p.GetDetailForm(), id.detail);
        EXPECT_EQ(p.GetGrdRptForm(), id.layout);
        EXPECT_EQ(p.GetPrgRjeCode(), "");
        EXPECT_FALSE(p.HasExtraFieldWidth());
    }
}

TEST_F(Sharp600TablesTest, ServerAppendSharesTheServerFile) {
    // Built directly, since it cannot be looked up in the model. It shares the code 81 and the
    // table name with the server table, so it works on the same rows, but it can only send.
    tEcrPrgSharp600ServerAppend append;
    EXPECT_EQ(append.PrgName(), "Server Append");
    EXPECT_EQ(append.PrgCode(), 81);
    EXPECT_TRUE(append.PrgCapSet() == tEcrPrgCapSet({EcrPrgSend}));
    EXPECT_EQ(append.TableName(), "tEcrPrgSharp600Server");
    EXPECT_EQ(append.GetDetailForm(), "TFrmEcrPrgSharp600Server");
    // No model lists it.
    EXPECT_EQ(model->FindPrgByClass("tEcrPrgSharp600ServerAppend"), nullptr);
}

// ---- Server -----------------------------------------------------------------------------

std::string ServerRecord() {
    // The parts add up to 256 characters: 34 in this head, 200 for the fifty GLU numbers, 6 for
    // the three bytes after them and 16 for the name.
    std::string r = "1234"
                    "5678"
                    "03"
                    "000001000199999999"
                    "012345";
    // Only the first and the last GLU number are set, so a loop that starts or ends one place off
    // shows up in GLU1 or GLU50.
    for (int i = 1; i <= 50; ++i)
        r += i == 1 ? "0007" : i == 50 ? "0099" : "0000";
    r += "06";               // Reg, Ind Clk Z1
    // IRC and the terminal number are hexadecimal, 0A for 10 and 1F for 31, while the codes, the
    // rate and the GLU numbers are plain decimal digits.
    r += "0A";               // IRC
    r += "1F";               // terminal
    r += "4A4F484E00000000"; // "JOHN"
    return r;
}

TEST_F(Sharp600TablesTest, ServerRecordBothWays) {
    tEcrPrgSharp600& s = Prg("tEcrPrgSharp600Server");
    const std::string record = ServerRecord();
    ASSERT_EQ(record.size(), 256u);
    TTable& t = Receive(s, record);
    EXPECT_EQ(t.FieldByName("Server Code").AsInteger(), 1234);
    EXPECT_EQ(t.FieldByName("Secret Code").AsInteger(), 5678);
    EXPECT_EQ(t.FieldByName("Drawer Num").AsInteger(), 3);
    EXPECT_EQ(t.FieldByName("Rate").AsInteger(), 12345);
    EXPECT_EQ(t.FieldByName("GLU1").AsInteger(), 7);
    EXPECT_EQ(t.FieldByName("GLU50").AsInteger(), 99);
    EXPECT_TRUE(t.FieldByName("Reg").AsBoolean());
    EXPECT_TRUE(t.FieldByName("Ind Clk Z1").AsBoolean());
    EXPECT_EQ(t.FieldByName("IRC").AsInteger(), 10);
    EXPECT_EQ(t.FieldByName("Terminal Num").AsInteger(), 31);
    EXPECT_EQ(t.FieldByName("Server Name").AsString(), "JOHN");
    // The record is rebuilt from the row's fields, so an exact match also covers the eighteen
    // fixed characters that no check above reads.
    EXPECT_EQ(Send(s, 256), record);
}

// The drawer's four bits take 15; a drawer beyond them is refused rather than
// sent as its low bits (another drawer). A long name travels as its first characters.
TEST_F(Sharp600TablesTest, ServerSendRefusesADrawerBeyondFourBitsAndCutsTheName) {
    tEcrPrgSharp600& s = Prg("tEcrPrgSharp600Server");
    // Receiving a record of zeros gives a complete row, in which Set then changes only the fields
    // under test.
    Receive(s, std::string(256, '0'));
    Set(s, {{"Drawer Num", "15"}, {"Server Name", "ABCDEFGHIJ"}});
    const std::string sent = Send(s, 256);
    EXPECT_EQ(sent.substr(8, 2), "0F");
    // The record received above had zeros in this place, so these characters come from the send
    // itself.
    EXPECT_EQ(sent.substr(10, 18), "000001000199999999"); // whatever the row holds
    EXPECT_EQ(sent.substr(240, 16), "4142434445464748");
    // 16 is 10000 in binary, so its low four bits alone would name drawer 0.
    Set(s, {{"Drawer Num", "16"}});
    EXPECT_THROW(Send(s, 256), ELayoutFieldError);
}

// ---- Numbered tables -----------------------------------------------------------------------

TEST_F(Sharp600TablesTest, NumbersCountOnAcrossBlocks) {
    struct Case {
        const char* cls;
        int recSize;
        int firstOfSecondBlock;
    };
    // The first number of the second block is the records per block plus one: 496 + 1 for SSP and
    // 5 + 1 for the tax table.
    for (const Case& c : {Case{"tEcrPrgSharp600Ssp", 2, 497}, Case{"tEcrPrgSharp600TaxTbl", 178, 6}}) {
        SCOPED_TRACE(c.cls);
        tEcrPrgSharp600& p = Prg(c.cls);
        // The record is all zeros, so the number can only come from the block's position. Data
        // starts at block 2, behind the header block; block 2 therefore begins at 1 and block 3 at
        // 497 or 6.
        EXPECT_EQ(Receive(p, std::string(static_cast<size_t>(c.recSize), '0'), 2, 0)
                      .FieldByName("Number")
                      .AsInteger(),
                  1);
        EXPECT_EQ(Receive(p, std::string(static_cast<size_t>(c.recSize), '0'), 3, 0)
                      .FieldByName("Number")
                      .AsInteger(),
                  c.firstOfSecondBlock);
    }
    TTable& t = Receive(Prg("tEcrPrgSharp600Ssp"), "42");
    EXPECT_EQ(t.FieldByName("SSP").AsInteger(), 42);
}

TEST_F(Sharp600TablesTest, SspBlocksOfAWholeTransfer) {
    tEcrPrgSharp600& p = Prg("tEcrPrgSharp600Ssp");
    // The first data block carries just two records, yet the record in the next block is still
    // number 497. Numbering goes by the block's full capacity, not by the rows received so far.
    ReceiveBlocks(p, {HeaderBlock(), DataBlock("0102", true), DataBlock("03", true)});
    TTable& t = p.OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 3);
    std::vector<std::pair<int, int>> rows;
    for (t.First(); !t.Eof(); t.Next())
        rows.emplace_back(t.FieldByName("Number").AsInteger(), t.FieldByName("SSP").AsInteger());
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {497, 3}}));
}

TEST_F(Sharp600TablesTest, TaxQuantityAndVPText) {
    tEcrPrgSharp600& q = Prg("tEcrPrgSharp600TaxQuantity");
    EXPECT_EQ(Receive(q, "07").FieldByName("Tax Qty").AsInteger(), 7);
    EXPECT_EQ(Send(q, 2), "07");

    tEcrPrgSharp600& v = Prg("tEcrPrgSharp600VPText");
    // A two-digit number and thirty characters of two hex digits each make the 62 characters; 48
    // and 49 are "H" and "I".
    std::string rec = "12" + std::string("4849") + std::string(56, '0');
    TTable& t = Receive(v, rec);
    EXPECT_EQ(t.FieldByName("VP Num").AsInteger(), 12);
    EXPECT_EQ(t.FieldByName("VP Text").AsString().substr(0, 2), "HI");
    // Thirty characters fill the text field exactly, so nothing may be cut or padded.
    Set(v, {{"VP Text", std::string(30, 'A')}});
    const std::string sent = Send(v, 62);
    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += "41";
    EXPECT_EQ(sent.substr(2, 60), thirty);
}

// ---- Tax table -------------------------------------------------------------------------------

// The fixed part of a tax record: type, rate, cycle, lower limit, initial tax.
std::string TaxHead(const char* type) {
    // 32 characters in all, which leaves 146 of the 178 for the break points. The values are
    // implied decimals: 00062500 is 6.25 with four places, 0100 is 1.00 and 00000050 is 0.50 with
    // two.
    return std::string(type) + "00062500" + "0100" + "00000050" + "0001" + "000000";
}

TEST_F(Sharp600TablesTest, TaxType2StepsAndTheirEnd) {
    tEcrPrgSharp600& p = Prg("tEcrPrgSharp600TaxTbl");
    // Steps 10, 25, 99, 30, then FF: break points 0.60, 0.85, 1.84, 2.14, then 0.
    std::string rec = TaxHead("02") + "10"
                                      "25"
                                      "99"
                                      "30"
                                      "FF";
    // Zeros follow the FF, and reading must not take them for further steps: break points 5 and
    // later stay 0.
    rec += std::string(178 - rec.size(), '0');
    TTable& t = Receive(p, rec);
    EXPECT_EQ(t.FieldByName("Type").AsInteger(), 2);
    EXPECT_DOUBLE_EQ(t.FieldByName("Rate").AsFloat(), 6.25);
    EXPECT_DOUBLE_EQ(t.FieldByName("Cycle").AsFloat(), 1.00);
    EXPECT_DOUBLE_EQ(t.FieldByName("Lower Limit").AsFloat(), 0.50);
    EXPECT_DOUBLE_EQ(t.FieldByName("Initial Tax").AsFloat(), 0.01);
    const double expected[] = {0.60, 0.85, 1.84, 2.14, 0, 0};
    for (int n = 1; n <= 6; ++n)
        EXPECT_DOUBLE_EQ(t.FieldByName("Break Point " + std::to_string(n)).AsFloat(), expected[n - 1]) << n;
    EXPECT_DOUBLE_EQ(t.FieldByName("Break Point 73").AsFloat(), 0);

    // Sent back: the steps, then FF from the first break point of 0 on.
    const std::string sent = Send(p, 178);
    EXPECT_EQ(sent.substr(0, 32), TaxHead("02"));
    std::string steps = "10"
                        "25"
                        "99"
                        "30";
    // 73 break points of two digits make the 146 characters. The zeros received behind the first
    // FF go back as FF, so this record does not return character for character.
    while (steps.size() < 146)
        steps += "FF";
    EXPECT_EQ(sent.substr(32), steps);
}

TEST_F(Sharp600TablesTest, TaxType2StepOfTwoDigitsAndZeroClosesTheTable) {
    tEcrPrgSharp600& p = Prg("tEcrPrgSharp600TaxTbl");
    // Leaves a type 2 row with a lower limit of 0.50 and no break points, for Set to work on.
    Receive(p, TaxHead("02") + std::string(146, '0'));
    // Lower limit 0.50: break point 1.49 is a step of 0.99 (sent as 99); a 0 then closes the table.
    Set(p, {{"Break Point 1", "1.49"}, {"Break Point 2", "0"}, {"Break Point 3", "2.00"}});
    const std::string sent = Send(p, 178);
    // Break point 3 is 2.00 but stands behind the 0 of break point 2, so FF is sent in its place
    // too.
    EXPECT_EQ(sent.substr(32, 6), "99FFFF");
    EXPECT_EQ(sent.substr(176, 2), "FF");
    // A step of 1.25 does not fit two digits: refused, not sent as 25.
    Set(p, {{"Break Point 1", "1.75"}});
    EXPECT_THROW(Send(p, 178), std::exception);
}

TEST_F(Sharp600TablesTest, TaxType3FourDigitStepsEndAtFF00) {
    tEcrPrgSharp600& p = Prg("tEcrPrgSharp600TaxTbl");
    std::string rec = TaxHead("03");
    for (int n = 1; n <= 9; ++n)
        rec += "0120";
    // One FF00 ends the table; the zeros behind it are not steps.
    rec += "FF00";
    rec += std::string(178 - rec.size(), '0');
    TTable& t = Receive(p, rec);
    EXPECT_DOUBLE_EQ(t.FieldByName("Break Point 1").AsFloat(), 1.70);
    EXPECT_DOUBLE_EQ(t.FieldByName("Break Point 9").AsFloat(), 0.50 + 9 * 1.20);
    // Four-digit steps leave room for 36 break points, as 36 x 4 is 144 characters. Numbers 37 and
    // 73 exist as fields but have no place in this record type, and must read 0.
    for (int n : {10, 11, 36, 37, 73})
        EXPECT_DOUBLE_EQ(t.FieldByName("Break Point " + std::to_string(n)).AsFloat(), 0) << n;

    const std::string sent = Send(p, 178);
    std::string expected;
    for (int n = 1; n <= 9; ++n)
        expected += "0120";
    // The send closes with FFFF where the received record had FF00, and repeats it for all 27
    // unused steps. The two characters left over from the 146 are sent as 00.
    for (int n = 10; n <= 36; ++n)
        expected += "FFFF";
    expected += "00";
    EXPECT_EQ(sent.substr(32), expected);
    // What the sends write reads back the same.
    EXPECT_DOUBLE_EQ(Receive(p, sent).FieldByName("Break Point 10").AsFloat(), 0);
}

TEST_F(Sharp600TablesTest, TaxInhibitAndRateZeroTheBreakPoints) {
    tEcrPrgSharp600& p = Prg("tEcrPrgSharp600TaxTbl");
    // With type 1 the nines behind the head are not read as steps at all.
    std::string rec = TaxHead("01") + std::string(146, '9');
    TTable& t = Receive(p, rec);
    EXPECT_DOUBLE_EQ(t.FieldByName("Break Point 1").AsFloat(), 0);
    // A break point set by hand is not sent either: the tail goes out as zeros, not as the FF that
    // closes a type 2 table.
    Set(p, {{"Break Point 1", "3.00"}});
    EXPECT_EQ(Send(p, 178).substr(32), std::string(146, '0'));
}

TEST_F(Sharp600TablesTest, TaxRateIsTruncatedToTenThousandths) {
    tEcrPrgSharp600& p = Prg("tEcrPrgSharp600TaxTbl");
    Receive(p, TaxHead("00") + std::string(146, '0'));
    Set(p, {{"Rate", "8.12349"}, {"Cycle", "1.239"}});
    const std::string sent = Send(p, 178);
    // 8.12349 becomes 81234 ten-thousandths; rounding would have given 81235.
    EXPECT_EQ(sent.substr(2, 8), "00081234");
    // The cycle is cut to hundredths in the same way: 1.239 goes out as 0123, not 0124.
    EXPECT_EQ(sent.substr(10, 4), "0123");
}

// ---- Z counters ------------------------------------------------------------------------------

TEST_F(Sharp600TablesTest, ZCountersByPosition) {
    tEcrPrgSharp600& z = Prg("tEcrPrgSharp600ZCounts");
    // A new table: one row, every counter empty.
    TTable& t0 = z.OpenPrgTable();
    // The row has to exist before anything is received, and an empty counter is null, not 0.
    ASSERT_EQ(t0.RecordCount(), 1);
    EXPECT_TRUE(t0.FieldByName("Daily").IsNull());

    std::string rec;
    // Counter i holds the value i in four digits, 0001 to 0011, so two exchanged counters would
    // show. The 44 characters and the eight nines make up the record of 52.
    for (int i = 1; i <= 11; ++i)
        rec += "00" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    rec += "99999999"; // carries nothing
    TTable& t = Receive(z, rec);
    const auto& names = tEcrPrgSharp600ZCounts::CounterFields();
    // Exactly eleven fields: the last eight characters of the record must not turn into a counter.
    ASSERT_EQ(t.FieldCount(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(t.Fields(i).FieldName(), names[static_cast<size_t>(i)]);
        EXPECT_EQ(t.Fields(i).AsInteger(), i + 1);
    }
    // The loop compares the fields with the class's own list, so a reordered list would still pass
    // there. This check ties the last position to a name written out here.
    EXPECT_EQ(t.FieldByName("Department Z2").AsInteger(), 11);
}

} // namespace
} // namespace ecr
