// Decoding of the drive-thru and guest look-up reports: the check code, data
// number and the fields each data number brings, against the exact record
// bytes; Drive Thru Closed carrying the check of its opening record onward.
#include "platform/base/Exception.h"
#include "tests/models/sharp750/reports/Rpt750TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace ecr::test::rpt750 {
namespace {

// A 94-character record of zeros with the given digits placed at their offsets.
std::string Record(const std::map<int, std::string>& digits) {
    // Fields not placed read as zero. The digits must fit in the record: putting in as many
    // characters as are taken out keeps the length at 94, which the joining of records in Poll
    // relies on.
    std::string r(94, '0');
    for (const auto& [off, d] : digits)
        r.replace(static_cast<std::size_t>(off), d.size(), d);
    return r;
}

// An opening (data number 1): year, month, day, hour, minute, server; the check code at 0 and at 54.
std::string Opening(const char* code, const char* ymd, const char* hm, const char* server,
                    const char* code54) {
    // The date is six digits, two each for year, month and day: 011203 is 12/3/2001.
    return Record({{0, code}, {8, "0001"}, {14, ymd}, {22, hm}, {38, server}, {54, code54}});
}
// Data number 6. The amount is ten digits in thousandths and the quantity ten in tenths:
// 0000012345 reads as 12.345 in the one and 1234.5 in the other.
std::string Totals(const char* code, const char* amount, const char* qty, const char* code54 = "00000000") {
    return Record({{0, code}, {8, "0006"}, {12, amount}, {22, qty}, {54, code54}});
}
// Data number 200. Quantity is in hundredths and price in thousandths, and no amount is placed:
// 000300 and 000000001500 are 3 and 1.5, from which the amount of 4.5 is worked out.
std::string Item(const char* code, const char* plu, const char* qty, const char* price,
                 const char* code54 = "00000000") {
    return Record({{0, code}, {8, "0200"}, {14, plu}, {20, qty}, {26, price}, {54, code54}});
}

// In the order of the table, since the type and size checks below go by index: 4 is Date, 8 is
// Amount, 10 is PLU Desc.
const std::vector<std::string> kDrvFields = {"Poll Id", "Rec Num", "Car Code", "Data Num", "Date",    "Time",
                                             "Server",  "PLU Num", "Amount",   "Quantity", "PLU Desc"};
const std::vector<std::string> kGluFields = {"Poll Id", "Rec Num", "GLU Code", "Data Num", "Date",
                                             "Time",    "Server",  "PLU Num",  "Amount",   "Quantity"};

class Rpt750ChecksTest : public Rpt750Test {
protected:
    // PLU 1 is the one PLU given a name, so an item line of PLU 2 or 9 reads as "Undefined".
    void SetPlus() {
        SetRows(Prg<TStandInPrg>("tEcrPrgSharp750PLU002"), {{{"PLU Num", "1"}, {"Price Name 1", "Coffee"}}});
    }
    // The rows of the report's latest poll, without the poll id.
    std::vector<std::string> PollRows(tEcrRpt& rpt, const std::vector<std::string>& fields) {
        // The table may still hold rows of earlier polls. The bar after the id is part of the
        // prefix, or poll 1 would also match poll 10.
        const std::string p = std::to_string(rpt.PollId) + "|";
        std::vector<std::string> out;
        for (const std::string& r : Rows(rpt, fields))
            if (r.starts_with(p))
                out.push_back(r.substr(p.size()));
        return out;
    }
    void Poll(tEcrRpt& rpt, const std::vector<std::string>& recs) {
        std::vector<std::string> blocks = {HeaderBlock({})};
        // Four 94-character records fill a block of the RAC1A.
        for (std::size_t i = 0; i < recs.size(); i += 4) {
            std::string data;
            for (std::size_t j = i; j < recs.size() && j < i + 4; ++j)
                data += recs[j];
            // The header is block 1, so the first data block gets number 2. The last argument is
            // true for the block that takes the final records: with seven records, false at i = 0
            // and true at i = 4.
            blocks.push_back(DataBlock(static_cast<int>(blocks.size()) + 1, data, i + 4 >= recs.size()));
        }
        Decode(rpt, blocks);
    }
};

TEST_F(Rpt750ChecksTest, TablesOfTheFourReports) {
    // Flattens name, type and size of all fields into one string, so two tables compare in one
    // step. Indexes are not part of it.
    auto names = [](const TTableDef& d) {
        std::string s;
        for (const TTableFieldDef& f : d.fields)
            s += f.name + ":" + std::to_string(f.type) + ":" + std::to_string(f.size) + " ";
        return s;
    };
    const TTableDef drv = Rpt<tEcrRptSharp750DrvThru>().TableDefinition();
    const TTableDef glu = Rpt<tEcrRptSharp750Glu>().TableDefinition();
    std::vector<std::string> drvNames, gluNames;
    for (const TTableFieldDef& f : drv.fields)
        drvNames.push_back(f.name);
    for (const TTableFieldDef& f : glu.fields)
        gluNames.push_back(f.name);
    EXPECT_EQ(drvNames, kDrvFields);
    EXPECT_EQ(gluNames, kGluFields);
    EXPECT_EQ(drv.fields[4].type, pxAlpha);
    EXPECT_EQ(drv.fields[4].size, 10);
    EXPECT_EQ(drv.fields[5].size, 5);
    EXPECT_EQ(drv.fields[8].type, pxMoney);
    EXPECT_EQ(drv.fields[9].type, pxNumber);
    EXPECT_EQ(drv.fields[10].size, 30);
    EXPECT_EQ(drv.indexes.at(0).keyFields, (std::vector<int>{1, 2}));
    EXPECT_EQ(glu.indexes.at(0).keyFields, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(names(Rpt<tEcrRptSharp750DrvThruClsd>().TableDefinition()), names(drv));
    EXPECT_EQ(names(Rpt<tEcrRptSharp750GluClsd>().TableDefinition()), names(glu));
}

// One record of each data number, as each report reads it:
// Rec Num|check code|Data Num|Date|Time|Server|PLU Num|Amount|Quantity[|PLU Desc].
struct OneRecordCase {
    const char* what;
    std::string record;
    const char* drvThru;
    const char* drvThruClsd;
    const char* glu; // GLU and Glu Closed
};

// The closed drive-thru takes an opening's code from offset 54, the other reports from 0. With no
// opening before it, a totals or item record there gets check 0 and server 0. Item quantities
// round to whole numbers, ties to the even one: 2.50 to 2, 3.50 to 4, 2.51 to 3. The amount uses
// the rounded quantity: 2 * 1.5 = 3, not 3.75.
const OneRecordCase kOneRecordCases[] = {
    {"opening", Opening("12345678", "011203", "0709", "0042", "00000777"),
     "1|12345678|1|12/3/2001|7:09|42||||", "1|777|1|12/3/2001|7:09|42||||",
     "1|12345678|1|12/3/2001|7:09|42|||"},
    {"opening, two-digit hour and minute", Opening("00000001", "991231", "2359", "9999", "00000002"),
     "1|1|1|12/31/2099|23:59|9999||||", "1|2|1|12/31/2099|23:59|9999||||", "1|1|1|12/31/2099|23:59|9999|||"},
    {"totals in thousandths and tenths", Totals("00000005", "0000012345", "0000012345", "00000006"),
     "1|5|6|||||12.345|1234.5|", "1|0|6|||0||12.345|1234.5|", "1|5|6|||||12.345|1234.5"},
    {"item line", Item("00000005", "000001", "000300", "000000001500", "00000006"), "1|5|200|||||||",
     "1|0|200|||0|1|4.5|3|Coffee", "1|5|200||||1|4.5|3"},
    {"item quantity, a tie to the even integer", Item("00000005", "000009", "000250", "000000001500"),
     "1|5|200|||||||", "1|0|200|||0|9|3|2|Undefined", "1|5|200||||9|3|2"},
    {"item quantity, a tie to the even integer above", Item("00000005", "000001", "000350", "000000001000"),
     "1|5|200|||||||", "1|0|200|||0|1|4|4|Coffee", "1|5|200||||1|4|4"},
    {"item quantity above a half", Item("00000005", "000001", "000251", "000000001000"), "1|5|200|||||||",
     "1|0|200|||0|1|3|3|Coffee", "1|5|200||||1|3|3"},
    {"other data number",
     Record({{0, "00000005"}, {8, "0005"}, {12, "99999999999999999999"}, {54, "00000888"}}), "1|5|5|||||||",
     "1|888|5|||||||", "1|5|5||||||"},
};

TEST_F(Rpt750ChecksTest, OneRecordOfEachDataNumber) {
    for (const OneRecordCase& c : kOneRecordCases) {
        SCOPED_TRACE(c.what);
        // A fresh model: no check opened before.
        machine.SetEcr(std::make_unique<tEcrSharp750RAC1A>());
        // SetEcr replaces the model, so the pointer is fetched again, and the PLU row and the
        // reports after it; references from the pass before belong to the old one.
        model = machine.FEcr();
        SetPlus();
        auto& drv = Rpt<tEcrRptSharp750DrvThru>();
        Poll(drv, {c.record});
        EXPECT_EQ(PollRows(drv, kDrvFields), std::vector<std::string>{c.drvThru});
        auto& cld = Rpt<tEcrRptSharp750DrvThruClsd>();
        Poll(cld, {c.record});
        EXPECT_EQ(PollRows(cld, kDrvFields), std::vector<std::string>{c.drvThruClsd});
        auto& glu = Rpt<tEcrRptSharp750Glu>();
        Poll(glu, {c.record});
        EXPECT_EQ(PollRows(glu, kGluFields), std::vector<std::string>{c.glu});
        auto& gluClsd = Rpt<tEcrRptSharp750GluClsd>();
        Poll(gluClsd, {c.record});
        EXPECT_EQ(PollRows(gluClsd, kGluFields), std::vector<std::string>{c.glu});
    }
}

// The totals and item lines take the check code and server of the opening before
// them, not their own offset 54, across blocks and from one poll to the next.
TEST_F(Rpt750ChecksTest, DriveThruClosedCarriesTheOpeningsCheck) {
    SetPlus();
    auto& cld = Rpt<tEcrRptSharp750DrvThruClsd>();
    // Seven records fill two blocks, four and three. Record 4 reads its own 888 but does not
    // replace the carried check, so record 5, already in the second block, is back at 777. The
    // opening in record 6 moves check and server to 778 and 6 for what follows.
    Poll(cld, {Opening("11111111", "011203", "0709", "0005", "00000777"),
               Totals("11111111", "0000004500", "0000000030", "00000999"),
               Item("11111111", "000001", "000300", "000000001500", "00000999"),
               Record({{8, "0005"}, {54, "00000888"}}),
               Item("11111111", "000002", "000100", "000000002000", "00000999"),
               Opening("11111111", "011203", "0710", "0006", "00000778"),
               Totals("11111111", "0000001000", "0000000010", "00000999")});
    EXPECT_EQ(PollRows(cld, kDrvFields),
              (std::vector<std::string>{"1|777|1|12/3/2001|7:09|5||||", "2|777|6|||5||4.5|3|",
                                        "3|777|200|||5|1|4.5|3|Coffee", "4|888|5|||||||",
                                        "5|777|200|||5|2|2|1|Undefined", "6|778|1|12/3/2001|7:10|6||||",
                                        "7|778|6|||6||1|1|"}));
    EXPECT_EQ(cld.CurrentCheck(), 778);
    EXPECT_EQ(cld.CurrentServer(), 6);
    // A second poll that starts with totals and no opening still gets 778 and 6: the report object
    // keeps them between polls.
    Poll(cld, {Totals("00000000", "0000002000", "0000000020", "00000999")});
    EXPECT_EQ(PollRows(cld, kDrvFields), std::vector<std::string>{"1|778|6|||6||2|2|"});
}

// Without the PLU program every item line is "Undefined".
TEST_F(Rpt750ChecksTest, DriveThruClosedWithoutThePluProgram) {
    // No PLU row is written for this model and the report is added by hand, so PLU 1, Coffee in
    // the other tests, is "Undefined" here. Its amount is still worked out, 1 * 1 = 1.
    machine.SetEcr(std::make_unique<tEcrSharp750>());
    model = machine.FEcr();
    model->AddRpt(std::make_unique<tEcrRptSharp750DrvThruClsd>());
    auto& cld = Rpt<tEcrRptSharp750DrvThruClsd>();
    Poll(cld, {Item("00000000", "000001", "000100", "000000001000")});
    EXPECT_EQ(PollRows(cld, kDrvFields), std::vector<std::string>{"1|0|200|||0|1|1|1|Undefined"});
}

TEST_F(Rpt750ChecksTest, GluOpeningNotACalendarDateFails) {
    // Month 0, month 13 with day 0, and February 30.
    for (const char* ymd : {"010003", "011300", "010230"}) {
        SCOPED_TRACE(ymd);
        // The GLU reading builds a real date and so raises on these, while the drive-thru poll in
        // the same pass goes through with the same digits.
        EXPECT_THROW(Poll(Rpt<tEcrRptSharp750Glu>(), {Opening("00000001", ymd, "0709", "0001", "00000000")}),
                     EConvertError);
        // The drive-thru date is text only.
        EXPECT_NO_THROW(
            Poll(Rpt<tEcrRptSharp750DrvThru>(), {Opening("00000001", ymd, "0709", "0001", "00000000")}));
    }
}

} // namespace
} // namespace ecr::test::rpt750
