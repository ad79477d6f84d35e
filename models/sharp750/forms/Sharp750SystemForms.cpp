/*
 * Registers four maintenance forms and one listing, each under a string equal to its class name.
 * The listing goes through RegisterGrdQrClass, the others through RegisterMntFormClass. Renaming a
 * class does not change its string, which is written out separately.
 */
#include "core/forms/EcrPrgMnt.h"
#include "models/sharp750/forms/EcrPrgSharp750DateTimeFm.h"
#include "models/sharp750/forms/EcrPrgSharp750FileAllocQr.h"
#include "models/sharp750/forms/EcrPrgSharp750GTFm.h"
#include "models/sharp750/forms/EcrPrgSharp750SrvFm.h"
#include "models/sharp750/forms/Sharp750Forms.h"

namespace ecr {

void RegisterSharp750SystemForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp750DateTime>("TfrmEcrPrgSharp750DateTime");
    RegisterMntFormClass<TfrmEcrPrgSharp750GT>("TfrmEcrPrgSharp750GT");
    RegisterMntFormClass<TFrmEcrPrgSharp750ZCounts>("TFrmEcrPrgSharp750ZCounts");
    RegisterMntFormClass<TFrmEcrPrgSharp750Srv>("TFrmEcrPrgSharp750Srv");
    RegisterGrdQrClass<TFrmEcrPrgSharp750FileAllocQr>("TFrmEcrPrgSharp750FileAllocQr");
}

} // namespace ecr
