// The 770 report base: the poll's row of all polls (poll type, area, Z counter,
// registers, the consolidation mark) and the rows that cannot be stored, which
// go to the poll's log with one notice per report object.
#include "models/sharp770/EcrRptSharp770.h"
#include "core/framework/Ecr.h"
#include "platform/db/Table.h"
#include "tests/models/sharp770/Sharp770TestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using namespace ecr::layout;
using test::DataBlock;
using test::HeaderBlock;

// Records of 8 characters: a two-digit number (the key with the poll id), a
// two-character text and a flag byte.
class tEcrRptSharp770TestItem : public tEcrRptSharp770 {
public:
    std::string GetRptName() const override { return Name; }
    TTableDef TableDefinition() const override {
        return {{},
                {{"Poll Id", pxLongInt}, {"Num", pxShort}, {"Name", pxAlpha, 8}, {"Flag", pxLogical}},
                {PrimaryIndex(2)}};
    }
    const TRecordLayout* RecordLayout() const override {
        static const TRecordLayout layout("TestItem770",
                                          {Bcd(0, 2, "Num"), Text(2, 4, "Name"), Flag(6, 0, "Flag")});
        return &layout;
    }
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override {
        ds.FieldByName("Poll Id").SetAsInteger(PollId);
        tEcrRptSharp770::BufToRec(ds, buf, index, off);
    }
    std::string Name = "Items";
};

// One record: number, two letters, flag.
std::string Rec(int num, const char* name, bool flag) {
    static const char* hex = "0123456789ABCDEF";
    std::string r = (num < 10 ? "0" : "") + std::to_string(num);
    for (int i = 0; i < 2; ++i)
        r += std::string{hex[(unsigned char)name[i] >> 4], hex[(unsigned char)name[i] & 15]};
    return r + (flag ? "01" : "00");
}

class Rpt770BaseTest : public test::Sharp770Test {
protected:
    void SetUp() override {
        Sharp770Test::SetUp();
        static const bool registered = [] {
            TEcrModelTable table;
            table.rpts = {EcrClass<tEcrRptSharp770TestItem, tEcrRptSharp770>()};
            RegisterEcrModels(table);
            return true;
        }();
        (void)registered;
        auto r = std::make_unique<tEcrRptSharp770TestItem>();
        rpt = r.get();
        model->AddRpt(std::move(r));
        SetSharp770RptErrLogDir(root / "program");
        std::filesystem::create_directories(root / "program");
        SetSharp770RptErrNotice([this](tEcrRptSharp770& shown) {
            EXPECT_EQ(&shown, rpt);
            ++notices;
        });
    }
    void TearDown() override {
        SetSharp770RptErrNotice({});
        SetSharp770RptErrLogDir({});
        Sharp770Test::TearDown();
    }
    std::string Row(const std::vector<std::string>& fields) { return LastAllPollsRow(fields); }

    tEcrRptSharp770TestItem* rpt = nullptr;
    int notices = 0;
};

struct AllPollsCase {
    const char* name;
    const char* rptName;
    int mode;             // Opts[5]
    int area;             // Opts[1]
    int registers;        // Opts[7]
    const char* expected; // Poll Type|Polled Area|Z Counter|Misc Data 1|Misc Info 2
};

class Rpt770AllPollsTest : public Rpt770BaseTest, public ::testing::WithParamInterface<AllPollsCase> {};

TEST_P(Rpt770AllPollsTest, RowValues) {
    const AllPollsCase& c = GetParam();
    SetRows(Prg("tEcrPrgSharp770ZCounts"),
            {{{"PLU", "41"}, {"Transaction Z2", "7"}, {"Department Z1", "3"}}});
    rpt->Name = c.rptName;
    rpt->Opts[5] = c.mode;
    rpt->Opts[1] = c.area;
    rpt->Opts[7] = c.registers;
    Decode(*rpt, {HeaderBlock({4})});
    EXPECT_EQ(Row({"Poll Type", "Polled Area", "Z Counter", "Misc Data 1", "Misc Info 2"}), c.expected);
    EXPECT_EQ(rpt->FieldWidth[0], 8);
}

