#pragma once
#include "platform/base/Exception.h"

namespace ecr {

// The platform's file errors: a file that cannot be opened for reading, or created.
ECR_DECLARE_EXCEPTION(EFOpenError, Exception);
ECR_DECLARE_EXCEPTION(EFCreateError, Exception);

} // namespace ecr
