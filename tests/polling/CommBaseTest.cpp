// The link base: dispatch of actions, progress lines and marks, trace texts,
// the step mechanism, the session messages and the work file.
#include "tests/core/framework/FrameworkFixture.h"
#include "tests/polling/LinkFixture.h"

#include "core/framework/WorkFile.h"
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"
#include "platform/comm/CommGuard.h"
#include "polling/Actn.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ecr;
using namespace ecr::test;

namespace {

// A link whose transfers only record what they were started with.
class TRecordingLink : public TdmCommBase {
public:
    // The address is kept beside the name so that a test can tell the model's own object from an
    // equal copy.
    void GetPrg(tEcrPrg& prg) override { calls.emplace_back("GetPrg", &prg); }
    void SndPrg(tEcrPrg& prg) override { calls.emplace_back("SndPrg", &prg); }
    void ReadRpt(tEcrRpt& rpt) override { calls.emplace_back("ReadRpt", &rpt); }
    std::vector<std::pair<std::string, const tEcrFnct*>> calls;
};

// Derives straight from tActn, so it is neither a program nor a report action and reaches the
// branch of DoActn for unknown classes.
class tActnOther : public tActn {
public:
    using tActn::tActn;
};

// The link is declared last and so destroyed first, while the machine, sink and progress list
// whose addresses it was given still exist.
class DoActnTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterPollingLibrary();
        machine.MachineId = "REG1";
        machine.SetEcr(std::make_unique<tEcrTest100>());
        // No port is passed: these tests look at dispatch alone. The 4 is the slot that comes back
        // in each message to the session.
        link.Create(nullptr, &machine, nullptr, 4, &sink, &memo);
    }
    tMachine machine;
    SessionSink sink;
    TProgressLineList memo;
    TRecordingLink link;
};

// An action carries a copy of a table or report with its own options. DoActn has to find the
// model's object of the same class, move the options onto it and start the transfer with that
// object.
TEST_F(DoActnTest, EachKindStartsItsTransferOnTheModelsOwnObjectWithTheActionsOptions) {
    struct {
        const char* kind;
        const char* call;
        const char* cls;
    } cases[] = {{"tActnPrgSnd", "SndPrg", "tEcrPrgTestDept"},
                 {"tActnPrgRec", "GetPrg", "tEcrPrgTestDept"},
                 {"tActnRpt", "ReadRpt", "tEcrRptTestDaily"}};
    tEcr& ecr = *machine.FEcr();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        link.calls.clear();
        // Looked up before the action exists, so the comparison after DoActn is against the object
        // the model holds. The cast gives both branches of the conditional one pointer type.
        tEcrFnct* own = std::string(c.kind) == "tActnRpt" ? static_cast<tEcrFnct*>(ecr.FindRptByClass(c.cls))
                                                          : ecr.FindPrgByClass(c.cls);
        std::unique_ptr<tActn> a;
        if (std::string(c.kind) == "tActnRpt") {
            auto r = std::make_unique<tActnRpt>(&machine, ecr);
            r->SetActnObj(*ecr.FindRptByClass(c.cls));
            // Set on the action's copy after SetActnObj; the model's object must show these values
            // only through DoActn.
            r->Rpt()->SetOpt(5, 1);
            r->Rpt()->SetNumOpt(3, 77);
            a = std::move(r);
        } else {
            std::unique_ptr<tActnPrg> p;
            if (std::string(c.kind) == "tActnPrgSnd")
                p = std::make_unique<tActnPrgSnd>(&machine, ecr);
            else
                p = std::make_unique<tActnPrgRec>(&machine, ecr);
            p->SetActnObj(*ecr.FindPrgByClass(c.cls));
            p->Prg()->SetOpt(9, 0x1234);
            p->Prg()->SetNumOpt(3, 77);
            a = std::move(p);
        }
        // Given to each kind, but checked below for reports only, since the checks read these
        // fields from a tEcrRpt.
        a->AutoReport = 1;
        a->AutoExport = 1;
        a->AppendFile = 2;
        a->FileName = "out.txt";
        link.DoActn(*a);
        ASSERT_EQ(link.calls.size(), 1u);
        EXPECT_EQ(link.calls[0].first, c.call);
        EXPECT_EQ(link.calls[0].second, own); // the model's own object, not the action's copy
        EXPECT_EQ(own->GetNumOpt(3), 77);
        if (auto* rpt = dynamic_cast<tEcrRpt*>(own)) {
            EXPECT_EQ(rpt->GetOpt(5), 1);
            EXPECT_EQ(rpt->AutoReport, 1);
            EXPECT_EQ(rpt->AutoExport, 1);
            EXPECT_EQ(rpt->AppendFile, 2);
            EXPECT_EQ(rpt->FileName, "out.txt");
        } else {
            EXPECT_EQ(own->GetOpt(9), 0x1234);
        }
    }
    // Messages to the session are posted, so the queue has to run before an empty list means that
    // none was sent.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink.posts.empty());
}

