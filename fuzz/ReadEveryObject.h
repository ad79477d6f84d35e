#pragma once
// Reads every object of the bytes as an object file holds them; what was read
// must write and read back as the same class. An exception of the system is a
// clean refusal.
#include "core/objects/ObjectStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ecr::fuzz {

inline void ReadEveryObject(const uint8_t* data, size_t size) {
    TObjectStream s(std::make_unique<TMemoryStream>(std::string(reinterpret_cast<const char*>(data), size)));
    try {
        while (s.Stream().Remaining() > 0) {
            std::unique_ptr<TObject> obj = s.ReadObject();
            if (obj) {
                auto copy = CloneObject(*obj);
                if (!copy || copy->ClassName() != obj->ClassName())
                    __builtin_trap();
            }
        }
    } catch (const Exception&) {
    }
}

} // namespace ecr::fuzz
