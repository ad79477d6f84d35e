#pragma once
#include <functional>
#include <string>

namespace ecr::test {

// The message of the `E` that `f` throws, or "<no error>" when it throws none.
template <class E> std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "<no error>";
}

} // namespace ecr::test
