// The 3300 table base and tables: block geometry, the exact record images the
// system parameters, departments and PLUs send and receive, the rows the
// changes-only programs choose and the send chain's answers.
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp3300/EcrPrgSharp3300SrvDm.h"
#include "models/sharp3300/Sharp3300Depts.h"
#include "models/sharp3300/Sharp3300Plu.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "tests/models/SharpTestPair.h"
#include "tests/models/sharp3300/Sharp3300TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ecr {
namespace {

using test::FixedClock;
using test::Sharp3300Test;
using test::TextImage;
using test::TRow;
using test::Zeros;

// A file program of 62-character records.
class tEcrPrgSharp3300TestWide : public tEcrPrgSharp3300 {
public:
    std::string PrgName() const override { return "Wide"; }
    // The code is what sets this class apart from its RAM variant below, apart from the name: with
    // 0x30 a data block has the 8-character head that counts records.
    uint8_t PrgCode() const override { return 0x30; }
    // 31 letters at two characters each fill the 62 characters of the layout below.
    TTableDef TableDefinition() const override { return {{}, {{"Text", pxAlpha, 31}}, {}}; }
    const TRecordLayout* RecordLayout() const override {
        // Static, so the returned pointer stays valid after the call and the programs of this
        // class share one layout.
        static const TRecordLayout layout("Wide", {layout::Text(0, 62, "Text")});
        return &layout;
    }
};

// The same records as a RAM program.
class tEcrPrgSharp3300TestWideRam : public tEcrPrgSharp3300TestWide {
public:
    std::string PrgName() const override { return "Wide RAM"; }
    // With 0xE0 the header reads "/HDR1/00E0" and a data block has a 10-character head that gives
    // a byte offset and a byte count in place of a record count.
    uint8_t PrgCode() const override { return 0xE0; }
};

class Sharp3300TablesTest : public Sharp3300Test {
protected:
    // The test classes are registered once the base fixture is ready and before the model is
    // built.
    void SetUp() override {
        Sharp3300Test::SetUp();
        TEcrModelTable table;
        table.prgs = {EcrClass<tEcrPrgSharp3300TestWide, tEcrPrgSharp3300>(),
                      EcrClass<tEcrPrgSharp3300TestWideRam, tEcrPrgSharp3300TestWide>()};
        RegisterEcrModels(table);
        model = std::make_unique<tEcrSharp33002A>();
    }
    void TearDown() override {
        // Destroys the model first, while what the base fixture set up is still there; the order
        // is the reverse of SetUp().
        model.reset();
        Sharp3300Test::TearDown();
    }
    // The blank row of a new table of the program with `row` set, encoded.
    std::string Encode(const char* cls, const TRow& row) {
        tEcrPrg& prg = Prg(*model, cls);
        TTable& t = prg.OpenPrgTable();
        // Clearing the table and making a new blank row keeps the cases independent: a value set
        // by an earlier call cannot show up in this record. It also means that a call discards the
        // rows the program's table held.
        t.EmptyTable();
        prg.InitTable(t);
        t.First();
        t.Edit();
        for (const auto& [name, value] : row)
            t.FieldByName(name).SetAsString(value);
        t.Post();
        // The widths the table holds, as after a receive of its file.
        if (auto* sharp = dynamic_cast<tEcrPrgSharp*>(&prg))
            sharp->SetWidthsKnown(true);
        // BufFromRec() moves `off` forward by what it writes, so afterwards it is the record
        // length and the text is cut there. The buffer starts out as '0' characters. A value that
        // cannot be stored leaves this method as an exception.
        tEcrBuf buf = MakeEcrBuf("", '0');
        int off = 0;
        prg.BufFromRec(buf, t, 0, off);
        return std::string(buf.data(), static_cast<size_t>(off));
    }
    std::unique_ptr<tEcrSharp3300> model;
};

// ---- base ------------------------------------------------------------------

TEST_F(Sharp3300TablesTest, BlocksHold992CharactersOfRecords) {
    // The reference is taken before the pointer moves into the model, which then owns the program;
    // `prg` itself is empty after AddPrg().
    auto prg = std::make_unique<tEcrPrgSharp3300TestWide>();
    tEcrPrgSharp3300TestWide& wide = *prg;
    model->AddPrg(std::move(prg));
    EXPECT_EQ(wide.PrgRecSize(), 62);
    // 992 / 62 is exactly 16, so the 20 rows below split into 16 and 4.
    EXPECT_EQ(wide.RecsPerSentBlock(), 16);
    FillRows(wide, std::vector<TRow>(20, TRow{{"Text", "A"}}));
    const auto blocks = SendBlocks(wide);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].size(), 184u);
    // In this head the record count is hexadecimal, 10 for 16, and the final pair tells whether
    // the block is the last: 00 here, 01 in the next.
    EXPECT_EQ(blocks[1].substr(0, 8), "00001000"); // 16 records, more to come
    EXPECT_EQ(blocks[1].size(), 8u + 16u * 62u);
    EXPECT_EQ(blocks[2].substr(0, 8), "00000401");
}

