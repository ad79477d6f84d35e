// Decoding of the PLU, PLU stock, ingredient stock, employee sales, employee
// time and server reports, against the exact image bytes, with the names they
// read from the model's tables and the defaults when a table or row is missing.
#include "core/framework/TableScan.h"
#include "platform/base/Exception.h"
#include "tests/models/sharp750/reports/Rpt750TestSupport.h"

#include <gtest/gtest.h>

namespace ecr::test::rpt750 {
namespace {

// Stand-ins for the look-up tables the model may not have yet: the fields the reports read.
class tEcrPrgSharp750PLU002 : public TStandInPrg {
public:
    // The first field is the key. The names go by price level, so level 2 of PLU 1 reads Price
    // Name 2 when the report works with several names.
    TTableDef TableDefinition() const override {
        return {{},
                {{"PLU Num", pxLongInt},
                 {"Price Name 1", pxAlpha, 16},
                 {"Price Name 2", pxAlpha, 16},
                 {"Price Name 3", pxAlpha, 16}},
                {PrimaryIndex(1)}};
    }
};
class tEcrPrgSharp750FileAlloc : public TStandInPrg {
public:
    // Field 04 in the row with File Number 17 tells the PLU report how names are kept: the tests
    // use 16 for one price name and 20 for a name per level.
    TTableDef TableDefinition() const override {
        return {{}, {{"File Number", pxShort}, {"Field 04", pxShort}}, {PrimaryIndex(1)}};
    }
};
class tEcrPrgSharp750Employee : public TStandInPrg {
public:
    TTableDef TableDefinition() const override {
        return {{}, {{"Employee Code", pxNumber}, {"Name", pxAlpha, 8}}, {PrimaryIndex(1)}};
    }
};
class tEcrPrgSharp750JobLocTbl : public TStandInPrg {
public:
    TTableDef TableDefinition() const override {
        return {{}, {{"Tbl Num", pxLongInt}, {"Text", pxAlpha, 12}}, {PrimaryIndex(1)}};
    }
};
class tEcrPrgSharp750Server : public TStandInPrg {
public:
    // The code is the key, so the rows stand in code order and the report can take the n-th row
    // for the n-th server.
    TTableDef TableDefinition() const override {
        return {{}, {{"Server Code", pxLongInt}}, {PrimaryIndex(1)}};
    }
};

class Rpt750ItemsPeopleTest : public Rpt750Test {
protected:
    void SetFractional(bool on) {
        SetRows(Prg<tEcrPrgSharp750Srv>("tEcrPrgSharp750Srv"),
                {{{"Fractional Quantity", on ? "TRUE" : "FALSE"}}});
    }
    // The rows of the report's latest poll.
    std::vector<std::string> PollRows(tEcrRpt& rpt, std::vector<std::string> fields) {
        // The poll id goes in front to pick the rows and is cut off again before they are
        // returned, so the expected rows need not hold it. The bar in the prefix keeps poll 1 from
        // matching poll 10.
        fields.insert(fields.begin(), "Poll Id");
        const std::string p = std::to_string(rpt.PollId) + "|";
        std::vector<std::string> out;
        for (const std::string& r : Rows(rpt, fields))
            if (r.starts_with(p))
                out.push_back(r.substr(p.size()));
        return out;
    }
    // A fresh model: report objects that have not read their tables yet.
    void NewModel() {
        machine.SetEcr(std::make_unique<tEcrSharp750RAC1A>());
        model = machine.FEcr();
    }
};

// ---- PLU -----------------------------------------------------------------------------------

// Width slot 4 of 4 bytes: records of 8 + 24 characters.
std::string PluRecord(int plu, const char* amount, const char* quantity) {
    // Number 6, text 8, amount 10 and quantity 8 characters make 32. The text is ABCD whatever the
    // number, while the tests expect names from the PLU table, so ABCD in a row would show that
    // the name came from the wrong place.
    return "0000" + Two(plu) + "41424344" + amount + quantity;
}

TEST_F(Rpt750ItemsPeopleTest, PluLevelsRestartWhenTheNumbersDoNotRise) {
    struct Case {
        const char* what;
        int textBytes; // "Field 04" of the PLU file's allocation row
        bool fractional;
        std::vector<int> plus;
        std::vector<std::string> rows; // PLU NUM|Level|Description|Amount|Quantity, in key order
    };
    // A number not above the one before starts a new level. In the first two cases 1, 5, 9 are
    // level 1 and the following 1, 5 are level 2; in 9, 9, 1 the level rises twice, so PLU 1 is at
    // level 3. Its table row has no Price Name 3, so the name is empty, whereas PLU 9 has no row
    // at all and is Undefined.
    const Case cases[] = {
        {"one price name",
         16,
         false,
         {1, 5, 9, 1, 5},
         {"1|1|Coffee|10|1500", "1|2|Coffee|10|1500", "5|1|Tea|10|1500", "5|2|Tea|10|1500",
          "9|1|Undefined|10|1500"}},
        {"a price name a level, fractional quantities",
         20,
         true,
         {1, 5, 9, 1, 5},
         {"1|1|Coffee|10|1.5", "1|2|Coffee large|10|1.5", "5|1|Tea|10|1.5", "5|2|Tea large|10|1.5",
          "9|1|Undefined|10|1.5"}},
        {"the same number again starts a level",
         20,
         false,
         {9, 9, 1},
         {"1|3||10|1500", "9|1|Undefined|10|1500", "9|2|Undefined|10|1500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the same report object, the second case could still work with the text width of 16
        // that the first case set.
        NewModel();
        SetFractional(c.fractional);
        SetRows(Prg<tEcrPrgSharp750FileAlloc>("tEcrPrgSharp750FileAlloc"),
                {{{"File Number", "16"}, {"Field 04", "40"}},
                 {{"File Number", "17"}, {"Field 04", std::to_string(c.textBytes)}}});
        SetRows(Prg<tEcrPrgSharp750PLU002>("tEcrPrgSharp750PLU002"),
                {{{"PLU Num", "1"}, {"Price Name 1", "Coffee"}, {"Price Name 2", "Coffee large"}},
                 {{"PLU Num", "5"}, {"Price Name 1", "Tea"}, {"Price Name 2", "Tea large"}}});
        auto& rpt = Rpt<tEcrRptSharp750Plu>();
        std::string recs;
        for (int p : c.plus)
            recs += PluRecord(p, "0000010000", "00015000");
        Decode(rpt, {HeaderBlock({1, 1, 1, 1, 4}), DataBlock(2, recs)});
        EXPECT_EQ(rpt.PrgRecSize(), 32);
        EXPECT_EQ(PollRows(rpt, {"PLU NUM", "Level", "Description", "Amount", "Quantity"}), c.rows);
    }
}

// The next poll starts again at level 1; a model without the PLU or file
// allocation programs names every PLU "Undefined".
TEST_F(Rpt750ItemsPeopleTest, PluLevelsStartAgainWithEachPollAndWithoutTablesAreUndefined) {
    machine.SetEcr(std::make_unique<tEcrSharp750>());
    model = machine.FEcr();
    model->AddRpt(std::make_unique<tEcrRptSharp750Plu>());
    auto& rpt = Rpt<tEcrRptSharp750Plu>();
    // The numbers fall from 7 to 3, so they are at levels 1 and 2. If the level lived on into the
    // second poll, 7 would no longer be at level 1.
    for (int poll = 0; poll < 2; ++poll) {
        Decode(rpt, {HeaderBlock({1, 1, 1, 1, 4}), DataBlock(2, PluRecord(7, "000000010D", "0000002D") +
                                                                    PluRecord(3, "0000000000", "00000000"))});
        EXPECT_EQ(PollRows(rpt, {"PLU NUM", "Level", "Description", "Amount", "Quantity"}),
                  (std::vector<std::string>{"3|2|Undefined|0|0", "7|1|Undefined|-0.1|-2"}));
    }
    EXPECT_FALSE(rpt.SeveralPriceNames());
}

// ---- PLU Stock and Ingredient Stock --------------------------------------------------------

TEST_F(Rpt750ItemsPeopleTest, PluStockLayoutFollowsTheRegisterSelection) {
    // Number 6, text 8, stock 8 and minimum 8 characters make 30. The other layout has a field of
    // 10 characters before the stock and no minimum, which makes 32, and Min Stock is then stored
    // as 0.
    const std::string withMinimum = "000012"
                                    "41424344"
                                    "00025000"
                                    "0000100D";
    const std::string stockOnly = "000012"
                                  "41424344"
                                  "9999999999"
                                  "00025000";
    const struct {
        const char* what;
        int registers; // Opts[7]
        const std::string& record;
        int size;
        const char* row; // Number|Name|Stock|Min Stock
    } cases[] = {
        {"stand-alone", 0, withMinimum, 30, "12|ABCD|2.5|-0.1"},
        {"stand-alone register bit", 1, withMinimum, 30, "12|ABCD|2.5|-0.1"},
        {"register 1 alone", 4, withMinimum, 30, "12|ABCD|2.5|-0.1"},
        {"all registers", 2, stockOnly, 32, "12|ABCD|2.5|0"},
        {"register 2", 8, stockOnly, 32, "12|ABCD|2.5|0"},
    };
    auto& rpt = Rpt<tEcrRptSharp750PluStck>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The option has to be set before Decode, because the layout follows from it. No bit, the
        // stand-alone bit or register 1 alone selects the layout with a minimum; all registers or
        // register 2 selects the other.
        rpt.SetOpt(7, c.registers);
        Decode(rpt, {HeaderBlock({1, 1, 1, 1, 4}), DataBlock(2, c.record)});
        EXPECT_EQ(rpt.PrgRecSize(), c.size);
        EXPECT_EQ(PollRows(rpt, {"Number", "Name", "Stock", "Min Stock"}), std::vector<std::string>{c.row});
    }
}

TEST_F(Rpt750ItemsPeopleTest, IngredientStockNamesAreEightCharacters) {
    auto& rpt = Rpt<tEcrRptSharp750IngrdntStck>();
    // Number 4, name 16 and stock 8 characters make 28. The header gives no widths here, so the
    // name length does not come from it. Zero bytes end the name, as in MILK, and the stock is in
    // thousandths: 0001250D is -1.25.
    Decode(rpt, {HeaderBlock({}), DataBlock(2, "0007"
                                               "466C6F7572536F79"
                                               "0001250D"
                                               "0123"
                                               "4D494C4B00000000"
                                               "00000050")});
    EXPECT_EQ(PollRows(rpt, {"Number", "Name", "Stock"}),
              (std::vector<std::string>{"7|FlourSoy|-1.25", "123|MILK|0.005"}));
    EXPECT_EQ(rpt.RptTableFileName(), "tEcrRptSharp750IgdStk.DB");
}

// ---- Employee Sales ------------------------------------------------------------------------

std::string SalesRecord(int number) {
    // The record is 8 + 2 + 10 + 10 + 10 = 40 characters. Its two figures have no sign character:
    // 0000000015 is a quantity of 1.5, with one decimal, and 0000012345 an amount of 12.345, with
    // three.
    return "00000000" + Two(number) + "0000000015" + "0000012345" + "9999999999";
}

TEST_F(Rpt750ItemsPeopleTest, EmployeeSalesKeepsTheSecondRecordOfEachPair) {
    auto& rpt = Rpt<tEcrRptSharp750EmplSls>();
    const std::vector<std::string> fields = {"Number", "Name", "Quantity", "Amount"};
    std::string six;
    for (int k = 1; k <= 6; ++k)
        six += SalesRecord(k);
    Decode(rpt, {HeaderBlock({}), DataBlock(2, six)});
    EXPECT_EQ(PollRows(rpt, fields),
              (std::vector<std::string>{"2||1.5|12.345", "4||1.5|12.345", "6||1.5|12.345"}));
    // A full block holds 392 / 40 = 9 records: the fifth pair straddles blocks 2 and 3.
    std::string nine;
    for (int k = 1; k <= 9; ++k)
        nine += SalesRecord(k);
    // Record 9 ends block 2 and record 10 opens block 3, so the pairing must be carried from one
    // block to the next. Record 11 has no partner and leaves no row.
    Decode(rpt,
           {HeaderBlock({}), DataBlock(2, nine, false), DataBlock(3, SalesRecord(10) + SalesRecord(11))});
    EXPECT_EQ(PollRows(rpt, {"Number"}), (std::vector<std::string>{"2", "4", "6", "8", "10"}));
}

// ---- Employee Time -------------------------------------------------------------------------

// kind, yy mm dd, hh mi, edited hh mi, location
std::string Punch(int number, int kind, int yy, int mm, int dd, int hh, int mi, int eh, int em, int loc) {
    // The parts add up to 8 + 18 + 2 + 2 + 8 = 38 characters, the record size of this report. The
    // nines fill places whose content must not show in the expected rows.
    return "00000000" + Two(number) + Two(kind) + Two(yy) + Two(mm) + Two(dd) + Two(hh) + Two(mi) + Two(eh) +
           Two(em) + "99" + Two(loc) + "99999999";
}
std::string Header(int number) {
    // The kind is 0, as it is for a Time-Out, so the kind alone cannot tell this record from a
    // punch; here the date, times and location are zero as well.
    return Punch(number, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

TEST_F(Rpt750ItemsPeopleTest, EmployeeTimeNumbersThePunchesOfEachEmployee) {
    SetRows(Prg<tEcrPrgSharp750Employee>("tEcrPrgSharp750Employee"),
            {{{"Employee Code", "5"}, {"Name", "ANN"}}, {{"Employee Code", "9"}, {"Name", "BOB"}}});
    SetRows(Prg<tEcrPrgSharp750JobLocTbl>("tEcrPrgSharp750JobLocTbl"),
            {{{"Tbl Num", "1"}, {"Text", "Bar"}}, {{"Tbl Num", "2"}, {"Text", "Kitchen"}}});
    auto& rpt = Rpt<tEcrRptSharp750EmplTim>();
    // An employee's header takes entry 0 and the punches after it 1, 2 and so on, until the next
    // header starts again at 0. Hour 0 shows as 12:00:00 AM while Hrs keeps 0. Employee 7 and
    // location 3 have no table row and become Undefined.
    Decode(rpt, {HeaderBlock({}), DataBlock(2, Header(5) + Punch(5, 1, 1, 3, 7, 8, 5, 8, 10, 2) +
                                                   Punch(5, 0, 1, 3, 7, 16, 30, 17, 0, 3) + Header(7) +
                                                   Punch(7, 2, 12, 12, 31, 0, 0, 23, 59, 1))});
    EXPECT_EQ(PollRows(rpt, {"Number", "Entry", "Employee Name", "DataType", "Date", "Time", "Hrs", "Min",
                             "Edit Time", "EditHrs", "EditMin", "Location", "Job Name", "Total Hrs"}),
              (std::vector<std::string>{
                  "|||||||||||||", // the poll-id row keeps only its poll id
                  "5|0|ANN|||||||||||",
                  "5|1|ANN|Time-In|3/7/2001|8:05:00 AM|8|5|8:10:00 AM|8|10|2|Kitchen|",
                  "5|2|ANN|Time-Out|3/7/2001|4:30:00 PM|16|30|5:00:00 PM|17|0|3|Undefined|",
                  "7|0|Undefined|||||||||||",
                  "7|1|Undefined|Brk-In|12/31/2012|12:00:00 AM|0|0|11:59:00 PM|23|59|1|Bar|",
              }));
    EXPECT_EQ(tEcrRptSharp750EmplTim::PunchText(3), "Brk-Out");
    EXPECT_EQ(tEcrRptSharp750EmplTim::PunchText(4), "");
}

TEST_F(Rpt750ItemsPeopleTest, EmployeeTimeRefusesATimeOfDayThatIsNone) {
    // Each case has one value out of range and the others valid, which shows that both the punch
    // time and the edited time are checked. Hour 24 and minute 60 are the first values past the
    // range.
    const struct {
        const char* what;
        int hh, mi, eh, em;
    } cases[] = {{"hour 24", 24, 0, 8, 0}, {"minute 60", 8, 60, 8, 0}, {"edited hour 25", 8, 0, 25, 0}};
    auto& rpt = Rpt<tEcrRptSharp750EmplTim>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(Decode(rpt, {HeaderBlock({}),
                                  DataBlock(2, Header(5) + Punch(5, 1, 1, 3, 7, c.hh, c.mi, c.eh, c.em, 2))}),
                     EConvertError);
    }
}

// ---- Server --------------------------------------------------------------------------------

std::string ServerRecord(const char* function, const char* amount, const char* quantity) {
    return std::string(function) + amount + quantity;
}

TEST_F(Rpt750ItemsPeopleTest, ServerBlocksBelongToTheServerTableRowsInOrder) {
    SetRows(Prg<tEcrPrgSharp750Server>("tEcrPrgSharp750Server"),
            {{{"Server Code", "11"}}, {{"Server Code", "22"}}});
    SetRows(Prg<tEcrPrgSharp750FunctionText>("tEcrPrgSharp750FunctionText"),
            {{{"Function Num", "1"}, {"Label", "4097"}, {"Text", "SERVER"}},
             {{"Function Num", "2"}, {"Label", "4609"}, {"Text", "CASH"}}});
    auto& rpt = Rpt<tEcrRptSharp750Srvr>();
    // Label 1001 (4097) opens a server: the n-th one takes the n-th table row, and the records up
    // to the next 1001 belong to it. The third finds no row and shows its count, 3, as the clerk.
    // Label 1202 (4610) has no text, and its Desc is empty here, not Undefined as in Transactions.
    const std::string recs = ServerRecord("1001", "0000010000", "000020") +
                             ServerRecord("1201", "000000050D", "00001D") +
                             ServerRecord("1001", "0000020000", "000030") + // the second server
                             ServerRecord("1202", "0000000010", "000000") +
                             ServerRecord("1001", "0000001000", "000010"); // no third row: the counter
    // The second poll must give the same rows. A server count carried over from the first would
    // run past the two table rows and give clerks 4, 5 and 6.
    for (int poll = 0; poll < 2; ++poll) {
        Decode(rpt, {HeaderBlock({}), DataBlock(2, recs)});
        EXPECT_EQ(PollRows(rpt, {"Clerk", "Func No", "Desc", "Amount", "Quantity"}),
                  (std::vector<std::string>{"11|4097|SERVER|10|2", "11|4609|CASH|-0.5|-1",
                                            "22|4097|SERVER|20|3", "22|4610||0.01|0", "3|4097|SERVER|1|1"}));
    }
}

TEST_F(Rpt750ItemsPeopleTest, ServerWithoutTheServerTableNamesTheCounter) {
    machine.SetEcr(std::make_unique<tEcrSharp750>());
    model = machine.FEcr();
    model->AddRpt(std::make_unique<tEcrRptSharp750Srvr>());
    auto& rpt = Rpt<tEcrRptSharp750Srvr>();
    // Label 1201 comes before any 1001, so the count is still 0 and so is the clerk; the two 1001
    // records then raise it to 1 and 2.
    Decode(rpt, {HeaderBlock({}), DataBlock(2, ServerRecord("1201", "0000000000", "000000") +
                                                   ServerRecord("1001", "0000000000", "000000") +
                                                   ServerRecord("1001", "0000000000", "000000"))});
    EXPECT_EQ(PollRows(rpt, {"Clerk", "Func No", "Desc"}),
              (std::vector<std::string>{"0|4609|", "1|4097|", "2|4097|"}));
}

} // namespace
} // namespace ecr::test::rpt750
