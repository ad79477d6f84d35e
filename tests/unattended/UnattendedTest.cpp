// A night as the operators leave it, end to end on the offscreen platform:
// the calendar starts a schedule when the test's clock reaches its time; its
// events run a script of two report polls with automatic export and automatic
// report on two machines, against register simulators over pseudo-terminals,
// with nobody there to answer. And machines renamed or deleted from "Machine
// List" while their poll runs.
#include "tests/polling/forms/CommAppFixture.h"

#include "core/forms/QrEcrRpt.h"
#include "core/framework/forms/MachSelctForm.h"
#include "platform/print/QrRender.h"
#include "platform/settings/StRegIni.h"
#include "polling/Scrpt.h"
#include "shell/allpolls/AllPollsExport.h"
#include "shell/schedules/Calendar.h"
#include "shell/schedules/Schedule.h"
#include "shell/schedules/forms/RunWindow.h"
#include "shell/schedules/forms/SchedulesShell.h"
#include "tests/support/FixedClock.h"

#include <QListWidget>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

namespace ecr::test {
namespace {

// Two reports of the link's small model with a printout, so that the automatic
// report has something to preview.
class tEcrRptNightDaily : public tEcrRptSharpLinkDaily {
public:
    std::string GetQrClass() const override { return "TQrNightReport"; }
};
class tEcrRptNightHourly : public tEcrRptNightDaily {
public:
    std::string GetRptName() const override { return "Hourly Report"; }
    uint8_t RptCode() const override { return 0x52; }
    std::string GetRjeCode() const override { return "52"; }
};
class tEcrNightModel : public tEcrSharp {
public:
    tEcrNightModel() { CreateDeclaredFunctions(ClassOf<tEcrNightModel>()); }
    std::string ModelName() const override { return "750"; }
    // The 750's consolidation range.
    TRptLinkCodes RptLinkCodes() const override {
        TRptLinkCodes codes;
        codes.consldtRange = "000001-999999";
        return codes;
    }
    std::int16_t BlkMaxBytes() const override { return 36; }
    std::int16_t PtrnStrLen() const override { return 12; }
    int GetNumOfHeaderBytes() const override { return 120; }
    TdmCommBase* NewCommModule(QObject* owner) override { return NewSharpCommModule(*this, owner); }
};

// The printout: one line a report row.
class TQrNightReport : public TQrEcrRpt {
public:
    explicit TQrNightReport(tEcrRpt* owner) : TQrEcrRpt(owner) {
        DetailBand1->AddDBText("QRDBText10", "Line", QrPx(10), 0)->Width = QrPx(60);
        DetailBand1->AddDBText("QRDBText11", "Amount", QrPx(100), 0)->Width = QrPx(120);
    }
};

void RegisterNightModel() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterSharpLinkTestModel();
    static const TEcrModelTable table{
        .prgs = {},
        .rpts = {EcrClass<tEcrRptNightDaily, tEcrRptSharpLinkDaily>(),
                 EcrClass<tEcrRptNightHourly, tEcrRptNightDaily>()},
        .models = {{.model = EcrClass<tEcrNightModel, tEcrSharp>(),
                    .prgs = {},
                    .rpts = {ClassOf<tEcrRptNightDaily>(), ClassOf<tEcrRptNightHourly>()},
                    .subClasses = {},
                    .selectLevel = -1}},
    };
    RegisterEcrModels(table);
    RegisterQrEcrRptClass<TQrNightReport>("TQrNightReport");
}

// A form of the registry that is no window: "Machine Maintenance" giving the
// machine a new id, as the operator types it.
class TRenamingMaint : public ui::FormHandle {
public:
    TRenamingMaint(ui::FormContext* context, std::string newId)
        : context_(context), newId_(std::move(newId)) {}
    int ShowModal() override {
        ui::ContextAs<TMachineMaintContext>(context_).Machine->MachineId = newId_;
        return mrOk;
    }
    void Show() override { ShowModal(); }
    void Close() override {}
    QObject* Object() const override { return nullptr; }

private:
    ui::FormContext* context_;
    std::string newId_;
};

constexpr const char* kScript = "TwoReports";
constexpr const char* kSchedule = "NIGHT";

class UnattendedTest : public CommAppTest {
protected:
    void SetUp() override {
        CommAppTest::SetUp();
        RegisterNightModel();
        RegisterScriptUnit();
        RegisterSchedulesShell();
        InstallAllPollsExportHook();
        clock.now = EncodeDateTime({2026, 3, 4, 21, 0, 0, 0});
        Clock::Install(&clock);
        CalendarRunner() = TCalendarRunner{};
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TQrPreview*>(w) || dynamic_cast<TfmSchedule*>(w) ||
                dynamic_cast<TfmMachSelct*>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        machineList.reset();
        ui::FormRegistry::Instance().Unregister("TfmMachineMaint");
        CalendarRunner() = TCalendarRunner{};
        Clock::Install(nullptr);
        DoneSchedUnit();
        DoneScriptsUnit();
        ScriptMachineId().clear();
        CommAppTest::TearDown();
    }

