#pragma once
#include "core/framework/EcrFnct.h"

#include <functional>

namespace ecr {

class TWorkFile;

// Reads the work file's blocks from where it stands to its end, each into a
// zero-filled buffer with the function's BlkLen and BlkCnt set, and hands it to
// Decode; BlkLen is 0 afterwards. Messages are processed around every block
// unless `processMessages` is false (a store whose transaction no other
// session's write may join).
void DecodeWorkFileBlocks(tEcrFnct& function, TWorkFile& workFile,
                          const std::function<void(const tEcrBuf&)>& decode, bool processMessages = true);

} // namespace ecr
