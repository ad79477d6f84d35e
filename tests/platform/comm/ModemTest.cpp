/*
 * Takes TModem through whole calls over a pseudo-terminal with a scripted modem at the far end,
 * and compares the reported events with the expected sequence. The fixture turns the callbacks
 * into texts in one list. Until turns the event loop and on each poll lets the fake modem read
 * what has arrived and answer, so without Serve nothing replies. The modem list and the length of
 * a second are static in TModem and are put back after each test. The last tests cover dial
 * strings and the device list without a call.
 */
#include "platform/comm/Modem.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/CommErrors.h"
#include "platform/comm/DataPacket.h"
#include "platform/comm/DeviceList.h"
#include "tests/platform/comm/TestPty.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace ecr {
namespace {

using test::ReadFileBytes;
using test::RunFor;
using test::RunUntil;
using test::TestPty;

// The far side of the modem's serial line: answers "OK" to the initialisation and, for
// each dial command, the next reply of its script (empty: stays silent).
struct FakeModem {
    explicit FakeModem(TestPty& p) : pty(p) {}

    TestPty& pty;
    // Indexed by the number of dial commands seen so far; a dial past the end stays unanswered,
    // like an empty entry.
    std::vector<std::string> dialReplies;
    std::vector<std::string> commands;
    // Holds the start of a command whose CR has not arrived yet, since a read may end anywhere.
    std::string partial;
    std::size_t dials = 0;

    void Serve() {
        partial += pty.ReadAvailable();
        // One read may bring several commands. Each is cut off at its CR, and the remainder waits
        // for the next call.
        for (std::size_t p; (p = partial.find('\r')) != std::string::npos;) {
            const std::string cmd = partial.substr(0, p);
            partial.erase(0, p + 1);
            // Recorded whatever it is: a command with no branch below, such as the hang-up, gets
            // no answer but can still be checked.
            commands.push_back(cmd);
            if (cmd == "ATZ") {
                // The echoed command comes ahead of the result, so TModem has to find the OK
                // behind its own text.
                pty.Write("ATZ\r\r\nOK\r\n"); // with echo
            } else if (cmd.rfind("ATDT", 0) == 0) {
                const std::string reply = dials < dialReplies.size() ? dialReplies[dials] : "";
                ++dials;
                if (!reply.empty())
                    pty.Write("\r\n" + reply + "\r\n");
            }
        }
    }
};

class ModemTest : public test::TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        // Shortens the modem's second to 20 ms, so the answer time of 2 set in the next line lasts
        // about 40 ms.
        TModem::SetSecondMs(20);
        TModem::SetModems({{"Office Modem", pty.slavePath(), 0, 9600, "ATZ", "ATDT", 2}});
        modem.setComPort(&port);
        modem.setSelectedDevice("Office Modem");
        modem.OnTapiPortOpen = [this] { events.push_back("open"); };
        modem.OnTapiPortClose = [this] { events.push_back("close"); };
        modem.OnTapiConnect = [this] { events.push_back("connect"); };
        modem.OnTapiFail = [this] { events.push_back("fail"); };
        // Recorded as the text for the status, which is how "Connected" (a status) and "connect"
        // (the callback) both end up in the list. The two flags are not checked.
        modem.OnTapiStatus = [this](bool, bool, int state, int p1, int p2) {
            events.push_back(TModem::StatusText(state, p1, p2));
        };
    }

    void TearDown() override {
        // Static settings outlive the fixture; without this, later tests in the same process would
        // run with the short second.
        TModem::SetSecondMs(1000);
        TModem::SetModems({});
        TempEnvTest::TearDown();
    }

    // Looks through the whole list, so an event recorded earlier satisfies the wait at once. A
    // test that waits for the same event again has to clear the list first.
    bool Until(const std::string& event, int capMs = 5000) {
        return RunUntil(
            [&] {
                fake.Serve();
                return std::find(events.begin(), events.end(), event) != events.end();
            },
            capMs);
    }

    // The order matters: fake binds to pty, and as members are destroyed in reverse, modem goes
    // before the port it was given.
    TestPty pty;
    TComPort port;
    TModem modem;
    FakeModem fake{pty};
    std::vector<std::string> events;
};

// There is one reply for each dial, and the last expected event doubles as the outcome to wait
// for.
struct CallCase {
    const char* name;
    int attempts;
    std::vector<std::string> replies;
    std::vector<std::string> expected;
};

// Names the case in test listings and failure messages.
void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.name;
}

