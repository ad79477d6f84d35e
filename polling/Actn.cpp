/*
 * Builds, chooses and streams the actions of a poll event. An action keeps a machine and one
 * carried table or report; copies and objects read from a stream are attached to that machine's
 * register model. The machine itself is not in the stream: whoever reads actions puts its id in
 * CurrentActnMachineId under the busy flag, and ReadActnPrg or ReadActnRpt then fetches the
 * machine and binds the object to it. TActnMachineCache lets many such reads share machines.
 * Writers and readers must go through the same fields in the same order.
 */
#include "polling/Actn.h"

#include "core/framework/Ecr.h"
#include "core/framework/Machine.h"
#include "core/objects/ObjectStream.h"
#include "core/objects/OdbError.h"
#include "platform/base/Messages.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <chrono>
#include <map>
#include <thread>

namespace ecr {

// ---- Busy flag and the machine id of actions being read ----------------------------------

namespace {
bool actnBusy = false;
}

std::string& CurrentActnMachineId() {
    static std::string id;
    return id;
}

bool ActnBusy() {
    return actnBusy;
}

// The wait runs queued events, so other handlers can change state before it returns. The flag has
// no count and no owner: a caller that already holds it, or that runs inside a holder's call,
// would loop here for ever.
void WaitActnBusy() {
    while (actnBusy) {
        std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(10)));
        QCoreApplication::processEvents();
    }
    actnBusy = true;
}

void ReleaseActnBusy() {
    actnBusy = false;
}

// ---- tActn --------------------------------------------------------------------------------

tActn::tActn() = default;

tActn::tActn(const tMachine* machine, tEcr& model) {
    if (machine) {
        machine_ = Clone(*machine);
        // The lock covers just the assignment, and the id stays set after construction. A null
        // machine leaves the id as it was.
        TActnBusyLock lock;
        CurrentActnMachineId() = machine->MachineId;
    }
    ModelClass = FindStreamableClass(model.ClassName());
    ModelName = model.ModelName();
}

tActn::~tActn() = default;

// Changes the machine only. A carried object keeps the owner it had, so the readers set the
// machine first and attach the object afterwards.
void tActn::SetMachine(std::shared_ptr<tMachine> machine) {
    machine_ = std::move(machine);
}

bool tActn::SelectObj(tEcr&) {
    return false;
}

std::string tActn::DispTitle() const {
    const std::string name = GetObjName();
    return name.empty() ? GetActnTitle() : GetActnTitle() + " - " + name;
}

namespace {

// A copy of a carried object joins the register model of the action's machine.
template <class T> std::unique_ptr<T> CopyForMachine(const T& obj, const tMachine* machine) {
    std::unique_ptr<T> copy = Clone(obj);
    if (machine && machine->FEcr())
        copy->SetOwner(machine->FEcr());
    return copy;
}

} // namespace

// ---- Program kinds ------------------------------------------------------------------------

tActnPrg::tActnPrg() = default;
tActnPrg::tActnPrg(const tMachine* machine, tEcr& model) : tActn(machine, model) {}
tActnPrg::~tActnPrg() = default;

void tActnPrg::SetPrg(std::unique_ptr<tEcrPrg> prg) {
    prg_ = std::move(prg);
}

void tActnPrg::SetActnObj(const tEcrPrg& prg) {
    prg_ = CopyForMachine(prg, Machine());
}

std::string tActnPrg::GetObjName() const {
    return prg_ ? prg_->PrgName() : std::string();
}

bool tActnPrg::ObjAttached() const {
    return prg_ && prg_->Owner();
}

bool tActnPrg::EditActn() {
    return prg_ ? prg_->MntPrgOpts() : false;
}

// The old table is replaced before the options are shown, so a choice that returns nothing leaves
// the action without one. Refusing the options keeps the new table but still answers false, on
// which SelectActn frees the whole action.
bool tActnPrg::SelectPrg(tEcr& model, int kind) {
    prg_ = model.SelectAPrg(kind);
    return prg_ ? prg_->MntPrgOpts() : false;
}

// ---- Report kind --------------------------------------------------------------------------

tActnRpt::tActnRpt() = default;
tActnRpt::tActnRpt(const tMachine* machine, tEcr& model) : tActn(machine, model) {}
tActnRpt::~tActnRpt() = default;

void tActnRpt::SetRpt(std::unique_ptr<tEcrRpt> rpt) {
    rpt_ = std::move(rpt);
}

void tActnRpt::SetActnObj(const tEcrRpt& rpt) {
    rpt_ = CopyForMachine(rpt, Machine());
}

std::string tActnRpt::GetObjName() const {
    return rpt_ ? rpt_->RptName() : std::string();
}

bool tActnRpt::SelectObj(tEcr& model) {
    rpt_ = model.SelectARpt();
    return rpt_ ? rpt_->MntRptOpts() : false;
}

bool tActnRpt::ObjAttached() const {
    return rpt_ && rpt_->Owner();
}

bool tActnRpt::EditActn() {
    return rpt_ ? rpt_->MntRptOpts() : false;
}

// ---- Choosing -----------------------------------------------------------------------------

