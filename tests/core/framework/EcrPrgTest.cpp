// Programming tables: the table file in the programming database, the transfers
// through the session work file, program ids and the maintenance entry point.
#include "FrameworkFixture.h"

#include "core/framework/EcrPrg.h"
#include "core/framework/WorkFile.h"
#include "platform/db/Table.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ecr;
using namespace ecr::test;

namespace {

// Sets up a model with its department and text programs. The raw pointers come from the model and
// may be used only until TearDown resets it.
class EcrPrgTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        model = std::make_unique<tEcrTest100>();
        // The cast is unchecked, so the class name in the string has to match the type in the
        // cast. A null result passes through the cast and is caught by the assertion below.
        dept = static_cast<tEcrPrgTestDept*>(model->FindPrgByClass("tEcrPrgTestDept"));
        text = static_cast<tEcrPrgTestText*>(model->FindPrgByClass("tEcrPrgTestText"));
        ASSERT_TRUE(dept && text);
    }
    void TearDown() override {
        // An installed factory holds a pointer to a ProgressLog local to the test body, which is
        // gone by now, so it has to be dropped before anything could ask for a view. The model
        // goes before the base fixture takes down what it was built on.
        SetSaveProgressFactory(nullptr);
        model.reset();
        FrameworkTest::TearDown();
    }

    // Replaces the department rows: (number, price, descriptor).
    void FillDepts(const std::vector<std::tuple<int, double, std::string>>& rows) {
        TTable& t = dept->OpenPrgTable();
        // The first open of a new table file leaves default blank records in it, which would
        // otherwise mix with the test's rows.
        t.EmptyTable();
        for (const auto& [num, price, desc] : rows) {
            t.Append();
            t.FieldByName("Dept Num").SetAsInteger(num);
            t.FieldByName("Price").SetAsFloat(price);
            t.FieldByName("Descriptor").SetAsString(desc);
            t.Post();
        }
        // Closed again so that the transfer under test starts from a closed table and has to open
        // it itself.
        t.Close();
    }

    // Returns each row as number, price and descriptor in table order. Prices come out in their
    // shortest form, so 1.50 reads as 1.5 and 11.00 as 11.
    std::vector<std::string> DeptRows() {
        TTable& t = dept->OpenPrgTable();
        std::vector<std::string> rows;
        for (t.First(); !t.Eof(); t.Next())
            rows.push_back(t.FieldByName("Dept Num").AsString() + " " + t.FieldByName("Price").AsString() +
                           " " + t.FieldByName("Descriptor").AsString());
        t.Close();
        return rows;
    }

    // A work file of department blocks given as hex.
    TWorkFile WorkFileOf(const std::vector<std::string>& blocks) {
        // The block count stands at the front of the file but is written after the last append. A
        // new object on the same path is returned, so the receive starts from the file and not
        // from the writer's state.
        TWorkFile wf(root / "EcrWORKFILE1.ECR");
        wf.Rewrite();
        for (const std::string& hex : blocks)
            wf.AppendBlock(HexBytes(hex));
        wf.WriteCount();
        return TWorkFile(root / "EcrWORKFILE1.ECR");
    }

    std::unique_ptr<tEcrTest100> model;
    tEcrPrgTestDept* dept = nullptr;
    tEcrPrgTestText* text = nullptr;
};

// Records a progress view's percentages.
struct ProgressLog {
    // Lives in the log and not in the view, so the percentages can still be checked after the
    // transfer has destroyed its view.
    std::vector<int> percents;
    int views = 0;
    void Install() {
        // The lambda captures this log by pointer, so the log must stay alive for as long as a
        // transfer can ask for a view.
        SetSaveProgressFactory([this](tEcrFnct&) {
            ++views;
            struct View : TProgressView {
                std::vector<int>& log;
                explicit View(std::vector<int>& l) : log(l) {}
                void SetPercent(int p) override { log.push_back(p); }
            };
            return std::make_unique<View>(percents);
        });
    }
};

