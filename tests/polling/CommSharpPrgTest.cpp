// The Sharp link's log-on, status check, program receive and send and the inline
// broadcast, end to end against the register simulator with a small Sharp model,
// and the retry limits driven event by event without waiting.
#include "tests/polling/LinkFixture.h"

#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "core/framework/WorkFile.h"
#include "platform/base/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/settings/StRegIni.h"
#include "tests/sim/SharpImage.h"
#include "tests/sim/SharpSim.h"
#include "tests/support/EngineFixture.h"
#include "tests/tools/linkrun/SharpTestModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <map>
#include <tuple>

using namespace ecr;
using namespace ecr::test;
using ecr::sim::SharpSim;

namespace {

// The link with the line's CTS under the test's control.
class TTestLink : public TdmCommSharp {
public:
    int ctsOffChecks = 0; // the next checks that find CTS off
    bool ctsAlwaysOff = false;
    bool CtsOn() const override {
        // Tested before the counter, so a line that is off for good uses up none of the counted
        // checks.
        if (ctsAlwaysOff)
            return false;
        if (ctsOffChecks > 0) {
            // CtsOn is const in the base class, yet each check has to use up one count. The cast
            // is well defined because the link object itself is not const.
            --const_cast<TTestLink*>(this)->ctsOffChecks;
            return false;
        }
        return true;
    }
};

using Row = std::vector<std::string>;

// The members are public because the cases of one test receive the fixture as a PrgLinkTest&, and
// C++ does not let a derived test body reach protected members through a reference to the base.
// Link() opens the inherited link in the same way.
class PrgLinkTest : public EngineFixture<LinkTestBase<TTestLink>> {
public:
    TTestLink& Link() { return *link; }

