// The department, cashier and PLU records of the 410 and 420: each layout
// against the exact characters it sends, the way back, and the receive stamps.
#include "core/framework/Ecr.h"
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/RecordLayout.h"
#include "models/sharp410/Sharp410Tables.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "tests/models/sharp410/Sharp410TestSupport.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <functional>

namespace ecr {
namespace {

using Setter = std::function<void(TDataSet&)>;

using test::Hex;

using test::Chars;

using ecr::test::FixedClock;

// Pins the exact characters of three record layouts in both directions. On the way out Encode
// stores one row and the encoded text is compared whole, so a shifted or missing field shows at
// once; on the way back DecodeRecord takes literal characters and the fields are read by name. A
// PLU record needs two things first: field widths, from SetFieldWidths or a send header, and an
// SRV parameter table in the same model, which decides how the stock is scaled. The later tests
// run whole sends and a receive through a work file.
class Sharp410ItemsTest : public test::Sharp410Test {
protected:
    // The record that one row set by `set` encodes to.
    std::string Encode(tEcrPrgSharp410& prg, const Setter& set) {
        // FillRows replaces the rows of an earlier call, so each case starts from one fresh row
        // and a field the setter leaves alone goes out as its empty value.
        FillRows(prg, 1, [&](TDataSet& t, int) { set(t); });
        return EncodeFirstRow(prg);
    }
    // Must run before a PLU of the same model is encoded or decoded, as the option is read from
    // this row.
    void SetSrvFractional(tEcr& model, const std::string& cls, bool on) {
        FillRows(Prg(model, cls), 1,
                 [on](TDataSet& t, int) { t.FieldByName("Fractional Quantity").SetAsBoolean(on); });
    }
};

// ---- departments ------------------------------------------------------------------

struct LayoutCase {
    const char* what;
    Setter set;
    // The complete text, so its parts have to add up to the record size: 90 for a department, 26
    // for a cashier, 146 for a PLU.
    std::string record;
};

TEST_F(Sharp410ItemsTest, DepartmentRecords) {
    // 22 characters of codes and price, 32 for the 16 descriptor characters in hex, and these 36
    // make the 90. None of the fields set below reaches them.
    const std::string tail = Chars(36);
    const LayoutCase cases[] = {
        {"empty row", [](TDataSet&) {}, Chars(22) + Hex(Chars(16, ' ')) + tail},
        {"item VP alone", [](TDataSet& t) { t.FieldByName("Item VP").SetAsBoolean(true); },
         Chars(6) + "80" + Chars(14) + Hex(Chars(16, ' ')) + tail},
        {"every field",
         [](TDataSet& t) {
             t.FieldByName("Dept Code").SetAsInteger(5);
             t.FieldByName("Group Num").SetAsInteger(2);
             t.FieldByName("HALO").SetAsInteger(3);
             // Four fields share the byte B9: entry type 1 in the low two bits, department type 2
             // shifted by two (08), registration type 3 shifted by four (30), and Item VP as the
             // top bit (80).
             t.FieldByName("Amount Entry Type").SetAsInteger(1);
             t.FieldByName("Department Type").SetAsInteger(2);
             t.FieldByName("Registration Type").SetAsInteger(3);
             t.FieldByName("Item VP").SetAsBoolean(true);
             // Scale entry and tare share a byte: 1 in the low two bits plus 9 shifted by two (24
             // hex) gives 25.
             t.FieldByName("Scale Entry").SetAsInteger(1);
             t.FieldByName("Tare Table Num").SetAsInteger(9);
             // Taxable 2 is bit 1 and Sign the top bit of the next byte, which gives 82.
             t.FieldByName("Taxable 2").SetAsBoolean(true);
             t.FieldByName("Sign").SetAsBoolean(true);
             t.FieldByName("Commission Group").SetAsInteger(4);
             t.FieldByName("Age Limitation").SetAsInteger(21);
             t.FieldByName("Price").SetAsFloat(123.45);
             t.FieldByName("Descriptor").SetAsString("BREAD");
         },
         "050203B92582"
         "0421"
         "012345" +
             Hex("BREAD" + Chars(11, ' ')) + tail},
        {"taxes and food stamp",
         [](TDataSet& t) {
             // The bits are 01, 04, 08 and 10 hex, together 1D. Taxable 2 is left out, so its bit
             // 02 must stay clear.
             for (const char* f : {"Taxable 1", "Taxable 3", "Taxable 4", "Food Stamp"})
                 t.FieldByName(f).SetAsBoolean(true);
         },
         Chars(10) + "1D" + Chars(10) + Hex(Chars(16, ' ')) + tail},
        {"price cut to cents, long descriptor cut to 16",
         [](TDataSet& t) {
             // 12.349 is 1234.9 cents and goes out as 001234: the fraction is dropped, not rounded
             // up.
             t.FieldByName("Price").SetAsFloat(12.349);
             t.FieldByName("Descriptor").SetAsString("ABCDEFGHIJKLMNOP");
         },
         Chars(16) + "001234" + Hex("ABCDEFGHIJKLMNOP") + tail},
    };
    tEcrSharp410 model;
    tEcrPrgSharp410& dept = Prg(model, "tEcrPrgSharp410Dept");
    EXPECT_EQ(dept.PrgRecSize(), 90);
    // 11 records take 990 characters, 998 with the 8 leading ones of a data block.
    EXPECT_EQ(dept.MaxRecsInBlk(), 11);
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Encode(dept, c.set), c.record);
    }
}

