/*
 * Builds the 770 model from the class lists of its catalogue and registers it with everything it
 * rests on. RegisterSharp770 runs at startup and works from the bottom up: the shared framework,
 * the 750 and 3300 classes the lists borrow, the 770's bases, then its own families. Other methods
 * take the in-line settings from the 3300's server table and name the tables to be read ahead of a
 * report.
 */
#include "models/sharp770/EcrSharp770.h"

#include "models/sharp3300/EcrSharp3300.h"
#include "models/sharp750/EcrSharp750.h"

#include "core/objects/Streamable.h"
#include "models/sharp770/EcrPrgSharp770.h"
#include "models/sharp770/EcrRptSharp770.h"
#include "models/sharp770/Sharp770Catalogue.h"
#include "models/sharp770/Sharp770Families.h"

namespace ecr {

tEcrSharp770::tEcrSharp770() {
    CreateListedFunctions(Sharp770PrgClasses(), Sharp770RptClasses());
}

TdmCommBase* tEcrSharp770::NewCommModule(QObject* owner) {
    return NewSharpCommModule(*this, owner);
}

void RegisterSharp770() {
    static bool done = false;
    if (done)
        return;
    // Set before the calls below, so a call that comes back here while they run returns at once.
    done = true;
    RegisterSharpFramework();
    RegisterSharp750();  // the 750 tables and reports the 770 lists
    RegisterSharp3300(); // and the 3300's
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp770, tEcrPrgSharp>(),
                  EcrClass<tEcrPrgSharp770FileAlloc, tEcrPrgSharpFileAlloc>()};
    table.rpts = {EcrClass<tEcrRptSharp770, tEcrRptSharp>()};
    TEcrModelDecl model;
    model.model = EcrClass<tEcrSharp770, tEcrSharp>();
    model.subClasses = {"tEcrSharp770"}; // no ROM versions: the model is chosen as it is
    model.selectLevel = -1;
    table.models = {model};
    // The bases go in ahead of the families, whose classes name them as parents.
    RegisterEcrModels(table);
    RegisterSharp770Reports();
    RegisterSharp770Plu();
    RegisterSharp770Staff();
    RegisterSharp770System();
    RegisterSharp770Lists();
    RegisterSharp770Keys();
}

ECR_STARTUP(RegisterSharp770)

bool tEcrSharp770::ReadInlineSettings(bool& inlineSystem, int& broadcast) {
    return ReadServerInlineSettings(*this, "tEcrPrgSharp3300Srv", inlineSystem, broadcast);
}

bool tEcrSharp770::ReportInline() {
    return ServerInline(*this, "tEcrPrgSharp3300Srv");
}

tEcrSharp::TReportPreReads tEcrSharp770::ReportPreReads() const {
    return {"tEcrPrgSharp770GTCnsldt", "tEcrPrgSharp770GTCurnt", "tEcrPrgSharp770ZCounts"};
}

} // namespace ecr
