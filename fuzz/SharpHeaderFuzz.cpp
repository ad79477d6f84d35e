// libFuzzer target: the Sharp report header decoder on arbitrary blocks must
// refuse what it cannot read with an exception of the system, never crash or
// read past the block it was given.
#include "core/framework/sharp/SharpHeader.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace ecr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tEcrBuf buf;
    const std::size_t len = std::min<std::size_t>(size, buf.size());
    buf.fill('\0');
    std::copy(data, data + len, buf.begin());
    // Everything past the block is off limits.
    ASAN_POISON_MEMORY_REGION(buf.data() + len, buf.size() - len);
    TSharpFileHeader header;
    try {
        DecodeReceivedHeader(buf, static_cast<int>(size), header);
    } catch (const ecr::Exception&) {
    }
    ASAN_UNPOISON_MEMORY_REGION(buf.data(), buf.size());
    return 0;
}
