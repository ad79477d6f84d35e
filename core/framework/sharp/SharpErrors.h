#pragma once
#include "platform/base/Exception.h"

namespace ecr {

// The class library's range error: an offset, bit number or value outside its field.
ECR_DECLARE_EXCEPTION(ERangeError, Exception);
// The class library's integer-overflow error (a signed decimal field of no characters).
ECR_DECLARE_EXCEPTION(EIntOverflow, Exception);

} // namespace ecr
