/*
 * Stores named scripts of poll actions in the "Scripts" file and runs them. GetScript reads a copy
 * through ReadScrpt, which binds the actions to ScriptMachineId(), and Run turns each action into
 * a pending history event and then starts the machine's port. Results come back through a state
 * shared with the events, so the script may be freed before they report. File, busy flag and
 * machine id live in one shared unit, and the functions that read or change stored scripts hold
 * the busy flag meanwhile.
 */
#include "polling/Scrpt.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/SharedObjectFile.h"
#include "core/objects/Array.h"
#include "core/objects/ObjectStream.h"
#include "core/objects/OdbError.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/db/DbError.h"
#include "polling/Actn.h"
#include "polling/History.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace ecr {

namespace {

constexpr const char* kScrptIndex = "ScrptId";

struct ScriptsUnit {
    std::unique_ptr<tScrptFile> file;
    bool counted = false;
    bool busy = false;
    std::string machineId;
};

ScriptsUnit& scriptsUnit() {
    // Built on first use, so start-up code in other units can call in whatever order it runs.
    static ScriptsUnit u;
    return u;
}

std::unique_ptr<TArray> NewActions() {
    return std::make_unique<TArray>(ClassOf<tActn>(), &CompareActns, 1, 1);
}

void SleepAndPump() {
    // Sleeps 0 to 9 ms, then lets waiting events run; without the pump a loop on the user
    // interface thread would keep the holder of the busy flag from finishing.
    std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(10)));
    QCoreApplication::processEvents();
}

// True also for tEcr itself, the class ReadScrpt falls back to when the stored model is unknown.
bool IsPlainEcr(TClassRef cls) {
    return cls == nullptr || cls == ClassOf<tEcr>();
}

bool LocateScript(tScrptFile& file, const std::string& id) {
    return LocateKeyed(file, kScrptIndex, &tScrpt::ScrptID, id);
}

} // namespace

// ---------------------------------------------------------------------------
// tScrpt

struct tScrpt::RunState {
    TScrptCallback callback;
    int count = 0;
    tScrpt* owner = nullptr; // null once the script is freed
};

tScrpt::tScrpt() : actions_(NewActions()), ecrClass_(ClassOf<tEcr>()), run_(std::make_shared<RunState>()) {
    run_->owner = this;
}

tScrpt::tScrpt(const tEcr* model) : tScrpt() {
    if (model) {
        ecrClass_ = FindStreamableClass(model->ClassName());
        return;
    }
    std::unique_ptr<tEcr> chosen = tEcr::CreateSelect(this);
    if (!chosen)
        throw EUserAbort("User Abort");
    ecrClass_ = FindStreamableClass(chosen->ClassName());
}

tScrpt::~tScrpt() {
    // Queued events may still hold the run state; from here on their callback gets a null sender
    // instead of a dangling pointer.
    run_->owner = nullptr;
}

void tScrpt::SetActions(std::unique_ptr<TArray> actions) {
    actions_ = actions ? std::move(actions) : NewActions();
    // The old position means nothing in the new list, so GetNextActn starts again at the first
    // action.
    cursor_ = 0;
}

void tScrpt::AddActn(const tActn& action) {
    actions_->Add(CloneObject(action));
}

void tScrpt::SetEcrClass(TClassRef cls) {
    ecrClass_ = cls ? cls : ClassOf<tEcr>();
}

bool tScrpt::GetNextActn(tActn*& action) {
    // The cursor holds the 1-based position last handed out, 0 before the first. With two actions
    // the calls give 1, 2, then false with the cursor back at 0, so a further call starts over.
    ++cursor_;
    if (cursor_ > actions_->Count()) {
        cursor_ = 0;
        action = nullptr;
        return false;
    }
    action = actions_->Items<tActn>(cursor_);
    return true;
}

bool tScrpt::Maint(const tMachine& machine) {
    // Set before the form opens, so that scripts read while it is shown bind their actions to this
    // machine.
    ScriptMachineId() = machine.MachineId;
    TScrptMaintContext context;
    context.Script = this;
    context.Machine = &machine;
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm("TfrmScrptMaint", &context);
    return form->ShowModal() == mrOk;
}

void tScrpt::ScrptCallBack(int code) {
    RunState& s = *run_;
    ++s.count;
    if (s.callback)
        s.callback(this, code, s.count);
}

int tScrpt::CallbackCount() const {
    return run_->count;
}

