#pragma once
#include "core/objects/OdbDriver.h"

#include <memory>
#include <string>

namespace ecr {

class TDatabase;
class TTable;

// The table object of one open file: an engine table and the declared name of
// the file's primary index (the engine names the primary key "").
class TOdbBdeTable : public TObject {
public:
    TOdbBdeTable();
    ~TOdbBdeTable() override;
    TTable& Table() const { return *table_; }
    std::string PrimaryIndexName;
    // The record the table is on, when it was found by its keys through a primary
    // or unique index: that index and the keys' text (null when not known).
    const TOdbIndex* OnIndex = nullptr;
    std::string OnKeys;
    void Moved() { OnIndex = nullptr; }

private:
    std::unique_ptr<TTable> table_;
};

// The object database's driver on the table engine, registered as "BDE". The
// database name is a folder or an alias; files are Paradox tables with their
// key columns and an "Object" BLOB column. Paradox indexes reject duplicate
// keys themselves, so no key checks are asked for.
class TBdeOdbDriver : public TOdbDriver {
public:
    enum TTableKind { tkDefault = 0, tkParadox = 1, tkDBase = 2 };

    explicit TBdeOdbDriver(std::string databaseName);
    ~TBdeOdbDriver() override;

    TDatabase& Database() const { return *database_; }
    TTableKind TableKind() const { return tableKind_; }

protected:
    void DoOpen(const std::string& serverName, const std::string& userName,
                const std::string& password) override;
    void DoClose() override;
    void DoStartTransaction() override;
    void DoCommit() override;
    void DoRollback() override;
    int32_t DoOpenFile(const std::string& name, TObjectFile& file) override;
    void DoCloseFile(int32_t handle) override;
    void DoDeleteFile(const std::string& name) override;
    void DoCreateFile(const std::string& name, TObjectFile& file) override;
    void DoAppendRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream) override;
    void DoUpdateRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream) override;
    void DoDeleteRecord(int32_t handle) override;
    std::string DoGetIndexName(int32_t handle) override;
    void DoSetIndexName(int32_t handle, const std::string& name) override;
    void DoReadObject(int32_t handle, TMemoryStream& stream) override;
    std::string DoReadKeyText(int32_t handle, const std::string& field) override;
    std::string DoChangeStamp(int32_t handle) override;
    bool DoNext(int32_t handle) override;
    bool DoPrior(int32_t handle) override;
    bool DoFirst(int32_t handle) override;
    bool DoLast(int32_t handle) override;
    bool DoMoveTo(int32_t handle, int position) override;
    int DoPosition(int32_t handle) override;
    bool DoFindKey(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index) override;
    bool DoSeekKey(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index) override;
    void DoFindNearest(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index) override;
    int DoRecordCount(int32_t handle) override;
    TOdbDriverBookmark DoGetBookmark(int32_t handle) override;
    void DoGotoBookmark(int32_t handle, const TOdbDriverBookmark& bookmark) override;
    void DoFreeBookmark(int32_t handle, TOdbDriverBookmark& bookmark) override;
    bool DoIsEmpty(int32_t handle) override;
    void DoPack(int32_t handle) override;

private:
    TOdbBdeTable& BdeTable(int32_t handle) const;
    // BdeTable, whose record is no longer known by its keys.
    TTable& MovingTable(int32_t handle) const;
    std::unique_ptr<TTable> NewTable(const std::string& name) const;

    std::unique_ptr<TDatabase> database_;
    TTableKind tableKind_ = tkDefault;
};

// Registers the "BDE" driver (part of RegisterObjectLibrary).
void RegisterBdeOdbDriver();

} // namespace ecr
