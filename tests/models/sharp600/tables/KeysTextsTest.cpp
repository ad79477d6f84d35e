// The 600 auto-key, capture, customer, combo-meal, condiment, direct-key,
// GLU, KP message, link, logo, mix-and-match, customer-list and PLU-menu
// tables against the exact characters of their records.
#include "models/sharp600/EcrPrgSharp600Keys.h"
#include "tests/models/sharp600/tables/TablesTestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::Sharp600TablesTest;

// Pads a record to its size. The count must not be negative: as a size it would become huge and
// the string could not be made.
std::string Zeros(int n) {
    return std::string(static_cast<size_t>(n), '0');
}

// What is expected of one program. Sizes are in characters of the record, two for each byte, and
// rje is empty where a program has no such code.
struct TConstants {
    const char* cls;
    const char* name;
    int code;
    int recSize;
    int maxRecs;
    const char* rje;
};

TEST_F(Sharp600TablesTest, ConstantsOfTheKeyAndTextTables) {
    // In each line maxRecs is 992 divided by recSize, rounded down: 992 / 62 = 16 and 992 / 204 =
    // 4. A changed record size therefore usually moves both numbers.
    const TConstants cases[] = {
        {"tEcrPrgSharp600AutoKey", "Auto Key", 181, 204, 4, ""},
        {"tEcrPrgSharp600CaptureJob", "Capture Job Preset", 168, 130, 7, ""},
        {"tEcrPrgSharp600CaptureKey", "Capture Key Preset", 167, 30, 33, ""},
        {"tEcrPrgSharp600Customer", "Customer Preset", 174, 142, 6, ""},
        {"tEcrPrgSharp600CustomerSls", "Customer Sales", 175, 50, 19, ""},
        {"tEcrPrgSharp600CustomerMaintDL", "Customer Preset Maint D/L", 174, 142, 6, ""},
        {"tEcrPrgSharp600ComboMealTbl", "Combo Meal Table", 172, 308, 3, "4228"},
        {"tEcrPrgSharp600CondTbl", "Condiment Table", 20, 216, 4, ""},
        {"tEcrPrgSharp600DirectKey", "Direct Key", 179, 72, 13, "4219"},
        {"tEcrPrgSharp600GLUCode", "GLU Table", 233, 24, 41, ""},
        {"tEcrPrgSharp600KPMessage", "KP Message", 186, 38, 26, ""},
        {"tEcrPrgSharp600LnkPLUTbl", "Link PLU Table", 18, 72, 13, "4220"},
        {"tEcrPrgSharp600LogoText", "Logo Text", 161, 62, 16, ""},
        {"tEcrPrgSharp600MixandMtchTbl", "Mix and Match Table", 21, 22, 45, "5225"},
        {"tEcrPrgSharp600Negative", "Negative #", 191, 18, 55, ""},
        {"tEcrPrgSharp600Positive", "Positive #", 187, 16, 62, ""},
        {"tEcrPrgSharp600PLUMenu", "PLU Menu", 171, 244, 4, "4218"},
    };
    for (const TConstants& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrPrgSharp600& p = Prg(c.cls);
        EXPECT_EQ(p.PrgName(), c.name);
        EXPECT_EQ(p.PrgCode(), c.code);
        EXPECT_EQ(p.PrgRecSize(), c.recSize);
        EXPECT_EQ(p.MaxRecsInBlk(), c.maxRecs);
        EXPECT_EQ(p.GetPrgRjeCode(), c.rje);
    }
    EXPECT_TRUE(Prg("tEcrPrgSharp600CustomerSls").PrgCapSet().Empty());
    // Customer sales have no table of their own; they use the customers' one, which the sales test
    // below fills.
    EXPECT_EQ(Prg("tEcrPrgSharp600CustomerSls").TableName(), "tEcrPrgSharp600Customer");
    EXPECT_TRUE(Prg("tEcrPrgSharp600ComboMealTbl").HasExtraFieldWidth());
    auto& link = Prg("tEcrPrgSharp600LnkPLUTbl");
    // An extra field width of 6 lengthens the record from 72 to 78 characters.
    link.SetWidthSlot(10, 6);
    EXPECT_EQ(link.PrgRecSize(), 78);
}

