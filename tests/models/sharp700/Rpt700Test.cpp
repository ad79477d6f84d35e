// The 700 report base and the 700 PLU/UPC report: the poll's row of all polls
// (no Z counter, no inline mark, the registers polled), no row for the header
// block, the record over the report's name width with its description, amount
// and quantity, and the range pattern from the file-allocation table.
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp700/EcrRptSharp700.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp700/Sharp700TestSupport.h"
#include "tests/sim/SharpImage.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

// A transactions report on the 700 base: one amount a record.
class tEcrRptSharp700TestTrans : public tEcrRptSharp700 {
public:
    std::string GetRptName() const override { return "Transactions"; }
    uint8_t RptCode() const override { return 49; }
    int GetPrgRecSize() const override { return 4; }
    TTableDef TableDefinition() const override {
        return {{}, {{"Poll Id", pxLongInt}, {"Amount", pxLongInt}}, {}};
    }
    const TRecordLayout* RecordLayout() const override {
        static const TRecordLayout layout("TestTrans700", {layout::Bcd(0, 4, "Amount")});
        return &layout;
    }
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override {
        ds.FieldByName("Poll Id").SetAsInteger(PollId);
        tEcrRptSharp700::BufToRec(ds, buf, index, off);
    }
};

std::string U(long long v, int len) {
    std::string d = std::to_string(v);
    return std::string(static_cast<size_t>(len) - d.size(), '0') + d;
}
std::string S(long long v, int len) {
    return U(v < 0 ? -v : v, len - 1) + (v < 0 ? "D" : "0");
}
std::string Text(const std::string& s, int chars) {
    std::string out;
    for (int i = 0; i < chars; ++i)
        out += i < static_cast<int>(s.size())
                   ? sim::Hex(static_cast<unsigned char>(s[static_cast<size_t>(i)]), 2)
                   : "20";
    return out;
}
// A PLU record: eight characters not read, the item number, the description
// area (omitted when empty), the amount in cents and the quantity.
std::string PluRec(int plu, const std::string& descArea, long long cents, long long qty) {
    return "12345678" + U(plu, 6) + descArea + S(cents, 10) + S(qty, 8);
}
// The PLU report's header: byte width `nameBytes` in slot 4.
std::string Header(int nameBytes) {
    return sim::Frame("0" + sim::HeaderBlock(0x11, 1, 1, 1, 2, {0, 0, 0, 0, nameBytes}));
}
std::string Data(int number, const std::string& records, bool last = true) {
    return sim::Frame("0" + sim::DataBlock(number, last, records));
}

class Rpt700Test : public Sharp700Test {
protected:
    void SetUp() override {
        Sharp700Test::SetUp();
        machine.MachineId = "REG7";
        machine.MachineNumber = 7;
        model = machine.FEcr();
        auto p = std::make_unique<tEcrRptSharp700Plu>();
        plu = p.get();
        model->AddRpt(std::move(p));
        auto t = std::make_unique<tEcrRptSharp700TestTrans>();
        trans = t.get();
        model->AddRpt(std::move(t));
    }
    std::vector<std::string> Rows(tEcrRpt& rpt, const std::vector<std::string>& fields) {
        return RptRows(rpt, fields);
    }
    // File 17 of the file-allocation table with "Field 04" in bytes.
    void NameWidth(int bytes) { AddFileAlloc(*model, 17, 1, 100, 1, 2, {7, 1, 2, 6, bytes}); }
    void Fractional(bool on) {
        TTable& t = model->FindPrgByClass("tEcrPrgSharp600Srv")->OpenPrgTable();
        t.First();
        t.Edit();
        t.FieldByName("Fractional Quantity").SetAsBoolean(on);
        t.Post();
    }

    tEcr* model = nullptr;
    tEcrRptSharp700Plu* plu = nullptr;
    tEcrRptSharp700TestTrans* trans = nullptr;
};

TEST_F(Rpt700Test, ReportConstants) {
    EXPECT_EQ(plu->RptName(), "PLU/UPC");
    EXPECT_EQ(plu->RptCode(), 17);
    EXPECT_EQ(plu->GetRjeCode(), "20");
    EXPECT_EQ(plu->TableName(), "tEcrRptSharp700Plu");
    EXPECT_EQ(plu->GetOptFrmClass(), "TfmEcrRptOptSharp750");
    EXPECT_EQ(plu->GetQrClass(), "TQrEcrRptSharp600PLU");
    EXPECT_EQ(plu->GetCode1() + plu->GetCode4(), "");
    EXPECT_EQ(plu->Opts[8], 1);
    EXPECT_EQ(plu->SQLGroupList(), nullptr);
    EXPECT_EQ(plu->PrgRecSize(), 32);
}

// Without the printout registered nothing is shown, not even "ReportFormClass is NIL.".
TEST_F(Rpt700Test, PresentWithoutItsPrintoutShowsNothing) {
    test::ScriptedMessages boxes;
    EXPECT_NO_THROW(plu->Present(true, 1));
    EXPECT_TRUE(boxes.AllAnswered());
}

