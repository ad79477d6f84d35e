#include "core/framework/Ecr.h"

#include "core/objects/ObjectStream.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/base/RtlErrors.h"

#include <algorithm>
#include <map>

namespace ecr {

namespace {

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
    for (int i = array.Count(); i > 1 && compare(*array.GetItem(i - 1), *array.GetItem(i)) == 2; --i)
        array.Exchange(i - 1, i);
}

// The items of an array in order, the array left empty.
std::vector<std::unique_ptr<TObject>> TakeAll(TArray& array) {
    std::vector<std::unique_ptr<TObject>> items;
    while (array.Count() > 0)
        items.emplace_back(array.Detach(array.Count()));
    std::reverse(items.begin(), items.end());
    return items;
}

// The class's list of today with the stored state of every class that still
// exists: each fresh object is replaced by the stored object of its class.
std::unique_ptr<TArray> UpgradeList(TArray& fresh, TArray* stored, std::unique_ptr<TArray> result) {
    std::vector<std::unique_ptr<TObject>> freshItems = TakeAll(fresh);
    std::vector<std::unique_ptr<TObject>> storedItems;
    if (stored)
        storedItems = TakeAll(*stored);
    for (auto& item : freshItems) {
        auto match = std::find_if(storedItems.begin(), storedItems.end(),
                                  [&](const auto& s) { return s && s->ClassName() == item->ClassName(); });
        AddSorted(*result, match != storedItems.end() ? std::move(*match) : std::move(item));
    }
    return result;
}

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

void tEcr::SetPrgs(std::unique_ptr<TArray> prgs) {
    if (prgs.get() == prgs_.get()) {
        prgs.release();
        return;
    }
    prgs_ = std::move(prgs);
    if (!prgs_)
        return;
    if (!prgs_->Sorted())
        for (auto& item : TakeAll(*prgs_))
            AddSorted(*prgs_, std::move(item));
    for (TObject* o : *prgs_)
        static_cast<tEcrPrg*>(o)->SetOwner(this);
}

void tEcr::SetRpts(std::unique_ptr<TArray> rpts) {
    if (rpts.get() == rpts_.get()) {
        rpts.release();
        return;
    }
    rpts_ = std::move(rpts);
    if (!rpts_)
        return;
    if (!rpts_->Sorted())
        for (auto& item : TakeAll(*rpts_))
            AddSorted(*rpts_, std::move(item));
    for (TObject* o : *rpts_)
        static_cast<tEcrRpt*>(o)->SetOwner(this);
}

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

void tEcr::CreateDeclaredFunctions(TClassRef modelClass) {
    const TEcrModelDecl* decl = FindEcrModelDecl(modelClass->Name());
    if (!decl)
        throw ERangeError("The register model " + modelClass->Name() + " is not declared");
    prgs_ = NewPrgList();
    rpts_ = NewRptList();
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

std::vector<TClassRef> tEcr::GetSubClasses() const {
    const TEcrModelDecl* decl = FindEcrModelDecl(ClassName());
    if (decl && !decl->subClasses.empty())
        return ResolveClasses(decl->subClasses);
    return EcrManufacturers();
}

TdmCommBase* tEcr::NewCommModule(QObject*) {
    return nullptr;
}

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
    if (model == instance.get())
        result = std::move(instance);
    else
        result.reset(model);
    if (result)
        result->SetOwner(owner);
    return result;
}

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
    for (auto& instance : instances)
        if (instance.get() == model)
            instance.release();
}

void tEcr::PrgsToSend(std::vector<std::string>& list) const {
    for (int i = 1; i <= PrgCount(); ++i)
        if (Prg(i)->PrgCapSet().Contains(EcrPrgSend))
            list.push_back(Prg(i)->PrgName());
}

