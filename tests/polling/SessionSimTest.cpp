// Poll sessions end to end: the queue, the session and the Sharp link against the
// register simulator over a pseudo-terminal, through a "Communicate" window of the
// test's own that opens the line, binds the link and, like the program's window,
// fails the transfer at once when the line's far end goes. What each event's end
// leaves in History, in its reason and in the progress lines.
#include "tests/core/framework/FrameworkFixture.h"

#include "core/framework/AllPolls.h"
#include "core/framework/AllPollsSharp.h"
#include "core/framework/Machine.h"
#include "platform/base/DateTime.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/DataPacket.h"
#include "platform/db/Table.h"
#include "polling/Actn.h"
#include "polling/ComCtrl.h"
#include "polling/CommBase.h"
#include "polling/CommSharp.h"
#include "polling/History.h"
#include "polling/PollSession.h"
#include "polling/PollingLibrary.h"
#include "polling/ProgressLines.h"
#include "polling/Unattended.h"
#include "tests/sim/SharpImage.h"
#include "tests/sim/SharpSim.h"
#include "tests/support/EventLoop.h"
#include "tests/support/FixedClock.h"
#include "tests/tools/linkrun/SharpTestModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace ecr;
using namespace ecr::test;
using ecr::sim::SharpSim;

namespace {

// What the windows of a test share: the progress lines of all its sessions, the
// device each opening finds (the register may be another one by then), the
// reasons the sessions' log rows were closed with, and hooks on the link's traces.
struct TLine {
    std::function<std::string()> device;
    std::map<std::string, std::function<std::string()>> devices; // by machine id, before `device`
    TProgressLineList lines;
    std::vector<std::string> closeReasons;
    std::map<std::string, std::function<void()>> hooks;
    int opens = 0;
    int blockMs = 200; // the register's time for each answer
};

class TSimWindow : public TCommunicateWindow {
public:
    TSimWindow(TLine& line, tMachine& machine, int slot, QObject* owner)
        : line_(line), machine_(machine), slot_(slot), owner_(owner), first_(line.lines.Count()) {
        port_.setLogName(machine.MachineId + ".LOG");
        QObject::connect(&port_, &TComPort::deviceLost, [this] { LineLost(); });
    }
    ~TSimWindow() override {
        if (link_)
            link_->StopAll();
    }
    void OpenLink(const std::string&, const std::string&) override {
        AddStatusLine("Initiating Communications");
        if (!link_) {
            link_.reset(machine_.FEcr()->NewCommModule(nullptr));
            link_->Times().spreadMs = 0;
            link_->Times().blockMs = line_.blockMs;
            link_->Times().lineCheckWaitMs = 0;
            link_->Times().broadcastWaitMs = 0;
            link_->OnTrace = [this](const std::string& t) {
                auto it = line_.hooks.find(t);
                if (it == line_.hooks.end())
                    return;
                auto hook = std::move(it->second);
                line_.hooks.erase(it);
                hook();
            };
        }
        Open();
        link_->Create(nullptr, &machine_, &port_, slot_, owner_, &line_.lines);
        link_->StartLogOn();
    }
    void CloseLink(int, const std::string& reason) override {
        line_.closeReasons.push_back(reason);
        if (link_) {
            link_->StopAll();
            link_->DetachSteps();
        }
        port_.Close();
    }
    void AddStatusLine(const std::string& text) override { line_.lines.Add(StampedLine(text)); }
    std::string LastLine() const override {
        for (int i = line_.lines.Count() - 1; i >= first_; --i)
            if (std::string l = line_.lines.Line(i); !l.empty())
                return l;
        return {};
    }
    void FocusWindow() override {}
    void SetBusyTimer(bool enabled, int) override {
        if (enabled) // the deferral's wait is the queue's business, not this test's
            PostPollSession(owner_, slot_, MpmBusyTimeOut);
    }
    void SetNoActivityTimer(bool) override {}
    void SetCancelButtonsEnabled(bool) override {}
    TdmCommBase* Link() override { return link_.get(); }
    // As the program's window: a transfer on a lost line opens the device again first.
    void LinkDoActn(tActn& action) override {
        if (lost_) {
            try {
                Open();
                lost_ = false;
            } catch (const std::exception& e) {
                AddStatusLine(e.what());
                PostPollSession(owner_, slot_, MpmFailed);
                return;
            }
        }
        link_->DoActn(action);
    }

private:
    void Open() {
        ++line_.opens;
        const auto own = line_.devices.find(machine_.MachineId);
        port_.setDeviceName(own != line_.devices.end() ? own->second() : line_.device());
        port_.Open();
    }
    void LineLost() {
        if (lost_)
            return;
        lost_ = true;
        AddStatusLine("Line Lost: " + port_.DevicePath() + " was unplugged or closed at its far end");
        link_->StopAll();
        link_->DetachSteps();
        PostPollSession(owner_, slot_, MpmFailed);
    }

