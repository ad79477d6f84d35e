/*
 * Exercises the item grid helpers for PLU and UPC/EAN rows: default descriptors, verification,
 * filling of blanks and the text listing. Rows are seeded with SetRows, and the helper walks the
 * opened table guided by a grid spec. The tests then read its message, the table's cursor or the
 * bytes of the written file. The listing layout comes from options that can also be read from the
 * settings.
 */
#include "models/sharp450/Sharp450ItemGrids.h"
#include "core/framework/Globals.h"
#include "platform/settings/StRegIni.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

using Sharp450ItemGrids = Sharp450Test;

// Short codes are padded with zeros to five digits, and long ones keep their leading digits:
// 123456789012 gives 12345 after the prefix.
TEST(Sharp450DefaultDescriptor, FiveDigitsAfterThePrefixCutToEight) {
    EXPECT_EQ(Sharp450DefaultDescriptor("PLU", "42"), "PLU00042");
    EXPECT_EQ(Sharp450DefaultDescriptor("PLU", "0"), "PLU00000");
    EXPECT_EQ(Sharp450DefaultDescriptor("UPC", "123456789012"), "UPC12345");
    EXPECT_EQ(Sharp450DefaultDescriptor("UPC", "4900000000013"), "UPC49000");
}

// Order matters here: the verify test changes the code through index 0 and removes the price
// through index 2.
const TFieldValues kFullPlu = {
    {"PLU Code", "1"},      {"Descriptor", "A"},        {"Price", "1"},         {"Dept Num", "1"},
    {"Base Quantity", "0"}, {"Amount Entry Type", "0"}, {"Link PLU", "False"},  {"Taxable 1", "False"},
    {"Taxable 2", "False"}, {"Taxable 3", "False"},     {"Taxable 4", "False"}, {"Food Stamp", "False"},
    {"Sign", "False"},      {"Tare Table Num", "0"},    {"Scale Entry", "0"},   {"Age Limitation", "0"}};

TEST_F(Sharp450ItemGrids, VerifyStopsOnTheFirstFaultyRow) {
    tEcrPrg& plu = Prg("tEcrPrgSharp450PLU");
    TFieldValues second = kFullPlu;
    second[0].second = "2";
    second.erase(second.begin() + 2); // no price
    SetRows(plu, {kFullPlu, second});
    TTable& t = plu.OpenPrgTable();
    EXPECT_EQ(Sharp450VerifyItems(t, Sharp450PluGridSpec()), "Field Price is blank");
    // The cursor stays on the row at fault, so a caller can show it to the user.
    EXPECT_EQ(t.FieldByName("PLU Code").AsInteger(), 2);
    SetRows(plu, {kFullPlu});
    EXPECT_EQ(Sharp450VerifyItems(plu.OpenPrgTable(), Sharp450PluGridSpec()), "PLU Table Verified");
    // The other fields are blank too, yet the zero code is what gets reported.
    SetRows(Prg("tEcrPrgSharp450UPCEAN"), {{{"UPCEAN Code", "0"}, {"Type", "1"}}});
    EXPECT_EQ(Sharp450VerifyItems(Prg("tEcrPrgSharp450UPCEAN").OpenPrgTable(), Sharp450UpcGridSpec()),
              "Field UPCEAN Code must be greater than 0");
}

TEST_F(Sharp450ItemGrids, FillBlanksGivesOnlyBlankFieldsTheirDefaults) {
    tEcrPrg& plu = Prg("tEcrPrgSharp450PLU");
    SetRows(plu, {{{"PLU Code", "7"}, {"Taxable 1", "True"}}});
    TTable& t = plu.OpenPrgTable();
    Sharp450FillBlanks(t, Sharp450PluGridSpec());
    // Taxable 1 was set and stays True, while the blank price and department become 0 and 1.
    EXPECT_EQ(Rows(t, {"Descriptor", "Dept Num", "Taxable 1", "Price"}),
              std::vector<std::string>{"PLU00007|1|True|0"});
    EXPECT_EQ(Sharp450VerifyItems(t, Sharp450PluGridSpec()), "PLU Table Verified");
    tEcrPrg& upc = Prg("tEcrPrgSharp450UPCEAN");
    SetRows(upc, {{{"UPCEAN Code", "4900000000013"}, {"Type", "3"}}});
    TTable& u = upc.OpenPrgTable();
    Sharp450FillBlanks(u, Sharp450UpcGridSpec());
    EXPECT_EQ(Rows(u, {"Descriptor", "Type", "Price 3"}), std::vector<std::string>{"UPC49000|3|0"});
}

TEST_F(Sharp450ItemGrids, ListingFollowsTheSettingsLayout) {
    tEcrPrg& plu = Prg("tEcrPrgSharp450PLU");
    SetRows(plu, {{{"PLU Code", "42"}, {"Descriptor", "COFFEE"}, {"Price", "1.25"}, {"Dept Num", "3"}},
                  {{"PLU Code", "43"}, {"Descriptor", "TEA"}, {"Price", "0.99"}, {"Sign", "True"}}});
    TTable& t = plu.OpenPrgTable();
    const auto path = root / "listing.txt";
    struct Case {
        int index;
        bool headers;
        std::string text;
    };
    // Layout 0 numbers the rows, 1 and 3 give the same columns here, 4 adds the department, and
    // index 9 leaves an empty file. TEA has Sign set, so its 0.99 is listed as -0.99, and its
    // blank department as 0.
    const Case cases[] = {
        {0, true,
         "\"AutoNum\",\"PLU Num\",\"PLU Name\",\"Price\"\r\n1,42,\"COFFEE\",1.25\r\n2,43,\"TEA\",-0.99\r\n"},
        {1, false, "42,\"COFFEE\",1.25\r\n43,\"TEA\",-0.99\r\n"},
        {3, false, "42,\"COFFEE\",1.25\r\n43,\"TEA\",-0.99\r\n"},
        {4, true,
         "\"PLU Num\",\"PLU Name\",\"Price\",\"Dept Num\"\r\n42,\"COFFEE\",1.25,3\r\n43,\"TEA\",-0.99,0\r\n"},
        {9, true, ""},
    };
    for (const Case& c : cases) {
        WriteSharp450Listing(t, path, {c.index, c.headers}, Sharp450PluGridSpec());
        EXPECT_EQ(ReadFileBytes(path), c.text) << c.index;
    }
    {
        // The inner scope ends the settings object before the options are read back.
        auto ini = OpenSettings("SharpExport");
        ini->WriteInteger("ListingIndex", 2);
        ini->WriteBoolean("Headers", false);
    }
    const TSharp450ListingOptions options = ReadSharp450ListingOptions();
    EXPECT_EQ(options.listingIndex, 2);
    EXPECT_FALSE(options.headers);
    SetRows(Prg("tEcrPrgSharp450UPCEAN"),
            {{{"UPCEAN Code", "4900000000013"}, {"Type", "3"}, {"Descriptor", "GUM"}, {"Price", "3"}}});
    WriteSharp450Listing(Prg("tEcrPrgSharp450UPCEAN").OpenPrgTable(), path, {0, true}, Sharp450UpcGridSpec());
    EXPECT_EQ(ReadFileBytes(path),
              "\"AutoNum\",\"UPC Num\",\"UPC Name\",\"Price\"\r\n1,4900000000013,\"GUM\",3\r\n");
}

} // namespace
} // namespace ecr::test
