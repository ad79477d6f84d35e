/*
 * Builds the engine errors and recognises a missing table by the last code alone, so earlier codes
 * in the stack do not count.
 */
#include "platform/db/DbError.h"

namespace ecr {

EDBEngineError::EDBEngineError(const std::string& message, std::vector<int> codes)
    : EDatabaseError(message), codes_(std::move(codes)) {}

EDBEngineError::EDBEngineError(int code, const std::string& message)
    : EDatabaseError(message), codes_{code} {}

// Without a detail the message is just the first line.
EDBKeyViolation::EDBKeyViolation(const std::string& detail)
    : EDBEngineError(detail.empty() ? std::string("Key violation.") : "Key violation.\n" + detail,
                     {dbierr::KeyViolation}) {}

bool IsMissingTableError(const EDBEngineError& e) {
    return e.LastErrorCode() == dbierr::NoSuchTable || e.LastErrorCode() == dbierr::NoSuchFile;
}

} // namespace ecr