void SelectActn(const tMachine*, std::unique_ptr<tActn>& action, tEcr& model) {
    if (!action) {
        TActnSelectContext context;
        context.Ecr = &model;
        context.Action = &action;
        // The form gets the address of the context, which is declared first and so outlives it.
        // Any result but OK empties the caller's variable, even if the dialog had filled it.
        std::unique_ptr<ui::FormHandle> form = CreateEcrForm("TfmActnSelect", &context);
        if (form->ShowModal() != mrOk)
            action.reset();
        return;
    }
    if (!action->SelectObj(model))
        action.reset();
}

// ---- Stored forms -------------------------------------------------------------------------

void WriteActn(const tActn& a, TObjectWriter& w) {
    w.WriteString(a.ModelName);
    w.WriteString(a.ModelClass ? a.ModelClass->Name() : std::string());
}

void ReadActn(tActn& a, TObjectReader& r) {
    a.ModelName = r.ReadString();
    a.ModelClass = FindStreamableClass(r.ReadString());
}

namespace {

// A failure is shown to the user and goes no further, so the caller carries on. WriteActnRpt
// doesn't use this and lets the exception out.
void WriteCarried(const TObject* obj, TObjectWriter& w, const char* failure) {
    try {
        TObjectStream::WriteNestedObject(w, obj);
    } catch (const std::exception&) {
        ShowMessage(failure);
    }
}

struct MachineCache {
    bool active = false;
    std::map<std::string, std::shared_ptr<tMachine>> machines; // null: no such machine
};
MachineCache& machineCache() {
    static MachineCache cache;
    return cache;
}

// The machine that an action being read is bound to, or none.
std::shared_ptr<tMachine> MachineOfActionRead() {
    const std::string& id = CurrentActnMachineId();
    if (id.empty())
        return nullptr;
    MachineCache& cache = machineCache();
    if (!cache.active)
        return GetMachine(id);
    // A lookup that found nothing is kept as null too, so each id is looked up once: 200 actions
    // of 3 machines cost 3 calls of GetMachine instead of 200.
    auto it = cache.machines.find(id);
    if (it == cache.machines.end())
        it = cache.machines.emplace(id, std::shared_ptr<tMachine>(GetMachine(id))).first;
    return it->second;
}

} // namespace

// outermost_ is worked out before the flag is raised: the first scope finds the cache inactive and
// becomes its owner, while a nested one finds it active and will clear nothing.
TActnMachineCache::TActnMachineCache() : outermost_(!machineCache().active) {
    machineCache().active = true;
}

TActnMachineCache::~TActnMachineCache() {
    if (!outermost_)
        return;
    machineCache().active = false;
    machineCache().machines.clear();
}

void WriteActnPrgSnd(const tActnPrgSnd& a, TObjectWriter& w) {
    WriteActn(a, w);
    WriteCarried(a.Prg(), w, "Could not write prog (send action)");
}

void WriteActnPrgRec(const tActnPrgRec& a, TObjectWriter& w) {
    WriteActn(a, w);
    WriteCarried(a.Prg(), w, "Could not write prog (save)");
}

void ReadActnPrg(tActnPrg& a, TObjectReader& r) {
    ReadActn(a, r);
    a.SetMachine(MachineOfActionRead());
    std::unique_ptr<tEcrPrg> prg = TObjectStream::ReadNestedObjectAs<tEcrPrg>(r);
    // SetPrg stores the table as it is, so the table is bound to the machine's model here.
    if (prg && a.Machine() && a.Machine()->FEcr())
        prg->SetOwner(a.Machine()->FEcr());
    a.SetPrg(std::move(prg));
}

void WriteActnRpt(const tActnRpt& a, TObjectWriter& w) {
    WriteActn(a, w);
    TObjectStream::WriteNestedObject(w, a.Rpt());
}

void ReadActnRpt(tActnRpt& a, TObjectReader& r) {
    ReadActn(a, r);
    a.SetMachine(MachineOfActionRead());
    std::unique_ptr<tEcrRpt> rpt = TObjectStream::ReadNestedObjectAs<tEcrRpt>(r);
    if (rpt && a.Machine() && a.Machine()->FEcr())
        rpt->SetOwner(a.Machine()->FEcr());
    a.SetRpt(std::move(rpt));
}

namespace {
void ReadActnPrgSnd(tActnPrgSnd& a, TObjectReader& r) {
    ReadActnPrg(a, r);
}
void ReadActnPrgRec(tActnPrgRec& a, TObjectReader& r) {
    ReadActnPrg(a, r);
}
} // namespace

void RegisterActions() {
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a nested call returns at once. tActn is registered ahead of
    // the kinds that name it as their base.
    done = true;
    RegisterEcrFramework();
    RegisterMachineUnit();
    RegisterStreamable<tActn>({&ReadActn}, {&WriteActn});
    RegisterStreamable<tActnPrgSnd, tActn>({&ReadActnPrgSnd}, {&WriteActnPrgSnd});
    RegisterStreamable<tActnPrgRec, tActn>({&ReadActnPrgRec}, {&WriteActnPrgRec});
    RegisterStreamable<tActnRpt, tActn>({&ReadActnRpt}, {&WriteActnRpt});
}
ECR_STARTUP(RegisterActions)

} // namespace ecr