// A RAM program's block head tells the block's bytes in two characters: a
// block holds no more than 255 bytes (8 records of 31 bytes, not the 16 the
// data area would take), and each block's byte offset follows the bytes before it.
TEST_F(Sharp3300TablesTest, RamBlocksHoldNoMoreBytesThanTheirHeadCanTell) {
    auto prg = std::make_unique<tEcrPrgSharp3300TestWideRam>();
    tEcrPrgSharp3300TestWideRam& wide = *prg;
    model->AddPrg(std::move(prg));
    FillRows(wide, std::vector<TRow>(20, TRow{{"Text", "A"}}));
    const auto blocks = SendBlocks(wide);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].substr(0, 10), "/HDR1/00E0");
    // Six digits of byte offset, two of byte count and two for the last block, all hexadecimal.
    // Eight records are 248 bytes, F8; the third block therefore starts at 496, 1F0, and its four
    // records are 124 bytes, 7C.
    const char* heads[] = {"000000F800", "0000F8F800", "0001F07C01"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The data blocks start at index 1, since block 0 is the header.
        EXPECT_EQ(blocks[static_cast<size_t>(i) + 1].substr(0, 10), heads[i]);
        EXPECT_EQ(blocks[static_cast<size_t>(i) + 1].size(), 10u + (i < 2 ? 8u : 4u) * 62u);
    }
}

TEST_F(Sharp3300TablesTest, BlankSystemParametersSendTheirDefaults) {
    tEcrPrg& srv = Prg(*model, "tEcrPrgSharp3300Srv");
    EXPECT_EQ(srv.PrgRecSize(), 124);
    // 992 / 124. The block head further down counts bytes instead, where the single record is 62,
    // or 3E.
    EXPECT_EQ(srv.MaxRecsInBlk(), 8);
    EXPECT_EQ(srv.PrgName(), "Srv Parameters");
    EXPECT_EQ(srv.GetFormClass(), "TFrmEcrPrgSharp3300Srv");
    TTable& t = srv.OpenPrgTable(); // a RAM program's blank blocks carry two more characters
    EXPECT_EQ(t.RecordCount(), 1);
    const auto blocks = SendBlocks(srv);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], "/HDR1/00C1" + Zeros(174));
    // The blank row is not all zeros: five pairs have a value of their own. A change to a default
    // in the table must show up here, because the whole record is compared.
    std::string record = Zeros(124);
    record.replace(38, 2, "04");
    record.replace(72, 2, "50");
    record.replace(92, 2, "14");
    record.replace(94, 2, "30");
    record.replace(112, 2, "01");
    EXPECT_EQ(blocks[1], "000000"
                         "3E"
                         "01" +
                             record);

    // Zero characters do not always mean off or 0. The pair at 86 is 00 and stands for a carrier
    // wait of 3, and the 00 at 12 means that the date is printed, as that bit is stored inverted.
    Receive(srv, record);
    EXPECT_EQ(t.FieldByName("GLU PBLU System").AsInteger(), 1);
    EXPECT_TRUE(t.FieldByName("GLU PBLU Code Entry Compu").AsBoolean());
    EXPECT_EQ(t.FieldByName("SRN Carrier Off Wait").AsInteger(), 3);
    EXPECT_TRUE(t.FieldByName("Printing Of Date").AsBoolean());
    EXPECT_FALSE(t.FieldByName("InLine System").AsBoolean());
    EXPECT_EQ(t.FieldByName("Broadcast Comm").AsInteger(), 0);
    // Encodes a new blank row and not the one just received. It empties the program's table, so it
    // has to come after the field checks.
    EXPECT_EQ(Encode("tEcrPrgSharp3300Srv", {}), record);
}