// The record is a number of 4 decimal digits and 50 cells of 4 hex digits: 4 + 200 = 204. An empty
// cell may arrive as FFFF or 0000 and is 0 in the table, but it leaves as FFFF, so the record sent
// differs from the one received.
TEST_F(Sharp600TablesTest, AutoKeyEmptyCellsTravelAsFFFF) {
    auto& a = Prg("tEcrPrgSharp600AutoKey");
    std::string rec = "0012"
                      "002A"
                      "FFFF"
                      "0000";
    rec += Zeros(204 - static_cast<int>(rec.size()));
    TTable& t = Receive(a, rec);
    EXPECT_EQ(t.FieldByName("Auto Num").AsInteger(), 12);
    EXPECT_EQ(t.FieldByName("SKSN 01").AsInteger(), 42);
    EXPECT_EQ(t.FieldByName("SKSN 02").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("SKSN 03").AsInteger(), 0);
    std::string sent = "0012"
                       "002A";
    for (int n = 2; n <= 50; ++n)
        sent += "FFFF";
    EXPECT_EQ(Send(a, 204), sent);
}

// The record is the number (2), four entries of 6 characters and four texts of 26: 2 + 24 + 104 =
// 130. In an entry the first digit is the kind and the second holds the print flag, followed by
// max and min in decimal. "04" is kind 0 with bit 2 set, so it is not printed.
TEST_F(Sharp600TablesTest, CaptureJobEntries) {
    auto& c = Prg("tEcrPrgSharp600CaptureJob");
    // Entry 1: kind 3, printed (bit 2 clear), max 12, min 1; entry 2: kind 0, not printed.
    std::string rec = "07"
                      "30"
                      "12"
                      "01"
                      "04"
                      "00"
                      "00" +
                      Zeros(12) + "48454C4C4F" + Zeros(26 - 10) + Zeros(78);
    TTable& t = Receive(c, rec);
    EXPECT_EQ(t.FieldByName("Capture No").AsInteger(), 7);
    EXPECT_EQ(t.FieldByName("Data Entry 1").AsInteger(), 3);
    EXPECT_TRUE(t.FieldByName("Print Capture 1").AsBoolean());
    EXPECT_EQ(t.FieldByName("Max 1").AsInteger(), 12);
    EXPECT_EQ(t.FieldByName("Min 1").AsInteger(), 1);
    EXPECT_FALSE(t.FieldByName("Print Capture 2").AsBoolean());
    EXPECT_TRUE(t.FieldByName("Print Capture 3").AsBoolean());
    EXPECT_EQ(t.FieldByName("Text 1").AsString(), "HELLO");
    EXPECT_EQ(Send(c, 130), rec);
    // A text of 13 characters is kept to the field's 12.
    rec.replace(26, 26, "4142434445464748494A4B4C4D");
    EXPECT_EQ(Receive(c, rec).FieldByName("Text 1").AsString(), "ABCDEFGHIJKL");
}

// Here the kind is the second digit of its pair, "02" for 2, where a capture job has it in the
// first. The text takes the last 24 characters, two hex digits for each letter.
TEST_F(Sharp600TablesTest, CaptureKeyRecord) {
    auto& c = Prg("tEcrPrgSharp600CaptureKey");
    const std::string rec = "05"
                            "02"
                            "09"
                            "4B4559" +
                            Zeros(18);
    TTable& t = Receive(c, rec);
    EXPECT_EQ(t.FieldByName("Data Capture").AsInteger(), 2);
    EXPECT_TRUE(t.FieldByName("Print Capture").AsBoolean());
    EXPECT_EQ(t.FieldByName("Job No").AsInteger(), 9);
    EXPECT_EQ(t.FieldByName("Text").AsString(), "KEY");
    EXPECT_EQ(Send(c, 30), rec);
}

