#include "models/sharp700/forms/Sharp700Forms.h"

#include "core/forms/EcrPrgMnt.h"
#include "models/sharp3300/forms/Sharp3300Forms.h"
#include "models/sharp700/EcrSharp700.h"
#include "models/sharp700/forms/EcrPrgSharp700KeyboardFm.h"

namespace ecr {

void RegisterSharp700Forms() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterSharp700();
    RegisterSharp3300Forms(); // the 3300 PLU grid serves the 700's item tables
    RegisterMntFormClass<TfrmEcrPrgSharp700Keyboard>("TfrmEcrPrgSharp700Keyboard");
}

} // namespace ecr
