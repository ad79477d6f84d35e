// The 600's T-LOG, GLU, key capture, customer sales and server reports:
// records decoded from sample blocks into rows.
#include "models/sharp600/EcrRptSharp600Checks.h"
#include "models/sharp600/EcrRptSharp600Items.h"
#include "models/sharp600/EcrRptSharp600People.h"
#include "models/sharp600/EcrRptSharp600TLog.h"
#include "tests/models/sharp600/reports/Rpt600MoreSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace ecr::test::rpt600 {
namespace {

using Lines = std::vector<std::string>;

// A record of `size` characters of "0" with the given parts at their offsets.
std::string Rec(int size, std::initializer_list<std::pair<int, std::string>> parts) {
    // Later parts overwrite earlier ones where they overlap. A part must end within the size: one
    // that runs past the end makes the record longer and shifts those after it.
    std::string r(static_cast<size_t>(size), '0');
    for (const auto& [at, text] : parts)
        r.replace(static_cast<size_t>(at), text.size(), text);
    return r;
}

// ---- T-LOG ---------------------------------------------------------------------------------

std::string LogRec(std::initializer_list<std::pair<int, std::string>> parts) {
    // 66 characters is the length of a T-LOG record, whatever its kind.
    return Rec(66, parts);
}

TEST_F(Rpt600MoreTest, TLogHeaderDatesTimesAndFlags) {
    auto& tlog = Rpt<tEcrRptSharp600TLog>();
    struct Case {
        const char* date; // year, month, day
        const char* time; // hour, minute
        const char* dateText;
        const char* timeText;
    };
    // Dates are stored as year, month, day and shown as month/day/year without leading zeros. The
    // hour loses its zero too, but the minutes keep two digits, so "0905" is 9:05.
    const Case cases[] = {{"030405", "0905", "4/5/03", "9:05"}, {"101225", "1430", "12/25/10", "14:30"}};
    std::string records;
    for (const Case& c : cases)
        records += LogRec({{0, "0001"},
                           {4, "02"},
                           {6, c.date},
                           {12, "07"},
                           {14, c.time},
                           {18, "000123"},
                           {24, "0045"},
                           {28, "0003"},
                           {32, "05"},
                           {34, "42"},
                           {36, "000000000099"},
                           {48, "01"}});
    Decode(tlog, {Header(), Data(2, records)});
    // The flag columns come from single bits. The texts "05", "42" and "01" at 32, 34 and 48 have
    // five bits set between them, and exactly five flag columns are True.
    EXPECT_EQ(
        Rows(tlog, {"Rec Type", "Descriptor", "FMode", "Date", "Week", "Time", "MNo", "CCNo", "Clerk Num",
                    "Reorder", "Item On", "Final Key", "Trans In", "Trans Out", "GC Rcpt", "Train Mode",
                    "Employee Num", "Not Calc"}),
        (Lines{"1|Record Header|2|4/5/03|7|9:05|123|45|3|True|False|True|True|False|False|True|99|True",
               "1|Record Header|2|12/25/10|7|14:30|123|45|3|True|False|True|True|False|False|True|99|True"}));
}

TEST_F(Rpt600MoreTest, TLogRecordKinds) {
    SetRows("tEcrPrgSharp600Dept", {{{"Dept Num", "4"}, {"Descriptor", "BAKERY"}}});
    SetRows("tEcrPrgSharp600PLU",
            {{{"PLU Num", "12"}, {"Type", "PLU"}, {"Index", "1"}, {"Price Name 1", "BREAD"}}});
    auto& tlog = Rpt<tEcrRptSharp600TLog>();
    // Item fields: dept 4-5, PLU 6-11, combo 12-13, shift 18-19, qty 20-27, price 28-37, amount 38-47, F2,
    // F3.
    auto item = [](const char* type) {
        // All item fields are filled for every kind, so an empty column in an expected row means
        // that this kind does not use the field, not that the record lacked it.
        return LogRec({{0, type},
                       {4, "04"},
                       {6, "000012"},
                       {12, "03"},
                       {18, "02"},
                       {20, S(2000, 8)},
                       {28, S(15, 10)},
                       {38, S(-300, 10)},
                       {48, "01"},
                       {50, "02"}});
    };
    // The first two digits choose the kind and the last two its number. A leading letter counts as
    // a hex digit, so "A001" becomes 10001. In the amount texts the last character is the sign, so
    // "0000001000" is 100 cents, shown as 1. For the percent kinds 0303 and 0501 the value at 28
    // goes to "Rate" and not to "Price". Kind 0777 is unknown and keeps only its type.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {item("0100"), "100|Department|4||BAKERY|||2|0.15|-3|1|2|"},
        {item("0200"), "200|PLU/SUB Dept|4|12|BREAD|3|2|2|0.15|-3|1|2|"},
        {LogRec({{0, "0211"}, {4, "04000099"}}), "211|Link PLU Original|4|99|Undefined|0|0|0|0|0|0|0|"},
        {item("0303"), "303|% 3|4|12|BREAD|||||-3|1|2|0.15"},
        {item("0409"), "409|(-) 9|4|12|BREAD|||2|0.15|-3|1|2|"},
        {item("0501"), "501|Subtotal % 1|4|12|BREAD|||||-3|1|2|0.15"},
        {item("0602"), "602|Subtotal (-) 2||||||||-3|1|2|"},
        {item("1413"), "1413|Charge 3 Refund||||||||-3|||"},
        {item("1420"), "1420|Max Tax Gross (+)||||||||-3|1||"},
        {LogRec({{0, "1502"}, {38, "0000001000"}, {48, "01"}}), "1502|Change Check 2||||||||1|||"},
        {LogRec({{0, "1503"}, {38, "0000001000"}, {48, "04"}}), "1503|||||||||1|||"},
        {LogRec({{0, "1922"}, {38, "0000001000"}}), "1922|Cash 2 Conversion 2||||||||1|||"},
        {LogRec({{0, "2200"}}), "2200|No Sale|||||||||||"},
        {LogRec({{0, "A001"}, {38, "0000000500"}}), "10001|RA 1 (Direct)||||||||0.5|||"},
        {LogRec({{0, "A402"}, {38, "0000000500"}}), "10402|PO 2 (Tend Total)||||||||0.5|||"},
        {item("0777"), "777||||||||||||"},
    };
    std::string records;
    Lines expected;
    for (const auto& [rec, row] : cases) {
        records += rec;
        expected.push_back(row);
    }
    // The sixteen records are split after the fifteenth, 990 characters, so the last one also
    // proves that decoding goes on into the next data block.
    Decode(tlog, {Header(), Data(2, records.substr(0, 15 * 66)), Data(3, records.substr(15 * 66))});
    EXPECT_EQ(Rows(tlog, {"Rec Type", "Descriptor", "Dept Code", "PLU Code", "PLU Desc", "Combo Num",
                          "Price Shift", "Quantity", "Price", "Amount", "F2", "F3", "Rate"}),
              expected);
}