TEST_F(Sharp3300TablesTest, SystemParameterEncodings) {
    struct Case {
        TRow row;
        int offset;
        const char* chars;
    };
    // Several fields can share a pair, and some are stored in another form. The three tax methods
    // make one combined code, so 0, 2 and the preset 1 give 03. "Stamp Logo Msg Control" is stored
    // one higher, 4 as 05 and -1 as 00. "Record Num TLog" goes in hundreds, rounded half to even:
    // 150 and 250 both give 02, 251 gives 03.
    const Case cases[] = {
        {{{"Tax 4 Method", "1"}, {"Tax 3 Method", "3"}, {"Tax 1 2 Method", "1"}, {"GST EXPT On XZ", "True"}},
         18,
         "09"},
        {{{"Tax 4 Method", "0"}, {"Tax 3 Method", "2"}}, 18, "03"},
        {{{"Tax 4 Method", "1"}, {"Tax 3 Method", "0"}, {"Tax 1 2 Method", "1"}}, 18, "07"},
        {{{"GST EXPT On XZ", "False"}}, 18, "40"},
        {{{"Tax System", "1"}}, 0, "06"},
        {{{"Rounding System", "1"}, {"Tab Setting", "2"}}, 2, "83"},
        {{{"IR Baud Rate", "6"}}, 8, "80"},
        {{{"Stamp Logo Msg Control", "4"}}, 46, "05"},
        {{{"Stamp Logo Msg Control", "-1"}}, 46, "00"},
        {{{"SRN Trans Speed", "1"}, {"SRN Carrier Off Wait", "1"}}, 86, "10"},
        {{{"Record Num TLog", "1234"}}, 88, "12"},
        {{{"Record Num TLog", "150"}}, 88, "02"},
        {{{"Record Num TLog", "250"}}, 88, "02"},
        {{{"Record Num TLog", "251"}}, 88, "03"},
        {{{"Printing Of Date", "False"}}, 12, "40"},
        {{{"Polling Cycle", "15"}}, 90, "0F"},
        {{{"GLU PBLU System", "0"}, {"GLU PBLU Code Entry Compu", "False"}}, 72, "20"},
        {{{"InLine System", "True"}, {"Broadcast Comm", "1"}}, 4, "10"},
        {{{"KP Print Format Final", "1"}}, 112, "11"},
    };
    for (const Case& c : cases) {
        const std::string record = Encode("tEcrPrgSharp3300Srv", c.row);
        // Compares the one pair; the other fields keep their blank-row values. The failure text
        // takes the first field's name, so a case needs at least one field.
        EXPECT_EQ(record.substr(static_cast<size_t>(c.offset), 2), c.chars) << c.row.front().first;
    }
    // A value beyond its bits, digits or code is refused rather than cut or left out.
    for (const TRow& row : std::vector<TRow>{{{"Polling Cycle", "17"}},
                                             {{"Record Num TLog", "10000"}},
                                             {{"Record Num TLog", "9950"}},
                                             {{"Tax 4 Method", "2"}},
                                             {{"SRN Trans Speed", "2"}},
                                             {{"Drive Thru Location", "4"}}}) {
        EXPECT_THROW(Encode("tEcrPrgSharp3300Srv", row), std::exception) << row.front().first;
    }
    EXPECT_EQ(Encode("tEcrPrgSharp3300Srv", {{"Record Num TLog", "9949"}}).substr(88, 2), "99");
}

