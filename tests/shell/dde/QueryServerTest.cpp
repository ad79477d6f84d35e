// The query server end to end: a client sends each macro over the local
// socket and the answer file is compared line by line; malformed macros,
// refused output files and injection attempts in the macro's fields.
#include "shell/dde/QueryServer.h"

#include "core/framework/AllPolls.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/objects/ObjectFile.h"
#include "platform/base/DateTime.h"
#include "platform/base/Paths.h"
#include "platform/db/Table.h"
#include "platform/dde/DdeClient.h"
#include "tests/core/framework/FrameworkFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace ecr;
using namespace ecr::test;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

namespace ecr::ddetest {

// The one table behind three of the model's mappings: the PLU list, the PLU program fields and the
// groups all read it.
class tEcrPrgDdePlu : public tEcrPrg {
public:
    std::string PrgName() const override { return "Dde PLU"; }
    TTableDef TableDefinition() const override {
        return {{},
                {{"PLU Num", pxLongInt}, {"Price Name 1", pxAlpha, 16}, {"Price 1", pxMoney}},
                {PrimaryIndex(1)}};
    }
};

// One poll fills several rows, told apart by Poll Id and Line together, so a test that adds rows
// must give each a new Line within its poll.
class tEcrRptDdeDept : public tEcrRpt {
public:
    std::string GetRptName() const override { return "Dde Departments"; }
    TTableDef TableDefinition() const override {
        return {{},
                {{"Poll Id", pxLongInt}, {"Line", pxShort}, {"Department", pxShort}, {"Amount", pxMoney}},
                {PrimaryIndex(2)}};
    }
};

// Has no table of its own: the time-keeping answer is made by the model's GetTKPoll, so only the
// class and its name are needed.
class tEcrRptDdeTime : public tEcrRpt {
public:
    std::string GetRptName() const override { return "Dde Time"; }
};

// A Sharp-made model mapping a PLU table, a department report and a
// time-keeping report. Its time-keeping answer shows the day line it was handed.
class tEcrDdeSharp : public tEcr {
public:
    tEcrDdeSharp() { CreateDeclaredFunctions(ClassOf<tEcrDdeSharp>()); }
    // These three texts are the last three fields of the machine's line in the list, as in "M1,
    // Sharp, 750, RAC2" with tabs between.
    std::string MfgName() const override { return "Sharp"; }
    std::string ModelName() const override { return "750"; }
    std::string RomName() const override { return "RAC2"; }
    void GetPLUPrgFields(TItemPrgFields& m) const override {
        // Clearing first means that whatever is not set below stays at its default. Those fields
        // show up as empty lines in the PLUPrg answer, so setting another one changes the expected
        // lines there.
        m = {};
        m.PrgClass = "tEcrPrgDdePlu";
        m.CodeField = "PLU Num";
        m.NameField = "Price Name 1";
        m.PriceFields = {"Price 1"};
        m.CodeDigits = 6;
    }
    // This class is named but not registered with the model. Available can therefore still answer
    // its name for kind 0, while a Poll of kind 0 finds no report and answers "0".
    void GetPLURptFields(TItemRptFields& m) const override { m = {"tEcrRptDdePlu"}; }
    void GetFnclRptFields(TFnclRptFields& m) const override {
        m = {"tEcrRptDdeTrans", true, 1, {"Label", "Amount", "1", "Net Sales"}};
    }
    // Groups are read from the PLU table too, so the GroupList answer has the same two rows as
    // PLUList, without the prices.
    void GetGroupPrgFields(TGroupPrgFields& m) const override {
        m = {"tEcrPrgDdePlu", "PLU Num", "Price Name 1"};
    }
    void GetGroupRptFields(TGroupRptFields& m) const override {
        m = {"tEcrRptDdeDept", "Department", "Amount"};
    }
    void GetEmplRptFields(TEmplRptFields& m) const override {
        m = {};
        m.RptClass = "tEcrRptDdeTime";
    }
    void GetTKPoll(Lines& answer, const std::string& pollId) override {
        // The list is both input and output: the day line has to be copied out before the
        // assignment below replaces it. "none" would show that the server handed over no line at
        // all, which differs from the "day 0" it gives for an unknown poll.
        const std::string day = answer.empty() ? "none" : answer.front();
        answer = {"day " + day, "poll " + pollId};
    }
};

void RegisterDdeModel() {
    // Every test's SetUp calls this, but the models are registered once for the whole process, so
    // the flag outlives the single tests.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterEcrModels({
        .prgs = {EcrClass<tEcrPrgDdePlu, tEcrPrg>()},
        .rpts = {EcrClass<tEcrRptDdeDept, tEcrRpt>(), EcrClass<tEcrRptDdeTime, tEcrRpt>()},
        .models = {{.model = EcrClass<tEcrDdeSharp, tEcr>(),
                    .prgs = {ClassOf<tEcrPrgDdePlu>()},
                    .rpts = {ClassOf<tEcrRptDdeDept>(), ClassOf<tEcrRptDdeTime>()},
                    .subClasses = {},
                    .selectLevel = -1}},
    });
}