TEST_F(EcrPrgTest, TheFirstOpenCreatesAndInitialisesTheFileTheSecondOnlyReopens) {
    EXPECT_EQ(dept->PrgTableFileName(), "Default.tEcrPrgTestDept.DB");
    TTable& first = dept->OpenPrgTable();
    EXPECT_TRUE(TableFileExists(ProgDir(), "Default.tEcrPrgTestDept.DB"));
    // The checked file is the one the table opens: one file for the table (beside
    // it, while it is open, only its log).
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ProgDir())) {
        const std::string name = entry.path().filename().string();
        const bool log = name.ends_with("-wal") || name.ends_with("-shm");
        // Matches on the name's beginning only, so that a second file with a different extension
        // would be counted too and break the expected total of 1.
        files += !log && name.rfind("Default.tEcrPrgTestDept", 0) == 0;
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(dept->InitTableCalls, 1);
    EXPECT_EQ(first.RecordCount(), 2) << "GetDfltNumRecs blank records";
    EXPECT_EQ(first.FieldByName("Dept Num").AsInteger(), 1) << "positioned on the first record";
    first.Close();

    TTable& second = dept->OpenPrgTable();
    // The same table object is handed out again after a close, so pointers to it stay usable
    // across opens.
    EXPECT_EQ(&second, &first);
    EXPECT_TRUE(second.Active());
    EXPECT_EQ(dept->InitTableCalls, 1);

    // A new program object on the existing file does not initialise it again.
    tEcrPrgTestDept other;
    other.OpenPrgTable();
    EXPECT_EQ(other.InitTableCalls, 0);
}

// Takes the library away by unloading it and pointing its configured path at a folder nothing here
// creates. The resulting table must look the same as otherwise: a three-character descriptor and
// two blank records.
TEST_F(EcrPrgTest, WithoutTheLibraryTheTableIsCreatedThroughTheEngine) {
    UnloadTableScanDll();
    WriteFileBytes(EngineConfigPath(), "[SYSTEM]\nDLLPath=" + (root / "nowhere").string() + "\n");
    Session().AddStandardAlias(GetDataAlias(), dataDir);
    ScriptedMessages messages;
    // Any message box raised on the way is answered with OK, so it can't stop the test.
    messages.AnswerAll(mrOk);
    TTable& t = dept->OpenPrgTable();
    EXPECT_EQ(dept->InitTableCalls, 1);
    EXPECT_EQ(t.FieldByName("Descriptor").Size(), 3);
    EXPECT_EQ(t.RecordCount(), 2);
}

// Count and block lengths are four bytes, lowest byte first. A record takes 8 bytes: two for the
// number, three for the signed price in hundredths and three for the text. Three records fill a
// block, hence 24 (18 hex) and then 8 for the fourth. A price of 1.5 becomes 150, stored as 00 15
// 0C, and -0.25 becomes 00 02 5D.
TEST_F(EcrPrgTest, TheTableIsWrittenAsBlocksOfWholeRecordsWithTheCountFirst) {
    FillDepts({{1, 1.5, "ABC"}, {2, -0.25, "D~"}, {3, 999.99, ""}, {4, 0, "X"}});
    TWorkFile wf(root / "w.ECR");
    dept->TblToWorkFile(wf, true);
    EXPECT_EQ(ToHex(ReadFileBytes(wf.Path())), ToHex(HexBytes("02 00 00 00"
                                                              "18 00 00 00"
                                                              "00 01 00 15 0C 41 42 43"
                                                              "00 02 00 02 5D 44 FD 00"
                                                              "00 03 99 99 9C 00 00 00"
                                                              "08 00 00 00"
                                                              "00 04 00 00 0C 58 00 00")));
    EXPECT_EQ(dept->BlkCnt, 2);
    EXPECT_GT(dept->LastSnt(), 0);
    EXPECT_FALSE(dept->Table()->Active()) << "the table is closed after the send";
}

