#include "platform/base/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ecr {

TFolderLock::~TFolderLock() {
    // The file stays: removing it would let a third process lock a new file
    // while a second one still waits on the old.
    close(fd_);
}

std::unique_ptr<TFolderLock> TFolderLock::Acquire(const fs::path& folder, const std::string& name,
                                                  const std::string& program) {
    const fs::path path = folder / name;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EFolderInUse("The lock file " + path.string() + " cannot be opened: " + std::strerror(errno));
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        std::string holder;
        char buf[32] = {};
        const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
        for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i)
            holder += buf[i];
        close(fd);
        if (err != EWOULDBLOCK)
            throw EFolderInUse("The lock file " + path.string() + " cannot be locked: " + std::strerror(err));
        throw EFolderInUse("The data folder " + folder.string() + " is in use by " + program + " (process " +
                           (holder.empty() ? std::string("unknown") : holder) + ").");
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds all the same; only the name of the holder is missing.
    }
    return std::unique_ptr<TFolderLock>(new TFolderLock(path, fd));
}

} // namespace ecr