// A date travels as year, month and day of two digits each, so the century is lost and 20 is put
// in front on the way back: 12/25/1999 becomes 991225 and returns as 12/25/2099. Leading zeros are
// dropped as well. A part that is not a number, or a missing part, throws.
TEST_F(Sharp600TablesTest, CustomerDates) {
    struct Case {
        const char* text;
        const char* digits;
        const char* back;
    };
    for (const Case& c :
         {Case{"3/7/2024", "240307", "3/7/2024"}, Case{"12/25/1999", "991225", "12/25/2099"},
          Case{"03/07/2024", "240307", "3/7/2024"}, Case{"11/5/2010", "101105", "11/5/2010"}}) {
        EXPECT_EQ(tEcrPrgSharp600Customer::DateDigits(c.text), c.digits) << c.text;
        EXPECT_EQ(tEcrPrgSharp600Customer::DateText(c.digits), c.back) << c.text;
    }
    EXPECT_THROW(tEcrPrgSharp600Customer::DateDigits("3/x/2024"), EConvertError);
    EXPECT_THROW(tEcrPrgSharp600Customer::DateDigits("3/7"), EConvertError);

    auto& cu = Prg("tEcrPrgSharp600Customer");
    // 14 digits of code, two pairs, two dates of 6, a name of 32 and 80 more characters make 142.
    const std::string rec = "00000000012345"
                            "02"
                            "01"
                            "240307"
                            "991225"
                            "414E4E" +
                            Zeros(26) + Zeros(80);
    TTable& t = Receive(cu, rec);
    EXPECT_EQ(t.FieldByName("Code").AsFloat(), 12345);
    EXPECT_EQ(t.FieldByName("Make Date").AsString(), "3/7/2024");
    EXPECT_EQ(t.FieldByName("Buy Date").AsString(), "12/25/2099");
    EXPECT_EQ(t.FieldByName("Name").AsString(), "ANN");
    EXPECT_EQ(Send(cu, 142), rec);
    // The blank record.
    EXPECT_EQ(Receive(cu, Zeros(142)).FieldByName("Make Date").AsString(), "0/0/2000");
}

// Each customer has two records, shown here as a and b, and 19 fit a block. When a block ends
// between the two, the next block starts that customer again from a. So 10a closes the first block
// and opens the second, and 19a closes the second and opens the third; 42 records go out for 20
// customers.
TEST_F(Sharp600TablesTest, CustomerSalesTwoRecordsACustomer) {
    auto& sales = Prg("tEcrPrgSharp600CustomerSls");
    TTable& t = Prg("tEcrPrgSharp600Customer").OpenPrgTable();
    t.EmptyTable();
    for (int i = 1; i <= 20; ++i) {
        t.Append();
        t.FieldByName("Code").SetAsInteger(i);
        t.Post();
    }
    const std::vector<std::string> blocks = SendBlocks(sales);
    ASSERT_EQ(blocks.size(), 4u); // the header and three data blocks
    std::vector<std::string> seen;
    for (size_t b = 1; b < blocks.size(); ++b) {
        const std::string& blk = blocks[b];
        // The four characters are the number of records in hex and the mark of the last block:
        // "1300" is 19 records with more to come, "0401" is 4 records and the end.
        std::string s = blk.substr(4, 4) + ":";
        // The records start at place 8, and the condition leaves out whatever is too short to be a
        // record.
        for (size_t at = 8; at + 50 <= blk.size(); at += 50) {
            const std::string rec = blk.substr(at, 50);
            EXPECT_EQ(rec.substr(14, 33), Zeros(33));
            // Going through a number strips the leading zeros of the 14-digit code. Place 47 tells
            // the customer's second record by a '2'.
            s += std::to_string(std::stoi(rec.substr(0, 14))) + (rec[47] == '2' ? "b" : "a") + ",";
        }
        seen.push_back(s);
    }
    std::string first = "1300:", second = "1300:10a,10b,", third = "0401:19a,19b,20a,20b,";
    for (int i = 1; i <= 9; ++i)
        first += std::to_string(i) + "a," + std::to_string(i) + "b,";
    first += "10a,";
    for (int i = 11; i <= 18; ++i)
        second += std::to_string(i) + "a," + std::to_string(i) + "b,";
    second += "19a,";
    EXPECT_EQ(seen, (std::vector<std::string>{first, second, third}));
}

