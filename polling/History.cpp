#include "polling/History.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/EcrRpt.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/SharedObjectFile.h"
#include "core/objects/Array.h"
#include "core/objects/BdeOdbDriver.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/Messages.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "polling/Actn.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <set>

namespace ecr {

namespace {

constexpr const char* kIndex = "HisEvId";
constexpr const char* kHistoryMode = "History";
// What an event the last run left pending failed of.
constexpr const char* kLeftPendingReason = "Still pending when the program last ended";

struct HistoryUnit {
    std::unique_ptr<tHistory> queue;
    TStartSessionHook startSession;
    THistoryProgressFactory progress;
    std::vector<std::string> deferredMessages; // noticed while the busy flag was held
    TMoveStepHook moveStep;
    int unboundReads = 0; // events read bind no machine (the moves copy stored forms)
};
HistoryUnit& unit() {
    static HistoryUnit u;
    return u;
}

std::unique_ptr<TArray> NewActionArray() {
    return std::make_unique<TArray>(ClassOf<tActn>(), &CompareEqual, 1, 1);
}

long long IdNumber(const std::string& id) {
    return std::strtoll(id.c_str(), nullptr, 10);
}

// Positions `file` on the record of `id`; true when found. A record that
// cannot be read raises after the file is positioned on it.
bool Locate(tHistoryEventFile& file, const std::string& id) {
    if (file.IsEmpty())
        return false;
    file.SetIndexName(kIndex);
    tHistoryEvent probe;
    probe.HisEvId = id;
    file.SetCurObject(&probe);
    return file.Find();
}

// Positions `file` on the record of `id`: the current record when it is that
// one already (a walk over neighbouring records in key order reads each once,
// the cursor stepping on by itself), else looked up. A walk starts with no
// current record.
bool PositionOn(tHistoryEventFile& file, const std::string& id) {
    if (file.HasCurObject() && file.CurObject<tHistoryEvent>().HisEvId == id)
        return true;
    if (Locate(file, id))
        return true;
    file.SetCurObject(nullptr); // not the probe: it would pass for the record
    return false;
}

// Steps `file` on to the next record for a walk; one that cannot be read is
// looked up again by its id (and found unreadable there).
void StepOn(tHistoryEventFile& file) {
    try {
        if (!file.Next())
            file.SetCurObject(nullptr);
    } catch (const EDBEngineError&) {
        throw;
    } catch (const Exception&) {
        file.SetCurObject(nullptr);
    }
}

// Positions `file` on the record of `event`'s id without reading it or copying
// the event, to write the event over it (UpdateFrom); the file is left without a
// current object. An empty file finds no key: no read of its first record first.
bool SeekUnread(tHistoryEventFile& file, const tHistoryEvent& event) {
    file.SetIndexName(kIndex);
    return file.SeekKeysOf(event);
}

// The event's action refers to `machine`, which it does not own (whoever holds the
// event holds the machine at least as long), and its carried table or report
// belongs to the machine's model, as for an action read with its machine.
void BindToMachine(tHistoryEvent& event, tMachine& machine) {
    tActn* action = event.GetActn();
    if (!action)
        return;
    action->SetMachine(std::shared_ptr<tMachine>(std::shared_ptr<tMachine>(), &machine));
    tEcr* ecr = machine.FEcr();
    if (!ecr)
        return;
    if (auto* prg = dynamic_cast<tActnPrg*>(action); prg && prg->Prg())
        prg->Prg()->SetOwner(ecr);
    else if (auto* rpt = dynamic_cast<tActnRpt*>(action); rpt && rpt->Rpt())
        rpt->Rpt()->SetOwner(ecr);
}

TPendingEntry EntryOf(const tHistoryEvent& e, std::shared_ptr<tEventOptions> options) {
    return {e.HisEvId, std::move(options), e.Mode, e.MachId, e.DefRetryCount};
}

// A record that cannot be read is removed with one log row naming its file and
// key, as the machine file reports its own; shown once the queue lets messages
// run again when the busy flag is held.
void ReportRemovedRecord(const TObjectFile& file, const std::string& key, const std::string& error) {
    std::string path = file.FileName();
    try {
        path = ResolveTableFile(GetAliasDirectory(GetDataAlias()), file.FileName()).string();
    } catch (const std::exception&) {
    }
    const std::string text =
        "The event record \"" + key + "\" in " + path + " cannot be read (" + error + "); it is removed.";
    if (HistoryIfAny() && HistoryIfAny()->Busy())
        unit().deferredMessages.push_back(text);
    else
        ShowMessage(text);
}

std::unique_ptr<TProgressView> ShowProgress(const std::string& caption) {
    return unit().progress ? unit().progress(caption) : nullptr;
}

void SetProgress(TProgressView* view, int done, int total) {
    if (view && total > 0)
        view->SetPercent(done * 100 / total);
}

void DoNothing(TObject*, int) {}

// Still in the queue: pending, running or to be retried.
bool Unfinished(int status) {
    return status == HisPending || status == HisActive || status == HisRetry;
}

// The stored record of an event.
std::string RecordOf(const tHistoryEvent& e) {
    TObjectStream s;
    s.WriteObject(e);
    return s.Stream().Bytes();
}

// Steps through `file` from its first record, handing each readable event to
// `visit`; records that cannot be read are passed over.
template <class F> void EachReadable(tHistoryEventFile& file, F visit) {
    if (file.IsEmpty())
        return;
    file.SetIndexName(kIndex);
    bool first = true;
    for (;;) {
        bool more = false, readable = false;
        try {
            more = first ? file.First() : file.Next();
            readable = more;
        } catch (const EDBEngineError&) {
            throw;
        } catch (const Exception&) {
            more = true;
        }
        first = false;
        if (!more)
            return;
        if (readable)
            visit(file.CurObject<tHistoryEvent>());
    }
}

int CompareHistoryEvents(const TObject&, const TObject&) {
    return 0;
}
int CompareHistoryMaint(const TObject&, const TObject&) {
    return 0;
}

// Runs `insert` with `id`, or with the next id past one taken by a record that
// cannot be read; answers the id after the one it took.
template <class F> std::string UnderFreeId(std::string id, F insert) {
    for (int tries = 0;; ++tries) {
        try {
            insert(id);
            return FormatEventId(IdNumber(id) + 1);
        } catch (const EOdbKeyViolation&) {
            if (tries >= 1000)
                throw;
        } catch (const EDBKeyViolation&) {
            if (tries >= 1000)
                throw;
        }
        id = FormatEventId(IdNumber(id) + 1); // the id of a record that cannot be read
    }
}

// Inserts the event into "History" under the next free id (past the id of a
// record that cannot be read), or from `id` on when given; answers the id after
// the one it took.
// The event, stored from `id` on, gets the id it took; "History" is left
// without a current object (the event is written, not copied).
std::string InsertHistoryAs(tHistoryFile& file, tHistoryEvent& event, const std::string& id) {
    return UnderFreeId(id, [&](const std::string& free) {
        file.InsertAs(event, free);
        event.HisEvId = free;
    });
}

// The tests' cut of the start-up moves: run before every write and every commit.
void MoveStep() {
    if (unit().moveStep)
        unit().moveStep();
}

// The start-up moves only write the stored form again, which the machine does
// not change, so no machine is built for them.
using TUnboundReads = TUnboundEventReads;

// The writes to one object file between this and Commit are committed at once;
// rolled back when an error leaves the scope first.
class TFileBatch {
public:
    explicit TFileBatch(TObjectFile& file) : driver_(file.Database()->Driver()) {
        driver_.StartTransaction();
    }
    ~TFileBatch() {
        if (open_)
            try {
                driver_.Rollback();
            } catch (...) {
            }
    }
    TFileBatch(const TFileBatch&) = delete;
    TFileBatch& operator=(const TFileBatch&) = delete;
    void Commit() {
        MoveStep();
        open_ = false;
        driver_.Commit();
    }

private:
    TOdbDriver& driver_;
    bool open_ = true;
};

// The stored record of an event but for its id: what a move leaves unchanged.
std::string IdentityOf(tHistoryEvent& e) {
    std::string id;
    std::swap(id, e.HisEvId);
    std::string record = RecordOf(e);
    std::swap(id, e.HisEvId);
    return record;
}

// How many records before the last ones a move to finish may have gone to
// "History" (past ids skipped, or a move whose delete failed before later moves).
constexpr size_t kHistorySlack = 100;

// The identities of "History"'s last `count` ids, by number; ids without a
// readable record are passed over.
std::multiset<std::string> LastHistoryIdentities(tHistory& queue, size_t count) {
    std::multiset<std::string> held;
    tHistoryFile& file = queue.HistoryFile();
    const long long next = IdNumber(queue.NextHistoryId());
    for (long long n = next - 1; n >= 0 && next - n <= static_cast<long long>(count); --n) {
        try {
            if (Locate(file, FormatEventId(n))) {
                std::unique_ptr<tHistoryEvent> h = Clone(file.CurObject<tHistoryEvent>());
                held.insert(IdentityOf(*h));
            }
        } catch (const EDBEngineError&) {
            throw;
        } catch (const Exception&) {
        }
    }
    return held;
}

} // namespace

TUnboundEventReads::TUnboundEventReads() {
    ++unit().unboundReads;
}

TUnboundEventReads::~TUnboundEventReads() {
    --unit().unboundReads;
}

std::string FormatEventId(long long number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (digits.size() < 6)
        digits.insert(0, 6 - digits.size(), '0');
    return digits;
}

// ---- tHistoryEvent ------------------------------------------------------------------------

tHistoryEvent::tHistoryEvent() : actions_(NewActionArray()) {}

tHistoryEvent::tHistoryEvent(THisCallback callback, const tActn* action, const std::string& commPort,
                             const std::string& machineId, const std::string& eventName,
                             const std::string& source, bool calendar)
    : MachId(machineId), Created(Now()), HisEvId(History().NextPendingId()), Calendar(calendar),
      SchedId(source), ScriptId(eventName), Mode(commPort), ComPort(commPort), Callback(std::move(callback)),
      actions_(NewActionArray()) {
    if (action)
        SetActn(*action);
}

tHistoryEvent::~tHistoryEvent() = default;

void tHistoryEvent::SetActions(std::unique_ptr<TArray> actions) {
    actions_ = actions ? std::move(actions) : NewActionArray();
}

void tHistoryEvent::SetActn(const tActn& action) {
    auto actions = std::make_unique<TArray>(FindStreamableClass(action.ClassName()), &CompareEqual, 1, 1);
    std::unique_ptr<tActn> copy = Clone(action);
    // A deep copy does not carry the run options.
    copy->AutoReport = action.AutoReport;
    copy->AutoExport = action.AutoExport;
    copy->AppendFile = action.AppendFile;
    copy->FileName = action.FileName;
    actions->Add(std::unique_ptr<TObject>(std::move(copy)));
    actions_ = std::move(actions);
}

std::unique_ptr<TArray> tHistoryEvent::TakeActions() {
    std::unique_ptr<TArray> actions = NewActionArray();
    std::swap(actions, actions_);
    return actions;
}

tActn* tHistoryEvent::GetActn() const {
    return actions_->Count() > 0 ? actions_->Items<tActn>(1) : nullptr;
}

void tHistoryEvent::Report(int code) {
    THisCallback callback = std::move(Callback);
    Callback = nullptr;
    if (callback)
        callback(this, code);
}

void WriteHistoryEvent(const tHistoryEvent& e, TObjectWriter& w) {
    w.WriteString(e.HisEvId);
    w.WriteString(e.MachId);
    w.WriteString(e.Mode);
    w.WriteBoolean(e.Calendar);
    w.WriteString(e.SchedId);
    w.WriteString(e.ScriptId);
    w.WriteInteger(e.State);
    w.WriteInteger(e.Status);
    w.WriteInteger(e.DefRetryCount);
    w.WriteInteger(e.InitRetryCount);
    w.WriteFloat(e.Created);
    w.WriteString(e.ComPort);
    try {
        TObjectStream::WriteNestedObject(w, &e.Actions());
    } catch (const std::exception&) {
        // Shown once the queue lets messages run again.
        if (HistoryIfAny() && HistoryIfAny()->Busy())
            unit().deferredMessages.push_back("could not write action");
        else
            ShowMessage("could not write action");
    }
}

namespace {

// The fields of the stored form before the actions.
void ReadHistoryEventHead(tHistoryEvent& e, TObjectReader& r) {
    e.HisEvId = r.ReadString();
    e.MachId = r.ReadString();
    e.Mode = r.ReadString();
    e.Calendar = r.ReadBoolean();
    e.SchedId = r.ReadString();
    e.ScriptId = r.ReadString();
    e.State = r.ReadInteger();
    e.Status = r.ReadInteger();
    e.DefRetryCount = r.ReadInteger();
    e.InitRetryCount = r.ReadInteger();
    e.Created = r.ReadFloat();
    e.ComPort = r.ReadString();
}

} // namespace

void ReadHistoryEvent(tHistoryEvent& e, TObjectReader& r) {
    ReadHistoryEventHead(e, r);
    {
        TActnBusyLock lock;
        CurrentActnMachineId() = unit().unboundReads > 0 ? std::string() : e.MachId;
    }
    e.SetActions(TObjectStream::ReadNestedObjectAs<TArray>(r));
}

void WriteHistoryEvent2(const tHistoryEvent& e, TObjectWriter& w) {
    WriteHistoryEvent(e, w);
    w.WriteString(e.Reason);
}

void ReadHistoryEvent2(tHistoryEvent& e, TObjectReader& r) {
    ReadHistoryEvent(e, r);
    e.Reason = r.ReadString();
}

// ---- The files ----------------------------------------------------------------------------

tHistoryEventFile::tHistoryEventFile(TObjectDatabase& database, const std::string& fileName)
    : TKeyedObjectFile(database, fileName, {kIndex, 10}) {}

tHistoryEventFile::~tHistoryEventFile() = default;

void tHistoryEventFile::InsertAs(tHistoryEvent& event, const std::string& id) {
    std::string own = id;
    std::swap(own, event.HisEvId);
    TObjectStream s;
    try {
        s.WriteObject(&event);
    } catch (...) {
        std::swap(own, event.HisEvId);
        throw;
    }
    std::swap(own, event.HisEvId);
    s.Rewind();
    DoBeforeWrite(s.Stream());
    SetCurObject(nullptr);
    DoBeforeInsert();
    FieldByName(kIndex).SetAsString(id);
    Database()->Driver().AppendRecord(Handle(), KeyFields(), s.Stream());
    DoAfterInsert();
}

namespace {

// The leading fields of a stored event record; raises for a record they cannot be read from.
void ReadHead(tHistoryEvent& head, TObjectStream& s) {
    TObjectReader r(s, s.Stream());
    const TObjectStream::THead record = TObjectStream::ReadHead(s.Stream(), r);
    if (record.className != "tHistoryEvent" || (record.version != 1 && record.version != 2))
        throw EReadError("Invalid stream format");
    ReadHistoryEventHead(head, r);
}

} // namespace

void tHistoryEventFile::EachHead(const std::function<void(const tHistoryEvent&)>& visit,
                                 const std::function<void()>& restart) {
    SetCurObject(nullptr);
    if (IsEmpty())
        return;
    SetIndexName(kIndex);
    TOdbDriver& driver = Database()->Driver();
    // The current record's leading fields; false when they cannot be read.
    std::string error;
    const auto readHead = [&](tHistoryEvent& head) {
        try {
            TObjectStream s;
            driver.ReadObject(Handle(), s.Stream());
            s.Rewind();
            DoAfterRead(s.Stream());
            s.Rewind();
            ReadHead(head, s);
            return true;
        } catch (const EDBEngineError&) {
            throw;
        } catch (const Exception& e) {
            error = e.what();
            return false;
        }
    };
    const auto deleteCurrent = [&] {
        ReportRemovedRecord(*this, driver.ReadKeyText(Handle(), kIndex), error);
        DoBeforeDelete();
        driver.DeleteRecord(Handle());
        DoAfterDelete();
        if (restart)
            restart();
    };
    // A table of the engine is read in one statement; the records found
    // unreadable are deleted after it, and the walk starts again.
    for (auto* table = dynamic_cast<TOdbBdeTable*>(&driver.TableOf(Handle())); table;) {
        std::vector<TOdbDriverBookmark> unreadable;
        std::vector<std::string> errors;
        table->Table().Scan(false, [&](const TBookmark& at) {
            tHistoryEvent head;
            if (!readHead(head)) {
                unreadable.push_back({at.id, true});
                errors.push_back(error);
            } else if (unreadable.empty())
                visit(head);
            return true;
        });
        if (unreadable.empty())
            return;
        for (size_t i = 0; i < unreadable.size(); ++i) {
            driver.GotoBookmark(Handle(), unreadable[i]);
            error = errors[i];
            deleteCurrent();
        }
    }
    // Another driver: record by record.
    for (bool more = driver.First(Handle()); more;) {
        tHistoryEvent head;
        if (!readHead(head)) {
            deleteCurrent();
            more = driver.First(Handle());
            continue;
        }
        visit(head);
        more = driver.Next(Handle());
    }
}

bool tHistoryEventFile::DeleteId(const std::string& id) {
    SetCurObject(nullptr);
    if (IsEmpty())
        return false;
    SetIndexName(kIndex);
    FieldByName(kIndex).SetAsString(id);
    TOdbDriver& driver = Database()->Driver();
    if (!driver.SeekKey(Handle(), KeyFields(), *IndexList().front()))
        return false;
    DoBeforeDelete();
    driver.DeleteRecord(Handle());
    DoAfterDelete();
    return true;
}

// ---- The busy flag ------------------------------------------------------------------------

// Holds the busy flag for a scope. Nothing inside lets messages run, so the
// flag is never found held by an operation entered from the message loop; one
// that finds it held was called from inside a queue operation and is refused.
class tHistory::Lock {
public:
    explicit Lock(tHistory& queue) : queue_(queue) {
        if (queue_.busy_)
            throw EQueueBusy("The event queue is busy");
        queue_.busy_ = true;
    }
    ~Lock() {
        queue_.busy_ = false;
        std::vector<std::string> texts = std::move(unit().deferredMessages);
        unit().deferredMessages.clear();
        for (const std::string& text : texts)
            try {
                ShowMessage(text);
            } catch (...) {
            }
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    tHistory& queue_;
};

// ---- tHistory -----------------------------------------------------------------------------

tHistory::tHistory() {
    // One pass over "Pending" lists the pending ids in key order and finds the
    // moves a crash cut short, reading each record as far as the list needs;
    // only those moves are read whole, without their machines.
    TUnboundReads unbound;
    std::vector<std::unique_ptr<tHistoryEvent>> moving;
    {
        Lock lock(*this);
        tPendingFile& file = PendingFile();
        std::vector<std::string> movingIds;
        file.EachHead(
            [&](const tHistoryEvent& e) {
                pending_.push_back(EntryOf(e, nullptr));
                if (!Unfinished(e.Status))
                    movingIds.push_back(e.HisEvId);
            },
            [&] {
                pending_.clear();
                movingIds.clear();
            });
        file.SetCurObject(nullptr);
        for (const std::string& id : movingIds) {
            try {
                if (PositionOn(file, id))
                    moving.push_back(Clone(file.CurObject<tHistoryEvent>()));
            } catch (const EDBEngineError&) {
                throw;
            } catch (const Exception& e) {
                ReportRemovedRecord(file, id, e.what());
                file.DeleteOnly(); // the record cannot be read: it goes
                file.SetCurObject(nullptr);
                std::erase_if(pending_, [&](const TPendingEntry& p) { return p.HisEvId == id; });
            }
        }
    }
    // Moves a crash cut short, in the order FailAllPending moves them.
    std::reverse(moving.begin(), moving.end());
    MoveMarked(moving, true);
    std::unique_ptr<TStRegIni> ini = OpenSettings("History");
    initRetry_ = ini->ReadInteger("InitRetry", 1);
    defRetry_ = ini->ReadInteger("DefRetry", 1);
    waitTime_ = ini->ReadInteger("WaitTime", 30);
}

tHistory::~tHistory() {
    CloseSharedObjectFile(pendingFile_, pendingCounted_);
    CloseSharedObjectFile(historyFile_, historyCounted_);
}

tPendingFile& tHistory::PendingFile() {
    return OpenSharedObjectFile(pendingFile_, pendingCounted_);
}

tHistoryFile& tHistory::HistoryFile() {
    return OpenSharedObjectFile(historyFile_, historyCounted_);
}

std::string tHistory::NextPendingId() const {
    return pending_.empty() ? FormatEventId(1) : FormatEventId(IdNumber(pending_.back().HisEvId) + 1);
}

std::string tHistory::NextHistoryId() {
    // The id after the one the last move took, while nothing else changed "History".
    if (!nextHistoryId_.empty())
        return nextHistoryId_;
    tHistoryFile& file = HistoryFile();
    file.SetIndexName(kIndex);
    long long highest = -1;
    try {
        if (file.IsEmpty() || !file.Last())
            return FormatEventId(0);
        highest = IdNumber(file.CurObject<tHistoryEvent>().HisEvId);
        if (highest < 999999)
            return FormatEventId(highest + 1);
    } catch (const EDBEngineError&) {
        throw;
    } catch (const Exception&) {
        // The last record cannot be read: the highest readable id, the insert
        // steps past the unreadable one's.
    }
    // Ids of seven digits and more sort before "999999": find the highest by number.
    EachReadable(file, [&](const tHistoryEvent& e) { highest = std::max(highest, IdNumber(e.HisEvId)); });
    return FormatEventId(highest + 1);
}

int tHistory::IndexOfPending(const std::string& id) const {
    // The walks over the list ask for neighbours of the entry found last: those
    // first, so a walk over the whole list stays linear.
    const size_t n = pending_.size();
    for (size_t near : {lastFound_, lastFound_ + 1, lastFound_ - 1, n - 1})
        if (near < n && pending_[near].HisEvId == id)
            return int(lastFound_ = near);
    for (size_t i = 0; i < n; ++i)
        if (pending_[i].HisEvId == id)
            return int(lastFound_ = i);
    return -1;
}

void tHistory::NoteSummary(const tHistoryEvent& e) {
    const int i = IndexOfPending(e.HisEvId);
    if (i < 0)
        return;
    TPendingEntry& entry = pending_[size_t(i)];
    entry.Mode = e.Mode;
    entry.MachId = e.MachId;
    entry.DefRetryCount = e.DefRetryCount;
}

std::shared_ptr<tEventOptions> tHistory::OptionsOf(const std::string& id) const {
    const int i = IndexOfPending(id);
    return i < 0 ? nullptr : pending_[size_t(i)].Options;
}

tEventOptions tEventOptions::Of(const tHistoryEvent& event) {
    tEventOptions options;
    options.Callback = event.Callback;
    options.LastTry = event.LastTry;
    if (const tActn* a = event.GetActn()) {
        options.AutoReport = a->AutoReport;
        options.AutoExport = a->AutoExport;
        options.AppendFile = a->AppendFile;
        options.FileName = a->FileName;
    }
    return options;
}

void tEventOptions::ApplyTo(tHistoryEvent& event) const {
    event.Callback = Callback;
    event.LastTry = LastTry;
    if (tActn* a = event.GetActn()) {
        a->AutoReport = AutoReport;
        a->AutoExport = AutoExport;
        a->AppendFile = AppendFile;
        a->FileName = FileName;
    }
}

void tHistory::AddPending(tHistoryEvent& event) {
    Lock lock(*this);
    auto options = std::make_shared<tEventOptions>(tEventOptions::Of(event));
    tPendingFile& file = PendingFile();
    pending_.push_back(EntryOf(event, options));
    try {
        {
            // The file's copy is only written: no machine is built for it.
            TUnboundReads unbound;
            file.SetCurObject(&event);
        }
        file.Insert();
    } catch (...) {
        pending_.pop_back();
        throw;
    }
}

std::unique_ptr<tHistoryEvent> tHistory::GetPendingEvent(const std::string& id) {
    Lock lock(*this);
    tPendingFile& file = PendingFile();
    try {
        if (!Locate(file, id))
            return nullptr;
        // The event read is handed on: the file keeps no copy.
        std::unique_ptr<tHistoryEvent> e(static_cast<tHistoryEvent*>(file.TakeCurObject().release()));
        NoteSummary(*e);
        return e;
    } catch (const EDBEngineError&) {
        throw;
    } catch (const Exception& e) {
        // The record cannot be read: it goes.
        ReportRemovedRecord(file, id, e.what());
        file.DeleteOnly();
        return nullptr;
    }
}

void tHistory::UpdateEvent(tHistoryEvent& event) {
    if (event.Status != HisPending && event.Status != HisActive && event.Status != HisRetry) {
        MoveToHistory(event);
        return;
    }
    Lock lock(*this);
    tPendingFile& file = PendingFile();
    if (!SeekUnread(file, event))
        return;
    file.UpdateFrom(event);
    NoteSummary(event);
    const int i = IndexOfPending(event.HisEvId);
    if (i >= 0 && pending_[size_t(i)].Options)
        pending_[size_t(i)].Options->LastTry = event.LastTry;
}

void tHistory::RemovePending(const tHistoryEvent& event) {
    const std::string id = event.HisEvId;
    Lock lock(*this);
    const int i = IndexOfPending(id);
    if (i >= 0)
        pending_.erase(pending_.begin() + i);
    PendingFile().DeleteId(id); // by its key: a record that cannot be read goes all the same
}

void tHistory::ForgetPending(const std::string& id) {
    const int i = IndexOfPending(id);
    if (i >= 0)
        pending_.erase(pending_.begin() + i);
}

void tHistory::MoveToHistory(tHistoryEvent& event) {
    const std::string pendingId = event.HisEvId;
    {
        // The final status goes into "Pending" first: the mark of a move under way.
        Lock lock(*this);
        tPendingFile& file = PendingFile();
        try {
            if (SeekUnread(file, event))
                file.UpdateFrom(event);
        } catch (const EDBEngineError&) {
            throw;
        } catch (const Exception&) {
            // the event cannot be written as it is: the move goes on without the mark
        }
    }
    const std::string historyId = NextHistoryId();
    nextHistoryId_.clear(); // kept only when the insert went through
    nextHistoryId_ = InsertHistoryAs(HistoryFile(), event, historyId);
    tHistoryEvent pending;
    pending.HisEvId = pendingId;
    RemovePending(pending);
}

void tHistory::MoveToPending(tHistoryEvent& event) {
    const std::string oldId = event.HisEvId;
    {
        Lock lock(*this);
        tPendingFile& file = PendingFile();
        file.SetIndexName(kIndex);
        if (file.IsEmpty() || !file.Last())
            event.HisEvId = FormatEventId(0);
        else
            event.HisEvId = FormatEventId(IdNumber(file.CurObject<tHistoryEvent>().HisEvId) + 1);
    }
    AddPending(event);
    DeleteHistoryEvent(oldId);
}

std::unique_ptr<tHistoryEvent> tHistory::GetHistoryEvent(const std::string& id) {
    tHistoryFile& file = HistoryFile();
    if (!Locate(file, id))
        return nullptr;
    return std::unique_ptr<tHistoryEvent>(static_cast<tHistoryEvent*>(file.TakeCurObject().release()));
}

void tHistory::DeleteHistoryEvent(const std::string& id) {
    nextHistoryId_.clear(); // the highest id may go
    tHistoryFile& file = HistoryFile();
    bool found = false;
    try {
        found = Locate(file, id);
    } catch (const EDBEngineError&) {
        throw;
    } catch (const Exception&) {
        found = true;
    }
    if (found)
        file.DeleteOnly();
}

void tHistory::Finish(tHistoryEvent& event, int status, int code) {
    event.Status = status;
    event.Mode = kHistoryMode;
    UpdateEvent(event);
    event.Report(code);
}

// ---- Choosing and starting ----------------------------------------------------------------

void tHistory::StartNextEvent(const std::string& port) {
    if (IsPortActive(port) || pending_.empty())
        return;
    SetPortActive(port, true);
    // An error on the way (a record or the machine file cannot be read) must not
    // leave the port busy for good.
    struct IdleOnError {
        tHistory& queue;
        const std::string& port;
        const int uncaught = std::uncaught_exceptions();
        ~IdleOnError() {
            if (std::uncaught_exceptions() > uncaught)
                queue.SetPortActive(port, false);
        }
    } idleOnError{*this, port};
    std::set<std::string> unreadable;
    for (;;) {
        // Fewest deferrals first (rounds -1 .. DefRetry), then queue order; only
        // the chosen record is read, and it is checked against the choice.
        std::string chosenId;
        int chosenRound = 0;
        for (const TPendingEntry& entry : pending_) {
            if (entry.Mode != port || entry.DefRetryCount > defRetry_ || unreadable.count(entry.HisEvId))
                continue;
            const int round = std::max(entry.DefRetryCount, -1);
            if (chosenId.empty() || round < chosenRound) {
                chosenId = entry.HisEvId;
                chosenRound = round;
            }
        }
        if (chosenId.empty()) {
            SetPortActive(port, false);
            return;
        }
        std::unique_ptr<tHistoryEvent> chosen;
        try {
            // Its action is bound to the session's machine below, not to one of its own.
            TUnboundReads unbound;
            chosen = GetPendingEvent(chosenId);
        } catch (const EDBEngineError& e) {
            FailUnstartable(nullptr, chosenId, e.what());
            unreadable.insert(chosenId); // never chosen again in this round
            continue;
        }
        if (!chosen) {
            unreadable.insert(chosenId);
            continue;
        }
        if (chosen->Mode != port || chosen->DefRetryCount > defRetry_ ||
            std::max(chosen->DefRetryCount, -1) != chosenRound)
            continue; // the record said otherwise than the list: choose again from what it says now
        if (std::shared_ptr<tEventOptions> options = OptionsOf(chosen->HisEvId))
            options->ApplyTo(*chosen);
        // The session's own copy of the stored machine, which the event's action
        // shares: one machine is built for the start.
        std::unique_ptr<tMachine> machine;
        try {
            machine = GetMachine(chosen->MachId);
        } catch (const EDBEngineError& e) {
            FailUnstartable(std::move(chosen), chosenId, e.what());
            unreadable.insert(chosenId); // never chosen again in this round
            continue;
        }
        if (!machine) {
            if (const std::string error = LastMachineReadError(); !error.empty()) {
                // Its machine's record is there but cannot be read: that is the event's reason.
                FailUnstartable(std::move(chosen), chosenId, error);
                unreadable.insert(chosenId);
                continue;
            }
            // Its machine is gone: the event fails and the port goes on.
            chosen->Reason = "Machine " + chosen->MachId + " does not exist";
            ShowMessage(chosen->Reason);
            try {
                Finish(*chosen, HisFailed, HisCallbackFailure);
            } catch (const std::exception& e) {
                // Its end cannot be written: it leaves this run's queue as it is.
                ShowMessage(e.what());
                ForgetPending(chosenId);
                chosen->Report(HisCallbackFailure);
            }
            continue;
        }
        BindToMachine(*chosen, *machine);
        if (!unit().startSession) {
            SetPortActive(port, false);
            return;
        }
        TStartSessionHook hook = unit().startSession;
        try {
            hook(std::move(machine), std::move(chosen));
        } catch (const EDBEngineError& e) {
            // Its files cannot be written (a full disk): it ends Failed, and the port goes on.
            SetPortActive(port, true);
            FailUnstartable(nullptr, chosenId, e.what());
            unreadable.insert(chosenId); // never chosen again in this round
            continue;
        } catch (...) {
            // No session runs: the port must not stay busy for good.
            SetPortActive(port, false);
            throw;
        }
        return;
    }
}

void tHistory::FailUnstartable(std::unique_ptr<tHistoryEvent> event, const std::string& id,
                               const std::string& reason) {
    ShowMessage("Event " + id + " cannot be started: " + reason);
    const std::shared_ptr<tEventOptions> options = OptionsOf(id);
    try {
        if (!event) {
            TUnboundReads unbound;
            event = GetPendingEvent(id);
            if (event && options)
                options->ApplyTo(*event);
        }
        if (event) {
            event->Reason = reason;
            Finish(*event, HisFailed, HisCallbackFailure);
            return;
        }
    } catch (const std::exception&) {
        // its end cannot be written either
    }
    ForgetPending(id);
    if (!event) {
        event = std::make_unique<tHistoryEvent>();
        event->HisEvId = id;
        if (options)
            options->ApplyTo(*event);
    }
    event->Status = HisFailed;
    event->Reason = reason;
    event->Report(HisCallbackFailure);
}

bool tHistory::NextEventForMachine(std::unique_ptr<tHistoryEvent>& event, const std::string& pendingId) {
    if (pending_.empty() || !event)
        return false;
    const int pos = IndexOfPending(pendingId);
    const size_t start = (pos < 0 || size_t(pos) + 1 == pending_.size()) ? 0 : size_t(pos) + 1;
    std::unique_ptr<tHistoryEvent> found;
    for (size_t i = start; i < pending_.size() && !found; ++i) {
        const TPendingEntry& entry = pending_[i];
        // The current event itself is not run again at once: a deferred retry waits.
        if (entry.HisEvId == pendingId || entry.MachId != event->MachId ||
            entry.DefRetryCount > event->DefRetryCount)
            continue;
        const std::string id = entry.HisEvId;
        std::unique_ptr<tHistoryEvent> e = GetPendingEvent(id);
        if (e && e->MachId == event->MachId && e->DefRetryCount <= event->DefRetryCount)
            found = std::move(e);
    }
    if (!found || found->Mode != event->ComPort)
        return false;
    SetPortEvent(found->ComPort, found->HisEvId);
    if (std::shared_ptr<tEventOptions> options = OptionsOf(found->HisEvId))
        options->ApplyTo(*found);
    event = std::move(found);
    return true;
}

// ---- Retry, cancel and fail ---------------------------------------------------------------

void tHistory::WalkMachineEvents(const std::string& machineId, const std::string& caption, bool backwards,
                                 const std::function<void(tHistoryEvent&)>& apply) {
    // Only the machine's own events are read: the list knows each event's machine.
    std::vector<std::string> ids;
    for (const TPendingEntry& entry : pending_)
        ids.push_back(entry.MachId == machineId ? entry.HisEvId : std::string());
    if (backwards)
        std::reverse(ids.begin(), ids.end());
    std::unique_ptr<TProgressView> progress = ShowProgress(caption);
    int done = 0;
    for (const std::string& id : ids) {
        SetProgress(progress.get(), ++done, int(ids.size()));
        if (id.empty())
            continue;
        std::unique_ptr<tHistoryEvent> e = GetPendingEvent(id);
        if (!e || e->MachId != machineId || e->Status == HisActive)
            continue;
        if (std::shared_ptr<tEventOptions> options = OptionsOf(id))
            options->ApplyTo(*e);
        apply(*e);
    }
}

void tHistory::RetryLater(const std::string& machineId) {
    WalkMachineEvents(machineId, "History List to Retry Later", true, [this](tHistoryEvent& e) {
        if (e.InitRetryCount < initRetry_ - 1) {
            e.InitRetryCount += 1;
            e.Status = HisRetry;
            UpdateEvent(e);
        } else if (e.DefRetryCount < defRetry_ - 1) {
            e.LastTry = Now();
            e.InitRetryCount = -1;
            e.DefRetryCount += 1;
            e.Status = HisRetry;
            UpdateEvent(e);
        } else {
            Finish(e, HisFailed, HisCallbackFailure);
        }
    });
}

void tHistory::CancelMachineEvents(const std::string& machineId) {
    WalkMachineEvents(machineId, "Cancelling History List", true,
                      [this](tHistoryEvent& e) { Finish(e, HisUserCancel, HisCallbackFailure); });
}

void tHistory::FailPendingList(const std::string& machineId, const std::string& reason) {
    // The line or the modem failed: these events failed, nobody cancelled them.
    WalkMachineEvents(machineId, "Failing History List", false, [this, &reason](tHistoryEvent& e) {
        e.Reason = reason;
        Finish(e, HisFailed, HisCallbackFailure);
    });
}

void tHistory::FailAllPending() {
    TUnboundReads unbound; // the events only move: no machine is built for them
    std::vector<std::string> ids;
    for (const TPendingEntry& entry : pending_)
        ids.push_back(entry.HisEvId);
    std::sort(ids.begin(), ids.end()); // key order: the walk reads each record once
    std::vector<std::unique_ptr<tHistoryEvent>> events;
    {
        // Every final status into "Pending" first, in one commit: the mark of the moves under way.
        Lock lock(*this);
        tPendingFile& file = PendingFile();
        file.SetIndexName(kIndex);
        file.SetCurObject(nullptr);
        std::set<std::string> gone;
        TFileBatch batch(file);
        for (const std::string& id : ids) {
            bool found = false;
            try {
                found = PositionOn(file, id);
            } catch (const EDBEngineError&) {
                throw;
            } catch (const Exception& e) {
                ReportRemovedRecord(file, id, e.what());
                MoveStep();
                file.DeleteOnly(); // the record cannot be read: it goes
                file.SetCurObject(nullptr);
            }
            if (!found) {
                gone.insert(id); // no readable record: the id leaves the list
                continue;
            }
            // The record just read takes the final status where it stands.
            tHistoryEvent& e = file.CurObject<tHistoryEvent>();
            e.Reason = kLeftPendingReason;
            e.Status = HisFailed;
            e.Mode = kHistoryMode;
            MoveStep();
            file.Update();
            // Moved out of the file's current object, which the walk replaces next.
            auto moving = std::make_unique<tHistoryEvent>();
            moving->HisEvId = e.HisEvId;
            moving->MachId = std::move(e.MachId);
            moving->Created = e.Created;
            moving->InitRetryCount = e.InitRetryCount;
            moving->DefRetryCount = e.DefRetryCount;
            moving->Status = e.Status;
            moving->Calendar = e.Calendar;
            moving->SchedId = std::move(e.SchedId);
            moving->ScriptId = std::move(e.ScriptId);
            moving->Mode = std::move(e.Mode);
            moving->State = e.State;
            moving->ComPort = std::move(e.ComPort);
            moving->Reason = std::move(e.Reason);
            moving->SetActions(e.TakeActions());
            if (std::shared_ptr<tEventOptions> options = OptionsOf(id))
                options->ApplyTo(*moving);
            events.push_back(std::move(moving));
            StepOn(file);
        }
        batch.Commit();
        std::erase_if(pending_, [&](const TPendingEntry& p) { return gone.count(p.HisEvId) > 0; });
    }
    // From the last pending id to the first.
    std::reverse(events.begin(), events.end());
    MoveMarked(events, false);
    for (std::unique_ptr<tHistoryEvent>& e : events)
        e->Report(HisCallbackFailure);
}

void tHistory::MoveMarked(std::vector<std::unique_ptr<tHistoryEvent>>& events, bool mayBeInHistory) {
    if (events.empty())
        return;
    std::vector<std::string> pendingIds;
    for (const std::unique_ptr<tHistoryEvent>& e : events)
        pendingIds.push_back(e->HisEvId);
    {
        // The events "History" does not hold yet go in, in one commit, under ids
        // counted on from its next one (nothing else writes it meanwhile). One that
        // a cut-short run already put there is matched by its whole record, each
        // record of "History" standing for one event only.
        std::multiset<std::string> held;
        if (mayBeInHistory)
            held = LastHistoryIdentities(*this, events.size() + kHistorySlack);
        tHistoryFile& file = HistoryFile();
        std::string id = NextHistoryId();
        TFileBatch batch(file);
        for (std::unique_ptr<tHistoryEvent>& e : events) {
            if (!held.empty()) {
                const auto found = held.find(IdentityOf(*e));
                if (found != held.end()) {
                    held.erase(found);
                    continue;
                }
            }
            MoveStep();
            id = InsertHistoryAs(file, *e, id);
        }
        batch.Commit();
        nextHistoryId_.clear(); // a later move reads the highest id again
    }
    // Then their "Pending" records go, in one commit; none is read.
    Lock lock(*this);
    const std::set<std::string> moved(pendingIds.begin(), pendingIds.end());
    tPendingFile& file = PendingFile();
    TFileBatch batch(file);
    for (const std::string& id : moved) {
        MoveStep();
        file.DeleteId(id);
    }
    batch.Commit();
    std::erase_if(pending_, [&](const TPendingEntry& p) { return moved.count(p.HisEvId) > 0; });
}

std::vector<std::string> tHistory::GetPendingPorts() {
    // The list keeps each event's Mode as last written or read.
    std::vector<std::string> ports;
    for (const TPendingEntry& entry : pending_)
        if (std::find(ports.begin(), ports.end(), entry.Mode) == ports.end())
            ports.push_back(entry.Mode);
    return ports;
}

std::vector<std::unique_ptr<tHistoryEvent>> tHistory::PortPendingEvents(const std::string& port) {
    TActnMachineCache machines;
    std::vector<std::unique_ptr<tHistoryEvent>> events;
    std::vector<std::string> ids;
    for (const TPendingEntry& entry : pending_)
        if (entry.Mode == port) // only the port's events are read
            ids.push_back(entry.HisEvId);
    for (const std::string& id : ids)
        if (std::unique_ptr<tHistoryEvent> e = GetPendingEvent(id))
            if (e->Mode == port) {
                if (std::shared_ptr<tEventOptions> options = OptionsOf(id))
                    options->ApplyTo(*e);
                events.push_back(std::move(e));
            }
    return events;
}

// ---- Ports --------------------------------------------------------------------------------

tHisMaint* tHistory::Port(const std::string& port) {
    for (tHisMaint& p : ports_)
        if (p.Port == port)
            return &p;
    return nullptr;
}

const tHisMaint* tHistory::Port(const std::string& port) const {
    return const_cast<tHistory*>(this)->Port(port);
}

void tHistory::DropPortIfIdle(const std::string& port) {
    for (auto it = ports_.begin(); it != ports_.end(); ++it)
        if (it->Port == port) {
            if (!it->Active && !it->Window)
                ports_.erase(it);
            return;
        }
}

void tHistory::ShowPortHistory(const std::string& port) {
    tHisMaint* p = Port(port);
    if (!p) {
        ports_.push_back(tHisMaint{port, {}, false, nullptr, nullptr});
        p = &ports_.back();
    }
    if (!p->Window || !p->Window->Object()) {
        p->Context = std::make_unique<THistoryMaintContext>();
        p->Context->Mode = port;
        p->Window = CreateEcrForm("TfmHistoryMaint", p->Context.get());
    }
    p->Window->Show();
}

bool tHistory::IsPortActive(const std::string& port) const {
    const tHisMaint* p = Port(port);
    return p && p->Active;
}

void tHistory::SetPortActive(const std::string& port, bool active) {
    tHisMaint* p = Port(port);
    if (!p) {
        ports_.push_back(tHisMaint{port, {}, false, nullptr, nullptr});
        p = &ports_.back();
    }
    p->Active = active;
    DropPortIfIdle(port);
}

void tHistory::SetPortEvent(const std::string& port, const std::string& id) {
    tHisMaint* p = Port(port);
    if (!p) {
        ports_.push_back(tHisMaint{port, {}, false, nullptr, nullptr});
        p = &ports_.back();
    }
    p->HisEvId = id;
}

std::string tHistory::PortEvent(const std::string& port) const {
    const tHisMaint* p = Port(port);
    return p ? p->HisEvId : std::string();
}

int tHistory::PortIndex(const std::string& port) const {
    for (size_t i = 0; i < ports_.size(); ++i)
        if (ports_[i].Port == port)
            return int(i);
    return -1;
}

void tHistory::PortWindowClosed(const std::string& port) {
    tHisMaint* p = Port(port);
    if (!p)
        return;
    // The window may be closing from inside its own handler: it is freed later.
    if (p->Window)
        closedWindows_.push_back(std::move(p->Window));
    DropPortIfIdle(port);
}

std::string tHistory::StatusText(int code) {
    switch (code) {
    case HisLogon:
        return "Logon";
    case HisPolling:
        return "Polling";
    case HisUserCancel:
        return "User Cancel";
    case HisFailed:
        return "Failed";
    case HisPending:
        return "Pending";
    case HisActive:
        return "Active";
    case HisBusy:
        return "Busy";
    case HisSuccessful:
        return "Successful";
    case HisRetry:
        return "Retry";
    case HisDeviceBusy:
        return "Device Busy";
    case HisPhoneBusy:
        return "Phone Busy";
    case HisLogonSuccessful:
        return "Logon Successful";
    case HisSuccessWithRetry:
        return "Success With Retry";
    case HisNotHeld:
        return "Not Held By Register";
    case HisStoredNotReset:
        return "Stored, Reset Not Confirmed";
    default:
        return "Undefined";
    }
}

// ---- Operations of the operator -----------------------------------------------------------

bool tHistory::AskNextOperation(std::unique_ptr<tHistoryEvent>& event, const tMachine& machine) {
    tEcr* ecr = machine.FEcr();
    tActn* finished = event ? event->GetActn() : nullptr;
    if (!ecr || !finished)
        return false;
    std::unique_ptr<tActn> action;
    if (auto* snd = dynamic_cast<tActnPrgSnd*>(finished); snd || dynamic_cast<tActnPrgRec*>(finished)) {
        std::unique_ptr<tEcrPrg> prg = ecr->SelectAPrg(snd ? 0 : 1);
        if (!prg)
            return false;
        std::unique_ptr<tActnPrg> a;
        if (snd)
            a = std::make_unique<tActnPrgSnd>(&machine, *ecr);
        else
            a = std::make_unique<tActnPrgRec>(&machine, *ecr);
        a->SetActnObj(*prg);
        action = std::move(a);
    } else if (dynamic_cast<tActnRpt*>(finished)) {
        std::unique_ptr<tEcrRpt> rpt = ecr->SelectARpt();
        if (!rpt || !rpt->MntRptOpts())
            return false;
        auto a = std::make_unique<tActnRpt>(&machine, *ecr);
        a->SetActnObj(*rpt);
        action = std::move(a);
    } else {
        return false;
    }
    tHistoryEvent next(&DoNothing, action.get(), machine.CommPort, machine.MachineId, event->ScriptId, "User",
                       false);
    AddPending(next);
    std::unique_ptr<tHistoryEvent> stored = GetPendingEvent(next.HisEvId);
    if (!stored)
        return false;
    if (std::shared_ptr<tEventOptions> options = OptionsOf(stored->HisEvId))
        options->ApplyTo(*stored);
    event = std::move(stored);
    return true;
}

void tHistory::QueueActions(const tMachine& machine, std::vector<std::unique_ptr<tActn>> actions,
                            const std::string& eventName) {
    if (actions.empty())
        return;
    for (const std::unique_ptr<tActn>& a : actions) {
        tHistoryEvent e(&DoNothing, a.get(), machine.CommPort, machine.MachineId, eventName, "User", false);
        AddPending(e);
    }
    StartNextEvent(machine.CommPort);
}

namespace {

template <class Kind> std::unique_ptr<tActn> ProgramAction(const tMachine& machine, const tEcrPrg& prg) {
    auto a = std::make_unique<Kind>(&machine, *machine.FEcr());
    a->SetActnObj(prg);
    return a;
}

// Every program of `names`, fetched by name, as an action of `Kind`.
template <class Kind>
std::vector<std::unique_ptr<tActn>> ActionsByName(const tMachine& machine,
                                                  const std::vector<std::string>& names) {
    std::vector<std::unique_ptr<tActn>> actions;
    std::unique_ptr<TProgressView> progress = ShowProgress("Getting Program List");
    int done = 0;
    for (const std::string& name : names) {
        SetProgress(progress.get(), ++done, int(names.size()));
        if (std::unique_ptr<tEcrPrg> prg = machine.FEcr()->ClonePrgByName(name))
            actions.push_back(ProgramAction<Kind>(machine, *prg));
    }
    return actions;
}

template <class Kind> std::vector<std::unique_ptr<tActn>> ActionsOfChoice(const tMachine& machine, int kind) {
    std::vector<std::unique_ptr<tActn>> actions;
    std::unique_ptr<tEcr::TPrgChoice> chosen = machine.FEcr()->SelectPrgs(kind);
    if (chosen)
        for (const auto& [name, prg] : *chosen)
            if (prg)
                actions.push_back(ProgramAction<Kind>(machine, *prg));
    return actions;
}

template <class Kind> std::vector<std::unique_ptr<tActn>> ActionOfOne(const tMachine& machine, int kind) {
    std::vector<std::unique_ptr<tActn>> actions;
    if (std::unique_ptr<tEcrPrg> prg = machine.FEcr()->SelectAPrg(kind))
        actions.push_back(ProgramAction<Kind>(machine, *prg));
    return actions;
}

std::unique_ptr<tMachine> PickMachine() {
    std::unique_ptr<tMachine> machine = SelectMachine(false);
    return machine && machine->FEcr() ? std::move(machine) : nullptr;
}

} // namespace

std::string SendAllQuestion(const tMachine& machine, const std::vector<std::string>& names) {
    int never = 0;
    for (int i = 1; i <= machine.FEcr()->PrgCount(); ++i) {
        const tEcrPrg* prg = machine.FEcr()->Prg(i);
        if (std::find(names.begin(), names.end(), prg->PrgName()) != names.end() && prg->LastSvd() == 0)
            ++never;
    }
    std::string text = "Send All Programs sends " + std::to_string(names.size()) + " table" +
                       (names.size() == 1 ? "" : "s") + " to " + machine.MachineId + ".";
    if (never > 0)
        text += " Never received from this register: " + std::to_string(never) +
                " (their default contents would replace the register's programming).";
    return text + " Send them?";
}

void tHistory::QueueSendAll() {
    if (std::unique_ptr<tMachine> m = PickMachine()) {
        std::vector<std::string> names;
        m->FEcr()->PrgsToSendAll(names);
        // Sending every table overwrites the register's programming: the operator says so first,
        // and an Enter meant for something else answers No.
        if (names.empty() || MessageBox(SendAllQuestion(*m, names), "Send All Programs",
                                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != mrYes)
            return;
        QueueActions(*m, ActionsByName<tActnPrgSnd>(*m, names), "Send All");
    }
}

void tHistory::QueueSaveAll() {
    if (std::unique_ptr<tMachine> m = PickMachine()) {
        std::vector<std::string> names;
        m->FEcr()->PrgsToSave(names);
        QueueActions(*m, ActionsByName<tActnPrgRec>(*m, names), "Save All");
    }
}

void tHistory::QueueSendSelected() {
    if (std::unique_ptr<tMachine> m = PickMachine())
        QueueActions(*m, ActionsOfChoice<tActnPrgSnd>(*m, 0), "Send Programs");
}

void tHistory::QueueSaveSelected() {
    if (std::unique_ptr<tMachine> m = PickMachine())
        QueueActions(*m, ActionsOfChoice<tActnPrgRec>(*m, 1), "Save Programs");
}

void tHistory::QueueSendAPrg() {
    if (std::unique_ptr<tMachine> m = PickMachine())
        QueueActions(*m, ActionOfOne<tActnPrgSnd>(*m, 0), "Send a Prog");
}

void tHistory::QueueSaveAPrg() {
    if (std::unique_ptr<tMachine> m = PickMachine())
        QueueActions(*m, ActionOfOne<tActnPrgRec>(*m, 1), "Save a Prog");
}

void tHistory::QueuePrompted() {
    std::unique_ptr<tMachine> m = PickMachine();
    if (!m)
        return;
    std::unique_ptr<tActn> action;
    SelectActn(m.get(), action, *m->FEcr());
    std::vector<std::unique_ptr<tActn>> actions;
    if (action)
        actions.push_back(std::move(action));
    QueueActions(*m, std::move(actions), "Prompted");
}

// ---- The unit -----------------------------------------------------------------------------

tHistory& History() {
    if (!unit().queue)
        unit().queue = std::make_unique<tHistory>();
    return *unit().queue;
}

tHistory* HistoryIfAny() {
    return unit().queue.get();
}

void DoneHistory() {
    unit().queue.reset();
}

TStartSessionHook SetStartSessionHook(TStartSessionHook hook) {
    std::swap(unit().startSession, hook);
    return hook;
}

TMoveStepHook SetMoveStepHook(TMoveStepHook hook) {
    std::swap(unit().moveStep, hook);
    return hook;
}

THistoryProgressFactory SetHistoryProgressFactory(THistoryProgressFactory factory) {
    std::swap(unit().progress, factory);
    return factory;
}

void RegisterHistoryUnit() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterActions();
    RegisterStreamable<tHistoryEvent>({&ReadHistoryEvent, &ReadHistoryEvent2},
                                      {&WriteHistoryEvent, &WriteHistoryEvent2});
    RegisterCompareFunc("CompareHistoryEvents", &CompareHistoryEvents);
    RegisterCompareFunc("CompareHistoryMaint", &CompareHistoryMaint);
}
ECR_STARTUP(RegisterHistoryUnit)

} // namespace ecr
