#include "tests/support/FixedClock.h"

namespace ecr::test {

FixedClock::FixedClock(TDateTime t) : now(t) {
    Clock::Install(this);
}

FixedClock::~FixedClock() {
    Clock::Install(nullptr);
}

TDateTime FixedClock::Now() const {
    return now;
}

} // namespace ecr::test