// A main form stand-in: counts how often it is minimised.
class FakeMainForm : public QObject {
    Q_OBJECT
public:
    int minimised = 0;
public slots:
    // The form is a plain QObject and no widget, so the slot's name is what the server has to go
    // by. Q_OBJECT in a source file is also why the moc file is included at the very end.
    void showMinimized() { ++minimised; }
};

} // namespace ecr::ddetest

namespace {

using namespace ecr::ddetest;

// Each test gets a running server, a registered Sharp model and an empty answer folder. The tests
// store machines and polls directly, send a macro as a client would, and then read the answer file
// back.
class QueryServerTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The model classes are registered before any machine is built or stored, as the machines
        // in these tests carry a tEcrDdeSharp.
        RegisterDdeModel();
        RegisterMachineUnit();
        RegisterAllPolls();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without a server.
        ASSERT_TRUE(StartQueryServer(&mainForm));
        answers = dataDir / "Answers";
        fs::create_directories(answers);
        out = answers / "answer.txt";
    }
    void TearDown() override {
        // The server goes first, so that no macro can reach the polls or the machine file while
        // they are being closed; the base fixture is torn down last.
        StopQueryServer();
        // A hook set by a test refers to that test's local variables, which are gone by now, so it
        // must not stay behind for the next test.
        SetQueryServerOpenHook({});
        FreeAllPolls();
        DoneMachineUnit();
        SetEcrRptHooks({});
        FrameworkTest::TearDown();
    }

    // The machine takes over the model object. Its program id "P1" is the first part of the table
    // name "P1.tEcrPrgDdePlu.db" that the PLUPrg case expects.
    static std::unique_ptr<tMachine> NewMachine(const std::string& id, std::unique_ptr<tEcr> ecr) {
        auto m = std::make_unique<tMachine>();
        m->MachineId = id;
        m->ProgramID = "P1";
        m->SetEcr(std::move(ecr));
        return m;
    }
    static void Store(const tMachine& m) {
        tMachineFile& file = OpenMachineFile();
        file.SetCurObject(&m);
        file.Insert();
    }
    void StoreSharp(const std::string& id) { Store(*NewMachine(id, std::make_unique<tEcrDdeSharp>())); }

    // Polls of a report for a machine in the table of all polls; answers their ids.
    std::vector<int> AddPolls(const std::string& machineId, const char* rptClass, int n) {
        // This machine exists only in memory and is not stored. Polls can so be added for an id
        // such as "M2" that the machine file does not know.
        auto m = NewMachine(machineId, std::make_unique<tEcrDdeSharp>());
        std::vector<int> ids;
        for (int i = 0; i < n; ++i) {
            // The edit that follows relies on the table standing on the record just added, so
            // nothing may move the table in between.
            ids.push_back(AddAllPollsRec(*m->FEcr()->FindRptByClass(rptClass)));
            TTable& t = dmAllPolls().tblAllPolls;
            t.Edit();
            // Each poll is one day later than the one before: i = 0 gives January 2, i = 1 January
            // 3, all at 9:05. The first poll is of type X and the later ones of type Z.
            t.FieldByName("Poll Date").SetAsDateTime(EncodeDate(2024, 1, 2 + i) + EncodeTime(9, 5, 0, 0));
            t.FieldByName("Poll Type").SetAsString(i ? "Z" : "X");
            t.FieldByName("Polled Area").SetAsString("AREA 1");
            t.Post();
        }
        return ids;
    }
    int AllPollsRows() { return dmAllPolls().tblAllPolls.RecordCount(); }

    dde::TDdeOutcome Send(const std::string& macro) {
        return dde::DdeExecuteMacro(QueryServiceName(), kQbTopic, macro, 10000).outcome;
    }
    // Sends command, machine, this test's output file and argument; answers the file's lines.
    Lines Ask(const std::string& command, const std::string& machineId, const std::string& argument = "") {
        // Removing the old file proves that this command wrote the one read below, also when the
        // answer is empty: FileLines wants the file to exist.
        fs::remove(out);
        // The argument may hold a tab of its own and then becomes two fields. Poll uses this for
        // the poll id and the kind, as in "1\t7".
        EXPECT_EQ(Send(command + "\t" + machineId + "\t" + out.string() + "\t" + argument),
                  dde::TDdeOutcome::Done)
            << command;
        return FileLines();
    }
    // The output file as lines, each of which must end with CR LF.
    Lines FileLines() {
        EXPECT_TRUE(fs::exists(out));
        const std::string bytes = ReadFileBytes(out);
        Lines lines;
        size_t from = 0;
        // For the bytes "2\r\n\r\n" the first round ends at 1 and goes on from 3, the second adds
        // an empty line. An empty file thus gives no lines, while a lone CR LF gives one empty
        // line; the cases below depend on that difference.
        while (from < bytes.size()) {
            const size_t end = bytes.find("\r\n", from);
            EXPECT_NE(end, std::string::npos) << "last line without CR LF";
            // EXPECT does not leave the loop. Without the break, npos + 2 would wrap round to 1
            // and the scan would start again near the front of the file.
            if (end == std::string::npos)
                break;
            lines.push_back(bytes.substr(from, end - from));
            from = end + 2;
        }
        return lines;
    }

    // Sends MachineList into `file`; the outcome.
    dde::TDdeOutcome AnswerInto(const fs::path& file) {
        // The machine field stays empty because MachineList does not use it. The outcome is handed
        // back unchecked, so the same helper serves answers that are accepted and answers that are
        // refused.
        return Send("MachineList\t\t" + file.string() + "\t");
    }

    FakeMainForm mainForm;
    fs::path answers;
    fs::path out;
};

