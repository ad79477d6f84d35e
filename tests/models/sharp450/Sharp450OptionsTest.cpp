/*
 * Checks the two option programs, whose single record packs many flags and small numbers into
 * shared bytes, and then the sends that must stop because a value does not fit. A nearly empty row
 * first fixes the bytes that are non-zero when nothing is switched on. Single fields are then
 * changed against that base, received back and sent again, and the second record must equal the
 * first. The tax method conversion is also tested by itself, because several combinations share a
 * code and do not all read back as they were entered.
 */
#include "models/sharp450/Sharp450Options.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <map>

namespace ecr::test {
namespace {

using Sharp450Options = Sharp450Test;

// The record of a one-record RAM block, and its non-zero bytes by character offset.
std::string RecordOf(const std::vector<std::string>& blocks) {
    // EXPECT does not end the test, so a wrong count must not reach blocks[1]; the callers' size
    // checks then fail on the empty string.
    EXPECT_EQ(blocks.size(), 2u);
    return blocks.size() == 2 ? blocks[1].substr(10) : std::string();
}
std::map<int, std::string> NonZeroBytes(const std::string& record) {
    std::map<int, std::string> out;
    // Writing i + 1 < size, not i < size - 1, keeps an empty record from wrapping the unsigned
    // size; a single character left at the end is ignored.
    for (std::size_t i = 0; i + 1 < record.size(); i += 2)
        if (record.compare(i, 2, "00") != 0)
            out[static_cast<int>(i)] = record.substr(i, 2);
    return out;
}

TEST_F(Sharp450Options, SrvRowOfFalseAndZeroSendsOnlyTheInvertedBitsAndTheFixedByte) {
    tEcrPrg& srv = Prg("tEcrPrgSharp450SRVParameter");
    SetRows(srv, {{{"Tax System", "0"}}});
    const auto blocks = SendBlocks(srv);
    EXPECT_EQ(blocks[0], "/HDR1/00C1" + std::string(46, '0'));
    const std::string record = RecordOf(blocks);
    ASSERT_EQ(record.size(), 120u);
    // Comparing the whole map catches a stray byte as well as a missing one. Some flags are stored
    // inverted, so False sets their bit, and this is the base for the cases below: byte 22 is 06
    // here, 07 with Fractional Quantity on and 26 with Multiplication Entry 2.
    const std::map<int, std::string> expected = {
        {12, "44"}, {16, "73"}, {18, "40"}, {22, "06"}, {24, "03"},  {28, "70"}, {30, "20"}, {32, "15"},
        {34, "60"}, {38, "44"}, {50, "11"}, {52, "60"}, {54, "25"},  {58, "40"}, {62, "47"}, {64, "77"},
        {66, "77"}, {68, "01"}, {72, "04"}, {74, "04"}, {108, "01"}, {110, "44"}};
    EXPECT_EQ(NonZeroBytes(record), expected);
    EXPECT_EQ(srv.TableDefinition().fields.size(), 119u);
}

// The row sent and the fields read back are kept apart because some tax method settings return as
// a different combination with the same code.
struct TSrvCase {
    const char* name;
    TFieldValues row;
    int at;                // character offset of the byte
    std::string byte;      // its two characters
    TFieldValues readBack; // fields as they read back
};
// TEST_P needs a fixture that also carries the parameter interface, so the plain alias used by the
// other tests is not enough.
class Sharp450SrvFields : public Sharp450Test, public ::testing::WithParamInterface<TSrvCase> {};

TEST_P(Sharp450SrvFields, OffsetGroupsAndTheTaxMethodCode) {
    const TSrvCase& c = GetParam();
    tEcrPrg& srv = Prg("tEcrPrgSharp450SRVParameter");
    SetRows(srv, {c.row});
    const std::string record = RecordOf(SendBlocks(srv));
    ASSERT_EQ(record.size(), 120u);
    EXPECT_EQ(record.substr(static_cast<std::size_t>(c.at), 2), c.byte) << c.name;
    // The row is replaced by what the record itself yields, so the send at the end proves that the
    // record keeps all it needs to be rebuilt.
    Receive(srv, {ReceivedHeader(0, 0xC1, 1, {}), ReceivedData(2, "00" + record)});
    TTable& t = srv.OpenPrgTable();
    for (const auto& [field, value] : c.readBack)
        EXPECT_EQ(t.FieldByName(field).AsString(), value) << c.name << ": " << field;
    // Sent again, the record is the same.
    EXPECT_EQ(RecordOf(SendBlocks(srv)), record) << c.name;
}
// The tax methods share the low digit of byte 18, whose base value is 40: code 9 makes it 49. Tax
// 4 method 0 with tax 3 method 3 is sent as code 3, which reads back as tax 3 method 2 and 1-2
// method 1, and that combination gives code 3 again.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sharp450SrvFields,
    ::testing::Values(
        TSrvCase{"baud", {{"IR Baud Rate", "4"}}, 8, "60", {{"IR Baud Rate", "4"}}},
        TSrvCase{"rounding", {{"Rounding System", "1"}}, 2, "80", {{"Rounding System", "1"}}},
        TSrvCase{"tax system", {{"Tax System", "1"}}, 0, "06", {{"Tax System", "1"}}},
        TSrvCase{
            "new plu tax", {{"Tax Status If New PLU", "1"}}, 114, "02", {{"Tax Status If New PLU", "1"}}},
        TSrvCase{
            "multiplication", {{"Multiplication Entry", "2"}}, 22, "26", {{"Multiplication Entry", "2"}}},
        TSrvCase{"code 9",
                 {{"Tax 4 Method", "1"}, {"Tax 3 Method", "3"}, {"Tax 1 2 Method", "1"}},
                 18,
                 "49",
                 {{"Tax 4 Method", "1"}, {"Tax 3 Method", "3"}, {"Tax 1 2 Method", "1"}}},
        TSrvCase{"code 3",
                 {{"Tax 4 Method", "0"}, {"Tax 3 Method", "3"}},
                 18,
                 "43",
                 {{"Tax 4 Method", "0"}, {"Tax 3 Method", "2"}, {"Tax 1 2 Method", "1"}}},
        TSrvCase{
            "fractional", {{"Fractional Quantity", "True"}}, 22, "07", {{"Fractional Quantity", "True"}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "tax system"
        // becomes tax_system.
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST(Sharp450TaxMethods, CodesReadBackAsTabled) {
    struct Row {
        int code, tax4, tax3, tax12;
    };
    const Row rows[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {2, 0, 1, 0}, {3, 0, 2, 1}, {4, 1, 1, 0},  {5, 1, 2, 1},
                        {6, 1, 0, 0}, {7, 1, 0, 1}, {8, 1, 3, 0}, {9, 1, 3, 1}, {12, 1, -1, 0}};
    for (const Row& r : rows) {
        // The start value -9 is no possible result, which sets an output left untouched apart from
        // the -1 that code 12 gives for tax 3.
        int t4 = -9, t3 = -9, t12 = -9;
        Sharp450TaxMethods(r.code, t4, t3, t12);
        EXPECT_EQ(t4, r.tax4) << r.code;
        EXPECT_EQ(t3, r.tax3) << r.code;
        EXPECT_EQ(t12, r.tax12) << r.code;
    }
    EXPECT_EQ(Sharp450TaxMethodCode(0, 1, 7), 2);  // the 1-2 method plays no part
    // With tax 4 method 1 and tax 3 method 0 the 1-2 method does count: 0 is code 6 and 1 is code
    // 7, so 2 has none. The result -1 means no code.
    EXPECT_EQ(Sharp450TaxMethodCode(1, 0, 2), -1); // no code for it
    EXPECT_EQ(Sharp450TaxMethodCode(2, 0, 0), -1);
}

TEST_F(Sharp450Options, PresetRowOfFalseAndZeroSendsOnlyTheInvertedBits) {
    tEcrPrg& preset = Prg("tEcrPrgSharp450Preset");
    SetRows(preset, {{{"Till Timer", "45"}}});
    const std::string record = RecordOf(SendBlocks(preset));
    ASSERT_EQ(record.size(), 58u);
    const std::map<int, std::string> expected = {{0, "FE"},  {2, "0C"},  {4, "BF"},  {12, "38"}, {16, "20"},
                                                 {18, "20"}, {22, "01"}, {24, "15"}, {50, "45"}};
    EXPECT_EQ(NonZeroBytes(record), expected);
    // The map shows only the 45 at offset 50; this shows that the timer is four digits wide,
    // starting at 48 with leading zeros.
    EXPECT_EQ(record.substr(48, 4), "0045");
    EXPECT_EQ(preset.TableDefinition().fields.size(), 47u);
}

TEST_F(Sharp450Options, PresetRoundTripsItsBitsAndNumbers) {
    tEcrPrg& preset = Prg("tEcrPrgSharp450Preset");
    SetRows(preset, {{{"Op XZ Report", "True"},
                      {"Refund VP Compuls", "True"},
                      {"Zero Skip PLU", "True"},
                      {"Slip Initial Feed", "23"},
                      {"Area 2 Secret Code", "4321"},
                      {"Hourly Report Mem Type", "1"}}});
    const std::string record = RecordOf(SendBlocks(preset));
    // The row of False gives FE here. 7F has the top bit cleared and the lowest set, so this byte
    // mixes inverted and plain bits.
    EXPECT_EQ(record.substr(0, 2), "7F");
    Receive(preset, {ReceivedHeader(0, 0xD1, 1, {}), ReceivedData(2, "00" + record)});
    TTable& t = preset.OpenPrgTable();
    // PO In Reg Mode was not set and must stay False, which shows that its neighbours' bits do not
    // spill into it.
    EXPECT_EQ(Rows(t, {"Op XZ Report", "PO In Reg Mode", "Refund VP Compuls", "Zero Skip PLU",
                       "Slip Initial Feed", "Area 2 Secret Code", "Hourly Report Mem Type"}),
              std::vector<std::string>{"True|False|True|True|23|4321|1"});
    EXPECT_EQ(RecordOf(SendBlocks(preset)), record);
}

// A value too wide for its register field ends the send; no cut number reaches the register.
struct TWideCase {
    const char* table;
    TFieldValues row;
};
class Sharp450TooWide : public Sharp450Test, public ::testing::WithParamInterface<TWideCase> {};

TEST_P(Sharp450TooWide, SendAbortsInsteadOfKeepingTheLowDigits) {
    const TWideCase& c = GetParam();
    AddFileAlloc(17, 17, 99, {3, 1, 1, 1, 12});
    AddFileAlloc(1, 1, 99, {1, 1, 1, 1, 4});
    tEcrPrg& prg = Prg(c.table);
    SetRows(prg, {c.row});
    // Must exist before the send, which raises the message midway; AllAnswered then confirms that
    // it really appeared.
    ScriptedMessages boxes;
    boxes.Expect("Got Exception Converting Data, Aborting");
    EXPECT_EQ(SendBlocks(prg).size(), 1u) << c.table; // the header, then length 0
    EXPECT_TRUE(boxes.AllAnswered());
}
// Besides numbers with a digit too many, such as 100 for a two-digit cashier number, the list has
// choices outside their range: -1 for Hourly Report Mem Type and 3 for Tax System. Where a second
// field is given, the first is valid, so the abort comes from the second.
INSTANTIATE_TEST_SUITE_P(
    Fields, Sharp450TooWide,
    ::testing::Values(TWideCase{"tEcrPrgSharp450Cashier", {{"Cashier Num", "100"}}},
                      TWideCase{"tEcrPrgSharp450Cashier", {{"Cashier Num", "1"}, {"Drawer Open", "4"}}},
                      TWideCase{"tEcrPrgSharp450Dept", {{"Dept Code", "123"}}},
                      TWideCase{"tEcrPrgSharp450PLU", {{"PLU Code", "1234567"}}},
                      TWideCase{"tEcrPrgSharp450PLU", {{"PLU Code", "1"}, {"Price", "10000"}}},
                      TWideCase{"tEcrPrgSharp450Preset", {{"Slip Initial Feed", "123"}}},
                      TWideCase{"tEcrPrgSharp450Preset", {{"Hourly Report Mem Type", "-1"}}},
                      TWideCase{"tEcrPrgSharp450SRVParameter", {{"Tax System", "3"}}}));

} // namespace
} // namespace ecr::test
