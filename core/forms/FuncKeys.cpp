/*
 * Guards the handler call, since an empty std::function throws when called.
 */
#include "core/forms/FuncKeys.h"

namespace ecr {

void TFunctionKey::DoMaintain() {
    if (OnMaintain)
        OnMaintain(this);
}

} // namespace ecr