void tEcr::PrgsToSendAll(std::vector<std::string>& list) const {
    for (int i = 1; i <= PrgCount(); ++i) {
        const tEcrPrgCapSet caps = Prg(i)->PrgCapSet();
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

tEcrRpt* tEcr::FindRptByClass(const std::string& className) const {
    for (int i = 1; i <= RptCount(); ++i)
        if (SameAsciiText(Rpt(i)->ClassName(), className))
            return Rpt(i);
    return nullptr;
}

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

void tEcr::MakeRptLstBx(std::vector<std::string>& list) const {
    list.clear();
    for (int i = 1; i <= RptCount(); ++i) {
        const std::string name = Rpt(i)->RptName();
        if (std::none_of(list.begin(), list.end(), [&](const std::string& s) { return SameText(s, name); }))
            list.push_back(name);
    }
}

std::unique_ptr<tEcrPrg> tEcr::SelectAPrg(int kind) {
    TEcrSelectContext context;
    context.Ecr = this;
    context.Kind = kind;
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm("TfmEcrPrgSlct", &context);
    if (form->ShowModal() != mrOk)
        return nullptr;
    return std::move(context.ChosenPrg);
}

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

void WriteEcr(const TObject& obj, TObjectWriter& w) {
    auto& m = const_cast<tEcr&>(static_cast<const tEcr&>(obj));
    SetStreamingEcr(&m);
    TObjectStream::WriteNestedObject(w, m.Prgs());
    TObjectStream::WriteNestedObject(w, m.Rpts());
}

void ReadEcr(TObject& obj, TObjectReader& r) {
    auto& m = static_cast<tEcr&>(obj);
    SetStreamingEcr(&m);
    // The object was built by its class's constructor: its lists are the fresh ones.
    std::unique_ptr<TArray> storedPrgs, storedRpts;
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
    if (m.PrgCount() == 0) {
        // The class defines no programs itself: the machine's reader replaces
        // the model by the variant its GetRomCode names.
        m.prgs_.reset();
        if (storedRpts)
            m.SetRpts(std::move(storedRpts));
        return;
    }
    m.SetPrgs(UpgradeList(*m.prgs_, storedPrgs.get(), NewPrgList()));
    if (m.rpts_)
        m.SetRpts(UpgradeList(*m.rpts_, storedRpts.get(), NewRptList()));
}

void RegisterEcrFramework() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterObjectLibrary();
    RegisterStreamable(ClassOf<tEcrFnct>(), nullptr, {}, {});
    RegisterStreamable(ClassOf<tEcr>(), nullptr, {&ReadEcr}, {&WriteEcr});
    RegisterStreamable(ClassOf<tEcrPrg>(), ClassOf<tEcrFnct>(), {&ReadEcrPrg}, {&WriteEcrPrg});
    RegisterStreamable(ClassOf<tEcrRpt>(), ClassOf<tEcrFnct>(), {&ReadEcrRpt}, {&WriteEcrRpt});
    RegisterCompareFunc("ComparePrgs", &ComparePrgs);
    RegisterCompareFunc("CompareRpts", &CompareRpts);
}

void RegisterEcrModels(const TEcrModelTable& table) {
    RegisterEcrFramework();
    for (const TEcrClassDecl& d : table.prgs)
        if (!FindStreamableClass(d.cls->Name()))
            RegisterStreamable(d.cls, d.parent, {&ReadEcrPrg}, {&WriteEcrPrg});
    for (const TEcrClassDecl& d : table.rpts)
        if (!FindStreamableClass(d.cls->Name()))
            RegisterStreamable(d.cls, d.parent, {&ReadEcrRpt}, {&WriteEcrRpt});
    for (const TEcrModelDecl& m : table.models) {
        if (!FindStreamableClass(m.model.cls->Name()))
            RegisterStreamable(m.model.cls, m.model.parent, {&ReadEcr}, {&WriteEcr});
        modelDecls()[m.model.cls->Name()] = m;
        if (m.selectLevel == 1 &&
            std::find(manufacturers().begin(), manufacturers().end(), m.model.cls) == manufacturers().end())
            manufacturers().push_back(m.model.cls);
    }
}

const TEcrModelDecl* FindEcrModelDecl(const std::string& className) {
    auto it = modelDecls().find(className);
    return it == modelDecls().end() ? nullptr : &it->second;
}

std::vector<TClassRef> EcrManufacturers() {
    return manufacturers();
}

ECR_STARTUP(RegisterEcrFramework)

} // namespace ecr