    void SetUp() override {
        EngineFixture::SetUp();
        // The model's classes are registered before the model is made, so that its tables can be
        // found by class name afterwards.
        RegisterSharpLinkTestModel();
        machine.SetEcr(std::make_unique<tEcrSharpLinkModel>());
        link->Times().blockMs = 3500;
        // With these waits at zero the tests do not sit through them; the block time above stays
        // long enough for the simulator to answer.
        link->Times().lineCheckWaitMs = 0;
        link->Times().broadcastWaitMs = 0;
        previousDebug = SetDebugOutputHook([this](const std::string& t) { debug.push_back(t); });
        // Both flags are static and outlive a link, so one left set by an earlier test would keep
        // the next transfer from reporting its end.
        TdmCommSharp::NestedReceive = false;
        TdmCommSharp::NestedSend = false;
    }
    // The hook goes first because it refers to this fixture. The link is stopped before the
    // machine loses its model, and the simulator goes last, after the base has taken down its side
    // of the line.
    void TearDown() override {
        SetDebugOutputHook(previousDebug);
        link->StopAll();
        machine.SetEcr(nullptr);
        EngineFixture::TearDown();
        sim.reset();
    }
    // Leaves exactly one record, number 1, from which a send takes its Inline and Broadcast
    // values. The table is closed again so that the link can open it itself.
    void FillSrv(bool inlineSystem, int broadcast) {
        TTable& t = Prg<tEcrPrgSharp750Srv>().OpenPrgTable();
        t.EmptyTable();
        t.Append();
        t.FieldByName("Number").SetAsInteger(1);
        t.FieldByName("InLine System").SetAsBoolean(inlineSystem);
        t.FieldByName("Broadcast Comm").SetAsInteger(broadcast);
        t.Post();
        t.Close();
    }
    void StartSim() {
        sim = std::make_unique<SharpSim>(1);
        Bind(sim->slavePath());
        // Keeps the trace and then runs the hook waiting for that text, so a test can act at an
        // exact point of a transfer instead of after a guessed delay.
        link->OnTrace = [this](const std::string& t) {
            traces.push_back(t);
            auto it = hooks.find(t);
            if (it != hooks.end()) {
                // The hook is moved out and erased before it is called: it runs once, and it may
                // register another under the same text without that one being erased.
                auto hook = std::move(it->second);
                hooks.erase(it);
                hook();
            }
        };
    }
    // Ends at the first message to the session, so sink.posts must be cleared before a second
    // transfer; otherwise this returns at once with the old message.
    bool RunToEnd(int capMs = 20000) {
        return RunUntil([&] { return !sink.posts.empty(); }, capMs);
    }
    // Gives the model's own table object, found by the class name of T, so an option set through
    // it is the one the link sees.
    template <class T> T& Prg() {
        auto* p = dynamic_cast<T*>(machine.FEcr()->FindPrgByClass(ClassNameOf(typeid(T))));
        EXPECT_TRUE(p);
        return *p;
    }
    // Replaces the table's content. The fields name the columns and each row must hold at least as
    // many values, because r[i] is not checked. Values go in as text and the table converts them.
    void Fill(tEcrPrg& prg, const std::vector<std::string>& fields, const std::vector<Row>& rows) {
        TTable& t = prg.OpenPrgTable();
        t.EmptyTable();
        for (const Row& r : rows) {
            t.Append();
            for (std::size_t i = 0; i < fields.size(); ++i)
                t.FieldByName(fields[i]).SetAsString(r[i]);
            t.Post();
        }
        t.Close();
    }
    // Reads the records back as text in the table's own order, which need not be the order they
    // arrived in.
    std::vector<Row> Rows(tEcrPrg& prg, const std::vector<std::string>& fields) {
        TTable& t = prg.OpenPrgTable();
        std::vector<Row> rows;
        for (t.First(); !t.Eof(); t.Next()) {
            Row r;
            for (const std::string& f : fields)
                r.push_back(t.FieldByName(f).AsString());
            rows.push_back(r);
        }
        t.Close();
        return rows;
    }
    const std::vector<std::string> deptFields{"Dept Num", "Price", "Descriptor"};
    int ControlBytesSeen(char c) const {
        int n = 0;
        // Each comparison counts as 0 or 1. Kind is compared as well, so a control character
        // inside a frame is not counted.
        for (const auto& r : sim->received())
            n += r.kind == sim::SimReceived::Kind::Control && r.bytes == std::string(1, c);
        return n;
    }
    int Selections() const {
        int n = 0;
        for (const std::string& b : sim->frameBodies())
            n += b == *TdmCommSharp::SelectionBody(1);
        return n;
    }
    // The last progress line that is not empty.
    std::string LastWords() const {
        // Searches from the end, because empty lines can follow the last text; with no text at all
        // the result is empty.
        for (auto it = memo.Lines().rbegin(); it != memo.Lines().rend(); ++it)
            if (!it->empty())
                return *it;
        return {};
    }
    static bool EndsWith(const std::string& s, const std::string& tail) {
        // The size is compared first, since the subtraction would wrap round for a text shorter
        // than its tail.
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    bool HasLine(const std::string& text) const {
        for (const std::string& l : memo.Lines())
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<SharpSim> sim;
    // Keyed by the whole trace text. An entry lasts until that trace appears, so one for a trace
    // that never comes simply does not run.
    std::map<std::string, std::function<void()>> hooks;
    std::vector<std::string> debug;
    TDebugOutputHook previousDebug;
};

// Three department records in the register's image: 4 digits, 6 digits with sign, 4 characters.
const std::string kRec1 = "0001"
                          "001250"
                          "41424344";
// The last digit of the price is its sign: 00002 with D reads back as -0.02, while 00125 with 0 in
// the first record is 1.25. The descriptor is in hex, so 4546 is EF and the zeros after it are
// padding.
const std::string kRec2 = "0002"
                          "00002D"
                          "45460000";
const std::string kRec3 = "0010"
                          "999990"
                          "5A000000";

// Field widths of 2, 3 and 4 bytes make 18 hex digits a record. Three records at two to a block
// need two data blocks, which with the header makes an image of three blocks.
std::vector<std::string> DeptImage() {
    return sim::ImageBlocks(sim::HeaderBlock(0x42, 1, 3, 1, 1, {2, 3, 4}), kRec1 + kRec2 + kRec3, 18, 2);
}

// ---- Log-on and status check --------------------------------------------------------------

TEST_F(PrgLinkTest, LogOnIsTheStatusCheckReportingItsOwnEnd) {
    struct Case {
        const char* name;
        // Arranges the simulator for one case just before the log-on; where nothing is arranged,
        // the normal answer is tested.
        std::function<void(SharpSim&)> arrange;
        const char* marks;
        int message;
    } cases[] = {
        {"answered", [](SharpSim&) {}, "Ia>aPE", MpmSuccessfull},
        {"selection answered with EOT", [](SharpSim& s) { s.eotToNextSelection(); }, "IE", MpmSuccessfull},
        // A = 5 after a plain log-on: no error list even with "SharpFailPoll" on.
        {"status 5 without consolidation",
         [](SharpSim& s) {
             s.setStatus(5, 0, {3, 17});
         },
         "Ia>aPE", MpmSuccessfull},
        {"command refused", [](SharpSim& s) { s.eotToNextCommand(); }, "Ia> BAD COMMAND ", MpmFailed},
    };
    // Turned on for the whole test, so the missing error list in the status 5 case is due to there
    // having been no consolidation, not to the setting.
    OpenSettings("Sharp")->WriteBoolean("SharpFailPoll", true);
    StartSim();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Progress, messages and traces are emptied for each case, or the earlier case's end would
        // satisfy the wait and the checks.
        sink.posts.clear();
        memo.Clear();
        traces.clear();
        c.arrange(*sim);
        link->StartLogOn();
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, c.message}}));
        ASSERT_GE(memo.Lines().size(), 2u);
        EXPECT_NE(memo.Lines()[0].find(" Status Check "), std::string::npos);
        EXPECT_EQ(LastLine(), c.marks);
        EXPECT_FALSE(HasLine("INLINE ERROR"));
        EXPECT_TRUE(Traced("START_LOG_ON"));
        EXPECT_TRUE(Traced("Status_Check"));
        EXPECT_EQ(link->StatusEntryState, -1);
        // Lets the last bytes on the line pass before the next case begins.
        RunFor(50);
    }
}

