#pragma once
#include <cstddef>
#include <string>

namespace ecr {

// A bad value as error texts quote it: in single quotes, at most its first 80
// characters (then "..."), so that a hostile file cannot flood a message.
constexpr std::size_t kQuotedValueMax = 80;
std::string QuotedValue(const std::string& value);

} // namespace ecr
