// The inventory-update export: the 60-byte records of a new file, a second
// poll chained onto it, which polls are offered, and the refusals.
#include "AllPollsFixture.h"

#include "shell/allpolls/InvtUpdate.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

namespace {

std::string Zeros(int n) {
    return std::string(size_t(n), '\0');
}

class InvtUpdateTest : public AllPollsTest {
protected:
    void SetUp() override {
        AllPollsTest::SetUp();
        TTable t;
        t.SetDatabaseName(GetDataAlias());
        t.SetTableName("tEcrRptSharp750Plu.DB");
        t.FieldDefs().Add("Poll Id", ftInteger);
        t.FieldDefs().Add("PLU NUM", ftFloat);
        t.FieldDefs().Add("Quantity", ftFloat);
        t.FieldDefs().Add("Amount", ftCurrency);
        t.IndexDefs().Add("", "Poll Id;PLU NUM", ixPrimary | ixUnique);
        t.CreateTable();
        file = dataDir / "SALES.DTA";
        SetInvtFileSetting(file.string());
    }
    int PluPoll(const std::string& machineId, int z, const std::vector<Values>& rows,
                const char* type = "Z") {
        TPollRow row;
        row.rptClass = "tEcrRptSharp750Plu";
        row.reportName = "PLU";
        row.ecrClass = "tEcrTestShop";
        row.machineId = machineId;
        row.store = 7;
        row.machine = 2;
        row.ecrDate = EncodeDate(2024, 3, 5);
        row.pollDate = EncodeDate(2024, 3, 6) + EncodeTime(14, 30, 0);
        row.zCounter = z;
        row.pollType = type;
        const int id = AddPoll(row);
        AddReportRows("tEcrRptSharp750Plu.DB", id, rows);
        return id;
    }
    std::vector<int> Updatable(TdmInvtUpdate& dm) {
        std::vector<int> ids;
        for (dm.tblUpdatable.First(); !dm.tblUpdatable.Eof(); dm.tblUpdatable.Next())
            ids.push_back(dm.tblUpdatable.FieldByName("Poll Id").AsInteger());
        return ids;
    }
    std::string Record(const std::string& bytes, int n) { return bytes.substr(size_t(n) * 60, 60); }

    std::filesystem::path file;
};

TEST_F(InvtUpdateTest, TheFirstPollOfANewFileIsHeaderItemsAndTrailer) {
    const int id = PluPoll("REGISTER12", 41,
                           {{{"PLU NUM", 101.0}, {"Quantity", 2.0}, {"Amount", 3.5}},
                            {{"PLU NUM", 102.0}, {"Quantity", 0.0}, {"Amount", 0.0}},
                            {{"PLU NUM", 1234567.0}, {"Quantity", 1.5}, {"Amount", 12.25}}});
    TdmInvtUpdate dm;
    dm.OpenTables();
    ASSERT_EQ(Updatable(dm), std::vector<int>{id});
    dm.tblUpdatable.First();
    ScriptedMessages boxes; // none
    dm.WriteCurrent();

    const std::string bytes = ReadFileBytes(file);
    ASSERT_EQ(bytes.size(), 4u * 60);
    EXPECT_EQ(ToHex(Record(bytes, 0)),
              ToHex(HexBytes("01 00000000 00000000 01 0700 0200 08 5245474953544552"
                             "0503E807 0603E807 0E1E 01 2900 0100 00000000 03000000") +
                    Zeros(14)));
    EXPECT_EQ(ToHex(Record(bytes, 1)),
              ToHex(HexBytes("01 01000000 00000000 00 03 313031") + Zeros(12) +
                    HexBytes("0100 D007000000000000 AC0D000000000000 E803000000000000 E803000000000000")));
    EXPECT_EQ(ToHex(Record(bytes, 2)),
              ToHex(HexBytes("01 02000000 00000000 00 07 31323334353637") + Zeros(8) +
                    HexBytes("0200 DC05000000000000 DA2F000000000000 E803000000000000 E803000000000000")));
    EXPECT_EQ(ToHex(Record(bytes, 3)), ToHex(HexBytes("01") + Zeros(8) + HexBytes("01") + Zeros(50)));
    EXPECT_TRUE(Updatable(dm).empty());
}

TEST_F(InvtUpdateTest, ASecondPollOverwritesTheTrailerAndIsChainedToTheFirst) {
    PluPoll("R1", 1, {{{"PLU NUM", 1.0}, {"Quantity", 1.0}, {"Amount", 1.0}}});
    PluPoll("R2", 2,
            {{{"PLU NUM", 5.0}, {"Quantity", 3.0}, {"Amount", 6.0}},
             {{"PLU NUM", 6.0}, {"Quantity", -1.0}, {"Amount", -2.0}}});
    {
        TdmInvtUpdate dm;
        dm.OpenTables();
        ScriptedMessages boxes;
        dm.WriteAll();
        EXPECT_TRUE(Updatable(dm).empty());
    }
    const std::string bytes = ReadFileBytes(file);
    ASSERT_EQ(bytes.size(), 6u * 60);
    auto at32 = [&](int rec, int off) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(uint8_t(bytes[size_t(rec) * 60 + off + i])) << (8 * i);
        return int32_t(v);
    };
    EXPECT_EQ(at32(0, 42), 2) << "first header points at the second";
    EXPECT_EQ(at32(2, 1), 2);
    EXPECT_EQ(bytes[2 * 60 + 9], 1) << "record 2 is the second header";
    EXPECT_EQ(at32(2, 38), 0);
    EXPECT_EQ(at32(2, 42), 5);
    EXPECT_EQ(ToHex(bytes.substr(4 * 60 + 28, 16)), ToHex(HexBytes("18FCFFFFFFFFFFFF 30F8FFFFFFFFFFFF")))
        << "a return's quantity and amount are negative";
    EXPECT_EQ(ToHex(Record(bytes, 5)), ToHex(HexBytes("01") + Zeros(8) + HexBytes("01") + Zeros(28) +
                                             HexBytes("02000000") + Zeros(18)));
}