TEST_F(Rpt600MoreTest, TLogNonAddEmployeeAndLabel) {
    auto& tlog = Rpt<tEcrRptSharp600TLog>();
    // The amount of a non-add record is a plain number: "0000123450" without its sign character is
    // 12345 and is not divided into cents.
    const std::string nonAdd = LogRec({{0, "2101"}, {4, "0000001234567890"}, {36, "0000123450"}});
    // "B801" becomes 11801, and a D in the last place makes the amount negative: "000000250D" is
    // -2.5.
    const std::string empl = LogRec({{0, "B801"}, {6, "0000004321"}, {38, "000000250D"}});
    Decode(tlog, {Header(), Data(2, nonAdd + empl)});
    EXPECT_EQ(Rows(tlog, {"Rec Type", "Descriptor", "Non Add Code", "Amount", "Employee Code"}),
              (Lines{"2101|Non-Add Compulsory|1234567890|12345|", "11801|RA 1 Empl Sales||-2.5|4321"}));
    // The label is compared as raw bytes, so the report table is opened directly instead of being
    // read through Rows.
    TTable t;
    tlog.OpenRptTable(t);
    t.First();
    // The label keeps the first 52 of the record's 66 characters unchanged.
    EXPECT_EQ(t.FieldByName("Label").AsBytes(), nonAdd.substr(0, 52));
    t.Close();
    // The code depends on the reset option alone: empty for a plain read and "5999" with Opts[5]
    // set.
    tlog.Opts[5] = 0;
    EXPECT_EQ(tlog.GetRjeCode(), "");
    tlog.Opts[5] = 1;
    EXPECT_EQ(tlog.GetRjeCode(), "5999");
}