INSTANTIATE_TEST_SUITE_P(
    Sharp770, Rpt770AllPollsTest,
    ::testing::Values(
        AllPollsCase{"XPoll", "PLU", 0, 0, 0, "X|AREA 1|0|Stand Alone Register|"},
        AllPollsCase{"ZPollPlu", "PLU", 1, 0, 1, "Z|AREA 1|42|Stand Alone Register|"},
        AllPollsCase{"ZPollArea2", "Transactions", 1, 1, 1, "Z|AREA 2|8|Stand Alone Register|"},
        AllPollsCase{"ZPollNotCounted", "Items", 1, 0, 0, "Z|AREA 1|0|Stand Alone Register|"},
        AllPollsCase{"Registers1And3", "Items", 0, 0, 4 | 16, "X|AREA 1|0|1   3   |"},
        AllPollsCase{"ConsolidatedTransactions", "Transactions", 0, 0, 2, "X|AREA 1|0|All Registers|-13"},
        AllPollsCase{"StandAloneTransactions", "Transactions", 0, 0, 1, "X|AREA 1|0|Stand Alone Register|"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rpt770BaseTest, FirstRecordFillsTheHeadersRow) {
    Decode(*rpt, {HeaderBlock({}), DataBlock(2, Rec(1, "AB", true) + Rec(2, "CD", false)),
                  DataBlock(3, Rec(3, "EF", true))});
    const std::string id = std::to_string(rpt->PollId);
    EXPECT_EQ(Rows(*rpt, {"Poll Id", "Num", "Name", "Flag"}),
              (std::vector<std::string>{id + "|1|AB|True", id + "|2|CD|False", id + "|3|EF|True"}));
    EXPECT_FALSE(std::filesystem::exists(rpt->ErrLogPath()));
    EXPECT_EQ(notices, 0);
}

// Records whose key is stored already go to the poll's log; the others are
// stored; the notice comes once per report object; each block with rejected
// rows rewrites the log with its own lines.
TEST_F(Rpt770BaseTest, DuplicatesAreLoggedAndNoticedOnce) {
    Decode(*rpt, {HeaderBlock({}), DataBlock(2, Rec(1, "AB", true) + Rec(2, "CD", false), false),
                  DataBlock(3, Rec(1, "XY", true) + Rec(3, "EF", false) + Rec(2, "ZZ", false))});
    const std::string id = std::to_string(rpt->PollId);
    EXPECT_EQ(Rows(*rpt, {"Num", "Name"}), (std::vector<std::string>{"1|AB", "2|CD", "3|EF"}));
    const std::filesystem::path log = root / "program" / ("RptErrLog" + id + ".txt");
    EXPECT_EQ(rpt->ErrLogPath(), log);
    EXPECT_EQ(test::ReadFileBytes(log), "Poll Id    " + id + "Num    1Name    XYFlag    true\r\n" +
                                            "Poll Id    " + id + "Num    2Name    ZZFlag    false\r\n");
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(rpt->NoticeShown());

    // The same object's next poll: the log of that poll, no second notice.
    Decode(*rpt, {HeaderBlock({}), DataBlock(2, Rec(5, "AA", false) + Rec(5, "BB", false))});
    const std::string id2 = std::to_string(rpt->PollId);
    ASSERT_NE(id2, id);
    EXPECT_EQ(test::ReadFileBytes(rpt->ErrLogPath()),
              "Poll Id    " + id2 + "Num    5Name    BBFlag    false\r\n");
    EXPECT_EQ(notices, 1);
}

TEST_F(Rpt770BaseTest, BlockOfPartRecordsIsRefused) {
    EXPECT_THROW(Decode(*rpt, {HeaderBlock({}), DataBlock(2, "0102")}), ERecMismatch);
}

} // namespace
} // namespace ecr
