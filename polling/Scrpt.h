#pragma once
#include "core/objects/KeyedObjectFile.h"
#include "core/objects/Streamable.h"
#include "platform/ui/FormRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TArray;
class tActn;
class tEcr;
class tMachine;
class TObjectReader;
class TObjectWriter;

// What a script run reports to its caller: the script, the result code of one
// event (2 success, 4 failure or cancel) and how many events have reported so far.
using TScrptCallback = std::function<void(TObject* sender, int code, int count)>;

// A named, ordered list of actions for one register model.
class tScrpt : public TObject {
public:
    tScrpt(); // for the reader: no actions, the model class tEcr
    // For `model`'s class; with none the user chooses a model (EUserAbort "User Abort" when cancelled).
    explicit tScrpt(const tEcr* model);
    ~tScrpt() override;
    tScrpt(const tScrpt&) = delete;
    tScrpt& operator=(const tScrpt&) = delete;

    std::string ScrptID;

    // The actions in the order of performance; never null.
    TArray& Actions() const { return *actions_; }
    void SetActions(std::unique_ptr<TArray> actions);
    // Appends a deep copy of `action`.
    void AddActn(const tActn& action);

    TClassRef GetEcrClass() const { return ecrClass_; }
    void SetEcrClass(TClassRef cls);

    // Advances the cursor and hands out the action there; after the last one the
    // cursor goes back to 0 and the answer is false.
    bool GetNextActn(tActn*& action);

    // Shows "Script Maintenance" for this script and `machine`; true on OK.
    bool Maint(const tMachine& machine);

    // What every event of a run reports to.
    void ScrptCallBack(int code);
    int CallbackCount() const;

    // Queues one poll event per action for `machine`, then starts its port.
    void Run(const tMachine& machine, uint8_t autoReport, TScrptCallback callback, uint8_t autoExport,
             uint8_t appendFile, const std::string& fileName, uint8_t calendar, const std::string& source);

private:
    struct RunState;
    std::unique_ptr<TArray> actions_;
    TClassRef ecrClass_ = nullptr;
    int8_t cursor_ = 0;
    // Shared with the queued events, so they may report after this copy is gone.
    std::shared_ptr<RunState> run_;
};

// The progress view of a run, with its caption (the forms library installs it).
class TProgressView;
using TScriptProgressFactory = std::function<std::unique_ptr<TProgressView>(const std::string& caption)>;
TScriptProgressFactory SetScriptProgressFactory(TScriptProgressFactory factory);
std::unique_ptr<TProgressView> ShowScriptProgress(const std::string& caption);

// "Scripts": key "ScrptId" (string, 32), index "ScrptId" (primary, unique).
class tScrptFile : public TKeyedObjectFile<tScrpt, &tScrpt::ScrptID> {
public:
    explicit tScrptFile(TObjectDatabase& database);
    ~tScrptFile() override;
};

// The machine id actions read as part of a script are bound to.
std::string& ScriptMachineId();

// The busy flag of the "Scripts" file, waited for as the action flag is.
bool ScriptsBusy();
void WaitScriptsBusy();
void ReleaseScriptsBusy();
class TScriptsBusyLock {
public:
    TScriptsBusyLock() { WaitScriptsBusy(); }
    ~TScriptsBusyLock() { ReleaseScriptsBusy(); }
    TScriptsBusyLock(const TScriptsBusyLock&) = delete;
    TScriptsBusyLock& operator=(const TScriptsBusyLock&) = delete;
};

// Opens the shared object database and the "Scripts" file (created when missing);
// counted once in the open object-file count.
tScrptFile& OpenScriptsFile();
// Program end: closes the file, lowers the count and closes the object database.
void DoneScriptsUnit();

// The ids of the stored scripts, once each, for `model`'s class (all with none).
// A script whose model could not be resolved is left in the file and skipped
// with a warning.
std::vector<std::string> GetScriptList(const tEcr* model);
// A deep copy of the stored script, or null.
std::unique_ptr<tScrpt> GetScript(const std::string& id);
// The same with the script's actions read for `machineId`: the current
// machine id is set only once the file's busy flag is held and is read before
// it is released, so another start waiting for the file (the flag's waits let
// messages run) cannot change it in between.
std::unique_ptr<tScrpt> GetScript(const std::string& id, const std::string& machineId);
// Inserts a new script; a key clash raises the file's key-violation error.
void InsertScript(const tScrpt& script);
// Rewrites the record stored under `oldId` with `script`.
void UpdateScript(const std::string& oldId, const tScrpt& script);
void DeleteScript(const std::string& id);
// Inserts a new script; on a key clash shows "Script ID Already In Use, Please
// Use A Different ID" and answers false. Any other error is raised as itself.
bool TryInsertScript(const tScrpt& script);

// True when `e` is the key violation of an insert.
bool IsKeyViolation(const std::exception& e);

// The "Script List" dialog ("TfmScrptSelct") and its context.
class TScrptSelectContext : public ui::FormContext {
public:
    const tEcr* Ecr = nullptr;
    const tMachine* Machine = nullptr;
    tScrptFile* File = nullptr;
    bool MaintOnly = false;
    std::unique_ptr<tScrpt> Chosen;
};
// "Script Maintenance" ("TfrmScrptMaint").
class TScrptMaintContext : public ui::FormContext {
public:
    tScrpt* Script = nullptr;
    const tMachine* Machine = nullptr;
};
std::unique_ptr<tScrpt> SelectScript(const tMachine& machine, const tEcr* model, bool maintOnly);

// The layout of a listing's band whose memo lists events, one a line (a script's actions in
// "Script Listing", a schedule's events in "Schedule Listing"): the band starts `bandHeight` high
// with one memo line and grows 17 a line; where the next line would pass the page (`pageHeight`,
// less 50) the memo ends with "More Events Not Listed.". Heights in report units.
struct TEventsBandLayout {
    int BandHeight = 0;
    int MemoHeight = 17;
    std::vector<std::string> Lines;
};
TEventsBandLayout LayoutEventsBand(const std::vector<std::string>& lines, int pageHeight, int bandHeight);

// One script's band in the listing (32 high with one action).
using TScriptBandLayout = TEventsBandLayout;
TScriptBandLayout LayoutScriptBand(const std::vector<std::string>& titles, int reportHeight);

void WriteScrpt(const tScrpt& s, TObjectWriter& w);
void ReadScrpt(tScrpt& s, TObjectReader& r);
int CompareActns(const TObject&, const TObject&); // always equal: actions keep their order

// Registers tScrpt and "CompareActns". Idempotent.
void RegisterScriptUnit();

} // namespace ecr
