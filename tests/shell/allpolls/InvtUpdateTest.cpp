// The inventory-update export: the 60-byte records of a new file, a second
// poll chained onto it, which polls are offered, and the refusals.
#include "AllPollsFixture.h"

#include "shell/allpolls/InvtUpdate.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace ecr;
using namespace ecr::test;

namespace {

// Checks the binary file that TInvtFile and TdmInvtUpdate write for inventory updates, byte by
// byte, and the bookkeeping of which polls are still to be written. A file is a run of 60-byte
// records: a poll's header, its items, and one trailer at the end that the next poll's header
// replaces. Headers are linked by record number in both directions, so a wrong link would lose a
// poll even with its items intact. The later tests force failures, to see which step is reported
// and that the poll stays on offer.
std::string Zeros(int n) {
    return std::string(size_t(n), '\0');
}

// An inventory file whose n-th read or write (from 1) fails with EIO.
class FailingInvtFile : public TInvtFile {
public:
    explicit FailingInvtFile(int failAt) : failAt_(failAt) {}

protected:
    int ReadAt(int32_t number, Record& record) override {
        // Reads and writes share one counter, which goes up before the comparison, so failAt 1 is
        // the very first access. The failing call returns the error without touching the file; the
        // others go through to the real one.
        return ++count_ == failAt_ ? EIO : TInvtFile::ReadAt(number, record);
    }
    int WriteAt(int32_t number, const Record& record) override {
        return ++count_ == failAt_ ? EIO : TInvtFile::WriteAt(number, record);
    }

private:
    int failAt_;
    int count_ = 0;
};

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
        // The walk leaves the cursor at the end of the table, so a caller that needs a current
        // poll has to position it again.
        for (dm.tblUpdatable.First(); !dm.tblUpdatable.Eof(); dm.tblUpdatable.Next())
            ids.push_back(dm.tblUpdatable.FieldByName("Poll Id").AsInteger());
        return ids;
    }
    // Counts records from 0. A record past the end of the bytes makes substr throw or return fewer
    // bytes, so the tests check the file's size first.
    std::string Record(const std::string& bytes, int n) { return bytes.substr(size_t(n) * 60, 60); }

    std::filesystem::path file;
};

