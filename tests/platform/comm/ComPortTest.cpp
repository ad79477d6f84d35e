#include "platform/comm/ComPort.h"
#include "platform/comm/CommErrors.h"
#include "platform/comm/CommGuard.h"
#include "tests/platform/comm/TestPty.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace ecr {
namespace {

using test::HexBytes;
using test::ReadFileBytes;
using test::RunUntil;
using test::TestPty;
using test::WriteFileBytes;

class ComPortTest : public test::TempEnvTest {
protected:
    void OpenOnPty() {
        port.setDeviceName(pty.slavePath());
        port.Open();
        ASSERT_TRUE(port.isOpen());
    }

    TestPty pty;
    TComPort port;
};

TEST_F(ComPortTest, EveryByteValueGoesOutUnchanged) {
    OpenOnPty();
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    port.PutString(all);
    port.PutChar('\r');
    EXPECT_EQ(test::ToHex(pty.ReadCount(257)), test::ToHex(all + "\r"));
}

TEST_F(ComPortTest, InputIsBufferedAndAnnounced) {
    OpenOnPty();
    std::size_t announced = 0;
    port.OnTriggerAvail = [&](std::size_t n) { announced += n; };
    pty.Write(HexBytes("02 30 0D"));
    ASSERT_TRUE(RunUntil([&] { return announced == 3; }));
    EXPECT_EQ(port.InBuffUsed(), 3u);
    EXPECT_TRUE(port.CharReady());
    EXPECT_EQ(port.GetChar(), '\x02');
    EXPECT_EQ(port.GetBlock(10), "0\r");
    EXPECT_FALSE(port.CharReady());
    EXPECT_THROW(port.GetChar(), ECommError);
}

TEST_F(ComPortTest, InputBufferKeepsTheNewestBytesWhenFull) {
    port.setInSize(4);
    OpenOnPty();
    std::size_t arrived = 0;
    port.OnTriggerAvail = [&](std::size_t n) { arrived += n; };
    pty.Write("abcdef");
    ASSERT_TRUE(RunUntil([&] { return arrived == 6; }));
    EXPECT_EQ(port.GetBlock(10), "cdef");
}

TEST_F(ComPortTest, FlushInBufferDropsWhatArrived) {
    OpenOnPty();
    pty.Write("xyz");
    ASSERT_TRUE(RunUntil([&] { return port.InBuffUsed() == 3; }));
    port.FlushInBuffer();
    EXPECT_EQ(port.InBuffUsed(), 0u);
    pty.Write("1");
    ASSERT_TRUE(RunUntil([&] { return port.InBuffUsed() == 1; }));
    EXPECT_EQ(port.GetBlock(5), "1");
}

TEST_F(ComPortTest, OutputAndOpeningFailuresRaise) {
    EXPECT_THROW(port.PutString("x"), EPortNotOpen);
    EXPECT_THROW(port.PutChar('x'), ECommError);
    EXPECT_THROW(port.Open(), EOpenFailed); // no device chosen
    port.setDeviceName((root / "no-such-tty").string());
    EXPECT_THROW(port.Open(), EOpenFailed);
    EXPECT_FALSE(port.isOpen());

    OpenOnPty();
    TComPort second; // a device is open once at a time
    second.setDeviceName(pty.slavePath());
    EXPECT_THROW(second.Open(), EOpenFailed);
    port.Close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_THROW(port.PutString("x"), EPortNotOpen);
    port.Open(); // a closed port opens again
    port.PutString("ok");
    EXPECT_EQ(pty.ReadCount(2), "ok");
}

TEST_F(ComPortTest, ALostLineIsReportedAndOutputRaises) {
    OpenOnPty();
    std::vector<int> errors;
    int lost = 0;
    port.OnTriggerLineError = [&](int code, bool) { errors.push_back(code); };
    QObject::connect(&port, &TComPort::deviceLost, [&] {
        EXPECT_EQ(errors.size(), 1u); // the line error comes first
        ++lost;
    });
    pty.CloseMaster();
    // The device reports the loss on its next read or write, whichever comes first.
    if (!RunUntil([&] { return !errors.empty(); }, 500)) {
        EXPECT_THROW(port.PutString("x"), EWriteFailed);
    }
    ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }));
    test::RunFor(50);
    EXPECT_EQ(errors, std::vector<int>{LineError::Undefined}); // once, not for every failed read
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(port.isOpen());
    EXPECT_THROW(port.PutString("x"), EPortNotOpen);
}

