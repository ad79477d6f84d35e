#pragma once
// The process's clock standing at a set time while a test runs.
#include "platform/base/DateTime.h"

namespace ecr::test {

// The process's clock standing at `now` while it lives.
class FixedClock : public Clock {
public:
    explicit FixedClock(TDateTime t);
    ~FixedClock() override;
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    TDateTime Now() const override;

    TDateTime now;
};

} // namespace ecr::test