// An employee code beyond the Long Integer range fails the record with its type.
TEST_F(Rpt600MoreTest, TLogValueTooLargeNamesTheRecordType) {
    auto& tlog = Rpt<tEcrRptSharp600TLog>();
    try {
        // 9999999999 is above 2147483647, the largest Long Integer. The error must name the
        // decoded type, 11800, and not the "B800" of the record, so that the failing kind can be
        // found.
        Decode(tlog, {Header(), Data(2, LogRec({{0, "B800"}, {6, "9999999999"}}))});
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "CASE Statement error on record type: 11800");
    }
}

// ---- GLU -----------------------------------------------------------------------------------

TEST_F(Rpt600MoreTest, OpenGluRecordsByKind) {
    auto& glu = Rpt<tEcrRptSharp600Glu>();
    // The number at 4 tells the kind: 1 is a header with date, time, machine and server, 200 an
    // item and 6 a total. Each kind lays out the characters after it in its own way.
    const std::string header =
        Rec(118, {{0, "0012"}, {4, "0001"}, {10, "030405"}, {18, "0930"}, {22, "000007"}, {34, "0005"}});
    const std::string late = Rec(118, {{0, "0012"}, {4, "0001"}, {10, "030405"}, {18, "2000"}});
    const std::string item =
        Rec(118, {{0, "0012"}, {4, "0200"}, {10, "00000000000042"}, {25, "0000120"}, {31, "000000015000"}});
    const std::string half = Rec(118, {{0, "0012"}, {4, "0200"}, {25, "0000025"}, {31, "000000010000"}});
    // A total is read with other scales: "0000012345" gives 12.345 and "0000000035" gives 3.5.
    const std::string total = Rec(118, {{0, "0012"}, {4, "0006"}, {8, "0000012345"}, {18, "0000000035"}});
    // Kind 3 is not decoded, so its row keeps only the code and the kind, and the nines must not
    // appear anywhere.
    const std::string other = Rec(118, {{0, "0012"}, {4, "0003"}, {8, "9999999999"}});
    Decode(glu, {Header(), Data(2, header + late + item + half + total + other)});
    // The amount of an item row is a product and stands nowhere in the record: quantity 12 and the
    // 15000 at offset 31 give 18. A header without machine and server shows 0 for them, not null.
    EXPECT_EQ(Rows(glu, {"Rec Num", "GLU Code", "Data Num", "Date", "Time", "Machine", "Server", "PLU Num",
                         "Quantity", "Amount"}),
              (Lines{"1|12|1|4/5/2003|9:30|7|5|||", "2|12|1|4/5/2003|20:00|0|0|||", "3|12|200|||||42|12|18",
                     "4|12|200|||||0|2|2", "5|12|6||||||3.5|12.345", "6|12|3|||||||"}));
    // Values 0 and 1 of Opts[7] ask for the plain range; 2 and 4 change the third digit of the
    // pattern to 1.
    for (int opt7 : {0, 1, 2, 4}) {
        glu.Opts[7] = opt7;
        EXPECT_EQ(glu.GetCode3(), opt7 == 0 || opt7 == 1 ? "800000000000" : "801000000000");
    }
}

TEST_F(Rpt600MoreTest, ClosedGluRecords) {
    auto& glu = Rpt<tEcrRptSharp600GluClsd>();
    // Closed records are 292 characters long, with the amount near the end: "000000025000" at 278
    // reads as 25.
    const std::string rec = Rec(292, {{0, "0031"},
                                      {6, "041231"},
                                      {14, "0815"},
                                      {18, "000002"},
                                      {30, "0004"},
                                      {34, "0017"},
                                      {278, "000000025000"}});
    // The second record differs only in the character at 4. Both rows must be equal, which shows
    // that this character is not used.
    Decode(glu, {Header(), Data(2, rec + rec.substr(0, 4) + "9" + rec.substr(5))});
    EXPECT_EQ(Rows(glu, {"Rec Num", "GLU Code", "Data Num", "Date", "Time", "Machine", "Server", "Table Num",
                         "Amount"}),
              (Lines{"1|31||12/31/2004|8:15|2|4|17|25", "2|31||12/31/2004|8:15|2|4|17|25"}));
}

// ---- Key Capture ---------------------------------------------------------------------------