    TLine& line_;
    tMachine& machine_;
    int slot_;
    QObject* owner_;
    int first_; // this session's first line
    TComPort port_;
    std::unique_ptr<TdmCommBase> link_;
    bool lost_ = false;
};

class SessionSimTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterPollingLibrary();
        RegisterHistoryUnit();
        RegisterMachineUnit();
        RegisterSharpAllPolls();
        RegisterSharpLinkTestModel();
        TdmCommSharp::NestedReceive = false;
        TdmCommSharp::NestedSend = false;
        SetSessionTickMs(1);
        sim = std::make_unique<SharpSim>(1);
        line.device = [this] { return sim->slavePath(); };
        model = std::make_unique<tEcrSharpLinkModel>();
        tMachine m;
        m.MachineId = "REG1";
        m.MachineNumber = 1;
        m.CommPort = "Direct to COM3";
        m.BaudRate = 9600;
        m.SetEcr(std::make_unique<tEcrSharpLinkModel>());
        tMachineFile& file = OpenMachineFile();
        file.SetCurObject(&m);
        file.Insert();
        History().SetInitRetry(2);
        History().SetDefRetry(2);
        History().SetWaitTime(0);
        ctrl = std::make_unique<TfmComCtrl>();
        ctrl->InstallStartSessionHook();
        previousFactory =
            SetCommunicateFactory([this](TPollSession&, uint8_t, tMachine& m, int slot, QObject* owner) {
                return std::make_unique<TSimWindow>(line, m, slot, owner);
            });
    }
    void TearDown() override {
        ctrl.reset();
        SetCommunicateFactory(previousFactory);
        SetSessionTickMs(55);
        TDataPacket::SetTickMs(TDataPacket::kTickMs);
        FreeAllPolls();
        DoneHistory();
        DoneMachineUnit();
        CurrentActnMachineId().clear();
        model.reset();
        FrameworkTest::TearDown();
        sim.reset();
        sim2.reset();
    }

    template <class Kind> void QueueTable(const std::string& cls, const std::string& eventName) {
        Kind action(nullptr, *model);
        action.SetActnObj(*model->FindPrgByClass(cls));
        tHistoryEvent e(nullptr, &action, "Direct to COM3", "REG1", eventName, "User", false);
        History().AddPending(e);
    }
    void QueueReport(int z) {
        tEcrRpt* rpt = model->FindRptByClass("tEcrRptSharpLinkDaily");
        rpt->SetOpt(1, z);
        rpt->SetOpt(5, 0);
        rpt->SetOpt(6, z);
        tActnRpt action(nullptr, *model);
        action.SetActnObj(*rpt);
        tHistoryEvent e(nullptr, &action, "Direct to COM3", "REG1", "Calendar", "User", false);
        History().AddPending(e);
    }
    // Starts the port's events and runs the loop until none is left and the port is free.
    bool Run() {
        History().StartNextEvent("Direct to COM3");
        return RunUntil(
            [&] { return History().GetPendingList().empty() && !History().IsPortActive("Direct to COM3"); },
            60000);
    }
    struct TFinished {
        std::string name, status, reason;
    };
    std::vector<TFinished> Finished() {
        std::vector<TFinished> rows;
        tHistoryFile& file = History().HistoryFile();
        if (!file.IsEmpty() && file.First())
            do {
                const auto& e = file.CurObject<tHistoryEvent>();
                const tActn* a = e.GetActn();
                rows.push_back(
                    {a ? a->GetObjName() : std::string(), tHistory::StatusText(e.Status), e.Reason});
            } while (file.Next());
        return rows;
    }
    bool HasLine(const std::string& text) const {
        for (const std::string& l : line.lines.Lines())
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
    int CountLines(const std::string& text) const {
        int n = 0;
        for (const std::string& l : line.lines.Lines())
            n += l.find(text) != std::string::npos;
        return n;
    }
    static int Count(const SharpSim& s, const std::string& command) {
        int n = 0;
        for (const auto& c : s.commands())
            n += c.command == command;
        return n;
    }
    int AllPollsRows() {
        tEcrRpt* rpt = model->FindRptByClass("tEcrRptSharpLinkDaily");
        TTable& t = dmAllPolls().tblAllPolls;
        dmAllPolls().OpenAllPolls(rpt->DataBaseName(), rpt->TableType());
        int n = 0;
        for (t.First(); !t.Eof(); t.Next())
            ++n;
        t.Close();
        return n;
    }
    static std::vector<std::string> DeptImage() {
        // Dept Num, Price with its sign, Descriptor: three records, two a block.
        return sim::ImageBlocks(sim::HeaderBlock(0x42, 1, 3, 1, 1, {2, 3, 4}),
                                "0001001250414243440002"
                                "00002D45460000"
                                "0010"
                                "999990"
                                "5A000000",
                                18, 2);
    }
    static std::vector<std::string> ReportImage() {
        return sim::ImageBlocks(sim::HeaderBlock(0x51, 1, 3, 1, 2, {1, 9}),
                                "01000001230"
                                "02000000450",
                                11, 2);
    }

    TLine line;
    std::unique_ptr<SharpSim> sim, sim2;
    std::unique_ptr<tEcr> model;
    std::unique_ptr<TfmComCtrl> ctrl;
    TCommunicateFactory previousFactory;
};

