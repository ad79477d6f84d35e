/*
 * Sets the process-wide creation mask, which child processes inherit too.
 */
#include "platform/base/FileModes.h"

#include <sys/stat.h>

namespace ecr {

void UsePrivateFileModes() {
    ::umask(077);
}

} // namespace ecr
