// The 770 reports: their constants, the records of each decoded from sample
// blocks into report rows, the transactions' grand totals and the time-keeping
// answer over a decoded employee-time poll.
#include "models/sharp770/Sharp770Reports.h"
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "core/objects/Streamable.h"
#include "platform/db/Table.h"
#include "tests/models/sharp770/Sharp770TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace ecr {
namespace {

using test::DataBlock;
using test::HeaderBlock;

// A record of `size` characters of "0" with the given texts placed at their offsets.
std::string RecAt(int size, const std::map<int, std::string>& at) {
    // Zero digits as the base mean that a field the caller leaves out reads as zeros. A text must
    // end within size: a longer one would lengthen the record and shift the records joined behind
    // it, and an offset beyond size makes replace throw.
    std::string r(static_cast<size_t>(size), '0');
    // The map runs by rising offset, so where two texts overlap the later offset wins. As many
    // characters are taken out as are put in, which keeps the length.
    for (const auto& [off, text] : at)
        r.replace(static_cast<size_t>(off), text.size(), text);
    return r;
}

using test::Hex;

class Rpt770Test : public test::Sharp770Test {
protected:
    void SetUp() override { Sharp770Test::SetUp(); }
    // Decodes the blocks, reads the report table back with the poll id as an extra first column,
    // keeps the rows of the poll just decoded and cuts that column off. A test may thus decode the
    // same report twice, as the transactions test does, and still see the rows of one poll.
    std::vector<std::string> Decoded(const std::string& cls, const std::vector<std::string>& blocks,
                                     const std::vector<std::string>& fields) {
        // Such a report is created by class name and handed to the model, which then owns it.
        // Asking the model first keeps a second call from adding another copy. The class must be
        // registered for streaming and derive from tEcrRpt.
        if (!model->FindRptByClass(cls)) { // the reports no model lists
            std::unique_ptr<TObject> obj = FindStreamableClass(cls)->CreateInstance();
            model->AddRpt(std::unique_ptr<tEcrRpt>(dynamic_cast<tEcrRpt*>(obj.release())));
        }
        tEcrRpt& rpt = Rpt(cls);
        Decode(rpt, blocks);
        std::vector<std::string> withPoll = {"Poll Id"};
        withPoll.insert(withPoll.end(), fields.begin(), fields.end());
        std::vector<std::string> rows;
        // The separator belongs to the prefix: for poll 1 it is "1|", which a row starting with
        // "12|" does not match. PollId is read after Decode so that it names the poll of these
        // blocks.
        const std::string prefix = std::to_string(rpt.PollId) + "|";
        // The rows of this poll (the poll's own first row among them).
        for (const std::string& row : Rows(rpt, withPoll))
            if (row.substr(0, prefix.size()) == prefix)
                rows.push_back(row.substr(prefix.size()));
        return rows;
    }
};

// Three report tables name an older file after their own: a folder that still
// holds only the older file gets its rows in the table of today.
TEST_F(Rpt770Test, AnOlderReportTableIsTakenOver) {
    struct Case {
        const char* cls;
        const char* older;
    };
    // Both classes get a table under the older name alone, with one row recognisable by its id 77.
    // The restructuring then has to bring that row into the table of the current name.
    for (const Case& c : {Case{"tEcrRptSharp770DeptMrkDwn", "tEcrRptSharp770DeptMrkdwn.DB"},
                          Case{"tEcrRptSharp770HourlyGrp", "tEcrRptSharp770HourlyGrp.DB"}}) {
        SCOPED_TRACE(c.cls);
        tEcrRpt& rpt = Rpt(c.cls);
        const TTableDef def = rpt.TableDefinition();
        EXPECT_EQ(def.fileName, rpt.RptTableFileName() + ";" + c.older);
        const std::filesystem::path folder = GetAliasDirectory(rpt.DataBaseName());
        {
            // The inner block ends the older table object before the restructuring works on its
            // file. The table is built from the current field definitions, so this covers the
            // change of name, not a change of layout.
            TTable old;
            old.SetDatabaseName(rpt.DataBaseName());
            old.SetTableName(c.older);
            FillTableDefs(def, old.FieldDefs(), old.IndexDefs());
            old.CreateTable();
            old.Open();
            old.Append();
            old.FieldByName("Poll Id").SetAsInteger(77);
            old.Post();
            old.Close();
        }
        // With no current file present, the row found later can only have come from the older one.
        ASSERT_FALSE(TableFileExists(folder, rpt.RptTableFileName()));
        rpt.RptTableRestruct(folder);
        TTable now;
        now.SetDatabaseName(rpt.DataBaseName());
        now.SetTableName(rpt.TableName());
        now.Open();
        ASSERT_EQ(now.RecordCount(), 1);
        EXPECT_EQ(now.FieldByName("Poll Id").AsInteger(), 77);
    }
    // Here both names are the same, so there is no second file to build and only the text of the
    // definition is checked.
    EXPECT_EQ(Rpt("tEcrRptSharp770IngrdntStck").TableDefinition().fileName,
              "tEcrRptSharp770IgtStk.DB;tEcrRptSharp770IgtStk.DB");
}

TEST_F(Rpt770Test, Constants) {
    struct Row {
        const char* cls;
        const char* name;
        int code;
        const char* rje;
        const char* code3;
        const char* opt;
        const char* qr;
        const char* table;
        int recSize; // with every width slot 0
    };
    // The sizes are those the sample records are built to, such as 94 for drive-thru and GLU.
    // Widths in the header make a record longer: a department markdown has 18 characters here, but
    // its decode case gives slot 4 one byte and uses 2 + 10 + 6 + 2 = 20.
    for (const Row& r : std::initializer_list<Row>{
             {"tEcrRptSharp770DeptMrkDwn", "Dept. Markdown", 2, "", "", "TfrmEcrRptOptSharp750NoZNoZero",
              "TQrEcrRptSharp750DeptMrkDwn", "tEcrRptSharp770DptMdn", 18},
             {"tEcrRptSharp770DrvThru", "Drive Thru", 147, "85", "800000000000",
              "TfrmEcrRptOptSharp750NoArea2NoZero", "TQrEcrRptSharp750DrvThru", "tEcrRptSharp770DrvThru", 94},
             {"tEcrRptSharp770DrvThruClsd", "Drive Thru Closed", 148, "87", "800000000000",
              "TfrmEcrRptOptSharp750NoArea2NoZero", "TQrEcrRptSharp770ClsdDrvThru", "tEcrRptSharp770DrvCld",
              480},
             {"tEcrRptSharp770EmplSls", "Employee Sales", 92, "58", "800000000000",
              "TfrmEcrRptOptSharp750NoArea1", "TQrEcrRptSharp3300EmplSls", "tEcrRptSharp770EmplSls", 40},
             {"tEcrRptSharp770EmplTim", "Employee Time", 93, "", "800000000000",
              "TfrmEcrRptOptSharp3300EmplTime", "TQrEcrRptSharp770EmplTim", "tEcrRptSharp770EmplTim", 56},
             {"tEcrRptSharp770Glu", "GLU", 145, "80", "800000000000", "TfrmEcrRptOptSharp750NoArea2NoZero",
              "TQrEcrRptSharp770GLU", "tEcrRptSharp770Glu", 94},
             {"tEcrRptSharp770HourlyGrp", "Hourly Group", 98, "29", "", "TfrmEcrRptOptSharp750NoArea2",
              "TQrEcrRptSharp750HourlyGrp", "tEcrRptSharp770HlyGp", 20},
             {"tEcrRptSharp770IngrdntStck", "Ingredient Stock", 23, "75", "140000000000",
              "TfrmEcrRptOptSharp750NoArea2NoZNoZero", "TQrEcrRptSharp750IngrdntStck",
              "tEcrRptSharp770IgtStk", 28},
             {"tEcrRptSharp770Plu", "PLU", 17, "20", "", "TfmEcrRptOptSharp750", "TQrEcrRptSharp770PLU",
              "tEcrRptSharp770Plu", 24},
             {"tEcrRptSharp770Srvr", "Server", 82, "40", "", "TfmEcrRptOptSharp770Srvr",
              "TQrEcrRptSharp750Srvr", "tEcrRptSharp770Srvr", 22},
             {"tEcrRptSharp770Trans", "Transactions", 49, "30", "", "TfmEcrRptOptSharp750",
              "TQrEcrRptSharp750Trans", "tEcrRptSharp770Trans", 22}}) {
        // The cast is a check in itself, as the report must derive from tEcrRptSharp770. It is
        // asserted because the next lines dereference the pointer.
        auto* rpt = dynamic_cast<tEcrRptSharp770*>(&Rpt(r.cls));
        ASSERT_NE(rpt, nullptr) << r.cls;
        EXPECT_EQ(rpt->RptName(), r.name) << r.cls;
        EXPECT_EQ(rpt->RptCode(), r.code) << r.cls;
        EXPECT_EQ(rpt->GetRjeCode(), r.rje) << r.cls;
        EXPECT_EQ(rpt->GetCode3(), r.code3) << r.cls;
        EXPECT_EQ(rpt->GetOptFrmClass(), r.opt) << r.cls;
        EXPECT_EQ(rpt->GetQrClass(), r.qr) << r.cls;
        EXPECT_EQ(rpt->TableName(), r.table) << r.cls;
        EXPECT_EQ(rpt->PrgRecSize(), r.recSize) << r.cls;
    }
    EXPECT_EQ(Rpt("tEcrRptSharp770Plu").GetOpt(8), 1);
    // Known to the object stream, listed by no model.
    for (const char* cls : {"tEcrRptSharp770GluClsd", "tEcrRptSharp770PluStck"}) {
        // The first check shows that the class can be created by name, the second that the model
        // has no report of it. Decoded meets this situation in the GluClosed and PluStock cases
        // and creates the report itself.
        EXPECT_NE(FindStreamableClass(cls), nullptr) << cls;
        EXPECT_EQ(model->FindRptByClass(cls), nullptr) << cls;
    }
    tEcrRptSharp770GluClsd closed;
    EXPECT_EQ(closed.GetRjeCode(), "80");
    EXPECT_EQ(closed.TableName(), "tEcrRptSharp770GluClsd");
    EXPECT_EQ(closed.PrgRecSize(), 160);
    auto* srvr = &Rpt("tEcrRptSharp770Srvr");
    EXPECT_EQ(*srvr->SQLGroupList(), (std::vector<std::string>{"Clerk", "Func No", "Desc"}));
}

struct DecodeCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters and digits, without spaces.
    const char* name;
    const char* cls;
    // A byte is two characters of record text: the 11 and 8 of PluStock make 19 bytes, the 38
    // characters of its record (6 + 16 + 8 + 8).
    std::vector<int> widths;                      // bytes
    std::vector<std::vector<std::string>> blocks; // records of each data block
    std::vector<std::string> fields;
    std::vector<std::string> rows;
};

