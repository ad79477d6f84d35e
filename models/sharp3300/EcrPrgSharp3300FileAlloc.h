#pragma once
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"

namespace ecr {

// The 3300's file-allocation table: the Sharp one under the class name the
// 3300 descriptor answers for GetFileAllocPrgName.
class tEcrPrgSharp3300FileAlloc : public tEcrPrgSharpFileAlloc {};

} // namespace ecr
