/*
 * Supplies the 750's block size and link module, fills a ROM variant with its tables and reports,
 * and registers the model. RegisterSharp750() registers the framework first, then the model
 * classes, then the families of tables and reports. A variant's constructor creates its objects
 * from a pair of class lists. The settings and pre-reads refer to their tables by class name, so
 * those strings must match the registered names.
 */
#include "models/sharp750/EcrSharp750.h"
#include "models/sharp750/Sharp750Families.h"

#include "core/objects/Streamable.h"
#include "models/sharp750/EcrPrgSharp750.h"
#include "models/sharp750/EcrPrgSharp750FileAlloc.h"
#include "models/sharp750/Sharp750Catalogue.h"

namespace ecr {

TdmCommBase* tEcrSharp750::NewCommModule(QObject* owner) {
    return NewSharpCommModule(*this, owner);
}

std::int16_t tEcrSharp750::BlkMaxBytes() const {
    // The cast asks for the object's real type, so RAC1B, which derives from RAC1A, also gets 392
    // without an override of its own.
    return dynamic_cast<const tEcrSharp750RAC1A*>(this) ? 392 : 244;
}

tEcrSharp750RAA1B::tEcrSharp750RAA1B() {
    CreateListedFunctions(Sharp750PrgClassesRAA1B(), Sharp750RptClassesRAA1B());
}

// The TNoLists constructor of the parent creates nothing; the default one would add the parent's
// tables and reports to this variant's own.
tEcrSharp750RAC1A::tEcrSharp750RAC1A() : tEcrSharp750RAA1B(TNoLists{}) {
    CreateListedFunctions(Sharp750PrgClassesRAC1A(), Sharp750RptClassesRAC1A());
}

tEcrSharp750RAC1B::tEcrSharp750RAC1B() : tEcrSharp750RAC1A(TNoLists{}) {
    CreateListedFunctions(Sharp750PrgClassesRAC1B(), Sharp750RptClassesRAA1B());
}

void RegisterSharp750() {
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call that comes back here during registration returns at
    // once.
    done = true;
    RegisterSharpFramework();
    // The model selection offers the two current ROM versions; every variant
    // answers itself and keeps the model's list of versions.
    const std::vector<std::string> roms = {"tEcrSharp750RAC1A", "tEcrSharp750RAC1B"};
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp750, tEcrPrgSharp>(),
                  EcrClass<tEcrPrgSharp750FileAlloc, tEcrPrgSharpFileAlloc>()};
    auto model = [&roms](TEcrClassDecl cls, int selectLevel) {
        TEcrModelDecl m;
        m.model = cls;
        m.subClasses = roms;
        m.selectLevel = selectLevel;
        return m;
    };
    table.models = {
        model(EcrClass<tEcrSharp750, tEcrSharp>(), 2),
        model(EcrClass<tEcrSharp750RAA1B, tEcrSharp750>(), -1),
        model(EcrClass<tEcrSharp750RAC1A, tEcrSharp750RAA1B>(), -1),
        model(EcrClass<tEcrSharp750RAC1B, tEcrSharp750RAC1A>(), -1),
    };
    RegisterEcrModels(table);
    RegisterSharp750System();
    RegisterSharp750Reports();
    RegisterSharp750Depts();
    RegisterSharp750Texts();
    RegisterSharp750PluLists();
    RegisterSharp750Keys();
    RegisterSharp750Plu();
}

ECR_STARTUP(RegisterSharp750)

bool tEcrSharp750::ReadInlineSettings(bool& inlineSystem, int& broadcast) {
    return ReadServerInlineSettings(*this, "tEcrPrgSharp750Srv", inlineSystem, broadcast);
}

bool tEcrSharp750::ReportInline() {
    return ServerInline(*this, "tEcrPrgSharp750Srv");
}

tEcrSharp::TReportPreReads tEcrSharp750::ReportPreReads() const {
    return {"tEcrPrgSharp750GTCnsldt", "tEcrPrgSharp750GTCurnt", "tEcrPrgSharp750ZCounts"};
}

} // namespace ecr
