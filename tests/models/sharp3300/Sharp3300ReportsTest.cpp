// The 3300's own reports: their constants, and the rows a poll's received
// blocks decode into, with the names they look up in the model's tables.
#include "models/sharp3300/Sharp3300Reports.h"
#include "platform/db/Table.h"
#include "tests/models/sharp3300/Sharp3300TestSupport.h"
#include "tests/sim/SharpImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ecr {
namespace {

using test::Sharp3300Test;
using test::TextImage;
using test::TRow;
using test::Zeros;

// The widths count bytes, and a byte travels as two characters: the stock test's widths of 3, 20
// and 8 bytes make its 62-character record. The tests that pass an empty list decode records whose
// length does not come from the header.
std::string HeaderBlock(const std::vector<int>& byteWidths) {
    return sim::Frame("0" + sim::HeaderBlock(0x51, 1, 1, 1, 2, byteWidths));
}

// The tests number data blocks from 2, after the header. The default for `last` suits a poll with
// a single data block; a block followed by another has to pass false, as in the employee time
// test.
std::string DataBlock(int number, const std::string& records, bool last = true) {
    return sim::Frame("0" + sim::DataBlock(number, last, records));
}

class Sharp3300ReportsTest : public Sharp3300Test {
protected:
    void SetUp() override {
        Sharp3300Test::SetUp();
        model = machine.FEcr();
    }
    // Looks the report up by its class name and then checks the type, so a missing report and one
    // of another type both end in the exception. A test can therefore use the reference without a
    // null check. The report still belongs to the model.
    template <class R> R& Rpt() {
        auto* r = dynamic_cast<R*>(model->FindRptByClass(ClassOf<R>()->Name()));
        if (!r)
            throw std::runtime_error("the model has no " + ClassOf<R>()->Name());
        return *r;
    }
    // The report table's rows that carry a record (the poll-id row left out):
    // the fields' texts joined by "|".
    std::vector<std::string> Rows(tEcrRpt& rpt, const std::vector<std::string>& fields,
                                  const char* keyField) {
        TTable t;
        rpt.OpenRptTable(t);
        std::vector<std::string> out;
        for (t.First(); !t.Eof(); t.Next()) {
            // `keyField` has to be a field that the record rows fill, because a null there is what
            // marks a row to be skipped.
            if (t.FieldByName(keyField).IsNull())
                continue;
            std::string line;
            // A null field adds empty text but keeps its bar, so the position in the line still
            // tells the field: "6|12|7|||||||" is three values followed by seven empty ones.
            for (std::size_t i = 0; i < fields.size(); ++i)
                line += (i ? "|" : "") + t.FieldByName(fields[i]).AsString();
            out.push_back(line);
        }
        t.Close();
        return out;
    }
    // Counts the poll-id row as well, unlike Rows(), so a poll with one record adds two.
    int RowCount(tEcrRpt& rpt) {
        TTable t;
        rpt.OpenRptTable(t);
        const int n = t.RecordCount();
        t.Close();
        return n;
    }
    // Edits the row if there is one and appends it otherwise, so a second call changes the same
    // setting instead of adding a row. The department test relies on this when it switches its
    // option between polls.
    void SetFirstRow(const char* cls, const TRow& row) {
        TTable& t = Prg(*model, cls).OpenPrgTable();
        t.First();
        if (t.Eof())
            t.Append();
        else
            t.Edit();
        for (const auto& [f, v] : row)
            t.FieldByName(f).SetAsString(v);
        t.Post();
    }
    // Taken from the machine after the base SetUp has run; the fixture does not delete it.
    tEcr* model = nullptr;
};

TEST_F(Sharp3300ReportsTest, Constants) {
    struct Case {
        const char* cls;
        const char* name;
        int code;
        const char* rje;
        const char* code3;
        const char* optForm;
        const char* qr;
    };
    const Case cases[] = {
        {"tEcrRptSharp3300Dept", "Department", 1, "10", "", "TfmEcrRptOptSharp3300",
         "TQrEcrRptSharp3300Dept"},
        {"tEcrRptSharp3300DrvThru", "Drive Thru", 147, "85", "800000000000", "TfmEcrRptOptSharp3300",
         "TQrEcrRptSharp3300DrvThru"},
        {"tEcrRptSharp3300EmplSls", "Employee Sales", 92, "", "800000000000", "TfmEcrRptOptSharp3300EmpSales",
         "TQrEcrRptSharp3300EmplSls"},
        {"tEcrRptSharp3300EmplTim", "Employee Time", 93, "", "800000000000", "TfrmEcrRptOptSharp3300EmplTime",
         "TQrEcrRptSharp3300EmplTim"},
        {"tEcrRptSharp3300Plu", "PLU", 17, "20", "010000000000", "TfmEcrRptOptSharp3300",
         "TQrEcrRptSharp3300PLU"},
        {"tEcrRptSharp3300PluStck", "PLU Stock", 17, "", "140000000000",
         "TfrmEcrRptOptSharp3300NoArea2NoZNoZero", "TQrEcrRptSharp3300PLUStck"},
        {"tEcrRptSharp3300Trans", "Transactions", 49, "30", "", "TfmEcrRptOptSharp3300",
         "TQrEcrRptSharp750Trans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        auto* rpt = dynamic_cast<tEcrRptSharp*>(model->FindRptByClass(c.cls));
        // An assertion and not an expectation, because the checks below dereference the pointer.
        ASSERT_NE(rpt, nullptr);
        EXPECT_EQ(rpt->RptName(), c.name);
        EXPECT_EQ(rpt->RptCode(), c.code);
        EXPECT_EQ(rpt->GetRjeCode(), c.rje);
        EXPECT_EQ(rpt->GetCode3(), c.code3);
        EXPECT_EQ(rpt->GetOptFrmClass(), c.optForm);
        EXPECT_EQ(rpt->GetQrClass(), c.qr);
    }
    // This part overwrites the options of the report that the loop above has just checked, so it
    // has to follow the loop, whose "010000000000" holds for the options the report starts with.
    auto& plu = Rpt<tEcrRptSharp3300Plu>();
    struct Range {
        int registers, area;
        const char* code3;
    };
    // The code depends on both options: one register with area 1 gives the 008 code and three
    // registers with area 0 the 010 code, while 2/0 and 4/1 share the 001 code.
    for (const Range& r : {Range{1, 1, "008000000000"}, Range{3, 0, "010000000000"},
                           Range{2, 0, "001000000000"}, Range{4, 1, "001000000000"}}) {
        plu.Opts[7] = r.registers;
        plu.Opts[1] = r.area;
        EXPECT_EQ(plu.GetCode3(), r.code3) << r.registers << "/" << r.area;
    }
    // Asking for the name has a side effect: it sets option 8 back to 0, whatever was stored
    // there.
    plu.Opts[8] = 5;
    plu.RptName();
    EXPECT_EQ(plu.Opts[8], 0);
    // These limits agree with 992 characters of records in a block, rounded down: 992 / 94 is 10
    // for drive thru, 992 / 40 is 24 for employee sales, 992 / 48 is 20 for employee time and 992
    // / 20 is 49 for transactions.
    EXPECT_EQ(Rpt<tEcrRptSharp3300DrvThru>().GetMaxRecsInBlk(), 10);
    EXPECT_EQ(Rpt<tEcrRptSharp3300EmplSls>().GetMaxRecsInBlk(), 24);
    EXPECT_EQ(Rpt<tEcrRptSharp3300EmplTim>().GetMaxRecsInBlk(), 20);
    EXPECT_EQ(Rpt<tEcrRptSharp3300Trans>().GetMaxRecsInBlk(), 49);
}

// The same record is polled twice and its quantity digits 00015000 read as 1500 or as 1.5,
// depending on the system parameter. The parameter must be set before the decode, since the stored
// quantity is the scaled one.
TEST_F(Sharp3300ReportsTest, DepartmentQuantitiesFollowTheSystemOptions) {
    auto& rpt = Rpt<tEcrRptSharp3300Dept>();
    const std::string record = "07" + TextImage("SODA", 16) + "0000012340" + "00015000";
    int polls = 0;
    for (const char* fractional : {"False", "True"}) {
        SetFirstRow("tEcrPrgSharp3300Srv", {{"Fractional Quantity", fractional}});
        Decode(rpt, {HeaderBlock({1, 1, 1, 1, 8}), DataBlock(2, record)});
        ++polls;
        // 2 characters of department number, 16 of text, 10 of amount and 8 of quantity.
        EXPECT_EQ(rpt.PrgRecSize(), 36);
        const std::string qty = std::string(fractional) == "True" ? "1.5" : "1500";
        // Polls add to the report table and do not replace it, so the row of the latest poll is
        // the last one.
        EXPECT_EQ(Rows(rpt, {"Department", "Description", "Amount", "Quantity"}, "Department").back(),
                  "7|SODA|12.34|" + qty);
        EXPECT_EQ(RowCount(rpt), 2 * polls) << "the poll-id row stays a row of its own";
    }
}

// Puts the data number in four digits behind the 8-character head, so 200 becomes "0200", and
// fills with zeros up to `at` and then to 94 characters. `at` must be at least 12, and the data
// number may have no more than four digits, because the unsigned 4 - size would wrap.
std::string DrvRecord(const std::string& head, int dataNum, int at, const std::string& body) {
    std::string r = head + std::string(4 - std::to_string(dataNum).size(), '0') + std::to_string(dataNum);
    r += Zeros(at - static_cast<int>(r.size())) + body;
    return r + Zeros(94 - static_cast<int>(r.size()));
}

TEST_F(Sharp3300ReportsTest, DriveThruRecordKinds) {
    // PLU 42 gets a name and 43 does not, so that the last column shows both a found name and
    // "Undefined".
    FillRows(Prg(*model, "tEcrPrgSharp3300PLU"), {{{"PLU Num", "42"}, {"Price Name 1", "FRIES"}}});
    auto& rpt = Rpt<tEcrRptSharp3300DrvThru>();
    // The data number selects how the body is read. Number 1 holds a date as year, month, day,
    // then a time and, 24 characters into the body, the server; 6 holds an amount and a quantity;
    // 200 holds a PLU, a quantity in hundredths and a unit price. Number 7 fills none of the
    // fields below its own number.
    const std::string records = DrvRecord("00000012", 1, 14,
                                          "010315"
                                          "00"
                                          "0905") +
                                DrvRecord("00000012", 1, 14,
                                          "010315"
                                          "00"
                                          "1230" +
                                              Zeros(12) + "0007") +
                                DrvRecord("00000012", 6, 12,
                                          "0000012500"
                                          "0000000030") +
                                DrvRecord("00000012", 200, 14,
                                          "000042"
                                          "000150"
                                          "000000001250") +
                                DrvRecord("00000012", 200, 14,
                                          "000043"
                                          "000250"
                                          "000000001000") +
                                DrvRecord("00000012", 7, 14, "999999");
    Decode(rpt, {HeaderBlock({}), DataBlock(2, records)});
    // The quantities of records 4 and 5 fit rounding half to even: 1.50 and 2.50 both become 2.
    // The amounts follow from the rounded quantity: 2 times 1.25 is 2.5 and 2 times 1.00 is 2.
    EXPECT_EQ(Rows(rpt,
                   {"Rec Num", "Car Code", "Data Num", "Date", "Time", "Server", "PLU Num", "Amount",
                    "Quantity", "PLU Desc"},
                   "Rec Num"),
              (std::vector<std::string>{"1|12|1|3/15/2001|9:05|0||||", "2|12|1|3/15/2001|12:30|7||||",
                                        "3|12|6|||||12.5|3|", "4|12|200||||42|2.5|2|FRIES",
                                        "5|12|200||||43|2|2|Undefined", "6|12|7|||||||"}));
}

// Of five records the second and fourth are stored, and "Rec Num" keeps their places 2 and 4 in
// the block instead of counting the stored rows. The number sent is n followed by a zero, hence 20
// and 40.
TEST_F(Sharp3300ReportsTest, EmployeeSalesKeepEverySecondRecord) {
    auto& rpt = Rpt<tEcrRptSharp3300EmplSls>();
    std::string records;
    for (int n = 1; n <= 5; ++n)
        records += "00000000" + std::to_string(n) + "0" + "0000000025" + "0000012500" + Zeros(10);
    Decode(rpt, {HeaderBlock({}), DataBlock(2, records)});
    EXPECT_EQ(Rows(rpt, {"Rec Num", "Number", "Quantity", "Amount", "Name"}, "Rec Num"),
              (std::vector<std::string>{"2|20|2.5|12.5|", "4|40|2.5|12.5|"}));
}

// The record that opens an employee's entries: ten digits of number, two zeros, the four-digit
// count of punches that follow, and zeros up to 48 characters.
std::string EmployeeHeader(int number, int count) {
    const std::string n = std::to_string(number);
    const std::string c = std::to_string(count);
    return Zeros(10 - static_cast<int>(n.size())) + n + "00" + Zeros(4 - static_cast<int>(c.size())) + c +
           Zeros(32);
}

// Has the same 48 characters as the employee header, so both kinds can follow one another in a
// block.
std::string Punch(int number, const char* kind, const char* date, const char* time, const char* edit,
                  const char* location) {
    const std::string n = std::to_string(number);
    return Zeros(10 - static_cast<int>(n.size())) + n + kind + date + time + edit + "00" + location +
           Zeros(18);
}

TEST_F(Sharp3300ReportsTest, EmployeeTimeNumbersEachEmployeesEntries) {
    FillRows(Prg(*model, "tEcrPrgSharp3300Employee"), {{{"Employee Code", "5"}, {"Name", "ANN"}}});
    FillRows(Prg(*model, "tEcrPrgSharp750JobLocTbl"), {{{"Tbl Num", "2"}, {"Text", "COOK"}}});
    auto& rpt = Rpt<tEcrRptSharp3300EmplTim>();
    // Employee 5 has the header and first punch in one block and the second punch in the next, so
    // the current employee and the entry number must survive the block change for that punch to
    // become entry 2.
    Decode(rpt, {HeaderBlock({}),
                 DataBlock(2, EmployeeHeader(5, 2) + Punch(5, "01", "240305", "0807", "0810", "02"), false),
                 DataBlock(3, Punch(5, "07", "240305", "1630", "1630", "02") + EmployeeHeader(7, 0))});
    // A header becomes entry 0 and is the row that holds the data count. Kind 01 is named
    // "Time-In", while 07 leaves the type empty, and employee 7, absent from the table, is
    // "Undefined".
    EXPECT_EQ(Rows(rpt,
                   {"Number", "Entry", "Employee Name", "Job Name", "DataType", "Date", "Time", "Edit Time",
                    "Location", "Data count"},
                   "Number"),
              (std::vector<std::string>{
                  "5|0|ANN|||||||2", "5|1|ANN|COOK|Time-In|3/5/2024|8:07:00 AM|8:10:00 AM|2|",
                  "5|2|ANN|COOK||3/5/2024|4:30:00 PM|4:30:00 PM|2|", "7|0|Undefined|||||||0"}));
}

TEST_F(Sharp3300ReportsTest, PluLevelsAndNames) {
    FillRows(Prg(*model, "tEcrPrgSharp3300PLU"),
             {{{"PLU Num", "1"}, {"Price Name 1", "ONE"}, {"Price Name 2", "ONE2"}},
              {{"PLU Num", "5"}, {"Price Name 1", "FIVE"}}});
    auto& rpt = Rpt<tEcrRptSharp3300Plu>();
    std::string records;
    // The level goes up when a PLU number is not greater than the one before it: 1, 2, 5 are level
    // 1, the return to 1 starts level 2, and the repeated 5 starts level 3.
    for (int n : {1, 2, 5, 1, 2, 5, 5})
        records += "00000" + std::to_string(n) + "0000012340" + "00000030";
    std::vector<int> widths(48, 0);
    widths[0] = 3;
    widths[8] = 5;
    widths[9] = 4;
    Decode(rpt, {HeaderBlock(widths), DataBlock(2, records)});
    EXPECT_EQ(rpt.PrgRecSize(), 24);
    // The level chooses the price name, so PLU 1 is ONE and then ONE2. A PLU missing from the
    // table is "Undefined", but PLU 5, which is there without a second name, gives empty text.
    EXPECT_EQ(Rows(rpt, {"Level", "PLU NUM", "Description", "Amount", "Quantity"}, "PLU NUM"),
              (std::vector<std::string>{"1|1|ONE|12.34|3", "2|1|ONE2|12.34|3", "1|2|Undefined|12.34|3",
                                        "2|2|Undefined|12.34|3", "1|5|FIVE|12.34|3", "2|5||12.34|3",
                                        "3|5||12.34|3"}));

    // Without widths 8 to 13 the records carry no totals.
    widths[8] = 0;
    widths[9] = 0;
    widths[1] = 9;
    // The record keeps its 24 characters, 3 + 9 bytes, but the zeros behind the number must leave
    // amount and quantity null and not 0.
    Decode(rpt, {HeaderBlock(widths), DataBlock(2, "000001" + Zeros(18))});
    EXPECT_EQ(Rows(rpt, {"Level", "PLU NUM", "Amount", "Quantity"}, "PLU NUM").back(), "1|1||");
}

TEST_F(Sharp3300ReportsTest, PluStockReadsAFifthOfTheNameArea) {
    auto& rpt = Rpt<tEcrRptSharp3300PluStck>();
    // The name area is 40 characters, of which a fifth is 8, or four letters: ABCD. The D that
    // ends the stock digits makes them negative, so 0001500D is -1.5.
    const std::string record = "000042" + TextImage("ABCDEFGH", 40) + "0001500D" +
                               "0000250"
                               "0";
    Decode(rpt, {HeaderBlock({3, 0, 0, 0, 20, 0, 8}), DataBlock(2, record)});
    EXPECT_EQ(rpt.PrgRecSize(), 62);
    EXPECT_EQ(Rows(rpt, {"Number", "Name", "Stock", "Min Stock"}, "Number"),
              std::vector<std::string>{"42|ABCD|-1.5|0.25"});
}

TEST_F(Sharp3300ReportsTest, TransactionsBringTheGrandTotalsFirst) {
    SetFirstRow("tEcrPrgSharp3300Srv", {{"InLine System", "False"}});
    FillRows(Prg(*model, "tEcrPrgSharp750GTCurnt"), {{{"GT 1", "11"}, {"GT 2", "22"}, {"GT 3", "33"}}});
    FillRows(Prg(*model, "tEcrPrgSharp750FunctionText"),
             {{{"Function Num", "1"}, {"Label", "4609"}, {"Text", "NET1"}}});
    auto& rpt = Rpt<tEcrRptSharp3300Trans>();
    // A label is read as hexadecimal: 1201 is 4609, which finds NET1, and 1300 is 4864, which has
    // no text. "Function" numbers the two records 1 and 2, while the three totals put before them
    // take 996 to 998 and have no quantity.
    Decode(rpt, {HeaderBlock({}), DataBlock(2, "1201"
                                               "0000012340"
                                               "000050"
                                               "1300"
                                               "0000000100"
                                               "000010")});
    EXPECT_EQ(Rows(rpt, {"Label", "Function", "Desc", "Amount", "Quantity"}, "Label"),
              (std::vector<std::string>{"1|996|Current GT 1|11|", "2|997|Current GT 2|22|",
                                        "3|998|Current GT 3|33|", "4609|1|NET1|12.34|5",
                                        "4864|2|Undefined|0.1|1"}));
}

} // namespace
} // namespace ecr