TEST_F(InvtUpdateTest, TheFirstPollOfANewFileIsHeaderItemsAndTrailer) {
    // The machine id is longer than the header's 8 characters. The second row has neither quantity
    // nor amount and gets no record, so three rows give two items.
    const int id = PluPoll("REGISTER12", 41,
                           {{{"PLU NUM", 101.0}, {"Quantity", 2.0}, {"Amount", 3.5}},
                            {{"PLU NUM", 102.0}, {"Quantity", 0.0}, {"Amount", 0.0}},
                            {{"PLU NUM", 1234567.0}, {"Quantity", 1.5}, {"Amount", 12.25}}});
    TdmInvtUpdate dm;
    dm.OpenTables();
    ASSERT_EQ(Updatable(dm), std::vector<int>{id});
    // WriteCurrent takes the poll under the cursor, which Updatable has just moved to the end.
    dm.tblUpdatable.First();
    ScriptedMessages boxes; // none
    dm.WriteCurrent();

    const std::string bytes = ReadFileBytes(file);
    ASSERT_EQ(bytes.size(), 4u * 60);
    // Numbers are stored low byte first: 0700 is store 7, 2900 is Z counter 41, E807 is the year
    // 2024 and 0E1E the time 14:30. The name is a length, 08, and then REGISTER. The final
    // 03000000 is the record number of the trailer.
    EXPECT_EQ(ToHex(Record(bytes, 0)),
              ToHex(HexBytes("01 00000000 00000000 01 0700 0200 08 5245474953544552"
                             "0503E807 0603E807 0E1E 01 2900 0100 00000000 03000000") +
                    Zeros(14)));
    // The PLU is stored as text, a length and then the digits padded with zeros to 15. Quantity
    // and amount are 8-byte whole thousandths: 2.0 becomes 2000, D007, and 3.5 becomes 3500, AC0D.
    EXPECT_EQ(ToHex(Record(bytes, 1)),
              ToHex(HexBytes("01 01000000 00000000 00 03 313031") + Zeros(12) +
                    HexBytes("0100 D007000000000000 AC0D000000000000 E803000000000000 E803000000000000")));
    // The item is numbered 2 although it comes from the third row: the skipped row leaves no gap.
    // 1.5 becomes 1500, DC05, and 12.25 becomes 12250, DA2F.
    EXPECT_EQ(ToHex(Record(bytes, 2)),
              ToHex(HexBytes("01 02000000 00000000 00 07 31323334353637") + Zeros(8) +
                    HexBytes("0200 DC05000000000000 DA2F000000000000 E803000000000000 E803000000000000")));
    // The trailer carries the number of the last header at offset 38, which is 0 here and so
    // cannot be told from empty bytes; the test with two polls shows it as 2.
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
    // Header, item, second header, two items, trailer: the second header has taken record 2, where
    // the first poll's trailer stood.
    ASSERT_EQ(bytes.size(), 6u * 60);
    // Reads four bytes at an offset within a record, lowest byte first, and turns them into a
    // signed number.
    auto at32 = [&](int rec, int off) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(uint8_t(bytes[size_t(rec) * 60 + off + i])) << (8 * i);
        return int32_t(v);
    };
    EXPECT_EQ(at32(0, 42), 2) << "first header points at the second";
    EXPECT_EQ(at32(2, 1), 2);
    EXPECT_EQ(bytes[2 * 60 + 9], 1) << "record 2 is the second header";
    // Offset 38 of a header points back to the header before it, here record 0, and offset 42
    // forward to the next header or the trailer, here record 5.
    EXPECT_EQ(at32(2, 38), 0);
    EXPECT_EQ(at32(2, 42), 5);
    // Offset 28 of record 4 holds the quantity, -1000, and behind it the amount, -2000, both in
    // two's complement over 8 bytes.
    EXPECT_EQ(ToHex(bytes.substr(4 * 60 + 28, 16)), ToHex(HexBytes("18FCFFFFFFFFFFFF 30F8FFFFFFFFFFFF")))
        << "a return's quantity and amount are negative";
    EXPECT_EQ(ToHex(Record(bytes, 5)), ToHex(HexBytes("01") + Zeros(8) + HexBytes("01") + Zeros(28) +
                                             HexBytes("02000000") + Zeros(18)));
}

TEST_F(InvtUpdateTest, OnlyUnwrittenPluZPollsOfArea1AreOfferedAlsoAfterARestart) {
    const int z = PluPoll("R1", 1, {{{"PLU NUM", 1.0}, {"Quantity", 1.0}, {"Amount", 1.0}}});
    PluPoll("R1", 2, {}, "X");
    // This poll has no report rows and is offered all the same: the choice does not look at the
    // rows.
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
    // The record in tblUpdated is what keeps a poll off the list. With it deleted, opening the
    // tables again offers the poll once more, though it is already in the file.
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
        // The setting stays at this value for the rest of the test. The next two refusals
        // therefore show that the poll and its table are checked before the file.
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
        // The table follows a master and shows the matching records alone; without the link Locate
        // can search all polls.
        t.SetMasterSource(nullptr);
        ASSERT_TRUE(t.Locate("Poll Id", {TVariant(id)}));
        t.Edit();
        // Names a report class other than the one whose table SetUp creates, so the report's rows
        // cannot be opened.
        t.FieldByName("EcrRptClass").SetAsString("tEcrRptSharp750Dept");
        t.Post();
        ScriptedMessages boxes;
        boxes.Expect("Table Error");
        EXPECT_FALSE(dm.WritePoll(id));
    }
    // The poll still has the wrong class from the step before, yet the message is about the empty
    // list: that check comes first.
    dm.tblUpdatable.EmptyTable();
    ScriptedMessages boxes;
    boxes.Expect("No more non-updated polls.");
    EXPECT_FALSE(dm.WritePoll(id));
}