TEST_F(InvtUpdateTest, OnlyUnwrittenPluZPollsOfArea1AreOfferedAlsoAfterARestart) {
    const int z = PluPoll("R1", 1, {{{"PLU NUM", 1.0}, {"Quantity", 1.0}, {"Amount", 1.0}}});
    PluPoll("R1", 2, {}, "X");
    const int later = PluPoll("R2", 3, {});
    {
        TdmInvtUpdate dm;
        dm.OpenTables();
        EXPECT_EQ(Updatable(dm), (std::vector<int>{z, later}));
        ScriptedMessages boxes;
        EXPECT_TRUE(dm.WritePoll(z));
    }
    TdmInvtUpdate dm;
    dm.OpenTables();
    EXPECT_EQ(Updatable(dm), std::vector<int>{later});
    ASSERT_TRUE(dm.tblUpdated.Locate("Machine Id", {TVariant("R1")}));
    dm.tblUpdated.Delete();
    dm.CloseTables();
    dm.OpenTables();
    EXPECT_EQ(Updatable(dm), (std::vector<int>{z, later}));
}

TEST_F(InvtUpdateTest, PollsThatCannotBeWrittenSayWhy) {
    const int id = PluPoll("R1", 1, {});
    TdmInvtUpdate dm;
    dm.OpenTables();
    {
        SetInvtFileSetting(NoInvtFileOnRecord);
        ScriptedMessages boxes;
        boxes.Expect("File Was Not Opened Correctly");
        EXPECT_FALSE(dm.WritePoll(id));
    }
    {
        ScriptedMessages boxes;
        boxes.Expect("Not Found");
        EXPECT_FALSE(dm.WritePoll(id + 100));
    }
    {
        TTable& t = dm.tblAllPolls;
        t.SetMasterSource(nullptr);
        ASSERT_TRUE(t.Locate("Poll Id", {TVariant(id)}));
        t.Edit();
        t.FieldByName("EcrRptClass").SetAsString("tEcrRptSharp750Dept");
        t.Post();
        ScriptedMessages boxes;
        boxes.Expect("Table Error");
        EXPECT_FALSE(dm.WritePoll(id));
    }
    dm.tblUpdatable.EmptyTable();
    ScriptedMessages boxes;
    boxes.Expect("No more non-updated polls.");
    EXPECT_FALSE(dm.WritePoll(id));
}

} // namespace