TEST_F(DoActnTest, AnotherClassOnlyAddsItsLine) {
    // The clock is fixed at 14:07:09, which the progress line shows on a twelve-hour clock as
    // 2:07:09 PM.
    TFixedClock clock(EncodeDate(2001, 3, 5) + EncodeTime(14, 7, 9));
    tActnOther other(&machine, *machine.FEcr());
    // An unknown class starts no transfer and posts no failure; the line in the progress list is
    // its whole effect.
    link.DoActn(other);
    EXPECT_EQ(memo.Text(), "2:07:09 PM Action not implemented, [This should be an exceptions]");
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink.posts.empty());
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(DoActnTest, ATableTheModelDoesNotListFailsAtOnce) {
    tActnPrgRec a(&machine, *machine.FEcr());
    // SetPrg hands over a table directly instead of copying one from the model, which is how the
    // action comes to carry a class that DoActn cannot find there.
    a.SetPrg(std::make_unique<tEcrPrgSharpFileAlloc>());
    link.DoActn(a);
    QCoreApplication::processEvents();
    EXPECT_TRUE(link.calls.empty());
    ASSERT_EQ(sink.posts.size(), 1u);
    // The failure is posted under slot 4, as a failed transfer would be, so a session waiting for
    // this action still gets an end.
    EXPECT_EQ(sink.posts[0], std::make_pair(4, int(MpmFailed)));
}

// ---- Progress, traces, steps, messages ----------------------------------------------------

class CommBaseTest : public LinkTestBase<TdmCommBase> {
protected:
    // The far end of the line: what a test writes here arrives at the link's port once Bind has
    // opened the slave path.
    TestPty pty;
};

// With true, AddStatusLine also opens a line for the marks that follow, so "I" and "a>" join as
// "Ia>" below the text. Without it the next mark goes straight onto the text, as "Save Completed"
// does.
TEST_F(CommBaseTest, ProgressLinesCarryTheTimeAndMarksGoOnTheLastLine) {
    TFixedClock clock(EncodeDate(2001, 3, 5) + EncodeTime(9, 5, 1));
    link->Create(nullptr, &machine, nullptr, 1, &sink, &memo);
    link->AddStatusLine("Saving Program Departments", true);
    link->ShowStatusMsg("I");
    link->ShowStatusMsg("a>");
    link->AddStatusLine("Saving Program to Database ");
    link->ShowStatusMsg("Save Completed");
    EXPECT_EQ(memo.Lines(),
              (std::vector<std::string>{"9:05:01 AM Saving Program Departments", "Ia>",
                                        "9:05:01 AM Saving Program to Database Save Completed"}));
}

TEST_F(CommBaseTest, EachProgressLineShowsTheClocksSecondAsItStandsThen) {
    TFixedClock clock(EncodeDate(2001, 3, 5) + EncodeTime(23, 59, 58, 400));
    link->Create(nullptr, &machine, nullptr, 1, &sink, &memo);
    const TDateTime day = EncodeDate(2001, 3, 5);
    // Fractions are cut, not rounded: 58.999 still shows 58. A clock that goes back, or that shows
    // the same noon a day later, must give the right text too, which guards any reuse of an
    // earlier line's time.
    const std::vector<std::pair<TDateTime, std::string>> cases = {
        {day + EncodeTime(23, 59, 58, 400), "11:59:58 PM"},
        {day + EncodeTime(23, 59, 58, 999), "11:59:58 PM"},
        {day + EncodeTime(23, 59, 59, 0), "11:59:59 PM"},
        {day + EncodeTime(23, 59, 58, 0), "11:59:58 PM"}, // a clock set back
        {day + 1 + EncodeTime(0, 0, 0, 1), "12:00:00 AM"},
        {day + 1 + EncodeTime(12, 0, 0, 0), "12:00:00 PM"},
        {day + 2 + EncodeTime(12, 0, 0, 0), "12:00:00 PM"},
    };
    std::vector<std::string> expected;
    for (const auto& [at, shown] : cases) {
        clock.now = at;
        link->AddStatusLine("x");
        expected.push_back(shown + " x");
    }
    EXPECT_EQ(memo.Lines(), expected);
}

