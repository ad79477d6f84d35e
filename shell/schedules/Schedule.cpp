/*
 * Plans, runs and stores schedules, which are lists of events that pair a machine and a script
 * with a time of day. A run starts in tSchedule::Run, which sets each event's NextRun, settles the
 * export file and passes ownership to the installed window factory. An event's own Run then loads
 * its machine and script and folds the script's progress reports into one final Status for the
 * callback. Stored schedules live in one shared file, and the functions that touch it take
 * TSchedBusyLock before OpenSchedFile and work on copies of its records.
 */
#include "shell/schedules/Schedule.h"

#include "core/framework/EcrForms.h"
#include "core/framework/Machine.h"
#include "core/framework/SharedObjectFile.h"
#include "core/objects/Array.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/Messages.h"
#include "polling/Scrpt.h"
#include "polling/Unattended.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <utility>

namespace ecr {

namespace {

// Names the index in the tSchedFile constructor and in the keyed lookups, so the uses must stay
// the same string.
constexpr const char* kSchedIndex = "SchedId";
// ReadSchedule tells the two record layouts apart by this exact text. If it changed, records
// already stored would be read as the older layout, with the marker taken for the ScheduleId.
constexpr const char* kVersionMarker = "VERSION2(9-27-2001)";

struct SchedUnit {
    std::unique_ptr<tSchedFile> file;
    bool counted = false;
    // A plain flag with no locking of its own: it keeps apart calls that re-enter through the
    // event loop, not parallel threads.
    bool busy = false;
    TScheduleWindowFactory windowFactory;
};

// The static is built on the first call, so code that runs at startup can use it whatever the
// order of static initialisation.
SchedUnit& unit() {
    static SchedUnit u;
    return u;
}

std::unique_ptr<TArray> NewEvents() {
    return std::make_unique<TArray>(ClassOf<tSchEvent>(), &CompareSchEvent, 1, 1);
}

// Sleeps 0 to 9 ms, as bounded(10) excludes 10, then delivers pending Qt events so that the
// program stays responsive while it waits.
void SleepAndPump() {
    std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(10)));
    QCoreApplication::processEvents();
}

// Drops the whole days: 45000.25 gives 0.25, which is 06:00.
TDateTime TimeOfDay(TDateTime value) {
    return value - std::trunc(value);
}

// Times of day compared in whole milliseconds, free of the rounding of their sums.
long long Millis(TDateTime timeOfDay) {
    // A day has 86400000 milliseconds, so 0.25 gives 21600000.
    return std::llround(timeOfDay * 86400000.0);
}

// Longer text comes back whole, not cut, so an id of more than 20 characters shifts the columns
// after it in ListText. The size test also keeps the unsigned subtraction from wrapping.
std::string PadRight(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

bool Locate(tSchedFile& file, const std::string& id) {
    return LocateKeyed(file, kSchedIndex, &tSchedule::ScheduleId, id);
}

} // namespace

std::string SchEvStatusText(int status) {
    switch (status) {
    case SchPending:
        return "Pending";
    case SchInProcess:
        return "In Process";
    case SchSuccessfull:
        return "Successfull";
    case SchPartial:
        return "Partial";
    case SchFailed:
        return "Failed";
    default:
        return "UNDEFINED";
    }
}

// ---------------------------------------------------------------------------
// tSchEvent

tSchEvent::tSchEvent() : self_(std::make_shared<tSchEvent*>(this)) {}

// Nulls the shared slot before the script is released, so a report that arrives during the
// teardown finds no event instead of a half-destroyed one.
tSchEvent::~tSchEvent() {
    *self_ = nullptr;
    try {
        script_.reset();
    } catch (...) {
    }
}

// A date part is discarded, which keeps RunTime a pure time of day. PlanScheduleRun relies on this
// when it adds RunTime to a whole day.
void tSchEvent::SetRunTime(TDateTime value) {
    if (value != runTime_)
        runTime_ = TimeOfDay(value);
}

std::string tSchEvent::ListText() const {
    return PadRight(MachineId, 20) + " " + PadRight(ScriptId, 20) + " " + TimeToStr(RunTime());
}

std::string tSchEvent::RunText() const {
    return FormatDateTime("yyyy\"/\"mm\"/\"dd\"  \"hh\":\"nn\":\"ss", NextRun) + "   " + MachineId + "  " +
           ScriptId + "  " + SchEvStatusText(Status);
}

