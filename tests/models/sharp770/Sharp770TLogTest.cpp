// The 770's transaction log: record types (A to F counting 10 to 15), their
// descriptors and fields, the header's date and time texts, PLU names from the
// 770 PLU table and the raw record in "Label".
#include "models/sharp770/Sharp770Reports.h"
#include "platform/db/Table.h"
#include "tests/models/sharp770/Sharp770TestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::DataBlock;
using test::HeaderBlock;
using test::Sharp770Test;

// Brings a record to the 52 characters that PrgRecSize reports, filling with '0' on the right. A
// longer text would be cut to 52 without notice, so the records built by hand in full are checked
// with ASSERT_EQ on their size instead.
std::string Pad(std::string rec) {
    rec.resize(52, '0');
    return rec;
}

// A record of `type` with the amount field (38, ten characters) and the two digits at 48.
std::string AmountRecord(const std::string& type, const std::string& amount, const std::string& at48 = "00") {
    // The offsets hold only for a four-character type and a ten-character amount: 4 + 34 zeros
    // puts the amount at 38, and 38 + 10 puts the two digits at 48. A shorter argument would shift
    // everything behind it.
    return Pad(type + std::string(34, '0') + amount + at48);
}

// Adds one decode-and-read step to the 770 environment, so a test can state raw records and
// compare the report rows they become.
class TLog770Test : public Sharp770Test {
protected:
    // Sends the records through the report in a single data block and returns one "|"-joined text
    // per stored row, limited to the poll just decoded.
    std::vector<std::string> Decoded(const std::vector<std::string>& records,
                                     const std::vector<std::string>& fields) {
        // Records are joined with no separator; the report splits them by length alone, so each
        // must be exactly 52 characters long.
        std::string data;
        for (const std::string& r : records)
            data += r;
        tEcrRpt& rpt = Rpt("tEcrRptSharp770TLog");
        Decode(rpt, {HeaderBlock({}), DataBlock(2, data)});
        // The poll number is asked for as an extra first column, used only to pick out this
        // decode's rows and cut off again before comparing.
        std::vector<std::string> withPoll = {"Poll Id"};
        withPoll.insert(withPoll.end(), fields.begin(), fields.end());
        std::vector<std::string> rows;
        // The "|" belongs to the prefix so that poll 1 does not also match the rows of poll 12:
        // "1|" differs from "12".
        const std::string prefix = std::to_string(rpt.PollId) + "|";
        for (const std::string& row : Rows(rpt, withPoll))
            if (row.substr(0, prefix.size()) == prefix)
                rows.push_back(row.substr(prefix.size()));
        return rows;
    }
};

TEST_F(TLog770Test, Constants) {
    auto& rpt = dynamic_cast<tEcrRptSharp770TLog&>(Rpt("tEcrRptSharp770TLog"));
    EXPECT_EQ(rpt.RptName(), "T-LOG");
    EXPECT_EQ(rpt.RptCode(), 136);
    EXPECT_EQ(rpt.GetOptFrmClass(), "TfrmEcrRptOptSharp750TLog");
    EXPECT_EQ(rpt.GetQrClass(), "TQrEcrRptSharp750TLog");
    EXPECT_EQ(rpt.TableName(), "tEcrRptSharp770TLog");
    EXPECT_EQ(rpt.PrgRecSize(), 52);
    EXPECT_EQ(rpt.GetRjeCode(), "");
    // The reject code depends on this option: it is empty until option 5 is set to 1, so the order
    // of the two checks matters.
    rpt.SetOpt(5, 1);
    EXPECT_EQ(rpt.GetRjeCode(), "5999");
    EXPECT_EQ(model->RptCount(), 15);
}

TEST_F(TLog770Test, HeaderFields) {
    // Date parts arrive as year, month, day: "05" "12" "31" must read 12/31/05. The pairs "0F" and
    // "41" carry flags, which the expected row shows as Reorder to Print Tax Exists and Train Mode
    // being True.
    const std::string header1 = "0001"
                                "03"
                                "05"
                                "12"
                                "31"
                                "02"
                                "09"
                                "05"
                                "000123"
                                "0045"
                                "0007"
                                "0F"
                                "41"
                                "000000001234"
                                "01"
                                "00";
    // The second header covers the low end: month 01 and day 02 lose their leading zeros (1/2/00),
    // year 00 keeps both digits, and the zero padding must give 0 and False rather than blanks.
    const std::string header2 = Pad("0001"
                                    "00"
                                    "00"
                                    "01"
                                    "02"
                                    "00"
                                    "14"
                                    "30");
    ASSERT_EQ(header1.size(), 52u);
    EXPECT_EQ(
        Decoded(
            {header1, header2},
            {"Rec Num",  "Rec Type",  "Descriptor", "FMode",   "Date",      "Week",       "Time",
             "MNo",      "CCNo",      "Clerk Num",  "Reorder", "Item On",   "Final Key",  "Print Tax Exists",
             "Trans In", "Trans Out", "BT",         "GC Rcpt", "Copy Rcpt", "Train Mode", "Employee Num",
             "Not Calc"}),
        (std::vector<std::string>{
            "1|1|Record Header|3|12/31/05|2|9:05|123|45|7|True|True|True|True|False|False|False|False|False|"
            "True|1234|True",
            "2|1|Record Header|0|1/2/00|0|14:30|0|0|0|False|False|False|False|False|False|False|False|False|"
            "False|0|False"}));
}