TEST_F(PrgLinkTest, AfterAConsolidationStatusFiveListsTheRegistersInError) {
    OpenSettings("Sharp")->WriteBoolean("SharpFailPoll", true);
    // The names live outside the link and would be seen by later tests, hence the clearing at the
    // end.
    SharpRegisterName(2) = "000002";
    SharpRegisterName(4) = "000004";
    StartSim();
    // The list is by position: the second entry is register 2 with code 3, the fourth is register
    // 4 with code 44, and the sixteenth is register 16 with 99. Entries of 0 produce no line.
    sim->setStatus(5, 1, {0, 3, 0, 44, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99});
    std::vector<PollState> callerRuns;
    // Stands in for the consolidation that asks for the status. The check takes over the steps for
    // a while and then runs this routine again, with the state telling how it went.
    link->SetSteps(TStepRoutine("Consolidation", "Consldt-", [&] { callerRuns.push_back(link->State()); }));
    link->SetState(PollCnsldt);
    link->GetStatus();
    ASSERT_TRUE(RunUntil([&] { return !callerRuns.empty(); }));
    // Called back once, with PollFailed: a status 5 after a consolidation counts as a failure for
    // the caller, though the status block itself was read correctly.
    EXPECT_EQ(callerRuns, std::vector<PollState>{PollFailed});
    EXPECT_EQ(link->StatusA, 5);
    EXPECT_EQ(link->StatusB, 1);
    EXPECT_TRUE(HasLine(" INLINE ERROR "));
    EXPECT_TRUE(HasLine("    REGISTER: 000002    ERROR: Line Error   "));
    EXPECT_TRUE(HasLine("    REGISTER: 000004    ERROR: Open Store Error   "));
    EXPECT_TRUE(HasLine("    REGISTER:     ERROR: Unknown   ")); // register 16, no name
    // The block is still acknowledged: the simulator reads the ACK after the link wrote it.
    ASSERT_TRUE(RunUntil([&] { return ControlBytesSeen(sharp::ACK) >= 1; }));
    EXPECT_EQ(ControlBytesSeen(sharp::ACK), 1);
    ClearSharpRegisterNames();
}

TEST(RegisterErrorTextTest, CodesAndTexts) {
    // Codes with no text of their own, such as 4 between two known groups, give "Unknown"; 0 is no
    // error and gives an empty text.
    const std::pair<int, const char*> cases[] = {
        {1, "Power Off"},   {2, "Line Busy"},       {3, "Line Error"},
        {17, "Busy"},       {18, "Seq Error"},      {19, "Time Out"},
        {33, "Mem Full"},   {34, "Non Reset"},      {35, "Non Reset"},
        {36, "Type Error"}, {39, "Sign On Exists"}, {44, "Open Store Error"},
        {4, "Unknown"},     {99, "Unknown"},        {0, ""}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(TdmCommSharp::RegisterErrorText(code), text) << code;
}

// ---- Program receive and send -------------------------------------------------------------

TEST_F(PrgLinkTest, ATableIsReceivedIntoItsTableAndSentBackAsItCame) {
    StartSim();
    sim->setImage("42", "*", DeptImage());
    auto& dept = Prg<tEcrPrgSharpLinkDept>();
    // This record must be gone afterwards, since a receive replaces the table's content instead of
    // adding to it.
    Fill(dept, deptFields, {{"7", "1", "OLD"}});
    link->GetPrg(dept);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmSuccessfull}}));
    // The command is 20 for a receive, and 42 is the file code under which the image was set.
    EXPECT_EQ(sim->commands().at(0).body, "0/20-00/42/");
    EXPECT_TRUE(HasLine(" Saving Program Departments"));
    // The three P marks stand for the header and the two data blocks.
    EXPECT_TRUE(HasLine("Ia>aPPPE"));
    EXPECT_TRUE(HasLine(" Saving Program to Database Save Completed"));
    // The marks stay; the step ends with a line in words.
    EXPECT_TRUE(EndsWith(LastWords(), " Departments: 3 records received")) << LastWords();
    EXPECT_EQ(debug, std::vector<std::string>{"$ANN:Saving To Database"});
    EXPECT_TRUE(Traced("Saving_Program_Departments"));
    EXPECT_TRUE(Traced("GetPrgCmplt-PollDone"));
    EXPECT_EQ(Rows(dept, deptFields),
              (std::vector<Row>{{"1", "1.25", "ABCD"}, {"2", "-0.02", "EF"}, {"10", "999.99", "Z"}}));

    // The work file: the count, then each block whole as it came (STX to CR), digits 1, 2, 3.
    std::string expected = HexBytes("03 00 00 00");
    const std::vector<std::string> image = DeptImage();
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Block numbers in the frames begin at 1, while the image vector begins at 0.
        const std::string frame = sim::Frame(std::to_string(i + 1) + image[i]);
        const auto len = static_cast<uint32_t>(frame.size());
        // The length goes in low byte first. The two upper bytes can be fixed at zero because
        // these frames are far shorter than 65536 bytes.
        expected += std::string{static_cast<char>(len & 0xFF), static_cast<char>(len >> 8), 0, 0} + frame;
    }
    EXPECT_EQ(ToHex(ReadFileBytes(WorkFilePath(2))), ToHex(expected));

    // Sent back: the "/HDR1/" header, then the same data blocks; "Texts" follows in the
    // chain, and its own next class is not listed by the model, so the chain ends there.
    auto& texts = Prg<tEcrPrgSharpLinkText>();
    Fill(texts, {"Line", "Text"}, {{"1", "HELLO"}});
    sink.posts.clear();
    // The commands of the receive are dropped too, so downloads and status requests below are
    // counted for the send alone.
    sim->clearRecords();
    link->SndPrg(dept);
    ASSERT_TRUE(RunToEnd());
    RunFor(100);
    EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmSuccessfull}}));
    ASSERT_EQ(sim->downloads().size(), 2u);
    const sim::SimDownload& d = sim->downloads()[0];
    EXPECT_EQ(d.subCommand, "01");
    EXPECT_EQ(d.code, "42");
    EXPECT_TRUE(d.complete);
    ASSERT_EQ(d.blocks.size(), 3u);
    // Just the first 24 characters are compared, as they carry the code and the counts; the rest
    // of the header is checked by its length of 120.
    EXPECT_EQ(d.blocks[0].substr(0, 24), "/HDR1/420100030000000101");
    EXPECT_EQ(d.blocks[0].size(), 120u);
    EXPECT_EQ(d.blocks[1], image[1]);
    EXPECT_EQ(d.blocks[2], image[2]);
    EXPECT_EQ(sim->downloads()[1].code, "43");
    // Each table of the chain ends with its own line in words.
    EXPECT_TRUE(HasLine(" Departments: 3 records sent"));
    EXPECT_TRUE(EndsWith(LastWords(), " Texts: 1 record sent")) << LastWords();
    // HELLO is five bytes of text, padded with three zero bytes to the field's eight, after the
    // line number 01.
    EXPECT_EQ(sim->downloads()[1].blocks.at(1), sim::DataBlock(1, true,
                                                               "01"
                                                               "48454C4C4F000000"));
    EXPECT_TRUE(HasLine(" Sending Program Departments"));
    EXPECT_TRUE(HasLine(" Sending Program Texts"));
    EXPECT_FALSE(HasLine("RJE ")); // not an inline system
    EXPECT_TRUE(Traced("SndPrgCmplt-PollDone"));
    // The chain sends two tables but completes once, so the session gets one message and not one
    // for each table.
    EXPECT_EQ(CountTraced("SndPrgCmplt-PollDone"), 1);
    // Each send closes with the status check.
    int statusRequests = 0;
    for (const auto& c : sim->commands())
        statusRequests += c.command == "99";
    // One for each table of the chain; a text comparison adds 0 or 1 to the count.
    EXPECT_EQ(statusRequests, 2);
}