    // A simulator serving both reports to register 1 behind "Direct to COM <com>".
    sim::SharpSim& AddNightSim(int com) {
        sim::SharpSim& sim = AddSim(com);
        sim.setImage("52", "*",
                     sim::ImageBlocks(sim::HeaderBlock(0x52, 1, 3, 1, 2, {1, 9}), kRecords, 11, 2));
        return sim;
    }

    void StoreNightMachine(const std::string& id, const std::string& port, int store) {
        tMachine m;
        m.MachineId = id;
        m.CommPort = port;
        m.StoreNumber = store;
        m.MachineNumber = 1;
        m.BaudRate = 9600;
        m.SwitchType = "None";
        m.SetEcr(std::make_unique<tEcrNightModel>());
        tMachineFile& file = OpenMachineFile();
        file.SetCurObject(&m);
        file.Insert();
        file.SetCurObject(nullptr);
    }

    // An X read of each report, in that order.
    void StoreScript() {
        tEcrNightModel model;
        tScrpt script(&model);
        script.ScrptID = kScript;
        for (const char* cls : {"tEcrRptNightDaily", "tEcrRptNightHourly"}) {
            tEcrRpt* rpt = model.FindRptByClass(cls);
            rpt->SetOpt(1, 0);
            rpt->SetOpt(5, 0);
            rpt->SetOpt(6, 0);
            tActnRpt action(nullptr, model);
            action.SetActnObj(*rpt);
            script.AddActn(action);
        }
        ASSERT_TRUE(TryInsertScript(script));
    }

    void StoreSchedule(const std::vector<std::string>& machines, TDateTime at) {
        tSchedule s;
        s.ScheduleId = kSchedule;
        s.AutoExport = true;
        s.AutoReport = true;
        s.AppendFile = 0;
        s.FileName = ExportFile().string();
        for (const std::string& m : machines) {
            tSchEvent e;
            e.MachineId = m;
            e.ScriptId = kScript;
            e.SetRunTime(at);
            s.AddEvent(e);
        }
        InsertSchedule(s);
    }

    // The calendar on: days begin at 06:00, the schedule placed on the test's day.
    void PlaceOnCalendar() {
        auto ini = OpenSettings("CalendarFiles");
        ini->WriteBoolean("Active", true);
        ini->WriteDateTime("Start Time", EncodeTime(6, 0, 0, 0));
        WriteCalendarFile(dataDir / "calendar.txt",
                          {CalendarDateText(std::trunc(clock.now)), std::string("0=") + kSchedule});
    }

    std::filesystem::path ExportFile() const { return dataDir / "night.txt"; }

