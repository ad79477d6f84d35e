// Decoding of the 750 transaction log: record types into descriptors and the
// fields each kind carries, against the exact record characters; names from
// the model's PLU and department tables; the raw record kept in "Label".
#include "tests/models/sharp750/reports/Rpt750TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace ecr::test::rpt750 {
namespace {

// A 52-character record of zeros with the record type and digits at their offsets.
std::string Record(const char* type, const std::map<int, std::string>& digits = {}) {
    // The type must have exactly four characters, or all later offsets shift. Digits overwrite the
    // zeros in place and have to end within the 52 characters, since a longer text would make the
    // record grow.
    std::string r(52, '0');
    r.replace(0, 4, type);
    for (const auto& [off, d] : digits)
        r.replace(static_cast<std::size_t>(off), d.size(), d);
    return r;
}

class TLogDecodeTest : public Rpt750Test {
protected:
    tEcrRptSharp750TLog& TLog() { return Rpt<tEcrRptSharp750TLog>(); }
    // Gives the model one PLU, 12 Coffee, and one department, 3 Bakery. Tests use other numbers,
    // such as PLU 99 or department 9, to get a failed look-up.
    void Names() {
        SetRows(Prg<TStandInPrg>("tEcrPrgSharp750PLU002"), {{{"PLU Num", "12"}, {"Price Name 1", "Coffee"}}});
        SetRows(Prg<TStandInPrg>("tEcrPrgSharp750Dept"), {{{"Dept Num", "3"}, {"Descriptor", "Bakery"}}});
    }
    // Decodes the records of one poll, seven to a block as on the RAC1A (392 / 52).
    void Poll(const std::vector<std::string>& recs) {
        // The header counts as the first block, so data blocks are numbered from 2. An empty list
        // of records sends the header alone.
        std::vector<std::string> blocks = {HeaderBlock({})};
        for (std::size_t i = 0; i < recs.size(); i += 7) {
            std::string data;
            for (std::size_t j = i; j < recs.size() && j < i + 7; ++j)
                data += recs[j];
            // The last argument is true for the final block. Ten records give block 2 with seven
            // records and false, then block 3 with three and true; exactly seven give a single
            // block already marked as last, with no empty one after it.
            blocks.push_back(DataBlock(static_cast<int>(blocks.size()) + 1, data, i + 7 >= recs.size()));
        }
        Decode(TLog(), blocks);
    }
    std::vector<std::string> PollRows(const std::vector<std::string>& fields) { return Rows(TLog(), fields); }
};

// Field indexes count from 0, so 37 is the last of the 38 fields. Label has room for a whole
// 52-character record, and the 8 characters of Date just fit a text such as 12/25/99.
TEST_F(TLogDecodeTest, TableOfThirtyEightFieldsKeyedByPollAndCounter) {
    const TTableDef def = TLog().TableDefinition();
    ASSERT_EQ(def.fields.size(), 38u);
    EXPECT_EQ(def.fields[1].name, "Recor Counter");
    EXPECT_EQ(def.fields[1].type, pxAutoInc);
    EXPECT_EQ(def.fields[37].name, "Label");
    EXPECT_EQ(def.fields[37].type, pxBytes);
    EXPECT_EQ(def.fields[37].size, 52);
    EXPECT_EQ(def.fields[6].name, "Date");
    EXPECT_EQ(def.fields[6].size, 8);
    EXPECT_EQ(TLog().RptTableFileName(), "tEcrRptSharp750TLog.DB");
}

// The date is sent as year, month, day and stored as month/day/year without leading zeros, so
// 050307 reads 3/7/05. The flag bytes are hexadecimal: 0B has three bits set and 42 has two, which
// gives three and then two True values in the first row. Mode stays empty in both rows.
TEST_F(TLogDecodeTest, RecordHeaderKeepsTheTwoDigitYear) {
    // FMode 02, 05-03-07, week 4, 08:05, machine 123456, CC 0042, clerk 0007,
    // flags 0x0B (reorder, item on, print tax) and 0x42 (trans in, train mode),
    // employee 000000001234, not calc.
    const std::string header = Record("0001", {{4, "02"},
                                               {6, "050307"},
                                               {12, "04"},
                                               {14, "0805"},
                                               {18, "123456"},
                                               {24, "0042"},
                                               {28, "0007"},
                                               {32, "0B"},
                                               {34, "42"},
                                               {36, "000000001234"},
                                               {48, "01"}});
    // The fields left at zero must read as 0 or False rather than empty. Year 99 stays 99, with no
    // century added.
    const std::string december = Record("0001", {{6, "991225"}, {14, "1330"}});
    Poll({header, december});
    EXPECT_EQ(PollRows({"Rec Type",
                        "Descriptor",
                        "FMode",
                        "Date",
                        "Week",
                        "Time",
                        "MNo",
                        "CCNo",
                        "Clerk Num",
                        "Reorder",
                        "Item On",
                        "Final Key",
                        "Print Tax Exists",
                        "Trans In",
                        "Trans Out",
                        "BT",
                        "GC Rcpt",
                        "Copy Rcpt",
                        "Train Mode",
                        "Employee Num",
                        "Not Calc",
                        "Mode"}),
              (std::vector<std::string>{
                  "1|Record Header|2|3/7/05|4|8:05|123456|42|7|True|True|False|True|True|False|False|False|"
                  "False|True|1234|True|",
                  "1|Record Header|0|12/25/99|0|13:30|0|0|0|False|False|False|False|False|False|False|False|"
                  "False|False|0|False|"}));
}

// Signed fields end in their sign character ("D" negative), after the digits.
TEST_F(TLogDecodeTest, ItemRecordsTakeTheirNamesFromThePluAndDepartmentTables) {
    // The names must be in place before the poll, because decoding stores the name it finds in the
    // row. Dropping the sign character, quantities have three decimals and amounts two: 0001500D
    // is -1.5, 0000002250 is 2.25 and 000000338D is -3.38.
    Names();
    // PLU 12 in dept 3: combo 05, price shift 02, quantity -1.5, price 2.25, amount -3.38, F2 01, F3 02.
    const std::string plu = Record("0200", {{4, "03"},
                                            {6, "000012"},
                                            {12, "05"},
                                            {18, "02"},
                                            {20, "0001500D"},
                                            {28, "0000002250"},
                                            {38, "000000338D"},
                                            {48, "0102"}});
    // PLU 99 is not in the table, so its name reads Undefined while its quantity and amount are
    // still stored.
    const std::string unknownPlu = Record("0251", {{6, "000099"}, {20, "00010000"}, {38, "0000001000"}});
    // A department record has no PLU code, and its department's name goes into the PLU Desc field.
    const std::string dept =
        Record("0100", {{4, "03"}, {20, "00020000"}, {28, "0000001500"}, {38, "0000003000"}});
    const std::string unknownDept = Record("0100", {{4, "09"}});
    // In percentage records the digits at 28 are a rate, not a price: 0000010000 gives Rate 10 and
    // leaves Price empty. The discount record below uses the same digits as a price again, 0.5.
    const std::string itemPct =
        Record("0302", {{4, "03"}, {6, "000012"}, {28, "0000010000"}, {38, "000000005D"}});
    const std::string itemDisc = Record("0401", {{6, "000013"}, {20, "00010000"}, {28, "0000000500"}});
    const std::string subPct = Record("0509", {{6, "000012"}, {28, "0000005000"}});
    // Seven records fill exactly one block.
    Poll({plu, unknownPlu, dept, unknownDept, itemPct, itemDisc, subPct});
    // An empty value means that the kind of record does not carry the field, while 0 means that it
    // does and the digits were zero. The last digit of the type appears in some descriptors, as in
    // 302 for % 2 and 509 for Subtotal % 9.
    EXPECT_EQ(PollRows({"Rec Type", "Descriptor", "Dept Code", "PLU Code", "PLU Desc", "Combo Num",
                        "Price Shift", "Quantity", "Price", "Amount", "Rate", "F2", "F3"}),
              (std::vector<std::string>{
                  "200|PLU/SUB Dept|3|12|Coffee|5|2|-1.5|2.25|-3.38||1|2",
                  "251|Combo PLU Tide|0|99|Undefined|0|0|1|0|1||0|0",
                  "100|Department|3||Bakery|||2|1.5|3||0|0",
                  "100|Department|9||Undefined|||0|0|0||0|0",
                  "302|% 2|3|12|Coffee|||||-0.05|10|0|0",
                  "401|(-) 1|0|13|Undefined|||1|0.5|0||0|0",
                  "509|Subtotal % 9|0|12|Coffee|||||0|5|0|0",
              }));
}

// Covers the tables being absent altogether, where the test before has tables that lack the
// number. Both must give Undefined, and neither may lose the quantity or the amount.
TEST_F(TLogDecodeTest, WithoutNameTablesItemsReadUndefinedAndKeepTheirValues) {
    // The model has none of the tables: the look-ups fail, the values stay.
    model->Prgs()->Clear();
    Poll(
        {Record("0200", {{6, "000012"}, {20, "00030000"}, {38, "0000004500"}}), Record("0100", {{4, "01"}})});
    EXPECT_EQ(PollRows({"Rec Type", "PLU Desc", "Quantity", "Amount"}),
              (std::vector<std::string>{"200|Undefined|3|4.5", "100|Undefined|0|0"}));
}

struct DescriptorCase {
    int type;
    // The leading hexadecimal digit counts ten thousands: A102 is 10 and 102, so type 10102, and
    // B803 is 11803.
    const char* digits; // the four type characters; types above 9999 lead with a hexadecimal digit
    const char* descriptor;
    // Whether the F2 and F3 columns are filled for this kind; false expects them empty even though
    // the record has digits there.
    bool f2, f3;
};

// Every kind that carries only an amount (and maybe F2/F3).
const DescriptorCase kAmountKinds[] = {
    {601, "0601", "Subtotal (-) 1", true, true},
    {609, "0609", "Subtotal (-) 9", true, true},
    {1201, "1201", "Cash 1", false, false},
    {1202, "1202", "Cash 2", false, false},
    {1301, "1301", "Check 1", false, false},
    {1304, "1304", "Check 4", false, false},
    {1311, "1311", "Tax 1", false, false},
    {1314, "1314", "Tax 4", false, false},
    {1401, "1401", "Charge 1", false, false},
    {1408, "1408", "Charge 8", false, false},
    {1411, "1411", "Charge 1 Refund", false, false},
    {1418, "1418", "Charge 8 Refund", false, false},
    {1420, "1420", "Max Tax Gross (+)", true, false},
    {1430, "1430", "Man Tax Refund (-)", true, false},
    {1911, "1911", "Cash 1 Conversion 1", false, false},
    {1924, "1924", "Cash 2 Conversion 4", false, false},
    {10001, "A001", "RA 1 (Direct)", false, false},
    {10102, "A102", "RA 2 (Tend Total)", false, false},
    {10301, "A301", "PO 1 (Direct)", false, false},
    {10402, "A402", "PO 2 (Tend Total)", false, false},
};

// All the records carry the same amount and the same digits 0708 at 48, so a kind without F2 or F3
// has to ignore them. The twenty kinds also spread over three data blocks of seven, seven and six
// records.
TEST_F(TLogDecodeTest, AmountRecordsNameTheirFunction) {
    std::vector<std::string> recs, expected;
    for (const DescriptorCase& c : kAmountKinds) {
        recs.push_back(Record(c.digits, {{38, "0000012340"}, {48, "0708"}}));
        // Type 601 expects 601|Subtotal (-) 1|12.34|7|8, and type 1201 expects 1201|Cash 1|12.34||
        // with both columns empty.
        expected.push_back(std::to_string(c.type) + "|" + c.descriptor + "|12.34|" + (c.f2 ? "7" : "") + "|" +
                           (c.f3 ? "8" : ""));
    }
    Poll(recs);
    EXPECT_EQ(PollRows({"Rec Type", "Descriptor", "Amount", "F2", "F3"}), expected);
}

// Types 1409 and 1410 lie in the gap between Charge 8 and Charge 1 Refund. Such a record still
// gets a row and a counter, so none is dropped, but its amount is not decoded. Type 2200 has a
// descriptor and yet no amount.
TEST_F(TLogDecodeTest, TypesOutsideTheKindsGiveABareRow) {
    Poll({Record("1409", {{38, "0000001234"}}), Record("1410", {{38, "0000001234"}}), Record("0205"),
          Record("2200", {{38, "0000001234"}}), Record("1500"), Record("B803", {{38, "0000001234"}})});
    EXPECT_EQ(PollRows({"Rec Type", "Descriptor", "Amount", "Recor Counter"}),
              (std::vector<std::string>{"1409|||1", "1410|||2", "205|||3", "2200|No Sale||4", "1500|||5",
                                        "11803|||6"}));
}

// The digits choose the kind, 00 Cash, 01 Check, 02 Charge and 03 Conv, and the last digit of the
// type gives the number: 1507 with 02 is Change Charge 7. F2 stays empty because its place holds
// the kind. An unknown kind such as 09 loses the descriptor but keeps the amount.
TEST_F(TLogDecodeTest, ChangeRecordsTakeTheirKindFromTheDigitsAt48) {
    Poll({Record("1507", {{38, "0000001000"}, {48, "02"}}), Record("1501", {{48, "00"}}),
          Record("1503", {{48, "01"}}), Record("1508", {{48, "03"}}),
          Record("1507", {{38, "0000002000"}, {48, "09"}})});
    EXPECT_EQ(PollRows({"Rec Type", "Descriptor", "Amount", "F2"}),
              (std::vector<std::string>{"1507|Change Charge 7|1|", "1501|Change Cash 1|0|",
                                        "1503|Change Check 3|0|", "1508|Change Conv 8|0|", "1507||2|"}));
}

// What an offset means depends on the type. The non-add code takes 16 digits from 4, where item
// records have their department and PLU, and the employee code takes 10 digits from 6. Leading
// zeros are dropped, and the code column of the other kind stays empty.
TEST_F(TLogDecodeTest, NonAddAndEmployeeRecords) {
    Poll({Record("2100", {{4, "0000001234567890"}, {38, "0000005000"}}),
          Record("2101", {{4, "0000000000000042"}}), Record("B800", {{6, "0000004711"}, {38, "0000009900"}}),
          Record("B801"), Record("B802")});
    EXPECT_EQ(PollRows({"Rec Type", "Descriptor", "Non Add Code", "Employee Code", "Amount"}),
              (std::vector<std::string>{"2100|Non-Add Non Compulsory|1234567890||5",
                                        "2101|Non-Add Compulsory|42||0", "11800|RA Empl Sales||4711|9.9",
                                        "11801|RA 1 Empl Sales||0|0", "11802|RA 2 Empl Sales||0|0"}));
}

TEST_F(TLogDecodeTest, LabelKeepsEveryRecordAndRowsKeepTheJournalOrder) {
    Names();
    // Type 9999 belongs to no known kind and must still keep its raw record.
    std::vector<std::string> recs = {Record("0001", {{6, "050307"}}), Record("0200", {{6, "000012"}}),
                                     Record("1201"), Record("9999")};
    for (int i = 0; i < 6; ++i) // a second block
        recs.push_back(Record("2200"));
    // Set before the poll, so that the poll is logged with type Z.
    TLog().Opts[5] = 1; // a reset
    Poll(recs);
    // No Z counter belongs to the T-LOG.
    EXPECT_EQ(LastAllPollsRow({"Report Name", "Poll Type", "Z Counter", "Misc Data 1"}),
              "T-LOG|Z|0|Stand Alone Register");
    EXPECT_EQ(TLog().GetRjeCode(), "5999");
    const std::vector<std::string> rows = PollRows({"Recor Counter", "Label"});
    // The sizes must agree before the rows are indexed below.
    ASSERT_EQ(rows.size(), recs.size());
    // Ten records make blocks of seven and three, so the counter has to run on from 7 to 8 across
    // the block boundary, with each raw record unchanged beside it.
    for (std::size_t i = 0; i < recs.size(); ++i)
        EXPECT_EQ(rows[i], std::to_string(i + 1) + "|" + recs[i]);
}

} // namespace
} // namespace ecr::test::rpt750
