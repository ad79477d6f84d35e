/*
 * Sets up and takes down what the queue tests share, ending the history before the machine unit
 * and the framework last.
 */
#include "tests/polling/QueueFixture.h"

#include "core/framework/Machine.h"
#include "polling/Actn.h"
#include "polling/History.h"
#include "polling/PollingLibrary.h"

namespace ecr::test {

void QueueTest::SetUp() {
    FrameworkTest::SetUp();
    RegisterPollingLibrary();
    RegisterHistoryUnit();
    Clock::Install(&clock);
    model = std::make_unique<tEcrTest100>();
}

void QueueTest::TearDown() {
    DoneHistory();
    DoneMachineUnit();
    // A process-wide value, emptied so that no machine id carries over into the next test.
    CurrentActnMachineId().clear();
    Clock::Install(nullptr);
    FrameworkTest::TearDown();
}

void QueueTest::Store(const std::string& id, const std::string& port) {
    StoreTestMachine(id, port);
}

} // namespace ecr::test
