/*
 * Quotes a value, cutting by bytes: 81 bytes become 80 plus dots.
 */
#include "platform/base/QuotedValue.h"

namespace ecr {

std::string QuotedValue(const std::string& value) {
    if (value.size() <= kQuotedValueMax)
        return "'" + value + "'";
    return "'" + value.substr(0, kQuotedValueMax) + "...'";
}

} // namespace ecr
