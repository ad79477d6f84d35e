#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TDataSet;
namespace db {
class TableFile;
}

// A database is a folder of table files, reached through an alias (AliasName), a
// "PATH=" parameter or a folder name. Its DatabaseName is what tables name.
// Transactions cover every table file written while one is active; outside a
// transaction each post is its own atomic commit.
class TDatabase {
public:
    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& name);
    const std::string& AliasName() const { return aliasName_; }
    void SetAliasName(const std::string& name);
    const std::string& DriverName() const { return driverName_; }
    void SetDriverName(const std::string& name) { driverName_ = name; }
    // "PATH=...", "DEFAULT DRIVER=PARADOX", "ENABLE BCD=FALSE", ...
    std::vector<std::string>& Params() { return params_; }
    const std::vector<std::string>& Params() const { return params_; }
    std::string ParamValue(const std::string& key) const; // case-insensitive key; empty when absent
    bool KeepConnection = true;
    bool LoginPrompt = false;
    bool Temporary() const { return temporary_; }

    // Open resolves the folder: alias, then PATH, then the database name as a folder.
    // EDBEngineError when the alias is unknown or the folder does not exist.
    void Open();
    void Close();
    bool Connected() const { return connected_; }
    void SetConnected(bool on) { on ? Open() : Close(); }
    // The folder (valid when connected).
    const std::filesystem::path& Directory() const { return directory_; }
    // "STANDARD" and the alias's default driver ("PARADOX").
    std::string DatabaseType() const { return "STANDARD"; }
    std::string DefaultDriver() const;

    void StartTransaction(); // EDatabaseError when one is active
    void Commit();
    void Rollback();
    bool InTransaction() const { return inTransaction_; }

    // Engine side.
    void DataSetOpened(TDataSet* ds);
    void DataSetClosed(TDataSet* ds);
    int DataSetCount() const { return static_cast<int>(dataSets_.size()); }
    // Joins the file to the active transaction (begins one on its connection).
    void EnlistWrite(const std::shared_ptr<db::TableFile>& file);
    void MarkTemporary() { temporary_ = true; }

private:
    std::string databaseName_;
    std::string aliasName_;
    std::string driverName_ = "STANDARD";
    std::vector<std::string> params_;
    std::filesystem::path directory_;
    bool connected_ = false;
    bool inTransaction_ = false;
    bool temporary_ = false;
    bool registered_ = false;
    std::vector<TDataSet*> dataSets_;
    std::vector<std::shared_ptr<db::TableFile>> enlisted_;
};

} // namespace ecr
