#pragma once
#include "core/objects/KeyedObjectFile.h"
#include "core/objects/Streamable.h"
#include "platform/base/DateTime.h"
#include "platform/ui/FormRegistry.h"
#include "polling/Scrpt.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TArray;
class TObjectReader;
class TObjectWriter;
class tMachine;
class tScrpt;
class tSchedule;

// Status of a scheduled event.
enum tSchEvStatus : uint8_t {
    SchPending = 0,
    SchInProcess = 1,
    SchSuccessfull = 2,
    SchPartial = 3,
    SchFailed = 4,
};
// "Pending" .. "Failed"; "UNDEFINED" for any other value.
std::string SchEvStatusText(int status);

// What a scheduled event reports once it has finished: the event and its status.
using TSchEventCallback = std::function<void(class tSchEvent* sender, int status)>;

// One scheduled event: a machine polled with a script at a time of day.
class tSchEvent : public TObject {
public:
    tSchEvent();
    ~tSchEvent() override;
    tSchEvent(const tSchEvent&) = delete;
    tSchEvent& operator=(const tSchEvent&) = delete;

    std::string MachineId;
    std::string ScriptId;

    // Only the time of day is kept.
    TDateTime RunTime() const { return runTime_; }
    void SetRunTime(TDateTime value);

    TDateTime NextRun = 0;
    uint8_t Status = SchPending;
    uint8_t WorkStatus = 0;
    std::string CommPort;

    // The script fetched at the first start (owned), or null.
    tScrpt* Script() const { return script_.get(); }

    // The line of the maintenance dialogs.
    std::string ListText() const;
    // The line of the run window; sorts by NextRun as text.
    std::string RunText() const;

    // Starts the event: its script on its machine, with the schedule's options.
    // Nobody need be there: a message raised meanwhile becomes a line of the
    // communication log, and a start that breaks off ends the event "Failed".
    void Run(uint8_t autoReport, uint8_t autoExport, TSchEventCallback callback, uint8_t appendFile,
             const std::string& fileName, uint8_t runFlag, const std::string& scheduleId);
    // The script's progress: one of its poll events finished with `code` (2 or 4),
    // `count` of them so far.
    void ScriptProgress(int code, int count);

    // Shows "Scheduled Event" for this event; true on OK.
    bool Maintain();

private:
    void Start(uint8_t autoReport, uint8_t autoExport, uint8_t appendFile, const std::string& fileName,
               uint8_t runFlag, const std::string& scheduleId);
    TDateTime runTime_ = 0;
    TSchEventCallback callback_;
    std::unique_ptr<tScrpt> script_;
    // Shared with the script's queued events: cleared when the event is freed,
    // so late reports are dropped.
    std::shared_ptr<tSchEvent*> self_;
};

// Run options handed to every event of a run.
struct TScheduleRunOptions {
    uint8_t AutoReport = 0;
    uint8_t AutoExport = 0;
    uint8_t AppendFile = 0;
    std::string FileName;
};

// A named list of scheduled events with its export options.
class tSchedule : public TObject {
public:
    tSchedule();
    ~tSchedule() override;
    tSchedule(const tSchedule&) = delete;
    tSchedule& operator=(const tSchedule&) = delete;

    bool AutoExport = false;
    bool AutoReport = false;
    int32_t AppendFile = 0; // 0 overwrite, 1 append, 2 new file named from the run's moment
    std::string FileName;
    std::string ExportProcId;
    std::string ScheduleId;

    // Run settings, never stored.
    int32_t RunMode = 0; // 0 as scheduled, 1 list now, 2 list after RunDelay, 3 intervals after RunDelay
    TDateTime RunDelay = 0;
    uint8_t RunFlag = 0;

    // The events in the order they were added; never null.
    TArray& Events() const { return *events_; }
    void SetEvents(std::unique_ptr<TArray> events);
    int EventCount() const;
    tSchEvent* Event(int index) const; // 1-based
    // Appends a deep copy of `event`.
    void AddEvent(const tSchEvent& event);

    // Shows "Schedule Maintenance" with the ids already in use; true on OK.
    bool Maintain(const std::vector<std::string>& idsInUse);