// The blank default records are removed first, as they would be sent too. A send without blocks
// still counts as done: the file holds a zero count and LastSnt is set.
TEST_F(EcrPrgTest, ATableThatAnswersNoBlockGivesExactlyFourZeroBytes) {
    TTable& t = text->OpenPrgTable();
    t.EmptyTable();
    t.Close();
    TWorkFile wf(root / "w.ECR");
    text->TblToWorkFile(wf, true);
    EXPECT_EQ(ToHex(ReadFileBytes(wf.Path())), "00 00 00 00");
    EXPECT_GT(text->LastSnt(), 0);
}

TEST_F(EcrPrgTest, ARecordThatCannotBeEncodedFailsTheSendNamingTableRecordAndField) {
    // A price of 1000 is 100000 hundredths, six digits where the three-byte signed field holds
    // five. It sits in the second block, so the failure comes after a full block of three, and the
    // message must count through the table: record 5, not 2.
    FillDepts({{1, 1, "A"}, {2, 2, "B"}, {3, 3, "C"}, {4, 4, "D"}, {5, 1000, "E"}, {6, 6, "F"}});
    TWorkFile wf(root / "w.ECR");
    try {
        dept->TblToWorkFile(wf, true);
        FAIL() << "no error";
    } catch (const EPrgTransferError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("Departments"), std::string::npos) << m;
        EXPECT_NE(m.find("record 5"), std::string::npos) << m;
        EXPECT_NE(m.find("\"Price\""), std::string::npos) << m;
    }
    EXPECT_FALSE(wf.Exists()) << "no shortened work file is left to send";
    EXPECT_EQ(dept->LastSnt(), 0);
    // The block length is back at 0, so no half-built block is carried into the next transfer.
    EXPECT_EQ(dept->BlkLen, 0);
}

TEST_F(EcrPrgTest, ThreeBlocksAreDecodedWithTheMeterAt33_66And100) {
    ProgressLog progress;
    progress.Install();
    // The blocks hold 3, 1 and 1 records, which shows that the meter counts blocks: by records it
    // would read 60, 80 and 100. The percentages are cut to whole numbers, so two of three blocks
    // give 66.
    TWorkFile wf = WorkFileOf({"00 11 00 10 0C 41 41 41  00 12 00 20 0C 42 42 42  00 13 00 30 0C 43 43 43",
                               "00 14 00 40 0C 44 44 44", "00 15 01 00 0D 45 00 00"});
    dept->WorkFileToTbl(wf);
    EXPECT_EQ(dept->BufToTblCalls, 3);
    EXPECT_EQ(progress.views, 1);
    EXPECT_EQ(progress.percents, (std::vector<int>{33, 66, 100}));
    EXPECT_GT(dept->LastSvd(), 0);
    EXPECT_EQ(DeptRows(),
              (std::vector<std::string>{"11 1 AAA", "12 2 BBB", "13 3 CCC", "14 4 DDD", "15 -10 E"}));
}

// Compares with the three-block case above: the factory must not even be asked for a view, though
// the row is still stored.
TEST_F(EcrPrgTest, OneBlockShowsNoProgress) {
    ProgressLog progress;
    progress.Install();
    TWorkFile wf = WorkFileOf({"00 07 00 70 0C 47 00 00"});
    dept->WorkFileToTbl(wf);
    EXPECT_EQ(progress.views, 0);
    EXPECT_EQ(DeptRows(), (std::vector<std::string>{"7 7 G"}));
}

struct FailedReceive {
    // Serves as the test's name suffix and also selects the extra damage in the test body, so
    // "DamagedLength" has to be spelled alike in both places.
    const char* name;
    std::vector<std::string> blocks; // hex; "!" + hex writes a damaged length
    const char* error;
};

class ReceiveFailure : public EcrPrgTest, public ::testing::WithParamInterface<FailedReceive> {};

