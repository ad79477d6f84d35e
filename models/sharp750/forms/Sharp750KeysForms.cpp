#include "core/forms/EcrPrgMnt.h"
#include "models/sharp750/forms/EcrPrgSharp750FunctionKeysFm.h"
#include "models/sharp750/forms/EcrPrgSharp750PresetFm.h"
#include "models/sharp750/forms/Sharp750Forms.h"

namespace ecr {

// The preset form and the function-key list (its key forms open from the list).
void RegisterSharp750KeysForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp750Preset>("TfrmEcrPrgSharp750Preset");
    RegisterMntFormClass<TfrmEcrPrgSharp750FuncKeys>("TfrmEcrPrgSharp750FuncKeys");
}

} // namespace ecr