TEST_F(Sharp3300TablesTest, SystemParameterDecodings) {
    tEcrPrg& srv = Prg(*model, "tEcrPrgSharp3300Srv");
    TTable& t = srv.OpenPrgTable();
    std::string record = Zeros(124);
    record.replace(18, 2, "03");
    record.replace(46, 2, "05");
    record.replace(86, 2, "03");
    record.replace(88, 2, "12");
    record.replace(2, 2, "80");
    // Reads back pairs that the encoding test writes, such as 03 at 18 and 05 at 46. The number of
    // records comes back as 1200, so the tens and units of a value like 1234 do not survive a send
    // and receive.
    Receive(srv, record);
    EXPECT_EQ(t.FieldByName("Tax 3 Method").AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("Tax 4 Method").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("Tax 1 2 Method").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Stamp Logo Msg Control").AsInteger(), 4);
    EXPECT_TRUE(t.FieldByName("SRN Trans Speed").IsNull()); // no pair has the byte 03
    EXPECT_TRUE(t.FieldByName("SRN Carrier Off Wait").IsNull());
    EXPECT_EQ(t.FieldByName("Record Num TLog").AsInteger(), 1200);
    EXPECT_EQ(t.FieldByName("Rounding System").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("IR Baud Rate").AsInteger(), 0);
}

// ---- departments -----------------------------------------------------------

TEST_F(Sharp3300TablesTest, DepartmentGeometry) {
    auto& dept = dynamic_cast<tEcrPrgSharp3300Dept&>(Prg(*model, "tEcrPrgSharp3300Dept"));
    // 34 characters of fixed fields, then 32 of descriptor and 32 of key text. Ten such records
    // are 980 characters, and an eleventh would pass 992.
    EXPECT_EQ(dept.PrgRecSize(), 98);
    EXPECT_EQ(dept.MaxRecsInBlk(), 10);
    EXPECT_EQ(dept.Opts[9], 184549632);
    EXPECT_TRUE(dept.HasKeyText());
    // The append program works on the table of the main department program. It differs in its
    // capabilities, as the checks below show: EcrPrgNotSendAll is set for the main program and not
    // for this one.
    EXPECT_EQ(Prg(*model, "tEcrPrgSharp3300DeptAppend").TableName(), "tEcrPrgSharp3300Dept");
    EXPECT_EQ(dynamic_cast<tEcrPrgSharp&>(Prg(*model, "tEcrPrgSharp3300DeptCO")).GetPrgRjeCode(), "5100");
    EXPECT_EQ(Prg(*model, "tEcrPrgSharp3300DeptAppend").PrgName(), "Dept Append");
    EXPECT_FALSE(Prg(*model, "tEcrPrgSharp3300DeptAppend").PrgCapSet().Contains(EcrPrgNotSendAll));
    EXPECT_TRUE(dept.PrgCapSet().Contains(EcrPrgNotSendAll));
    // The descriptor width counts characters. With 24 in place of 32 the record shrinks from 98 to
    // 90, and the key text moves up to 34 + 24 = 58.
    dept.FieldWidth[4] = 24;
    EXPECT_EQ(dept.PrgRecSize(), 90);
    const std::string record = Encode("tEcrPrgSharp3300Dept", {{"Key Text", "K"}});
    EXPECT_EQ(record.substr(58), TextImage("K", 32));
}

TEST_F(Sharp3300TablesTest, DepartmentRecordImages) {
    struct Case {
        TRow row;
        int offset;
        std::string chars;
    };
    // Numbers are written in two ways. Department, group and price go as decimal digits, 12.34 as
    // 001234, while the key attribute and the CVM character go as hexadecimal, 14 as 0E and 255 as
    // FF. Other pairs combine fields: scale entry 2 and tare table 9 make 29, and the sign with
    // four taxes makes 8F.
    const Case cases[] = {
        {{{"Price", "12.34"}}, 28, "001234"},
        {{{"Dept Num", "99"}}, 0, "99"},
        {{{"Amt Entry Type", "3"}, {"Dept Type", "2"}, {"Item VP", "True"}}, 2, "8B"},
        {{{"Taxable1", "True"},
          {"Taxable2", "True"},
          {"Taxable3", "True"},
          {"Taxable4", "True"},
          {"Sign", "True"}},
         10,
         "8F"},
        {{{"Tare Table Num", "9"}, {"Scale Entry", "2"}}, 4, "29"},
        {{{"Output KP Num 1", "3"}, {"Output KP Num 2", "4"}}, 20, "34"},
        // The third kitchen printer goes back in bits 4-7, where the register keeps it.
        {{{"CHIT Receipt", "True"}, {"Modified Output", "True"}, {"Output KP Num 3", "5"}}, 22, "53"},
        {{{"Key Attribute", "14"}, {"CVM CTRL CHAR", "255"}}, 24, "0EFF"},
        {{{"Descriptor", "AB"}}, 34, TextImage("AB", 32)},
        {{{"HALO", "7"}, {"LALO", "8"}, {"Server Grp Num", "1"}, {"Group", "12"}}, 12, "07080112"},
    };
    for (const Case& c : cases) {
        const std::string record = Encode("tEcrPrgSharp3300Dept", c.row);
        // Checked first, because substr() throws when the offset lies beyond the end of a shorter
        // record.
        ASSERT_EQ(record.size(), 98u);
        EXPECT_EQ(record.substr(static_cast<size_t>(c.offset), c.chars.size()), c.chars)
            << c.row.front().first;
    }
    // A number too wide for its digits is refused, not cut to another department.
    EXPECT_THROW(Encode("tEcrPrgSharp3300Dept", {{"Dept Num", "123"}}), std::exception);
}

TEST_F(Sharp3300TablesTest, DepartmentReceiveDecodesAndStamps) {
    struct Case {
        TDateTime now, stamp;
    };
    // The stamp is a minute before the clock with the seconds dropped: 10:00:30 becomes 9:59:00.
    // The second case goes back over midnight, so the date has to change along with the time.
    const Case cases[] = {
        {EncodeDate(2024, 3, 5) + EncodeTime(10, 0, 30, 0), EncodeDate(2024, 3, 5) + EncodeTime(9, 59, 0, 0)},
        {EncodeDate(2024, 3, 5) + EncodeTime(0, 0, 30, 0), EncodeDate(2024, 3, 4) + EncodeTime(23, 59, 0, 0)},
    };
    tEcrPrg& dept = Prg(*model, "tEcrPrgSharp3300Dept");
    for (const Case& c : cases) {
        FixedClock clock(c.now);
        std::string record = Zeros(98);
        record.replace(0, 2, "42");
        record.replace(22, 2, "50"); // third kitchen printer 5
        record.replace(28, 6, "999999");
        record.replace(34, 32, TextImage("SODA", 32));
        record.replace(66, 32, TextImage("KEY", 32));
        Receive(dept, record);
        TTable& t = dept.OpenPrgTable();
        EXPECT_EQ(t.FieldByName("Dept Num").AsInteger(), 42);
        EXPECT_EQ(t.FieldByName("Output KP Num 3").AsInteger(), 5);
        EXPECT_DOUBLE_EQ(t.FieldByName("Price").AsFloat(), 9999.99);
        EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "SODA");
        EXPECT_EQ(t.FieldByName("Key Text").AsString(), "KEY");
        // The tolerance is in days: 1e-6 is less than a tenth of a second, so a stamp that kept
        // its 30 seconds would fail.
        EXPECT_NEAR(t.FieldByName("DtModified").AsDateTime(), c.stamp, 1e-6);
        EXPECT_NEAR(t.FieldByName("DtAdded").AsDateTime(), c.stamp, 1e-6);
        EXPECT_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
    }
}