TEST_F(Sharp410ItemsTest, DepartmentDecodesAndStampsOneMinuteEarlier) {
    // Half a minute past midnight makes the stamp cross into the previous day. The clock has to be
    // fixed before the decode, which takes the time from it.
    FixedClock clock(EncodeDate(2026, 3, 2) + EncodeTime(0, 0, 30));
    tEcrSharp420 model;
    tEcrPrgSharp410& dept = Prg(model, "tEcrPrgSharp420Dept");
    TDataSet& t = DecodeRecord(dept, "050203B92582"
                                     "0421"
                                     "012345" +
                                         Hex("BREAD" + Chars(11, ' ')) + Chars(36));
    EXPECT_EQ(t.FieldByName("Dept Code").AsInteger(), 5);
    EXPECT_EQ(t.FieldByName("Amount Entry Type").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Department Type").AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("Registration Type").AsInteger(), 3);
    EXPECT_TRUE(t.FieldByName("Item VP").AsBoolean());
    EXPECT_EQ(t.FieldByName("Tare Table Num").AsInteger(), 9);
    EXPECT_EQ(t.FieldByName("Scale Entry").AsInteger(), 1);
    EXPECT_FALSE(t.FieldByName("Taxable 1").AsBoolean());
    EXPECT_TRUE(t.FieldByName("Taxable 2").AsBoolean());
    EXPECT_TRUE(t.FieldByName("Sign").AsBoolean());
    EXPECT_EQ(t.FieldByName("Age Limitation").AsInteger(), 21);
    EXPECT_DOUBLE_EQ(t.FieldByName("Price").AsFloat(), 123.45);
    // The padding is kept: 5 letters and 11 spaces fill the 16 places, and decoding trims nothing.
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "BREAD" + Chars(11, ' '));
    const TDateTime stamp = EncodeDate(2026, 3, 1) + EncodeTime(23, 59, 0);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), stamp);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), stamp);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
}

TEST_F(Sharp410ItemsTest, ReceiveStampDropsSecondsAndOneMinute) {
    // The seconds go first, then the minute: 10:00:40 becomes 10:00:00 and then 9:59:00. Taking
    // off 60 seconds alone would leave 9:59:40.
    EXPECT_DOUBLE_EQ(Sharp410ReceiveStamp(EncodeDate(2026, 5, 4) + EncodeTime(10, 0, 40)),
                     EncodeDate(2026, 5, 4) + EncodeTime(9, 59, 0));
    // The same step carries over day, month and year at once.
    EXPECT_DOUBLE_EQ(Sharp410ReceiveStamp(EncodeDate(2026, 1, 1) + EncodeTime(0, 0, 59)),
                     EncodeDate(2025, 12, 31) + EncodeTime(23, 59, 0));
}

