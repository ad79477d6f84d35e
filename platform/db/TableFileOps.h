#pragma once
// What a table's file offers beyond its cursor: marks on records that come and
// go with the database's transaction, and whole copies of the file.
#include "platform/db/DataSet.h"

#include <filesystem>
#include <vector>

namespace ecr {

class TTable;

// Marks on records of the open table, kept in its file and written in its
// database's transaction: work under way on a record that a crash must not
// leave looking done.
void SetRecordMark(TTable &table, const TBookmark &bookmark, bool on);
std::vector<TBookmark> RecordMarks(TTable &table);

// Copies a table file whole (replacing `target`) through the engine: a consistent copy
// with every committed row, also while the table is open here or in another process.
void CopyTableFile(const std::filesystem::path &source, const std::filesystem::path &target);

// While one lives, table files opened stay open after their last table closes
// (no reopening, rereading of definitions and checkpoint a use); they close, and
// are one file again, when the last one ends. A file kept open only by it is
// closed first for a table to be created, deleted or restructured.
class TRetainTableFiles {
public:
    TRetainTableFiles();
    ~TRetainTableFiles();
    TRetainTableFiles(const TRetainTableFiles &) = delete;
    TRetainTableFiles &operator=(const TRetainTableFiles &) = delete;
};

} // namespace ecr
