#pragma once
#include "core/framework/EcrForms.h"
#include "core/objects/Streamable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ecr {

class tEcr;
class tEcrPrg;
class tEcrRpt;
class tMachine;
class TObjectReader;
class TObjectWriter;

// One operation a poll event performs on a register: send or receive one
// programming table, or read one report. An action carries its table or report,
// the register model it was made for and, as run options that are never stored,
// what to do with a polled report (print, export, how and where to export).
class tActn : public TObject {
public:
    tActn();
    // Made for a machine (a deep copy is kept; none when null) and a register model.
    tActn(const tMachine* machine, tEcr& model);
    ~tActn() override;
    tActn(const tActn&) = delete;
    tActn& operator=(const tActn&) = delete;

    std::string ModelName;          // tEcr::ModelName of the model the action was made for
    TClassRef ModelClass = nullptr; // that model's class; may be null

    // Run options: never stored.
    uint8_t AutoReport = 0; // print the polled report at once
    uint8_t AutoExport = 0; // export the polled report at once
    uint8_t AppendFile = 0; // how the export file is written (0, 1 or 2)
    std::string FileName;   // the export file

    // The action's own machine (a deep copy), or null; actions read under one
    // TActnMachineCache share theirs.
    tMachine* Machine() const { return machine_.get(); }
    void SetMachine(std::shared_ptr<tMachine> machine);

    virtual std::string GetObjName() const { return {}; }
    virtual std::string GetActnTitle() const { return "UNDEFINED"; }
    // Lets the user choose the carried object and its options; false when cancelled.
    virtual bool SelectObj(tEcr& model);
    // The carried object belongs to a register model.
    virtual bool ObjAttached() const { return false; }
    // The kind title, " - " and the object name (the title alone without a name).
    std::string DispTitle() const;
    // The carried object's option dialog again; false without an object.
    virtual bool EditActn() { return false; }

private:
    std::shared_ptr<tMachine> machine_;
};

// The program kinds: the carried programming table.
class tActnPrg : public tActn {
public:
    tActnPrg();
    tActnPrg(const tMachine* machine, tEcr& model);
    ~tActnPrg() override;

    tEcrPrg* Prg() const { return prg_.get(); }
    // The carried table becomes the given one (owned).
    void SetPrg(std::unique_ptr<tEcrPrg> prg);
    // The carried table becomes a deep copy of `prg`, belonging to the machine's model.
    void SetActnObj(const tEcrPrg& prg);

    std::string GetObjName() const override;
    bool ObjAttached() const override;
    bool EditActn() override;

protected:
    bool SelectPrg(tEcr& model, int kind);

private:
    std::unique_ptr<tEcrPrg> prg_;
};

// "PROGRAM SEND": a table chosen from the model's "Programs To Send".
class tActnPrgSnd : public tActnPrg {
public:
    using tActnPrg::tActnPrg;
    std::string GetActnTitle() const override { return "PROGRAM SEND"; }
    bool SelectObj(tEcr& model) override { return SelectPrg(model, 0); }
};

// "PROGRAM RECEIVE": a table chosen from the model's "Programs To Save".
class tActnPrgRec : public tActnPrg {
public:
    using tActnPrg::tActnPrg;
    std::string GetActnTitle() const override { return "PROGRAM RECEIVE"; }
    bool SelectObj(tEcr& model) override { return SelectPrg(model, 1); }
};

// "REPORT POLL": a report chosen from the model's reports.
class tActnRpt : public tActn {
public:
    tActnRpt();
    tActnRpt(const tMachine* machine, tEcr& model);
    ~tActnRpt() override;

    tEcrRpt* Rpt() const { return rpt_.get(); }
    void SetRpt(std::unique_ptr<tEcrRpt> rpt);
    // The carried report becomes a deep copy of `rpt`, belonging to the machine's model.
    void SetActnObj(const tEcrRpt& rpt);

    std::string GetActnTitle() const override { return "REPORT POLL"; }
    std::string GetObjName() const override;
    bool SelectObj(tEcr& model) override;
    bool ObjAttached() const override;
    bool EditActn() override;

private:
    std::unique_ptr<tEcrRpt> rpt_;
};

// The machine id that actions read from a stream are bound to, and the busy
// flag guarding it. Readers of actions (events, scripts) set the id first,
// under the flag.
std::string& CurrentActnMachineId();
bool ActnBusy();
// Waits until the flag is clear (sleeping 0 to 9 ms at random and letting
// messages run each time), then sets it.
void WaitActnBusy();
void ReleaseActnBusy();
class TActnBusyLock {
public:
    TActnBusyLock() { WaitActnBusy(); }
    ~TActnBusyLock() { ReleaseActnBusy(); }
    TActnBusyLock(const TActnBusyLock&) = delete;
    TActnBusyLock& operator=(const TActnBusyLock&) = delete;
};

// While one lives, actions read from a stream take the machine of their machine
// id from a cache filled once an id, shared by every action read meanwhile,
// instead of each building its own copy of the machine and its register model.
// For reads of many stored events (start-up, the event windows) that only show
// them or move them between files; nested scopes use the outermost cache.
class TActnMachineCache {
public:
    TActnMachineCache();
    ~TActnMachineCache();
    TActnMachineCache(const TActnMachineCache&) = delete;
    TActnMachineCache& operator=(const TActnMachineCache&) = delete;

private:
    bool outermost_ = false;
};

// What the "Select Action" dialog ("TfmActnSelect") is opened with: the model it
// is shown for and the caller's variable, which receives a deep copy of the
// chosen action (made for no machine) when the dialog ends with OK.
class TActnSelectContext : public ui::FormContext {
public:
    tEcr* Ecr = nullptr;
    std::unique_ptr<tActn>* Action = nullptr;
};

// Obtains or re-chooses an action: with an empty variable the "Select Action"
// dialog runs for the model (the variable stays empty unless it ends with OK);
// with an action its SelectObj runs again, and the action is freed when that
// answers false.
void SelectActn(const tMachine* machine, std::unique_ptr<tActn>& action, tEcr& model);

// Stream procedures (one version each). tActn: the model name, the model class
// name. A kind: the tActn part, then the carried object as a nested record.
void WriteActn(const tActn& a, TObjectWriter& w);
void ReadActn(tActn& a, TObjectReader& r);
void WriteActnPrgSnd(const tActnPrgSnd& a, TObjectWriter& w);
void WriteActnPrgRec(const tActnPrgRec& a, TObjectWriter& w);
void ReadActnPrg(tActnPrg& a, TObjectReader& r);
void WriteActnRpt(const tActnRpt& a, TObjectWriter& w);
void ReadActnRpt(tActnRpt& a, TObjectReader& r);

// Registers the action classes. Idempotent.
void RegisterActions();

} // namespace ecr
