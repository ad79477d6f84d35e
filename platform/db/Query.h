#pragma once
#include "platform/db/DataSet.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace ecr {

// A named query parameter (":PollId" in the SQL text). Always bound, never spliced.
class TParam {
public:
    explicit TParam(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const TVariant& Value() const { return value_; }
    void SetValue(const TVariant& v) { value_ = v; }
    bool IsNull() const { return value_.IsNull(); }
    void Clear() { value_ = {}; }
    void SetAsString(const std::string& v) { value_ = v; }
    void SetAsInteger(int v) { value_ = v; }
    void SetAsFloat(double v) { value_ = v; }
    void SetAsDateTime(double v) { value_ = v; } // TDateTime
    void SetAsBoolean(bool v) { value_ = v; }
    std::string AsString() const { return value_.AsString(); }
    int AsInteger() const { return static_cast<int>(value_.AsInt64()); }
    double AsFloat() const { return value_.AsFloat(); }

private:
    std::string name_;
    TVariant value_;
};

// Local SQL on the tables of a database. Tables are named by their file names, quoted
// or not ("AllPolls.DB", AllPolls, "Default.tEcrPrgSharp750Dept.db"); each named table
// file is attached and the name rewritten. Results are navigable, read-only.
class TQuery : public TDataSet {
public:
    TQuery();
    ~TQuery() override;

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& name);
    // The statement text (lines are joined with a blank).
    std::string SQLText() const;
    void SetSQL(const std::string& text);
    void ClearSQL();
    void AddSQL(const std::string& line);

    // Parameters, created from the text's ":Name" markers (case-insensitive lookup).
    int ParamCount() const { return static_cast<int>(params_.size()); }
    TParam& Params(int i) { return params_.at(i); }
    TParam& ParamByName(const std::string& name); // EDatabaseError when absent
    TParam* FindParam(const std::string& name);

    // Runs a statement without a result set (INSERT, UPDATE, DELETE, CREATE ...).
    void ExecSQL();
    int RowsAffected() const { return rowsAffected_; }

    bool CanModify() const override { return false; }
    int RecordCount() override { return rowCount_; }
    int RecNo() override { return rowCount_ == 0 ? 0 : pos_ + 1; }

    // The statement as handed to SQLite (after table names were rewritten); for tests.
    std::string RewrittenSQL();

protected:
    void doOpen() override;
    void doClose() override;
    bool fetchFirst() override;
    bool fetchLast() override;
    bool fetchNext() override;
    bool fetchPrior() override;
    bool fetchRecNo(int recNo) override;
    bool fetchCurrent() override;
    void doInsertRecord() override;
    void doUpdateRecord() override;
    void doDeleteRecord() override;
    TBookmark doGetBookmark() override;
    bool doGotoBookmark(const TBookmark& b) override;
    bool doLocate(const std::vector<int>& fields, const std::vector<TVariant>& values,
                  TLocateOptions options) override;

private:
    void parseParams();
    void prepareConnection(); // opens the connection and attaches the named tables
    void releaseConnection();
    void load(int row);

    std::string databaseName_;
    std::vector<std::string> sql_;
    std::vector<TParam> params_;
    std::string rewritten_;
    sqlite3* conn_ = nullptr;
    // The result's cells, row after row, columns_ to a row.
    std::vector<TField::Value> cells_;
    int columns_ = 0;
    int rowCount_ = 0;
    TField::Value& cell(int row, int column) { return cells_[static_cast<size_t>(row) * columns_ + column]; }
    int pos_ = -1;
    int rowsAffected_ = 0;
};

} // namespace ecr