struct LineSettings {
    int baud;
    int dataBits;
    TParity parity;
    int stopBits;
    bool rts;
};

// Names the case in test listings and failure messages.
void PrintTo(const LineSettings& s, std::ostream* os) {
    *os << s.baud << " baud, " << s.dataBits << " data bits, parity " << int(s.parity) << ", " << s.stopBits
        << " stop bits, RTS/CTS " << (s.rts ? "on" : "off");
}

class ComPortSettingsTest : public ComPortTest, public ::testing::WithParamInterface<LineSettings> {};

TEST_P(ComPortSettingsTest, ReadBackAsRequestedBeforeAndAfterOpening) {
    const LineSettings s = GetParam();
    auto apply = [&] {
        port.setBaud(s.baud);
        port.setDataBits(s.dataBits);
        port.setParity(s.parity);
        port.setStopBits(s.stopBits);
        port.setHWFlowRts(s.rts);
    };
    auto check = [&] {
        EXPECT_EQ(port.baud(), s.baud);
        EXPECT_EQ(port.dataBits(), s.dataBits);
        EXPECT_EQ(port.parity(), s.parity);
        EXPECT_EQ(port.stopBits(), s.stopBits);
        EXPECT_EQ(port.hwFlowRts(), s.rts);
    };
    apply();
    OpenOnPty(); // the pty ignores most of it; the port still opens
    check();
    port.setBaud(1200);
    port.setDataBits(8);
    port.setParity(TParity::None);
    apply(); // changed while open
    check();
    port.PutString("z");
    EXPECT_EQ(pty.ReadCount(1), "z");
}

INSTANTIATE_TEST_SUITE_P(Lines, ComPortSettingsTest,
                         ::testing::Values(LineSettings{9600, 7, TParity::Odd, 1, true},   // Sharp link
                                           LineSettings{19200, 8, TParity::None, 1, true}, // line switch
                                           LineSettings{4800, 8, TParity::Even, 2, false},
                                           LineSettings{2400, 5, TParity::Mark, 1, false},
                                           LineSettings{115200, 6, TParity::Space, 2, true}));

// A line setting as the device holds it: how to change it behind the port's back, how
// to see that it is still so, and how to set the port to the value it already has.
struct DeviceSettingCase {
    const char* name;
    std::function<void(termios&)> alter;
    std::function<bool(const termios&)> altered;
    std::function<void(TComPort&)> setSame;
    std::function<void(TComPort&)> setOther; // a change of another setting
};

// Names the case in test listings and failure messages.
void PrintTo(const DeviceSettingCase& c, std::ostream* os) {
    *os << c.name;
}

class ComPortDeviceSettingTest : public ComPortTest,
                                 public ::testing::WithParamInterface<DeviceSettingCase> {};