// Save All on a register that holds one of the three tables: the other two are no
// receive, and the session says so in one line.
TEST_F(SessionSimTest, SaveAllCountsTheTablesTheRegisterDoesNotHold) {
    sim->setImage("42", "*", DeptImage());
    sim->setRefusedStatus(4, 2);
    QueueTable<tActnPrgRec>("tEcrPrgSharpLinkDept", "Save All");
    QueueTable<tActnPrgRec>("tEcrPrgSharpLinkText", "Save All");
    QueueTable<tActnPrgRec>("tEcrPrgSharp750Srv", "Save All");
    ASSERT_TRUE(Run());
    const auto rows = Finished();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].status, "Successful");
    EXPECT_EQ(rows[0].reason, "");
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(rows[i].status, "Not Held By Register") << rows[i].name;
        EXPECT_NE(rows[i].reason.find(": not held by the register, nothing received"), std::string::npos)
            << rows[i].reason;
    }
    EXPECT_TRUE(HasLine(" Departments: 3 records received"));
    EXPECT_EQ(CountLines(" 1 table received, 2 not held by the register"), 1);
    EXPECT_EQ(line.opens, 1); // one session, one line
}

// A table the register's field cannot take is refused before anything goes out:
// the event fails at once with the refusal as its reason, in the lines and the log.
TEST_F(SessionSimTest, ASendRefusedForAValueTooWideIsNotRetried) {
    tEcrPrg* dept = model->FindPrgByClass("tEcrPrgSharpLinkDept");
    TTable& t = dept->OpenPrgTable();
    t.EmptyTable();
    t.Append();
    t.FieldByName("Dept Num").SetAsInteger(1);
    t.FieldByName("Price").SetAsString("12345.67"); // seven digits for six
    t.FieldByName("Descriptor").SetAsString("AB");
    t.Post();
    t.Close();
    QueueTable<tActnPrgSnd>("tEcrPrgSharpLinkDept", "Send Programs");
    ASSERT_TRUE(Run());
    const auto rows = Finished();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, "Failed");
    EXPECT_NE(rows[0].reason.find("Price"), std::string::npos) << rows[0].reason << "\n" << line.lines.Text();
    EXPECT_EQ(rows[0].reason.find("; on retry: "), std::string::npos) << rows[0].reason;
    EXPECT_FALSE(HasLine("Retry Number"));
    EXPECT_FALSE(HasLine("Waiting for Deferred Retry"));
    EXPECT_TRUE(HasLine("Not retried: the register would refuse it again"));
    EXPECT_EQ(line.opens, 1);
    EXPECT_EQ(Count(*sim, "10"), 0);
    ASSERT_EQ(line.closeReasons.size(), 1u);
    EXPECT_EQ(line.closeReasons[0], rows[0].reason);
}

// The report is stored and the line drops after its remote job; the register is
// back for the retry. Polling it again would store a second report for the period.
TEST_F(SessionSimTest, AReportStoredBeforeTheLineDroppedIsNotPolledAgain) {
    sim->setImage("51", "*", ReportImage());
    sim2 = std::make_unique<SharpSim>(1);
    sim2->setImage("51", "*", ReportImage());
    line.hooks["RptRje-PollSntCmnd-Msg_GotAck"] = [this] {
        sim->dropLine();
        line.device = [this] { return sim2->slavePath(); };
    };
    QueueReport(1);
    ASSERT_TRUE(Run());
    ASSERT_EQ(sim->remoteJobs().size(), 1u);
    EXPECT_EQ(AllPollsRows(), 1);
    EXPECT_EQ(Count(*sim2, "20"), 0);
    const auto rows = Finished();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, "Stored, Reset Not Confirmed");
    EXPECT_NE(rows[0].reason.find("Line Lost: "), std::string::npos) << rows[0].reason;
    EXPECT_TRUE(HasLine("Daily Report: report stored"));
    EXPECT_TRUE(HasLine("The report is stored; the register's reset was not confirmed"));
    EXPECT_FALSE(HasLine("Retry Number"));
}

