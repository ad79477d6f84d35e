#pragma once
#include <vector>

namespace ecr::test {

// A register model that has forms: its number ("750", "410" for the 410 and
// 420) and its forms registration.
struct TBuiltModelForms {
    const char* number;
    void (*registerForms)();
};

// Every such model of the build, in the build's model order (generated).
const std::vector<TBuiltModelForms>& BuiltModelForms();

} // namespace ecr::test