TEST_F(Sharp3300TablesTest, DepartmentChangesOnlySendsEditedRows) {
    const TDateTime day = EncodeDate(2024, 3, 5);
    FixedClock clock(day + EncodeTime(10, 0, 0, 0));
    tEcrPrg& dept = Prg(*model, "tEcrPrgSharp3300Dept");
    tEcrPrg& co = Prg(*model, "tEcrPrgSharp3300DeptCO");
    const std::string stamp = "3/5/2024 9:59:00 AM";
    FillRows(dept, {{{"Dept Num", "1"}, {"DtModified", stamp}},
                    {{"Dept Num", "2"}, {"DtModified", stamp}},
                    {{"Dept Num", "3"}, {"DtModified", stamp}}});
    // The rows are stamped 9:59 and the save time is 10:00, so none counts as edited. This is what
    // the one-minute setback of a receive's stamp achieves; the block sent then has a record count
    // of 00 and is marked last.
    dept.SetLastSvd(clock.now); // just received
    auto blocks = SendBlocks(co);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1], "00000001");

    TTable& t = dept.OpenPrgTable();
    // The search must succeed before the edit, or another department would get the new time.
    ASSERT_TRUE(t.FindKey({TVariant(2)}));
    t.Edit();
    t.FieldByName("DtModified").SetAsDateTime(day + EncodeTime(10, 5, 0, 0));
    t.Post();
    blocks = SendBlocks(co);
    ASSERT_EQ(blocks.size(), 2u);
    // One record, last block, then the number 02. The edit at 10:05 is later than the save at
    // 10:00, which is what selects the row.
    EXPECT_EQ(blocks[1].substr(0, 10), "0000010102");
    EXPECT_EQ(blocks[1].size(), 8u + 98u);
    // A send time of 10:06 lies after the edit, so row 2 is no longer due, although the save time
    // is still 10:00.
    co.SetLastSnt(day + EncodeTime(10, 6, 0, 0));
    EXPECT_EQ(SendBlocks(co)[1], "00000001");
}

