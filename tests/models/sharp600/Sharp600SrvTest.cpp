// The 600 Srv parameters: identity, the blank row, and the record image of
// its flags, biased bit groups and coded groups against the exact characters.
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp600/EcrPrgSharp600Srv.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp600/Sharp600TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <map>

namespace ecr {
namespace {

using test::Sharp600Test;

// A 124-character record of "0" with the given byte values at their characters.
std::string Record(const std::map<int, const char*>& bytes) {
    // The record is 62 bytes written as two hex characters each, so the keys in `bytes` are
    // character offsets, twice the byte index. For example {72, "50"} puts '5' at character 72 and
    // '0' at 73. Every value must be exactly two characters, or the replacement would shift what
    // follows and change the length of 124.
    std::string r(124, '0');
    for (const auto& [chr, hex] : bytes)
        r.replace(static_cast<size_t>(chr), 2, hex);
    return r;
}

// The characters the fixed values always put into a sent record.
const std::map<int, const char*> kFixed = {{38, "04"}, {76, "20"}, {92, "14"}, {94, "30"}, {96, "02"}};

// Fixture that drives the record conversion directly, without sending blocks. Receive, Set, Get
// and Send all work on the table that OpenPrgTable returns and on its current row, so a test
// decodes a record first, then edits or reads the row, then encodes it again. `srv` points into
// `model`, which owns it, and is valid only until TearDown.
class Sharp600SrvTest : public Sharp600Test {
protected:
    void SetUp() override {
        Sharp600Test::SetUp();
        model = std::make_unique<tEcrSharp600>();
        srv = dynamic_cast<tEcrPrgSharp600Srv*>(model->FindPrgByClass("tEcrPrgSharp600Srv"));
        // A failed cast and a failed lookup both end here. A fatal failure in SetUp keeps the test
        // body from running, so the tests can use `srv` without checking it.
        ASSERT_NE(srv, nullptr);
    }
    void TearDown() override {
        // The model goes before the base environment is torn down, the reverse of the order in
        // SetUp.
        model.reset();
        Sharp600Test::TearDown();
    }
    // Decodes the record into the table's only row.
    TTable& Receive(const std::string& record) {
        TTable& t = srv->OpenPrgTable();
        // Emptying first makes the appended row the only one, so nothing from an earlier case in
        // the same test can be read by Get or Send.
        t.EmptyTable();
        tEcrBuf buf = MakeEcrBuf(record);
        // The row has to be in insert state before BufToRec writes its fields, and Post then
        // stores it.
        t.Append();
        int off = 0;
        srv->BufToRec(t, buf, 0, off);
        t.Post();
        // BufToRec advances `off` by what it consumed, so 124 proves the whole record was read.
        // This is an EXPECT because the ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_EQ(off, 124);
        return t;
    }
    // The record the table's current row sends.
    std::string Send() {
        TTable& t = srv->OpenPrgTable();
        tEcrBuf buf{};
        int off = 0;
        srv->BufFromRec(buf, t, 0, off);
        // Exactly 124 characters are taken, so a comparison with Record() covers every position,
        // including those a case does not mention.
        return std::string(buf.data(), 124);
    }
    void Set(const std::map<std::string, std::string>& values) {
        TTable& t = srv->OpenPrgTable();
        // Edits the current row in place. Fields not named in `values` keep what Receive decoded,
        // so a case needs to list only what it changes.
        t.Edit();
        for (const auto& [f, v] : values)
            t.FieldByName(f).SetAsString(v);
        t.Post();
    }
    std::string Get(const char* field) { return srv->OpenPrgTable().FieldByName(field).AsString(); }

