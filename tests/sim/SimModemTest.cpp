// The simulator behind a modem: AT commands by hand, and TModem dialling it before a
// Sharp exchange on the same line.
#include "tests/sim/SharpSim.h"
#include "tests/sim/TestLink.h"

#include "platform/comm/ComPort.h"
#include "platform/comm/Modem.h"
#include "platform/comm/ModemConfig.h"
#include "tests/platform/comm/TestPty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ecr::sim {
namespace {

using ecr::test::RunFor;
using ecr::test::RunUntil;
using test::TestLink;

using test::Ack;
using test::Eot;

// Reads from the link until `text` has arrived (or the cap passed); returns all read.
std::string Await(TestLink& link, const std::string& text, int capMs = 3000) {
    std::string got;
    // Pieces are gathered across polls because a reply may arrive split. The result of RunUntil is
    // dropped: after a timeout the caller's comparison shows what did arrive.
    RunUntil(
        [&] {
            got += link.drain(5);
            return got.find(text) != std::string::npos;
        },
        capMs);
    return got;
}

TEST(SimModem, CommandModeDialEscapeAndHangUp) {
    SharpSim sim{1};
    sim.setModem(true);
    // The guard time is cut to 50 ms so that the pauses further down can be short and still lie
    // clearly on one side of it.
    sim.setGuardMs(50);
    TestLink link{sim.slavePath()};

    link.send("ATZ\r");
    EXPECT_EQ(Await(link, "OK\r\n"), "ATZ\r\r\nOK\r\n"); // echo on, as after a reset
    // This line is still echoed, because its characters go back as they arrive and E0 takes effect
    // when the CR completes it. Later replies come without echo.
    link.send("ate0 v1\r");
    EXPECT_EQ(Await(link, "OK\r\n"), "ate0 v1\r\r\nOK\r\n");
    link.send("hello\r"); // not a command: no answer
    link.send("ATDT 555-1234\r");
    EXPECT_EQ(Await(link, "CONNECT"), "\r\nCONNECT 9600\r\n");
    EXPECT_EQ(sim.dialled(), std::vector<std::string>{"555-1234"});
    EXPECT_TRUE(sim.connected());

    // The register protocol, exactly as without a modem.
    sim.setStatus(3, 0);
    ASSERT_TRUE(link.select(1));
    link.sendFrame("0/99-00/");
    ASSERT_EQ(link.next(), Ack);
    const auto frames = link.receiveAll();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], Frame("1" + StatusBlock(3, 0)));

    // "+" inside the data is data; "+++" between guard times is the escape.
    link.send("+++x");
    // The x directly behind the pluses breaks the silence an escape needs. Waiting 120 ms, more
    // than two guard times, shows that no late "OK" follows.
    EXPECT_EQ(link.drain(120), "");
    EXPECT_TRUE(sim.connected());
    // 60 ms of quiet covers the guard time in front of the pluses; the wait for "OK" provides the
    // one behind them.
    RunFor(60);
    link.send("+++");
    EXPECT_EQ(Await(link, "OK\r\n"), "\r\nOK\r\n");
    // connected() is true just while the line is online, so it turns false at the escape although
    // the call is not hung up until ATH.
    EXPECT_FALSE(sim.connected());
    link.send("ATH\r");
    EXPECT_EQ(Await(link, "OK\r\n"), "\r\nOK\r\n");
    EXPECT_EQ(sim.hangUps(), 1);
    link.send("ATO\r"); // nothing left to go back to
    EXPECT_EQ(Await(link, "NO CARRIER"), "\r\nNO CARRIER\r\n");

    link.send("ATDP9,777\r"); // and a second call
    EXPECT_EQ(Await(link, "CONNECT"), "\r\nCONNECT 9600\r\n");
    EXPECT_EQ(sim.dialled(), (std::vector<std::string>{"555-1234", "9,777"}));
    // Command lines are recorded in upper case with spaces removed, so "ate0 v1" becomes "ATE0V1".
    // "hello" is missing because it does not start with AT.
    EXPECT_EQ(sim.modemCommands(),
              (std::vector<std::string>{"ATZ", "ATE0V1", "ATDT555-1234", "ATH", "ATO", "ATDP9,777"}));
}