TEST_F(TLog770Test, RecordTypes) {
    // Only PLU 77 is given a name, which lets one record find its description and another miss it.
    SetRows(Prg("tEcrPrgSharp770PLU"), {{{"PLU Num", "77"}, {"Price Name 1", "BURGER"}}});
    // The scales differ by field: quantity 00002000 reads 0.2 (four decimals), while price
    // 0000001500 reads 1.5 and amount 0000003000 reads 3 (three decimals).
    const std::string plu = "0200"
                            "05"
                            "000077"
                            "01"
                            "0000"
                            "02"
                            "00002000"
                            "0000001500"
                            "0000003000"
                            "01"
                            "02";
    ASSERT_EQ(plu.size(), 52u);
    // Same layout with another type and PLU 78, which has no row in the PLU table; its description
    // must come out as "Undefined".
    std::string unknownPlu = plu;
    unknownPlu.replace(0, 4, "0211");
    unknownPlu.replace(6, 6, "000078");
    // Each record stands for one decoding case. B802 ends its amount in D, which makes it
    // negative: 000000500D is -5. The two 1503 records differ only in the digits at 48, where 02
    // selects "Change Charge 3" and 07 matches no descriptor but still keeps its amount.
    const std::vector<std::string> records = {
        AmountRecord("A001", "0000012340"),
        Pad("B802"
            "00"
            "0000000042" +
            std::string(22, '0') + "000000500D"),
        Pad("1409" + std::string(48, '7')),
        AmountRecord("1503", "0000001000", "02"),
        AmountRecord("1503", "0000001000", "07"),
        plu,
        unknownPlu,
        Pad("2100"
            "00"
            "0000000000012345" +
            std::string(16, '0') + "0000000990"),
        AmountRecord("0305", "0000000500"),
        AmountRecord("2200", "0000000000"),
    };
    // A blank column means the field does not apply to that type, which is different from zero:
    // type 305 shows department 0 and PLU 0, while 2200 leaves even its all-zero amount blank.
    // Type 1409 has no descriptor and leaves its sevens undecoded. The non-add digits
    // 0000000000012345 read 123, without the last two.
    EXPECT_EQ(Decoded(records, {"Rec Num", "Rec Type", "Descriptor", "Amount", "Employee Code", "Dept Code",
                                "PLU Code", "PLU Desc", "Combo Num", "Price Shift", "Quantity", "Price", "F2",
                                "F3", "Non Add Code"}),
              (std::vector<std::string>{
                  "1|10001|RA 1 (Direct)|12.34|||||||||||",
                  "2|11802|RA 2 Empl Sales|-5|42||||||||||",
                  "3|1409|||||||||||||",
                  "4|1503|Change Charge 3|1|||||||||||",
                  "5|1503||1|||||||||||",
                  "6|200|PLU/SUB Dept|3||5|77|BURGER|1|2|0.2|1.5|1|2|",
                  "7|211|Link PLU Original|3||5|78|Undefined|1|2|0.2|1.5|1|2|",
                  "8|2100|Non-Add Non Compulsory|0.99|||||||||||123",
                  "9|305|% 5|0.5||0|0|Undefined|||||0|0|",
                  "10|2200|No Sale||||||||||||",
              }));
}

TEST_F(TLog770Test, LabelKeepsTheRawRecord) {
    // A type that decodes to nothing but its number is used on purpose: its contents can then be
    // found only in "Label".
    const std::string odd = Pad("1409" + std::string(48, '7'));
    const std::string ra = AmountRecord("A002", "0000012340");
    Decode(Rpt("tEcrRptSharp770TLog"), {HeaderBlock({}), DataBlock(2, odd + ra)});
    TTable t;
    Rpt("tEcrRptSharp770TLog").OpenRptTable(t);
    std::vector<std::string> labels;
    // This loop does not filter by poll, so the table must hold just the two rows of this decode,
    // in the order sent. AsBytes compares the stored characters themselves.
    for (t.First(); !t.Eof(); t.Next())
        labels.push_back(t.FieldByName("Label").AsBytes());
    t.Close();
    EXPECT_EQ(labels, (std::vector<std::string>{odd, ra}));
}

} // namespace
} // namespace ecr