// Each case begins with a good block, so a receive that stored rows as it went would leave
// department 21 behind. The old rows must come back complete.
TEST_P(ReceiveFailure, LeavesTheOldRowsAndLastSvdAndEndsWithTheError) {
    FillDepts({{1, 1.5, "OLD"}, {2, 2.5, "OLD"}});
    ProgressLog progress;
    progress.Install();
    TWorkFile wf(root / "w.ECR");
    wf.Rewrite();
    for (const std::string& b : GetParam().blocks)
        wf.AppendBlock(HexBytes(b));
    wf.WriteCount();
    // Added behind the finished file, 00 20 00 00 reads as a length of 2000 hex, or 8192, with a
    // single data byte after it. The count in front still says 1.
    if (std::string(GetParam().name) == "DamagedLength")
        WriteFileBytes(wf.Path(), ReadFileBytes(wf.Path()) + HexBytes("00 20 00 00 41"));
    try {
        dept->WorkFileToTbl(wf);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        // The cases are told apart by message text alone; the type of the exception is not
        // checked.
        EXPECT_NE(std::string(e.what()).find(GetParam().error), std::string::npos) << e.what();
    }
    EXPECT_EQ(DeptRows(), (std::vector<std::string>{"1 1.5 OLD", "2 2.5 OLD"}));
    EXPECT_EQ(dept->LastSvd(), 0);

    // The next receive works on the same table object.
    TWorkFile good = WorkFileOf({"00 09 00 90 0C 49 00 00"});
    dept->WorkFileToTbl(good);
    EXPECT_EQ(DeptRows(), (std::vector<std::string>{"9 9 I"}));
}

