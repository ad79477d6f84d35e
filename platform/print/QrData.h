#pragma once
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace ecr {

// The rows a printout walks. The report calls First, then Next until Eof, and
// reads fields by name (without regard to case) on the current row.
//
// Contract: after Next on the last row Eof is true and the fields still read
// the last row; Prior goes back one row (when there is one) and clears Eof.
// The report calls Prior only off Eof, right after a Next that left the group,
// so that a group footer sees the last row of its group.
class TQrDataSource {
public:
    virtual ~TQrDataSource() = default;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual bool Eof() const = 0;
    // Display text of a field of the current row (Windows-1252); "" for null.
    virtual std::string FieldText(const std::string& name) const = 0;
    virtual bool FieldIsNull(const std::string& name) const;
    // Numeric value: the text read as a number; null, empty or unreadable text gives 0.
    virtual double FieldFloat(const std::string& name) const;
};

// Rows held in memory: one column list and rows of texts. An empty text is null.
// Serves listings built from objects (machines, scripts) and tests.
class TQrMemoryData : public TQrDataSource {
public:
    TQrMemoryData() = default;
    explicit TQrMemoryData(std::vector<std::string> columns);
    void SetColumns(std::vector<std::string> columns);
    void AddRow(std::vector<std::string> values);
    void Clear();
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int RecNo() const { return pos_; } // 0-based index of the current row

    void First() override;
    void Next() override;
    void Prior() override;
    bool Eof() const override;
    std::string FieldText(const std::string& name) const override;
    bool FieldIsNull(const std::string& name) const override;

private:
    int ColumnIndex(const std::string& name) const; // -1 when unknown
    std::vector<std::string> columns_;
    std::vector<std::vector<std::string>> rows_;
    int pos_ = 0;
    bool eof_ = true;
};

// Adapter over any data set with the table engine's cursor interface:
// First(), Next(), Prior(), Eof() and FieldByName(name) giving a field (by
// reference or pointer) with AsString(), IsNull() and AsFloat(). A table whose
// Next on the last row sets Eof and stays on that row (the engine's behaviour)
// meets the contract above.
template <class DataSet> class TQrDataSetSource : public TQrDataSource {
public:
    explicit TQrDataSetSource(DataSet& dataSet) : ds_(dataSet) {}
    void First() override { ds_.First(); }
    void Next() override { ds_.Next(); }
    void Prior() override { ds_.Prior(); }
    bool Eof() const override { return ds_.Eof(); }
    std::string FieldText(const std::string& name) const override { return Field(name).AsString(); }
    bool FieldIsNull(const std::string& name) const override { return Field(name).IsNull(); }
    double FieldFloat(const std::string& name) const override {
        const auto& f = Field(name);
        return f.IsNull() ? 0.0 : f.AsFloat();
    }

private:
    const auto& Field(const std::string& name) const {
        const auto& f = ds_.FieldByName(name);
        if constexpr (std::is_pointer_v<std::decay_t<decltype(f)>>)
            return *f;
        else
            return f;
    }
    DataSet& ds_;
};

} // namespace ecr
