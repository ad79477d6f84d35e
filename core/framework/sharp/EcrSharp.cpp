/*
 * Holds what the Sharp models share: their registration, the way from a table or report to its
 * owning model, the link module and the in-line settings. RegisterSharpFramework runs at start-up
 * and registers the base classes, then the listed models. Model constructors later resolve their
 * tables and reports by name among the registered classes. The link module comes from a factory
 * installed separately, so a model may have none, and RequireCommModule turns that into an error.
 */
#include "core/framework/sharp/EcrSharp.h"

#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"
#include "core/framework/sharp/EcrRptSharp.h"
#include "core/framework/sharp/ListedModels.h"
#include "core/objects/Streamable.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"

#include <memory>

namespace ecr {

const std::vector<std::string>& SharpModelClassNames() {
    static const std::vector<std::string> names = {
        "tEcrSharp410", "tEcrSharp420", "tEcrSharp450", "tEcrSharp460", "tEcrSharp470",
        "tEcrSharp550", "tEcrSharp570", "tEcrSharp610", "tEcrSharp750", "tEcrSharp3300",
        "tEcrSharp770", "tEcrSharp600", "tEcrSharp700",
    };
    return names;
}

// The pointer cast yields null both for a missing owner and for a model of another kind, so one
// test covers the two cases.
tEcrSharp& SharpOwner(const tEcrFnct& function) {
    auto* sharp = dynamic_cast<tEcrSharp*>(function.Owner());
    if (!sharp)
        throw ui::EInvalidCast("Invalid class typecast");
    return *sharp;
}

namespace {

// The registered class `name`; null when it is not registered or abstract.
TClassRef BuildableClass(const std::string& name) {
    TClassRef cls = FindStreamableClass(name);
    return cls && !cls->IsAbstract() ? cls : nullptr;
}

} // namespace

// Names are looked up at the time of the call, so a class registered after a model was built does
// not appear in that model's lists.
void tEcrSharp::CreateListedFunctions(const std::vector<std::string>& prgs,
                                      const std::vector<std::string>& rpts) {
    for (const std::string& name : prgs)
        if (TClassRef cls = BuildableClass(name))
            AddListedPrg(cls);
    for (const std::string& name : rpts)
        if (TClassRef cls = BuildableClass(name))
            AddListedRpt(cls);
}

namespace {
TSharpCommFactory& commFactory() {
    static TSharpCommFactory factory;
    return factory;
}
} // namespace

TSharpCommFactory SetSharpCommFactory(TSharpCommFactory factory) {
    std::swap(commFactory(), factory);
    return factory;
}

// Null when no factory is installed; callers that need a link go through RequireCommModule.
TdmCommBase* NewSharpCommModule(tEcrSharp& model, QObject* owner) {
    return commFactory() ? commFactory()(model, owner) : nullptr;
}

std::string NoCommModuleMessage(const tEcr& model) {
    return "The register model " + model.MfgName() + " " + model.ModelName() +
           " has no link: it cannot be polled.";
}

TdmCommBase* RequireCommModule(tEcr& model, QObject* owner) {
    TdmCommBase* module = model.NewCommModule(owner);
    if (!module)
        throw ENoCommModule(NoCommModuleMessage(model));
    return module;
}

void RegisterSharpFramework() {
    static bool done = false;
    if (done)
        return;
    // Set before the work, so a repeated call during registration returns at once. If registration
    // throws, a later call does not try again.
    done = true;
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp, tEcrPrg>(), EcrClass<tEcrPrgSharpFileAlloc, tEcrPrgSharp>()};
    table.rpts = {EcrClass<tEcrRptSharp, tEcrRpt>()};
    TEcrModelDecl sharp;
    sharp.model = EcrClass<tEcrSharp, tEcr>();
    sharp.subClasses = SharpModelClassNames();
    sharp.selectLevel = 1;
    table.models = {sharp};
    RegisterEcrModels(table);
    // Comes last because the listed models name the classes registered just above as their bases.
    RegisterListedModels();
}

ECR_STARTUP(RegisterSharpFramework)

bool ServerInline(const tEcr& model, const std::string& cls) {
    // False can mean either that the setting is off or that the model has no such table;
    // ReadServerInlineSettings tells the two apart.
    tEcrPrg* srv = model.FindPrgByClass(cls);
    if (!srv)
        return false;
    TTable& t = srv->OpenPrgTable();
    const bool on = t.FieldByName("InLine System").AsBoolean();
    t.Close();
    return on;
}

bool ReadServerInlineSettings(const tEcr& model, const std::string& cls, bool& inlineSystem, int& broadcast) {
    // On false, both output parameters keep the values the caller gave them.
    tEcrPrg* srv = model.FindPrgByClass(cls);
    if (!srv)
        return false;
    TTable& t = srv->OpenPrgTable();
    inlineSystem = t.FieldByName("InLine System").AsBoolean();
    broadcast = t.FieldByName("Broadcast Comm").AsInteger();
    t.Close();
    return true;
}

} // namespace ecr
