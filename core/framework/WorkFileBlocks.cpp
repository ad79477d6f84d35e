/*
 * Drives a decoder over the remaining blocks of a work file, passing each block's length and
 * running number through the shared function object.
 */
#include "core/framework/WorkFileBlocks.h"

#include "core/framework/EcrForms.h"
#include "core/framework/WorkFile.h"

#include <algorithm>
#include <string>

namespace ecr {

void DecodeWorkFileBlocks(tEcrFnct& function, TWorkFile& workFile,
                          const std::function<void(const tEcrBuf&)>& decode, bool processMessages) {
    tEcrBuf buf{};
    std::string block;
    for (;;) {
        if (processMessages)
            ProcessMessages();
        if (!workFile.ReadBlock(block)) {
            function.BlkLen = 0;
            break;
        }
        // Without this, a 3-byte block after a 10-byte one would still show 7 old bytes.
        buf.fill('\0');
        std::copy(block.begin(), block.end(), buf.begin());
        function.BlkLen = static_cast<int32_t>(block.size());
        ++function.BlkCnt;
        decode(buf);
        if (processMessages)
            ProcessMessages();
    }
}

} // namespace ecr