TEST_F(Rpt600MoreTest, KeyCaptureHeadersAndEntries) {
    auto& kc = Rpt<tEcrRptSharp600KeyCapture>();
    // Entry number "00" at 4 makes this the header, the only row with table, date, time and the CC
    // and CLK numbers.
    const std::string header =
        Rec(60, {{0, "07"}, {4, "00"}, {6, "030405"}, {12, "0905"}, {16, "0123"}, {22, "0009"}});
    auto entry = [](const char* no, const char* type) {
        // The text field has room for 15 letters and keeps its padding in the row; the number of
        // letters entered is stored apart, at 8. The code takes the last 14 characters, 46 to 59.
        return Rec(
            60, {{4, no}, {6, type}, {8, "05"}, {10, H("HELLO", 30)}, {40, "6903"}, {46, "00000000012345"}});
    };
    // Type 0 is "Inhibit" and 2 is "Character". Types 1 and 5 both come out as "Numeric".
    Decode(kc, {Header(), Data(2, header + entry("01", "00") + entry("02", "02") + entry("03", "01") +
                                      entry("04", "05"))});
    EXPECT_EQ(Rows(kc, {"Index", "Entry No", "Table No", "Date", "Time", "CC No", "CLK No", "Type", "Length",
                        "Text", "SKSN", "Code"}),
              (Lines{"1|0|7|04/05/2003|9:05|123|9|||||", "2|1||||||Inhibit|5|HELLO          |6903|12345",
                     "3|2||||||Character|5|HELLO          |6903|12345",
                     "4|3||||||Numeric|5|HELLO          |6903|12345",
                     "5|4||||||Numeric|5|HELLO          |6903|12345"}));
}

// ---- Customer Sales ------------------------------------------------------------------------

std::string CustRec(long long code, std::initializer_list<std::pair<int, std::string>> parts) {
    std::string r = Rec(50, parts);
    // The code replaces the first 14 characters, so offsets in the parts still count from the
    // start of the record, but a part below 14 would be lost.
    return U(code, 14) + r.substr(14);
}

TEST_F(Rpt600MoreTest, CustomerSalesRecordKinds) {
    SetRows("tEcrPrgSharp600Customer", {{{"Code", "77"}, {"Name", "SMITH"}}});
    SetRows("tEcrPrgSharp600Dept", {{{"Dept Num", "3"}, {"Descriptor", "DELI"}}});
    SetRows("tEcrPrgSharp600PLU", {{{"PLU Num", "12345"},
                                    {"Type", "PLU"},
                                    {"Index", "1"},
                                    {"Price Name 1", "HAM"},
                                    {"Price Name 2", "HAM 2"}}});
    auto& cs = Rpt<tEcrRptSharp600CustSales>();
    // Only the order tells headers and totals apart. A new customer code starts with a header and
    // the next record is the totals, whose count at 44 includes these two: 5 leaves three items, 2
    // leaves none and 3 leaves one. Once the items are used up the next record is a header again,
    // even for the same customer, as the third record of 88 shows.
    const std::vector<std::string> records = {
        CustRec(77, {{16, "0000000125"}, {26, "000001000D"}, {36, "0000000500"}}),       // header
        CustRec(77, {{16, "0000000990"}, {44, "0005"}}),                                 // totals, 3 items
        CustRec(77, {{14, "F0"}, {16, "040305"}, {32, "0000000100"}, {42, "00000020"}}), // date
        CustRec(77, {{14, "F1"}, {16, "03"}, {32, "0000000200"}, {42, "00000030"}}),     // department
        CustRec(77,
                {{14, "00000000012345"}, {30, "01"}, {32, "0000000300"}, {42, "00000040"}}), // PLU level 2
        CustRec(88, {}),                   // a new customer: header
        CustRec(88, {{44, "0002"}}),       // totals without items
        CustRec(88, {{16, "0000000010"}}), // again a header
        CustRec(88, {{44, "0003"}}),
        CustRec(88, {{14, "70000000000001"}}), // an item code of no known kind
    };
    std::string data;
    for (const std::string& r : records)
        data += r;
    Decode(cs, {Header(), Data(2, data)});
    // Items are told apart at 14: "F0" is a date, "F1" a department, and anything else an item
    // code. The level is stored from 0, so "01" is level 2 and takes "HAM 2". A code of no known
    // kind still gets a row, with type and number null. In the header, "0000000125" loses its last
    // character and gives 12.
    EXPECT_EQ(Rows(cs, {"Index", "Cust Code", "Record Type", "Cust Desc", "Trans Count", "Total Amount",
                        "Purchase Quantity", "ChargeAmt", "Number Of Items", "Date", "Dept Code", "Dept Desc",
                        "PLU UPC Type", "PLU UPC Num", "Level", "PLU UPC Desc", "Amount", "Quantity"}),
              (Lines{"1|77|1|SMITH|12|-10|0.5|||||||||||", "2|77|2|||||0.99|5|||||||||",
                     "3|77|3|||||||3/5/2004|||||||0.1|2", "4|77|4||||||||3|DELI|||||0.2|3",
                     "5|77|5||||||||||PLU|12345|2|HAM 2|0.3|4", "6|88|1|Undefined|0|0|0|||||||||||",
                     "7|88|2|||||0|2|||||||||", "8|88|1|Undefined|1|0|0|||||||||||",
                     "9|88|2|||||0|3|||||||||", "10|88|5||||||||||||1|Undefined|0|0"}));
}