TEST_P(ComPortDeviceSettingTest, OnlyAChangedSettingGoesToTheDevice) {
    const DeviceSettingCase& c = GetParam();
    port.setBaud(9600);
    port.setDataBits(7);
    port.setParity(TParity::Odd);
    port.setStopBits(1);
    port.setHWFlowRts(true);
    OpenOnPty();
    termios t{};
    ASSERT_EQ(::tcgetattr(pty.slaveFd(), &t), 0);
    ASSERT_FALSE(c.altered(t));
    c.alter(t);
    ASSERT_EQ(::tcsetattr(pty.slaveFd(), TCSANOW, &t), 0) << std::strerror(errno);
    auto stillAltered = [&] {
        termios now{};
        return ::tcgetattr(pty.slaveFd(), &now) == 0 && c.altered(now);
    };
    ASSERT_TRUE(stillAltered());
    c.setSame(port); // the value the port has: nothing to do on the line
    EXPECT_TRUE(stillAltered());
    c.setOther(port); // another setting goes alone
    EXPECT_TRUE(stillAltered());
    port.PutString("z");
    EXPECT_EQ(pty.ReadCount(1), "z");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ComPortDeviceSettingTest,
    ::testing::Values(
        DeviceSettingCase{"baud", [](termios& t) { ::cfsetospeed(&t, B4800), ::cfsetispeed(&t, B4800); },
                          [](const termios& t) { return ::cfgetospeed(&t) == B4800; },
                          [](TComPort& p) { p.setBaud(9600); }, [](TComPort& p) { p.setDataBits(8); }},
        DeviceSettingCase{"stop_bits", [](termios& t) { t.c_cflag |= CSTOPB; },
                          [](const termios& t) { return (t.c_cflag & CSTOPB) != 0; },
                          [](TComPort& p) {
                              p.setStopBits(1);
                              p.setDataBits(7); // a pty keeps 8 data bits and no parity: not to be seen
                          },
                          [](TComPort& p) { p.setBaud(19200); }},
        DeviceSettingCase{"flow", [](termios& t) { t.c_cflag &= ~CRTSCTS; },
                          [](const termios& t) { return (t.c_cflag & CRTSCTS) == 0; },
                          [](TComPort& p) {
                              p.setHWFlowRts(true);
                              p.setParity(TParity::Odd);
                          },
                          [](TComPort& p) { p.setParity(TParity::Even); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComPortTest, HeldSettingsReachTheDeviceTogetherWhenTheHoldEnds) {
    port.setBaud(9600);
    port.setDataBits(7);
    port.setParity(TParity::Odd);
    port.setHWFlowRts(true);
    OpenOnPty();
    auto deviceBaud = [&] {
        termios t{};
        EXPECT_EQ(::tcgetattr(pty.slaveFd(), &t), 0);
        return ::cfgetospeed(&t);
    };
    termios t{};
    ASSERT_EQ(::tcgetattr(pty.slaveFd(), &t), 0);
    ::cfsetospeed(&t, B4800);
    ::cfsetispeed(&t, B4800);
    ASSERT_EQ(::tcsetattr(pty.slaveFd(), TCSANOW, &t), 0) << std::strerror(errno);
    {
        const TSettingsHold hold(&port); // changed and changed back: nothing for the device
        port.setBaud(19200);
        port.setDataBits(8);
        port.setBaud(9600);
        port.setDataBits(7);
    }
    EXPECT_EQ(deviceBaud(), B4800);
    {
        const TSettingsHold outer(&port);
        {
            const TSettingsHold inner(&port);
            port.setBaud(19200);
        }
        EXPECT_EQ(deviceBaud(), B4800); // the outer hold still waits
        EXPECT_EQ(port.baud(), 19200);
    }
    EXPECT_EQ(deviceBaud(), B19200);
    port.PutString("z");
    EXPECT_EQ(pty.ReadCount(1), "z");
}

// A pseudo-terminal refuses 7 data bits: the open asks once, a hold that ends with the
// same value does not ask again (the link's start sets the line so each poll), the next
// open does.
TEST_F(ComPortTest, ARefusedSettingIsAskedAgainOnlyAtTheNextOpen) {
    port.setLogging(true);
    port.setLogName(root / "APRO.LOG");
    port.setDataBits(7);
    port.setParity(TParity::Odd);
    auto refusals = [&] {
        port.Close(); // the log is whole once the line is closed
        const std::string log = ReadFileBytes(root / "APRO.LOG");
        int n = 0;
        const std::string refused = "Settings not all accepted";
        for (std::size_t p = log.find(refused); p != std::string::npos; p = log.find(refused, p + 1))
            ++n;
        OpenOnPty();
        return n;
    };
    OpenOnPty();
    const int atOpen = refusals();
    if (atOpen == 0)
        GTEST_SKIP() << "this terminal takes 7 data bits";
    ASSERT_EQ(atOpen, 1);
    {
        const TSettingsHold hold(&port); // as the link's start: 8 bits, then the Sharp 7 odd
        port.setDataBits(8);
        port.setParity(TParity::None);
        port.setDataBits(7);
        port.setParity(TParity::Odd);
    }
    port.setDataBits(7);
    EXPECT_EQ(refusals(), 2); // the reopen in between asked once more; the hold not at all
    EXPECT_EQ(port.dataBits(), 7);
    port.setDataBits(6); // another value is asked for
    port.setDataBits(7);
    EXPECT_EQ(refusals(), 5);
    port.PutString("z");
    EXPECT_EQ(pty.ReadCount(1), "z");
}

TEST_F(ComPortTest, OutputTheDeviceCannotTakeAtOnceFollowsInOrder) {
    OpenOnPty();
    std::string big;
    for (int i = 0; i < 300000; ++i)
        big += static_cast<char>('a' + i % 26);
    port.PutString(big); // far more than the terminal holds: the rest waits in the port
    port.PutString("<end>");
    std::string got;
    ASSERT_TRUE(RunUntil([&] {
        got += pty.ReadAvailable();
        return got.size() >= big.size() + 5;
    }));
    EXPECT_EQ(got.size(), big.size() + 5);
    EXPECT_TRUE(got == big + "<end>");
}

// Received bytes of all ports are handed on by one posted call a pass of the loop; a
// handler that lets messages run still sees the later bytes of its own port and of the
// other ports, and every port's bytes reach its handler once, in order.
TEST_F(ComPortTest, AHandlersNestedLoopSeesLaterBytesOfEveryPort) {
    TestPty otherPty, thirdPty;
    TComPort other, third;
    other.setDeviceName(otherPty.slavePath());
    third.setDeviceName(thirdPty.slavePath());
    other.Open();
    third.Open();
    OpenOnPty();
    std::string mine, others, thirds;
    bool nestedDone = false;
    port.OnTriggerAvail = [&](std::size_t) {
        mine += port.GetBlock(port.InBuffUsed());
        if (mine != "1")
            return;
        pty.Write("2");
        otherPty.Write("b");
        nestedDone = RunUntil([&] { return mine == "12" && others == "ab" && thirds == "c"; });
    };
    other.OnTriggerAvail = [&](std::size_t) { others += other.GetBlock(other.InBuffUsed()); };
    third.OnTriggerAvail = [&](std::size_t) { thirds += third.GetBlock(third.InBuffUsed()); };
    otherPty.Write("a");
    thirdPty.Write("c");
    pty.Write("1");
    ASSERT_TRUE(RunUntil([&] { return nestedDone; }));
    EXPECT_EQ(mine, "12");
    EXPECT_EQ(others, "ab");
    EXPECT_EQ(thirds, "c");
}

TEST_F(ComPortTest, OutOfRangeSettingsAreRefused) {
    EXPECT_THROW(port.setDataBits(4), EBadSetting);
    EXPECT_THROW(port.setDataBits(9), EBadSetting);
    EXPECT_THROW(port.setStopBits(0), EBadSetting);
    EXPECT_THROW(port.setStopBits(3), EBadSetting);
    EXPECT_THROW(port.setBaud(0), EBadSetting);
    EXPECT_THROW(port.setComNumber(-1), EBadSetting);
    EXPECT_EQ(port.dataBits(), 8);
    EXPECT_EQ(port.stopBits(), 1);
}

TEST_F(ComPortTest, PortNumbersMapToDevices) {
    TComPort::ResetComDevices();
    EXPECT_EQ(TComPort::ComDevice(1), "/dev/ttyS0");
    EXPECT_EQ(TComPort::ComDevice(4), "/dev/ttyS3");
    EXPECT_EQ(TComPort::ComDevice(0), "");
    ::setenv("ECRPOLL_COM5", "/dev/ttyUSB0", 1);
    EXPECT_EQ(TComPort::ComDevice(5), "/dev/ttyUSB0");
    TComPort::SetComDevice(5, "/dev/ttyACM1"); // the table wins over the environment
    EXPECT_EQ(TComPort::ComDevice(5), "/dev/ttyACM1");
    ::unsetenv("ECRPOLL_COM5");

    TComPort::SetComDevice(3, pty.slavePath());
    port.setComNumber(3);
    EXPECT_EQ(port.DevicePath(), pty.slavePath());
    port.Open();
    port.PutString("3");
    EXPECT_EQ(pty.ReadCount(1), "3");
    port.Close();

    port.setDeviceName("/dev/direct"); // a direct path takes precedence
    EXPECT_EQ(port.DevicePath(), "/dev/direct");
    TComPort::ResetComDevices();
}

TEST_F(ComPortTest, ModemLinesOnAPseudoTerminalAreUnsupportedNotFatal) {
    EXPECT_FALSE(port.ModemStatus().supported); // closed
    OpenOnPty();
    const TModemLines lines = port.ModemStatus();
    EXPECT_FALSE(lines.supported);
    EXPECT_FALSE(port.CTS());
    EXPECT_FALSE(port.DSR());
    EXPECT_FALSE(port.DCD());
    port.PutString("still fine");
    EXPECT_EQ(pty.ReadCount(10), "still fine");
    // Known to have none while it stays open (the lights ask often), asked again when it opens again.
    EXPECT_FALSE(port.ModemStatus().supported);
    EXPECT_FALSE(port.SetDTR(true));
    port.Close();
    OpenOnPty();
    EXPECT_FALSE(port.ModemStatus().supported);
    port.PutString("again");
    EXPECT_EQ(pty.ReadCount(5), "again");
}

TEST_F(ComPortTest, LineErrorsReachTheEventInOrderWithData) {
    OpenOnPty();
    std::string seen;
    port.OnTriggerAvail = [&](std::size_t n) { seen += "data" + std::to_string(n) + ";"; };
    port.OnTriggerLineError = [&](int code, bool brk) {
        seen += (brk ? "break" : "error" + std::to_string(code)) + ";";
    };
    int signalled = 0;
    QObject::connect(&port, &TComPort::lineErrorOccurred, [&](int, bool) { ++signalled; });
    pty.Write("ab");
    ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }));
    port.ReportLineError(LineError::Framing, false);
    port.ReportLineError(LineError::Undefined, true);
    EXPECT_EQ(seen, "data2;error4;break;");
    EXPECT_EQ(signalled, 2);
}