// ---- send chain ------------------------------------------------------------

TEST_F(Sharp3300TablesTest, DepartmentsContinueTheKeyboardChainOnly) {
    const char* depts[] = {"tEcrPrgSharp3300Dept", "tEcrPrgSharp3300DeptAppend", "tEcrPrgSharp3300DeptCO"};
    for (const char* cls : depts) {
        // The result depends on the model's flag at the moment of the call, so the same program
        // gives null with the flag off and a class with it on. Asking a department program does
        // not clear the flag; the last check in the loop holds it to that.
        model->SendChainActive = false;
        EXPECT_EQ(Prg(*model, cls).GetNextSendClass(), nullptr) << cls;
        model->SendChainActive = true;
        TClassRef next = Prg(*model, cls).GetNextSendClass();
        ASSERT_NE(next, nullptr) << cls;
        EXPECT_EQ(next->Name(), "tEcrPrgSharp3300PluAppend");
        EXPECT_TRUE(model->SendChainActive);
    }
    // "PLU Append" ends the chain and clears the flag.
    tEcrPrg& append = *model->FindPrgByClass(Prg(*model, depts[1]).GetNextSendClass()->Name());
    // The call is what clears the flag, so it changes state and is not a plain query. The second
    // call shows that the end of the chain can be asked for again with the flag already off.
    EXPECT_EQ(append.GetNextSendClass(), nullptr);
    EXPECT_FALSE(model->SendChainActive);
    EXPECT_EQ(append.GetNextSendClass(), nullptr);
    EXPECT_FALSE(model->SendChainActive);

    // Under another model (the 770 creates these classes) no flag is consulted.
    tEcrSharp750RAC1B other;
    // The program is the same class, but its owner is a different model, and the result is null as
    // for a chain that is off.
    other.AddPrg(std::make_unique<tEcrPrgSharp3300Dept>());
    EXPECT_EQ(other.FindPrgByClass("tEcrPrgSharp3300Dept")->GetNextSendClass(), nullptr);
}

// ---- PLU -------------------------------------------------------------------

TEST_F(Sharp3300TablesTest, PluGeometry) {
    auto& plu = dynamic_cast<tEcrPrgSharp3300PLU&>(Prg(*model, "tEcrPrgSharp3300PLU"));
    // 80 characters of fixed fields, 6 of price, 32 of name, 16 for the two stock values and 32 of
    // key text. The two block limits differ: five records are 830 characters and fit into 992,
    // while six would be 996.
    EXPECT_EQ(plu.PrgRecSize(), 166);
    EXPECT_EQ(plu.RecsPerSentBlock(), 5);
    EXPECT_EQ(plu.MaxRecsInBlk(), 6);
    EXPECT_EQ(plu.Opts[9], 188743936);
    EXPECT_EQ(Prg(*model, "tEcrPrgSharp3300PluCO").TableName(), "tEcrPrgSharp3300Plu");
    EXPECT_EQ(dynamic_cast<tEcrPrgSharp&>(Prg(*model, "tEcrPrgSharp3300PluAppend")).GetPrgRjeCode(), "5200");
    EXPECT_EQ(plu.GetPrgRjeCode(), "4200");
    struct Case {
        int s4, s20, name, key;
    };
    // A width of 32 is taken as it stands, and the larger ones count as five names: 80 / 5 is 16
    // and 160 / 5 is 32. Name and key text are worked out separately, so the second case has a
    // 16-character name beside a 32-character key text.
    for (const Case& c : {Case{32, 32, 32, 32}, Case{80, 32, 16, 32}, Case{160, 160, 32, 32}}) {
        plu.FieldWidth[4] = static_cast<int16_t>(c.s4);
        plu.FieldWidth[20] = static_cast<int16_t>(c.s20);
        EXPECT_EQ(plu.NameWidth(), c.name) << c.s4;
        EXPECT_EQ(plu.KeyTextWidth(), c.key) << c.s4;
    }
}