// ---- Server --------------------------------------------------------------------------------

TEST_F(Rpt600MoreTest, ServerRunsNamedFromTheServerTable) {
    // The server table has a record for the first server only, so the second run below has no code
    // to look up.
    SetRows("tEcrPrgSharp600Server", {{{"Server Code", "501"}, {"Server Name", "ANN"}}});
    SetRows("tEcrPrgSharp750FunctionText", {{{"Function Num", "1"}, {"Label", "4097"}, {"Text", "GROSS"}}});
    auto& srvr = Rpt<tEcrRptSharp600Srvr>();
    // The function code is four hex digits: "1001" is 4097, the label given to GROSS above, and
    // "7001" is 28673, which has no text.
    auto rec = [](const char* code, long long cents, long long qty) {
        return code + S(cents, 10) + S(qty, 8);
    };
    Decode(srvr, {Header(), Data(2, rec("7001", 100, 1) + rec("1001", 200, 2) + rec("7001", 300, 3) +
                                        rec("1001", 400, 4) + rec("7001", 500, 5))});
    // The records name no server. Each step back from 7001 to 1001 starts the next run, and the
    // run's number finds the server by its place in the table. Run 1 is 501, run 2 has no record
    // and shows its own number, and the record before the first step gets clerk 0.
    EXPECT_EQ(
        Rows(srvr, {"Clerk", "Func No", "Desc", "Amount", "Quantity"}),
        (Lines{"0|28673||1|1", "501|4097|GROSS|2|2", "501|28673||3|3", "2|4097|GROSS|4|4", "2|28673||5|5"}));
    // Checked for null before the lists are dereferenced. The grouping fields followed by the
    // summed ones make up the full field list, in that order.
    ASSERT_NE(srvr.SQLGroupList(), nullptr);
    EXPECT_EQ(*srvr.SQLGroupList(), (Lines{"Clerk", "Func No", "Desc"}));
    EXPECT_EQ(*srvr.SQLFieldsList(), (Lines{"Clerk", "Func No", "Desc", "Amount", "Quantity"}));
    EXPECT_EQ(*srvr.SQLSumFieldsList(), (Lines{"Amount", "Quantity"}));
}

// ---- Printing without the printouts ------------------------------------------------------

// The reports that print through their own step say so when their printout is unknown.
TEST_F(Rpt600MoreTest, PrintingWithoutThePrintoutIsReported) {
    tEcrRpt* reports[] = {&Rpt<tEcrRptSharp600Glu>(),         &Rpt<tEcrRptSharp600GluClsd>(),
                          &Rpt<tEcrRptSharp600KeyCapture>(),  &Rpt<tEcrRptSharp600TLog>(),
                          &Rpt<tEcrRptSharp600PluByDept>(),   &Rpt<tEcrRptSharp600DynUpc>(),
                          &Rpt<tEcrRptSharp600DynUpcByDept>()};
    for (tEcrRpt* rpt : reports) {
        SCOPED_TRACE(rpt->ClassName());
        // A new script for each report, set up before Present runs, so that a message left over
        // from one report can't satisfy the next.
        ScriptedMessages boxes;
        boxes.Expect("Report Undefined!  Call for assistance.");
        rpt->Present(true, 1);
        // Fails when the report returned without showing the expected message.
        EXPECT_TRUE(boxes.AllAnswered());
    }
}

} // namespace
} // namespace ecr::test::rpt600