// A header whose file number ends in "1" (where a data block carries its last-block
// mark), then the register's EOT: the header never ends the receive, which fails
// for want of its data and leaves the table as it was.
TEST_F(PrgLinkTest, AHeaderAloneNeverCountsAsTheLastBlock) {
    StartSim();
    // The missing data block is noticed only by waiting, so both waits are cut short for the
    // failure to come quickly.
    link->Times().blockMs = 200;
    link->Times().nakWaitTicks = 1;
    sim->setImage("42", "*", {sim::HeaderBlock(0x01, 1, 3, 1, 1, {2, 3, 4})});
    auto& dept = Prg<tEcrPrgSharpLinkDept>();
    Fill(dept, deptFields, {{"7", "1.5", "OLD"}});
    link->GetPrg(dept);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmFailed}}));
    EXPECT_TRUE(HasLine("Ia>aP#"));
    EXPECT_FALSE(HasLine("Save Completed"));
    EXPECT_EQ(Rows(dept, deptFields), (std::vector<Row>{{"7", "1.5", "OLD"}}));
}

TEST_F(PrgLinkTest, ARefusedReceiveIsDecidedByTheStatusCheck) {
    struct Case {
        // The two status values that the register gives after refusing. They decide between a
        // skipped file, which counts as success, and a failure.
        int a, b;
        const char* outcome;
        int message;
    } cases[] = {{4, 2, " File Skipped ", MpmSuccessfull},
                 {4, 1, " File Skipped ", MpmSuccessfull},
                 {1, 10, " File Skipped ", MpmSuccessfull},
                 {3, 0, " Failed F", MpmFailed}};
    StartSim();
    auto& texts = Prg<tEcrPrgSharpLinkText>();
    // A record that must survive each case, since a refused receive has nothing to put in its
    // place.
    Fill(texts, {"Line", "Text"}, {{"5", "KEEP"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        sink.posts.clear();
        memo.Clear();
        sim->setRefusedStatus(c.a, c.b);
        link->GetPrg(texts); // no image of 0x43: refused with EOT
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, c.message}}));
        const auto& lines = memo.Lines();
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines[1], "Ia> Exception ");
        EXPECT_EQ(lines[3], "Ia>aPE  Got Status: " + std::to_string(c.a) + " " + std::to_string(c.b) + ".");
        EXPECT_EQ(lines[4], c.outcome);
        EXPECT_EQ(Rows(texts, {"Line", "Text"}), (std::vector<Row>{{"5", "KEEP"}}));
        RunFor(50);
    }
}