TEST(SimModem, ACharacterWhileDiallingAbortsTheCall) {
    SharpSim sim{1};
    sim.setModem(true);
    // Far longer than the test runs, so the call is certain to be still dialling when the
    // character arrives.
    sim.setConnectDelay(5000);
    TestLink link{sim.slavePath()};
    link.send("ATE0\rATDT123\r");
    // Reads the echo and the "OK" of ATE0 out of the way, so the later comparison sees nothing but
    // "NO CARRIER".
    Await(link, "OK\r\n");
    // Gives the dial line time to be processed. A CR that came before dialling began would not
    // abort anything.
    RunFor(30);
    link.send("\r");
    EXPECT_EQ(Await(link, "NO CARRIER"), "\r\nNO CARRIER\r\n");
    EXPECT_FALSE(sim.connected());
    EXPECT_EQ(link.drain(50), "");
}

// TModem on a port, dialling the simulator.
class SimModemCall : public ::testing::Test {
protected:
    void SetUp() override {
        // This setting belongs to the class and outlives the test, so TearDown puts back 1000.
        TModem::SetSecondMs(20);
        sim.setModem(true);
        sim.setGuardMs(10);
        sim.setConnectDelay(30);
        // Configured as the program configures it: through "modems.cfg".
        SaveModemConfig({{"Sim Modem", sim.slavePath(), 0, 9600, "ATZ", "ATDT", 5}});
        modem.setComPort(&port);
        modem.setSelectedDevice("Sim Modem");
        modem.OnTapiPortClose = [this] { events.push_back("close"); };
        modem.OnTapiConnect = [this] { events.push_back("connect"); };
        modem.OnTapiFail = [this] { events.push_back("fail"); };
        // Status texts go into the same list as the plain events, which lets a test check the
        // order of both together.
        modem.OnTapiStatus = [this](bool, bool, int state, int p1, int p2) {
            events.push_back(TModem::StatusText(state, p1, p2));
        };
    }
    void TearDown() override {
        // Ends the call while the members still exist: the callbacks write to events, which is
        // declared last and so destroyed before modem.
        modem.CancelCall();
        TModem::SetSecondMs(1000);
        TModem::SetModems({});
    }

    bool Until(const std::string& event, int capMs = 5000) {
        // Looks through the whole list, so an event that has already happened satisfies the wait
        // at once.
        return RunUntil([&] { return std::count(events.begin(), events.end(), event) > 0; }, capMs);
    }

    // What arrives on the port until `text` did.
    std::string PortUntil(const std::string& text) {
        std::string got;
        RunUntil([&] {
            got += port.GetBlock(port.InBuffUsed());
            return got.find(text) != std::string::npos;
        });
        return got;
    }

    SharpSim sim{1};
    TComPort port;
    TModem modem;
    std::vector<std::string> events;
};

TEST_F(SimModemCall, ConnectsThenTheLinkTalksToTheRegister) {
    sim.setStatus(5, 1);
    modem.Dial("(555) 123-4567");
    ASSERT_TRUE(Until("connect")) << ::testing::PrintToString(events);
    // The modem object strips the punctuation before dialling. The simulator itself would have
    // kept the hyphen, as it does with "555-1234".
    EXPECT_EQ(sim.dialled(), std::vector<std::string>{"5551234567"});
    EXPECT_EQ(sim.modemCommands(), (std::vector<std::string>{"ATZ", "ATDT5551234567"}));
    ASSERT_TRUE(sim.connected());

    // Clears what the dialling left in the buffer, because the next comparison expects the ACK and
    // nothing else.
    port.FlushInBuffer();
    port.PutString(Frame(SelectionBody(1)));
    EXPECT_EQ(PortUntil(Ack), Ack);
    port.PutString(Frame("0/99-00/"));
    EXPECT_EQ(PortUntil(Ack), Ack);
    port.PutString(Eot);
    // The frame's closing CR marks its end, so waiting for it collects the whole status reply.
    EXPECT_EQ(PortUntil("\r"), Frame("1" + StatusBlock(5, 1)));
    ASSERT_EQ(sim.commands().size(), 1u);
    EXPECT_EQ(sim.commands()[0].command, "99");

    EXPECT_TRUE(modem.CancelCall()); // no DTR on the line: the escape and ATH
    EXPECT_TRUE(RunUntil([&] { return sim.hangUps() == 1; }, 2000));
    EXPECT_FALSE(sim.connected());
    EXPECT_EQ(events.back(), "close");
}

