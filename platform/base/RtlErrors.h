#pragma once
#include "platform/base/Exception.h"

namespace ecr {

// Run-time errors of the platform's class library that the system's code raises
// and tests for by class.

// A value or index outside its range ("Range check error").
ECR_DECLARE_EXCEPTION(ERangeError, Exception);
// A failed internal assertion, with the system's own text.
ECR_DECLARE_EXCEPTION(EAssertionFailed, Exception);
// A file input/output error (missing file, short read, damaged contents).
ECR_DECLARE_EXCEPTION(EInOutError, Exception);
// A string list asked for an entry it does not hold ("List index out of bounds (n)").
ECR_DECLARE_EXCEPTION(EStringListError, Exception);

} // namespace ecr