// The callback is stored before Start because Start can already report the end of the event, for
// instance when the script has no actions.
void tSchEvent::Run(uint8_t autoReport, uint8_t autoExport, TSchEventCallback callback, uint8_t appendFile,
                    const std::string& fileName, uint8_t runFlag, const std::string& scheduleId) {
    callback_ = std::move(callback);
    // Nobody need be there when an event starts: its messages go into the communication log.
    TUnattendedLog log(ScriptId, MachineId);
    // Taken before Start, since the event may be destroyed while Start runs. After an exception,
    // members may be touched only once this slot proves the event still exists.
    const std::weak_ptr<tSchEvent*> self = self_;
    try {
        Start(autoReport, autoExport, appendFile, fileName, runFlag, scheduleId);
    } catch (const std::exception& e) {
        // The start broke off (its events cannot be queued): the event ends, the run goes on.
        log.Note(e.what());
        const std::shared_ptr<tSchEvent*> alive = self.lock();
        if (!alive || !*alive)
            return; // its run window was closed meanwhile
        Status = SchFailed;
        if (callback_)
            callback_(this, Status);
    }
}

void tSchEvent::Start(uint8_t autoReport, uint8_t autoExport, uint8_t appendFile, const std::string& fileName,
                      uint8_t runFlag, const std::string& scheduleId) {
    std::unique_ptr<tMachine> machine = GetMachine(MachineId);
    CommPort.clear();
    if (!machine) {
        Status = SchFailed;
        ShowMessage("Machine " + MachineId + " does not exist");
        return;
    }
    CommPort = machine->CommPort;
    // A script loaded by an earlier start is reused as it is.
    if (!script_) {
        // The script's actions are read for this machine.
        script_ = GetScript(ScriptId, machine->MachineId);
    }
    if (!script_) {
        // Deleted since the schedule was loaded: the event ends as failed and the run goes on.
        Status = SchFailed;
        if (callback_)
            callback_(this, Status);
        return;
    }
    // Only a pending event moves to in process; another status stays until the final result
    // replaces it.
    if (Status == SchPending)
        Status = SchInProcess;
    // Restarts the tally kept by ScriptProgress, so results of an earlier run do not leak into
    // this one.
    WorkStatus = 1;
    if (script_->Actions().Count() == 0) {
        // Nothing to poll: no progress report would ever end the event.
        Status = SchSuccessfull;
        if (callback_)
            callback_(this, Status);
        return;
    }
    // The lambda holds the weak slot instead of this, so a report that comes after the event is
    // gone is dropped.
    std::weak_ptr<tSchEvent*> self = self_;
    script_->Run(
        *machine, autoReport,
        [self](TObject*, int code, int count) {
            std::shared_ptr<tSchEvent*> alive = self.lock();
            if (alive && *alive)
                (*alive)->ScriptProgress(code, count);
        },
        autoExport, appendFile, fileName, runFlag, scheduleId);
}

// Merges one report into WorkStatus: equal results keep it, a mix turns it into partial, and
// partial is final. With three actions reporting success, failure, success, it goes successful,
// partial, partial. When count equals the number of actions, the tally becomes Status and the
// callback is told.
void tSchEvent::ScriptProgress(int code, int count) {
    switch (WorkStatus) {
    case SchSuccessfull:
        WorkStatus = code == SchSuccessfull ? SchSuccessfull : SchPartial;
        break;
    case SchFailed:
        WorkStatus = code == SchFailed ? SchFailed : SchPartial;
        break;
    case SchPartial:
        break;
    default:
        WorkStatus = uint8_t(code);
        break;
    }
    if (script_ && count == script_->Actions().Count()) {
        Status = WorkStatus;
        if (callback_)
            callback_(this, Status);
    }
}

bool tSchEvent::Maintain() {
    // Declared before the form, so it outlives the form that was given its address. The dialog
    // gets a pointer to this event, not a copy.
    TSchEventMaintContext context;
    context.Event = this;
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm("TfmSchedEventMaint", &context);
    return form->ShowModal() == mrOk;
}

// ---------------------------------------------------------------------------
// tSchedule

tSchedule::tSchedule() : events_(NewEvents()) {}

tSchedule::~tSchedule() {
    try {
        events_.reset();
    } catch (...) {
    }
}

// Null is replaced by an empty list, so events_ can be used without a check in EventCount and
// Event.
void tSchedule::SetEvents(std::unique_ptr<TArray> events) {
    events_ = events ? std::move(events) : NewEvents();
}

int tSchedule::EventCount() const {
    return events_->Count();
}