TEST_F(PrgLinkTest, TheFileAllocationTableIsAskedForWithCommand90AndEndsAfterItsSecondBlock) {
    StartSim();
    // Both blocks have the form of a header, and each becomes one record of the table instead of
    // announcing data that follows.
    sim->setFileAllocation({sim::HeaderBlock(0x42, 1, 3, 1, 9, {2, 3, 4}, "FAT000"),
                            sim::HeaderBlock(0x11, 2, 400, 1, 20, {8}, "FAT000")});
    auto& fat = *machine.FEcr()->FindPrgByClass("tEcrPrgSharpFileAlloc");
    link->GetPrg(fat);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(sink.posts.at(0).second, MpmSuccessfull);
    EXPECT_EQ(sim->commands().at(0).body, "0/90-00/");
    EXPECT_TRUE(link->FileAllocMode);
    // The rows come back by file number, 0x11 as 17 before 0x42 as 66, although the blocks arrived
    // the other way round.
    EXPECT_EQ(Rows(fat, {"File Number", "Records", "Max Block", "Field 00"}),
              (std::vector<Row>{{"17", "400", "20", "8"}, {"66", "3", "9", "2"}}));
}

TEST(RangeFieldTest, OptionNineGivesTheRangePadded) {
    // This test has no fixture, so it registers the classes itself before it makes a model.
    RegisterPollingLibrary();
    RegisterSharpLinkTestModel();
    TdmCommSharp link;
    tMachine machine;
    auto owned = std::make_unique<tEcrSharpLinkModel>();
    // Kept because the machine takes ownership in the next step; the pointer stays good as long as
    // the machine holds this model.
    tEcrSharpLinkModel* m = owned.get();
    machine.SetEcr(std::move(owned));
    // Working out the range field needs no line, so port, session and progress list are left null.
    link.Create(nullptr, &machine, nullptr, 1, nullptr, nullptr);
    auto* dept = m->FindPrgByClass("tEcrPrgSharpLinkDept");
    ASSERT_TRUE(dept);
    // Zero means no range. The small values 7 and FF take two hex digits; the larger ones take
    // their low seven, so 1234 becomes 0001234 and A1234567 loses its A. Zeros on the right then
    // fill each to twelve characters.
    const std::pair<int32_t, const char*> cases[] = {{0, ""},
                                                     {0x7, "070000000000"},
                                                     {0xFF, "FF0000000000"},
                                                     {0x1234, "000123400000"},
                                                     {static_cast<int32_t>(0xA1234567), "123456700000"}};
    for (const auto& [opt, range] : cases) {
        dept->SetOpt(9, opt);
        EXPECT_EQ(link.RangeField(*dept), range) << opt;
    }
}

TEST_F(PrgLinkTest, TheRangeOfOptionNineGoesInFieldFour) {
    StartSim();
    sim->setImage("42", "*", DeptImage());
    auto& dept = Prg<tEcrPrgSharpLinkDept>();
    dept.SetOpt(9, 0x1234);
    link->GetPrg(dept);
    ASSERT_TRUE(RunToEnd());
    // The two empty fields after the file code keep their slashes; without them the range would
    // stand in an earlier field.
    EXPECT_EQ(sim->commands().at(0).body, "0/20-00/42///000123400000/");
}

TEST_F(PrgLinkTest, AppendChangesOnlyAndTheDirectKeyTableUseSubCommand00) {
    // Differs from the plain department table in its name alone, so the changed sub-command shows
    // that the name is what is looked at.
    struct tChangesOnly : tEcrPrgSharpLinkDept {
        std::string PrgName() const override { return "PLU Changes Only"; }
    } changes;
    tEcrPrgSharpLinkDept plain;
    tEcrPrgSharpLinkDeptAppend append;
    tEcrPrgSharp3300DirectKey directKey;
    EXPECT_EQ(TdmCommSharp::SendSubCommand(plain), "01");
    EXPECT_EQ(TdmCommSharp::SendSubCommand(append), "00");
    EXPECT_EQ(TdmCommSharp::SendSubCommand(changes), "00");
    EXPECT_EQ(TdmCommSharp::SendSubCommand(directKey), "00");

    StartSim();
    Fill(Prg<tEcrPrgSharpLinkDeptAppend>(), deptFields, {{"1", "1", "A"}});
    Fill(Prg<tEcrPrgSharp3300DirectKey>(), {"Key"}, {{"12"}});
    // The same choice is now checked on the line, in the command itself and in what the simulator
    // recorded.
    for (tEcrPrg* prg : {static_cast<tEcrPrg*>(&Prg<tEcrPrgSharpLinkDeptAppend>()),
                         static_cast<tEcrPrg*>(&Prg<tEcrPrgSharp3300DirectKey>())}) {
        sink.posts.clear();
        sim->clearRecords();
        link->SndPrg(*prg);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(sink.posts.at(0).second, MpmSuccessfull);
        ASSERT_EQ(sim->downloads().size(), 1u);
        EXPECT_EQ(sim->downloads()[0].subCommand, "00") << prg->PrgName();
        EXPECT_EQ(sim->commands().at(0).body, "0/10-00/");
        RunFor(50);
    }
}

