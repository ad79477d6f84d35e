#include "models/sharp700/forms/Sharp700Forms.h"

#include "core/forms/EcrPrgMnt.h"
#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/forms/MntForms.h"
#include "core/framework/sharp/forms/SharpForms.h"
#include "models/sharp3300/forms/Sharp3300Forms.h"
#include "models/sharp600/forms/Sharp600Forms.h"
#include "models/sharp700/EcrSharp700.h"
#include "models/sharp700/forms/EcrPrgSharp700KeyboardFm.h"
#include "models/sharp750/forms/Sharp750Forms.h"

namespace ecr {

void RegisterSharp700Forms() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterSharp700();
    // The 700's tables and reports are mostly the 600's and the 750's: their
    // forms, option dialogs and printouts come with those models' forms and
    // the Sharp bases' (the file-allocation listing). The 600's combo meal and
    // GLU tables print with two 3300 listings, and the 700's item tables use
    // the 3300 PLU grid.
    RegisterMntForms();
    RegisterSharpForms();
    RegisterSharp600Forms();
    RegisterSharp750Forms();
    RegisterSharp3300Forms();
    RegisterMntFormClass<TfrmEcrPrgSharp700Keyboard>("TfrmEcrPrgSharp700Keyboard");
}

} // namespace ecr
