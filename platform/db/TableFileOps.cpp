#include "platform/db/TableFileOps.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace ecr {

namespace {

// A queued copy: the table's pages in memory, then the files' bytes, in order.
struct CopyJob {
    db::TableFile::Snapshot snapshot;
    fs::path target;
    std::vector<std::pair<fs::path, std::string>> then;
};

bool readBytes(const fs::path& path, std::string& bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

bool writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

void writeCopy(CopyJob& job) {
    // The folder of the copies, in the table's folder (not made again once that is gone).
    std::error_code ec;
    fs::create_directory(job.target.parent_path(), ec);
    try {
        db::TableFile::WriteSnapshot(job.snapshot.get(), job.target);
    } catch (const std::exception&) {
        return;
    }
    for (const auto& [target, bytes] : job.then)
        if (!writeBytes(target, bytes))
            return;
}

// The copies of one process, written by one worker thread in the order queued.
class CopyQueue {
public:
    // Queues the copy, its table taken by `take` (a snapshot into the database it is
    // given, none for a new one). A copy of the same target not started yet would only
    // be overwritten: the new one takes its place and its database. Otherwise a written
    // copy's spare database is used.
    template <class Take> void Push(CopyJob job, Take take) {
        {
            std::unique_lock lock(m_);
            auto same = pending(job.target);
            if (same != jobs_.end()) {
                try {
                    job.snapshot = take(std::move(same->snapshot));
                } catch (...) {
                    jobs_.erase(same); // its database went with the failed snapshot
                    throw;
                }
                *same = std::move(job);
            } else {
                db::TableFile::Snapshot spare;
                if (!spare_.empty()) {
                    spare = std::move(spare_.back());
                    spare_.pop_back();
                }
                lock.unlock();
                job.snapshot = take(std::move(spare));
                lock.lock();
                same = pending(job.target); // queued by another thread meanwhile
                if (same != jobs_.end())
                    *same = std::move(job);
                else
                    jobs_.push_back(std::move(job));
            }
            if (!thread_.joinable()) {
                try {
                    thread_ = std::thread([this] { run(); });
                } catch (const std::system_error&) {
                    // No thread to be had: written here and now.
                    CopyJob now = std::move(jobs_.back());
                    jobs_.pop_back();
                    writeCopy(now);
                    return;
                }
            }
        }
        work_.notify_one();
    }

    void Wait() {
        std::unique_lock lock(m_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

    void Stop() {
        Wait();
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        work_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

private:
    // The copy of `target` not started yet, if any (under m_).
    std::deque<CopyJob>::iterator pending(const fs::path& target) {
        return std::find_if(jobs_.begin(), jobs_.end(),
                            [&](const CopyJob& queued) { return queued.target == target; });
    }

    void run() {
        std::unique_lock lock(m_);
        for (;;) {
            work_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            CopyJob job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            writeCopy(job);
            db::TableFile::Snapshot written = std::move(job.snapshot);
            job = {};
            lock.lock();
            if (written && spare_.size() < kSpares) {
                spare_.push_back(std::move(written));
            } else if (written) {
                lock.unlock();
                written.reset();
                lock.lock();
            }
            busy_ = false;
            if (jobs_.empty())
                idle_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable work_, idle_;
    std::deque<CopyJob> jobs_;
    static constexpr size_t kSpares = 2;
    std::vector<db::TableFile::Snapshot> spare_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

// The queue of this process. A child made by fork has no worker thread and may hold
// a copy of a locked mutex: it starts a queue of its own and leaves the parent's alone.
CopyQueue* queueOfProcess = nullptr;
pid_t queueOwner = 0;

struct StopAtExit {
    ~StopAtExit() {
        if (queueOfProcess && queueOwner == getpid())
            queueOfProcess->Stop();
    }
};

CopyQueue& copyQueue() {
    static StopAtExit stopAtExit; // the copies are written before the program ends
    if (!queueOfProcess || queueOwner != getpid()) {
        queueOfProcess = new CopyQueue; // lives to the end: the worker may still run at exit
        queueOwner = getpid();
    }
    return *queueOfProcess;
}

std::shared_ptr<db::TableFile> openFile(TTable& table) {
    if (!table.Active() || !table.FileHandle())
        throw EDatabaseError("Cannot perform this operation on a closed dataset");
    return table.FileHandle();
}

} // namespace

void SetRecordMark(TTable& table, const TBookmark& bookmark, bool on) {
    auto file = openFile(table);
    TDatabase& db = table.Database();
    if (db.InTransaction())
        db.EnlistWrite(file);
    file->SetMark(bookmark.id, on);
}

std::vector<TBookmark> RecordMarks(TTable& table) {
    std::vector<TBookmark> marks;
    for (std::int64_t row : openFile(table)->Marks())
        marks.push_back({row, true});
    return marks;
}

TRetainTableFiles::TRetainTableFiles() {
    db::TableFile::BeginRetention();
}

TRetainTableFiles::~TRetainTableFiles() {
    if (db::TableFile::EndRetention())
        WaitForTableCopies();
}

void CopyTableFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    WaitForTableCopies();
    db::TableFile::Backup(source, target);
}

void QueueTableCopy(TTable& table, const std::filesystem::path& target,
                    const std::vector<TTableCopyFile>& then) {
    auto file = openFile(table);
    CopyJob job;
    job.target = target;
    for (const TTableCopyFile& f : then) {
        std::string bytes;
        if (!readBytes(f.source, bytes))
            break;
        job.then.emplace_back(f.target, std::move(bytes));
    }
    if (sqlite3_threadsafe() == 0) {
        // A library that cannot be used from a second thread: written here and now.
        job.snapshot = db::TableFile::TakeSnapshot(file->Handle(), "File: " + file->Path().string());
        writeCopy(job);
        return;
    }
    copyQueue().Push(std::move(job), [&](db::TableFile::Snapshot into) {
        return db::TableFile::TakeSnapshot(file->Handle(), "File: " + file->Path().string(), std::move(into));
    });
}

void WaitForTableCopies() {
    if (queueOfProcess && queueOwner == getpid())
        queueOfProcess->Wait();
}

void SyncCommittedTables() {
    db::TableFile::SyncCommitted();
}

TTableSyncHook SetTableSyncHook(TTableSyncHook hook) {
    return db::TableFile::SetSyncHook(std::move(hook));
}

} // namespace ecr
