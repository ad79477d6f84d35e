#pragma once
#include "core/framework/EcrForms.h"
#include "core/objects/KeyedObjectFile.h"
#include "core/objects/Streamable.h"
#include "platform/base/DateTime.h"
#include "platform/base/Exception.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class tActn;
class tMachine;
class TArray;
class TObjectReader;
class TObjectWriter;

// A queue operation found the queue's busy flag held: it was entered from
// inside another queue operation, which can never finish first.
ECR_DECLARE_EXCEPTION(EQueueBusy, Exception);

// Status and state codes of an event (one set serves both).
enum tHisStatus : int {
    HisLogon = 1,
    HisPolling = 2,
    HisUserCancel = 3,
    HisFailed = 4,
    HisPending = 5,
    HisActive = 6,
    HisBusy = 7,
    HisSuccessful = 8,
    HisRetry = 10,
    HisDeviceBusy = 11,
    HisPhoneBusy = 12,
    HisLogonSuccessful = 13,
    HisSuccessWithRetry = 14,
    HisNotHeld = 15,        // a table the register does not hold: nothing was received
    HisStoredNotReset = 16, // the report is stored, the register's reset was not confirmed
};

// What an event reports to its caller once it is finished.
constexpr int HisCallbackSuccess = 2;
constexpr int HisCallbackFailure = 4; // failure or cancel

// The caller's callback: the event that finished and a result code (2 or 4).
using THisCallback = std::function<void(TObject* sender, int code)>;

// The question "Send All Programs" asks before it queues: how many tables go to the
// machine and how many of them were never received from it (their default contents).
std::string SendAllQuestion(const tMachine& machine, const std::vector<std::string>& names);

// One poll event: one action for one machine on one communication port.

class tHistoryEvent : public TObject {
public:
    tHistoryEvent(); // for the reader
    // A new pending event (status and state 5, retry counts -1, Mode and ComPort
    // the port, Created now) under the next pending id; the queue object is
    // created when there is none. Keeps a deep copy of the action.
    tHistoryEvent(THisCallback callback, const tActn* action, const std::string& commPort,
                  const std::string& machineId, const std::string& eventName, const std::string& source,
                  bool calendar);
    ~tHistoryEvent() override;
    tHistoryEvent(const tHistoryEvent&) = delete;
    tHistoryEvent& operator=(const tHistoryEvent&) = delete;

    std::string MachId;
    TDateTime Created = 0;
    std::string HisEvId;
    int32_t InitRetryCount = -1;
    int32_t DefRetryCount = -1;
    int32_t Status = HisPending;
    bool Calendar = false;
    std::string SchedId;  // "User" or the schedule's id
    std::string ScriptId; // the event name
    std::string Mode;     // the port while pending, "History" once finished
    int32_t State = HisPending;
    std::string ComPort;
    // Why the event failed or waits for a retry: the progress line that says so
    // (empty while it runs and once it succeeded).
    std::string Reason;
    TDateTime LastTry = 0; // last deferral; never stored
    THisCallback Callback; // never stored

    // The event's actions (one); never null.
    TArray& Actions() const { return *actions_; }
    void SetActions(std::unique_ptr<TArray> actions);
    // Replaces the actions by a deep copy of `action`.
    void SetActn(const tActn& action);
    // The first action, or null.
    tActn* GetActn() const;

    // The actions, leaving the event an empty array.
    std::unique_ptr<TArray> TakeActions();

    // Calls the callback with `code` and forgets it, so an event reports once.
    void Report(int code);

private:
    std::unique_ptr<TArray> actions_;
};

// Stream procedures ("tHistoryEvent"): version 1, then version 2 with the reason
// after the actions. Reading binds the action to the event's machine
// (CurrentActnMachineId under the action busy flag).
void WriteHistoryEvent(const tHistoryEvent& e, TObjectWriter& w);
void ReadHistoryEvent(tHistoryEvent& e, TObjectReader& r);
void WriteHistoryEvent2(const tHistoryEvent& e, TObjectWriter& w);
void ReadHistoryEvent2(tHistoryEvent& e, TObjectReader& r);

// While one lives, events read carry their action without its machine (its
// model, objects and names stay): for reads that only show events or move
// their stored form, so that no machine is built for each.
class TUnboundEventReads {
public:
    TUnboundEventReads();
    ~TUnboundEventReads();
    TUnboundEventReads(const TUnboundEventReads&) = delete;
    TUnboundEventReads& operator=(const TUnboundEventReads&) = delete;
};

// "Pending" and "History": key "HisEvId" (string, 10), index "HisEvId" (primary, unique).
class tHistoryEventFile : public TKeyedObjectFile<tHistoryEvent, &tHistoryEvent::HisEvId> {
public:
    tHistoryEventFile(TObjectDatabase& database, const std::string& fileName);
    ~tHistoryEventFile() override;