TEST_F(PrgLinkTest, OnAnInlineSystemTheSendEndsWithTheBroadcastBeforeTheStatusCheck) {
    StartSim();
    // An inline system with broadcast setting 0 is the combination that sends the broadcast;
    // setting 1 turns it off.
    FillSrv(true, 0);
    auto& dept = Prg<tEcrPrgSharpLinkDeptAppend>();
    Fill(dept, deptFields, {{"1", "1", "A"}, {"2", "2", "B"}, {"3", "3", "C"}});
    link->SndPrg(dept);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(sink.posts.at(0).second, MpmSuccessfull);
    EXPECT_TRUE(link->Inline);
    EXPECT_EQ(link->Broadcast, 0);
    const std::vector<std::string> bodies = sim->frameBodies();
    ASSERT_GE(bodies.size(), 4u);
    const std::string selection = *TdmCommSharp::SelectionBody(1);
    // Each command needs a selection of its own, so the broadcast and the status check show up as
    // two pairs. The broadcast must come first: a status asked for earlier could not cover it.
    EXPECT_EQ(std::vector<std::string>(bodies.end() - 4, bodies.end()),
              (std::vector<std::string>{selection, "0/31-00/0142/", selection, "0/99-00/"}));
    ASSERT_EQ(sim->remoteJobs().size(), 1u);
    EXPECT_TRUE(HasLine(" RJE "));
    EXPECT_TRUE(Traced("RJE"));
    // The broadcast runs under the report routine's prefix, which is why a send leaves a ReadRpt
    // trace.
    EXPECT_TRUE(Traced("ReadRpt-PollSntIdEnq-Msg_GotAck"));
    EXPECT_FALSE(HasLine("Programming NOT Broadcast"));
}

TEST_F(PrgLinkTest, WithBroadcastOffOrOneBlockThereIsNoBroadcast) {
    const std::tuple<int, std::vector<Row>> cases[] = {
        {1, {{"1", "1", "A"}, {"2", "2", "B"}}}, // broadcast setting 1
        {0, {}},                                 // nothing to send
    };
    StartSim();
    for (const auto& [broadcast, rows] : cases) {
        sink.posts.clear();
        sim->clearRecords();
        FillSrv(true, broadcast);
        Fill(Prg<tEcrPrgSharpLinkDeptAppend>(), deptFields, rows);
        link->SndPrg(Prg<tEcrPrgSharpLinkDeptAppend>());
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(sink.posts.at(0).second, MpmSuccessfull);
        EXPECT_TRUE(sim->remoteJobs().empty()) << broadcast;
        RunFor(50);
    }
    // The progress list is not cleared between the cases, so the line from the empty table is
    // still there after the loop.
    EXPECT_TRUE(HasLine(" No Data for: Departments Append"));
}

TEST_F(PrgLinkTest, AnEncodingErrorFailsTheSendBeforeAnythingGoesOut) {
    StartSim();
    auto& dept = Prg<tEcrPrgSharpLinkDeptAppend>();
    // The first record is good and the second fails. That nothing at all is sent shows that the
    // whole table is encoded before the line is used.
    Fill(dept, deptFields, {{"1", "1", "A"}, {"2", "123456.78", "B"}}); // six digits do not fit
    link->SndPrg(dept);
    ASSERT_TRUE(RunToEnd());
    // Gives stray bytes time to reach the simulator; the counts of zero below would otherwise be
    // checked too early.
    RunFor(100);
    EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmFailed}}));
    // The error line names the field that did not fit.
    EXPECT_TRUE(HasLine("Price"));
    EXPECT_EQ(LastLine(), "F");
    EXPECT_EQ(ControlBytesSeen(sharp::EOT), 0);
    EXPECT_TRUE(sim->frameBodies().empty());
    EXPECT_TRUE(Traced("SndPrgCmplt-PollFailed"));
}

