#pragma once
// One program a folder: an advisory lock on the folder itself, held while the
// program runs and released by the system when it ends, however it ends.
#include "platform/base/Exception.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ecr {

// The folder is held by another running process; the message names the folder and it.
ECR_DECLARE_EXCEPTION(EFolderInUse, Exception);

class TFolderLock {
public:
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    // Locks `folder` itself for `program` and writes this process's id into the lock file
    // `name` there (it only names the holder: deleting it frees nothing). EFolderInUse
    // when another process (or another lock of this one) holds the folder:
    // "The data folder <folder> is in use by <program> (process <id>)."
    static std::unique_ptr<TFolderLock> Acquire(const std::filesystem::path& folder, const std::string& name,
                                                const std::string& program);
    const std::filesystem::path& Path() const { return path_; }

private:
    TFolderLock(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::filesystem::path path_;
    int fd_;
};

} // namespace ecr
