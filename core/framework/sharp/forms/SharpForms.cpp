/*
 * Ties the file-allocation printout's class to the name string it is looked up by.
 */
#include "core/framework/sharp/forms/SharpForms.h"

#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/framework/sharp/forms/EcrPrgSharpFileAllocQr.h"

namespace ecr {

void RegisterSharpForms() {
    RegisterGrdQrClass<TFrmEcrPrgSharpFileAllocQr>("TFrmEcrPrgSharpFileAllocQr");
}

} // namespace ecr
