#pragma once
#include "platform/base/Exception.h"

namespace ecr {

// Base of every error raised by the serial line layer.
ECR_DECLARE_EXCEPTION(ECommError, Exception);
// Output or a line operation on a port that is not open.
ECR_DECLARE_EXCEPTION(EPortNotOpen, ECommError);
// The device could not be opened (missing, no permission, in use, not a terminal).
ECR_DECLARE_EXCEPTION(EOpenFailed, ECommError);
// A device that is already in use by another session of this program.
ECR_DECLARE_EXCEPTION(EAlreadyOpen, ECommError);
// The device refused output.
ECR_DECLARE_EXCEPTION(EWriteFailed, ECommError);
// A modem that is not configured, or a dial string that is not a dialable address.
ECR_DECLARE_EXCEPTION(EModemError, ECommError);
// A line setting out of range (data bits, stop bits, baud rate, port number).
ECR_DECLARE_EXCEPTION(EBadSetting, ECommError);

} // namespace ecr