    std::unique_ptr<tEcrSharp600> model;
    tEcrPrgSharp600Srv* srv = nullptr;
};

TEST_F(Sharp600SrvTest, Identity) {
    EXPECT_EQ(srv->PrgName(), "Srv Parameters");
    // 193 is C1 in hex, the last two digits of the "/HDR1/00C1" header that SendAndReceiveBlocks
    // expects.
    EXPECT_EQ(srv->PrgCode(), 193);
    EXPECT_TRUE(srv->IsRamPrg());
    EXPECT_EQ(srv->PrgRecSize(), 124);
    EXPECT_EQ(srv->MaxRecsInBlk(), 8);
    EXPECT_EQ(srv->GetFormClass(), "TFrmEcrPrgSharp600Srv");
    // Joining the three strings checks them together: the result is empty only if each of them is.
    EXPECT_EQ(srv->GetDetailForm() + srv->GetGrdRptForm() + srv->GetPrgRjeCode(), "");
    const TTableDef def = srv->TableDefinition();
    // Fatal, because the checks below index up to field 171. Checking the first, a middle and the
    // last field shows up a missing or added field that shifts the others.
    ASSERT_EQ(def.fields.size(), 172u);
    EXPECT_EQ(def.fields[0].name, "Tax System");
    EXPECT_EQ(def.fields[141].name, "Record Num TLog");
    EXPECT_EQ(def.fields[141].type, pxLongInt);
    EXPECT_EQ(def.fields[171].name, "Hash Dept Effect Hrly Sls");
    EXPECT_TRUE(def.indexes.empty());
}

// A new table holds the record of "0": inverted flags true, the GLU code 0
// read as "GLU" with compulsory entry; sent back with that code 5 and the fixed bits.
TEST_F(Sharp600SrvTest, BlankRowAndItsSend) {
    // Receive is not called here. The row checked is the one a new model's table already has when
    // it is opened.
    TTable& t = srv->OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 1);
    // The tax system is held with a bias of 5: byte 06 reads as 1 and 03 as -2. Byte 00 is the
    // exception, reading as 0 rather than -5, and it is sent back as 00.
    EXPECT_EQ(Get("Tax System"), "0");
    EXPECT_EQ(Get("InLine System"), "False");
    EXPECT_EQ(Get("Printing Of Date"), "True");
    EXPECT_EQ(Get("GLU PBLU System"), "1");
    EXPECT_EQ(Get("GLU PBLU Code Entry Compu"), "True");
    EXPECT_EQ(Get("Record Num TLog"), "0");
    EXPECT_EQ(Get("Broadcast Comm"), "");
    std::map<int, const char*> expected = kFixed;
    expected[72] = "50";
    EXPECT_EQ(Send(), Record(expected));
}

// One round trip. `received` and `sentBack` are separate because some codes do not survive it: a
// byte whose meaning the fields cannot hold comes back as a different one.
struct SrvCase {
    const char* what;
    std::map<int, const char*> received; // byte characters of the register's record
    std::map<std::string, std::string> read;
    std::map<int, const char*> sentBack; // beside the fixed values and the GLU code 5
};

TEST_F(Sharp600SrvTest, RecordsReadAndSentBack) {
    // Some cases worked through. Byte 81 at character 8 reads as baud rate 6 (8 less a bias of 2)
    // and symbol 0, and returns as 80. Byte 44 at character 12 sets two inverted flags, so both
    // read False. The record number "42" is two decimal digits and reads as 42, not as hex 66. In
    // the fixed-bits case 0F and FF are received, yet 04 and 14 go out.
    const SrvCase cases[] = {
        {"tax system 6 and 7", {{0, "06"}}, {{"Tax System", "1"}}, {{0, "06"}}},
        {"tax system 7", {{0, "07"}}, {{"Tax System", "2"}}, {{0, "07"}}},
        {"tax system below its bias", {{0, "03"}}, {{"Tax System", "-2"}}, {{0, "03"}}},
        {"rounding and tab", {{2, "82"}}, {{"Rounding System", "1"}, {"Tab Setting", "2"}}, {{2, "82"}}},
        {"baud rate; scale symbol 1 is below its bias",
         {{8, "81"}},
         {{"IR Baud Rate", "6"}, {"Symbol Of Scale Entry", "0"}},
         {{8, "80"}}},
        {"inline and fractional",
         {{4, "10"}, {22, "01"}},
         {{"InLine System", "True"}, {"Fractional Quantity", "True"}},
         {{4, "10"}, {22, "01"}}},
        {"inverted flags",
         {{12, "44"}},
         {{"Printing Of Date", "False"}, {"Printing Of Consec Num", "False"}},
         {{12, "44"}}},
        {"multiplication entry 3", {{22, "30"}}, {{"Multiplication Entry", "3"}}, {{22, "30"}}},
        {"tax code 3",
         {{18, "03"}},
         {{"Tax 1 2 Method", "1"}, {"Tax 3 Method", "2"}, {"Tax 4 Method", "0"}},
         {{18, "03"}}},
        {"tax code 9",
         {{18, "09"}},
         {{"Tax 1 2 Method", "1"}, {"Tax 3 Method", "3"}, {"Tax 4 Method", "1"}},
         {{18, "09"}}},
        // An empty "Tax 3 Method" counts 0 on sending.
        {"tax code 12", {{18, "0C"}}, {{"Tax 3 Method", ""}, {"Tax 4 Method", "1"}}, {{18, "06"}}},
        {"stamp code 5", {{46, "05"}}, {{"Stamp Logo Msg Control", "4"}}, {{46, "05"}}},
        {"PBLU without compulsory entry",
         {{72, "20"}},
         {{"GLU PBLU System", "0"}, {"GLU PBLU Code Entry Compu", "False"}},
         {{72, "20"}}},
        {"GLU without compulsory entry",
         {{72, "40"}},
         {{"GLU PBLU System", "1"}, {"GLU PBLU Code Entry Compu", "False"}},
         {{72, "40"}}},
        {"tax presentation 4",
         {{114, "04"}},
         {{"Method Of Presenting Tax", "1"}, {"Tax Status of PLU/UPC", "1"}},
         {{114, "04"}}},
        {"tax presentation 2",
         {{114, "02"}},
         {{"Method Of Presenting Tax", "1"}, {"Tax Status of PLU/UPC", "0"}},
         {{114, "02"}}},
        {"tax presentation 1",
         {{114, "01"}},
         {{"Method Of Presenting Tax", "0"}, {"Tax Status of PLU/UPC", "1"}},
         {{114, "01"}}},
        {"record number", {{88, "42"}}, {{"Record Num TLog", "42"}}, {{88, "42"}}},
        {"open GLU", {{112, "01"}}, {{"Trans With Open GLU", "True"}}, {{112, "01"}}},
        {"fixed bits are not read", {{38, "0F"}, {92, "FF"}}, {}, {}},
        {"register is master", {{78, "02"}}, {{"Register Is", "2"}}, {{78, "02"}}},
    };
    for (const SrvCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<int, const char*> received = c.received;
        if (!received.count(72))
            received[72] = "50"; // GLU with compulsory entry, as a blank row sends it
        // Each case starts from a full record and an emptied table, so the cases are independent
        // of each other and of their order.
        Receive(Record(received));
        for (const auto& [field, value] : c.read)
            EXPECT_EQ(Get(field.c_str()), value) << field;
        // The expected record is built in layers, and later ones win: the fixed values, then the
        // GLU code 5, then the case's own bytes. The PBLU case depends on this order to put its 20
        // over the default 50 at character 72.
        std::map<int, const char*> sent = kFixed;
        sent[72] = "50";
        for (const auto& [chr, hex] : c.sentBack)
            sent[chr] = hex;
        EXPECT_EQ(Send(), Record(sent));
    }
}

// A case that starts from field values instead of a received record, for rows a user could enter.
struct SendCase {
    const char* what;
    std::map<std::string, std::string> row;
    std::map<int, const char*> sent;
};

TEST_F(Sharp600SrvTest, RowsSent) {
    // Tax 3 method 1 gives code 02 even with tax 1 2 method set to 1. In the last case the two
    // fields have no place in the record, so the expected bytes are just the fixed values and the
    // GLU code.
    const SendCase cases[] = {
        {"tax 3 method 1 whatever tax 1 2", {{"Tax 3 Method", "1"}, {"Tax 1 2 Method", "1"}}, {{18, "02"}}},
        {"record number of two digits", {{"Record Num TLog", "99"}}, {{88, "99"}}},
        {"not transferred", {{"Broadcast Comm", "3"}, {"Item Print Disp Recap", "True"}}, {}},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Decoding a known record first gives every field covered by it a valid value, so only the
        // fields set by the case can alter the result.
        Receive(Record({{72, "50"}}));
        Set(c.row);
        std::map<int, const char*> sent = kFixed;
        sent[72] = "50";
        for (const auto& [chr, hex] : c.sent)
            sent[chr] = hex;
        EXPECT_EQ(Send(), Record(sent));
    }
}

// A value beyond its byte, its bit group or its digits refuses the send rather
// than losing its high bits or digits.
TEST_F(Sharp600SrvTest, ValueBeyondItsFieldAbortsTheSend) {
    // Several values lie just past an accepted one. Tax system 2 goes out as 07 in the round-trip
    // test while 3 is refused here, and record number 99 fits its two digits while 123 does not.
    for (const auto& [field, value] :
         std::vector<std::pair<std::string, std::string>>{{"IR Baud Rate", "20"},
                                                          {"Tab Setting", "5"},
                                                          {"Record Num TLog", "123"},
                                                          {"Tax 1 2 Method", "2"},
                                                          {"Tax 4 Method", "2"},
                                                          {"Method Of Presenting Tax", "2"},
                                                          {"Tax Status of PLU/UPC", "2"},
                                                          {"Tax System", "3"},
                                                          {"GLU PBLU System", "2"}}) {
        SCOPED_TRACE(field);
        Receive(Record({{72, "50"}}));
        Set({{field, value}});
        // A new script for each field means that every refusal must show its own message, with the
        // record number, the field and the value. It has to be in place before SendBlocks, which
        // raises the message.
        test::ScriptedMessages boxes;
        boxes.Expect("Got Exception Converting Data, Aborting\nRecord 1, " + field + ": " + value);
        std::vector<std::string> blocks = SendBlocks(*srv);
        // A complete send gives two blocks, as the next test shows. Here the conversion fails
        // before the record block is produced, so only one remains.
        EXPECT_EQ(blocks.size(), 1u);
        EXPECT_TRUE(boxes.AllAnswered());
    }
}

// A whole receive: the RAM header, then one block of the record after its 12 characters.
TEST_F(Sharp600SrvTest, SendAndReceiveBlocks) {
    Receive(Record({{72, "50"}, {4, "10"}}));
    std::vector<std::string> blocks = SendBlocks(*srv);
    // Fatal, since both blocks are indexed below.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].substr(0, 10), "/HDR1/00C1");
    std::map<int, const char*> sent = kFixed;
    sent[72] = "50";
    sent[4] = "10";
    // 3E in the prefix is 62, half of the record's 124 characters. The inline flag received as 10
    // at character 4 must reappear unchanged in the block.
    EXPECT_EQ(blocks[1], "0000003E01" + Record(sent));
}

} // namespace
} // namespace ecr