    // Works out each event's NextRun, prepares the export file and hands the
    // schedule to a run window (which owns it from then on).
    static void Run(std::unique_ptr<tSchedule> schedule, uint8_t runFlag);

private:
    std::unique_ptr<TArray> events_;
};

// NextRun of every event by the run mode, at `now`; all events set Pending.
void PlanScheduleRun(tSchedule& schedule, TDateTime now);
// Prepares the export file by AppendFile: the name and append flag a run hands on.
TScheduleRunOptions PrepareExportFile(const tSchedule& schedule, TDateTime now);
// The "Auto New (Date/Time)" file name: "<name> m-d-yyyy h.n.s<ext>".
std::string DatedExportFileName(const std::string& fileName, TDateTime when);

// The run window: receives the planned schedule and its options (the forms library installs it).
using TScheduleWindowFactory = std::function<void(std::unique_ptr<tSchedule>, const TScheduleRunOptions&)>;
TScheduleWindowFactory SetScheduleWindowFactory(TScheduleWindowFactory factory);

// "Sched": key "SchedId" (string, 32), index "SchedId" (primary, unique).
class tSchedFile : public TKeyedObjectFile<tSchedule, &tSchedule::ScheduleId> {
public:
    explicit tSchedFile(TObjectDatabase& database);
    ~tSchedFile() override;
};

// The busy flag guarding every use of the "Sched" file: waits (sleeping 0-9 ms
// and letting messages through) until clear, then sets it.
bool SchedBusy();
void WaitSchedBusy();
void ReleaseSchedBusy();
class TSchedBusyLock {
public:
    TSchedBusyLock() { WaitSchedBusy(); }
    ~TSchedBusyLock() { ReleaseSchedBusy(); }
    TSchedBusyLock(const TSchedBusyLock&) = delete;
    TSchedBusyLock& operator=(const TSchedBusyLock&) = delete;
};

// Opens the "Sched" file (created when missing), counted once among the open object files.
tSchedFile& OpenSchedFile();
// Program end: closes the file and releases its count.
void DoneSchedUnit();

// A deep copy of the stored schedule, or null.
std::unique_ptr<tSchedule> GetSchedule(const std::string& id);
// The ids of the usable schedules; drops events whose machine or script is gone
// (rewriting the schedule) and deletes schedules left without events.
std::vector<std::string> LoadScheduleList();
// File operations under the busy flag.
void InsertSchedule(const tSchedule& schedule);
// Rewrites the record stored under `oldId` with `schedule` (renaming it when the id changed).
void UpdateSchedule(const std::string& oldId, const tSchedule& schedule);
void DeleteSchedule(const std::string& id);

// "Schedule List" ("TfmSchedSelct"): maintenance (true) or run use.
class TSchedSelectContext : public ui::FormContext {
public:
    bool MaintOnly = false;
    std::unique_ptr<tSchedule> Chosen;
};
// "Schedule Maintenance" ("TfmScheduleMaint").
class TScheduleMaintContext : public ui::FormContext {
public:
    tSchedule* Schedule = nullptr;
    std::vector<std::string> IdsInUse;
};
// "Scheduled Event" ("TfmSchedEventMaint").
class TSchEventMaintContext : public ui::FormContext {
public:
    tSchEvent* Event = nullptr;
};
// Shows "Schedule List"; the chosen schedule (run use: RunMode and RunDelay set) or null.
std::unique_ptr<tSchedule> SelectSchedule(bool maintOnly);

void WriteSchEvent(const tSchEvent& e, TObjectWriter& w);
void ReadSchEvent(tSchEvent& e, TObjectReader& r);
void WriteSchedule(const tSchedule& s, TObjectWriter& w);
void ReadSchedule(tSchedule& s, TObjectReader& r);
int CompareSchEvent(const TObject&, const TObject&); // always equal: events keep their order

// Registers tSchedule, tSchEvent and "CompareSchEvent". Idempotent.
void RegisterScheduleUnit();

} // namespace ecr

namespace ecr {

// One schedule's band in "Schedule Listing" (31 high with one event), laid out as every
// listing's events band is (LayoutEventsBand).
using TScheduleBandLayout = TEventsBandLayout;
TScheduleBandLayout LayoutScheduleBand(const std::vector<std::string>& eventLines, int pageHeight);

} // namespace ecr