TEST_F(PrgLinkTest, AReceiveThatFailsMidwayLeavesTheStoredTableAsItWas) {
    struct Case {
        const char* name;
        std::function<void(PrgLinkTest&)> arrange;
    } cases[] = {
        // The register falls silent after the first block.
        {"line",
         [](PrgLinkTest& t) {
             t.sim->setImage("42", "*", DeptImage());
             // Waits for the trace so that the exchange is already under way when the register
             // goes silent. The timer is shortened at the same moment, because the link would
             // otherwise wait its full block time of 3500 ms.
             t.hooks["ENABLED_TIMER"] = [&t] {
                 t.sim->setSilent(true);
                 t.Link().TmrBlock->setInterval(200);
             };
         }},
        // A header block too short to decode.
        {"decode",
         [](PrgLinkTest& t) {
             // The image is a fresh copy, so the shortened header does not reach other cases. The
             // block arrives intact, and it is the decoding that fails.
             std::vector<std::string> image = DeptImage();
             image[0] = "/HDR1/42";
             t.sim->setImage("42", "*", image);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new simulator, because the end of the loop destroys the old one; a
        // silenced register would spoil the next case.
        StartSim();
        link->Times().nakWaitTicks = 1;
        sink.posts.clear();
        auto& dept = Prg<tEcrPrgSharpLinkDept>();
        Fill(dept, deptFields, {{"7", "1.5", "OLD"}});
        // Must follow StartSim, since the case works on the simulator made there.
        c.arrange(*this);
        link->GetPrg(dept);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmFailed}}));
        EXPECT_EQ(Rows(dept, deptFields), (std::vector<Row>{{"7", "1.5", "OLD"}}));
        EXPECT_TRUE(Traced("GetPrgCmplt-PollFailed"));
        // The link is stopped before its port closes, and the simulator goes after both. The new
        // link then starts without any state from the failed receive.
        link->StopAll();
        port.Close();
        sim.reset();
        link = std::make_unique<TTestLink>();
        // A new link has its own times, so those that SetUp gave the first one do not carry over.
        link->Times().blockMs = 3500;
        link->Times().spreadMs = 0;
    }
}

TEST_F(PrgLinkTest, AStatusCheckThatFailsAfterASendStillLetsTheSendEndDone) {
    StartSim();
    Fill(Prg<tEcrPrgSharp3300DirectKey>(), {"Key"}, {{"1"}});
    // The refusal is armed only when the status check begins. Set earlier, it would hit the send's
    // own command and fail the transfer instead.
    hooks["Status_Check"] = [this] { sim->eotToNextCommand(); };
    link->SndPrg(Prg<tEcrPrgSharp3300DirectKey>());
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(sink.posts.at(0).second, MpmSuccessfull);
    // The refusal is shown in the progress list even though the session is told of success: the
    // data had already been accepted.
    EXPECT_TRUE(HasLine("Ia> BAD COMMAND E"));
}

TEST_F(PrgLinkTest, ANestedReceiveClearsItsFlagInsteadOfReporting) {
    StartSim();
    sim->setImage("42", "*", DeptImage());
    TdmCommSharp::NestedReceive = true;
    link->GetPrg(Prg<tEcrPrgSharpLinkDept>());
    // Waits for the flag and not for a message, because a nested receive posts none; its caller
    // watches the flag to learn of the end.
    ASSERT_TRUE(RunUntil([] { return !TdmCommSharp::NestedReceive; }));
    // Leaves time for a message that should not come.
    RunFor(100);
    EXPECT_TRUE(sink.posts.empty());
    EXPECT_EQ(Rows(Prg<tEcrPrgSharpLinkDept>(), {"Dept Num"}).size(), 3u);
}

TEST_F(PrgLinkTest, WhenCtsIsOffTheLineIsClosedAndReopenedFirst) {
    StartSim();
    sim->setImage("42", "*", DeptImage());
    int lightsOn = 0;
    link->OnLinesShown = [&] { ++lightsOn; };
    // One check finds CTS off and the next finds it on, so the reopened line is accepted and the
    // receive goes on.
    link->ctsOffChecks = 1;
    link->GetPrg(Prg<tEcrPrgSharpLinkDept>());
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(sink.posts.at(0).second, MpmSuccessfull);
    const auto& lines = memo.Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines[0].find(" Register Has Dropped Comm"), std::string::npos);
    EXPECT_NE(lines[1].find(" Waiting 5 Seconds"), std::string::npos);
    EXPECT_NE(lines[2].find(" Re-Establishing Comm"), std::string::npos);
    EXPECT_EQ(lines[3], "CTS: OFF  DSR: OFF  DCD: OFF"); // a pseudo-terminal has no modem lines
    // The lines are shown once, after the reopening, not for each check of CTS.
    EXPECT_EQ(lightsOn, 1);
    EXPECT_TRUE(port.isOpen());
}

// ---- Retry limits, event by event ---------------------------------------------------------

