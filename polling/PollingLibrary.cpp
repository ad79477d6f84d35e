/*
 * Connects the polling engine to the Sharp framework, by start-up registration or an explicit
 * call.
 */
#include "polling/PollingLibrary.h"

#include "core/framework/sharp/EcrSharp.h"
#include "core/objects/Streamable.h"
#include "polling/Actn.h"
#include "polling/CommSharp.h"

namespace ecr {

void RegisterPollingLibrary() {
    static bool done = false;
    if (done)
        return;
    // Set before the calls, so a nested call returns at once.
    done = true;
    RegisterActions();
    RegisterSharpFramework();
    SetSharpCommFactory([](tEcrSharp&, QObject* owner) -> TdmCommBase* { return new TdmCommSharp(owner); });
}
ECR_STARTUP(RegisterPollingLibrary)

} // namespace ecr
