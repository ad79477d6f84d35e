/*
 * Fills a 3300 descriptor with its tables and reports, and makes the model known to the program.
 * Each ROM variant's public constructor passes a class-name list from the catalogue to
 * CreateListedFunctions. RegisterSharp3300 runs at startup and declares the base classes and
 * models, then the table and report classes group by group. The in-line queries find their table
 * by class name, so that name must stay in the ROM lists.
 */
#include "models/sharp3300/EcrSharp3300.h"

#include "core/objects/Streamable.h"
#include "models/sharp3300/EcrPrgSharp3300.h"
#include "models/sharp3300/EcrPrgSharp3300FileAlloc.h"
#include "models/sharp3300/EcrRptSharp3300.h"
#include "models/sharp3300/Sharp3300Catalogue.h"
#include "models/sharp3300/Sharp3300Families.h"

namespace ecr {

TdmCommBase* tEcrSharp3300::NewCommModule(QObject* owner) {
    return NewSharpCommModule(*this, owner);
}

tEcrSharp33001E::tEcrSharp33001E() {
    CreateListedFunctions(Sharp3300PrgClasses1E(), Sharp3300RptClasses());
}

// The TNoLists base constructor creates nothing; the default one would first create the 1E
// functions, and the call below would then create a second set.
tEcrSharp33001F::tEcrSharp33001F() : tEcrSharp33001E(TNoLists{}) {
    CreateListedFunctions(Sharp3300PrgClasses1E(), Sharp3300RptClasses());
}

tEcrSharp33002A::tEcrSharp33002A() : tEcrSharp33001F(TNoLists{}) {
    CreateListedFunctions(Sharp3300PrgClasses2A(), Sharp3300RptClasses());
}

tEcrSharp3300* Sharp3300Owner(const tEcrFnct& function) {
    return dynamic_cast<tEcrSharp3300*>(function.Owner());
}

void RegisterSharp3300() {
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a nested call returns at once instead of registering twice.
    done = true;
    RegisterSharp750();
    const std::vector<std::string> roms = {"tEcrSharp33001E", "tEcrSharp33001F", "tEcrSharp33002A"};
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp3300, tEcrPrgSharp>(),
                  EcrClass<tEcrPrgSharp3300FileAlloc, tEcrPrgSharpFileAlloc>()};
    table.rpts = {EcrClass<tEcrRptSharp3300, tEcrRptSharp>()};
    // The bare model and the three variants share one ROM list and differ only in class and select
    // level.
    auto model = [&roms](TEcrClassDecl cls, int selectLevel) {
        TEcrModelDecl m;
        m.model = cls;
        m.subClasses = roms;
        m.selectLevel = selectLevel;
        return m;
    };
    table.models = {
        model(EcrClass<tEcrSharp3300, tEcrSharp>(), 2),
        model(EcrClass<tEcrSharp33001E, tEcrSharp3300>(), -1),
        model(EcrClass<tEcrSharp33001F, tEcrSharp33001E>(), -1),
        model(EcrClass<tEcrSharp33002A, tEcrSharp33001F>(), -1),
    };
    RegisterEcrModels(table);
    RegisterSharp3300System();
    RegisterSharp3300Depts();
    RegisterSharp3300Plu();
    RegisterSharp3300Lists();
    RegisterSharp3300Keys();
    RegisterSharp3300Reports();
}

ECR_STARTUP(RegisterSharp3300)

bool tEcrSharp3300::ReadInlineSettings(bool& inlineSystem, int& broadcast) {
    return ReadServerInlineSettings(*this, "tEcrPrgSharp3300Srv", inlineSystem, broadcast);
}

bool tEcrSharp3300::ReportInline() {
    return ServerInline(*this, "tEcrPrgSharp3300Srv");
}

// The 1E list holds all three classes and 2A extends it, so each ROM variant lists them.
tEcrSharp::TReportPreReads tEcrSharp3300::ReportPreReads() const {
    return {"tEcrPrgSharp750GTCnsldt", "tEcrPrgSharp750GTCurnt", "tEcrPrgSharp750ZCounts"};
}

} // namespace ecr
