// libFuzzer target: stored schedules (the "Sched" object file's records of
// tSchedule with its tSchEvent items) on arbitrary bytes must read or fail with
// an exception of the system; what was read must write and read back.
#include "core/objects/ObjectStream.h"
#include "shell/schedules/Schedule.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        ecr::RegisterScheduleUnit();
        return true;
    }();
    (void)registered;
    ecr::TObjectStream s(
        std::make_unique<ecr::TMemoryStream>(std::string(reinterpret_cast<const char*>(data), size)));
    try {
        while (s.Stream().Remaining() > 0) {
            std::unique_ptr<ecr::TObject> obj = s.ReadObject();
            if (obj) {
                auto copy = ecr::CloneObject(*obj);
                if (!copy || copy->ClassName() != obj->ClassName())
                    __builtin_trap();
            }
        }
    } catch (const ecr::Exception&) {
    }
    return 0;
}
