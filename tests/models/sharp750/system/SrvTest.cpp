// The system-parameter table: its 120-character record (flags, inverted
// flags, biased values, shared codes and fixed values), its send as a RAM
// file, and the inline settings the link reads from it.
#include "models/sharp750/EcrPrgSharp750SrvDm.h"
#include "platform/db/DataSet.h"
#include "polling/CommSharp.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"
#include "tests/models/sharp750/system/SystemTestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ecr {
namespace {

using test::EncodeCurrent;
using test::ReceiveBlock;
using test::Sharp750Test;

// Checks how one system-parameter record becomes its 120-character image and back, then how the
// image is sent and read by the link. Tests either set fields by name, encode the current row and
// compare it with BlankImage, or feed an image through ReceiveBlock and read the fields back with
// Get. Both directions share the table of the fixture's model, so loops that set fields rebuild
// the blank row for each case, while ReceiveBlock empties the table itself. kNull lets a case
// expect an unset field.
constexpr int kNull = -999; // an unset field in the case tables

// The image a blank record encodes to: "0" but for the fixed values and the
// shared codes of "GLU" compulsory (5) and 480 Kbps at 12.8 msec (0).
std::string BlankImage() {
    // Two characters replace two, so the length stays 120. Offset 72 holds "50" because a blank
    // record has both "GLU PBLU" fields at 1, and that pair is written as code 5. Offset 86 needs
    // no replacement, since speed 0 with carrier wait 3 is code 0.
    std::string s(120, '0');
    s.replace(18, 2, "05");
    s.replace(38, 2, "04");
    s.replace(72, 2, "50");
    s.replace(92, 2, "14");
    s.replace(94, 2, "30");
    s.replace(112, 2, "01");
    return s;
}

class SrvTest : public Sharp750Test {
protected:
    tEcrPrgSharp750Srv& Srv() {
        return *dynamic_cast<tEcrPrgSharp750Srv*>(model.FindPrgByClass("tEcrPrgSharp750Srv"));
    }
    // Get and Set act on the current record, so the cursor is put back on the first row at each
    // call.
    TTable& Table() {
        TTable& t = Srv().OpenPrgTable();
        t.First();
        return t;
    }
    // Fields not named here keep what the row held. Values are not checked against their bits at
    // this point: 9 for "Rounding System" is posted without complaint and refused later, when the
    // record is encoded.
    void Set(const std::vector<std::pair<const char*, int>>& values) {
        TTable& t = Table();
        t.Edit();
        for (const auto& [name, v] : values)
            t.FieldByName(name).SetAsInteger(v);
        t.Post();
    }
    int Get(const char* name) {
        // Null is tested first so that an unset field yields kNull and cannot pass for a stored 0.
        const TField& f = Table().FieldByName(name);
        return f.IsNull() ? kNull : f.AsInteger();
    }
    tEcrSharp750RAC1B model;
};

TEST_F(SrvTest, ConstantsAndTable) {
    tEcrPrgSharp750Srv& srv = Srv();
    EXPECT_EQ(srv.PrgName(), "Srv Parameters");
    EXPECT_EQ(srv.PrgCode(), 0xC1);
    EXPECT_EQ(srv.PrgRecSize(), 120);
    EXPECT_EQ(srv.MaxRecsInBlk(), 3); // 392 div 120
    EXPECT_EQ(srv.GetFormClass(), "TFrmEcrPrgSharp750Srv");
    EXPECT_TRUE(srv.PrgCapSet().Contains(EcrPrgSend));
    // This model's blocks hold 244 characters, so 244 div 120 leaves room for two records instead
    // of three.
    tEcrSharp750RAA1B older;
    EXPECT_EQ(older.FindPrgByClass("tEcrPrgSharp750Srv")->MaxRecsInBlk(), 2);

    TTable& t = Table();
    // An assertion rather than an expectation, because Fields(140) below is valid only if the
    // table has 141 fields.
    ASSERT_EQ(t.FieldCount(), 141);
    EXPECT_EQ(t.Fields(0).FieldName(), "Rounding System");
    EXPECT_EQ(t.Fields(140).FieldName(), "Tax Amount On Screen");
    EXPECT_EQ(t.FieldByName("Record Num TLog").DataType(), ftInteger);
    EXPECT_EQ(t.FieldByName("InLine System").DataType(), ftBoolean);
    EXPECT_EQ(t.FieldByName("GLU PBLU Code Entry Compu").DataType(), ftBoolean);
    EXPECT_EQ(t.FieldByName("Broadcast Comm").DataType(), ftSmallint);
    // The lookup ignores letter case and returns the field under its stored spelling, so code may
    // ask for either form.
    EXPECT_EQ(t.FieldByName("KP Print Format Final").FieldName(), "KP PRint Format Final");
    EXPECT_EQ(t.RecordCount(), 1);
}

// The new table's record is the decoding of an all-"0" image.
TEST_F(SrvTest, BlankRecordReadsAsTheRegisterDefaults) {
    const TTable& t = Table();
    for (const TLayoutEntry& e : Srv().RecordLayout()->Entries()) {
        // Entries without a name have no table field to look up.
        if (e.name.empty())
            continue;
        SCOPED_TRACE(e.name);
        const TField& f = t.FieldByName(e.name);
        // A zero bit means false for a plain flag and true for an inverted one, so the expected
        // value equals the inverted property itself.
        if (e.field.codec == TImageCodec::Flag)
            EXPECT_EQ(f.AsBoolean(), e.field.inverted);
        else
            EXPECT_EQ(f.AsInteger(), 0);
    }
    // Codes shared by two fields need their own expectations, as a zero code is not a pair of
    // zeros: at 72 it reads as 1 and 1, at 86 as speed 0 and wait 3.
    EXPECT_EQ(Get("Stamp Logo Msg Control"), 0);
    EXPECT_EQ(Get("GLU PBLU System"), 1);
    EXPECT_EQ(Get("GLU PBLU Code Entry Compu"), 1);
    EXPECT_EQ(Get("SRN Trans Speed"), 0);
    EXPECT_EQ(Get("SRN Carrier Off Wait"), 3);
    // Encoding does not simply return the all-"0" image the row came from. The fixed values
    // appear, and the "GLU PBLU" pair read from 0 goes out as 5.
    EXPECT_EQ(EncodeCurrent(Srv()), BlankImage());
}

TEST_F(SrvTest, FieldsEncodeIntoTheirBits) {
    struct Case {
        std::vector<std::pair<const char*, int>> values;
        int offset;
        const char* chars;
    };
    // Biased fields are stored below their wire value: "Rounding System" adds 7, so 1 becomes 8 in
    // the high digit, and "Tab Setting" adds 1, so 1 becomes 2, giving "82" together. Inverted
    // flags set their bit when the field is 0, as "Printing Of Date" does with "40". Where a byte
    // also carries a fixed value, both show: "Server Entry System" adds 2 to the fixed "04" and
    // gives "24".
    const Case cases[] = {
        {{{"Rounding System", 1}}, 2, "80"},
        {{{"Tab Setting", 2}}, 2, "03"},
        {{{"Rounding System", 1}, {"Tab Setting", 1}}, 2, "82"},
        {{{"Rounding System", -1}}, 2, "60"}, // a received 6 goes back
        {{{"Rounding System", -8}}, 2, "00"}, // below -bias: no selection
        {{{"IR Baud Rate", 6}}, 8, "80"},
        {{{"IR Baud Rate", 1}, {"Symbol Of Scale Entry", 1}}, 8, "32"},
        {{{"Multiplication Entry", 2}, {"Fractional Quantity", 1}}, 22, "31"},
        {{{"Stamp Logo Msg Control", 4}}, 46, "05"},
        {{{"Stamp Logo Msg Control", 3}, {"Footer Print Control", 1}}, 46, "13"},
        {{{"SRN Trans Speed", 1}, {"SRN Carrier Off Wait", 3}}, 86, "08"},
        {{{"SRN Trans Speed", 1}, {"SRN Carrier Off Wait", 2}}, 86, "12"},
        {{{"SRN Trans Speed", 0}, {"SRN Carrier Off Wait", 0}}, 86, "01"},
        {{{"SRN Carrier Off Wait", -1}}, 86, "00"},
        {{{"Printing Of Date", 0}}, 12, "40"},
        {{{"Printing Of Date", 1}, {"Printing Of Consec Num", 0}}, 12, "04"},
        {{{"InLine System", 1}}, 4, "10"},
        {{{"Broadcast Comm", 1}, {"Register Is", 3}}, 78, "43"},
        {{{"Register Is", -1}}, 78, "00"},
        {{{"Record Num TLog", 42}}, 88, "42"},
        {{{"Polling Cycle", 9}, {"TLog Enabled", 1}}, 90, "19"},
        {{{"GLU PBLU System", 0}, {"GLU PBLU Code Entry Compu", 0}}, 72, "20"},
        {{{"GLU PBLU System", 0}}, 72, "30"},
        {{{"GLU PBLU Code Entry Compu", 0}, {"GC num System", 1}}, 72, "41"},
        {{{"KP Print Format Final", 1}}, 112, "11"},
        {{{"Server Entry System", 1}}, 38, "24"},
        {{{"Lock After Daily Net Z", 0}}, 94, "32"},
        {{{"Tax Amount On Screen", 1}}, 116, "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.values.front().first) + " at " + std::to_string(c.offset));
        // The row is emptied and created again, otherwise values set by the previous case would
        // show up in bytes this case expects to be blank.
        Table().EmptyTable();
        Srv().InitTable(Table());
        Set(c.values);
        std::string expected = BlankImage();
        // The whole image is compared, not just the two characters at the offset, so a field that
        // spills into another byte also fails.
        expected.replace(static_cast<size_t>(c.offset), 2, c.chars);
        EXPECT_EQ(EncodeCurrent(Srv()), expected);
    }
}

// A value no bit group or code holds is refused and named, rather than left
// out of the record or cut to its low bits.
TEST_F(SrvTest, FieldsOutsideTheirBitsOrCodesAreRefusedByName) {
    // Two values fail by their bias: "Rounding System" 9 + 7 = 16 exceeds four bits, and "Tab
    // Setting" 3 + 1 = 4 exceeds two. The SRN and GLU values belong to pairs for which no code
    // exists.
    const std::pair<const char*, int> cases[] = {{"SRN Trans Speed", 2},        {"SRN Carrier Off Wait", 4},
                                                 {"GLU PBLU System", 2},        {"Rounding System", 9},
                                                 {"Stamp Logo Msg Control", 8}, {"Tab Setting", 3}};
    for (const auto& [field, value] : cases) {
        SCOPED_TRACE(field);
        Table().EmptyTable();
        Srv().InitTable(Table());
        Set({{field, value}});
        try {
            EncodeCurrent(Srv());
            // Reached when nothing was thrown; without it a value that encodes quietly would pass
            // the test.
            ADD_FAILURE() << "sent";
        } catch (const ELayoutFieldError& e) {
            // One fault is expected even where two fields share a code: the field set out of range
            // is named, not its partner.
            ASSERT_EQ(e.faults().size(), 1u) << e.what();
            EXPECT_EQ(e.faults().front().field, field);
        }
    }
}

TEST_F(SrvTest, BitsDecodeIntoFields) {
    struct Case {
        int offset;
        const char* chars;
        std::vector<std::pair<const char*, int>> expected;
    };
    // Decoding accepts more codes than encoding writes: "04" and "05" at 46 both read as 4, though
    // 4 is sent as "05", and a first digit of 7 at 72 reads as 1 and 1, though that pair is sent
    // as 5. "03" at 86 matches no SRN pair, so both fields stay null instead of taking a default.
    const Case cases[] = {
        {2, "80", {{"Rounding System", 1}, {"Tab Setting", 0}}},
        {2, "10", {{"Rounding System", -6}}}, // selects no text in the form
        {2, "70", {{"Rounding System", 0}}},
        {2, "03", {{"Tab Setting", 2}}},
        {8, "32", {{"IR Baud Rate", 1}, {"Symbol Of Scale Entry", 1}}},
        {46, "05", {{"Stamp Logo Msg Control", 4}}},
        {46, "04", {{"Stamp Logo Msg Control", 4}}},
        {46, "16", {{"Stamp Logo Msg Control", 6}, {"Footer Print Control", 1}}},
        {86, "12", {{"SRN Trans Speed", 1}, {"SRN Carrier Off Wait", 2}}},
        {86, "09", {{"SRN Trans Speed", 1}, {"SRN Carrier Off Wait", 0}}},
        {86, "03", {{"SRN Trans Speed", kNull}, {"SRN Carrier Off Wait", kNull}}},
        {12, "40", {{"Printing Of Date", 0}, {"Printing Of Consec Num", 1}}},
        {72, "20", {{"GLU PBLU System", 0}, {"GLU PBLU Code Entry Compu", 0}}},
        {72, "30", {{"GLU PBLU System", 0}, {"GLU PBLU Code Entry Compu", 1}}},
        {72, "40", {{"GLU PBLU System", 1}, {"GLU PBLU Code Entry Compu", 0}}},
        {72, "74", {{"GLU PBLU System", 1}, {"GLU PBLU Code Entry Compu", 1}, {"Check Srvr Num On GC", 0}}},
        {4, "10", {{"InLine System", 1}}},
        {78, "43", {{"Broadcast Comm", 1}, {"Register Is", 3}}},
        {88, "42", {{"Record Num TLog", 42}}},
        {22, "01", {{"Fractional Quantity", 1}, {"Multiplication Entry", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " " + c.chars);
        std::string image(120, '0');
        image.replace(static_cast<size_t>(c.offset), 2, c.chars);
        ReceiveBlock(Srv(), image);
        for (const auto& [name, v] : c.expected)
            EXPECT_EQ(Get(name), v) << name;
    }
}

// Whatever the register sent, a send writes the fixed values and leaves every
// byte without a field at "00".
TEST_F(SrvTest, SendWritesFixedValuesWhateverWasReceived) {
    std::string received(120, 'F');
    // "Record Num TLog" is read as decimal digits, which "FF" would not be.
    received.replace(88, 2, "99"); // the two decimal digits
    ReceiveBlock(Srv(), received);
    // At offset 2 the received F is 15, stored as 15 - 7 = 8 and sent as 8 + 7 = 15 again. The
    // second F keeps its low two bits, which gives 3.
    const std::string image = EncodeCurrent(Srv());
    EXPECT_EQ(image.substr(18, 2), "05");
    // Single characters are checked at 39, 94 and 113 because the other digit of those bytes
    // belongs to a field and came in as F.
    EXPECT_EQ(image[39], '4');
    EXPECT_EQ(image.substr(92, 2), "14");
    EXPECT_EQ(image[94], '3');
    EXPECT_EQ(image[113], '1');
    for (int unused : {0, 6, 14, 24, 82, 84, 104, 106, 108, 118})
        EXPECT_EQ(image.substr(static_cast<size_t>(unused), 2), "00") << unused;
    // Biased values come back as received; bits 2-3 at 2 have no field.
    EXPECT_EQ(image.substr(2, 2), "F3");
    EXPECT_EQ(image.substr(88, 2), "99");
}

// A RAM file: "/HDR1/", "00", C1; one data block of offset 0, 60 bytes, last.
TEST_F(SrvTest, WholeSendOfTheRecord) {
    Set({{"InLine System", 1}});
    const auto blocks = SendBlocks(Srv());
    ASSERT_EQ(blocks.size(), 2u);
    // The ten header characters and 110 zeros fill the header to 120, the same length as the
    // record.
    EXPECT_EQ(blocks[0], "/HDR1/00C1" + std::string(110, '0'));
    std::string record = BlankImage();
    record.replace(4, 2, "10");
    EXPECT_EQ(blocks[1], "00003C01" + record);
}

TEST_F(SrvTest, ValueTooLargeForItsBitsAbortsTheSend) {
    Set({{"Rounding System", 9}}); // 16 does not fit four bits
    test::ScriptedMessages boxes;
    // The encoding error does not escape SendBlocks; it becomes this message and ends the send
    // after the header has already gone out.
    boxes.Expect("Got Exception Converting Data, Aborting");
    const auto blocks = SendBlocks(Srv());
    EXPECT_EQ(blocks.size(), 1u); // the header only
    EXPECT_TRUE(boxes.AllAnswered());
}

// The link reads the first record's "InLine System" and "Broadcast Comm".
TEST_F(SrvTest, LinkReadsTheInlineSettings) {
    struct Case {
        const char* at4;  // "InLine System": bit 4
        const char* at78; // "Broadcast Comm": bit 6
        bool isInline;
        int broadcast;
    };
    const Case cases[] = {{"10", "00", true, 0}, {"00", "00", false, 0}, {"10", "40", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.at4) + " " + c.at78);
        std::string image(120, '0');
        image.replace(4, 2, c.at4);
        image.replace(78, 2, c.at78);
        ReceiveBlock(Srv(), image);
        TdmCommSharp comm;
        // Both members start from values the case does not expect, so the check fails if
        // ReadInlineSettings leaves either one untouched.
        comm.Inline = !c.isInline;
        comm.Broadcast = 7;
        EXPECT_TRUE(comm.ReadInlineSettings(Srv()));
        EXPECT_EQ(comm.Inline, c.isInline);
        EXPECT_EQ(comm.Broadcast, c.broadcast);
    }
}

} // namespace
} // namespace ecr