// A value too wide for its field is refused, naming the field, rather than cut.
TEST_F(Sharp410ItemsTest, ValuesTooWideForTheirFieldAreRefused) {
    tEcrSharp410 model;
    // Each value is one digit too long: 10000.00 is 1000000 in cents for six places, 12345 has
    // four places, and 1234567 has six.
    struct Case {
        const char* cls;
        Setter set;
        const char* field;
    } cases[] = {
        {"tEcrPrgSharp410Dept", [](TDataSet& t) { t.FieldByName("Price").SetAsFloat(10000.0); }, "Price"},
        {"tEcrPrgSharp410Cashier", [](TDataSet& t) { t.FieldByName("Code").SetAsInteger(12345); }, "Code"},
        {"tEcrPrgSharp410PLU", [](TDataSet& t) { t.FieldByName("PLU Code").SetAsInteger(1234567); },
         "PLU Code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrPrgSharp410& prg = Prg(model, c.cls);
        // The PLU record has no widths until they are set, so without this call its case would not
        // reach the check of the value.
        prg.SetFieldWidths();
        FillRows(prg, 1, [&](TDataSet& t, int) { c.set(t); });
        // Caught by hand because EXPECT_THROW would check the type alone, and the message has to
        // be read as well. An exception of another type leaves the block and fails the test.
        try {
            EncodeFirstRow(prg);
            ADD_FAILURE() << "no error";
        } catch (const ELayoutFieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

// ---- cashiers ------------------------------------------------------------------------

TEST_F(Sharp410ItemsTest, CashierRecords) {
    // A cashier record is number, four-digit code, drawer, a pair left at 00, and 8 name
    // characters in hex: 2 + 4 + 2 + 2 + 16 = 26.
    const LayoutCase cases[] = {
        {"till",
         [](TDataSet& t) {
             t.FieldByName("Cashier Num").SetAsInteger(3);
             t.FieldByName("Code").SetAsInteger(1234);
             t.FieldByName("Drawer Open").SetAsInteger(2);
             t.FieldByName("Descriptor").SetAsString("TILL");
         },
         "03123402"
         "00"
         "54494C4C20202020"},
        {"name cut to 8", [](TDataSet& t) { t.FieldByName("Descriptor").SetAsString("ABCDEFGH"); },
         Chars(10) + Hex("ABCDEFGH")},
    };
    tEcrSharp410 model;
    tEcrPrgSharp410& cashier = Prg(model, "tEcrPrgSharp410Cashier");
    // 38 records of 26 characters take 988.
    EXPECT_EQ(cashier.MaxRecsInBlk(), 38);
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Encode(cashier, c.set), c.record);
    }
    TDataSet& t = DecodeRecord(cashier, "03123402"
                                        "00"
                                        "54494C4C20202020");
    EXPECT_EQ(t.FieldByName("Cashier Num").AsInteger(), 3);
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 1234);
    EXPECT_EQ(t.FieldByName("Drawer Open").AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "TILL    ");
}

// ---- PLUs ------------------------------------------------------------------------------

std::string PluRecord(const std::string& head, const std::string& descriptor, const std::string& stock) {
    // A head of 34 and a 16-character descriptor in hex put the stock at offset 66. With its 8
    // characters and 72 spaces the record comes to 146, so callers must pass a full-length head
    // and descriptor.
    return head + Hex(descriptor) + stock + Chars(72, ' ');
}

TEST_F(Sharp410ItemsTest, PluRecordsWithTheFractionalOptionOnOrUnset) {
    const std::string blank16 = Chars(16, ' ');
    const LayoutCase cases[] = {
        {"empty row", [](TDataSet&) {}, PluRecord(Chars(34), blank16, "00000000")},
        {"every field",
         [](TDataSet& t) {
             t.FieldByName("PLU Code").SetAsInteger(123456);
             t.FieldByName("Dept Num").SetAsInteger(7);
             // Whole units only: 2.4 goes out as 02.
             t.FieldByName("Base Quantity").SetAsFloat(2.4);
             // Entry type 3 fills the low two bits; the Link PLU and Set PLU flags add 08 and 10
             // hex between them, which makes 1B.
             t.FieldByName("Amount Entry Type").SetAsInteger(3);
             t.FieldByName("Link PLU").SetAsBoolean(true);
             t.FieldByName("Set PLU").SetAsBoolean(true);
             // Packed as in a department: 2 plus 15 shifted by two (3C hex) gives 3E.
             t.FieldByName("Scale Entry").SetAsInteger(2);
             t.FieldByName("Tare Table Num").SetAsInteger(15);
             // Taxable 1 (01), Food Stamp (10) and Sign (80) combine to 91.
             t.FieldByName("Taxable 1").SetAsBoolean(true);
             t.FieldByName("Food Stamp").SetAsBoolean(true);
             t.FieldByName("Sign").SetAsBoolean(true);
             t.FieldByName("Commission Group").SetAsInteger(9);
             t.FieldByName("Age Limitation").SetAsInteger(18);
             t.FieldByName("Mix Match Table").SetAsInteger(4);
             // 1234.5 cents are cut to 001234, so the half cent is lost and cannot come back on a
             // receive.
             t.FieldByName("Price 1").SetAsFloat(12.345);
             t.FieldByName("Price 2").SetAsFloat(0.99);
             t.FieldByName("Descriptor").SetAsString("MILK");
             // With the option on, the stock is sent in thousandths: 1.5 becomes 0001500 in seven
             // digits, followed by a sign character, 0 here and D for a negative value.
             t.FieldByName("Stock Quantity").SetAsFloat(1.5);
         },
         PluRecord("123456"
                   "07"
                   "02"
                   "1B"
                   "3E"
                   "91"
                   "09"
                   "18"
                   "04"
                   "001234"
                   "000099",
                   "MILK" + Chars(12, ' '), "00015000")},
        {"negative stock", [](TDataSet& t) { t.FieldByName("Stock Quantity").SetAsFloat(-2); },
         PluRecord(Chars(34), blank16, "0002000D")},
    };
    tEcrSharp410 model;
    tEcrPrgSharp410& plu = Prg(model, "tEcrPrgSharp410PLU");
    // Encode goes straight to the record without a send header, so the widths have to be set here.
    plu.SetFieldWidths();
    EXPECT_EQ(plu.PrgRecSize(), 146);
    // The SRV parameter table has never been received: the option counts as on.
    Prg(model, "tEcrPrgSharp410SRVParameter").OpenPrgTable().EmptyTable();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Encode(plu, c.set), c.record);
    }
}

