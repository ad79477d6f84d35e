#pragma once
// Poll sessions with their "Communicate" windows, run end to end against the
// register simulator on pseudo-terminals: machines of a small Sharp model on
// "Direct to COM <n>" ports mapped to simulators, the event queue, the session
// owner, and short waits and time-outs.
#include "core/framework/AllPolls.h"
#include "core/framework/AllPollsSharp.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/TableScan.h"
#include "platform/base/Paths.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/DataPacket.h"
#include "platform/db/Session.h"
#include "polling/Actn.h"
#include "polling/ComCtrl.h"
#include "polling/CommBase.h"
#include "polling/CommLog.h"
#include "polling/CommSharp.h"
#include "polling/History.h"
#include "polling/PollSession.h"
#include "polling/PollingLibrary.h"
#include "polling/forms/ActnSelectFm.h"
#include "polling/forms/CommApp.h"
#include "tests/platform/comm/TestPty.h"
#include "tests/sim/SharpImage.h"
#include "tests/sim/SharpSim.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempEnv.h"
#include "tests/tools/linkrun/SharpTestModel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ecr::test {

// History event states a session ends in.
constexpr int kSuccessful = 8, kFailed = 4, kSuccessWithRetry = 14;

class CommAppTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterMachineUnit();
        RegisterSharpAllPolls();
        RegisterSharpLinkTestModel();
        RegisterPollingLibrary();
        RegisterHistoryUnit();
        RegisterPollingForms();
        TdmCommSharp::NestedReceive = false;
        ClearSharpRegisterNames();

        savedTimes = CommunicateTimes();
        CommunicateTimes() = {};
        CommunicateTimes().switchWait = 30;
        CommunicateTimes().connectWait = 30;
        CommunicateTimes().cancelAllWait = 30;
        CommunicateTimes().closingWait = 30;
        savedLinkTimes = DefaultLinkTimes();
        // The register's answer time and the packets' time-outs stay the program's
        // own, so a loaded machine does not turn a slow answer into a retry; the
        // cases that want a time-out set theirs.
        DefaultLinkTimes().nakWaitTicks = 2;
        DefaultLinkTimes().spreadMs = 0;
        DefaultLinkTimes().lineCheckWaitMs = 0;
        // The sessions' waits run as they do in the program, with ticks of 5 ms.
        SetSessionTickMs(5);
        History().SetInitRetry(1);
        History().SetDefRetry(1);
        History().SetWaitTime(0);
        ctrl = std::make_unique<TfmComCtrl>();
        ctrl->InstallStartSessionHook();
    }
    void TearDown() override {
        ctrl.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sims.clear();
        SetSessionTickMs(55);
        TDataPacket::SetTickMs(TDataPacket::kTickMs);
        DefaultLinkTimes() = savedLinkTimes;
        CommunicateTimes() = savedTimes;
        SetAllPollsRowWriter({});
        SetEcrRptHooks({});
        DoneHistory();
        FreeAllPolls();
        DoneMachineUnit();
        CurrentActnMachineId().clear();
        EngineTest::TearDown();
    }

    // A simulator for register 1 behind "Direct to COM <com>", serving the daily report.
    sim::SharpSim& AddSim(int com) {
        auto sim = std::make_unique<sim::SharpSim>(1);
        sim->setImage("51", "*", ReportImage());
        TComPort::SetComDevice(com, sim->slavePath());
        sims[com] = std::move(sim);
        return *sims[com];
    }
    static std::vector<std::string> ReportImage() {
        return sim::ImageBlocks(sim::HeaderBlock(0x51, 1, 3, 1, 2, {1, 9}), kRecords, 11, 2);
    }

    // Stores a machine of the link model, register number 1.
    void StoreMachine(const std::string& id, const std::string& port, const std::string& switchType = "None",
                      int switchNumber = 0) {
        tMachine m;
        m.MachineId = id;
        m.CommPort = port;
        m.StoreNumber = 12;
        m.MachineNumber = 1;
        m.BaudRate = 9600;
        m.SwitchType = switchType;
        m.SwitchNumber = switchNumber;
        m.DialStr = "555-0100";
        m.SetEcr(std::make_unique<tEcrSharpLinkModel>());
        tMachineFile& file = OpenMachineFile();
        file.SetCurObject(&m);
        file.Insert();
    }

    // Queues a poll of the daily report (an X read); its callback records "<machine>:<code>".
    std::string Queue(const std::string& machine, const std::string& port,
                      const std::string& eventName = "Calendar") {
        tEcrSharpLinkModel model;
        auto* rpt = model.FindRptByClass("tEcrRptSharpLinkDaily");
        rpt->SetOpt(1, 0);
        rpt->SetOpt(5, 0);
        rpt->SetOpt(6, 0);
        tActnRpt action(nullptr, model);
        action.SetActnObj(*rpt);
        auto cb = [this](TObject* sender, int code) {
            callbacks.push_back(static_cast<tHistoryEvent*>(sender)->MachId + ":" + std::to_string(code));
        };
        tHistoryEvent e(cb, &action, port, machine, eventName, "User", false);
        History().AddPending(e);
        return e.HisEvId;
    }

    // Runs the loop until no session is left and nothing is pending.
    // The sessions released are freed (and their windows hidden) before it returns.
    bool RunToEnd(int capMs = 20000) {
        const bool ended =
            RunUntil([&] { return ctrl->Count() == 0 && History().GetPendingList().empty(); }, capMs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ended;
    }

    // Finished events in history order: "<machine>/<status>/<state>".
    std::vector<std::string> Finished() {
        std::vector<std::string> rows;
        tHistoryFile& file = History().HistoryFile();
        if (!file.IsEmpty() && file.First())
            do {
                const auto& e = file.CurObject<tHistoryEvent>();
                rows.push_back(e.MachId + "/" + std::to_string(e.Status) + "/" + std::to_string(e.State));
            } while (file.Next());
        return rows;
    }

    // Rows of the communication log: field values by name.
    std::vector<std::map<std::string, std::string>> LogRows() {
        std::vector<std::map<std::string, std::string>> rows;
        TTable t;
        OpenCommLogTable(t, GetDataAlias());
        for (t.First(); !t.Eof(); t.Next()) {
            std::map<std::string, std::string> row;
            for (const char* f : {"ID", "Duration", "CommType", "Result", "StoreNumber", "MachineNumber",
                                  "MachineID", "LogEntry"})
                row[f] = t.FieldByName(f).AsString();
            row["Timed"] =
                t.FieldByName("StartTime").IsNull() || t.FieldByName("EndTime").IsNull() ? "no" : "yes";
            rows.push_back(row);
        }
        t.Close();
        return rows;
    }

    // Report rows stored: "<poll id>:<line>:<amount>".
    std::vector<std::string> ReportRows() {
        tEcrSharpLinkModel model;
        auto* rpt = model.FindRptByClass("tEcrRptSharpLinkDaily");
        std::vector<std::string> out;
        TTable t;
        try {
            rpt->OpenRptTable(t);
        } catch (const std::exception&) {
            return out;
        }
        for (t.First(); !t.Eof(); t.Next())
            out.push_back(t.FieldByName("Poll Id").AsString() + ":" + t.FieldByName("Line").AsString() + ":" +
                          t.FieldByName("Amount").AsString());
        t.Close();
        return out;
    }

public:
    // The "Communicate" windows now open.
    static std::vector<TfrmCommunicate*> Windows() {
        std::vector<TfrmCommunicate*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = dynamic_cast<TfrmCommunicate*>(w); c && c->isVisible())
                out.push_back(c);
        return out;
    }

protected:
    static bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }

    static constexpr const char* kRecords = "01000001230"
                                            "02000000450"
                                            "03001000000";
    std::map<int, std::unique_ptr<sim::SharpSim>> sims;
    std::unique_ptr<TfmComCtrl> ctrl;
    std::vector<std::string> callbacks;
    TCommunicateTimes savedTimes;
    TLinkTimes savedLinkTimes;
};

} // namespace ecr::test