// Indexes start at 1: loops run from 1 to EventCount inclusive.
tSchEvent* tSchedule::Event(int index) const {
    return events_->Items<tSchEvent>(index);
}

// Adds a clone, so the caller keeps its own event and the list owns the copy.
void tSchedule::AddEvent(const tSchEvent& event) {
    events_->Add(CloneObject(event));
}

bool tSchedule::Maintain(const std::vector<std::string>& idsInUse) {
    TScheduleMaintContext context;
    context.Schedule = this;
    context.IdsInUse = idsInUse;
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm("TfmScheduleMaint", &context);
    return form->ShowModal() == mrOk;
}

// Resets each event to pending and sets NextRun by RunMode: at once, after RunDelay, spaced as
// their run times are, or at the next occurrence of the time of day. Times are in days, so
// RunDelay is a fraction of a day and adding 1 means tomorrow.
void PlanScheduleRun(tSchedule& schedule, TDateTime now) {
    const TDateTime today = std::trunc(now);
    const TDateTime timeOfDay = now - today;
    bool haveReference = false;
    TDateTime reference = 0;
    for (int i = 1; i <= schedule.EventCount(); ++i) {
        tSchEvent& e = *schedule.Event(i);
        e.Status = SchPending;
        switch (schedule.RunMode) {
        case 1:
            e.NextRun = now;
            break;
        case 2:
            e.NextRun = now + schedule.RunDelay;
            break;
        case 3:
            // The reference is found once and shared by all events, as it depends on the whole
            // list: the earliest run time still ahead today, or the earliest of all when none is
            // ahead.
            if (!haveReference) {
                bool later = false;
                TDateTime smallestLater = 0, smallest = 0;
                for (int j = 1; j <= schedule.EventCount(); ++j) {
                    const TDateTime t = schedule.Event(j)->RunTime();
                    if (j == 1 || t < smallest)
                        smallest = t;
                    if (Millis(t) > Millis(timeOfDay) && (!later || t < smallestLater)) {
                        smallestLater = t;
                        later = true;
                    }
                }
                reference = later ? smallestLater : smallest;
                haveReference = true;
            }
            // Keeps the gaps between events and lets the reference event start after the delay. At
            // 10:00 with a delay of 30 minutes, events at 11:00 and 13:00 are planned for 10:30
            // and 12:30.
            e.NextRun = now + schedule.RunDelay + (e.RunTime() - reference);
            break;
        default:
            // At 10:00, an 11:00 event runs today and a 09:00 event tomorrow. The comparison is
            // strict, so an event of exactly 10:00 also waits until tomorrow.
            e.NextRun = (Millis(timeOfDay) < Millis(e.RunTime()) ? today : today + 1) + e.RunTime();
            break;
        }
    }
}

// Puts the time stamp before the extension: "out/day.txt" on March 5, 2026 at 14:07:09 gives
// "out/day 3-5-2026 14.7.9.txt". Numbers are not padded, and the time uses dots because Windows
// file names cannot contain colons.
std::string DatedExportFileName(const std::string& fileName, TDateTime when) {
    const size_t slash = fileName.find_last_of("/\\");
    const size_t dot = fileName.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/out" has no extension, and the stamp
    // goes at the end.
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExt ? fileName.substr(0, dot) : fileName;
    const std::string ext = hasExt ? fileName.substr(dot) : std::string();
    const DateParts p = DecodeDateTime(when);
    return stem + " " + std::to_string(p.month) + "-" + std::to_string(p.day) + "-" + std::to_string(p.year) +
           " " + std::to_string(p.hour) + "." + std::to_string(p.minute) + "." + std::to_string(p.second) +
           ext;
}

// Besides filling in the options, this changes the disk: modes 0 and 2 delete a file of the chosen
// name so that the export starts afresh. The error code overload keeps a missing or locked file
// from throwing.
TScheduleRunOptions PrepareExportFile(const tSchedule& schedule, TDateTime now) {
    TScheduleRunOptions options;
    options.AutoReport = schedule.AutoReport ? 1 : 0;
    options.AutoExport = schedule.AutoExport ? 1 : 0;
    std::error_code ec;
    switch (schedule.AppendFile) {
    case 0:
        if (!schedule.FileName.empty())
            std::filesystem::remove(schedule.FileName, ec);
        options.FileName = schedule.FileName;
        options.AppendFile = 0;
        break;
    case 2:
        options.FileName = DatedExportFileName(schedule.FileName, now);
        std::filesystem::remove(options.FileName, ec);
        options.AppendFile = 0;
        break;
    default:
        // 1, and any value only a damaged record holds: append, never deleting an export.
        options.FileName = schedule.FileName;
        options.AppendFile = 1;
        break;
    }
    return options;
}

