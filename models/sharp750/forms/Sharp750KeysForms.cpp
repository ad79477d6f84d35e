#include "core/forms/EcrPrgMnt.h"
#include "models/sharp750/forms/EcrPrgSharp750FunctionKeysFm.h"
#include "models/sharp750/forms/EcrPrgSharp750KeyboardFm.h"
#include "models/sharp750/forms/EcrPrgSharp750PresetFm.h"
#include "models/sharp750/forms/Sharp750Forms.h"

namespace ecr {

// The preset form, the function-key list (its key forms open from the list)
// and the keyboard overlay form.
void RegisterSharp750KeysForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp750Preset>("TfrmEcrPrgSharp750Preset");
    RegisterMntFormClass<TfrmEcrPrgSharp750FuncKeys>("TfrmEcrPrgSharp750FuncKeys");
    RegisterMntFormClass<TfrmEcrPrgSharp750Keyboard>("TfrmEcrPrgSharp750Keyboard");
}

} // namespace ecr
