/*
 * Splits a ";"-separated list and keeps empty pieces, so "A;;B" gives three names, the middle one
 * empty; names must not be null.
 */
#include "core/framework/sharp/SharpRptSpec.h"

#include <cstring>

namespace ecr {

std::unique_ptr<std::vector<std::string>> SharpFieldList(const char* names) {
    auto list = std::make_unique<std::vector<std::string>>();
    for (const char* at = names;;) {
        const char* end = std::strchr(at, ';');
        if (!end) {
            list->emplace_back(at);
            return list;
        }
        list->emplace_back(at, end);
        at = end + 1;
    }
}

} // namespace ecr