TEST_F(QueryServerTest, MachineListNamesEveryStoredMachineWithItsModel) {
    EXPECT_EQ(Ask("MachineList", ""), Lines{});
    // The bytes are compared as well, to show that the file is there and holds nothing.
    EXPECT_EQ(ReadFileBytes(out), "") << "no machines: an empty file";
    StoreSharp("M2");
    Store(*NewMachine("M1", std::make_unique<tEcrTest100>()));
    // M2 was stored first, yet M1 is expected first: the list goes by machine id and not by the
    // order of storing. The text in the machine field has no effect.
    EXPECT_EQ(Ask("MachineList", "ignored"),
              (Lines{"M1\tTestmaker\t100\tROM UNDEFINED", "M2\tSharp\t750\tRAC2"}));
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The argument is everything after the output file, tabs included.
struct MacroCase {
    const char* name;
    const char* command;
    const char* argument;
    Lines want;
};

class QueryServerMacroTest : public QueryServerTest, public ::testing::WithParamInterface<MacroCase> {};

TEST_P(QueryServerMacroTest, AnswerFileHoldsTheModelsLines) {
    StoreSharp("M1");
    {
        // The inner block lets go of the machine, and the table is closed at its end, before the
        // macro is sent and the server opens the same table itself.
        auto m = GetMachine("M1");
        TTable& t = m->FEcr()->FindPrgByClass("tEcrPrgDdePlu")->OpenPrgTable();
        // The first element is written out as a tuple to fix the type; the later ones are
        // converted to it from plain braces.
        for (auto [code, name, price] : {std::tuple{1, "Coffee", 12.5}, {22, "Tea", 3.0}}) {
            t.Append();
            t.FieldByName("PLU Num").SetAsInteger(code);
            t.FieldByName("Price Name 1").SetAsString(name);
            t.FieldByName("Price 1").SetAsFloat(price);
            t.Post();
        }
        t.Close();
    }
    const MacroCase& c = GetParam();
    EXPECT_EQ(Ask(c.command, "M1", c.argument), c.want);
}

// Three kinds of nothing are kept apart: an unmapped list answers "0", Available with a number
// outside 0 to 3 answers one empty line, and an unknown command or poll kind answers no line.
// Command names are matched by case, so "PluList" is unknown. The two Prg answers have 18 lines
// each, mapped or not; the twelfth is the number of code digits, 6 from the model and 13 where no
// UPC is mapped.
INSTANTIATE_TEST_SUITE_P(
    Commands, QueryServerMacroTest,
    ::testing::Values(MacroCase{"PLUList", "PLUList", "", {"2", "1\tCoffee\t12.50", "22\tTea\t3.00"}},
                      MacroCase{"UPCListUnmapped", "UPCList", "", {"0"}},
                      MacroCase{"GroupList", "GroupList", "", {"2", "1\tCoffee", "22\tTea"}},
                      MacroCase{"FnclList", "FnclList", "", {"1", "1", "Label", "Amount", "1", "Net Sales"}},
                      MacroCase{"EmplListUnmapped", "EmplList", "", {"0"}},
                      MacroCase{"AvailablePlu", "Available", "0", {"tEcrRptDdePlu"}},
                      MacroCase{"AvailableFncl", "Available", "1", {"tEcrRptDdeTrans"}},
                      MacroCase{"AvailableGroup", "Available", "2", {"tEcrRptDdeDept"}},
                      MacroCase{"AvailableTime", "Available", "3", {"tEcrRptDdeTime"}},
                      MacroCase{"AvailableNoKind", "Available", "4", {""}},
                      MacroCase{"AvailableNegative", "Available", "-1", {""}},
                      MacroCase{"AvailableHuge", "Available", "99999999999", {""}},
                      MacroCase{"PLUPrg",
                                "PLUPrg",
                                "",
                                {"OD_SHARP_DATA", "P1.tEcrPrgDdePlu.db", "PLU Num", "Price Name 1", "Price 1",
                                 "", "", "", "", "", "", "6", "", "", "", "", "", "Integer"}},
                      MacroCase{"UPCPrgUnmapped",
                                "UPCPrg",
                                "",
                                {"OD_SHARP_DATA", "", "", "", "", "", "", "", "", "", "", "13", "", "", "",
                                 "", "", "Integer"}},
                      MacroCase{"UnknownCommand", "PluList", "", {}},
                      MacroCase{"PollOfNoKind", "Poll", "1\t7", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryServerTest, PollListGivesTheCountThenFourLinesAPoll) {
    StoreSharp("M1");
    AddPolls("M1", "tEcrRptDdeDept", 3);
    // The poll of another machine and the one of another report must both be left out, so only the
    // three department polls of M1 are counted.
    AddPolls("M2", "tEcrRptDdeDept", 1);
    AddPolls("M1", "tEcrRptDdeTime", 1);
    const Lines lines = Ask("PollList", "M1", "2");
    // One line for the count and four for each of the three polls: 1 + 3 * 4 = 13.
    EXPECT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines, (Lines{"3", "1", "1/2/2024 9:05:00 AM", "X", "AREA 1", "2", "1/3/2024 9:05:00 AM", "Z",
                            "AREA 1", "3", "1/4/2024 9:05:00 AM", "Z", "AREA 1"}));
    EXPECT_EQ(Ask("PollList", "M1", "0"), Lines{"0"}) << "no polls of that kind";
    EXPECT_EQ(Ask("PollList", "M1", "9"), Lines{"0"}) << "a kind outside 0 to 3";
}

TEST_F(QueryServerTest, AnUnknownMachineLeavesTheFileEmptyAndOnlyPollListSaysSo) {
    StoreSharp("M1");
    for (const char* command : {"PLUList", "GroupList", "Available", "Poll", "PLUPrg"}) {
        // A script without expectations, made anew for each command: any message shown lands in
        // its list of seen messages and fails the check below.
        ScriptedMessages none;
        EXPECT_EQ(Ask(command, "M9", "2"), Lines{}) << command;
        EXPECT_TRUE(none.Seen().empty()) << command;
    }
    ScriptedMessages box;
    box.Expect("Machine not found");
    EXPECT_EQ(Ask("PollList", "M9", "2"), Lines{});
    EXPECT_TRUE(box.AllAnswered());
}

TEST_F(QueryServerTest, PollHandsTheDayNumberToTheSharpTimeKeepingAnswer) {
    StoreSharp("M1");
    std::vector<int> ids = AddPolls("M1", "tEcrRptDdeTime", 1);
    // The cast drops the time of day: the poll was made at 9:05, but the model is handed the whole
    // day number alone.
    const auto day = static_cast<long>(EncodeDate(2024, 1, 2));
    EXPECT_EQ(Ask("Poll", "M1", std::to_string(ids[0]) + "\t3"),
              (Lines{"day " + std::to_string(day), "poll " + std::to_string(ids[0])}));
    // An unknown poll is no error here. The day becomes 0 and the id is passed on as text, which
    // is why even an id too large for a 32-bit int comes back unchanged in the next check.
    EXPECT_EQ(Ask("Poll", "M1", "777\t3"), (Lines{"day 0", "poll 777"})) << "a poll not in the table";
    EXPECT_EQ(Ask("Poll", "M1", "99999999999\t3"), (Lines{"day 0", "poll 99999999999"}));
}

TEST_F(QueryServerTest, PollAnswersTheRowsOfOnePollByKind) {
    StoreSharp("M1");
    auto m = GetMachine("M1");
    const int id = AddPolls("M1", "tEcrRptDdeDept", 1)[0];
    TTable t;
    m->FEcr()->FindRptByClass("tEcrRptDdeDept")->OpenRptTable(t);
    // Two rows under the same poll id, told apart by Line. The table is closed afterwards, before
    // the server reads it.
    for (auto [line, dept, amount] : {std::tuple{1, 4, 10.0}, {2, 5, 2.25}}) {
        t.Append();
        t.FieldByName("Poll Id").SetAsInteger(id);
        t.FieldByName("Line").SetAsInteger(line);
        t.FieldByName("Department").SetAsInteger(dept);
        t.FieldByName("Amount").SetAsFloat(amount);
        t.Post();
    }
    t.Close();
    // The count of rows comes first, then department and amount for each row. Amounts are written
    // without padding here, 10 and 2.25, unlike the 12.50 of the PLU list.
    EXPECT_EQ(Ask("Poll", "M1", std::to_string(id) + "\t2"), (Lines{"2", "4", "10", "5", "2.25"}));
    EXPECT_EQ(Ask("Poll", "M1", std::to_string(id) + "\t0"), Lines{"0"}) << "the model has no PLU report";
}

TEST_F(QueryServerTest, FurtherMacroLinesAreIgnored) {
    StoreSharp("M1");
    fs::remove(out);
    // The second line is a whole macro of its own with another output file. The outcome and the
    // file must both be those of the first line.
    EXPECT_EQ(Send("Available\tM1\t" + out.string() + "\t2\r\nMachineList\t\t/x\t\r\n"),
              dde::TDdeOutcome::Done);
    EXPECT_EQ(FileLines(), Lines{"tEcrRptDdeDept"});
}

// Macros whose command fails: the client is refused, the application's
// handler shows the error, and the output file exists and is empty.
struct FailCase {
    const char* name;
    const char* command;
    const char* argument;
};

class QueryServerFailTest : public QueryServerTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(QueryServerFailTest, TheCommandFailsAndLeavesTheFileEmpty) {
    StoreSharp("M1");
    AddPolls("M1", "tEcrRptDdeTime", 1);
    // The file is filled beforehand to show that a failing command still replaces an older answer
    // with an empty file, so a client cannot read the old lines as new ones.
    WriteFileBytes(out, "old answer\r\n");
    ScriptedMessages box;
    box.Expect("This program has generated an error - ");
    const FailCase& c = GetParam();
    EXPECT_EQ(Send(std::string(c.command) + "\tM1\t" + out.string() + "\t" + c.argument),
              dde::TDdeOutcome::Refused);
    EXPECT_TRUE(box.AllAnswered());
    EXPECT_EQ(ReadFileBytes(out), "");
}

// The kinds and ids here are no numbers, or are missing, and that makes the command fail. A number
// out of range does not: "Available 4" is answered with an empty line. The two injection cases use
// kinds 3 and 2, so both the time-keeping and the group answers are tried.
INSTANTIATE_TEST_SUITE_P(
    Malformed, QueryServerFailTest,
    ::testing::Values(FailCase{"AvailableKindNoNumber", "Available", "two"},
                      FailCase{"AvailableKindEmpty", "Available", ""},
                      FailCase{"PollListKindNoNumber", "PollList", "x"},
                      FailCase{"PollWithoutKind", "Poll", "1"}, FailCase{"PollIdNoNumber", "Poll", "abc\t3"},
                      FailCase{"PollIdInjection", "Poll", "1 OR 1=1\t3"},
                      FailCase{"GroupPollIdInjection", "Poll", "1; DELETE FROM \"AllPolls.DB\"\t2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryServerTest, OutputFilesOutsideAFullPathAreRefusedBeforeAnythingIsWritten) {
    StoreSharp("M1");
    const fs::path sub = dataDir / "sub";
    // The folder has to exist because the checks after the loop look into it, and because several
    // of the paths lead through it.
    fs::create_directories(sub);
    const std::vector<std::string> refused = {
        "",           // fewer than three TABs leave it empty
        "answer.txt", // relative: the program's current folder
        "sub/answer.txt",
        (sub / ".." / "escaped.txt").string(),
        (sub / "." / "dot.txt").string(),
        sub.string() + "/", // a folder, no file name
        "C:\\temp\\answer.txt",
        (sub / "bad\x7Fname.txt").string(),
        (sub / "bad\x01name.txt").string(),
    };
    for (const std::string& file : refused) {
        ScriptedMessages box;
        box.Expect("This program has generated an error - Cannot create file");
        EXPECT_EQ(Send("MachineList\tM1\t" + file + "\t"), dde::TDdeOutcome::Refused) << file;
        EXPECT_TRUE(box.AllAnswered()) << file;
    }
    EXPECT_FALSE(fs::exists(dataDir / "escaped.txt"));
    // Two directory iterators are equal only at the end, so this says that the folder has no entry
    // at all.
    EXPECT_EQ(fs::directory_iterator(sub), fs::directory_iterator()) << "nothing written";

    // A macro with only a command and a machine: the output file is missing.
    ScriptedMessages box;
    box.Expect("Cannot create file");
    EXPECT_EQ(Send("MachineList\tM1"), dde::TDdeOutcome::Refused);

    // A folder that does not exist cannot be written.
    box.Expect("Cannot create file");
    EXPECT_EQ(Send("MachineList\tM1\t" + (dataDir / "none" / "a.txt").string() + "\t"),
              dde::TDdeOutcome::Refused);
}

// Answers go only into the answer folder, never onto a table or configuration
// file, never through a link; each refusal is reported and changes nothing.
TEST_F(QueryServerTest, AnswersGoOnlyIntoTheAnswerFolder) {
    StoreSharp("M1");
    AddPolls("M1", "tEcrRptDdeDept", 1);
    const fs::path allPolls = dataDir / "AllPolls.DB";
    ASSERT_TRUE(fs::exists(allPolls));
    const std::string tableBytes = ReadFileBytes(allPolls);
    const fs::path engineCfg = EngineConfigPath();
    ASSERT_TRUE(fs::exists(engineCfg));
    const std::string cfgBytes = ReadFileBytes(engineCfg);
    // The two links differ: the symbolic one can be recognised by its own type, whereas the hard
    // link is an ordinary file that shares its bytes with the table. Writing into either would
    // change the table.
    fs::create_symlink(allPolls, answers / "link.txt");
    fs::create_hard_link(allPolls, answers / "hard.txt");
    fs::create_directories(answers / "sub");
    const std::vector<fs::path> refused = {
        allPolls,                 // the table of all polls, in the data folder
        engineCfg,                // the engine configuration
        dataDir / "answer.txt",   // beside the tables
        answers / "link.txt",     // a link to a table
        answers / "hard.txt",     // a second name of a table
        answers / "sub" / "a.txt" // below the folder
    };
    for (const fs::path& file : refused) {
        ScriptedMessages box;
        box.Expect("This program has generated an error - Cannot create file");
        EXPECT_EQ(AnswerInto(file), dde::TDdeOutcome::Refused) << file;
        EXPECT_TRUE(box.AllAnswered()) << file;
    }
    EXPECT_EQ(ReadFileBytes(allPolls), tableBytes);
    EXPECT_EQ(ReadFileBytes(engineCfg), cfgBytes);
    // The table's bytes alone would not show a link that was replaced by a new file, so the link
    // itself is checked too.
    EXPECT_TRUE(fs::is_symlink(answers / "link.txt"));
    EXPECT_FALSE(fs::exists(dataDir / "answer.txt"));
    EXPECT_FALSE(fs::exists(answers / "sub" / "a.txt"));

    // The folder however it is spelt: through a link to it.
    fs::create_directory_symlink(answers, dataDir / "alias");
    EXPECT_EQ(AnswerInto(dataDir / "alias" / "via.txt"), dde::TDdeOutcome::Done);
    EXPECT_EQ(ReadFileBytes(answers / "via.txt"), "M1\tSharp\t750\tRAC2\r\n");
    // Masking with all permission bits leaves the nine read, write and execute bits. Exactly owner
    // read and write may be set, nothing for group or others.
    EXPECT_EQ(fs::status(answers / "via.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << "for the user alone";
}

// The answer folder may not be one of the program's own folders, nor lie below
// one (the default "Answers" aside), however the setting or a link reaches it:
// each answer is refused there, and the program's file at the answer's name,
// and the folder, stay as they were.
TEST_F(QueryServerTest, AnAnswerFolderThatIsOneOfTheProgramsFoldersIsRefused) {
    StoreSharp("M1");
    const fs::path outside = root / "elsewhere";
    fs::create_directories(outside);
    fs::create_directories(dataDir / "TextBkup");
    fs::create_directories(engineDir / "sub");
    // The folder is made by a function and not given as a path, because the links and settings of
    // one case must not exist before the loop has cleared away those of the case before. A null
    // victim stands for a plain answer.txt.
    struct Case {
        const char* name;
        std::function<fs::path()> arrange; // makes the folder; answers the folder the answer names
        const char* victim;                // a program's file at the answer's name
        bool refused;
    };
    // Hands the folder back just as it was passed in, so the answer names it by the same route as
    // the setting, through a link if there is one.
    const auto setting = [](const fs::path& folder) {
        OpenSettings(kQbSettingsSection)->WriteString(kQbAnswerFolderKey, folder.string());
        return folder;
    };
    const auto answersLinkedTo = [&](const fs::path& target) {
        // The real folder has to go first, since a link cannot be made where something already
        // exists.
        fs::remove_all(answers);
        fs::create_directory_symlink(target, answers);
        return answers;
    };
    const std::vector<Case> cases = {
        {"setting: the data folder", [&] { return setting(dataDir); }, "ecrpoll.lck", true},
        {"setting: the data folder, spelt with a trailing slash",
         [&] { return setting(dataDir.string() + "/"); }, "Machine.DB-shm", true},
        {"setting: below the data folder", [&] { return setting(dataDir / "TextBkup"); }, "Items.txt", true},
        {"setting: the engine folder", [&] { return setting(engineDir); }, "ipsh424.cgr", true},
        {"setting: below the engine folder", [&] { return setting(engineDir / "sub"); }, "modems.cfg", true},
        {"setting: the run-time folder", [&] { return setting(RuntimeDir()); }, "WORKFILE", true},
        {"setting: a link to the data folder",
         [&] {
             fs::create_directory_symlink(dataDir, root / "to-data");
             return setting(root / "to-data");
         },
         "AllPolls.DB-wal", true},
        {"Answers: a link to the data folder", [&] { return answersLinkedTo(dataDir); }, "Machine.DB-shm",
         true},
        {"Answers: a link below the data folder", [&] { return answersLinkedTo(dataDir / "TextBkup"); },
         "Items.cnt", true},
        {"Answers: a link to the engine folder", [&] { return answersLinkedTo(engineDir); }, "engine.cfg",
         true},
        {"Answers: a folder of its own", [&] { return answers; }, nullptr, false},
        {"setting: a folder outside", [&] { return setting(outside); }, nullptr, false},
        {"Answers: a link to a folder outside", [&] { return answersLinkedTo(outside); }, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the default before each case: no setting, no link, an empty real folder. Where
        // "Answers" is a link, remove and remove_all take away the link alone and leave the folder
        // it points to, so the data and engine folders survive.
        OpenSettings(kQbSettingsSection)->DeleteKey(kQbAnswerFolderKey);
        fs::remove(root / "to-data");
        fs::remove_all(answers);
        fs::create_directories(answers);
        const fs::path folder = c.arrange();
        const std::string name = c.victim ? c.victim : "answer.txt";
        const fs::path file = folder / name;
        std::string before = "the program's own bytes\n";
        // A file the program already has is kept and its bytes remembered; otherwise one is
        // planted. Either way something stands at the answer's name, and in the accepted cases the
        // answer has to replace it.
        if (c.victim && fs::exists(file))
            before = ReadFileBytes(file);
        else
            WriteFileBytes(file, before);
        std::vector<fs::path> listing;
        for (const auto& e : fs::directory_iterator(folder))
            listing.push_back(e.path());
        // The order of a directory listing is not fixed, so both lists are sorted before they are
        // compared. This one is taken after the planting and includes the planted file.
        std::sort(listing.begin(), listing.end());
        if (c.refused) {
            ScriptedMessages box;
            box.Expect("This program has generated an error - Cannot create file");
            EXPECT_EQ(AnswerInto(file), dde::TDdeOutcome::Refused);
            EXPECT_TRUE(box.AllAnswered());
            EXPECT_EQ(ReadFileBytes(file), before) << "the program's file is kept";
            std::vector<fs::path> after;
            for (const auto& e : fs::directory_iterator(folder))
                after.push_back(e.path());
            std::sort(after.begin(), after.end());
            EXPECT_EQ(after, listing) << "nothing made in the folder";
        } else {
            EXPECT_EQ(AnswerInto(file), dde::TDdeOutcome::Done);
            EXPECT_EQ(ReadFileBytes(file), "M1\tSharp\t750\tRAC2\r\n");
        }
    }
}

// An answer is a new file renamed into place: a file already at the name is
// replaced, never truncated or written through (whoever holds it open still
// reads its bytes), and no temporary file stays behind.
TEST_F(QueryServerTest, AnAnswerReplacesTheFileAtItsNameWithoutWritingIntoIt) {
    StoreSharp("M1");
    WriteFileBytes(out, "an earlier answer\r\n");
    // Opened before the answer is sent and read only after it. The open stream stays with the old
    // file while the name moves on to the new one.
    std::ifstream held(out, std::ios::binary);
    ASSERT_TRUE(held);
    EXPECT_EQ(AnswerInto(out), dde::TDdeOutcome::Done);
    EXPECT_EQ(ReadFileBytes(out), "M1\tSharp\t750\tRAC2\r\n");
    // The extra parentheses around the first argument keep this from being read as the declaration
    // of a function.
    std::string kept((std::istreambuf_iterator<char>(held)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "an earlier answer\r\n");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(answers))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"answer.txt"});
}

TEST_F(QueryServerTest, InjectionInTheMachineIdChangesNothing) {
    StoreSharp("M1");
    AddPolls("M1", "tEcrRptDdeDept", 2);
    const int rows = AllPollsRows();
    // Besides quotes and a second statement, the list has "%" and "M_", which would match M1 as
    // patterns, and "m1" and " M1", which a comparison that ignores case or blanks would accept.
    // Only the exact id may find the machine.
    const std::vector<std::string> ids = {
        "M1' OR '1'='1", "M1\" OR \"1\"=\"1", "M1'; DELETE FROM \"AllPolls.DB\"; --", "%", "M_", "m1", " M1"};
    for (const std::string& id : ids) {
        ScriptedMessages box;
        // One message is expected for two commands: PollList reports the unknown machine, while
        // PLUList leaves its file empty without a word.
        box.Expect("Machine not found");
        EXPECT_EQ(Ask("PollList", id, "2"), Lines{}) << id;
        EXPECT_EQ(Ask("PLUList", id), Lines{}) << id;
    }
    EXPECT_EQ(AllPollsRows(), rows);
    EXPECT_EQ(MachineIds(), Lines{"M1"});
    EXPECT_EQ(Ask("PollList", "M1", "2").front(), "2") << "the real machine still answers";
}

TEST_F(QueryServerTest, OpeningAConversationMinimisesTheMainForm) {
    StoreSharp("M1");
    Ask("MachineList", "");
    // Lets a call that is still queued for the form run before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(mainForm.minimised, 1);
    int hooked = 0;
    SetQueryServerOpenHook([&] { ++hooked; });
    Ask("MachineList", "");
    QCoreApplication::processEvents();
    EXPECT_EQ(hooked, 1);
    // With a hook set, opening a conversation calls the hook in place of minimising the form, so
    // the count stays at 1.
    EXPECT_EQ(mainForm.minimised, 1);
}

TEST_F(QueryServerTest, TheServersComponentsAndItsLifetime) {
    TQueryServer* server = QueryServer();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->parent(), &mainForm);
    EXPECT_EQ(server->ddeQBServer->objectName(), "ddeQBServer");
    EXPECT_EQ(server->ddeQBServer->Service(), QueryServiceName());
    // The service name follows the executable, here the test program, so renaming the test target
    // changes the expected text.
    EXPECT_EQ(QueryServiceName(), "test_shell_dde") << "named after the program's file";
    const dde::TDdeReply data = dde::DdeRequestData(QueryServiceName(), kQbTopic, kQbItem, 5000);
    EXPECT_EQ(data.outcome, dde::TDdeOutcome::Done);
    EXPECT_EQ(data.data, "\r\n") << "one empty line";

    // A second start answers true but makes no new server; the same pointer must come back.
    EXPECT_TRUE(StartQueryServer(&mainForm)) << "already running";
    EXPECT_EQ(QueryServer(), server);
    // Making a second server object is allowed. It is opening its service under a name already
    // taken that throws.
    TQueryServer second;
    EXPECT_THROW(second.ddeQBServer->Open(), dde::EDdeError) << "one server per service";

    StopQueryServer();
    EXPECT_EQ(QueryServer(), nullptr);
    EXPECT_EQ(Send("MachineList\t\t" + out.string() + "\t"), dde::TDdeOutcome::NoServer);
    StopQueryServer(); // nothing to stop
    // A stopped server can be started again under the same name, and the new one answers like the
    // first.
    EXPECT_TRUE(StartQueryServer(&mainForm));
    StoreSharp("M1");
    EXPECT_EQ(Ask("MachineList", ""), Lines{"M1\tSharp\t750\tRAC2"});
}

} // namespace

#include "QueryServerTest.moc"