TEST_F(Sharp3300TablesTest, PluRecordImages) {
    struct Case {
        TRow row;
        int offset;
        std::string chars;
    };
    // The two stock fields have different scales: 5 goes as 00000050, with one decimal, and 1.5 as
    // 00015000, with four. In the pair at 30 the fifth zero-price flag is the high bit and the
    // menu type the low digit, giving 82.
    const Case cases[] = {
        {{{"PLU Num", "123456"}, {"Department", "12"}}, 0, "12345612"},
        {{{"Zero Price 1", "True"}}, 30, "08"},
        {{{"Zero Price 5", "True"}, {"Menu Type", "2"}}, 30, "82"},
        {{{"Key Attrib", "14"}}, 76, "0E"},
        {{{"Price 1", "12.34"}}, 80, "001234"},
        {{{"Price Name 1", "AB"}}, 86, TextImage("AB", 32)},
        {{{"Stock", "5"}, {"Minimum Stock", "1.5"}},
         118,
         "00000050"
         "00015000"},
        {{{"Key Text1", "K"}}, 134, TextImage("K", 32)},
        {{{"Recipe Tbl 2", "17"}, {"Hourly Grp 3", "4"}}, 42, "0017"},
        {{{"Price Shift", "3"}}, 18, "30"},
    };
    for (const Case& c : cases) {
        const std::string record = Encode("tEcrPrgSharp3300PLU", c.row);
        ASSERT_EQ(record.size(), 166u);
        EXPECT_EQ(record.substr(static_cast<size_t>(c.offset), c.chars.size()), c.chars)
            << c.row.front().first;
    }
}

// Without the register's allocation of the PLU file (nothing received, no
// file-allocation row) the send says so and sends nothing; with the row the
// records go with its widths.
TEST_F(Sharp3300TablesTest, APluSendBeforeTheAllocationIsKnownSaysSo) {
    tEcrPrg& plu = Prg(*model, "tEcrPrgSharp3300PLU");
    FillRows(plu, {{{"PLU Num", "5"}}});
    {
        // The inner scope limits the scripted answers to the first send; the second one, with the
        // allocation row in place, runs without them.
        test::ScriptedMessages boxes;
        boxes.Expect("Aborting\n" + test::UnknownAllocationText(17));
        EXPECT_EQ(SendBlocks(plu).size(), 1u); // the header alone
        EXPECT_TRUE(boxes.AllAnswered());
    }
    // The row's widths are in bytes: 3 for the price, 16 for the name and 8 for the stock values
    // become the 6, 32 and 16 characters in the sum below. The list ends before index 20, the key
    // text's width, so that text is left out. The PLU row filled in earlier is still there for the
    // second send.
    test::AppendFileAllocRow(model->FindPrgByClass(model->GetFileAllocPrgName())->OpenPrgTable(), 17, 1, 100,
                             1, 1, {0, 0, 0, 3, 16, 0, 8});
    const auto blocks = SendBlocks(plu);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].size(), 8u + 80 + 6 + 32 + 16); // no key texts in this allocation
    EXPECT_EQ(blocks[1].substr(8, 6), "000005");
}

TEST_F(Sharp3300TablesTest, PluChangesOnlyAfterAReceiveSendsNothing) {
    const TDateTime day = EncodeDate(2024, 3, 5);
    // Half a minute past midnight is the hard case: the stamp falls on the day before, at 23:59,
    // and must still compare as earlier than the save time.
    FixedClock clock(day + EncodeTime(0, 0, 30, 0));
    tEcrPrg& plu = Prg(*model, "tEcrPrgSharp3300PLU");
    std::string record = Zeros(166);
    record.replace(0, 6, "000042");
    Receive(plu, record);
    TTable& t = plu.OpenPrgTable();
    EXPECT_NEAR(t.FieldByName("DtModified").AsDateTime(), day - 1 + EncodeTime(23, 59, 0, 0), 1e-6);
    plu.SetLastSvd(clock.now);
    const auto blocks = SendBlocks(Prg(*model, "tEcrPrgSharp3300PluCO"));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].substr(0, 6), "/HDR1/");
    // No records, last block: the received row's stamp lies before the save time, so it does not
    // go back to the register as a change.
    EXPECT_EQ(blocks[1], "00000001");
}

} // namespace
} // namespace ecr