class ModemCallTest : public ModemTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(ModemCallTest, DialsRedialsAndReports) {
    const CallCase& c = GetParam();
    fake.dialReplies = c.replies;
    modem.setMaxAttempts(c.attempts);
    modem.Dial("555-1234");
    const std::string outcome = c.expected.back();
    ASSERT_TRUE(Until(outcome)) << ::testing::PrintToString(events);
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(fake.commands.front(), "ATZ");
    // One dial command for each attempt, with the hyphen of "555-1234" already removed.
    EXPECT_EQ(std::count(fake.commands.begin(), fake.commands.end(), "ATDT5551234"),
              static_cast<long>(modem.attempt()));
    EXPECT_EQ(modem.connected(), outcome == "connect");
    EXPECT_TRUE(port.isOpen()); // until the call is hung up
}

// The second reply of "busy then connect" carries two results in one write, which must be reported
// as Ringing and Connected. A busy line is dialled again while attempts are left; with two of
// them, the second BUSY ends in "fail".
INSTANTIATE_TEST_SUITE_P(
    Calls, ModemCallTest,
    ::testing::Values(
        CallCase{"connect", 1, {"CONNECT 9600"}, {"open", "Dialing", "Connected", "connect"}},
        CallCase{"busy then connect",
                 2,
                 {"BUSY", "RINGING\r\n\r\nCONNECT 2400"},
                 {"open", "Dialing", "Line busy", "Disconnected: line busy", "Dialing, attempt 2", "Ringing",
                  "Connected", "connect"}},
        CallCase{"busy every time",
                 2,
                 {"BUSY", "BUSY"},
                 {"open", "Dialing", "Line busy", "Disconnected: line busy", "Dialing, attempt 2",
                  "Line busy", "Disconnected: line busy", "fail"}},
        CallCase{"no carrier", 1, {"NO CARRIER"}, {"open", "Dialing", "Disconnected: no answer", "fail"}},
        CallCase{
            "no dial tone", 1, {"NO DIALTONE"}, {"open", "Dialing", "Disconnected: no dial tone", "fail"}},
        CallCase{"silence", 1, {""}, {"open", "Dialing", "Disconnected: no answer", "fail"}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "no carrier"
        // becomes "no_carrier".
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST_F(ModemTest, AfterConnectTheLineCarriesTheLinksDataAndHangsUp) {
    fake.dialReplies = {"CONNECT 9600"};
    modem.Dial("5551234");
    ASSERT_TRUE(Until("connect"));
    TDataPacket ack;
    ack.setComPort(&port);
    // The packet is complete with its start string alone, so got holds just that byte and not the
    // OK behind it.
    ack.setStartString("\x06");
    std::string got;
    ack.OnPacket = [&](const std::string& d) { got = d; };
    ack.Enable();
    pty.Write("\x06OK\r"); // no longer taken as a modem answer
    ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
    // Gives the modem time to react to the OK, in case it still listened to the line.
    RunFor(20);
    EXPECT_EQ(got, "\x06");
    EXPECT_TRUE(modem.connected());

    // True means there was a call to hang up; the second call below returns false.
    EXPECT_TRUE(modem.CancelCall());
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(events.back(), "close");
    EXPECT_FALSE(modem.CancelCall()); // nothing left to hang up
    // A pseudo-terminal has no DTR to drop: the modem was told to hang up.
    fake.Serve();
    // The command was written before the port closed and can still be read at the far end.
    EXPECT_EQ(fake.commands.back(), "+++ATH");
}

TEST_F(ModemTest, ALostLineEndsTheCallOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> replies; // to the dial command
        const char* until;                // event after which the line goes
        std::vector<std::string> tail;    // the events after it
    };
    // Losing the line after the connect is a lost carrier without "fail"; losing it while dialling
    // is a modem error and does report "fail". Both close the port.
    const Case cases[] = {
        {"connected", {"CONNECT 9600"}, "connect", {"Disconnected: carrier lost", "close"}},
        {"dialling", {""}, "Dialing", {"Disconnected: modem error", "fail", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPty line;
        // Each case gets its own line, as closing the master ends it for good. The answer time of
        // 60 makes 1200 ms of the short seconds, so that "no answer" does not come before the
        // loss.
        TModem::SetModems({{"Office Modem", line.slavePath(), 0, 9600, "ATZ", "ATDT", 60}});
        FakeModem far{line};
        far.dialReplies = c.replies;
        events.clear();
        modem.Dial("5551234");
        // Written out because Until serves the fixture's fake modem, and this case talks to far.
        ASSERT_TRUE(RunUntil(
            [&] {
                far.Serve();
                return std::find(events.begin(), events.end(), c.until) != events.end();
            },
            5000));
        // Events up to here belong to the dialling; only those after the loss are compared with
        // the tail.
        const std::size_t before = events.size();
        line.CloseMaster();
        ASSERT_TRUE(RunUntil([&] { return events.size() >= before + c.tail.size(); }, 3000))
            << ::testing::PrintToString(events);
        // Time for a second report of the same loss to show up.
        RunFor(100);
        EXPECT_EQ(std::vector<std::string>(events.begin() + before, events.end()), c.tail);
        EXPECT_FALSE(port.isOpen());
        EXPECT_FALSE(modem.connected());
        EXPECT_FALSE(modem.calling());
        EXPECT_FALSE(modem.CancelCall()); // nothing left: no second close
        EXPECT_EQ(events.back(), "close");
    }
}

TEST_F(ModemTest, RefusedCallsRaiseAndLeaveThePortClosed) {
    modem.setSelectedDevice("Unknown Modem");
    EXPECT_THROW(modem.Dial("5551234"), EModemError);
    modem.setSelectedDevice("Office Modem");
    // The semicolon is refused before the port is opened, so there is not even an "open" event.
    EXPECT_THROW(modem.Dial("555;ATH"), EModemError);
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(events.empty());

    modem.Dial("5551234");
    // The refusal leaves the running call alone, which is why CancelCall still finds one to end.
    EXPECT_THROW(modem.Dial("5551234"), EModemError); // one call at a time
    EXPECT_TRUE(modem.CancelCall());
}

TEST_F(ModemTest, CallHistoryIsWrittenWhenSwitchedOn) {
    modem.setLogging(true);
    modem.setHistoryName(root / "APROTAPI.HIS");
    // A bare CONNECT without a line speed counts as connected too.
    fake.dialReplies = {"CONNECT"};
    modem.Dial("5551234");
    ASSERT_TRUE(Until("connect"));
    modem.CancelCall();
    const std::string his = ReadFileBytes(root / "APROTAPI.HIS");
    // Searched for rather than compared whole, so whatever else the history holds does not matter.
    EXPECT_NE(his.find("Office Modem: Dialing\n"), std::string::npos) << his;
    EXPECT_NE(his.find("Office Modem: Connected\n"), std::string::npos) << his;
}

TEST(ModemAddress, DialStringsBecomeDialableAddresses) {
    // Blanks, hyphens, parentheses and periods are dropped; comma, star, hash and plus are kept,
    // and the letters w and p become capitals.
    const std::pair<const char*, const char*> ok[] = {
        {"555-1234", "5551234"},  {"(800) 555.1234", "8005551234"}, {"9,555 1234", "9,5551234"},
        {"*70w555#", "*70W555#"}, {"+1 800 555", "+1800555"},       {"p1234", "P1234"}};
    for (const auto& [in, out] : ok)
        EXPECT_EQ(TModem::TranslateAddress(in), out) << in;
    // A CR ends a modem command, so text after it would be taken as another one. Blank input
    // leaves nothing to dial, and "T-W" has no digit.
    for (const char* bad : {"", "   ", "555;ATH", "555\rATH", "555\n", "T-W", "555A"})
        EXPECT_THROW(TModem::TranslateAddress(bad), EModemError) << bad;
}

TEST(DeviceList, DirectPortTexts) {
    EXPECT_EQ(DirectPortText(2), "Direct to COM2");
    // Reading accepts a blank before the number, although DirectPortText writes none; without a
    // number there is no value.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"Direct to COM2", 2},           {"Direct to COM12", 12},          {"Direct to COM 3", 3},
        {"Direct to COM", std::nullopt}, {"Direct to COMx", std::nullopt}, {"Office Modem", std::nullopt}};
    for (const auto& [text, number] : cases)
        EXPECT_EQ(DirectPortNumber(text), number) << text;
}

TEST(DeviceList, ModemsFirstThenSerialPortsByNumber) {
    // The second modem has no device of its own, so its path has to come from COM number 4.
    TModem::SetModems({{"Office Modem", "/dev/ttyUSB9"}, {"Back Office", "", 4}});
    const auto choices = DeviceChoices();
    // The serial ports depend on the machine, so only the two modems can be counted on.
    ASSERT_GE(choices.size(), 2u);
    EXPECT_EQ(choices[0].text, "Office Modem");
    EXPECT_EQ(choices[0].device, "/dev/ttyUSB9");
    EXPECT_FALSE(choices[0].direct);
    EXPECT_EQ(choices[1].text, "Back Office");
    EXPECT_EQ(choices[1].device, TComPort::ComDevice(4));
    // Starting from 0 requires every port number to be at least 1, and the strict comparison also
    // rules out duplicates.
    int last = 0;
    for (std::size_t i = 2; i < choices.size(); ++i) {
        EXPECT_TRUE(choices[i].direct);
        EXPECT_GT(choices[i].comNumber, last);
        last = choices[i].comNumber;
        EXPECT_EQ(choices[i].text, DirectPortText(last));
        EXPECT_EQ(TComPort::ComDevice(last), choices[i].device); // opening the entry opens its device
    }
    TModem::SetModems({});
    TComPort::ResetComDevices();
}

} // namespace
} // namespace ecr