// The second block of the first case has 10 bytes, one record of 8 and a rest of 2. In the second
// case both blocks are well formed but repeat department 21, so the error comes from the table's
// key and not from decoding.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ReceiveFailure,
    ::testing::Values(FailedReceive{"NotWholeRecords",
                                    {"00 21 00 10 0C 41 41 41", "00 22 00 10 0C 41 41 41 00 23"},
                                    "Block Size Mismatch, got: 10"},
                      FailedReceive{"ImpossibleValue",
                                    {"00 21 00 10 0C 41 41 41", "00 21 00 10 0C 42 42 42"},
                                    "Key violation"},
                      FailedReceive{"DamagedLength", {"00 21 00 10 0C 41 41 41"}, "length 8192"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EcrPrgTest, EveryCodecSurvivesTheTripThroughTheWorkFile) {
    TTable& t = text->OpenPrgTable();
    t.EmptyTable();
    const TDateTime day = EncodeDate(2004, 2, 29), time = EncodeTime(13, 5, 0);
    for (int line : {1, 2, 3}) {
        t.Append();
        t.FieldByName("Line").SetAsInteger(line);
        t.FieldByName("Text").SetAsString(line == 2 ? "TOTAL~" : "Line " + std::to_string(line));
        t.FieldByName("Date").SetAsDateTime(day + line);
        t.FieldByName("Time").SetAsDateTime(time);
        t.FieldByName("Bold").SetAsBoolean(line != 2);
        t.Post();
    }
    t.Close();
    TWorkFile wf(root / "w.ECR");
    text->TblToWorkFile(wf, true);
    // The table still holds the rows just sent, so a count of 3 and not 6 shows that the receive
    // replaces them.
    text->WorkFileToTbl(wf);
    TTable& back = text->OpenPrgTable();
    ASSERT_EQ(back.RecordCount(), 3);
    back.Next();
    EXPECT_EQ(back.FieldByName("Text").AsString(), "TOTAL~");
    EXPECT_EQ(back.FieldByName("Date").AsDateTime(), day + 2);
    // The date is a whole number of days and compares exactly; the time is a fraction and needs a
    // tolerance.
    EXPECT_NEAR(back.FieldByName("Time").AsDateTime(), time, 1e-9);
    EXPECT_FALSE(back.FieldByName("Bold").AsBoolean());
}

struct IdCase {
    const char* id;
    bool valid;
};

class ProgramIdRule : public ::testing::TestWithParam<IdCase> {};

TEST_P(ProgramIdRule, AcceptsFileNameCharactersAndRefusesPaths) {
    std::string why;
    EXPECT_EQ(IsValidProgramID(GetParam().id, &why), GetParam().valid) << GetParam().id;
    if (GetParam().valid) {
        EXPECT_NO_THROW(ValidateProgramID(GetParam().id));
    } else {
        EXPECT_THROW(ValidateProgramID(GetParam().id), EInvalidProgramID);
        EXPECT_NE(why.find(GetParam().id), std::string::npos) << "the message names the id: " << why;
    }
}

// The empty id is allowed. A single dot is fine, as in A-B_c.1, but two in a row are refused even
// inside a name such as x..y, where no separator makes it a path.
INSTANTIATE_TEST_SUITE_P(Ids, ProgramIdRule,
                         ::testing::Values(IdCase{"", true}, IdCase{"Default", true},
                                           IdCase{"Store 12", true}, IdCase{"A-B_c.1", true},
                                           IdCase{"../etc", false}, IdCase{"a/b", false},
                                           IdCase{"a\\b", false}, IdCase{"..", false}, IdCase{"x..y", false},
                                           IdCase{"C:x", false}, IdCase{"a*", false}));

TEST_F(EcrPrgTest, TheProgramIdNamesTheFileAndABadOneOpensNothing) {
    EXPECT_EQ(dept->ProgramID(), "Default");
    dept->SetProgramID("Store 12");
    dept->OpenPrgTable();
    EXPECT_TRUE(TableFileExists(ProgDir(), "Store 12.tEcrPrgTestDept.DB"));

    tEcrPrgTestDept bad;
    // Setting a bad id doesn't throw; the check comes when the table is opened, before any file is
    // created.
    bad.SetProgramID("../x");
    EXPECT_THROW(bad.OpenPrgTable(), EInvalidProgramID);
    // The place the file would land if the id were followed as a path out of a programming folder
    // directly below dataDir.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "x.tEcrPrgTestDept.DB"));
}

TEST_F(EcrPrgTest, MaintainWithoutItsFormSaysSoAndChangesNothing) {
    ScriptedMessages messages;
    // The message must name the form class that could not be found, and the table must be closed
    // again afterwards.
    messages.Expect("TfrmEcrPrgTestDeptGrd");
    dept->Maintain();
    EXPECT_TRUE(messages.AllAnswered());
    EXPECT_FALSE(dept->Table()->Active());

    // Called through the base class pointer: the text program has no form of its own to name and
    // answers with the general message.
    tEcrPrgTest* plain = text;
    ScriptedMessages again;
    again.Expect("Not Implemented");
    plain->Maintain();
}

TEST_F(EcrPrgTest, MaintainHandsTheFormTheOpenTableAndItsSource) {
    // The checks on the context sit inside the callback and would pass unnoticed if it never ran,
    // so the flag proves that the form was shown.
    bool shown = false;
    RegisterFakeForm("TfrmEcrPrgTestDeptGrd", [&](ui::FormContext* c, const std::string& title) {
        auto& ctx = ui::ContextAs<TEcrPrgMntContext>(c);
        EXPECT_EQ(ctx.Prg, dept);
        EXPECT_EQ(ctx.Table, dept->Table());
        EXPECT_TRUE(ctx.Table->Active());
        EXPECT_EQ(ctx.Source->DataSet(), ctx.Table);
        EXPECT_EQ(title, "Departments");
        shown = true;
        return int(mrOk);
    });
    dept->Maintain();
    EXPECT_TRUE(shown);
    // The table is open only while the form runs; Maintain closes it once the form has returned.
    EXPECT_FALSE(dept->Table()->Active());
}

// No form is registered and no answer is scripted here, so the result has to come without asking
// the user.
TEST_F(EcrPrgTest, ATableWithoutOptionDialogAnswersTrueAtOnce) {
    EXPECT_TRUE(dept->MntPrgOpts());
}

} // namespace