TEST_F(Sharp410ItemsTest, PluStockFollowsTheModelsOwnFractionalOption) {
    // One received text is read under both settings: 0001500D is -1.5 in thousandths and -1500 in
    // whole units. When sending with the option off, 5 becomes 0000005 and the sign character 0.
    struct Case {
        bool is420;
        bool fractional;
        double stock;
        std::string sent;
        double received; // from "0001500D"
    } cases[] = {
        {false, true, 1.5, "00015000", -1.5},
        {false, false, 5, "00000050", -1500},
        {true, true, 2.25, "00022500", -1.5},
        {true, false, 5, "00000050", -1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.is420 ? "420" : "410") + (c.fractional ? " on" : " off"));
        std::unique_ptr<tEcr> model;
        if (c.is420)
            model = std::make_unique<tEcrSharp420>();
        else
            model = std::make_unique<tEcrSharp410>();
        // The same prefix names the SRV table and the PLU table, so each model is tested with its
        // own pair and never with the twin's option.
        const std::string prefix = c.is420 ? "tEcrPrgSharp420" : "tEcrPrgSharp410";
        SetSrvFractional(*model, prefix + "SRVParameter", c.fractional);
        tEcrPrgSharp410& plu = Prg(*model, prefix + "PLU");
        // The cast also holds for the 420 table, whose class descends from the 410 one.
        EXPECT_EQ(static_cast<tEcrPrgSharp410PLU&>(plu).SrvParameterClass(), prefix + "SRVParameter");
        plu.SetFieldWidths();
        const std::string rec =
            Encode(plu, [&](TDataSet& t) { t.FieldByName("Stock Quantity").SetAsFloat(c.stock); });
        // Offset 66 is where the stock begins, after the head of 34 and the descriptor of 32.
        EXPECT_EQ(rec.substr(66, 8), c.sent);
        TDataSet& t = DecodeRecord(plu, PluRecord(Chars(34), Chars(16, ' '), "0001500D"));
        EXPECT_DOUBLE_EQ(t.FieldByName("Stock Quantity").AsFloat(), c.received);
    }
}