// Traces need an open port: the first call, before Open, reaches neither the hook nor the log
// file, and the file is not even created.
TEST_F(CommBaseTest, TraceTextsGoToTheLineLogOnlyWhileThePortIsOpen) {
    port.setDeviceName(pty.slavePath());
    port.setLogName(root / "APRO.LOG");
    port.setLogging(true);
    link->Create(nullptr, &machine, &port, 1, &sink, &memo);
    link->LogTrace("START_LOG_ON");
    EXPECT_TRUE(traces.empty());
    EXPECT_FALSE(std::filesystem::exists(root / "APRO.LOG"));

    port.Open();
    // The routine does nothing, because RunSteps itself writes the trace. The second argument is
    // the prefix that begins each expected text.
    link->SetSteps(TStepRoutine("send", "SndPrg-", [] {}));
    struct {
        PollState state;
        PollMsg msg;
        const char* trace;
    } runs[] = {{PollSntIdEnq, GotAck, "SndPrg-PollSntIdEnq-Msg_GotAck"},
                {PollInit, InitMsg, "SndPrg-PollInit-Msg_InitMsg"},
                {PollNextBlk, BadCrc, "SndPrg-PollNextBlk-Msg_BadCrc"},
                {PollSndNxtBlk, TimeOut, "SndPrg-PollSndNxtBlk-Msg_TimeOut"},
                {PollFailed, SentNak, "SndPrg-PollFailed-Msg_SentNak"}};
    for (const auto& r : runs) {
        // State and message are both set before RunSteps, since the trace is built from them:
        // prefix, state, then "-Msg_" and the message.
        link->SetState(r.state);
        link->SetMsg(r.msg);
        link->RunSteps();
        EXPECT_EQ(traces.back(), r.trace);
    }
    port.Close();
    // The log is read after Close, when the port has finished with the file.
    const std::string log = ReadFileBytes(root / "APRO.LOG");
    for (const auto& r : runs)
        EXPECT_NE(log.find(r.trace), std::string::npos) << r.trace;
}

TEST_F(CommBaseTest, PacketEventsStoreTheirEventAndRunTheCurrentRoutine) {
    Bind(pty.slavePath());
    std::vector<PollMsg> seen;
    link->SetSteps(TStepRoutine("rec", "GetPrg-", [&] { seen.push_back(link->Msg()); }));
    // The base module's packets start with DLE.
    link->adpAck->Enable();
    link->adpNak->Enable();
    link->adpEot->Enable();
    // The leading 06 has no DLE before it and must raise nothing; the three pairs after it give
    // one event each, so three are expected from seven bytes.
    pty.Write(HexBytes("06 10 06 10 15 10 04"));
    ASSERT_TRUE(RunUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<PollMsg>{GotAck, GotNak, GotEot}));

    // SignalEvent takes the same path as a packet, storing the message and running the routine at
    // once, so no event loop is needed before the check.
    link->SignalEvent(CommErr);
    EXPECT_EQ(seen.back(), CommErr);

    link->DetachSteps();
    link->SignalEvent(GotAck);
    // Still four: three packets and the CommErr.
    EXPECT_EQ(seen.size(), 4u); // the empty routine does nothing

    // After StopAll a matching packet runs nothing.
    link->SetSteps(TStepRoutine("rec", "GetPrg-", [&] { seen.push_back(link->Msg()); }));
    link->StopAll();
    link->adpAck->Enable();
    pty.Write(HexBytes("10 06"));
    // Nothing can be waited for when nothing should happen, so the loop runs long enough for the
    // bytes to arrive and be ignored.
    RunFor(100);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(CommBaseTest, TheBlockTimerRaisesTimeOutAndStopsWhenTheRoutineFails) {
    Bind(pty.slavePath());
    int runs = 0;
    std::vector<std::string> errors;
    // An exception from a routine that the timer started goes to this handler. It is rethrown here
    // to read its text, and the earlier handler is put back before the checks.
    TCommExceptionHandler previous = SetCommExceptionHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            errors.push_back(x.what());
        }
    });
    link->SetSteps(TStepRoutine("rec", "GetPrg-", [&] {
        ++runs;
        EXPECT_EQ(link->Msg(), TimeOut);
        // Waiting again, then failing: the timer must not fire on.
        link->TmrBlock->start();
        throw std::runtime_error("decode failed");
    }));
    link->TmrBlock->setInterval(20);
    link->TmrBlock->start();
    // 200 ms leaves room for about ten ticks of 20 ms, so a count of one shows that the timer was
    // stopped after the failure although the routine had restarted it.
    RunFor(200);
    SetCommExceptionHandler(previous);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(link->TmrBlock->isActive());
    EXPECT_EQ(errors, std::vector<std::string>{"decode failed"});
}