class Rpt770DecodeTest : public Rpt770Test, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(Rpt770DecodeTest, Rows) {
    const DecodeCase& c = GetParam();
    std::vector<std::string> blocks = {HeaderBlock(c.widths)};
    for (size_t b = 0; b < c.blocks.size(); ++b) {
        std::string records;
        for (const std::string& r : c.blocks[b])
            records += r;
        // Data blocks are numbered from 2, behind the header, and the third argument is true for
        // the final one only. Three blocks get the numbers 2, 3 and 4, with true for 4.
        blocks.push_back(DataBlock(static_cast<int>(b) + 2, records, b + 1 == c.blocks.size()));
    }
    EXPECT_EQ(Decoded(c.cls, blocks, c.fields), c.rows);
}

// Data number 1, shared by the drive-thru and GLU cases. Year, month and day stand from offset 14,
// so 03, 11, 02 becomes 11/2/2003, and 9:05 comes from offsets 22 and 24. Machine 777, server 42
// and table 12 stand at 26, 38 and 58.
const std::string kOpening = RecAt(94, {{0, "00001234"},
                                        {8, "0001"},
                                        {14, "03"},
                                        {16, "11"},
                                        {18, "02"},
                                        {22, "09"},
                                        {24, "05"},
                                        {26, "000777"},
                                        {38, "0042"},
                                        {58, "0012"}});
