// libFuzzer target: stored schedules (the "Sched" object file's records of
// tSchedule with its tSchEvent items) on arbitrary bytes must read or fail with
// an exception of the system; what was read must write and read back.
#include "fuzz/ReadEveryObject.h"
#include "shell/schedules/Schedule.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        ecr::RegisterScheduleUnit();
        return true;
    }();
    (void)registered;
    ecr::fuzz::ReadEveryObject(data, size);
    return 0;
}