TEST_F(Sharp600TablesTest, ComboMealRecord) {
    auto& c = Prg("tEcrPrgSharp600ComboMealTbl");
    // A blank record is received first so that there is a row for Set to change.
    Receive(c, Zeros(308));
    Set(c, {{"Combo Number", "3"},
            {"Cond Entry", "True"},
            {"Kp. No 1", "2"},
            {"Kp. No 2", "5"},
            {"Kp. No 3", "1"},
            {"Modified", "True"},
            {"PLU 09", "12345678"},
            {"Price 01", "1.005"},
            {"Price2 09", "9.99"},
            {"Key Entry", "255"},
            {"Text", "BURGER"},
            {"CVM", "16"},
            {"KP Text", "BRG"}});
    const std::string sent = Send(c, 308);
    // The kitchen printer numbers are single digits: 2 and 5 share the pair "25", and 1 is the
    // first digit of "12".
    EXPECT_EQ(sent.substr(0, 14), "03"
                                  "00"
                                  "01"
                                  "00"
                                  "25"
                                  "12"
                                  "00");
    // The PLUs start at 14 and take 14 characters each, so the ninth is at 14 + 8 * 14 = 126.
    EXPECT_EQ(sent.substr(126, 14), "00000012345678");
    // Prices are hundredths in 6 digits. The nearest double to 1.005 is slightly below it, and it
    // goes out as 100, so 1.00 is what comes back.
    EXPECT_EQ(sent.substr(140, 6), "000100");
    // Nine first prices fill 140 to 193, so the ninth second price is at 194 + 8 * 6 = 242.
    EXPECT_EQ(sent.substr(242, 6), "000999");
    // Key Entry and CVM are written in hex, 255 as FF and 16 as 10, while the combo number is
    // decimal.
    EXPECT_EQ(sent.substr(248, 2), "FF");
    EXPECT_EQ(sent.substr(250, 12), "425552474552");
    EXPECT_EQ(sent.substr(282, 2), "10");
    EXPECT_EQ(sent.substr(284, 6), "425247");
    TTable& t = Receive(c, sent);
    EXPECT_EQ(t.FieldByName("Kp. No 2").AsInteger(), 5);
    EXPECT_DOUBLE_EQ(t.FieldByName("Price 01").AsFloat(), 1.00);
    EXPECT_EQ(t.FieldByName("Text").AsString(), "BURGER");
}

// The number (2), 15 PLUs of 14 digits, then the next table and the repeat: 2 + 210 + 4 = 216.
TEST_F(Sharp600TablesTest, CondimentRecord) {
    auto& c = Prg("tEcrPrgSharp600CondTbl");
    std::string rec = "04"
                      "00000000000011";
    rec += Zeros(14 * 14) + "05"
                            "02";
    TTable& t = Receive(c, rec);
    EXPECT_EQ(t.FieldByName("PLU 01").AsInteger(), 11);
    EXPECT_EQ(t.FieldByName("Next Tbl Num").AsInteger(), 5);
    EXPECT_EQ(t.FieldByName("Repeat").AsInteger(), 2);
    EXPECT_EQ(Send(c, 216), rec);
}

// ---- Direct keys ----------------------------------------------------------------------------

struct TDirectKeyCase {
    int type;
    std::vector<int> levels;
    std::vector<std::string> slots;
    int typeBack;
    std::vector<int> levelsBack;
};

