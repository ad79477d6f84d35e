#include "models/sharp700/forms/Sharp700Forms.h"

#include "core/forms/EcrPrgMnt.h"
#include "models/sharp700/EcrSharp700.h"
#include "models/sharp700/forms/EcrPrgSharp700KeyboardFm.h"

namespace ecr {

void RegisterSharp700Forms() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterSharp700();
    RegisterMntFormClass<TfrmEcrPrgSharp700Keyboard>("TfrmEcrPrgSharp700Keyboard");
}

} // namespace ecr