// Returns the previous factory, so a caller that installs one for a while can put the old one
// back.
TScheduleWindowFactory SetScheduleWindowFactory(TScheduleWindowFactory factory) {
    return std::exchange(unit().windowFactory, std::move(factory));
}

// Takes ownership; a null schedule does nothing. Planning and file preparation need the schedule,
// so they come before the move that gives it to the window.
void tSchedule::Run(std::unique_ptr<tSchedule> schedule, uint8_t runFlag) {
    if (!schedule)
        return;
    schedule->RunFlag = runFlag;
    // One clock reading serves both the plan and the stamp in the file name.
    const TDateTime now = Now();
    PlanScheduleRun(*schedule, now);
    TScheduleRunOptions options = PrepareExportFile(*schedule, now);
    if (!unit().windowFactory)
        throw Exception("No schedule run window is installed");
    unit().windowFactory(std::move(schedule), options);
}

// ---------------------------------------------------------------------------
// Streams

void WriteSchEvent(const tSchEvent& e, TObjectWriter& w) {
    // The order must match ReadSchEvent, as the fields carry no names. Status and NextRun are not
    // stored; PlanScheduleRun sets them for each run.
    w.WriteString(e.MachineId);
    w.WriteString(e.ScriptId);
    w.WriteFloat(e.RunTime());
}

void ReadSchEvent(tSchEvent& e, TObjectReader& r) {
    e.MachineId = r.ReadString();
    e.ScriptId = r.ReadString();
    e.SetRunTime(r.ReadFloat());
}

// Writes the newer layout, marker first, in the order ReadSchedule expects. RunMode, RunDelay and
// RunFlag are not part of the record.
void WriteSchedule(const tSchedule& s, TObjectWriter& w) {
    w.WriteString(kVersionMarker);
    w.WriteString(s.ScheduleId);
    w.WriteString(s.FileName);
    w.WriteInteger(s.AppendFile);
    w.WriteBoolean(s.AutoExport);
    w.WriteBoolean(s.AutoReport);
    TObjectStream::WriteNestedObject(w, &s.Events());
    w.WriteString(s.ExportProcId);
}

void ReadSchedule(tSchedule& s, TObjectReader& r) {
    // The first string is either the marker or, in the older layout, already the schedule id. The
    // fields from AutoExport on are common to both layouts.
    const std::string first = r.ReadString();
    if (first == kVersionMarker) {
        s.ScheduleId = r.ReadString();
        s.FileName = r.ReadString();
        s.AppendFile = r.ReadInteger();
    } else {
        // The older layout: no marker, file name or append choice.
        s.ScheduleId = first;
        s.FileName.clear();
        s.AppendFile = 0;
    }
    s.AutoExport = r.ReadBoolean();
    s.AutoReport = r.ReadBoolean();
    s.SetEvents(TObjectStream::ReadNestedObjectAs<TArray>(r));
    s.ExportProcId = r.ReadString();
}

// Treats all events as equal, so it gives a list no order to sort by.
int CompareSchEvent(const TObject&, const TObject&) {
    return 0;
}

// ---------------------------------------------------------------------------
// tSchedFile

tSchedFile::tSchedFile(TObjectDatabase& database) : TKeyedObjectFile(database, "Sched", {kSchedIndex, 32}) {}
tSchedFile::~tSchedFile() = default;

// ---------------------------------------------------------------------------
// The unit

bool SchedBusy() {
    return unit().busy;
}

// Waits for the flag to clear, then takes it. The flag is not counted: a caller that already holds
// it must not call this again, or the loop would never end.
void WaitSchedBusy() {
    while (unit().busy)
        SleepAndPump();
    unit().busy = true;
}

void ReleaseSchedBusy() {
    unit().busy = false;
}

// Call with the busy flag held, as the functions below do.
tSchedFile& OpenSchedFile() {
    return OpenSharedObjectFile(unit().file, unit().counted);
}

void DoneSchedUnit() {
    SchedUnit& u = unit();
    CloseSharedObjectFile(u.file, u.counted);
    u.busy = false;
}

// Returns the caller's own copy, or null when the id is not found. The copy is made before the
// file's current object is cleared.
std::unique_ptr<tSchedule> GetSchedule(const std::string& id) {
    TSchedBusyLock lock;
    tSchedFile& file = OpenSchedFile();
    std::unique_ptr<tSchedule> copy;
    if (Locate(file, id))
        copy = Clone(file.CurObject<tSchedule>());
    file.SetCurObject(nullptr);
    return copy;
}