TEST_F(Sharp600TablesTest, DirectKeySlotsByKeyType) {
    // An unused slot. It is not the same as a zero slot, which type 2 sends when its first level
    // is 0.
    const std::string E = "FF000000000000";
    // The type decides the slot's first two digits: none for type 2, FC for type 3, FE for type 1.
    // With type 2 and no first level all slots are zero and levels 4 and 5 are lost, while type 3
    // keeps its 7 behind an FC slot of 0. Type 1 sends its first level only, and type 0 sends
    // none.
    const TDirectKeyCase cases[] = {
        {2, {1, 0, 3, 0, 0}, {"00000000000001", E, "00000000000003", E, E}, 2, {1, 0, 3, 0, 0}},
        {2, {0, 4, 5, 0, 0}, {Zeros(14), Zeros(14), Zeros(14), Zeros(14), Zeros(14)}, 2, {0, 0, 0, 0, 0}},
        {3, {0, 7, 0, 0, 0}, {"FC000000000000", "FC000000000007", E, E, E}, 3, {0, 7, 0, 0, 0}},
        {1, {12, 9, 9, 9, 9}, {"FE000000000012", E, E, E, E}, 1, {12, 0, 0, 0, 0}},
        {0, {1, 2, 3, 4, 5}, {E, E, E, E, E}, 0, {0, 0, 0, 0, 0}},
    };
    auto& d = Prg("tEcrPrgSharp600DirectKey");
    for (const TDirectKeyCase& c : cases) {
        SCOPED_TRACE(c.type);
        // Starts each case from a blank record, so that nothing of the case before is left in the
        // row.
        Receive(d, Zeros(72));
        std::vector<std::pair<std::string, std::string>> values = {{"Key Pos", "26"},
                                                                   {"Key Type", std::to_string(c.type)}};
        for (int n = 1; n <= 5; ++n)
            values.emplace_back("Level" + std::to_string(n),
                                std::to_string(c.levels[static_cast<size_t>(n - 1)]));
        Set(d, values);
        const std::string sent = Send(d, 72);
        // The key position is hex, so 26 is 1A, while the numbers in the slots are decimal digits.
        std::string expected = "1A";
        for (const std::string& s : c.slots)
            expected += s;
        EXPECT_EQ(sent, expected);
        TTable& t = Receive(d, sent);
        EXPECT_EQ(t.FieldByName("Key Type").AsInteger(), c.typeBack);
        EXPECT_EQ(t.FieldByName("Key Pos").AsInteger(), 26);
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(t.FieldByName("Level" + std::to_string(n)).AsInteger(),
                      c.levelsBack[static_cast<size_t>(n - 1)])
                << n;
    }
}

// The numbers are given by the table, not by the record: the first row is 14, both in a new table
// and after receiving, so two blank records become 14 and 15.
TEST_F(Sharp600TablesTest, DirectKeyRowsAreNumberedFrom14) {
    auto& d = Prg("tEcrPrgSharp600DirectKey");
    TTable& blank = d.OpenPrgTable();
    ASSERT_EQ(blank.RecordCount(), 1);
    EXPECT_EQ(blank.FieldByName("Number").AsInteger(), 14);
    EXPECT_EQ(blank.FieldByName("Key Type").AsInteger(), 2);
    ReceiveBlocks(d, {HeaderBlock(), DataBlock(Zeros(72 * 2), false)});
    TTable& t = d.OpenPrgTable();
    std::vector<int> numbers;
    for (t.First(); !t.Eof(); t.Next())
        numbers.push_back(t.FieldByName("Number").AsInteger());
    EXPECT_EQ(numbers, (std::vector<int>{14, 15}));
}

// ---- Texts, links, menus and code lists ----------------------------------------------------

TEST_F(Sharp600TablesTest, GluKeepsItsParadoxFieldsAndSendsZeros) {
    auto& g = Prg("tEcrPrgSharp600GLUCode");
    TTable& t = Receive(g, "0010"
                           "0099" +
                               std::string(16, '7'));
    EXPECT_EQ(t.FieldByName("GLU Start Code").AsInteger(), 10);
    EXPECT_EQ(t.FieldByName("GLU End Code").AsInteger(), 99);
    EXPECT_TRUE(t.FieldByName("Drive Thru Code").IsNull());
    Set(g, {{"Drive Thru Code", "5"}});
    EXPECT_EQ(Send(g, 24), "0010"
                           "0099" +
                               Zeros(16));
}

