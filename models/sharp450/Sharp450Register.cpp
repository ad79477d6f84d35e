// The bases and the reports of the 450 join the object stream here.
#include "models/sharp450/Sharp450Families.h"

#include "core/framework/Ecr.h"
#include "models/sharp450/EcrPrgSharp450.h"
#include "models/sharp450/EcrPrgSharp450FileAlloc.h"
#include "models/sharp450/EcrRptSharp450.h"

namespace ecr {

// Puts the two program classes and the report class into one table and hands it over in a single
// call. Each entry pairs a class with the Sharp class it derives from.
void RegisterSharp450Bases() {
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp450, tEcrPrgSharp>(),
                  EcrClass<tEcrPrgSharp450FileAlloc, tEcrPrgSharpFileAlloc>()};
    table.rpts = {EcrClass<tEcrRptSharp450, tEcrRptSharp>()};
    RegisterEcrModels(table);
}

// Fills only the report list. Each entry names tEcrRptSharp450 as its parent, the class that
// RegisterSharp450Bases registers.
void RegisterSharp450Reports() {
    TEcrModelTable table;
    table.rpts = {
        EcrClass<tEcrRptSharp450Daily, tEcrRptSharp450>(),
        EcrClass<tEcrRptSharp450DepartmentTransZ, tEcrRptSharp450>(),
        EcrClass<tEcrRptSharp450Hourly, tEcrRptSharp450>(),
        EcrClass<tEcrRptSharp450Transaction, tEcrRptSharp450>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