TEST_F(ComPortTest, AnEventHandlerThatRaisesGoesToTheInstalledHandler) {
    int handled = 0;
    std::string what;
    auto previous = SetCommExceptionHandler([&](std::exception_ptr e) {
        ++handled;
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what = ex.what();
        }
    });
    OpenOnPty();
    std::size_t total = 0;
    port.OnTriggerAvail = [&](std::size_t n) {
        total += n;
        throw std::runtime_error("handler failed");
    };
    pty.Write("1");
    ASSERT_TRUE(RunUntil([&] { return handled == 1; }));
    pty.Write("2"); // the port goes on working
    ASSERT_TRUE(RunUntil([&] { return handled == 2; }));
    EXPECT_EQ(total, 2u);
    EXPECT_EQ(what, "handler failed");
    SetCommExceptionHandler(previous);
}

TEST_F(ComPortTest, LineLogAndTraceRecordTheTraffic) {
    port.setLogging(true);
    port.setLogName(root / "APRO.LOG");
    port.setTracing(true);
    port.setTraceName(root / "APRO.TRC");
    port.AddStringToLog("before open"); // a closed port writes nothing
    OpenOnPty();
    port.PutString(HexBytes("02 30 2F 39 39 2D 30 30 2F 37 33 0D"));
    pty.Write(HexBytes("06"));
    ASSERT_TRUE(RunUntil([&] { return port.InBuffUsed() == 1; }));
    port.AddStringToLog("Block_Time_Out");
    port.Close();

    const std::string log = ReadFileBytes(root / "APRO.LOG");
    EXPECT_NE(log.find(" Out  02 30 2F 39 39 2D 30 30 2F 37 33 0D\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" In   06\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" Block_Time_Out\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("before open"), std::string::npos);
    const std::string trace = ReadFileBytes(root / "APRO.TRC");
    EXPECT_NE(trace.find("Out: <STX>0/99-00/73<CR>\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("In:  <ACK>\n"), std::string::npos) << trace;
}

// The line log holds every byte on the line, secret codes included: it and the
// trace are for the user alone, whatever the file-creation mask, also when an
// older run left them readable.
TEST_F(ComPortTest, LineLogAndTraceAreTheUsersAlone) {
    const mode_t mask = ::umask(022);
    WriteFileBytes(root / "APRO.TRC", "older run\n");
    std::filesystem::permissions(root / "APRO.TRC", std::filesystem::perms(0644));
    port.setLogging(true);
    port.setLogName(root / "APRO.LOG");
    port.setTracing(true);
    port.setTraceName(root / "APRO.TRC");
    OpenOnPty();
    port.PutString("secret");
    port.Close();
    ::umask(mask);
    for (const char* name : {"APRO.LOG", "APRO.TRC"})
        EXPECT_EQ(std::filesystem::status(root / name).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms(0600))
            << name;
}

TEST_F(ComPortTest, LineLogSwitchedOffWritesNoFile) {
    port.setLogName(root / "APRO.LOG");
    port.setTraceName(root / "APRO.TRC");
    OpenOnPty();
    port.PutString("abc");
    port.AddStringToLog("text");
    port.Close();
    EXPECT_FALSE(std::filesystem::exists(root / "APRO.LOG"));
    EXPECT_FALSE(std::filesystem::exists(root / "APRO.TRC"));
}

// The lines are written a batch at a time: every one is in the files, in order, once
// the line is closed, and a held line reaches the file when the line goes quiet.
TEST_F(ComPortTest, LineLogAndTraceHoldEveryLineOnceTheLineIsClosed) {
    port.setLogging(true);
    port.setLogName(root / "APRO.LOG");
    port.setTracing(true);
    port.setTraceName(root / "APRO.TRC");
    OpenOnPty();
    const int lines = 2000; // past the bytes held at once
    for (int i = 0; i < lines; ++i)
        port.AddStringToLog("entry " + std::to_string(i));
    port.PutString("end");
    port.Close();
    const std::string log = ReadFileBytes(root / "APRO.LOG");
    std::size_t at = log.find(" Open ");
    ASSERT_NE(at, std::string::npos) << log;
    for (const std::string& text : {std::string("entry 0"), std::string("entry 1999"),
                                    std::string("Out  65 6E 64"), std::string("Close")}) {
        at = log.find(" " + text + "\n", at);
        EXPECT_NE(at, std::string::npos) << text;
    }
    int entries = 0;
    for (std::size_t p = log.find(" entry "); p != std::string::npos; p = log.find(" entry ", p + 1))
        ++entries;
    EXPECT_EQ(entries, lines);
    EXPECT_NE(ReadFileBytes(root / "APRO.TRC").find("Out: end\n"), std::string::npos);

    OpenOnPty();
    port.AddStringToLog("quiet");
    EXPECT_TRUE(
        RunUntil([&] { return ReadFileBytes(root / "APRO.LOG").find(" quiet\n") != std::string::npos; }));
    port.Close();
}

// The sessions' ports all log into one "APRO.LOG": their held lines go together, in the
// order they were written, and a flush of one log (a port's close) writes all of them.
TEST_F(ComPortTest, LineLogsOfOneFileHoldTheirLinesTogetherInTheOrderWritten) {
    TLineLog first, second, other;
    for (TLineLog* log : {&first, &second}) {
        log->setFileName(root / "APRO.LOG");
        log->setHoldTime(std::chrono::hours(1));
    }
    other.setFileName(root / "OTHER.LOG");
    other.setHoldTime(std::chrono::hours(1));
    first.Write("a1");
    second.Write("b1");
    other.Write("c1");
    first.Write("a2");
    second.Write("b2");
    EXPECT_FALSE(std::filesystem::exists(root / "APRO.LOG")); // held for an hour
    first.Flush();
    const std::string log = ReadFileBytes(root / "APRO.LOG");
    std::size_t at = 0;
    for (const char* text : {" a1\n", " b1\n", " a2\n", " b2\n"}) {
        at = log.find(text, at);
        EXPECT_NE(at, std::string::npos) << text << " in " << log;
    }
    EXPECT_EQ(log.find("c1"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(root / "OTHER.LOG"));

    TLineLog atOnce; // no hold: its line follows the lines held before it
    atOnce.setFileName(root / "APRO.LOG");
    second.Write("b3");
    atOnce.Write("now");
    const std::string after = ReadFileBytes(root / "APRO.LOG");
    EXPECT_LT(after.find(" b3\n"), after.find(" now\n")) << after;
    EXPECT_NE(after.find(" now\n"), std::string::npos) << after;
}

TEST_F(ComPortTest, LineLogStaysWithinItsSizeAndKeepsTheNewest) {
    port.setLogging(true);
    port.setLogName(root / "APRO.LOG");
    port.setLogSize(1000);
    OpenOnPty();
    for (int i = 0; i < 300; ++i)
        port.AddStringToLog("entry " + std::to_string(i));
    port.Close();
    const std::string log = ReadFileBytes(root / "APRO.LOG");
    EXPECT_LE(log.size(), 1000u);
    EXPECT_NE(log.find(" entry 299\n"), std::string::npos);
    EXPECT_EQ(log.find(" entry 1\n"), std::string::npos);
    ASSERT_GT(log.size(), 13u); // starts at a whole line: "hh:mm:ss.zzz entry ..."
    EXPECT_EQ(log.substr(2, 1) + log.substr(5, 1) + log.substr(8, 1), "::.");
}

TEST(ComPortText, TraceAndHexForms) {
    EXPECT_EQ(TComPort::HexText(HexBytes("00 0A FF")), "00 0A FF");
    EXPECT_EQ(TComPort::TraceText(HexBytes("04 04 04 30 31 05 1B 7F 8A")),
              "<EOT><EOT><EOT>01<ENQ><ESC><DEL><8A>");
}

// The kernel's size of this program's table of open files ("FDSize" of its status).
long OpenFileTableSize() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "FDSize:") {
            long size = 0;
            status >> size;
            return size;
        }
    return -1;
}

long OpenFileCount() {
    long n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        n += entry.is_symlink() ? 1 : 0;
    return n;
}

// Reserving room for the lines of many sessions grows the table at once, within the
// limit of open files, and leaves no descriptor open.
TEST(ReserveLineDescriptorsTest, GrowsTheTableForTheLinesAndLeavesNothingOpen) {
    rlimit lim{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &lim), 0);
    const long wanted = 2L * 300 + 128;
    const long expected = lim.rlim_cur == RLIM_INFINITY ? wanted : std::min<long>(wanted, long(lim.rlim_cur));
    ASSERT_LT(OpenFileTableSize(), expected) << "the test needs a table smaller than the reservation";
    const long open = OpenFileCount();
    ReserveLineDescriptors(300);
    EXPECT_GE(OpenFileTableSize(), expected);
    EXPECT_EQ(OpenFileCount(), open);
}

// A device that is gone or held elsewhere is named as such, never as a permission the
// user lacks: the far end of a pseudo-terminal closed, a device never there, one held by
// another line of the program.
TEST_F(ComPortTest, AnOpenThatFailsSaysWhatHappenedToTheDevice) {
    OpenOnPty();
    const std::string gone = pty.slavePath();
    pty.CloseMaster();
    test::RunFor(50);
    port.Close();
    TestPty held;
    TComPort holder;
    holder.setDeviceName(held.slavePath());
    holder.Open();
    const struct {
        std::string path, says;
    } cases[] = {
        {gone, "Cannot open " + gone + ": the pseudo-terminal has gone (its far end closed)"},
        {(root / "ttyUSB7").string(), "Cannot open " + (root / "ttyUSB7").string() +
                                          ": the device is not present (unplugged or switched off)"},
        {held.slavePath(),
         "Cannot open " + held.slavePath() +
             ": the device is in use by another line of this program or by another program"},
    };
    for (const auto& c : cases) {
        TComPort p;
        p.setDeviceName(c.path);
        try {
            p.Open();
            ADD_FAILURE() << c.path << " opened";
        } catch (const EOpenFailed& e) {
            EXPECT_EQ(std::string(e.what()), c.says);
        }
        EXPECT_FALSE(p.isOpen());
    }
}

} // namespace

} // namespace ecr
