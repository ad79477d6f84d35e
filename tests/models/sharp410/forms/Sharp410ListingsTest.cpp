// The printed listings of the 410 tables, by their text lines.
#include "models/sharp410/forms/Sharp410Listings.h"
#include "platform/db/Field.h"
#include "platform/print/QrReport.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp410/forms/Sharp410FormsSupport.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

// Each test fills a table, and Lines opens the listing form which that table names and returns the
// printed text one string per line, cells joined by " | ". Index 0 is the page header, so the
// record's own text starts at index 1. The orientation comes back through the out parameter.
class Sharp410ListingsTest : public Sharp410Forms {
protected:
    // The listing the table names, over its table, as text lines.
    std::vector<std::string> Lines(tEcrPrg& prg, TQrOrientation& orientation) {
        // The handle is local to this call, so the orientation and the text are taken out before
        // it goes away.
        std::unique_ptr<ui::FormHandle> handle;
        auto* qr = OpenListing<TSharp410Listing>(handle, prg.GetGrdRptForm(), prg.OpenPrgTable(), true);
        // A gtest ASSERT needs a function returning void, so a listing that fails to open is
        // reported by an exception, which gtest counts as a failure of the test.
        if (!qr)
            throw std::runtime_error("no listing " + prg.GetGrdRptForm());
        orientation = qr->QuickRep.Page.Orientation;
        // A control's right edge must stay inside the printable width, with half a unit of slack.
        // EXPECT lets the loop go on, so one run names each control that sticks out.
        for (const auto& control : qr->DetailBand1->Controls())
            EXPECT_LE(control->Left + control->Width, qr->QuickRep.AvailableWidth() + 0.5) << control->Name();
        return qr->QuickRep.TextLines();
    }
};

