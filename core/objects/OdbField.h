#pragma once
#include "core/objects/Containers.h"
#include "core/objects/StringCombo.h"

#include <cstdint>
#include <string>

namespace ecr {

// Kinds of key columns.
enum TOdbFieldKind : uint8_t {
    okString = 0,
    okFloat = 1,
    okInteger = 2,
    okAutoInc = 3, // an integer the storage assigns on insert
};

// A key column of an object file with its current value.
class TOdbField : public TObject {
public:
    TOdbField() = default;
    // For a string `size` is the declared size (the value holds size - 1
    // characters); other kinds have their fixed size (10 or 4).
    TOdbField(std::string name, TOdbFieldKind kind, uint8_t size = 0);

    const std::string& Name() const { return name_; }
    TOdbFieldKind Kind() const { return kind_; }
    uint8_t Size() const { return uint8_t(value_.size()); }
    const std::string& ValueBytes() const { return value_; }

    // EOdbInvalidFieldType when asked as another kind.
    std::string AsString() const;
    void SetAsString(const std::string& text); // keeps the first Size - 1 characters
    double AsFloat() const;
    void SetAsFloat(double value);
    int32_t AsInteger() const; // integer and auto-increment
    void SetAsInteger(int32_t value);

    // Strings exactly, numbers by value; EOdbFieldsNotComparable across kinds
    // (integer against auto-increment excepted).
    bool Equal(const TOdbField& other) const;

    // Stored form: name, kind, size, then the value's raw bytes.
    void WriteTo(TObjectWriter& w) const;
    void ReadFrom(TObjectReader& r);

private:
    void Check(bool ok) const;
    std::string name_;
    TOdbFieldKind kind_ = okString;
    std::string value_ = std::string(1, '\0');
};

// Index options (bit 0 primary, 1 unique, 2 case-insensitive, 3 descending).
using TOdbIndexOptions = unsigned;
constexpr TOdbIndexOptions ioPrimary = 1;
constexpr TOdbIndexOptions ioUnique = 2;
constexpr TOdbIndexOptions ioCaseInsensitive = 4;
constexpr TOdbIndexOptions ioDescending = 8;

// An index over key columns, which are named in declaration order.
class TOdbIndex : public TObject {
public:
    TOdbIndex();
    TOdbIndex(std::string name, TOdbIndexOptions options);

    const std::string& Name() const { return name_; }
    TOdbIndexOptions Options() const { return options_; }
    const TUnorderedList& Fields() const { return *fields_; }
    void AddFieldName(const std::string& name);
    std::vector<std::string> FieldNames() const;
    // The column names joined with the separator.
    std::string FieldList(char separator) const;

    void WriteTo(TObjectWriter& w) const;
    void ReadFrom(TObjectReader& r);

private:
    std::unique_ptr<TUnorderedList> fields_;
    std::string name_;
    TOdbIndexOptions options_ = 0;
};

int CompareOdbField(const TObject& a, const TObject& b); // names, case-insensitive
int CompareOdbIndex(const TObject& a, const TObject& b); // names, case-insensitive

// Registers TOdbField, TOdbIndex and their comparisons (part of RegisterObjectLibrary).
void RegisterOdbFieldClasses();

} // namespace ecr
