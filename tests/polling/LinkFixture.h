#pragma once
// What the link tests share: a Sharp model with a pattern length, a stand-in
// for the session owner that records WM_POLLSESSION, a fixed clock, and a
// fixture that binds a link module to a pseudo-terminal port with short waits.
#include "core/framework/Machine.h"
#include "core/framework/sharp/EcrSharp.h"
#include "platform/base/DateTime.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/DataPacket.h"
#include "polling/CommSharp.h"
#include "polling/PollSessionEvent.h"
#include "polling/PollingLibrary.h"
#include "polling/ProgressLines.h"
#include "tests/platform/comm/TestPty.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TempEnv.h"

#include <QObject>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ecr::test {

class tEcrSharpLinkTest : public tEcrSharp {
public:
    std::string ModelName() const override { return "LT"; }
    std::int16_t PtrnStrLen() const override { return 12; }
};

// The session owner: every WM_POLLSESSION as (slot, message).
class SessionSink : public QObject {
public:
    std::vector<std::pair<int, int>> posts;

protected:
    bool event(QEvent* e) override {
        if (e->type() != PollSessionEventType())
            return QObject::event(e);
        auto* p = static_cast<TPollSessionEvent*>(e);
        posts.emplace_back(p->Slot(), p->Message());
        return true;
    }
};

using TFixedClock = ecr::test::FixedClock;

// A link module of type L on a port opened on `devicePath` (a pty of the test or
// of the simulator), machine number 1, 9600 baud, ticks of 5 ms, a block timer of
// `blockMs`, no random spread; traces collected.
template <class L> class LinkTestBase : public TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        RegisterPollingLibrary();
        machine.MachineId = "REG1";
        machine.MachineNumber = 1;
        machine.BaudRate = 9600;
        machine.SetEcr(std::make_unique<tEcrSharpLinkTest>());
        link = std::make_unique<L>();
        link->Times().blockMs = blockMs;
        link->Times().spreadMs = 0;
        link->OnTrace = [this](const std::string& t) { traces.push_back(t); };
    }
    void TearDown() override {
        link->StopAll();
        link.reset();
        port.Close();
        TDataPacket::SetTickMs(TDataPacket::kTickMs);
        TempEnvTest::TearDown();
    }
    void Bind(const std::string& devicePath, int slot = 2) {
        port.setDeviceName(devicePath);
        port.setLogName(root / "APRO.LOG");
        port.setLogging(true);
        link->Create(nullptr, &machine, &port, slot, &sink, &memo);
        port.Open();
    }
    // The marks of the transfer: the last progress line.
    std::string LastLine() const { return memo.Lines().empty() ? std::string() : memo.Lines().back(); }
    bool Traced(const std::string& text) const {
        for (const std::string& t : traces)
            if (t == text)
                return true;
        return false;
    }
    int CountTraced(const std::string& text) const {
        int n = 0;
        for (const std::string& t : traces)
            n += t == text;
        return n;
    }

    int blockMs = 300;
    tMachine machine;
    TComPort port;
    SessionSink sink;
    TProgressLineList memo;
    std::unique_ptr<L> link;
    std::vector<std::string> traces;
};

} // namespace ecr::test