// Each record is received, read field by field as text and sent again, and has to come back
// unchanged. Every record is written at its program's full size, for example 2 + 2 + 2 + 6 + 26 =
// 38 for a KP message, since its length is also the size given to Send.
TEST_F(Sharp600TablesTest, SmallTextAndCodeRecords) {
    struct Case {
        const char* cls;
        std::string record;
        std::vector<std::pair<const char*, std::string>> fields;
    };
    const Case cases[] = {
        {"tEcrPrgSharp600KPMessage",
         "03"
         "02"
         "01"
         "484F54" +
             Zeros(26),
         {{"Message Num", "3"}, {"KP No.", "2"}, {"Location", "1"}, {"Message Text", "HOT"}}},
        {"tEcrPrgSharp600LnkPLUTbl",
         "09"
         "00000000000001"
         "00000000000002" +
             Zeros(42),
         {{"Link Tbl Num", "9"}, {"Linked PLU 1", "1"}, {"Linked PLU 2", "2"}, {"Linked PLU 5", "0"}}},
        {"tEcrPrgSharp600LogoText",
         "01"
         "5448414E4B53" +
             Zeros(48),
         {{"Logo Num", "1"}, {"Logo Text", "THANKS"}}},
        {"tEcrPrgSharp600MixandMtchTbl",
         "04"
         "03"
         "00001234" +
             Zeros(10),
         {{"Tbl Num", "4"}, {"Base Qty", "3"}, {"Price", "12.34"}}},
        {"tEcrPrgSharp600Negative",
         "0000000000004321"
         "03",
         {{"Customer", "4321"}, {"Inhibit", "3"}}},
        {"tEcrPrgSharp600Positive", "0000000000000077", {{"Customer", "77"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        auto& p = Prg(c.cls);
        TTable& t = Receive(p, c.record);
        for (const auto& [f, v] : c.fields)
            EXPECT_EQ(t.FieldByName(f).AsString(), v) << f;
        EXPECT_EQ(Send(p, static_cast<int>(c.record.size())), c.record);
    }
    // Bits above the inhibit code are written 0.
    auto& n = Prg("tEcrPrgSharp600Negative");
    Receive(n, "0000000000004321"
               "FF");
    // The inhibit code is the low two bits, so FF is sent as 03.
    EXPECT_EQ(Send(n, 18).substr(16), "03");
}

// The kind of an entry has no place of its own and is read from the slot: FC in front gives type
// 1, a plain number type 2 and all zeros type 0. The record is the number (2), 15 slots of 14 and
// a text of 32, together 244.
TEST_F(Sharp600TablesTest, PluMenuKinds) {
    auto& m = Prg("tEcrPrgSharp600PLUMenu");
    TTable& blank = m.OpenPrgTable();
    EXPECT_EQ(blank.FieldByName("MenuType 1").AsInteger(), 0);
    std::string rec = "02"
                      "FC000000000005"
                      "00000000000007" +
                      Zeros(14 * 13) + "4D41494E" + Zeros(24);
    TTable& t = Receive(m, rec);
    EXPECT_EQ(t.FieldByName("MenuType 1").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("PLU 1").AsInteger(), 5);
    EXPECT_EQ(t.FieldByName("MenuType 2").AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("PLU 2").AsInteger(), 7);
    EXPECT_EQ(t.FieldByName("MenuType 3").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("Text").AsString(), "MAIN");
    EXPECT_EQ(Send(m, 244), rec);
    // An inhibited entry sends no number.
    Set(m, {{"MenuType 2", "0"}});
    // The second slot starts at 2 + 14 = 16. The test leaves PLU 2 itself alone, so type 0 by
    // itself is enough to send zeros.
    EXPECT_EQ(Send(m, 244).substr(16, 14), Zeros(14));
}

} // namespace
} // namespace ecr
