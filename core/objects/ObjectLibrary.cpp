// Start-up registration of the object library's classes and comparisons.
#include "core/objects/Array.h"
#include "core/objects/BdeOdbDriver.h"
#include "core/objects/Bucket.h"
#include "core/objects/Containers.h"
#include "core/objects/ObjectStream.h"
#include "core/objects/OdbField.h"
#include "core/objects/Streamable.h"
#include "core/objects/StringCombo.h"

namespace ecr {

void RegisterObjectLibrary() {
    static bool done = false;
    if (done)
        return;
    done = true; // the registrations below call back here
    RegisterCompareFunc("CompareEqual", &CompareEqual);
    RegisterCompareFunc("CompareLess", &CompareLess);
    RegisterCompareFunc("CompareGreater", &CompareGreater);
    RegisterStreamClasses();
    RegisterListClasses();
    RegisterArrayClass();
    RegisterStringComboClass();
    RegisterBucketClasses();
    RegisterOdbFieldClasses();
    RegisterBdeOdbDriver();
}

ECR_STARTUP(RegisterObjectLibrary)

} // namespace ecr