// Each read and write of a poll names its step when it fails: a new file
// writes its control record (1), the header reads and writes the chain (2-4),
// an item (5), the completion (6-8); an existing file first reads its trailer.
TEST_F(InvtUpdateTest, EachFailedReadOrWriteNamesItsStep) {
    struct Case {
        bool existing;
        int failAt;
        const char* operation;
        int code;
    };
    const Case cases[] = {
        {false, 1, "PutPolUpdtFl", 2001},  {true, 1, "GetPolUpdtFl", 2002},
        {false, 2, "GetPolUpdtFl", 20001}, {false, 3, "PutPolUpdtFl", 20002},
        {false, 4, "PutPolUpdtFl", 20003}, {false, 5, "PutPolUpdtFl", 2005},
        {false, 6, "GetPolUpdtFl", 2003},  {false, 7, "PutPolUpdtFl", 2006},
        {false, 8, "PutPolUpdtFl", 2007},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::filesystem::remove(file);
        if (c.existing) {
            // Opening and closing is enough to leave a valid empty file, so that the next Open
            // reads a trailer where a new file would write one.
            TInvtFile fresh;
            ASSERT_TRUE(fresh.Open(file));
            fresh.Close();
        }
        // A new object for each case, since the count of accesses starts with it.
        FailingInvtFile inv(c.failAt);
        try {
            // Open belongs inside the try because access 1 is made there. A later failAt lets the
            // calls before it succeed: 5 passes Open and WriteHeader and fails in WriteItem.
            ASSERT_TRUE(inv.Open(file));
            inv.WriteHeader({});
            inv.WriteItem("1", 1, 1000, 1000);
            inv.Complete();
            ADD_FAILURE() << "no error";
        } catch (const EInvtFileError& e) {
            EXPECT_EQ(e.Operation(), c.operation);
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.IoResult(), EIO);
            EXPECT_EQ(e.File(), file);
            const std::string text = e.what();
            EXPECT_NE(text.find(c.operation), std::string::npos) << text;
            EXPECT_NE(text.find(std::to_string(c.code)), std::string::npos) << text;
            EXPECT_NE(text.find(file.string()), std::string::npos) << text;
        }
    }
}

// A record read back that does not start with 1 abandons the poll with code
// 55537; the poll stays to be written and is not marked updated.
TEST_F(InvtUpdateTest, ARecordNotStartingWithOneAbandonsThePoll) {
    const int id = PluPoll("R1", 1, {{{"PLU NUM", 1.0}, {"Quantity", 1.0}, {"Amount", 1.0}}});
    // Record 0 damaged, the trailer naming it as the last header.
    WriteFileBytes(file, Zeros(60) + HexBytes("01") + Zeros(8) + HexBytes("01") + Zeros(50));
    TdmInvtUpdate dm;
    dm.OpenTables();
    ScriptedMessages boxes; // none
    try {
        // The trailer is sound, so the file opens; the damage shows when the header step reads
        // record 0 to link the new poll to it, which is why the code is 20001.
        dm.WritePoll(id);
        ADD_FAILURE() << "no error";
    } catch (const EInvtFileError& e) {
        EXPECT_EQ(e.Operation(), "GetPolUpdtFl");
        EXPECT_EQ(e.Code(), 20001);
        EXPECT_EQ(e.IoResult(), EInvtFileError::BadRecord);
        EXPECT_NE(std::string(e.what()).find("55537"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Updatable(dm), std::vector<int>{id});
    EXPECT_TRUE(dm.tblUpdated.IsEmpty());
    // A damaged trailer stops the file's opening.
    WriteFileBytes(file, HexBytes("01") + Zeros(8) + HexBytes("01") + Zeros(50) + Zeros(60));
    // Here record 0 is sound and record 1, the trailer, is all zeros, so Open itself throws before
    // anything is written.
    EXPECT_THROW(
        {
            TInvtFile inv;
            inv.Open(file);
        },
        EInvtFileError);
}

} // namespace
