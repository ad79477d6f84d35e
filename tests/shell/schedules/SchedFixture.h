/*
 * Gives schedule tests stored machines and scripts to work on and catches what a run would start.
 * SetUp swaps two global hooks for lambdas: a poll session leaves an "event id/machine id" string
 * in started, and a schedule that is run lands in runs, with its options at the same index of
 * runOptions. The hooks and the installed clock point into this object, so TearDown takes them out
 * while it is still alive. Moving the time needs only a new clock.now, not a second install. A
 * derived fixture calls this SetUp first and this TearDown last.
 */
#pragma once
// Machines, scripts and schedules on a fresh data folder, a clock the test
// moves, and poll sessions replaced by a recorder.
#include "tests/core/framework/FrameworkFixture.h"

#include "core/framework/Machine.h"
#include "core/objects/Array.h"
#include "platform/base/DateTime.h"
#include "polling/Actn.h"
#include "polling/History.h"
#include "polling/PollingLibrary.h"
#include "polling/Scrpt.h"
#include "shell/schedules/Schedule.h"
#include "tests/support/FixedClock.h"

#include <memory>
#include <string>
#include <vector>

namespace ecr::test {

class SchedTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterPollingLibrary();
        RegisterScriptUnit();
        RegisterScheduleUnit();
        model = std::make_unique<tEcrTest100>();
        AddMachine("REG1", "PORT1");
        // The lambda owns both arguments and frees them on return, so only the id string is left
        // to check.
        previousHook =
            SetStartSessionHook([this](std::unique_ptr<tMachine> m, std::unique_ptr<tHistoryEvent> e) {
                started.push_back(e->HisEvId + "/" + m->MachineId);
            });
        previousFactory =
            SetScheduleWindowFactory([this](std::unique_ptr<tSchedule> s, const TScheduleRunOptions& o) {
                runs.push_back(std::move(s));
                runOptions.push_back(o);
            });
        clock.now = EncodeDateTime({2026, 3, 4, 10, 0, 0, 0}); // a Wednesday
        Clock::Install(&clock);
    }
    void TearDown() override {
        Clock::Install(nullptr);
        SetScheduleWindowFactory(previousFactory);
        SetStartSessionHook(previousHook);
        // Frees the captured schedules before the units shut down; the member's own destructor
        // would run after that.
        runs.clear();
        DoneSchedUnit();
        DoneScriptsUnit();
        DoneHistory();
        DoneMachineUnit();
        // These ids outlive the fixture, so one left here would reach the next test.
        CurrentActnMachineId().clear();
        ScriptMachineId().clear();
        FrameworkTest::TearDown();
    }

    void AddMachine(const std::string& id, const std::string& port) {
        tMachine machine;
        machine.MachineId = id;
        machine.CommPort = port;
        machine.SetEcr(std::make_unique<tEcrTest100>());
        tMachineFile& file = OpenMachineFile();
        file.SetCurObject(&machine);
        file.Insert();
        // The machine is a local, so the file must let go of its pointer before this function
        // returns.
        file.SetCurObject(nullptr);
    }

    // Stores a script of `actions` report polls.
    void AddScript(const std::string& id, int actions) {
        tScrpt s(model.get());
        s.ScrptID = id;
        for (int i = 0; i < actions; ++i) {
            tActnRpt action(nullptr, *model);
            action.SetActnObj(*model->FindRptByClass("tEcrRptTestDaily"));
            s.AddActn(action);
        }
        ASSERT_TRUE(TryInsertScript(s));
    }

    static TDateTime At(int h, int m, int s = 0) { return EncodeTime(h, m, s); }

    static std::unique_ptr<tSchedule>
    MakeSchedule(const std::string& id, const std::vector<std::pair<std::string, TDateTime>>& events,
                 const std::string& script = "Nightly") {
        auto s = std::make_unique<tSchedule>();
        s->ScheduleId = id;
        for (const auto& [machine, time] : events) {
            tSchEvent e;
            e.MachineId = machine;
            e.ScriptId = script;
            e.SetRunTime(time);
            s->AddEvent(e);
        }
        return s;
    }

    std::unique_ptr<tEcr> model;
    TStartSessionHook previousHook;
    TScheduleWindowFactory previousFactory;
    std::vector<std::string> started;
    std::vector<std::unique_ptr<tSchedule>> runs;
    std::vector<TScheduleRunOptions> runOptions;
    test::SettableClock clock;
};

} // namespace ecr::test
