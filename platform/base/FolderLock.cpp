#include "platform/base/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ecr {

TFolderLock::~TFolderLock() {
    // The lock file stays: it only names the holder.
    close(fd_);
}

namespace {

// The process id the lock file names, or "unknown".
std::string Holder(const fs::path& path) {
    std::string holder;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        char buf[32] = {};
        const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
        for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i)
            holder += buf[i];
        close(fd);
    }
    return holder.empty() ? std::string("unknown") : holder;
}

} // namespace

std::unique_ptr<TFolderLock> TFolderLock::Acquire(const fs::path& folder, const std::string& name,
                                                  const std::string& program) {
    const fs::path path = folder / name;
    // The lock is on the folder itself, which cannot be removed or replaced while
    // it holds the program's files: a lock file could be deleted by hand and a
    // second program would then lock a new one beside the first.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw EFolderInUse("The data folder " + folder.string() +
                           " cannot be opened: " + std::strerror(errno));
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        if (err != EWOULDBLOCK)
            throw EFolderInUse("The data folder " + folder.string() +
                               " cannot be locked: " + std::strerror(err));
        throw EFolderInUse("The data folder " + folder.string() + " is in use by " + program + " (process " +
                           Holder(path) + ").");
    }
    // The lock file names the holder for the next taker's message.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (file >= 0) {
        const std::string pid = std::to_string(getpid()) + "\n";
        if (ftruncate(file, 0) != 0 ||
            pwrite(file, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
            // The lock holds all the same; only the name of the holder is missing.
        }
        close(file);
    }
    return std::unique_ptr<TFolderLock>(new TFolderLock(path, fd));
}

} // namespace ecr
