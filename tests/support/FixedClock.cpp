/*
 * Destruction installs null, not the clock that stood before, so these do not nest.
 */
#include "tests/support/FixedClock.h"

namespace ecr::test {

FixedClock::FixedClock(TDateTime t) : SettableClock(t) {
    Clock::Install(this);
}

FixedClock::~FixedClock() {
    Clock::Install(nullptr);
}

} // namespace ecr::test
