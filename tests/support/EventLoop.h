#pragma once
#include <functional>

namespace ecr::test {

// Runs the Qt event loop until `condition` holds or `capMs` passed; returns the condition.
bool RunUntil(const std::function<bool()>& condition, int capMs = 5000);
// Runs the Qt event loop for `ms` milliseconds (to see that nothing more happens).
void RunFor(int ms);

} // namespace ecr::test