// A register silent on the first try and gone on the retry: the reason keeps the
// first failure in words, the retry's own beside it.
TEST_F(SessionSimTest, AFailureAfterARetryKeepsTheFirstReasonInWords) {
    History().SetInitRetry(1);
    line.blockMs = 2; // 500 selections unanswered
    sim->setSilent(true);
    int tries = 0;
    line.device = [this, &tries] {
        if (++tries == 1)
            return sim->slavePath();
        return std::string("/dev/pts/ecrpoll-gone");
    };
    QueueReport(0);
    ASSERT_TRUE(Run());
    const auto rows = Finished();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, "Failed");
    const std::string& r = rows[0].reason;
    const std::size_t retry = r.find("; on retry: ");
    ASSERT_NE(retry, std::string::npos) << r;
    EXPECT_NE(r.substr(0, retry).find("No answer from machine 1 on COM3 after "), std::string::npos) << r;
    EXPECT_NE(r.substr(retry).find("/dev/pts/ecrpoll-gone"), std::string::npos) << r;
    EXPECT_TRUE(HasLine("No answer from machine 1 on COM3, trying again (1 of "));
}

// Z reads of two registers at once: each one's Z counters pre-read (refused: not held)
// ends its own, so each stores its report and resets its register, whichever pre-read
// ends first.
TEST_F(SessionSimTest, ZReadsOnTwoPortsAtOnceEachStoreTheirReportAndReset) {
    sim2 = std::make_unique<SharpSim>(1);
    for (SharpSim* s : {sim.get(), sim2.get()}) {
        s->setImage("51", "*", ReportImage());
        s->setRefusedStatus(4, 2);
    }
    {
        tMachine m;
        m.MachineId = "REG2";
        m.MachineNumber = 1;
        m.CommPort = "Direct to COM4";
        m.BaudRate = 9600;
        m.SetEcr(std::make_unique<tEcrSharpLinkModel>());
        tMachineFile& file = OpenMachineFile();
        file.SetCurObject(&m);
        file.Insert();
    }
    line.devices["REG2"] = [this] { return sim2->slavePath(); };
    const std::vector<std::pair<std::string, std::string>> polls = {{"REG1", "Direct to COM3"},
                                                                    {"REG2", "Direct to COM4"}};
    for (const auto& [machine, port] : polls) {
        tEcrRpt* rpt = model->FindRptByClass("tEcrRptSharpLinkDaily");
        rpt->SetOpt(1, 0);
        rpt->SetOpt(5, 1);
        rpt->SetOpt(6, 0);
        tActnRpt action(nullptr, *model);
        action.SetActnObj(*rpt);
        tHistoryEvent e(nullptr, &action, port, machine, "Calendar", "User", false);
        History().AddPending(e);
    }
    // The second starts while the first one's register holds its answers in the Z
    // counters' read; the first one's read ends while the second one's runs.
    bool second = false;
    const std::string selected = "GetPrg-PollSntIdEnq-Msg_GotAck";
    line.hooks[selected] = [&] {
        sim->holdAnswers(true);
        line.hooks[selected] = [&] {
            second = true;
            sim->holdAnswers(false);
        };
        History().StartNextEvent("Direct to COM4");
    };
    History().StartNextEvent("Direct to COM3");
    ASSERT_TRUE(RunUntil(
        [&] {
            return History().GetPendingList().empty() && !History().IsPortActive("Direct to COM3") &&
                   !History().IsPortActive("Direct to COM4");
        },
        60000));
    ASSERT_TRUE(second);
    EXPECT_EQ(sim->remoteJobs().size(), 1u);
    EXPECT_EQ(sim2->remoteJobs().size(), 1u);
    EXPECT_EQ(AllPollsRows(), 2);
    const auto rows = Finished();
    ASSERT_EQ(rows.size(), 2u);
    for (const TFinished& r : rows)
        EXPECT_EQ(r.status, "Successful") << r.reason;
    EXPECT_EQ(CountLines("Daily Report: remote job done"), 2);
}

} // namespace