TEST_F(Sharp410ItemsTest, PluDecodesEveryFieldAndStamps) {
    FixedClock clock(EncodeDate(2026, 7, 8) + EncodeTime(10, 0, 40));
    tEcrSharp410 model;
    tEcrPrgSharp410& plu = Prg(model, "tEcrPrgSharp410PLU");
    plu.SetFieldWidths();
    // The fourth group is 1F where the send test has 1B: the extra bit 04 must not disturb the
    // entry type or the two PLU flags.
    TDataSet& t = DecodeRecord(plu, PluRecord("123456"
                                              "07"
                                              "02"
                                              "1F"
                                              "3E"
                                              "91"
                                              "09"
                                              "18"
                                              "04"
                                              "001234"
                                              "000099",
                                              "MILK" + Chars(12, ' '), "00015000"));
    EXPECT_EQ(t.FieldByName("PLU Code").AsInteger(), 123456);
    EXPECT_EQ(t.FieldByName("Dept Num").AsInteger(), 7);
    EXPECT_DOUBLE_EQ(t.FieldByName("Base Quantity").AsFloat(), 2);
    EXPECT_EQ(t.FieldByName("Amount Entry Type").AsInteger(), 3); // bit 2 is not read back
    EXPECT_TRUE(t.FieldByName("Link PLU").AsBoolean());
    EXPECT_TRUE(t.FieldByName("Set PLU").AsBoolean());
    EXPECT_EQ(t.FieldByName("Scale Entry").AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("Tare Table Num").AsInteger(), 15);
    EXPECT_TRUE(t.FieldByName("Taxable 1").AsBoolean());
    EXPECT_FALSE(t.FieldByName("Taxable 2").AsBoolean());
    EXPECT_TRUE(t.FieldByName("Food Stamp").AsBoolean());
    EXPECT_TRUE(t.FieldByName("Sign").AsBoolean());
    EXPECT_EQ(t.FieldByName("Mix Match Table").AsInteger(), 4);
    // What went out as 001234 returns as 12.34.
    EXPECT_DOUBLE_EQ(t.FieldByName("Price 1").AsFloat(), 12.34);
    EXPECT_DOUBLE_EQ(t.FieldByName("Price 2").AsFloat(), 0.99);
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "MILK" + Chars(12, ' '));
    EXPECT_DOUBLE_EQ(t.FieldByName("Stock Quantity").AsFloat(), 1.5);
    const TDateTime stamp = EncodeDate(2026, 7, 8) + EncodeTime(9, 59, 0);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), stamp);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), stamp);
}

TEST_F(Sharp410ItemsTest, SixPlusFillASendBlock) {
    tEcrSharp410 model;
    tEcrPrgSharp410& plu = Prg(model, "tEcrPrgSharp410PLU");
    // Seven rows are one more than a block holds, which forces a second data block. SendBlocks
    // begins with the header, and that sets the widths, so no call is needed here.
    FillRows(plu, 7, [](TDataSet& t, int i) { t.FieldByName("PLU Code").SetAsInteger(i + 1); });
    const std::vector<std::string> blocks = SendBlocks(plu);
    ASSERT_EQ(blocks.size(), 3u);
    // Each hex pair is half a field's width: 03, 08, 06, 10, 04, 12 and 12 stand for 6 + 16 + 12 +
    // 32 + 8 + 36 + 36 = 146.
    EXPECT_EQ(blocks[0].substr(24, 32), "03080006100004001212000000000000");
    EXPECT_EQ(blocks[1].size(), 8u + 6 * 146);
    // After four zeros come the record count and the end mark: 06 and 00 while more follows, 01
    // and 01 on the last block.
    EXPECT_EQ(blocks[1].substr(0, 8), "00000600");
    EXPECT_EQ(blocks[2].size(), 8u + 146);
    EXPECT_EQ(blocks[2].substr(0, 8), "00000101");
}

} // namespace
} // namespace ecr