TEST_F(CommBaseTest, TransfersReportToTheSessionWithTheSlot) {
    link->Create(nullptr, &machine, nullptr, 17, &sink, &memo);
    link->PostToSession(MpmSuccessfull);
    link->PostToSession(MpmFailed);
    EXPECT_TRUE(sink.posts.empty()); // posted, not sent
    QCoreApplication::processEvents();
    // Each pair is slot and message number, in the order posted: 3 for success, 1 for failure.
    EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{17, 3}, {17, 1}}));
    EXPECT_EQ(int(PollSessionEventType()), QEvent::User + WM_POLLSESSION);
    EXPECT_EQ(WM_POLLSESSION, 0x590);
}

TEST_F(CommBaseTest, LineSettingsFollowTheMachine) {
    struct Model : tEcr {
        std::string name;
        std::string ModelName() const override { return name; }
    };
    // The model name alone differs between the cases, so the parity must follow from it; speed,
    // data bits and flow control stay the same.
    struct {
        const char* model;
        TParity parity;
    } cases[] = {{"Ma1535", TParity::Odd}, {"750", TParity::None}};
    for (const auto& c : cases) {
        auto m = std::make_unique<Model>();
        m->name = c.model;
        machine.SetEcr(std::move(m));
        machine.BaudRate = 19200;
        // The port is declared before the link that holds its address, so it is destroyed after
        // it.
        TComPort p;
        TdmCommBase base;
        base.Create(nullptr, &machine, &p, 1, &sink, &memo);
        EXPECT_EQ(p.baud(), 19200);
        EXPECT_EQ(p.dataBits(), 8);
        EXPECT_EQ(p.parity(), c.parity) << c.model;
        EXPECT_TRUE(p.hwFlowRts());
    }
    // The Sharp link: 7 data bits and odd parity whatever the model.
    TComPort p;
    TdmCommSharp sharp;
    sharp.Create(nullptr, &machine, &p, 1, &sink, &memo);
    EXPECT_EQ(p.dataBits(), 7);
    EXPECT_EQ(p.parity(), TParity::Odd);
    EXPECT_EQ(p.baud(), 19200);
}

// The file starts with a four-byte count, low byte first, then for each block a four-byte length
// and its bytes. Blocks of 7, 4 and 8 bytes therefore give 4 + 11 + 8 + 12 = 35 bytes.
TEST_F(CommBaseTest, WorkFileOfAReceiveHoldsTheCountAndEveryBlockWhole) {
    link->Create(nullptr, &machine, nullptr, 3, &sink, &memo);
    const std::string blocks[] = {HexBytes("02 31 41 42 34 35 0D"), HexBytes("02 32 43 0D"),
                                  HexBytes("02 33 44 45 46 30 30 0D")};
    link->SetBlock(blocks[0]);
    // Creates the file with the current block as its first, which is why the loop that appends
    // begins at 1.
    link->CreateWorkFile();
    for (int i = 1; i < 3; ++i) {
        link->SetBlock(blocks[i]);
        link->AppendBlock();
    }
    // Comes last, because the count at the head of the file is known only when the blocks are in.
    link->WriteBlockCount();
    EXPECT_EQ(link->BlockCount(), 3);
    EXPECT_EQ(link->WorkFile().Path(), WorkFilePath(3));
    EXPECT_EQ(ToHex(ReadFileBytes(WorkFilePath(3))),
              ToHex(HexBytes("03 00 00 00  07 00 00 00") + blocks[0] + HexBytes("04 00 00 00") + blocks[1] +
                    HexBytes("08 00 00 00") + blocks[2]));

    // A block longer than the buffer is not taken.
    EXPECT_FALSE(link->SetBlock(std::string(4097, 'x')));
    // A refused block also drops the one held before: the length falls from 8 to 0, so a later
    // append cannot store the old block again.
    EXPECT_EQ(link->BlockLength(), 0);
}

} // namespace