// Lists the stored ids and tidies the file on the way: events whose machine or script no longer
// exists are dropped, and a schedule left without events is deleted.
std::vector<std::string> LoadScheduleList() {
    TSchedBusyLock lock;
    tSchedFile& file = OpenSchedFile();
    std::vector<std::string> ids;
    std::unique_ptr<TWaitView> wait = ShowWaitMessage("Loading Schedules...");
    file.SetIndexName(kSchedIndex);
    bool more = !file.IsEmpty() && file.First();
    while (more && file.HasCurObject()) {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        std::unique_ptr<tSchedule> s = Clone(file.CurObject<tSchedule>());
        bool changed = false;
        for (int i = 1; i <= s->EventCount(); ++i) {
            tSchEvent& e = *s->Event(i);
            std::unique_ptr<tMachine> machine = GetMachine(e.MachineId);
            if (!machine) {
                // An empty MachineId marks the event for removal in the filtering pass below; the
                // mark is set on the clone only.
                e.MachineId.clear();
            } else if (!e.MachineId.empty()) {
                if (!GetScript(e.ScriptId, machine->MachineId))
                    e.MachineId.clear();
            }
            if (e.MachineId.empty())
                changed = true;
        }
        if (changed) {
            auto kept = NewEvents();
            for (int i = 1; i <= s->EventCount(); ++i)
                if (!s->Event(i)->MachineId.empty())
                    kept->Add(CloneObject(*s->Event(i)));
            s->SetEvents(std::move(kept));
        }
        // A record whose id is already listed is passed over, neither rewritten nor deleted, so
        // the result holds no duplicates.
        if (std::find(ids.begin(), ids.end(), s->ScheduleId) != ids.end()) {
            more = file.Next();
        } else if (s->EventCount() == 0) {
            // No Next after a delete: the loop goes on with the record the file then stands on,
            // and HasCurObject ends it when there is none.
            file.Delete();
            more = !file.IsEmpty();
        } else {
            // Only a schedule that lost some events is written back. With three events and one
            // script gone, the record is updated with the remaining two.
            if (changed) {
                file.SetCurObject(s.get());
                file.Update();
            }
            ids.push_back(s->ScheduleId);
            more = file.Next();
        }
    }
    file.SetCurObject(nullptr);
    return ids;
}

void InsertSchedule(const tSchedule& schedule) {
    TSchedBusyLock lock;
    StoreRecord(OpenSchedFile(), schedule, false);
}

// The record is found by oldId while the new content carries its own ScheduleId, so this also
// serves to rename a schedule.
void UpdateSchedule(const std::string& oldId, const tSchedule& schedule) {
    TSchedBusyLock lock;
    if (!ReplaceKeyed(OpenSchedFile(), kSchedIndex, &tSchedule::ScheduleId, oldId, schedule))
        throw Exception("Schedule " + oldId + " does not exist");
}

void DeleteSchedule(const std::string& id) {
    TSchedBusyLock lock;
    DeleteKeyed(OpenSchedFile(), kSchedIndex, &tSchedule::ScheduleId, id);
}

std::unique_ptr<tSchedule> SelectSchedule(bool maintOnly) {
    {
        // The lock ends with this block, before the dialog opens. Held through the modal loop, it
        // would block any function above that is called from there.
        TSchedBusyLock lock;
        OpenSchedFile();
    }
    TSchedSelectContext context;
    context.MaintOnly = maintOnly;
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm("TfmSchedSelct", &context);
    form->ShowModal();
    // Chosen is a member of a local object, so it needs an explicit move to be returned.
    return std::move(context.Chosen);
}

void RegisterScheduleUnit() {
    // Makes repeated calls harmless, since the function can be called directly as well as at
    // startup.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterStreamable<tSchEvent>({&ReadSchEvent}, {&WriteSchEvent});
    RegisterStreamable<tSchedule>({&ReadSchedule}, {&WriteSchedule});
    RegisterCompareFunc("CompareSchEvent", &CompareSchEvent);
}
ECR_STARTUP(RegisterScheduleUnit)

} // namespace ecr

namespace ecr {

TScheduleBandLayout LayoutScheduleBand(const std::vector<std::string>& eventLines, int pageHeight) {
    return LayoutEventsBand(eventLines, pageHeight, 31);
}

} // namespace ecr