// With data number 6 the same places hold an amount and a quantity in place of date and time. The
// amount counts thousandths (12345 is 12.345), the quantity tenths (25 is 2.5).
const std::string kTotals = RecAt(94, {{0, "00001234"}, {8, "0006"}, {12, "0000012345"}, {22, "0000000025"}});
// Data number 7 still gives a row, but with the amount blank; the nines would show if the decoder
// read them.
const std::string kOther = RecAt(94, {{0, "00001234"}, {8, "0007"}, {12, "9999999999"}});

// A closing D is a zero digit with a minus sign: 000001234D is -12340 thousandths, hence -12.34,
// and 00002D is -20 tenths, hence -2. In EmployeeSales the records without a row still count, so
// Rec Num is 2 and 4. In GluClosed the Table of the second row stays empty although its record has
// 0012 at offset 58.
INSTANTIATE_TEST_SUITE_P(
    Sharp770, Rpt770DecodeTest,
    ::testing::Values(
        // Two data blocks a markdown: blocks 2, 3 and 4 give markdowns 1, 2, 2.
        DecodeCase{"DeptMarkdown",
                   "tEcrRptSharp770DeptMrkDwn",
                   {0, 0, 0, 0, 1},
                   {{"01"
                     "000001234D"
                     "00002D"
                     "FF"},
                    {"02"
                     "0000001000"
                     "000030"
                     "FF"},
                    {"03"
                     "0000002000"
                     "000040"
                     "FF"}},
                   {"Markdown ID", "Department", "Markdown Desc", "Amount", "Quantity"},
                   {"1|1|Item (-) 1|-12.34|-2", "2|2|Item (-) 2|1|3", "2|3|Item (-) 2|2|4"}},
        DecodeCase{"DriveThru",
                   "tEcrRptSharp770DrvThru",
                   {},
                   {{kOpening, kTotals, kOther}},
                   {"Rec Num", "Car Code", "Data Num", "Date", "Time", "Server", "Amount", "Quantity"},
                   {"1|1234|1|11/2/2003|9:05|42||", "2|1234|6||||12.345|2.5", "3|1234|7|||||"}},
        DecodeCase{"DriveThruClosed",
                   "tEcrRptSharp770DrvThruClsd",
                   {},
                   {{RecAt(480, {{0, "0012"}, {30, "0042"}, {34, "00001234"}, {269, "0000001999"}})}},
                   {"Rec Num", "Bill Code", "Server", "Car Code", "Amount"},
                   {"1|12|42|1234|19.99"}},
        DecodeCase{
            "Glu",
            "tEcrRptSharp770Glu",
            {},
            {{kOpening, kTotals}},
            {"Rec Num", "GLU Code", "Data Num", "Date", "Time", "Server", "Machine", "Table", "Amount"},
            {"1|1234|1|11/2/2003|9:05|42|777|12|", "2|1234|6||||||12.345"}},
        DecodeCase{
            "GluClosed",
            "tEcrRptSharp770GluClsd",
            {},
            {{RecAt(160,
                    {{0, "00000001"}, {8, "0200"}, {12, "004321"}, {20, "00000250"}, {28, "0000001500"}}),
              RecAt(160, {{0, "00000001"}, {8, "0001"}, {14, "03"}, {16, "11"}, {18, "02"}, {58, "0012"}})}},
            {"Rec Num", "PLU Num", "Quantity", "Amount", "Date", "Table"},
            {"1|4321|2|3||", "2||||11/2/2003|"}},
        // The first record of each pair leaves no row.
        DecodeCase{"EmployeeSales",
                   "tEcrRptSharp770EmplSls",
                   {},
                   {{RecAt(40, {{0, "0000000001"}}),
                     RecAt(40, {{0, "0000000007"}, {10, "0000000025"}, {20, "0000012345"}}),
                     RecAt(40, {{0, "0000000002"}}),
                     RecAt(40, {{0, "0000000008"}, {10, "0000000010"}, {20, "0000001000"}})}},
                   {"Rec Num", "Number", "Quantity", "Amount"},
                   {"2|7|2.5|12.345", "4|8|1|1"}},
        DecodeCase{"IngredientStock",
                   "tEcrRptSharp770IngrdntStck",
                   {},
                   {{"0012" + Hex("FLOUR", 16) + "0001234D"}},
                   {"Number", "Name", "Stock"},
                   {"12|FLOUR|-1234"}},
        DecodeCase{"PluStock",
                   "tEcrRptSharp770PluStck",
                   {11, 0, 0, 0, 8},
                   {{"000123" + Hex("BURGER", 16) +
                     "0012345D"
                     "00005000"}},
                   {"Number", "Name", "Stock", "Min Stock"},
                   {"123|BURGER|-12.345|0.5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rpt770Test, HourlyGroupNamesTheGroupOfTheHeader) {
    SetRows(Prg("tEcrPrgSharp750PLUHourlyGrp"), {{{"Number", "3"}, {"Text", "DRINKS"}}});
    // The 3 given to HeaderBlock comes back as the group number of both rows and finds the name
    // DRINKS; the records hold no group. They are 2 characters of label, 10 of amount and 8 of
    // quantity, 20 in all.
    const auto rows = Decoded("tEcrRptSharp770HourlyGrp",
                              {HeaderBlock({}, 0x51, 3), DataBlock(2, "07"
                                                                      "000001234D"
                                                                      "0000005D"
                                                                      "08"
                                                                      "0000001000"
                                                                      "00000100")},
                              {"Group Number", "Hourly Label", "Group Name", "Amount", "Quantity"});
    EXPECT_EQ(rows, (std::vector<std::string>{"3|7|DRINKS|-12.34|-5", "3|8|DRINKS|1|10"}));
}

// Levels count the passes over the PLU numbers, at most 5; with the PLU file's
// "Field 03" of 4 or more the amounts follow the number, and a "Field 04" above
// 16 names each level from its own price name.
TEST_F(Rpt770Test, PluLevelsAndDescriptions) {
    SetRows(Prg("tEcrPrgSharp770PLU"),
            {{{"PLU Num", "5"}, {"Price Name 1", "FIVE"}, {"Price Name 2", "FIVE L2"}}});
    // The last two values meet the conditions above: 4 reaches the limit for the amounts, and 40
    // exceeds 16 for the price names. The allocation also gives the report its code 3, which is
    // empty in the Constants test.
    AddFileAlloc(17, 1, 100, 1, 1, {3, 0, 0, 4, 40});
    auto& plu = dynamic_cast<tEcrRptSharp770Plu&>(Rpt("tEcrRptSharp770Plu"));
    EXPECT_EQ(plu.GetCode3(), "010001000100");
    EXPECT_TRUE(plu.AmountsFollowNumber());
    EXPECT_TRUE(plu.SeveralPriceNames());
    std::string records;
    // The fall from 9 back to 1 starts the second pass, so the last two records are level 2. The
    // number has six digits, five zeros and n, so n must be a single digit.
    for (int n : {1, 5, 9, 1, 5})
        records += RecAt(24, {{0, "00000" + std::to_string(n)}, {6, "0000001000"}, {16, "0000002D"}});
    // The record is width slot 4 + 24 characters; the combo and waste fields lie behind it.
    const auto rows = Decoded("tEcrRptSharp770Plu", {HeaderBlock({}), DataBlock(2, records)},
                              {"PLU NUM", "Level", "Description", "Amount", "Quantity"});
    EXPECT_EQ(rows, (std::vector<std::string>{"1|1|Undefined|1|-2", "1|2|Undefined|1|-2", "5|1|FIVE|1|-2",
                                              "5|2|FIVE L2|1|-2", "9|1|Undefined|1|-2"}));

    std::string passes;
    // A repeated number alone starts a new pass, so the sixth record would be level 6 without the
    // limit.
    for (int k = 0; k < 6; ++k)
        passes += RecAt(24, {{0, "000001"}});
    Decode(plu, {HeaderBlock({}), DataBlock(2, passes)});
    const auto levels = Rows(plu, {"Poll Id", "Level"});
    // Rows is called without the filter of Decoded, so the earlier poll's rows come too. The id in
    // the expected text proves that the last row is of the new poll.
    EXPECT_EQ(levels.back(), std::to_string(plu.PollId) + "|5");
}

TEST_F(Rpt770Test, ServerClerksFromTheServerTable) {
    // Two clerks face three groups of records, which leaves the last group without a server to
    // take its code from.
    SetRows(Prg("tEcrPrgSharp770Server"), {{{"Server Code", "21"}}, {{"Server Code", "35"}}});
    SetRows(Prg("tEcrPrgSharp750FunctionText"),
            {{{"Function Num", "1"}, {"Label", "4097"}, {"Text", "CASH"}}});
    // Function numbers are hexadecimal: 1001 is 4097 and 2000 is 8192. When 1001 comes again the
    // next clerk begins, after 2000 as well as directly after another 1001.
    const auto rows = Decoded("tEcrRptSharp770Srvr",
                              {HeaderBlock({}), DataBlock(2, "1001"
                                                             "0000010000"
                                                             "0000003D"
                                                             "2000"
                                                             "0000005000"
                                                             "00000010"
                                                             "1001"
                                                             "0000001000"
                                                             "00000020"
                                                             "1001"
                                                             "0000001000"
                                                             "00000020")},
                              {"Clerk", "Func No", "Desc", "Amount", "Quantity"});
    // The first two groups take 21 and 35 from the server table, and the third gets its own count,
    // 3. Function 8192 has no text, which leaves the description empty here, while the
    // transactions report writes "Undefined".
    EXPECT_EQ(rows, (std::vector<std::string>{"21|4097|CASH|10|-3", "21|8192||5|1", "35|4097|CASH|1|2",
                                              "3|4097|CASH|1|2"}));
}

// The poll's first rows are the four grand totals, current ones on a stand-alone system.
TEST_F(Rpt770Test, TransactionsStartWithTheGrandTotals) {
    SetRows(Prg("tEcrPrgSharp3300Srv"), {{{"InLine System", "False"}}});
    SetRows(Prg("tEcrPrgSharp770GTCurnt"), {{{"GT 1", "1"}, {"GT 2", "2"}, {"GT 3", "3"}, {"GT 4", "4"}}});
    SetRows(Prg("tEcrPrgSharp750FunctionText"),
            {{{"Function Num", "1"}, {"Label", "12288"}, {"Text", "NET"}}});
    const auto rows = Decoded("tEcrRptSharp770Trans",
                              {HeaderBlock({}), DataBlock(2, "3000"
                                                             "0000123450"
                                                             "00000070"
                                                             "2001"
                                                             "000000100D"
                                                             "00000010")},
                              {"Label", "Function", "Desc", "Amount", "Quantity"});
    // The totals take labels 1 to 4 and so sort ahead of the records. Function counts the records
    // as they came: 2001, hexadecimal for 8193, was second and has function 2, yet its row stands
    // before 12288.
    EXPECT_EQ(rows, (std::vector<std::string>{"1|996|Current GT 1|1|", "2|997|Current GT 2|2|",
                                              "3|998|Current GT 3|3|", "4|999|Training GT|4|",
                                              "8193|2|Undefined|-1|1", "12288|1|NET|123.45|7"}));

    SetRows(Prg("tEcrPrgSharp3300Srv"), {{{"InLine System", "True"}}});
    SetRows(Prg("tEcrPrgSharp770GTCnsldt"),
            {{{"GT 1", "10"}, {"GT 2", "20"}, {"GT 3", "30"}, {"GT 4", "40"}}});
    const auto cons = Decoded("tEcrRptSharp770Trans",
                              {HeaderBlock({}), DataBlock(2, "3000"
                                                             "0000012345"
                                                             "00000007")},
                              {"Desc", "Amount"});
    EXPECT_EQ(cons.front(), "Consolidated GT |10"); // "Desc" keeps 16 characters
    // Four totals and one record. The first poll's rows are in the same table, and Decoded leaves
    // them out.
    EXPECT_EQ(cons.size(), 5u);
}

// Employee time: the summary is entry 0, the clock entries follow; the
// time-keeping answer adds the spans of each employee and job.
TEST_F(Rpt770Test, EmployeeTimeAndTheTimeKeepingAnswer) {
    SetRows(Prg("tEcrPrgSharp770Employee"), {{{"Employee Code", "7"}, {"Name", "ANN"}}});
    SetRows(Prg("tEcrPrgSharp770JobLocTbl"), {{{"Tbl Num", "2"}, {"Text", "GRILL"}}});
    // Builds a clock entry of employee 7 in job 2. Type 01 decodes to Time-In and 00 to Time-Out.
    // The edited time is the one that the rows and the time-keeping answer use, so 16:00 edited to
    // 16:30 counts as 16:30.
    auto entry = [](const char* type, const char* ymd, const char* hhmm, const char* edit) {
        return RecAt(56, {{0, "0000000007"}, {10, type}, {12, ymd}, {18, hhmm}, {22, edit}, {28, "02"}});
    };
    // The summary has the length of a clock entry but other fields: the count 4 stands at offset
    // 12, where an entry has its date, the total time 830 at 18 and the cost 1234 at 34.
    const std::string summary =
        RecAt(56, {{0, "0000000007"}, {12, "0004"}, {18, "00000830"}, {26, "00000015"}, {34, "0000001234"}});
    const auto rows = Decoded("tEcrRptSharp770EmplTim",
                              {HeaderBlock({}), DataBlock(2, summary + entry("01", "030111", "0800", "0800") +
                                                                 entry("00", "030111", "1600", "1630") +
                                                                 entry("01", "030112", "0800", "0900") +
                                                                 entry("00", "030113", "1200", "1530"))},
                              {"Number", "Entry", "Employee Name", "Job Name", "DataType", "Date",
                               "Edit Time", "Total Time", "Data count", "Total Cost"});
    // The poll's first row keeps its poll id alone and sorts first.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], "|||||||||");
    EXPECT_EQ(rows[1], "7|0|ANN|||||830|4|1234");
    EXPECT_EQ(rows[2], "7|1|ANN|GRILL|Time-In|1/11/2003|8:00:00 AM|||");
    EXPECT_EQ(rows[3], "7|2|ANN|GRILL|Time-Out|1/11/2003|4:30:00 PM|||");

    // 8:00 to 16:30 (edited), then 9:00 (edited) to 15:30 the next day: 39 hours, as 23 + 16.
    // The poll's own row and the summary count as job 0 without hours.
    const int poll = Rpt("tEcrRptSharp770EmplTim").PollId;
    // The vector goes both ways: the string put in is gone afterwards, and the answer stands in
    // its place.
    std::vector<std::string> answer = {"37000"};
    model->GetTKPoll(answer, std::to_string(poll));
    // A count comes first, then as many pairs of employee with job and hours, so 4 means eight
    // more strings. The spans are 8:30 and 30:30, together 39:00, given as two pairs that each
    // stay below 24:00.
    EXPECT_EQ(answer, (std::vector<std::string>{"4", "0, Job 0", "00:00", "7, Job 0", "00:00", "7, Job 2",
                                                "23:00", "7, Job 2", "16:00"}));

    std::vector<std::string> none = {"37000"};
    // An id that no poll of this test has gives the count 0 and no pairs.
    model->GetTKPoll(none, std::to_string(poll + 100));
    EXPECT_EQ(none, std::vector<std::string>{"0"});
}

} // namespace
} // namespace ecr
