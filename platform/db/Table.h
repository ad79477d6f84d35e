#pragma once
#include "platform/db/DataSet.h"
#include "platform/db/DbTypes.h"
#include "platform/db/RowState.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TDatabase;
namespace db {
class TableFile;
// A column of the current order: the field, descending, compared without case.
struct KeyCol {
    int field;
    bool desc;
    bool nocase;
};
} // namespace db

enum TTableType { ttDefault, ttParadox, ttDBase, ttASCII };

// A table file as a cursor in the order of the selected index (the primary key when
// IndexName and IndexFieldNames are empty; insertion order when there is none).
// The table is one SQLite file "<TableName>" in the database's folder (".DB" added when
// the name has no extension), found without regard to case. The cursor keeps only the
// current record: every move is an indexed query, so other tables and processes see
// each other's committed rows on navigation and Refresh.
class TTable : public TDataSet {
public:
    TTable();
    ~TTable() override;

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& name);
    const std::string& TableName() const { return tableName_; }
    void SetTableName(const std::string& name);
    TTableType TableType() const { return tableType_; }
    void SetTableType(TTableType t) { tableType_ = t; }
    bool Exclusive() const { return exclusive_; }
    void SetExclusive(bool on);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);
    bool CanModify() const override { return !readOnly_; }
    // The database the table belongs to (opened on demand).
    TDatabase& Database();

    // Index selection (either one; setting one clears the other).
    const std::string& IndexName() const { return indexName_; }
    void SetIndexName(const std::string& name);
    const std::string& IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const std::string& names);
    // Fields of the current order (their count and the fields themselves).
    int IndexFieldCount() const;
    TField& IndexFields(int i) const;
    std::vector<std::string> GetIndexNames();

    // Definitions: set before CreateTable; read from the file after Open (or Update*).
    TFieldDefs& FieldDefs() { return fieldDefs_; }
    TIndexDefs& IndexDefs() { return indexDefs_; }
    void UpdateFieldDefs(); // reads the definitions from the file without opening the cursor
    void UpdateIndexDefs() { UpdateFieldDefs(); }

    // Table-file operations (the table closed unless noted).
    bool Exists();
    std::filesystem::path FilePath(); // the file the name stands for (existing spelling if any)
    void CreateTable();               // replaces an existing file
    void DeleteTable();
    void EmptyTable(); // open or closed
    void AddIndex(const std::string& name, const std::string& fields, TIndexOptions options);
    void DeleteIndex(const std::string& name);

    // Key search on the current index. Values are for its leading fields.
    bool FindKey(const std::vector<TVariant>& values);
    void FindNearest(const std::vector<TVariant>& values); // first record at or after; else the last
    // Key buffer: SetKey, assign the key fields, GotoKey / GotoNearest.
    void SetKey();
    void EditKey() { SetKey(); }
    bool GotoKey();
    void GotoNearest();

    // Ranges over the leading index fields (start and end inclusive).
    void SetRange(const std::vector<TVariant>& startValues, const std::vector<TVariant>& endValues);
    void CancelRange();
    bool HasRange() const { return rangeSet_; }

    // Master-detail: the table is ranged to the master's MasterFields (";"-joined) over
    // the leading fields of its index and follows the master's scrolling.
    TDataSource* MasterSource() const { return masterSource_; }
    void SetMasterSource(TDataSource* ds);
    const std::string& MasterFields() const { return masterFields_; }
    void SetMasterFields(const std::string& names);

    int RecordCount() override;
    int RecNo() override;

    // Reads the records of the current order and range (from the last one on when
    // `backward`; after the record of `after` when given) through indexed statements,
    // without moving the cursor or firing events: `visit` finds each record in the
    // table's fields, with its bookmark, and answers false to stop. The current record
    // is back in the fields afterwards. Browse state only; `visit` must not move or
    // edit the table. Gives the records visited, -1 when the record of `after` is gone
    // (or outside the range). With `idsOnly` the fields are not read: `visit` has
    // the bookmark only.
    int Scan(bool backward, const std::function<bool(const TBookmark&)>& visit,
             const TBookmark* after = nullptr, bool idsOnly = false);

    // Engine side.
    std::shared_ptr<db::TableFile> FileHandle() const { return file_; }
    // The file open now, as it was found when it opened; empty while closed.
    std::filesystem::path OpenFilePath() const;

protected:
    void doOpen() override;
    void doClose() override;
    bool fetchFirst() override;
    bool fetchLast() override;
    bool fetchNext() override;
    bool fetchPrior() override;
    bool fetchRecNo(int recNo) override;
    bool fetchCurrent() override;
    bool currentIsFresh() override;
    void doInsertRecord() override;
    void doUpdateRecord() override;
    void doDeleteRecord() override;
    TBookmark doGetBookmark() override;
    bool doGotoBookmark(const TBookmark& b) override;
    bool doLocate(const std::vector<int>& fields, const std::vector<TVariant>& values,
                  TLocateOptions options) override;
    void doNewRecord() override;

private:
    struct Cond; // a WHERE fragment with its bound values
    void checkInactive(const char* what) const;
    void selectIndex();
    void changeOrder(const std::string& name, const std::string& fields);
    std::filesystem::path resolvePath(bool mustExist);
    std::shared_ptr<db::TableFile> openFile(bool mustExist);
    void releaseDatabase();
    bool fetchWhere(const Cond& where, bool forward, int skip = 0);
    int countWhere(const Cond& where);
    std::vector<TField::Value> currentKey() const;
    bool stepFrom(bool forward, bool inclusiveKeyOnly, const std::vector<TField::Value>& key, int keyCount);
    bool levelCond(Cond& c, bool forward, bool inclusive, const std::vector<TField::Value>& key, int keyCount,
                   int level, std::int64_t rowid, bool nulls) const;
    Cond rangeCond() const;
    void loadRow(void* stmt);
    void masterChanged();
    void subscribeMaster();
    void applyMasterRange();
    std::vector<TField::Value> keyValues(const std::vector<TVariant>& values) const;

    std::string databaseName_;
    std::string tableName_;
    TTableType tableType_ = ttDefault;
    bool exclusive_ = false;
    bool readOnly_ = false;
    std::string indexName_;
    std::string indexFieldNames_;
    TFieldDefs fieldDefs_;
    TIndexDefs indexDefs_;
    TDatabase* database_ = nullptr;
    std::shared_ptr<db::TableFile> file_;
    std::vector<db::KeyCol> keyCols_; // order of the selected index
    bool uniqueOrder_ = false;
    std::int64_t rowid_ = 0;
    // The file's state when the fields were read from it (invalid once anything else
    // went into them: a write, a new record, a key).
    db::RowState readState_;
    // Range: the leading key fields between these values.
    bool rangeSet_ = false;
    std::vector<TField::Value> rangeStart_, rangeEnd_;
    bool masterRange_ = false;
    std::vector<TField::Value> masterValues_;
    // Key buffer.
    std::vector<TField::Value> keySaved_;
    TDataSource* masterSource_ = nullptr;
    std::string masterFields_;
    int masterSub_ = 0;
};

// The file a table name stands for in `folder`: an existing file whose name matches
// without regard to case, else folder/name (".DB" added when the name has no extension).
std::filesystem::path ResolveTableFile(const std::filesystem::path& folder, const std::string& tableName);
// Whether such a file exists.
bool TableFileExists(const std::filesystem::path& folder, const std::string& tableName);

} // namespace ecr
