#pragma once
// Clocks that stand at a set time while a test runs.
#include "platform/base/DateTime.h"

namespace ecr::test {

// A clock that answers `now` until the test moves it; whoever holds it installs it.
class SettableClock : public Clock {
public:
    explicit SettableClock(TDateTime t = 0) : now(t) {}
    TDateTime Now() const override { return now; }

    TDateTime now;
};

// The process's clock standing at `now` while it lives.
class FixedClock : public SettableClock {
public:
    explicit FixedClock(TDateTime t);
    ~FixedClock() override;
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

} // namespace ecr::test