class RetryTest : public EngineFixture<LinkTestBase<TTestLink>> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterSharpLinkTestModel();
        machine.SetEcr(std::make_unique<tEcrSharpLinkModel>());
        // The link talks to a bare pseudo-terminal with no simulator behind it, so nothing answers
        // and the events come from Feed alone.
        Bind(pty.slavePath());
    }
    void TearDown() override {
        link->StopAll();
        machine.SetEcr(nullptr);
        EngineFixture::TearDown();
    }
    // Feeds events to the link until it ends (at most `cap`); counts the selection
    // frames and commands it wrote.
    void Feed(const std::function<PollMsg()>& next, int cap = 1000) {
        // The cap ends a link that would retry for ever, and the state check after Feed then
        // fails. It must exceed the longest run expected, which is 501 selections.
        for (int i = 0; i < cap && link->State() != PollFailed && link->State() != PollDone; ++i) {
            Drain();
            // Sets the message and runs the routine directly, as an arriving packet or a timer
            // would, so hundreds of timeouts pass without waiting.
            link->SetMsg(next());
            link->RunSteps();
        }
        // Picks up what the last step wrote, then lets the posted end message reach the sink.
        Drain();
        QCoreApplication::processEvents();
    }
    void Drain() {
        written += pty.ReadAvailable();
        const std::string selection = TdmCommSharp::Frame(*TdmCommSharp::SelectionBody(1));
        // Selections are taken out first, because they too run from STX to CR and the second loop
        // would count them as commands.
        for (std::size_t at; (at = written.find(selection)) != std::string::npos;) {
            ++selections;
            written.erase(at, selection.size());
        }
        for (std::size_t at; (at = written.find(sharp::STX)) != std::string::npos;) {
            const std::size_t end = written.find(sharp::CR, at);
            // A frame whose CR has not arrived stays in the buffer and is counted by a later call.
            if (end == std::string::npos)
                break;
            ++commands;
            written.erase(at, end + 1 - at);
        }
    }
    bool HasTooManyRetries() const { return memo.Text().find("Too Many Retries") != std::string::npos; }
    // One record is enough for a send to have a block to send; an empty table would end before the
    // retries tested here.
    void Fill3300() {
        TTable& t = machine.FEcr()->FindPrgByClass("tEcrPrgSharp3300DirectKey")->OpenPrgTable();
        t.EmptyTable();
        t.Append();
        t.FieldByName("Key").SetAsInteger(1);
        t.Post();
        t.Close();
    }
    TestPty pty;
    // Carries incomplete frames from one read to the next, so it is not emptied at each Drain.
    std::string written;
    int selections = 0;
    int commands = 0;
};

TEST_F(RetryTest, TheStatusCheckSelectsUpTo501TimesWithCtsOnAnd344WithCtsOff) {
    for (const bool ctsOff : {false, true}) {
        SCOPED_TRACE(ctsOff ? "CTS off" : "CTS on");
        selections = 0;
        sink.posts.clear();
        memo.Clear();
        link->ctsAlwaysOff = ctsOff;
        // Starts again on the link that has just failed, so the second round also shows that a
        // log-on resets the retry counts.
        link->StartLogOn();
        Feed([] { return TimeOut; });
        EXPECT_EQ(link->State(), PollFailed);
        // With CTS on the limit is the first selection and 500 repeats, reported as too many
        // retries. With CTS off the check gives up earlier and without that line.
        EXPECT_EQ(selections, ctsOff ? 344 : 501);
        EXPECT_EQ(HasTooManyRetries(), !ctsOff);
        EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmFailed}}));
    }
}

TEST_F(RetryTest, SelectionAndCommandRetriesOfEachTransfer) {
    struct Case {
        const char* name;
        std::function<void(TTestLink&, tEcr&)> start;
        // Numbered from 0 within a case. Where even numbers give an ACK and odd ones a refusal,
        // each selection succeeds and each command fails.
        std::function<PollMsg(int)> events; // by event number
        int selections;
        // Counts any frame that is not a selection, data blocks included. In the last case that is
        // the send command, the block and its four repeats, six in all.
        int commands;
    } cases[] = {
        {"receive, selection NAKed",
         [](TTestLink& l, tEcr& m) { l.GetPrg(*m.FindPrgByClass("tEcrPrgSharpLinkDept")); },
         [](int) { return GotNak; }, 4, 0},
        {"status, selection NAKed", [](TTestLink& l, tEcr&) { l.StartLogOn(); }, [](int) { return GotNak; },
         4, 0},
        // The command NAKed after each new selection: one retry, not an endless loop.
        {"receive, command NAKed",
         [](TTestLink& l, tEcr& m) { l.GetPrg(*m.FindPrgByClass("tEcrPrgSharpLinkDept")); },
         [](int i) { return i % 2 == 0 ? GotAck : GotNak; }, 2, 2},
        {"status, command silent", [](TTestLink& l, tEcr&) { l.StartLogOn(); },
         [](int i) { return i % 2 == 0 ? GotAck : TimeOut; }, 2, 2},
        {"send, selection silent",
         [](TTestLink& l, tEcr& m) { l.SndPrg(*m.FindPrgByClass("tEcrPrgSharp3300DirectKey")); },
         [](int) { return TimeOut; }, 4, 0},
        {"send, command NAKed",
         [](TTestLink& l, tEcr& m) { l.SndPrg(*m.FindPrgByClass("tEcrPrgSharp3300DirectKey")); },
         [](int i) { return i % 2 == 0 ? GotAck : GotNak; }, 2, 2},
        // A sent block NAKed: resent four times, then failed.
        {"send, block NAKed",
         [](TTestLink& l, tEcr& m) { l.SndPrg(*m.FindPrgByClass("tEcrPrgSharp3300DirectKey")); },
         [](int i) { return i < 2 ? GotAck : GotNak; }, 1, 6},
    };
    // Filled once for the whole table of cases, since a send reads the records without using them
    // up.
    Fill3300();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selections = commands = 0;
        sink.posts.clear();
        c.start(*link, *machine.FEcr());
        // Starts again for each case, so the first event always answers the first selection.
        int n = 0;
        Feed([&] { return c.events(n++); });
        EXPECT_EQ(link->State(), PollFailed);
        EXPECT_EQ(selections, c.selections);
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmFailed}}));
    }
}

} // namespace