void tScrpt::Run(const tMachine& machine, uint8_t autoReport, TScrptCallback callback, uint8_t autoExport,
                 uint8_t appendFile, const std::string& fileName, uint8_t calendar,
                 const std::string& source) {
    run_->callback = std::move(callback);
    // The events report to the run's state, which outlives this copy of the script.
    THisCallback eventCallback;
    if (run_->callback) {
        // Captures the shared state and not the script itself. The work is the same as in
        // ScrptCallBack, which cannot be used here because it needs a living script.
        eventCallback = [state = run_](TObject*, int code) {
            ++state->count;
            if (state->callback)
                state->callback(state->owner, code, state->count);
        };
    }
    const int count = actions_->Count();
    std::unique_ptr<TProgressView> progress = ShowScriptProgress("Getting Script List");
    for (int i = 1; i <= count; ++i) {
        tActn& action = *actions_->Items<tActn>(i);
        action.AutoReport = autoReport;
        action.AutoExport = autoExport;
        action.AppendFile = appendFile;
        action.FileName = fileName;
        // The event is built from the action after its report and export settings are in place,
        // since those belong to this run and not to the stored script.
        tHistoryEvent event(eventCallback, &action, machine.CommPort, machine.MachineId, ScrptID, source,
                            calendar != 0);
        // The event's own action, where it has one, gets the same settings, so they hold whichever
        // of the two is used.
        if (tActn* own = event.GetActn()) {
            own->AutoReport = autoReport;
            own->AutoExport = autoExport;
            own->AppendFile = appendFile;
            own->FileName = fileName;
        }
        History().AddPending(event);
        // Whole percent, rounded down: three actions show 33, 66 and 100. An empty script never
        // enters the loop, so nothing is divided by zero.
        if (progress)
            progress->SetPercent(i * 100 / count);
        SleepAndPump();
    }
    progress.reset();
    // Started only once all events are pending, and also for a script without actions.
    History().StartNextEvent(machine.CommPort);
}

// ---------------------------------------------------------------------------
// Progress view of a run

namespace {
TScriptProgressFactory& progressFactory() {
    static TScriptProgressFactory f;
    return f;
}
} // namespace

TScriptProgressFactory SetScriptProgressFactory(TScriptProgressFactory factory) {
    // Hands back the previous factory, so a caller can put it back later.
    return std::exchange(progressFactory(), std::move(factory));
}

std::unique_ptr<TProgressView> ShowScriptProgress(const std::string& caption) {
    // Without a factory the answer is null, which is why Run tests the view before using it.
    return progressFactory() ? progressFactory()(caption) : nullptr;
}

// ---------------------------------------------------------------------------
// Stream procedures

void WriteScrpt(const tScrpt& s, TObjectWriter& w) {
    w.WriteString(s.ScrptID);
    TObjectStream::WriteNestedObject(w, &s.Actions());
    w.WriteString(s.GetEcrClass() ? std::string(s.GetEcrClass()->Name()) : std::string());
}

void ReadScrpt(tScrpt& s, TObjectReader& r) {
    s.ScrptID = r.ReadString();
    {
        // The current action machine id is shared, so the action flag is held from setting it
        // until the actions have been read.
        TActnBusyLock lock;
        CurrentActnMachineId() = ScriptMachineId();
        try {
            s.SetActions(TObjectStream::ReadNestedObjectAs<TArray>(r));
        } catch (const std::exception&) {
            s.SetActions(nullptr); // the actions cannot be read: none
        }
    }
    TClassRef cls = nullptr;
    try {
        cls = FindStreamableClass(r.ReadString());
    } catch (const std::exception&) {
        cls = nullptr;
    }
    // Null makes SetEcrClass fall back to tEcr, so a name that is unknown or no register model
    // leaves a readable script, which GetScriptList then reports as not available.
    s.SetEcrClass(cls && cls->InheritsFrom(ClassOf<tEcr>()) ? cls : nullptr);
}

int CompareActns(const TObject&, const TObject&) {
    return 0;
}

// ---------------------------------------------------------------------------
// tScrptFile

tScrptFile::tScrptFile(TObjectDatabase& database)
    : TKeyedObjectFile(database, "Scripts", {kScrptIndex, 32}) {}
tScrptFile::~tScrptFile() = default;

// ---------------------------------------------------------------------------
// The scriptsUnit

std::string& ScriptMachineId() {
    return scriptsUnit().machineId;
}

bool ScriptsBusy() {
    return scriptsUnit().busy;
}

void WaitScriptsBusy() {
    // The flag does not count its holders: code that holds it must not call a function that waits
    // for it, or it waits on itself.
    while (scriptsUnit().busy)
        SleepAndPump();
    scriptsUnit().busy = true;
}

void ReleaseScriptsBusy() {
    scriptsUnit().busy = false;
}

tScrptFile& OpenScriptsFile() {
    return OpenSharedObjectFile(scriptsUnit().file, scriptsUnit().counted);
}

void DoneScriptsUnit() {
    ScriptsUnit& u = scriptsUnit();
    CloseSharedObjectFile(u.file, u.counted);
    u.busy = false;
}

