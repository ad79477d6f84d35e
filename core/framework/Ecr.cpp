/*
 * Holds the register model, an object that owns a sorted list of programs and a sorted list of
 * reports whose items point back to it. A new model fills the lists from its class's declaration;
 * a model read from a stream merges the stored objects with the classes listed today. Registration
 * ties each model class to its reader, its writer and the choices it offers in the selection
 * dialogs. The last part answers queries from an outside program: the model names its tables and
 * fields in a map, and the list and poll methods turn the rows into strings, with a count in
 * front.
 */
#include "core/framework/Ecr.h"

#include "core/framework/Globals.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/Ansi.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace ecr {

namespace {

// One pointer for the whole program, without ownership. WriteEcr and ReadEcr set it and do not
// reset it, so it stays on the last streamed model until another is set or that model is
// destroyed.
tEcr*& streamingEcr() {
    static tEcr* ecr = nullptr;
    return ecr;
}

std::map<std::string, TEcrModelDecl>& modelDecls() {
    static std::map<std::string, TEcrModelDecl> decls;
    return decls;
}

std::vector<TClassRef>& manufacturers() {
    static std::vector<TClassRef> list;
    return list;
}

// Folds only a to z, so the result does not depend on the locale and characters outside ASCII must
// match exactly.
bool SameAsciiText(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

std::unique_ptr<TArray> NewPrgList() {
    return std::make_unique<TArray>(ClassOf<tEcrPrg>(), &ComparePrgs, 1, 1);
}

std::unique_ptr<TArray> NewRptList() {
    return std::make_unique<TArray>(ClassOf<tEcrRpt>(), &CompareRpts, 1, 1);
}

// Adds an item after every item that does not sort after it, so the list stays
// in its comparison's order and equal items keep their order of arrival.
void AddSorted(TArray& array, std::unique_ptr<TObject> item) {
    TCompareFunc compare = array.CompareFunc();
    array.Add(std::move(item));
    // A result of 2 says that the left item sorts after the right one. Adding 20 to 10, 30 takes
    // one exchange, then 10 stops the loop; an equal neighbour stops it too.
    for (int i = array.Count(); i > 1 && compare(*array.GetItem(i - 1), *array.GetItem(i)) == 2; --i)
        array.Exchange(i - 1, i);
}

// The items of an array in order, the array left empty.
std::vector<std::unique_ptr<TObject>> TakeAll(TArray& array) {
    std::vector<std::unique_ptr<TObject>> items;
    // Items come off the end, so 1, 2, 3 are collected as 3, 2, 1 and the reverse restores the
    // list's order.
    while (array.Count() > 0)
        items.emplace_back(array.Detach(array.Count()));
    std::reverse(items.begin(), items.end());
    return items;
}

// The class's list of today with the stored state of every class that still
// exists: each fresh object is replaced by the stored object of its class, the
// last one in stored order when several are.
std::unique_ptr<TArray> UpgradeList(TArray& fresh, TArray* stored, std::unique_ptr<TArray> result) {
    std::vector<std::unique_ptr<TObject>> freshItems = TakeAll(fresh);
    std::vector<std::unique_ptr<TObject>> storedItems;
    if (stored)
        storedItems = TakeAll(*stored);
    for (auto& item : freshItems) {
        // Searching from the back finds the last stored object of the class. One already taken has
        // left a null pointer behind, which the test of s skips.
        auto match = std::find_if(storedItems.rbegin(), storedItems.rend(),
                                  [&](const auto& s) { return s && s->ClassName() == item->ClassName(); });
        AddSorted(*result, match != storedItems.rend() ? std::move(*match) : std::move(item));
    }
    // Stored objects that found no partner are freed with storedItems, so a class the model no
    // longer lists drops out.
    return result;
}

// Names without a registered class are passed over, so the result can be shorter than the list of
// names.
std::vector<TClassRef> ResolveClasses(const std::vector<std::string>& names) {
    std::vector<TClassRef> classes;
    for (const std::string& name : names)
        if (TClassRef cls = FindStreamableClass(name))
            classes.push_back(cls);
    return classes;
}

const char* LevelName(int level) {
    switch (level) {
    case 0:
        return "Manufacturer";
    case 1:
        return "Model";
    default:
        return "ROM Version";
    }
}

} // namespace

tEcr* StreamingEcr() {
    return streamingEcr();
}

void SetStreamingEcr(tEcr* ecr) {
    streamingEcr() = ecr;
}

tEcr::tEcr() : prgs_(NewPrgList()), rpts_(NewRptList()) {}

// The streaming pointer must not outlive the model it points to. Each list is freed in its own
// try, so trouble with the programs does not keep the reports from being freed.
tEcr::~tEcr() {
    if (streamingEcr() == this)
        streamingEcr() = nullptr;
    try {
        prgs_.reset();
    } catch (...) {
    }
    try {
        rpts_.reset();
    } catch (...) {
    }
}

// Index runs from 1 to the number of programs. The list itself can be null, because ReadEcr drops
// it for a class that defines no programs.
tEcrPrg* tEcr::Prg(int index) const {
    if (!prgs_)
        throw ERangeError("Range check error");
    return static_cast<tEcrPrg*>(prgs_->GetItem(index));
}

tEcrRpt* tEcr::Rpt(int index) const {
    if (!rpts_)
        throw ERangeError("Range check error");
    return static_cast<tEcrRpt*>(rpts_->GetItem(index));
}

namespace {

// Takes a program or report list as the model's own: kept sorted, every item
// owned by the model. Handing back the list already held changes nothing.
void AdoptList(std::unique_ptr<TArray>& slot, std::unique_ptr<TArray> list, tEcr* owner) {
    // Both pointers hold the same array here; releasing one keeps it from being freed twice.
    if (list.get() == slot.get()) {
        list.release();
        return;
    }
    slot = std::move(list);
    if (!slot)
        return;
    // TakeAll has emptied the array before the loop starts, so the items go back one by one, each
    // to its sorted place.
    if (!slot->Sorted())
        for (auto& item : TakeAll(*slot))
            AddSorted(*slot, std::move(item));
    // Items read from a record or moved from another list may still point to another owner, so the
    // owner is set on the whole list.
    for (TObject* o : *slot)
        static_cast<tEcrFnct*>(o)->SetOwner(owner);
}

} // namespace

void tEcr::SetPrgs(std::unique_ptr<TArray> prgs) {
    AdoptList(prgs_, std::move(prgs), this);
}

void tEcr::SetRpts(std::unique_ptr<TArray> rpts) {
    AdoptList(rpts_, std::move(rpts), this);
}

// Makes the list anew when ReadEcr has dropped it, so programs can be added to such a model too.
void tEcr::AddPrg(std::unique_ptr<tEcrPrg> prg) {
    if (!prgs_)
        prgs_ = NewPrgList();
    prg->SetOwner(this);
    AddSorted(*prgs_, std::move(prg));
}

void tEcr::AddRpt(std::unique_ptr<tEcrRpt> rpt) {
    if (!rpts_)
        rpts_ = NewRptList();
    rpt->SetOwner(this);
    AddSorted(*rpts_, std::move(rpt));
}

namespace {

// Above 0 while a model is built for a record to be read into (BuildEcrToRead).
thread_local int buildsToRead = 0;

// Whether `cls` builds a T, found once a class by building one.
template <class T> bool BuildsA(TClassRef cls) {
    // One mutex and one map for each T. The lock is not held while the trial object is built,
    // since a constructor that came back here would block on it. Two threads may then both build
    // one; emplace keeps the first answer, and both are the same.
    static std::mutex mutex;
    static std::map<TClassRef, bool> known;
    {
        std::lock_guard lock(mutex);
        if (auto it = known.find(cls); it != known.end())
            return it->second;
    }
    const bool builds = dynamic_cast<T*>(cls->CreateInstance().get()) != nullptr;
    std::lock_guard lock(mutex);
    known.emplace(cls, builds);
    return builds;
}

// Gives null when the class builds something else; obj still owns the object then and frees it.
template <class T> std::unique_ptr<T> BuildAs(TClassRef cls) {
    std::unique_ptr<TObject> obj = cls->CreateInstance();
    auto* typed = dynamic_cast<T*>(obj.get());
    if (typed)
        obj.release();
    return std::unique_ptr<T>(typed);
}

// The listed classes' objects with the stored state of every class the record
// holds, as UpgradeList gives it: each class takes the last stored object of its
// class; only the classes the record lacks are built.
template <class T>
std::unique_ptr<TArray> UpgradeClasses(const std::vector<TClassRef>& classes, TArray* stored,
                                       std::unique_ptr<TArray> result) {
    std::vector<std::unique_ptr<TObject>> storedItems;
    if (stored)
        storedItems = TakeAll(*stored);
    // The order of the classes does not matter, because AddSorted places each object. AddListed
    // and CreateDeclaredFunctions note a class only after BuildsA accepted it, so BuildAs gives an
    // object here.
    for (TClassRef cls : classes) {
        auto match = std::find_if(storedItems.rbegin(), storedItems.rend(),
                                  [&](const auto& s) { return s && s->ClassName() == cls->Name(); });
        if (match != storedItems.rend())
            AddSorted(*result, std::move(*match));
        else
            AddSorted(*result, BuildAs<T>(cls));
    }
    return result;
}

} // namespace

// While the counter is above 0, AddListedPrg, AddListedRpt and CreateDeclaredFunctions note
// classes in listed_ instead of building them, which saves building objects that the record will
// replace. The guard lowers the counter even when the constructor throws.
std::unique_ptr<TObject> BuildEcrToRead(TClassRef cls) {
    ++buildsToRead;
    struct Leave {
        ~Leave() { --buildsToRead; }
    } leave;
    std::unique_ptr<TObject> obj = cls->CreateInstance();
    auto* model = dynamic_cast<tEcr*>(obj.get());
    if (model && model->listed_ && model->PrgCount() + model->RptCount() > 0) {
        // Its constructor also added objects of its own: the listed ones are built
        // beside them, and the record is read into the whole lists.
        const std::unique_ptr<TEcrListedClasses> listed = std::move(model->listed_);
        // With listed_ emptied, ReadEcr finds no class list and merges the whole lists through
        // UpgradeList instead.
        for (TClassRef c : listed->prgs)
            model->AddPrg(BuildAs<tEcrPrg>(c));
        for (TClassRef c : listed->rpts)
            model->AddRpt(BuildAs<tEcrRpt>(c));
    }
    return obj;
}

namespace {

// One new T of `cls` handed to `add`, or, while a model is built to be read into,
// the class noted in `list`; nothing when `cls` builds no T.
template <class T, class Add>
void AddListed(std::unique_ptr<TEcrListedClasses>& listed, std::vector<TClassRef> TEcrListedClasses::*list,
               TClassRef cls, Add add) {
    // While reading, a class that builds no T is left out of the list, just as it adds no object
    // in the normal case below.
    if (buildsToRead > 0) {
        if (!listed)
            listed = std::make_unique<TEcrListedClasses>();
        if (BuildsA<T>(cls))
            ((*listed).*list).push_back(cls);
        return;
    }
    if (std::unique_ptr<T> obj = BuildAs<T>(cls))
        add(std::move(obj));
}

} // namespace

void tEcr::AddListedPrg(TClassRef cls) {
    AddListed<tEcrPrg>(listed_, &TEcrListedClasses::prgs, cls, [this](auto prg) { AddPrg(std::move(prg)); });
}

void tEcr::AddListedRpt(TClassRef cls) {
    AddListed<tEcrRpt>(listed_, &TEcrListedClasses::rpts, cls, [this](auto rpt) { AddRpt(std::move(rpt)); });
}

// Replaces both lists with the classes of the model's declaration, so a constructor must call it
// before adding objects of its own. An undeclared model or a class of the wrong kind raises
// ERangeError, where AddListedPrg and AddListedRpt pass over the wrong kind.
void tEcr::CreateDeclaredFunctions(TClassRef modelClass) {
    const TEcrModelDecl* decl = FindEcrModelDecl(modelClass->Name());
    if (!decl)
        throw ERangeError("The register model " + modelClass->Name() + " is not declared");
    prgs_ = NewPrgList();
    rpts_ = NewRptList();
    // Here the classes are checked and noted but not added; ReadEcr later builds just those the
    // record lacks.
    if (buildsToRead > 0) {
        listed_ = std::make_unique<TEcrListedClasses>();
        for (TClassRef cls : decl->prgs) {
            if (!BuildsA<tEcrPrg>(cls))
                throw ERangeError(cls->Name() + " is not a programming table");
            listed_->prgs.push_back(cls);
        }
        for (TClassRef cls : decl->rpts) {
            if (!BuildsA<tEcrRpt>(cls))
                throw ERangeError(cls->Name() + " is not a report");
            listed_->rpts.push_back(cls);
        }
        return;
    }
    for (TClassRef cls : decl->prgs) {
        std::unique_ptr<TObject> obj = cls->CreateInstance();
        if (!dynamic_cast<tEcrPrg*>(obj.get()))
            throw ERangeError(cls->Name() + " is not a programming table");
        AddPrg(std::unique_ptr<tEcrPrg>(static_cast<tEcrPrg*>(obj.release())));
    }
    for (TClassRef cls : decl->rpts) {
        std::unique_ptr<TObject> obj = cls->CreateInstance();
        if (!dynamic_cast<tEcrRpt*>(obj.get()))
            throw ERangeError(cls->Name() + " is not a report");
        AddRpt(std::unique_ptr<tEcrRpt>(static_cast<tEcrRpt*>(obj.release())));
    }
}

// The choices below this model. A model that declares none, or is not declared at all, offers the
// manufacturers.
std::vector<TClassRef> tEcr::GetSubClasses() const {
    const TEcrModelDecl* decl = FindEcrModelDecl(ClassName());
    if (decl && !decl->subClasses.empty())
        return ResolveClasses(decl->subClasses);
    return EcrManufacturers();
}

TdmCommBase* tEcr::NewCommModule(QObject*) {
    return nullptr;
}

// Starts the selection at the manufacturer level, from tEcr itself when no class is given. The
// result belongs to the caller and is empty when the dialog was not confirmed.
std::unique_ptr<tEcr> tEcr::CreateSelect(TObject* owner, TClassRef cls) {
    if (!cls)
        cls = ClassOf<tEcr>();
    std::unique_ptr<TObject> obj = cls->CreateInstance();
    if (!dynamic_cast<tEcr*>(obj.get()))
        throw ERangeError(cls->Name() + " is not a register model");
    std::unique_ptr<tEcr> instance(static_cast<tEcr*>(obj.release()));
    instance->SetOwner(owner);
    tEcr* model = nullptr;
    instance->SelectModel(model, 0);
    std::unique_ptr<tEcr> result;
    // SelectModel gives up ownership of the object it chose, so the raw pointer is taken over
    // here. If it were the starting instance, a second owner would free it twice.
    if (model == instance.get())
        result = std::move(instance);
    else
        result.reset(model);
    if (result)
        result->SetOwner(owner);
    return result;
}

// A declared model with a negative level is a final choice and answers itself; another level opens
// the dialog for the next choice. An undeclared class answers itself too, except plain tEcr, which
// starts with the manufacturers. So the result can be this object or a new one, and the caller has
// to tell them apart before freeing it.
void tEcr::GetModel(tEcr*& model) {
    const TEcrModelDecl* decl = FindEcrModelDecl(ClassName());
    if (decl) {
        if (decl->selectLevel < 0)
            model = this;
        else
            SelectModel(model, decl->selectLevel);
    } else if (typeid(*this) == typeid(tEcr)) {
        SelectModel(model, 0);
    } else {
        model = this;
    }
}

void tEcr::SelectModel(tEcr*& model, int level) {
    if (level < 0 || level > 2)
        throw EAssertionFailed("Unknown Mode in SelectModel");
    // One object of each offered class is built to supply its display text. They stay alive until
    // the dialog is done, since its items point to them.
    std::vector<std::unique_ptr<tEcr>> instances;
    TEcrGetContext context;
    context.Caption = std::string("Select ") + LevelName(level);
    context.Model = &model;
    for (TClassRef cls : GetSubClasses()) {
        std::unique_ptr<TObject> obj = cls->CreateInstance();
        auto* ecr = dynamic_cast<tEcr*>(obj.get());
        if (!ecr)
            continue;
        obj.release();
        instances.emplace_back(ecr);
        const std::string text = level == 0 ? ecr->MfgName() : level == 1 ? ecr->ModelName() : ecr->RomName();
        context.Items.emplace_back(text, ecr);
    }
    int result = mrCancel;
    {
        std::unique_ptr<ui::FormHandle> form = CreateEcrForm("TfmEcrGet", &context, context.Caption);
        result = form->ShowModal();
    }
    if (result != mrOk)
        model = nullptr;
    // The chosen object is released to the caller and the others are freed with the vector. When
    // model is null or none of these objects, all of them are freed.
    for (auto& instance : instances)
        if (instance.get() == model)
            instance.release();
}

// Appends to the list without clearing it, as PrgsToSendAll and PrgsToSave do; PrgsToMaint clears
// it first. A caller that wants only these names must pass an empty list.
void tEcr::PrgsToSend(std::vector<std::string>& list) const {
    for (int i = 1; i <= PrgCount(); ++i)
        if (Prg(i)->PrgCapSet().Contains(EcrPrgSend))
            list.push_back(Prg(i)->PrgName());
}

void tEcr::PrgsToSendAll(std::vector<std::string>& list) const {
    for (int i = 1; i <= PrgCount(); ++i) {
        const tEcrPrgCapSet caps = Prg(i)->PrgCapSet();
        // A program can be sendable alone and still be kept out of a send of everything.
        if (caps.Contains(EcrPrgSend) && !caps.Contains(EcrPrgNotSendAll))
            list.push_back(Prg(i)->PrgName());
    }
}

void tEcr::PrgsToSave(std::vector<std::string>& list) const {
    for (int i = 1; i <= PrgCount(); ++i)
        if (Prg(i)->PrgCapSet().Contains(EcrPrgReceive))
            list.push_back(Prg(i)->PrgName());
}

void tEcr::PrgsToMaint(std::vector<std::string>& list) const {
    list.clear();
    for (int i = 1; i <= PrgCount(); ++i)
        if (Prg(i)->PrgCapSet().Contains(EcrPrgMaint))
            list.push_back(Prg(i)->PrgName());
}

// The number picks the capability a program must have to be listed: 0 send, 1 receive, 2
// maintenance. Another number raises ERangeError.
void tEcr::PrgsOfKind(int kind, std::vector<std::string>& list) const {
    switch (kind) {
    case 0:
        PrgsToSend(list);
        break;
    case 1:
        PrgsToSave(list);
        break;
    case 2:
        PrgsToMaint(list);
        break;
    default:
        throw ERangeError("Unknown program list " + std::to_string(kind));
    }
}

tEcrPrg* tEcr::FindPrgByClass(const std::string& className) const {
    for (int i = 1; i <= PrgCount(); ++i)
        if (Prg(i)->ClassName() == className)
            return Prg(i);
    return nullptr;
}

tEcrPrg* FindPrgByClass(const tEcr* ecr, const std::string& className) {
    return ecr ? ecr->FindPrgByClass(className) : nullptr;
}

// Ignores the case of ASCII letters, while FindPrgByClass needs the exact name. The first match in
// sorted order is taken, and null means none.
tEcrRpt* tEcr::FindRptByClass(const std::string& className) const {
    for (int i = 1; i <= RptCount(); ++i)
        if (SameAsciiText(Rpt(i)->ClassName(), className))
            return Rpt(i);
    return nullptr;
}

// Gives a copy, so changes to it leave the model's own program alone. The copy is not in the list
// but has this model as its owner, so it must not be used after the model is gone.
std::unique_ptr<tEcrPrg> tEcr::ClonePrgByName(const std::string& name) const {
    for (int i = 1; i <= PrgCount(); ++i)
        if (SameText(Prg(i)->PrgName(), name)) {
            std::unique_ptr<tEcrPrg> copy = Clone(*Prg(i));
            copy->SetOwner(const_cast<tEcr*>(this));
            return copy;
        }
    return nullptr;
}

std::unique_ptr<tEcrRpt> tEcr::CloneRptByName(const std::string& name) const {
    for (int i = 1; i <= RptCount(); ++i)
        if (SameText(Rpt(i)->RptName(), name)) {
            std::unique_ptr<tEcrRpt> copy = Clone(*Rpt(i));
            copy->SetOwner(const_cast<tEcr*>(this));
            return copy;
        }
    return nullptr;
}

// Reports can share a name, so each name is listed once, without regard to case. CloneRptByName
// compares the same way and copies the first report with that name.
void tEcr::MakeRptLstBx(std::vector<std::string>& list) const {
    list.clear();
    for (int i = 1; i <= RptCount(); ++i) {
        const std::string name = Rpt(i)->RptName();
        if (std::none_of(list.begin(), list.end(), [&](const std::string& s) { return SameText(s, name); }))
            list.push_back(name);
    }
}

// The form works on the context through its address, so the context is declared first and outlives
// it. The dialog leaves its choice there; null means it was not confirmed.
std::unique_ptr<tEcrPrg> tEcr::SelectAPrg(int kind) {
    TEcrSelectContext context;
    context.Ecr = this;
    context.Kind = kind;
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm("TfmEcrPrgSlct", &context);
    if (form->ShowModal() != mrOk)
        return nullptr;
    return std::move(context.ChosenPrg);
}

// Null means the dialog was not confirmed, which differs from a confirmed choice that is empty.
std::unique_ptr<tEcr::TPrgChoice> tEcr::SelectPrgs(int kind) {
    TEcrSelectContext context;
    context.Ecr = this;
    context.Kind = kind;
    context.Several = true;
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm("TfmEcrPrgSlct", &context);
    if (form->ShowModal() != mrOk)
        return nullptr;
    return std::make_unique<TPrgChoice>(std::move(context.ChosenPrgs));
}

std::unique_ptr<tEcrRpt> tEcr::SelectARpt() {
    TEcrSelectContext context;
    context.Ecr = this;
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm("TfmEcrRptSlct", &context);
    if (form->ShowModal() != mrOk)
        return nullptr;
    return std::move(context.ChosenRpt);
}

void tEcr::EditPrgIds(const std::string& defaultProgramId) {
    TEcrSelectContext context;
    context.Ecr = this;
    context.DefaultProgramId = defaultProgramId;
    CreateEcrForm("TfmEcrPrgOpts", &context)->ShowModal();
}

// Programs go first, then reports; ReadEcr reads in the same order, so a change here must be made
// there too.
void WriteEcr(const TObject& obj, TObjectWriter& w) {
    auto& m = const_cast<tEcr&>(static_cast<const tEcr&>(obj));
    SetStreamingEcr(&m);
    TObjectStream::WriteNestedObject(w, m.Prgs());
    TObjectStream::WriteNestedObject(w, m.Rpts());
}

void ReadEcr(TObject& obj, TObjectReader& r) {
    auto& m = static_cast<tEcr&>(obj);
    SetStreamingEcr(&m);
    // Built to be read into: the classes its constructor lists, none of them built.
    const std::unique_ptr<TEcrListedClasses> listed = std::move(m.listed_);
    // The object was built by its class's constructor: its lists are the fresh ones.
    std::unique_ptr<TArray> storedPrgs, storedRpts;
    // A list that cannot be read counts as absent, so the model falls back on fresh objects. Each
    // list has its own try, so the reports are still attempted after the programs fail.
    try {
        storedPrgs = TObjectStream::ReadNestedObjectAs<TArray>(r);
    } catch (const std::exception&) {
        storedPrgs.reset();
    }
    try {
        storedRpts = TObjectStream::ReadNestedObjectAs<TArray>(r);
    } catch (const std::exception&) {
        storedRpts.reset();
    }
    if (listed ? listed->prgs.empty() : m.PrgCount() == 0) {
        // The class defines no programs itself: the machine's reader replaces
        // the model by the variant its GetRomCode names.
        m.prgs_.reset();
        // Stored reports are taken whole here, without a merge. When there are none, the listed
        // classes are built, and without a class list the constructor's reports stay.
        if (storedRpts)
            m.SetRpts(std::move(storedRpts));
        else if (listed)
            m.SetRpts(UpgradeClasses<tEcrRpt>(listed->rpts, nullptr, NewRptList()));
        return;
    }
    // The constructor built no objects in this case, so only classes missing from the record are
    // built now. In the case below they all exist already and are replaced by their stored
    // counterparts.
    if (listed) {
        m.SetPrgs(UpgradeClasses<tEcrPrg>(listed->prgs, storedPrgs.get(), NewPrgList()));
        m.SetRpts(UpgradeClasses<tEcrRpt>(listed->rpts, storedRpts.get(), NewRptList()));
        return;
    }
    // The result is a new array: UpgradeList empties the old one, and SetPrgs then frees it and
    // makes this model the owner of the items.
    m.SetPrgs(UpgradeList(*m.prgs_, storedPrgs.get(), NewPrgList()));
    if (m.rpts_)
        m.SetRpts(UpgradeList(*m.rpts_, storedRpts.get(), NewRptList()));
}

void RegisterEcrFramework() {
    static bool done = false;
    if (done)
        return;
    // Later calls return at once, so RegisterEcrModels can call this each time. tEcrFnct is
    // registered before the two classes that name it as their parent.
    done = true;
    RegisterObjectLibrary();
    RegisterStreamable(ClassOf<tEcrFnct>(), nullptr, {}, {});
    RegisterStreamable(ClassOf<tEcr>(), nullptr, {&ReadEcr}, {&WriteEcr});
    RegisterStreamable(ClassOf<tEcrPrg>(), ClassOf<tEcrFnct>(), {&ReadEcrPrg}, {&WriteEcrPrg});
    RegisterStreamable(ClassOf<tEcrRpt>(), ClassOf<tEcrFnct>(), {&ReadEcrRpt}, {&WriteEcrRpt});
    RegisterCompareFunc("ComparePrgs", &ComparePrgs);
    RegisterCompareFunc("CompareRpts", &CompareRpts);
}

// Can be called with several tables. A class that is registered already is left alone, but a
// model's declaration is replaced by the newest one.
void RegisterEcrModels(const TEcrModelTable& table) {
    RegisterEcrFramework();
    for (const TEcrClassDecl& d : table.prgs)
        if (!FindStreamableClass(d.cls->Name()))
            RegisterStreamable(d.cls, d.parent, {&ReadEcrPrg}, {&WriteEcrPrg});
    for (const TEcrClassDecl& d : table.rpts)
        if (!FindStreamableClass(d.cls->Name()))
            RegisterStreamable(d.cls, d.parent, {&ReadEcrRpt}, {&WriteEcrRpt});
    for (const TEcrModelDecl& m : table.models) {
        if (!FindStreamableClass(m.model.cls->Name())) {
            RegisterStreamable(m.model.cls, m.model.parent, {&ReadEcr}, {&WriteEcr});
            // Makes the stream reader build the model through BuildEcrToRead, so that its
            // constructor only notes the listed classes.
            SetStreamableReadFactory(m.model.cls, &BuildEcrToRead);
        }
        modelDecls()[m.model.cls->Name()] = m;
        // Level 1 asks for a model next, so such a class stands for a manufacturer. The search
        // keeps a repeated registration from listing it twice.
        if (m.selectLevel == 1 &&
            std::find(manufacturers().begin(), manufacturers().end(), m.model.cls) == manufacturers().end())
            manufacturers().push_back(m.model.cls);
    }
}

// The pointer leads into the static map, whose entries do not move when others are added.
// Registering the same model again changes the contents behind it.
const TEcrModelDecl* FindEcrModelDecl(const std::string& className) {
    auto it = modelDecls().find(className);
    return it == modelDecls().end() ? nullptr : &it->second;
}

std::vector<TClassRef> EcrManufacturers() {
    return manufacturers();
}

ECR_STARTUP(RegisterEcrFramework)

// ---------------------------------------------------------------------------
// Query server answers

namespace {

// Fixed notation with `decimals` places, rounding the value's 15-digit decimal
// form half away from zero (12.5 -> "12.50", 2.675 -> "2.68").
std::string FormatFixed(double value, int decimals) {
    // Infinity and NaN have no digits to round, so they leave here as words.
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    char buf[40];
    // Gives 15 significant digits. 2.675 is stored slightly below its written value, but this form
    // reads 2.67500000000000e+00, so the rounding below sees the 5.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = buf;
    // Collects the digits and skips the decimal separator, whatever character it is, then stops on
    // the e in front of the exponent.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = std::atoi(p + 1);
    // value = 0.digits * 10^(exponent + 1); keep the digits down to the last decimal.
    const int intDigits = exponent + 1;
    // For 2.675 with two decimals, intDigits is 1 and keep is 3: 267 is kept and the next digit,
    // 5, rounds it to 268. For 0.006 the exponent is -3 and keep is 0: nothing is kept, but the 6
    // rounds up to a single 1, which padding turns into 0.01. A negative keep lies too far below
    // the last decimal to round up.
    const int keep = intDigits + decimals;
    std::string kept; // the kept digits, most significant first
    if (keep >= 0) {
        kept = digits.substr(0, std::min<size_t>(digits.size(), size_t(keep)));
        kept.append(size_t(keep) - kept.size(), '0');
        if (size_t(keep) < digits.size() && digits[size_t(keep)] >= '5') {
            // Carries through trailing nines: 9.999 with two decimals keeps 999, which becomes 000
            // with a 1 in front, read as 10.00.
            int i = int(kept.size()) - 1;
            for (; i >= 0 && kept[size_t(i)] == '9'; --i)
                kept[size_t(i)] = '0';
            if (i >= 0)
                ++kept[size_t(i)];
            else
                kept.insert(kept.begin(), '1');
        }
    }
    // Left-pad so there is at least one integer digit.
    if (kept.size() < size_t(decimals) + 1)
        kept.insert(kept.begin(), size_t(decimals) + 1 - kept.size(), '0');
    std::string intPart = kept.substr(0, kept.size() - size_t(decimals));
    const std::string fracPart = kept.substr(kept.size() - size_t(decimals));
    const size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    // A value that rounds to zero loses its sign, so -0.001 with two decimals gives 0.00.
    const bool zero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !zero ? "-" : "") + intPart;
    if (decimals > 0)
        out += "." + fracPart;
    return out;
}

std::string Whole(const TField& f) {
    return FormatFixed(f.AsFloat(), 0);
}
std::string Money(const TField& f) {
    return FormatFixed(f.AsFloat(), 2);
}
std::string Plain(const TField& f) {
    return FloatToStr(f.AsFloat());
}

// The poll id from the outside program as a number (it is bound, never spliced).
int PollIdValue(const std::string& text) {
    // Only blanks are trimmed. from_chars takes no plus sign, so a leading one is stepped over: "
    // +12 " gives 12, while 12a, blank text and a number too large for int raise EConvertError.
    size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    const std::string t = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
    int value = 0;
    const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

// Doubles a quote inside the name, so it cannot end the quoted identifier early.
std::string QuotedTable(const std::string& name) {
    std::string q = "\"";
    for (char c : name)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// Every column of the rows of the report's table that belong to the poll.
void OpenPollRows(TQuery& q, tEcrRpt& rpt, const std::string& pollId) {
    // Converted first, so a bad id raises before the query is set up. The table name cannot be a
    // bound parameter, which is why it is quoted into the text.
    const int id = PollIdValue(pollId);
    q.SetDatabaseName(rpt.DataBaseName());
    q.SetSQL("SELECT * FROM " + QuotedTable(rpt.TableName()) + " WHERE \"Poll Id\" = :PollId");
    q.ParamByName("PollId").SetAsInteger(id);
    q.Open();
}

std::string Pad2(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

// Time-keeping entries for one value: 23-hour slices, the minutes on the first.
void AddTimeEntries(std::vector<std::string>& answer, const std::string& label, double hours, bool decimal) {
    // 30.5 hours with minutes in sixtieths gives 23:30 and then 07:00; with decimal hours the
    // first entry is 23:50. The loop body runs at least once, so 0 hours still gives 00:00.
    const double whole = std::trunc(hours);
    int h = static_cast<int>(whole);
    int m = static_cast<int>(std::trunc((hours - whole) * (decimal ? 100.0 : 60.0)));
    do {
        answer.push_back(label);
        answer.push_back(Pad2(h > 23 ? 23 : h) + ":" + Pad2(m));
        h -= 23;
        m = 0;
    } while (h >= 0);
}

void InsertCount(std::vector<std::string>& answer, size_t count) {
    answer.insert(answer.begin(), std::to_string(count));
}

} // namespace

// An empty map says that the model has no such table. The item, group and poll queries test its
// class name and then answer a count of 0.
void tEcr::GetPLUPrgFields(TItemPrgFields& map) const {
    map = {};
}
void tEcr::GetUPCPrgFields(TItemPrgFields& map) const {
    map = {};
}
void tEcr::GetPLURptFields(TItemRptFields& map) const {
    map = {};
}
void tEcr::GetFnclRptFields(TFnclRptFields& map) const {
    map = {};
}
void tEcr::GetGroupPrgFields(TGroupPrgFields& map) const {
    map = {};
}
void tEcr::GetGroupRptFields(TGroupRptFields& map) const {
    map = {};
}
void tEcr::GetEmplPrgFields(TEmplPrgFields& map) const {
    map = {};
}
void tEcr::GetEmplRptFields(TEmplRptFields& map) const {
    map = {};
}

// Answers the number of records, then one line for each: code, name and price, separated by tabs.
// Only the first price field is used; without one the price reads 0.00.
void tEcr::ItemList(const TItemPrgFields& map, std::vector<std::string>& answer) {
    answer.clear();
    tEcrPrg* prg = map.PrgClass.empty() ? nullptr : FindPrgByClass(map.PrgClass);
    if (!prg) {
        answer.push_back("0");
        return;
    }
    TTable& t = prg->OpenPrgTable();
    answer.push_back(std::to_string(t.RecordCount()));
    for (t.First(); !t.Eof(); t.Next()) {
        const TField* price = map.PriceFields.empty() ? nullptr : &t.FieldByName(map.PriceFields.front());
        answer.push_back(Whole(t.FieldByName(map.CodeField)) + "\t" +
                         t.FieldByName(map.NameField).AsString() + "\t" +
                         (price ? Money(*price) : FormatFixed(0, 2)));
    }
}

void tEcr::GetPLUList(std::vector<std::string>& answer) {
    TItemPrgFields map;
    GetPLUPrgFields(map);
    ItemList(map, answer);
}

void tEcr::GetUPCList(std::vector<std::string>& answer) {
    TItemPrgFields map;
    GetUPCPrgFields(map);
    ItemList(map, answer);
}

void tEcr::GetGroupList(std::vector<std::string>& answer) {
    answer.clear();
    TGroupPrgFields map;
    GetGroupPrgFields(map);
    tEcrPrg* prg = map.PrgClass.empty() ? nullptr : FindPrgByClass(map.PrgClass);
    if (!prg) {
        answer.push_back("0");
        return;
    }
    TTable& t = prg->OpenPrgTable();
    answer.push_back(std::to_string(t.RecordCount()));
    for (t.First(); !t.Eof(); t.Next())
        answer.push_back(Whole(t.FieldByName(map.CodeField)) + "\t" +
                         t.FieldByName(map.NameField).AsString());
}

void tEcr::GetFnclList(std::vector<std::string>& answer) {
    answer.clear();
    TFnclRptFields map;
    GetFnclRptFields(map);
    answer = map.List;
    // The number of codes and the coded flag go in front of the list. With the flag 1, the list
    // begins with two field names followed by pairs of code and name, as GetFnclPoll reads it.
    answer.insert(answer.begin(), {std::to_string(map.CodeCount), map.Coded ? "1" : "0"});
}

void tEcr::GetEmplList(std::vector<std::string>& answer) {
    answer.clear();
    TEmplPrgFields prgMap;
    TEmplRptFields rptMap;
    GetEmplPrgFields(prgMap);
    GetEmplRptFields(rptMap);
    tEcrPrg* prg = prgMap.PrgClass.empty() ? nullptr : FindPrgByClass(prgMap.PrgClass);
    if (prg) {
        TTable& t = prg->OpenPrgTable();
        const size_t jobs = prgMap.JobFields.size();
        for (t.First(); !t.Eof(); t.Next()) {
            const std::string code = Whole(t.FieldByName(prgMap.CodeField));
            const std::string name = t.FieldByName(prgMap.NameField).AsString();
            // At most ten job fields are used, one line each. The job number comes from the field
            // itself or, without JobsFromField, from its position. An employee table without job
            // fields gives one line with no job.
            for (size_t n = 1; n <= 10; ++n) {
                if (n <= jobs) {
                    const int job = rptMap.JobsFromField ? t.FieldByName(prgMap.JobFields[n - 1]).AsInteger()
                                                         : static_cast<int>(n);
                    answer.push_back(code + ", Job " + std::to_string(job) + "\t" + name);
                } else if (jobs == 0 && n == 1) {
                    answer.push_back(code + "\t" + name);
                }
            }
        }
        // Each line is followed by its overtime twin, with the suffix placed before the tab: code
        // 12 with job 1 gives "12, Job 1" and then "12, Job 1, OT". GetTKPoll adds the same suffix
        // to its labels.
        if (!rptMap.OvertimeField.empty()) {
            std::vector<std::string> withOvertime;
            for (const std::string& line : answer) {
                withOvertime.push_back(line);
                const size_t tab = line.find('\t');
                withOvertime.push_back(tab == std::string::npos
                                           ? line + ", OT"
                                           : line.substr(0, tab) + ", OT" + line.substr(tab));
            }
            answer = std::move(withOvertime);
        }
    }
    // Inserted last, so the count takes in the overtime lines.
    InsertCount(answer, answer.size());
}

void tEcr::GetPLUPoll(std::vector<std::string>& answer, const std::string& pollId) {
    answer.clear();
    TItemRptFields map;
    GetPLURptFields(map);
    tEcrRpt* rpt = map.RptClass.empty() ? nullptr : FindRptByClass(map.RptClass);
    size_t count = 0;
    if (rpt) {
        TQuery q;
        OpenPollRows(q, *rpt, pollId);
        for (q.First(); !q.Eof(); q.Next()) {
            // A report with price levels has several rows for an item, and only level 1 is
            // answered. That is why the rows are counted here instead of taking RecordCount.
            if (!map.LevelField.empty() && q.FieldByName(map.LevelField).AsInteger() != 1)
                continue;
            ++count;
            answer.push_back(Plain(q.FieldByName(map.CodeField)));
            answer.push_back(Plain(q.FieldByName(map.QuantityField)));
            answer.push_back(Plain(q.FieldByName(map.AmountField)));
            // Each counted row gives exactly five entries, so a missing extra field is answered as
            // 0 to keep the places.
            answer.push_back(map.Extra1Field.empty() ? "0" : Plain(q.FieldByName(map.Extra1Field)));
            answer.push_back(map.Extra2Field.empty() ? "0" : Plain(q.FieldByName(map.Extra2Field)));
        }
    }
    InsertCount(answer, count);
}

void tEcr::GetGroupPoll(std::vector<std::string>& answer, const std::string& pollId) {
    answer.clear();
    TGroupRptFields map;
    GetGroupRptFields(map);
    tEcrRpt* rpt = map.RptClass.empty() ? nullptr : FindRptByClass(map.RptClass);
    if (!rpt) {
        answer.push_back("0");
        return;
    }
    TQuery q;
    OpenPollRows(q, *rpt, pollId);
    // The count is of rows, and each row adds two entries: 3 groups give "3" and six strings.
    answer.push_back(std::to_string(q.RecordCount()));
    for (q.First(); !q.Eof(); q.Next()) {
        answer.push_back(Plain(q.FieldByName(map.CodeField)));
        answer.push_back(Plain(q.FieldByName(map.AmountField)));
    }
}

void tEcr::GetFnclPoll(std::vector<std::string>& answer, const std::string& pollId) {
    answer.clear();
    TFnclRptFields map;
    GetFnclRptFields(map);
    tEcrRpt* rpt = map.RptClass.empty() ? nullptr : FindRptByClass(map.RptClass);
    if (rpt) {
        std::vector<std::string> list = map.List;
        std::string codeField, amountField;
        // A coded list starts with the names of the code and amount fields; the rest are pairs of
        // code and name. With the pairs 1, Cash, 2, Check, a row with code 2 and amount 40 answers
        // Check and 40. A row whose code is not listed is left out.
        if (map.Coded) {
            codeField = list.size() > 0 ? list[0] : std::string();
            amountField = list.size() > 1 ? list[1] : std::string();
            // The minimum keeps the erase inside a list of fewer than two entries.
            list.erase(list.begin(), list.begin() + std::min<std::ptrdiff_t>(2, std::ptrdiff_t(list.size())));
        }
        TQuery q;
        OpenPollRows(q, *rpt, pollId);
        for (q.First(); !q.Eof(); q.Next()) {
            if (map.Coded) {
                const std::string code = std::to_string(q.FieldByName(codeField).AsInteger());
                for (size_t i = 0; i < list.size(); i += 2)
                    if (list[i] == code) {
                        answer.push_back(i + 1 < list.size() ? list[i + 1] : std::string());
                        answer.push_back(Plain(q.FieldByName(amountField)));
                        break;
                    }
            } else {
                // Without codes each list entry is itself a column, so one row answers all of them
                // under their field names.
                for (const std::string& name : list) {
                    answer.push_back(name);
                    answer.push_back(Plain(q.FieldByName(name)));
                }
            }
        }
    }
    // Each amount takes two entries, name and value, so half the size is the count.
    InsertCount(answer, answer.size() / 2);
}

void tEcr::GetTKPoll(std::vector<std::string>& answer, const std::string& pollId) {
    answer.clear();
    TEmplRptFields map;
    GetEmplRptFields(map);
    tEcrRpt* rpt = map.RptClass.empty() ? nullptr : FindRptByClass(map.RptClass);
    if (rpt) {
        TQuery q;
        OpenPollRows(q, *rpt, pollId);
        for (q.First(); !q.Eof(); q.Next()) {
            for (size_t i = 0; i < map.JobFields.size(); ++i) {
                const std::string& job = map.JobFields[i];
                // With JobsFromField the entry of JobFields names the column with the job number,
                // and the hours are in HoursField itself. Otherwise the entry is a suffix:
                // HoursField "Hours" and job "2" read the column "Hours2". Overtime follows the
                // same rule.
                const double hours = map.JobsFromField ? q.FieldByName(map.HoursField).AsFloat()
                                                       : q.FieldByName(map.HoursField + job).AsFloat();
                const std::string label =
                    Plain(q.FieldByName(map.NumberField)) + ", Job " +
                    (map.JobsFromField ? Plain(q.FieldByName(job)) : std::to_string(i + 1));
                AddTimeEntries(answer, label, hours, map.DecimalHours);
                if (!map.OvertimeField.empty()) {
                    const double overtime = map.JobsFromField
                                                ? q.FieldByName(map.OvertimeField).AsFloat()
                                                : q.FieldByName(map.OvertimeField + job).AsFloat();
                    AddTimeEntries(answer, label + ", OT", overtime, map.DecimalHours);
                }
            }
        }
    }
    // Counts pairs of label and time, so a time split into several slices counts once for each
    // slice.
    InsertCount(answer, answer.size() / 2);
}

void tEcr::ItemPrgInfo(const TItemPrgFields& map, std::vector<std::string>& answer) {
    answer = map.PriceFields;
    // The answer is read by position: four entries for the file and its key fields, six prices,
    // then eight more. Padding the prices to six keeps the last eight in place when a model has
    // fewer.
    while (answer.size() < 6)
        answer.push_back({});
    tEcrPrg* prg = map.PrgClass.empty() ? nullptr : FindPrgByClass(map.PrgClass);
    const std::string fileName = prg ? prg->ProgramID() + "." + prg->TableName() + ".db" : std::string();
    answer.insert(answer.begin(), {GetDataAlias(), fileName, map.CodeField, map.NameField});
    answer.insert(answer.end(), {map.SpareField, std::to_string(map.CodeDigits), map.ModifiedField,
                                 map.AddedField, map.SignField, map.DeptField, map.ScaleField, map.CodeType});
    if (prg)
        prg->OpenPrgTable(); // so that its file exists
}

void tEcr::GetPLUPrgInfo(std::vector<std::string>& answer) {
    TItemPrgFields map;
    GetPLUPrgFields(map);
    ItemPrgInfo(map, answer);
}

void tEcr::GetUPCPrgInfo(std::vector<std::string>& answer) {
    TItemPrgFields map;
    GetUPCPrgFields(map);
    ItemPrgInfo(map, answer);
}

// An empty result means that the model has no report of this kind, or that the kind is unknown.
std::string tEcr::AvailableRptClass(int kind) const {
    std::string cls;
    switch (kind) {
    case qkPLU: {
        TItemRptFields m;
        GetPLURptFields(m);
        cls = m.RptClass;
        break;
    }
    case qkFncl: {
        TFnclRptFields m;
        GetFnclRptFields(m);
        cls = m.RptClass;
        break;
    }
    case qkGroup: {
        TGroupRptFields m;
        GetGroupRptFields(m);
        cls = m.RptClass;
        break;
    }
    case qkEmplTime: {
        TEmplRptFields m;
        GetEmplRptFields(m);
        cls = m.RptClass;
        break;
    }
    default:
        break;
    }
    return cls;
}

void tEcr::GetPollList(const std::string& machineId, int kind, std::vector<std::string>& answer) const {
    answer.clear();
    const std::string rptClass = AvailableRptClass(kind);
    // The file is looked for first, because before a poll is stored the table may not exist and
    // the query could not open it. A missing file is answered like an empty list.
    if (rptClass.empty() || !TableFileExists(GetAliasDirectory(GetDataAlias()), "AllPolls.DB")) {
        answer.push_back("0");
        return;
    }
    TQuery q;
    q.SetDatabaseName(GetDataAlias());
    q.SetSQL(
        "SELECT * FROM \"AllPolls.DB\" WHERE \"EcrRptClass\" = :RptClass AND \"Machine Id\" = :MachineId "
        "ORDER BY \"Poll Id\"");
    q.ParamByName("RptClass").SetAsString(rptClass);
    q.ParamByName("MachineId").SetAsString(machineId);
    q.Open();
    // The count is of polls, and each adds four entries: id, date, type and area. Poll ids are
    // given out in rising order, so the oldest poll comes first.
    answer.push_back(std::to_string(q.RecordCount()));
    for (q.First(); !q.Eof(); q.Next()) {
        answer.push_back(std::to_string(q.FieldByName("Poll Id").AsInteger()));
        answer.push_back(DateTimeToStr(q.FieldByName("Poll Date").AsDateTime()));
        answer.push_back(q.FieldByName("Poll Type").AsString());
        answer.push_back(q.FieldByName("Polled Area").AsString());
    }
    q.Close();
}

} // namespace ecr
