/*
 * Holds database field values as fixed-size byte buffers and describes indexes as a list of field
 * names with option bits. A field's kind sets its buffer layout, and the typed accessors check the
 * kind before they convert to or from the bytes. Both types read themselves from a stream in the
 * order they were written, so a write method and its read method must change together.
 */
#include "core/objects/OdbField.h"

#include "core/objects/Extended.h"
#include "core/objects/OdbError.h"

#include <cstring>

namespace ecr {

// ---- TOdbField

TOdbField::TOdbField(std::string name, TOdbFieldKind kind, uint8_t size)
    : name_(std::move(name)), kind_(kind) {
    switch (kind) {
    case okString:
        // The first byte holds the length, so size 21 leaves room for 20 characters. Size 0
        // becomes 1, which can hold just the empty string.
        value_.assign(size ? size : 1, '\0');
        break;
    case okFloat:
        value_.assign(10, '\0');
        break;
    case okInteger:
    case okAutoInc:
        value_.assign(4, '\0');
        break;
    default:
        OdbError<EOdbFieldTypeNotSupported>();
    }
}

void TOdbField::Check(bool ok) const {
    if (!ok)
        OdbError<EOdbInvalidFieldType>();
}

std::string TOdbField::AsString() const {
    Check(kind_ == okString);
    // The length byte is capped by the buffer: a 5-byte value whose first byte says 9 gives 4
    // characters.
    size_t n = std::min<size_t>(uint8_t(value_[0]), value_.size() - 1);
    return value_.substr(1, n);
}

void TOdbField::SetAsString(const std::string& text) {
    Check(kind_ == okString);
    size_t n = std::min(text.size(), value_.size() - 1);
    // Text that is too long is cut, so Smith in a 4-byte value becomes 3, S, m, i. Clearing first
    // keeps the tail of a longer earlier text from being written out by WriteTo.
    std::fill(value_.begin(), value_.end(), '\0');
    value_[0] = char(n);
    std::memcpy(value_.data() + 1, text.data(), n);
}

double TOdbField::AsFloat() const {
    Check(kind_ == okFloat && value_.size() >= 10);
    return ExtendedToDouble(reinterpret_cast<const uint8_t*>(value_.data()));
}

void TOdbField::SetAsFloat(double value) {
    Check(kind_ == okFloat && value_.size() >= 10);
    TExtendedBytes e = DoubleToExtended(value);
    std::memcpy(value_.data(), e.data(), e.size());
}

int32_t TOdbField::AsInteger() const {
    Check((kind_ == okInteger || kind_ == okAutoInc) && value_.size() >= 4);
    const auto* b = reinterpret_cast<const uint8_t*>(value_.data());
    // Bytes are held lowest first whatever the host's order, so 258 is 2, 1, 0, 0. The unsigned
    // casts let the top byte shift into bit 31 without overflowing an int.
    return int32_t(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
}

void TOdbField::SetAsInteger(int32_t value) {
    Check((kind_ == okInteger || kind_ == okAutoInc) && value_.size() >= 4);
    for (int i = 0; i < 4; ++i)
        value_[size_t(i)] = char(uint32_t(value) >> (8 * i));
}

bool TOdbField::Equal(const TOdbField& other) const {
    auto isInt = [](TOdbFieldKind k) { return k == okInteger || k == okAutoInc; };
    // Kinds past okAutoInc raise first. After that the kinds must match, except that okInteger and
    // okAutoInc compare with each other. String buffers may differ in size, as their texts are
    // compared, with case counting.
    if (kind_ > okAutoInc || other.kind_ > okAutoInc)
        OdbError<EOdbFieldTypeNotSupported>();
    if (kind_ != other.kind_ && !(isInt(kind_) && isInt(other.kind_)))
        OdbError<EOdbFieldsNotComparable>();
    switch (kind_) {
    case okString:
        return AsString() == other.AsString();
    case okFloat:
        return AsFloat() == other.AsFloat();
    default:
        return AsInteger() == other.AsInteger();
    }
}

void TOdbField::WriteTo(TObjectWriter& w) const {
    w.WriteString(name_);
    w.WriteInteger(kind_);
    w.WriteInteger(Size());
    w.WriteBytes(value_);
}

void TOdbField::ReadFrom(TObjectReader& r) {
    name_ = r.ReadString();
    int32_t kind = r.ReadInteger();
    int32_t size = r.ReadInteger();
    // The size must suit the kind before the bytes are read, because the accessors rely on it; a
    // string needs at least its length byte.
    bool fits = (kind == okString && size >= 1 && size <= 255) || (kind == okFloat && size == 10) ||
                ((kind == okInteger || kind == okAutoInc) && size == 4);
    if (!fits)
        throw EReadError("Invalid property value");
    kind_ = TOdbFieldKind(kind);
    value_ = r.ReadBytes(size_t(size));
}

// ---- TOdbIndex

TOdbIndex::TOdbIndex() : TOdbIndex(std::string(), 0) {}

// The mask keeps the four option bits that WriteTo can store.
TOdbIndex::TOdbIndex(std::string name, TOdbIndexOptions options)
    : fields_(std::make_unique<TUnorderedList>(ClassOf<TStringCombo>(), &CompareStringComboNoCase)),
      name_(std::move(name)), options_(options & 0xF) {}

void TOdbIndex::AddFieldName(const std::string& name) {
    fields_->AddLast(std::make_unique<TStringCombo>(name));
}

std::vector<std::string> TOdbIndex::FieldNames() const {
    std::vector<std::string> names;
    fields_->ForEach([&](TObject* o) { names.push_back(ItemAs<TStringCombo>(*o).Text()); });
    return names;
}

std::string TOdbIndex::FieldList(char separator) const {
    std::string list;
    for (const std::string& n : FieldNames()) {
        if (!list.empty())
            list += separator;
        list += n;
    }
    return list;
}

void TOdbIndex::WriteTo(TObjectWriter& w) const {
    TObjectStream::WriteNestedObject(w, fields_.get());
    w.WriteString(name_);
    // The options go out as a count and then the bit numbers: value 5 gives 2, 0, 2.
    int count = 0;
    for (int bit = 0; bit < 4; ++bit)
        count += (options_ >> bit) & 1;
    w.WriteInteger(count);
    for (int bit = 0; bit < 4; ++bit)
        if ((options_ >> bit) & 1)
            w.WriteInteger(bit);
}

void TOdbIndex::ReadFrom(TObjectReader& r) {
    auto fields = TObjectStream::ReadNestedObjectAs<TUnorderedList>(r);
    // The other methods use fields_ without a null test, so a missing list is refused before the
    // old one is replaced.
    if (!fields)
        throw EReadError("Invalid stream format");
    fields_ = std::move(fields);
    name_ = r.ReadString();
    int count = r.ReadInteger();
    options_ = 0;
    for (int i = 0; i < count; ++i) {
        int bit = r.ReadInteger();
        // The range is checked before the shift. A repeated bit changes nothing, and a count of
        // zero or less leaves no options set.
        if (bit < 0 || bit > 3)
            throw EReadError("Invalid property value");
        options_ |= 1u << bit;
    }
}

// Compares names alone, so two fields with the same name and different values count as equal.
int CompareOdbField(const TObject& a, const TObject& b) {
    return CompareTextValues(ItemAs<TOdbField>(a).Name(), ItemAs<TOdbField>(b).Name());
}

int CompareOdbIndex(const TObject& a, const TObject& b) {
    return CompareTextValues(ItemAs<TOdbIndex>(a).Name(), ItemAs<TOdbIndex>(b).Name());
}

namespace {
void WriteField(const TOdbField& f, TObjectWriter& w) {
    f.WriteTo(w);
}
void ReadField(TOdbField& f, TObjectReader& r) {
    f.ReadFrom(r);
}
void WriteIndex(const TOdbIndex& i, TObjectWriter& w) {
    i.WriteTo(w);
}
void ReadIndex(TOdbIndex& i, TObjectReader& r) {
    i.ReadFrom(r);
}
} // namespace

void RegisterOdbFieldClasses() {
    RegisterStreamable<TOdbField>({&ReadField}, {&WriteField});
    RegisterStreamable<TOdbIndex>({&ReadIndex}, {&WriteIndex});
    // The names are literals, so renaming a function does not change the name it is registered
    // under.
    RegisterCompareFunc("CompareOdbField", &CompareOdbField);
    RegisterCompareFunc("CompareOdbIndex", &CompareOdbIndex);
}

} // namespace ecr