// The poll row: no Z counter even in Z mode, no inline mark, the registers polled.
TEST_F(Rpt700Test, PollRowOfTheBase) {
    struct Case {
        std::vector<int> marks;
        int mode;
        const char* row;
    };
    const Case cases[] = {
        {{0, 5}, 1, "Transactions|Z|AREA 1|0|Stand Alone Register4   ||"},
        {{1}, 0, "Transactions|X|AREA 1|0|All Registers||"},
        {{2, 3, 12}, 1, "Transactions|Z|AREA 1|0|1   2   11   ||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        trans->NumOpts = {};
        for (int k : c.marks)
            trans->SetRegisterMarked(k, true);
        trans->Opts[5] = c.mode;
        Decode(*trans, {sim::Frame("0" + sim::HeaderBlock(0x31, 1, 1, 1, 2, {}))});
        EXPECT_EQ(LastAllPollsRow({"Report Name", "Poll Type", "Polled Area", "Z Counter", "Misc Data 1",
                                   "Misc Data 2", "Misc Info 2"}),
                  c.row);
    }
    // The header block adds no row to the report table.
    EXPECT_TRUE(Rows(*trans, {"Amount"}).empty());
}

TEST_F(Rpt700Test, EveryRecordAppendsItsRow) {
    Decode(*trans, {sim::Frame("0" + sim::HeaderBlock(0x31, 1, 1, 1, 2, {})),
                    Data(2,
                         "0012"
                         "0034",
                         false),
                    Data(3, "0056")});
    EXPECT_EQ(Rows(*trans, {"Amount"}), (std::vector<std::string>{"12", "34", "56"}));
}

TEST_F(Rpt700Test, TextKeepsTheCharacterFF) {
    const tEcrBuf buf = MakeEcrBuf("FDFF41");
    EXPECT_EQ(plu->StrFromBuf(buf, 0, 6), "~\xFF"
                                          "A");
}

TEST_F(Rpt700Test, RangePatternFollowsTheNameWidth) {
    EXPECT_EQ(plu->GetCode3(), "");
    NameWidth(12);
    EXPECT_EQ(plu->GetCode3(), "");
    EXPECT_FALSE(plu->NamePerLevel);
    TTable& t = model->FindPrgByClass("tEcrPrgSharp600FileAlloc")->OpenPrgTable();
    ASSERT_TRUE(t.Locate("File Number", {TVariant(17)}));
    t.Edit();
    t.FieldByName("Field 04").SetAsInteger(20);
    t.Post();
    EXPECT_EQ(plu->GetCode3(), "010000000000");
    EXPECT_TRUE(plu->NamePerLevel);
}

// W = 24: the description over 24 characters (as read, up to a NUL), "Amount"
// at 38, "Quantity" at 48, a record of 56; W = 40: a description of four
// characters. Records count from the records a block (17) plus 1, as in the
// 600's item reports.
TEST_F(Rpt700Test, RecordsWithTheirDescription) {
    NameWidth(12);
    plu->GetCode3();
    Decode(*plu, {Header(12), Data(2, PluRec(123456, Text("COFFEE", 12), 150, 3) +
                                          PluRec(7, Text("TEA", 3) + "00" + Text("", 8), -275, -2))});
    EXPECT_EQ(plu->PrgRecSize(), 56);
    EXPECT_EQ(Rows(*plu, {"Number", "PLU NUM", "Level", "Description", "Amount", "Quantity"}),
              (std::vector<std::string>{"19|7|1|TEA|-2.75|-2", "18|123456|1|COFFEE      |1.5|3"}));
    EXPECT_EQ(LastAllPollsRow({"EcrRptClass", "Report Name", "Z Counter"}), "tEcrRptSharp700Plu|PLU/UPC|0");

    Decode(*plu, {Header(20), Data(2, PluRec(42, Text("MILKSHAKE", 20), 1000, 1))});
    const auto rows = Rows(*plu, {"PLU NUM", "Description", "Amount", "Quantity"});
    EXPECT_NE(std::find(rows.begin(), rows.end(), "42|MILK|10|1"), rows.end());
}

// A name per price level: no description, the amounts right after the item number.
TEST_F(Rpt700Test, RecordsWithoutDescriptionAndFractionalQuantities) {
    NameWidth(20);
    plu->GetCode3();
    Fractional(true);
    Decode(*plu, {Header(20), Data(2, PluRec(9, "", 199, 1500) + std::string(40, '0'))});
    EXPECT_EQ(Rows(*plu, {"PLU NUM", "Description", "Amount", "Quantity"}),
              (std::vector<std::string>{"9||1.99|1.5"}));
}

TEST_F(Rpt700Test, BlockOfNoWholeRecordsIsRefused) {
    EXPECT_THROW(Decode(*plu, {Header(12), Data(2, PluRec(1, Text("A", 12), 1, 1).substr(0, 50))}),
                 ERecMismatch);
}

} // namespace
} // namespace ecr::test
