/*
 * Converts between field types and Paradox type codes, reads variants as other types, and looks up
 * field and index definitions. The type functions search one shared table, so a type added there
 * is known to all three lookups. The variant conversions switch on the index of the stored
 * alternative: 1 integer, 2 double, 3 text, 4 boolean, with anything else read as an empty value.
 * Name lookups return a position or a null pointer rather than throwing.
 */
#include "platform/db/DbTypes.h"

#include "platform/base/Ansi.h"
#include "platform/db/Field.h"

namespace ecr {
namespace {

struct TypeInfo {
    TFieldType type;
    int code;
    const char* name;
};

// Each type and each code occurs once, so the mapping works both ways. Code 9 has no entry, so the
// table must be searched and not indexed by code; FieldTypeFromParadox(9) gives ftUnknown.
constexpr TypeInfo kTypes[] = {
    {ftString, 1, "Alpha"},     {ftFloat, 2, "Number"},
    {ftCurrency, 3, "Money"},   {ftDate, 4, "Date"},
    {ftSmallint, 5, "Short"},   {ftMemo, 6, "Memo"},
    {ftBlob, 7, "Binary"},      {ftFmtMemo, 8, "Formatted Memo"},
    {ftGraphic, 10, "Graphic"}, {ftInteger, 11, "Long Integer"},
    {ftTime, 12, "Time"},       {ftDateTime, 13, "Timestamp"},
    {ftBoolean, 14, "Logical"}, {ftAutoInc, 15, "Autoincrement"},
    {ftBytes, 16, "Bytes"},
};

} // namespace

int ParadoxTypeCode(TFieldType t) {
    for (const auto& i : kTypes)
        if (i.type == t)
            return i.code;
    // No entry uses 0, so it can only mean that the type has no code.
    return 0;
}

TFieldType FieldTypeFromParadox(int code) {
    for (const auto& i : kTypes)
        if (i.code == code)
            return i.type;
    return ftUnknown;
}

const char* ParadoxTypeName(TFieldType t) {
    for (const auto& i : kTypes)
        if (i.type == t)
            return i.name;
    return "Unknown";
}

// Memo and formatted memo count both as blob and as string types, so the order of tests matters to
// a caller that treats the two groups differently.
bool IsBlobType(TFieldType t) {
    return t == ftMemo || t == ftBlob || t == ftGraphic || t == ftFmtMemo;
}
bool IsStringType(TFieldType t) {
    return t == ftString || t == ftMemo || t == ftFmtMemo;
}
bool IsIntegerType(TFieldType t) {
    return t == ftSmallint || t == ftInteger || t == ftAutoInc;
}
bool IsFloatType(TFieldType t) {
    return t == ftFloat || t == ftCurrency;
}
bool IsDateTimeType(TFieldType t) {
    return t == ftDate || t == ftTime || t == ftDateTime;
}

std::int64_t TVariant::AsInt64() const {
    switch (v_.index()) {
    case 1:
        return std::get<1>(v_);
    case 2:
        // The cast drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. The value
        // must fit in 64 bits.
        return static_cast<std::int64_t>(std::get<2>(v_));
    case 3:
        return StrToInt64(std::get<3>(v_));
    case 4:
        return std::get<4>(v_) ? 1 : 0;
    default:
        return 0;
    }
}

double TVariant::AsFloat() const {
    switch (v_.index()) {
    case 1:
        return static_cast<double>(std::get<1>(v_));
    case 2:
        return std::get<2>(v_);
    case 3:
        return StrToFloat(std::get<3>(v_));
    case 4:
        return std::get<4>(v_) ? 1 : 0;
    default:
        return 0;
    }
}

bool TVariant::AsBoolean() const {
    switch (v_.index()) {
    case 1:
        return std::get<1>(v_) != 0;
    case 2:
        // Compared as a double, not through AsInt64: 0.5 is true here although AsInt64 gives 0 for
        // it.
        return std::get<2>(v_) != 0;
    case 3:
        return StrToBool(std::get<3>(v_));
    case 4:
        return std::get<4>(v_);
    default:
        return false;
    }
}

std::string TVariant::AsString() const {
    switch (v_.index()) {
    case 1:
        return std::to_string(std::get<1>(v_));
    case 2:
        return FloatToStr(std::get<2>(v_));
    case 3:
        return std::get<3>(v_);
    case 4:
        return std::get<4>(v_) ? "True" : "False";
    default:
        // A variant without a value reads the same as empty text, so the result cannot tell the
        // two apart.
        return {};
    }
}

// Splits at semicolons without trimming, so spaces around a name stay part of it.
std::vector<std::string> TIndexDef::FieldList() const {
    std::vector<std::string> out;
    std::string cur;
    for (char c : Fields) {
        if (c == ';') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last name has no semicolon after it and is added here. "A;B" gives A and B, "A;" gives A
    // and an empty name, and an empty Fields gives an empty list.
    if (!cur.empty() || !out.empty())
        out.push_back(cur);
    return out;
}

// Duplicate names are not rejected; IndexOf then finds the first one added.
TFieldDef& TFieldDefs::Add(const std::string& name, TFieldType type, int size, bool required) {
    items_.push_back({name, type, size, required});
    return items_.back();
}

int TFieldDefs::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (SameText(items_[i].Name, name))
            return static_cast<int>(i);
    return -1;
}

// The pointer refers to the stored definition itself, not to a copy.
const TFieldDef* TFieldDefs::Find(const std::string& name) const {
    int i = IndexOf(name);
    return i < 0 ? nullptr : &items_[i];
}

TIndexDef& TIndexDefs::Add(const std::string& name, const std::string& fields, TIndexOptions options) {
    items_.push_back({name, fields, options});
    return items_.back();
}

int TIndexDefs::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (SameText(items_[i].Name, name))
            return static_cast<int>(i);
        // An empty name also asks for the primary index, whatever that is called. With a plain
        // index at 0 and the primary at 1, an empty name returns 1, provided the plain index has a
        // name of its own.
        if (name.empty() && (items_[i].Options & ixPrimary))
            return static_cast<int>(i);
    }
    return -1;
}

const TIndexDef* TIndexDefs::Find(const std::string& name) const {
    int i = IndexOf(name);
    return i < 0 ? nullptr : &items_[i];
}

// Goes by the option flag alone and returns the first match, or null for a table without a primary
// index.
const TIndexDef* TIndexDefs::Primary() const {
    for (const auto& i : items_)
        if (i.Options & ixPrimary)
            return &i;
    return nullptr;
}

} // namespace ecr