TEST_F(Sharp410ListingsTest, EveryListingPrintsItsRecords) {
    struct Case {
        const char* prg;
        bool landscape;
        const char* title;
        std::map<std::string, std::string> row;
        std::vector<std::string> lines; // after the page header
    };
    // The rows show how values turn into text. Code 1234 prints as "****". In the Link PLU row,
    // links 2 and 3 are never set and leave no cell, so 8, 0 and 9 stand side by side under five
    // headings. The department and PLU listings print label and value pairs, four to a full line.
    const Case cases[] = {
        {"tEcrPrgSharp410Cashier",
         false,
         "Cashier",
         {{"Cashier Num", "3"}, {"Descriptor", "ANN"}, {"Code", "1234"}, {"Drawer Open", "1"}},
         {"Cashier Number | Descriptor | Code | Drawer Open", "3 | ANN | **** | 1"}},
        {"tEcrPrgSharp410DirectKey",
         false,
         "Direct Key",
         {{"Number", "2"}, {"Type", "1"}, {"Code1", "5"}, {"Code2", "0"}, {"Code3", "0"}},
         {"Number | Type | Code 1 | Code 2 | Code 3", "2 | 1 | 5 | 0 | 0"}},
        {"tEcrPrgSharp410LinkPLU",
         false,
         "Link PLU",
         {{"Number", "1"}, {"PLU Code", "77"}, {"Link PLU 1", "8"}, {"Link PLU 4", "0"}, {"Link PLU 5", "9"}},
         {"Number | PLU Code | Link PLU 1 | Link PLU 2 | Link PLU 3 | Link PLU 4 | Link PLU 5",
          "1 | 77 | 8 | 0 | 9"}},
        {"tEcrPrgSharp410Dept",
         false,
         "Department",
         {{"Dept Code", "4"},
          {"Descriptor", "DELI"},
          {"Price", "1.5"},
          {"Sign", "False"},
          {"Amount Entry Type", "1"},
          {"Registration Type", "2"},
          {"Item VP", "True"},
          {"Department Type", "0"},
          {"Food Stamp", "False"},
          {"HALO", "9"},
          {"Tare Table Num", "3"},
          {"Group Num", "5"},
          {"Scale Entry", "2"},
          {"Commission Group", "7"},
          {"Taxable 1", "True"},
          {"Taxable 2", "False"},
          {"Taxable 3", "True"},
          {"Taxable 4", "False"}},
         {"Dept Code | 4 | Amount Entry Type | 1 | Sign | False | Taxable 1 | True",
          "Descriptor | DELI | Registration Type | 2 | Item VP | True | Taxable 2 | False",
          "Price | 1.5 | Department Type | 0 | Food Stamp | False | Taxable 3 | True",
          "HALO | 9 | Tare Table Num | 3 | Group Num | 5 | Taxable 4 | False",
          "Scale Entry | 2 | Commission Group | 7"}},
        {"tEcrPrgSharp410PLU",
         false,
         "PLU",
         {{"PLU Code", "12"},       {"Descriptor", "COLA"},     {"Price 1", "1.25"},
          {"Mix Match Table", "3"}, {"Tare Table Num", "1"},    {"Sign", "True"},
          {"Age Limitation", "21"}, {"Scale Entry", "0"},       {"Dept Num", "6"},
          {"Price 2", "2"},         {"Commission Group", "4"},  {"Set PLU", "False"},
          {"Base Quantity", "1"},   {"Amount Entry Type", "3"}, {"Link PLU", "True"},
          {"Food Stamp", "False"},  {"Stock Quantity", "-2.5"}, {"Taxable 1", "True"},
          {"Taxable 2", "True"},    {"Taxable 3", "False"},     {"Taxable 4", "True"}},
         {"PLU Code | 12 | Tare Table Num | 1 | Sign | True | Taxable 1 | True",
          "Descriptor | COLA | Age Limitation | 21 | Scale Entry | 0 | Taxable 2 | True",
          "Price 1 | 1.25 | Dept Num | 6 | Mix/Match Tbl | 3 | Taxable 3 | False",
          "Price 2 | 2 | Commission Grp | 4 | Set PLU | False | Taxable 4 | True",
          "Base Quantity | 1 | Amount Entry Typw | 3 | Link PLU | True | Food Stamp | False",
          "Stock Quantity | -2.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prg);
        tEcrPrgSharp410& prg = Table(c.prg);
        FillRows(prg, 1, [&](TDataSet& t, int) {
            // Values go in as text whatever the column type, so "True" and "-2.5" are converted by
            // the field. The map hands them over sorted by field name, not in the order written
            // above.
            for (const auto& [field, value] : c.row)
                t.FieldByName(field).SetAsString(value);
        });
        TQrOrientation orientation{};
        std::vector<std::string> lines = Lines(prg, orientation);
        EXPECT_EQ(orientation == TQrOrientation::poLandscape, c.landscape);
        // This stops the test before lines[0] is read from an empty vector.
        ASSERT_FALSE(lines.empty());
        // rfind with start position 0 can match only at the front, so this is a prefix test. What
        // lies between the title and the page number is left unchecked.
        EXPECT_EQ(lines[0].rfind(std::string(c.title) + " | ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(" | Page: | 1"), std::string::npos) << lines[0];
        // The header is dropped so that the remaining lines match the expected ones index for
        // index.
        lines.erase(lines.begin());
        // Trailing spaces are not part of the expectation. The empty() test comes first because
        // back() on an empty string is undefined.
        for (auto& line : lines)
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
        // Comparing whole vectors also fails on a surplus or lacking line.
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(Sharp410ListingsTest, NumberedValuesInTheirColumns) {
    tEcrPrgSharp410& keys = Table("tEcrPrgSharp410AutoKey");
    FillRows(keys, 1, [](TDataSet& t, int) {
        t.FieldByName("Auto Key Num").SetAsInteger(2);
        // The value carries its key number, for example 1019 for key 19, so a value printed beside
        // the wrong number shows at once.
        for (int k = 1; k <= 50; ++k)
            t.FieldByName("Soft Key " + std::to_string(k)).SetAsInteger(1000 + k);
    });
    TQrOrientation orientation{};
    std::vector<std::string> lines = Lines(keys, orientation);
    EXPECT_EQ(orientation, TQrOrientation::poLandscape);
    // Index 9 is the highest one read below.
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[1].rfind("Auto Key Number | 2 | Soft Key Number", 0), 0u) << lines[1];
    // This is the top row of the columns. The first two hold five keys each, 1 to 5 and 6 to 10,
    // and the later ones eight each, starting at 11, 19, 27, 35 and 43.
    EXPECT_EQ(lines[2], "1 | 1001 | 6 | 1006 | 11 | 1011 | 19 | 1019 | 27 | 1027 | 35 | 1035 | 43 | 1043");
    // In the eighth row the two short columns have run out, so it begins with 11 + 7 = 18 and ends
    // with key 50.
    EXPECT_EQ(lines[9], "18 | 1018 | 26 | 1026 | 34 | 1034 | 42 | 1042 | 50 | 1050");

    tEcrPrgSharp410& tax = Table("tEcrPrgSharp410TaxTable");
    FillRows(tax, 1, [](TDataSet& t, int) {
        t.FieldByName("Number").SetAsInteger(1);
        t.FieldByName("Type").SetAsInteger(2);
        for (int k = 1; k <= 73; ++k)
            t.FieldByName("Pitch " + std::to_string(k)).SetAsFloat(k / 100.0);
    });
    lines = Lines(tax, orientation);
    EXPECT_EQ(orientation, TQrOrientation::poLandscape);
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[1], "Pitch #");
    // The record number shares the line with the first row of pitches: "Number | 1" is the record,
    // then "1 | 0.01" is pitch 1. Columns are ten pitches apart, so pitch 11 comes next and 71
    // heads the eighth column.
    EXPECT_EQ(lines[2].rfind("Number | 1 | 1 | 0.01 | 11 | 0.11 |", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("| 71 | 0.71"), std::string::npos) << lines[2];
    // The tenth row stops at 70, because the eighth column holds just 71 to 73.
    EXPECT_EQ(lines[11], "10 | 0.1 | 20 | 0.2 | 30 | 0.3 | 40 | 0.4 | 50 | 0.5 | 60 | 0.6 | 70 | 0.7");
}

TEST_F(Sharp410ListingsTest, ThePluListingServesThe420) {
    tEcrSharp420 m420;
    // The 420 table names the 410 form, which is why Lines can open it with the same listing type.
    EXPECT_EQ(Prg(m420, "tEcrPrgSharp420PLU").GetGrdRptForm(), "TFrmEcrPrgSharp410PLUQr");
    FillRows(Prg(m420, "tEcrPrgSharp420PLU"), 1,
             [](TDataSet& t, int) { t.FieldByName("PLU Code").SetAsInteger(5); });
    TQrOrientation orientation{};
    const std::vector<std::string> lines = Lines(Prg(m420, "tEcrPrgSharp420PLU"), orientation);
    ASSERT_GE(lines.size(), 2u);
    // PLU Code is the one column filled here, so the comparison ends after its cell.
    EXPECT_EQ(lines[1].rfind("PLU Code | 5 |", 0), 0u) << lines[1];
}

} // namespace
} // namespace ecr::test