namespace ecr {
namespace {

class Sharp410PluOptionTest : public test::Sharp410Test {};

// Without an SRV parameter table of its kind the option cannot be read: the
// send ends with the conversion message.
TEST_F(Sharp410PluOptionTest, WithoutAnSrvParameterTableNothingIsSent) {
    test::ScriptedMessages messages;
    // Has to be announced before the send, during which the message appears.
    messages.Expect("Got Exception Converting Data, Aborting");
    tEcrSharp bare;
    auto owned = std::make_unique<tEcrPrgSharp410PLU>();
    // AddPrg takes over the ownership and leaves the unique_ptr empty, so the reference is taken
    // before the move.
    tEcrPrgSharp410PLU& plu = *owned;
    bare.AddPrg(std::move(owned));
    // Under an owner that is not the 410 the table asks for the 420 class, which this bare model
    // does not hold either.
    EXPECT_EQ(plu.SrvParameterClass(), "tEcrPrgSharp420SRVParameter");
    // A row is needed to bring the send to encoding; an empty table would end after its header
    // without any error.
    FillRows(plu, 1, [](TDataSet& t, int) { t.FieldByName("PLU Code").SetAsInteger(1); });
    EXPECT_THROW(plu.FractionalQuantity(), EDatabaseError);
    // Called directly the option throws, but a send catches the error and shows the message, so
    // only the header block remains.
    EXPECT_EQ(SendBlocks(plu).size(), 1u);
    EXPECT_TRUE(messages.AllAnswered());
}

// A received program through the session work file: the register's header
// block, then its data blocks as they arrived (STX and sequence digit ahead,
// check digits and CR after).
TEST_F(Sharp410PluOptionTest, ReceiveThroughTheWorkFile) {
    tEcrSharp410 model;
    tEcrPrgSharp410& cashier = Prg(model, "tEcrPrgSharp410Cashier");
    // Old rows numbered 90 to 94; the count of 2 below proves that a receive replaces them.
    FillRows(cashier, 5, [](TDataSet& t, int i) { t.FieldByName("Cashier Num").SetAsInteger(90 + i); });
    TWorkFile wf(root / "WORKFILE1.ECR");
    wf.Rewrite();
    // The literal is split after \x02 because a hex escape would otherwise swallow the digits that
    // follow. The header gives 2 records, and its width pairs 01, 03, 01, 00 and 08 double to 2 +
    // 6 + 2 + 0 + 16 = 26.
    wf.AppendBlock("\x02"
                   "0/HDR1/510000020000000101010301000800000000000000000000"
                   "4A\r");
    // Sequence digit 1, four zeros, count 02 and end mark 01 complete the 10 characters ahead of
    // the records with the STX. Two records of 26 and 3 closing characters follow, which is the
    // whole-record length the table insists on.
    wf.AppendBlock("\x02"
                   "100000201"
                   "01123402004A4F484E20202020"
                   "0212340100"
                   "4D415259"
                   "20202020"
                   "4B\r");
    // The count is written after the last block and before the table reads the file.
    wf.WriteCount();
    cashier.WorkFileToTbl(wf);
    TTable& t = cashier.OpenPrgTable();
    // Stops the test on a wrong count, as the reads below depend on both rows.
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(t.FieldByName("Cashier Num").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "JOHN    ");
    t.Next();
    EXPECT_EQ(t.FieldByName("Cashier Num").AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("Drawer Open").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "MARY    ");
    // Comes from the received header, whose second width pair is 03.
    EXPECT_EQ(cashier.FieldWidth[1], 6);
    EXPECT_GT(cashier.LastSvd(), 0);
}

} // namespace
} // namespace ecr