TEST_F(SimModemCall, CallOutcomes) {
    struct Case {
        const char* name;
        std::function<void(SharpSim&)> arrange;
        int attempts;
        std::vector<std::string> expected; // status texts and events in order
    };
    // The busy count is set against the attempts: one busy call out of two leaves a second that
    // connects, while two use up both attempts and end in "fail".
    const Case cases[] = {
        {"busy once, then answered",
         [](SharpSim& s) { s.busyNextCalls(1); },
         2,
         {"Dialing", "Line busy", "Disconnected: line busy", "Dialing, attempt 2", "Connected", "connect"}},
        {"busy",
         [](SharpSim& s) { s.busyNextCalls(2); },
         2,
         {"Dialing", "Line busy", "Disconnected: line busy", "Dialing, attempt 2", "Line busy",
          "Disconnected: line busy", "fail"}},
        {"no carrier",
         [](SharpSim& s) { s.noCarrierNextCalls(1); },
         1,
         {"Dialing", "Disconnected: no answer", "fail"}},
        {"no dial tone",
         [](SharpSim& s) { s.noDialtoneNextCalls(1); },
         1,
         {"Dialing", "Disconnected: no dial tone", "fail"}},
        {"no answer",
         [](SharpSim& s) { s.noAnswerNextCalls(1); },
         1,
         {"Dialing", "Disconnected: no answer", "fail"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharpSim far{1};
        far.setModem(true);
        far.setConnectDelay(30);
        c.arrange(far);
        // Points the name selected in SetUp at this row's own simulator, so the fixture's sim
        // takes no part in these calls.
        TModem::SetModems({{"Sim Modem", far.slavePath(), 0, 9600, "ATZ", "ATDT", 5}});
        events.clear();
        modem.setMaxAttempts(c.attempts);
        modem.Dial("5551234");
        // Tests the last event because a busy call also reports "Disconnected" between attempts;
        // "connect" or "fail" is what ends the row.
        ASSERT_TRUE(RunUntil([&] {
            return !events.empty() && (events.back() == "connect" || events.back() == "fail");
        })) << ::testing::PrintToString(events);
        // Leaves time for a stray extra event, which the exact comparison would then catch.
        RunFor(50);
        EXPECT_EQ(events, c.expected);
        // One entry per attempt: the row that is busy once needs two calls and expects the number
        // twice. Unanswered calls are recorded as well.
        EXPECT_EQ(far.dialled(),
                  std::vector<std::string>(static_cast<std::size_t>(modem.attempt()), "5551234"));
        EXPECT_EQ(far.connected(), events.back() == "connect");
        // Ends the call before far goes out of scope; events this adds are cleared at the start of
        // the next row.
        modem.CancelCall();
    }
}

TEST_F(SimModemCall, TheLineDroppedAfterConnectClosesThePortOnce) {
    modem.Dial("5551234");
    ASSERT_TRUE(Until("connect"));
    sim.dropLine();
    ASSERT_TRUE(Until("close", 3000)) << ::testing::PrintToString(events);
    // A second "close" could arrive after the first one ended the wait, so the loop runs on before
    // the count.
    RunFor(100);
    EXPECT_EQ(std::count(events.begin(), events.end(), "close"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Disconnected: carrier lost"), 1);
    EXPECT_FALSE(port.isOpen());
    // The lost carrier has already ended the call, so cancelling returns false and must not report
    // another "close".
    EXPECT_FALSE(modem.CancelCall());
    EXPECT_EQ(std::count(events.begin(), events.end(), "close"), 1);
}

} // namespace
} // namespace ecr::sim