    // Record writes of the start-up moves that read no record and leave no
    // current object: `event` stored as a new record under `id` (a key violation
    // when the id is taken), and the record of `id` deleted (false when none).
    void InsertAs(tHistoryEvent& event, const std::string& id);
    bool DeleteId(const std::string& id);
    // The records in key order, each read as far as its port (its actions are
    // not read): `visit` gets an event with those fields and no actions. A
    // record whose fields cannot be read is deleted and the walk starts again
    // (`restart` is called first).
    void EachHead(const std::function<void(const tHistoryEvent&)>& visit,
                  const std::function<void()>& restart);
};
class tPendingFile : public tHistoryEventFile {
public:
    explicit tPendingFile(TObjectDatabase& database) : tHistoryEventFile(database, "Pending") {}
};
class tHistoryFile : public tHistoryEventFile {
public:
    explicit tHistoryFile(TObjectDatabase& database) : tHistoryEventFile(database, "History") {}
};

// What a pending event keeps in memory only: its callback, its action's run
// options and when it was last deferred (so the deferred wait survives a re-read).
struct tEventOptions {
    THisCallback Callback;
    TDateTime LastTry = 0;
    uint8_t AutoReport = 0;
    uint8_t AutoExport = 0;
    uint8_t AppendFile = 0;
    std::string FileName;

    // The options an event carries, and back into an event (a deep copy carries none).
    static tEventOptions Of(const tHistoryEvent& event);
    void ApplyTo(tHistoryEvent& event) const;
};

// One entry of the pending list: the id, the options (none for events found in
// the file at start-up), and what choosing the next event of a port or machine
// looks at, kept as last written or read so that a choice reads only the chosen
// record.
struct TPendingEntry {
    std::string HisEvId;
    std::shared_ptr<tEventOptions> Options;
    std::string Mode;
    std::string MachId;
    int DefRetryCount = 0;
};

// The context of a port's history window ("TfmHistoryMaint"): the port name, or "History".
class THistoryMaintContext : public ui::FormContext {
public:
    std::string Mode;
};

// The record of a port that is active or has a history window.
struct tHisMaint {
    std::string Port;
    std::string HisEvId; // the event the port's session last continued with
    bool Active = false;
    std::unique_ptr<ui::FormHandle> Window;
    std::unique_ptr<THistoryMaintContext> Context; // what the window was opened with
};

// Starts a session for a machine and its chosen event (the session owner
// installs it), handing both over. The event carries its callback and run options.
using TStartSessionHook =
    std::function<void(std::unique_ptr<tMachine> machine, std::unique_ptr<tHistoryEvent> event)>;
// The progress views of the queue's walks, with their captions (the forms library installs it).
using THistoryProgressFactory = std::function<std::unique_ptr<TProgressView>(const std::string& caption)>;

// The event queue: the "Pending" and "History" files, the pending list with
// each event's in-memory options, the port records and the retry rules.
// No queue operation lets messages run while it holds the busy flag.
class tHistory {
public:
    // Loads the pending ids in key order and reads "History" InitRetry, DefRetry, WaitTime.
    tHistory();
    ~tHistory();
    tHistory(const tHistory&) = delete;
    tHistory& operator=(const tHistory&) = delete;

    // The files, opened on first use (a missing table is created; each counts
    // as an open object file).
    tPendingFile& PendingFile();
    tHistoryFile& HistoryFile();

    // Ids.
    std::string NextPendingId() const;
    std::string NextHistoryId();

    void AddPending(tHistoryEvent& event);
    std::unique_ptr<tHistoryEvent> GetPendingEvent(const std::string& id);
    void UpdateEvent(tHistoryEvent& event);
    void RemovePending(const tHistoryEvent& event);
    // Drops the id from this run's pending list and leaves the files as they
    // are: an event whose final state cannot be written (a full disk, a
    // read-only data folder) is not run again, and the next start fails its
    // record.
    void ForgetPending(const std::string& id);
    void MoveToHistory(tHistoryEvent& event);
    // The history window's Retry: the event goes back to "Pending" under a new id;
    // the history record of its old id is deleted.
    void MoveToPending(tHistoryEvent& event);
    std::unique_ptr<tHistoryEvent> GetHistoryEvent(const std::string& id);
    void DeleteHistoryEvent(const std::string& id);

    // Sets the final status, moves the event to "History" and reports `code`.
    void Finish(tHistoryEvent& event, int status, int code);