    static std::vector<TQrPreview*> Previews() {
        std::vector<TQrPreview*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = dynamic_cast<TQrPreview*>(w); p && p->isVisible())
                out.push_back(p);
        return out;
    }
    static TfmSchedule* RunWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = dynamic_cast<TfmSchedule*>(w); r && r->isVisible())
                return r;
        return nullptr;
    }

    // Every finished event: "<machine>/<status>/<calendar>/<source>/<script>".
    std::vector<std::string> HistoryRows() {
        std::vector<std::string> rows;
        tHistoryFile& file = History().HistoryFile();
        if (!file.IsEmpty() && file.First())
            do {
                const auto& e = file.CurObject<tHistoryEvent>();
                rows.push_back(e.MachId + "/" + std::to_string(e.Status) + "/" +
                               (e.Calendar ? "cal" : "user") + "/" + e.SchedId + "/" + e.ScriptId + "/" +
                               e.Mode);
            } while (file.Next());
        return rows;
    }

    // The polls of the table of all polls: "<machine>/<report>".
    std::vector<std::string> Polls() {
        std::vector<std::string> rows;
        TTable t;
        t.SetDatabaseName(GetDataAlias());
        t.SetTableName("AllPolls.DB");
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            rows.push_back(t.FieldByName("Machine Id").AsString() + "/" +
                           t.FieldByName("Report Name").AsString());
        t.Close();
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Opens "Machine List" (in maintenance use) as the operator keeps it open.
    TfmMachSelct& OpenMachineList() {
        machineContext = std::make_unique<TMachineSelectContext>();
        machineContext->File = &OpenMachineFile();
        machineContext->MaintOnly = true;
        machineList = std::make_unique<TfmMachSelct>(nullptr, machineContext.get());
        machineList->show();
        return *machineList;
    }
    static void Highlight(TfmMachSelct& list, const std::string& id) {
        const auto found = list.MachineList->findItems(QString::fromStdString(id), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << id;
        list.MachineList->setCurrentItem(found.front());
        found.front()->setSelected(true);
    }

    // Runs `act` once, from the simulator's own reading, when the register
    // receives the first report command: the poll is under way, its answer not yet sent.
    void OnReportCommand(sim::SharpSim& sim, std::function<void()> act) {
        auto done = std::make_shared<bool>(false);
        sim.setTrace([&sim, done, act = std::move(act)](const std::string& line) {
            if (*done || line.rfind("<- ", 0) != 0 || sim.received().empty())
                return;
            const std::optional<sim::SimCommand> c = sim::ParseCommand(sim.received().back().body);
            if (!c || c->command != "20")
                return;
            *done = true;
            act();
        });
    }

    // Queues an X read of the daily report for `machine` as a schedule's event would.
    void QueueNight(const std::string& machine, const std::string& port) {
        tEcrNightModel model;
        tEcrRpt* rpt = model.FindRptByClass("tEcrRptNightDaily");
        rpt->SetOpt(1, 0);
        rpt->SetOpt(5, 0);
        rpt->SetOpt(6, 0);
        tActnRpt action(nullptr, model);
        action.SetActnObj(*rpt);
        auto cb = [this](TObject* sender, int code) {
            callbacks.push_back(static_cast<tHistoryEvent*>(sender)->MachId + ":" + std::to_string(code));
        };
        tHistoryEvent e(cb, &action, port, machine, kScript, kSchedule, true);
        History().AddPending(e);
    }

    static std::string LogOf(const std::vector<std::map<std::string, std::string>>& rows,
                             const std::string& id) {
        for (const auto& row : rows)
            if (row.at("MachineID") == id)
                return row.at("LogEntry");
        return {};
    }

    test::SettableClock clock;
    ScriptedMessages messages; // nothing scripted: any box fails the test
    std::unique_ptr<TMachineSelectContext> machineContext;
    std::unique_ptr<TfmMachSelct> machineList;
};

TEST_F(UnattendedTest, UnattendedNightCalendarRunsTwoMachinesWithoutAnyoneThere) {
    sim::SharpSim& simA = AddNightSim(7);
    sim::SharpSim& simB = AddNightSim(8);
    StoreNightMachine("REG1", "Direct to COM 7", 12);
    StoreNightMachine("REG2", "Direct to COM 8", 14);
    StoreScript();
    StoreSchedule({"REG1", "REG2"}, EncodeTime(22, 0, 0, 0));
    PlaceOnCalendar();

    // 21:00: the first tick after the start looks back at yesterday; nothing is due.
    CalendarTick(nullptr);
    EXPECT_EQ(RunWindow(), nullptr);
    EXPECT_TRUE(CalendarRunner().CalendarRunList.empty());
    // 21:59:30: today's list is built and the schedule, due within ten minutes, starts.
    clock.now = EncodeDateTime({2026, 3, 4, 21, 59, 30, 0});
    CalendarTick(nullptr);
    TfmSchedule* window = RunWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(simA.commands().empty()); // the run window counts down to 22:00
    // 22:00: both events start, each queueing two polls on its machine's port.
    clock.now = EncodeDateTime({2026, 3, 4, 22, 0, 0, 0});
    ASSERT_TRUE(RunUntil(
        [&] { return ctrl->Count() == 0 && History().GetPendingList().empty() && HistoryRows().size() == 4; },
        30000));

    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(messages.Seen().empty());
    // Every poll ran and ended in the history as the calendar's and the schedule's.
    const std::string tail = std::string("/8/cal/") + kSchedule + "/" + kScript + "/History";
    std::vector<std::string> rows = HistoryRows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"REG1" + tail, "REG1" + tail, "REG2" + tail, "REG2" + tail}));
    EXPECT_EQ(Polls(), (std::vector<std::string>{"REG1/Daily Report", "REG1/Hourly Report",
                                                 "REG2/Daily Report", "REG2/Hourly Report"}));
    // Both reports of each machine went over the one open line.
    for (sim::SharpSim* sim : {&simA, &simB}) {
        std::vector<std::string> reads;
        for (const sim::SimCommand& c : sim->commands())
            if (c.command == "20")
                reads.push_back(c.field(1));
        EXPECT_EQ(reads, (std::vector<std::string>{"51", "52"}));
    }
    // Exported: the file was emptied when the run began, then every poll appended its three rows.
    std::ifstream in(ExportFile());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_EQ(lines.size(), 12u);
    // Each poll's preview opened as a window of its own, and the sessions went on.
    std::vector<TQrPreview*> previews = Previews();
    ASSERT_EQ(previews.size(), 4u);
    std::vector<std::string> titles;
    for (TQrPreview* p : previews) {
        EXPECT_EQ(p->windowModality(), Qt::NonModal);
        EXPECT_TRUE(p->testAttribute(Qt::WA_DeleteOnClose));
        titles.push_back(p->windowTitle().toStdString());
    }
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Daily Report", "Daily Report", "Hourly Report", "Hourly Report"}));
    // One session a machine, each logged with its progress lines.
    const auto log = LogRows();
    ASSERT_EQ(log.size(), 2u);
    for (const auto& row : log) {
        EXPECT_EQ(row.at("Result"), "Successful");
        EXPECT_EQ(row.at("CommType"), kScript);
        EXPECT_EQ(row.at("Timed"), "yes");
        EXPECT_NE(row.at("LogEntry").find("Terminating Communications"), std::string::npos);
    }
    std::vector<std::string> logged;
    for (const auto& row : log)
        logged.push_back(row.at("MachineID"));
    std::sort(logged.begin(), logged.end());
    EXPECT_EQ(logged, (std::vector<std::string>{"REG1", "REG2"}));
    // The run window shows both events done; the ports are idle again.
    ASSERT_EQ(window->lbSchedule->count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(window->lbSchedule->item(i)->text().toStdString().find("Successfull"), std::string::npos);
    EXPECT_FALSE(History().IsPortActive("Direct to COM 7"));
    EXPECT_FALSE(History().IsPortActive("Direct to COM 8"));

    // Closing a preview frees it.
    QPointer<TQrPreview> first = previews.front();
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

// The operator renames or deletes a machine in "Machine List" while its poll
// runs: the event ends Failed with a line naming the machine, the port is
// freed, and the pending event of the other machine on that port runs.
TEST_F(UnattendedTest, UnattendedMachineRenamedOrDeletedWhileItsPollRuns) {
    for (const bool rename : {true, false}) {
        SCOPED_TRACE(rename ? "renamed" : "deleted");
        sim::SharpSim& sim = AddNightSim(rename ? 5 : 6);
        const std::string port = rename ? "Direct to COM 5" : "Direct to COM 6";
        const std::string gone = rename ? "GONE1" : "GONE2";
        const std::string other = rename ? "NEXT1" : "NEXT2";
        StoreNightMachine(gone, port, 20);
        StoreNightMachine(other, port, 21);
        TfmMachSelct& list = OpenMachineList();
        ui::FormRegistry::Instance().Register("TfmMachineMaint", [gone](QObject*, ui::FormContext* c) {
            return std::make_unique<TRenamingMaint>(c, gone + "-NEW");
        });
        if (!rename)
            messages.Expect("Deleting this machine will also delete schedules associated with it", mrOk);
        OnReportCommand(sim, [&, rename] {
            Highlight(list, gone);
            (rename ? list.btnEdit : list.btnDeleteMachine)->click();
        });
        callbacks.clear();
        QueueNight(gone, port);
        QueueNight(other, port);
        History().StartNextEvent(port);
        ASSERT_TRUE(RunToEnd(30000));

        EXPECT_TRUE(messages.AllAnswered());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        std::vector<std::string> listed; // the machines of this case
        for (const std::string& entry : list.Entries())
            if (entry.rfind(gone, 0) == 0 || entry.rfind(other, 0) == 0)
                listed.push_back(entry);
        EXPECT_EQ(listed, rename ? (std::vector<std::string>{gone + "-NEW", other})
                                 : (std::vector<std::string>{other}));
        EXPECT_EQ(callbacks, (std::vector<std::string>{gone + ":4", other + ":2"}));
        std::vector<std::string> finished;
        for (const std::string& row : Finished())
            if (row.rfind(gone, 0) == 0 || row.rfind(other, 0) == 0)
                finished.push_back(row);
        EXPECT_EQ(finished, (std::vector<std::string>{gone + "/4/2", other + "/8/2"}));
        EXPECT_FALSE(History().IsPortActive(port));
        const auto log = LogRows();
        EXPECT_NE(LogOf(log, gone).find("Machine " + gone + " does not exist"), std::string::npos)
            << LogOf(log, gone);
        EXPECT_NE(LogOf(log, other).find("Terminating Communications"), std::string::npos);
        machineList->close();
        machineList.reset();
        sim.setTrace({});
    }
}

} // namespace
} // namespace ecr::test
