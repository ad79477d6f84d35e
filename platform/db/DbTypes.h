#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace ecr {

// Field types, one for each Paradox field type.
enum TFieldType {
    ftUnknown,
    ftString,   // Alpha n
    ftFloat,    // Number
    ftCurrency, // Money
    ftSmallint, // Short
    ftInteger,  // Long Integer
    ftBoolean,  // Logical
    ftDate,     // Date
    ftTime,     // Time
    ftDateTime, // Timestamp
    ftAutoInc,  // Autoincrement
    ftMemo,     // Memo
    ftBlob,     // Binary BLOB
    ftBytes,    // Bytes n
    ftGraphic,  // Graphic (a BLOB kind)
    ftFmtMemo,  // Formatted memo (a BLOB kind)
};

// Paradox field-type numbers (1 alpha ... 16 bytes) and back; 0 / ftUnknown when unknown.
int ParadoxTypeCode(TFieldType t);
TFieldType FieldTypeFromParadox(int code);
// "Alpha", "Number", "Money", ... as the Paradox type is named.
const char* ParadoxTypeName(TFieldType t);
bool IsBlobType(TFieldType t);     // memo, binary, graphic, formatted memo
bool IsStringType(TFieldType t);   // alpha, memo, formatted memo
bool IsIntegerType(TFieldType t);  // short, long integer, autoincrement
bool IsFloatType(TFieldType t);    // number, money
bool IsDateTimeType(TFieldType t); // date, time, timestamp

// A loosely typed value: key values, locate values, query parameters, Field.Value.
// Text is Windows-1252. A default-constructed value is null.
class TVariant {
public:
    TVariant() = default;
    TVariant(std::nullptr_t) {}
    TVariant(int v) : v_(std::int64_t(v)) {}
    TVariant(long v) : v_(std::int64_t(v)) {}
    TVariant(long long v) : v_(std::int64_t(v)) {}
    TVariant(unsigned v) : v_(std::int64_t(v)) {}
    TVariant(double v) : v_(v) {}
    TVariant(bool v) : v_(v) {}
    TVariant(const char* v) : v_(std::string(v)) {}
    TVariant(std::string v) : v_(std::move(v)) {}

    bool IsNull() const { return v_.index() == 0; }
    bool IsInteger() const { return v_.index() == 1; }
    bool IsFloat() const { return v_.index() == 2; }
    bool IsString() const { return v_.index() == 3; }
    bool IsBoolean() const { return v_.index() == 4; }

    // Conversions; text parses as the field text values do (EConvertError when it cannot).
    std::int64_t AsInt64() const;
    double AsFloat() const;
    bool AsBoolean() const;
    std::string AsString() const;

    bool operator==(const TVariant& o) const { return v_ == o.v_; }

    using Storage = std::variant<std::monostate, std::int64_t, double, std::string, bool>;
    const Storage& storage() const { return v_; }

private:
    Storage v_;
};

// Index options; the bit order is that of the object database's index flags.
using TIndexOptions = unsigned;
constexpr TIndexOptions ixPrimary = 1;
constexpr TIndexOptions ixUnique = 2;
constexpr TIndexOptions ixCaseInsensitive = 4;
constexpr TIndexOptions ixDescending = 8;

struct TFieldDef {
    std::string Name;
    TFieldType DataType = ftUnknown;
    int Size = 0; // characters for Alpha, bytes for Bytes; 0 otherwise
    bool Required = false;
};

struct TIndexDef {
    std::string Name;   // empty for the primary key
    std::string Fields; // field names joined with ";"
    TIndexOptions Options = 0;
    // The field names split at ";".
    std::vector<std::string> FieldList() const;
};

class TFieldDefs {
public:
    TFieldDef& Add(const std::string& name, TFieldType type, int size = 0, bool required = false);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    TFieldDef& operator[](int i) { return items_.at(i); }
    const TFieldDef& operator[](int i) const { return items_.at(i); }
    // Case-insensitive; -1 / nullptr when absent.
    int IndexOf(const std::string& name) const;
    const TFieldDef* Find(const std::string& name) const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<TFieldDef> items_;
};

class TIndexDefs {
public:
    TIndexDef& Add(const std::string& name, const std::string& fields, TIndexOptions options);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    TIndexDef& operator[](int i) { return items_.at(i); }
    const TIndexDef& operator[](int i) const { return items_.at(i); }
    // By name, case-insensitive; the primary index is also found by an empty name. -1 when absent.
    int IndexOf(const std::string& name) const;
    const TIndexDef* Find(const std::string& name) const;
    // The primary index, nullptr when the table has none.
    const TIndexDef* Primary() const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<TIndexDef> items_;
};

} // namespace ecr
