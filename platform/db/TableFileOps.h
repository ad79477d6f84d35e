#pragma once
// What a table's file offers beyond its cursor: marks on records that come and
// go with the database's transaction, and whole copies of the file.
#include "platform/db/DataSet.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ecr {

class TTable;

// Marks on records of the open table, kept in its file and written in its
// database's transaction: work under way on a record that a crash must not
// leave looking done.
void SetRecordMark(TTable& table, const TBookmark& bookmark, bool on);
std::vector<TBookmark> RecordMarks(TTable& table);

// Copies a table file whole (replacing `target`) through the engine: a consistent copy
// with every committed row, also while the table is open here or in another process.
// Copies queued before it are written first.
void CopyTableFile(const std::filesystem::path& source, const std::filesystem::path& target);

// A file copied after a table's copy: its bytes as they were when the copy was queued.
struct TTableCopyFile {
    std::filesystem::path source, target;
};
// Takes the open table's committed rows as they are now (into memory) and the bytes of
// the files `then`, in order, up to the first that cannot be read; then creates the
// target's folder (not its parents), writes the table's copy as CopyTableFile does and the files, each
// replacing an earlier one, on one worker thread, in the order queued. The first
// write that fails ends that copy (the earlier copy stays). A copy queued for a target
// whose earlier copy has not started yet takes that one's place. Failures are not
// reported. A process started by fork writes its own copies.
void QueueTableCopy(TTable& table, const std::filesystem::path& target,
                    const std::vector<TTableCopyFile>& then);
// Returns once every copy queued so far is written (or has failed). Also run when the
// last TRetainTableFiles ends and at the program's exit.
void WaitForTableCopies();

// Makes every commit so far of the table files open here durable (their logs synced to
// the disk), before an act that cannot be undone relies on them; EDBEngineError naming
// the file when a sync fails. Files closed since are durable already (their last
// close checkpoints and syncs them).
void SyncCommittedTables();
// Called with each file SyncCommittedTables syncs (for tests); answers the hook it replaces.
using TTableSyncHook = std::function<void(const std::filesystem::path&)>;
TTableSyncHook SetTableSyncHook(TTableSyncHook hook);

// While one lives, table files opened stay open after their last table closes
// (no reopening, rereading of definitions and checkpoint a use); they close, and
// are one file again, when the last one ends. A file kept open only by it is
// closed first for a table to be created, deleted or restructured.
class TRetainTableFiles {
public:
    TRetainTableFiles();
    ~TRetainTableFiles();
    TRetainTableFiles(const TRetainTableFiles&) = delete;
    TRetainTableFiles& operator=(const TRetainTableFiles&) = delete;
};

} // namespace ecr