std::vector<std::string> GetScriptList(const tEcr* model) {
    TScriptsBusyLock lock;
    std::unique_ptr<TWaitView> wait = ShowWaitMessage("Loading Scripts...");
    tScrptFile& file = OpenScriptsFile();
    std::vector<std::string> ids;
    std::vector<std::string> unresolved;
    if (!file.IsEmpty()) {
        // Sets the order of the walk, and with it the order of the returned ids.
        file.SetIndexName(kScrptIndex);
        for (bool more = file.First(); more; more = file.Next()) {
            const tScrpt& s = file.CurObject<tScrpt>();
            if (IsPlainEcr(s.GetEcrClass())) {
                // Kept in the file: its model may be back once its library is.
                unresolved.push_back(s.ScrptID);
                continue;
            }
            if (model && s.GetEcrClass() != FindStreamableClass(model->ClassName()))
                continue;
            if (std::find(ids.begin(), ids.end(), s.ScrptID) == ids.end())
                ids.push_back(s.ScrptID);
        }
    }
    file.SetCurObject(nullptr);
    // Takes the wait message down before the warnings appear.
    wait.reset();
    for (const std::string& id : unresolved)
        MessageDlg("The register model of script " + id + " is not available; the script is not listed.",
                   TMsgDlgType::mtWarning, mbOK);
    return ids;
}

namespace {
// Takes no lock itself; both GetScript versions call it with the busy flag already held. The copy
// is made before the file's current object is dropped, so the result does not depend on it.
std::unique_ptr<tScrpt> ReadScript(const std::string& id) {
    tScrptFile& file = OpenScriptsFile();
    std::unique_ptr<tScrpt> copy;
    if (LocateScript(file, id))
        copy = Clone(file.CurObject<tScrpt>());
    file.SetCurObject(nullptr);
    return copy;
}
} // namespace

std::unique_ptr<tScrpt> GetScript(const std::string& id) {
    TScriptsBusyLock lock;
    return ReadScript(id);
}

std::unique_ptr<tScrpt> GetScript(const std::string& id, const std::string& machineId) {
    TScriptsBusyLock lock;
    ScriptMachineId() = machineId;
    return ReadScript(id);
}

void InsertScript(const tScrpt& script) {
    TScriptsBusyLock lock;
    StoreRecord(OpenScriptsFile(), script, false);
}

void UpdateScript(const std::string& oldId, const tScrpt& script) {
    TScriptsBusyLock lock;
    if (!ReplaceKeyed(OpenScriptsFile(), kScrptIndex, &tScrpt::ScrptID, oldId, script))
        throw EObjectDatabaseError("Script " + oldId + " does not exist");
}

void DeleteScript(const std::string& id) {
    TScriptsBusyLock lock;
    DeleteKeyed(OpenScriptsFile(), kScrptIndex, &tScrpt::ScrptID, id);
}

bool TryInsertScript(const tScrpt& script) {
    try {
        InsertScript(script);
        return true;
    } catch (const std::exception& e) {
        if (!IsKeyViolation(e))
            throw;
    }
    // Shown after the catch block, when InsertScript has already released the busy flag, so other
    // work on the file can go on while the message is open.
    MessageDlg("Script ID Already In Use, Please Use A Different ID", TMsgDlgType::mtWarning, mbOK);
    return false;
}

bool IsKeyViolation(const std::exception& e) {
    return dynamic_cast<const EOdbKeyViolation*>(&e) != nullptr ||
           dynamic_cast<const EDBKeyViolation*>(&e) != nullptr;
}

std::unique_ptr<tScrpt> SelectScript(const tMachine& machine, const tEcr* model, bool maintOnly) {
    ScriptMachineId() = machine.MachineId;
    TScrptSelectContext context;
    context.Ecr = model;
    context.Machine = &machine;
    {
        // Held just while the file is opened. Were it still held during ShowModal, a dialog action
        // that waits for the flag would never return.
        TScriptsBusyLock lock;
        context.File = &OpenScriptsFile();
    }
    context.MaintOnly = maintOnly;
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm("TfmScrptSelct", &context);
    form->ShowModal();
    return std::move(context.Chosen);
}

// ---------------------------------------------------------------------------
// The listing's band

TEventsBandLayout LayoutEventsBand(const std::vector<std::string>& lines, int pageHeight, int bandHeight) {
    TEventsBandLayout layout;
    layout.BandHeight = bandHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            // The 34 is room for this line and for a closing note below it. With a page of 134
            // (limit 84) and a band of 32, the second and third lines fit (66, then 83) and bring
            // the band to 66. The fourth would need 100, so the note takes its place, even if it
            // is the last line, and the band ends at 83.
            if (layout.BandHeight + 34 > pageHeight - 50) {
                layout.BandHeight += 17;
                layout.MemoHeight += 17;
                layout.Lines.push_back("More Events Not Listed.");
                return layout;
            }
            layout.BandHeight += 17;
            layout.MemoHeight += 17;
        }
        layout.Lines.push_back(lines[i]);
    }
    return layout;
}

TScriptBandLayout LayoutScriptBand(const std::vector<std::string>& titles, int reportHeight) {
    return LayoutEventsBand(titles, reportHeight, 32);
}

void RegisterScriptUnit() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterActions();
    RegisterHistoryUnit();
    RegisterCompareFunc("CompareActns", &CompareActns);
    RegisterStreamable<tScrpt>({&ReadScrpt}, {&WriteScrpt});
}
ECR_STARTUP(RegisterScriptUnit)

} // namespace ecr
