#pragma once
// The environment of the event queue's tests: the polling library and the
// history unit registered, a settable clock, the test register model, and
// machines of that model stored on named ports.
#include "tests/core/framework/FrameworkFixture.h"

#include "platform/base/DateTime.h"
#include "tests/support/FixedClock.h"

#include <memory>
#include <string>

namespace ecr::test {

class QueueTest : public FrameworkTest {
protected:
    void SetUp() override;
    // Ends the history and the machine unit and removes the clock.
    void TearDown() override;

    // Stores the machine `id` of the test model on `port`.
    void Store(const std::string& id, const std::string& port);

    test::SettableClock clock{45000.5};
    std::unique_ptr<tEcr> model;
};

} // namespace ecr::test