    void StartNextEvent(const std::string& port);
    // `pendingId`: the id the event has or had in "Pending" (an event finished has
    // taken its id in "History", which may be a pending event's id).
    bool NextEventForMachine(std::unique_ptr<tHistoryEvent>& event, const std::string& pendingId);
    void RetryLater(const std::string& machineId);
    void CancelMachineEvents(const std::string& machineId);
    // The machine's other pending events fail with the reason of the one that failed.
    void FailPendingList(const std::string& machineId, const std::string& reason = {});
    // Events a run left pending fail with "Still pending when the program last ended".
    void FailAllPending();

    const std::vector<TPendingEntry>& GetPendingList() const { return pending_; }
    std::vector<std::string> GetPendingPorts();
    // Deep copies of the port's pending events, in pending-list order.
    std::vector<std::unique_ptr<tHistoryEvent>> PortPendingEvents(const std::string& port);

    void ShowPortHistory(const std::string& port);
    bool IsPortActive(const std::string& port) const;
    void SetPortActive(const std::string& port, bool active);
    void SetPortEvent(const std::string& port, const std::string& id);
    std::string PortEvent(const std::string& port) const;
    int PortIndex(const std::string& port) const;
    void PortWindowClosed(const std::string& port);

    static std::string StatusText(int code);

    int InitRetry() const { return initRetry_; }
    int DefRetry() const { return defRetry_; }
    int WaitTime() const { return waitTime_; }
    void SetInitRetry(int value) { initRetry_ = value; }
    void SetDefRetry(int value) { defRetry_ = value; }
    void SetWaitTime(int value) { waitTime_ = value; }

    bool AskNextOperation(std::unique_ptr<tHistoryEvent>& event, const tMachine& machine);

    // The operator's queue commands: a machine from "Machine List", then one event a program or action.
    void QueueSendAll();
    void QueueSaveAll();
    void QueueSendSelected();
    void QueueSaveSelected();
    void QueueSendAPrg();
    void QueueSaveAPrg();
    void QueuePrompted();

    // The busy flag of "Pending" and the pending list.
    bool Busy() const { return busy_; }

private:
    class Lock;
    // Ends an event the queue cannot start for a storage failure Failed with `reason`
    // (read again by `id` when `event` is null); one whose end cannot be written
    // either leaves this run's list and reports its failure.
    void FailUnstartable(std::unique_ptr<tHistoryEvent> event, const std::string& id,
                         const std::string& reason);
    int IndexOfPending(const std::string& id) const;
    std::shared_ptr<tEventOptions> OptionsOf(const std::string& id) const;
    tHisMaint* Port(const std::string& port);
    const tHisMaint* Port(const std::string& port) const;
    void DropPortIfIdle(const std::string& port);
    // Walks a copy of the pending list over the events of `machineId` whose status is not 6.
    void WalkMachineEvents(const std::string& machineId, const std::string& caption, bool backwards,
                           const std::function<void(tHistoryEvent&)>& apply);
    // Moves events whose final status "Pending" holds to "History" in this order:
    // the inserts in one commit, then the deletes in one (`mayBeInHistory`: a
    // cut-short run may have inserted some, which are not inserted again).
    void MoveMarked(std::vector<std::unique_ptr<tHistoryEvent>>& events, bool mayBeInHistory);
    void QueueActions(const tMachine& machine, std::vector<std::unique_ptr<tActn>> actions,
                      const std::string& eventName);

    void NoteSummary(const tHistoryEvent& e);
    std::vector<TPendingEntry> pending_;
    mutable size_t lastFound_ = 0; // where IndexOfPending last found an id
    std::vector<tHisMaint> ports_;
    std::vector<std::unique_ptr<ui::FormHandle>> closedWindows_;
    std::unique_ptr<tPendingFile> pendingFile_;
    std::unique_ptr<tHistoryFile> historyFile_;
    bool pendingCounted_ = false;
    bool historyCounted_ = false;
    bool busy_ = false;
    std::string nextHistoryId_; // "History"'s next id as the last move left it; empty: read it
    int initRetry_ = 1;
    int defRetry_ = 1;
    int waitTime_ = 30;
};

// The one queue object: created on first use.
tHistory& History();
// The queue object, or null when none was made yet.
tHistory* HistoryIfAny();
// Program end: closes both files (lowering the open object-file count) and frees the queue.
void DoneHistory();

TStartSessionHook SetStartSessionHook(TStartSessionHook hook);
THistoryProgressFactory SetHistoryProgressFactory(THistoryProgressFactory factory);
// Runs before every write and every commit of the start-up moves (the finishing
// of moves a crash cut short and FailAllPending): tests cut the moves there.
using TMoveStepHook = std::function<void()>;
TMoveStepHook SetMoveStepHook(TMoveStepHook hook);

// Six decimal digits with leading zeros; wider numbers keep all their digits, signs are dropped.
std::string FormatEventId(long long number);

// Registers tHistoryEvent, "CompareHistoryEvents" and "CompareHistoryMaint". Idempotent.
void RegisterHistoryUnit();

} // namespace ecr
