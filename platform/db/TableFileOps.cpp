#include "platform/db/TableFileOps.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"

namespace ecr {

namespace {

std::shared_ptr<db::TableFile> openFile(TTable &table) {
    if (!table.Active() || !table.FileHandle())
        throw EDatabaseError("Cannot perform this operation on a closed dataset");
    return table.FileHandle();
}

} // namespace

void SetRecordMark(TTable &table, const TBookmark &bookmark, bool on) {
    auto file = openFile(table);
    TDatabase &db = table.Database();
    if (db.InTransaction())
        db.EnlistWrite(file);
    file->SetMark(bookmark.id, on);
}

std::vector<TBookmark> RecordMarks(TTable &table) {
    std::vector<TBookmark> marks;
    for (std::int64_t row : openFile(table)->Marks())
        marks.push_back({row, true});
    return marks;
}

TRetainTableFiles::TRetainTableFiles() {
    db::TableFile::BeginRetention();
}

TRetainTableFiles::~TRetainTableFiles() {
    db::TableFile::EndRetention();
}

void CopyTableFile(const std::filesystem::path &source, const std::filesystem::path &target) {
    db::TableFile::Backup(source, target);
}

} // namespace ecr
