#pragma once
#include "platform/base/RtlErrors.h"

namespace ecr {

// The class library's integer-overflow error (a signed decimal field of no characters).
ECR_DECLARE_EXCEPTION(EIntOverflow, Exception);

} // namespace ecr
