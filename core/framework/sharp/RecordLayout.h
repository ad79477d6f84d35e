#pragma once
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "platform/base/Exception.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ecr {

class TDataSet;
class TField;

// Widths of the 48 fields of a register file's record, in characters.
using TFieldWidths = std::array<std::int16_t, 48>;

// Widths giving field width `slot` a text of `chars` characters (two digits a
// character) and the others none: what a file's texts are limited by before the
// register's allocation of it is known.
inline TFieldWidths TextSlotWidths(int slot, int chars) {
    TFieldWidths widths{};
    widths[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(2 * chars);
    return widths;
}

// One field of a record that could not be encoded or decoded: its name (empty
// for zero bits and fillers), the table field's value as text and why.
struct TFieldFault {
    std::string field;
    std::string value;
    std::string why;
};

// A record that cannot be encoded or decoded. The message names the layout, the
// record and the first failing field; faults() lists every failing field (an
// encode goes on past a failing field, a decode stops at the first).
class ELayoutFieldError : public Exception {
public:
    explicit ELayoutFieldError(const std::string& message, std::vector<TFieldFault> faults = {})
        : Exception(message), faults_(std::move(faults)) {}
    const char* className() const override { return "ELayoutFieldError"; }
    const std::vector<TFieldFault>& faults() const { return faults_; }

private:
    std::vector<TFieldFault> faults_;
};

// The faults of a record written in parts (a layout, then fields by hand): each
// part is tried, and Check throws one ELayoutFieldError naming every field of
// every part that did not fit, so that a refusal lists them all.
class TRecordFaults {
public:
    // Runs a part that throws ELayoutFieldError (a layout's Encode); its faults are kept.
    template <class F> void Layout(F&& write) {
        try {
            write();
        } catch (const ELayoutFieldError& e) {
            keep(e);
        }
    }
    // Runs the write of one field; a failure is kept under `field` with its value.
    template <class F> void Field(const std::string& field, const std::string& value, F&& write) {
        try {
            write();
        } catch (const ELayoutFieldError& e) {
            keep(e);
        } catch (const std::exception& e) {
            faults_.push_back({field, value, e.what()});
            if (first_.empty())
                first_ = "field \"" + field + "\": " + e.what();
        }
    }
    bool Empty() const { return faults_.empty(); }
    // Throws when any part failed; `where` names the record ("PLU/UPC").
    void Check(const std::string& where) const;

private:
    void keep(const ELayoutFieldError& e);

    std::vector<TFieldFault> faults_;
    std::string first_;
};

// The codecs a layout reads and writes its fields with. The Sharp table and
// report bases pass their own (virtual) codecs; the defaults are the free ones.
class TImageCodecs {
public:
    explicit TImageCodecs(TTextCodes textCodes = TTextCodes::Program) : textCodes_(textCodes) {}
    virtual ~TImageCodecs() = default;
    virtual std::int64_t BcdNumFromBuf(const tEcrBuf& buf, int off, int len, bool isSigned) const;
    virtual void BcdNumToBuf(tEcrBuf& buf, int off, int len, bool isSigned, std::int64_t value) const;
    virtual std::int64_t BinNumFromBuf(const tEcrBuf& buf, int off, int len) const;
    virtual void BinNumToBuf(tEcrBuf& buf, int off, int len, std::int64_t value) const;
    virtual int BitsFromBuf(const tEcrBuf& buf, int off, int firstBit, int bitCount) const;
    virtual void BitsToBuf(tEcrBuf& buf, int off, int firstBit, int bitCount, int value) const;
    virtual bool BoolFromBuf(const tEcrBuf& buf, int off, int bit) const;
    virtual void BoolToBuf(tEcrBuf& buf, int off, int bit, bool value) const;
    virtual std::string StrFromBuf(const tEcrBuf& buf, int off, int len) const;
    virtual void StrToBuf(tEcrBuf& buf, int off, int len, const std::string& value) const;
    virtual TDateTime DateFromBuf(const tEcrBuf& buf, int off, int len, int order) const;
    virtual void DateToBuf(tEcrBuf& buf, int off, int len, int order, TDateTime value) const;
    virtual TDateTime TimeFromBuf(const tEcrBuf& buf, int off, int len) const;
    virtual void TimeToBuf(tEcrBuf& buf, int off, int len, TDateTime value) const;

private:
    TTextCodes textCodes_;
};
const TImageCodecs& ProgramImageCodecs(); // 0xFD "~", 0xFF "`"
const TImageCodecs& ReportImageCodecs();  // 0xFD "~", 0xFF kept

enum class TImageCodec : std::uint8_t { Bcd, Bin, Bits, Flag, Text, Date, Time, Fill };
enum class TLayoutSide : std::uint8_t { Both, DecodeOnly, EncodeOnly };

// One field of a record image, declared with the builders of ecr::layout:
//   Bcd(26, 6, "Price").Scaled(2)          six decimal digits in hundredths
//   Bits(2, 0, 2, "Amt Entry Type")         bits 0-1 of the byte at 2
//   Flag(6, 0, "Enabled Item#").Repeat(9)   nine flags, bit after bit (into byte 8)
//   Text(32, 0, "Descriptor").Width(4)      text over FieldWidth[4] characters
//   Bcd(0, 2, "Field ##").Repeat(16, 2)     "Field 01".."Field 16", two characters apart
// Offsets count characters from the record's first character; FollowPrevious
// places a field at the end of the one declared before it.
struct TLayoutField {
    static constexpr int FollowPrevious = -1;

    TImageCodec codec = TImageCodec::Bcd;
    int offset = 0;
    int length = 0; // characters; Bits: the bit count
    int bit = 0;    // first bit of Bits and Flag
    const char* name = "";
    int widthIndex = -1; // length from FieldWidth[widthIndex] (plus `length`)
    bool isSigned = false;
    bool inverted = false; // Flag: a set bit is false
    int bias = 0;          // image value = field value + bias
    int decimals = 0;      // scale: 2 hundredths, 3 thousandths, 4 ten-thousandths
    TRounding rounding = TRounding::HalfEven;
    int dateOrder = 0; // 0 yymmdd, 1 mmddyy, 2 ddmmyy
    TLayoutSide side = TLayoutSide::Both;
    int count = 1;       // a repeated group: count fields, "#" in the name numbered
    int step = 0;        // between repeats: characters, or bits for Bits and Flag (0: own size)
    int firstNumber = 1; // number of the first repeat
    char fill = '0';     // Fill

    constexpr TLayoutField Signed() const {
        auto f = *this;
        f.isSigned = true;
        return f;
    }
    constexpr TLayoutField Inverted() const {
        auto f = *this;
        f.inverted = true;
        return f;
    }
    constexpr TLayoutField Bias(int b) const {
        auto f = *this;
        f.bias = b;
        return f;
    }
    constexpr TLayoutField Scaled(int d, TRounding r = TRounding::HalfEven) const {
        auto f = *this;
        f.decimals = d;
        f.rounding = r;
        return f;
    }
    constexpr TLayoutField Width(int index, int extra = 0) const {
        auto f = *this;
        f.widthIndex = index;
        f.length = extra;
        return f;
    }
    constexpr TLayoutField Repeat(int n, int stride = 0, int first = 1) const {
        auto f = *this;
        f.count = n;
        f.step = stride;
        f.firstNumber = first;
        return f;
    }
    constexpr TLayoutField DecodeOnly() const {
        auto f = *this;
        f.side = TLayoutSide::DecodeOnly;
        return f;
    }
    constexpr TLayoutField EncodeOnly() const {
        auto f = *this;
        f.side = TLayoutSide::EncodeOnly;
        return f;
    }
};

namespace layout {
// Decimal digits (unsigned unless .Signed()).
constexpr TLayoutField Bcd(int off, int len, const char* name) {
    TLayoutField f;
    f.codec = TImageCodec::Bcd;
    f.offset = off;
    f.length = len;
    f.name = name;
    return f;
}
// Hexadecimal number, most significant first.
constexpr TLayoutField Bin(int off, int len, const char* name) {
    TLayoutField f;
    f.codec = TImageCodec::Bin;
    f.offset = off;
    f.length = len;
    f.name = name;
    return f;
}
// Bits firstBit .. firstBit + count - 1 of the byte at off.
constexpr TLayoutField Bits(int off, int firstBit, int count, const char* name) {
    TLayoutField f;
    f.codec = TImageCodec::Bits;
    f.offset = off;
    f.bit = firstBit;
    f.length = count;
    f.name = name;
    return f;
}
// One bit of the byte at off.
constexpr TLayoutField Flag(int off, int bit, const char* name) {
    TLayoutField f;
    f.codec = TImageCodec::Flag;
    f.offset = off;
    f.bit = bit;
    f.length = 1;
    f.name = name;
    return f;
}
// Text, two characters a character (len / 2 characters).
constexpr TLayoutField Text(int off, int len, const char* name) {
    TLayoutField f;
    f.codec = TImageCodec::Text;
    f.offset = off;
    f.length = len;
    f.name = name;
    return f;
}
// Date as six digits in the given order.
constexpr TLayoutField Date(int off, int len, int order, const char* name) {
    TLayoutField f;
    f.codec = TImageCodec::Date;
    f.offset = off;
    f.length = len;
    f.dateOrder = order;
    f.name = name;
    return f;
}
// Time of day as hhmm.
constexpr TLayoutField Time(int off, int len, const char* name) {
    TLayoutField f;
    f.codec = TImageCodec::Time;
    f.offset = off;
    f.length = len;
    f.name = name;
    return f;
}
// Bits that are cleared on every send and ignored when reading.
constexpr TLayoutField ZeroBits(int off, int firstBit, int count) {
    TLayoutField f;
    f.codec = TImageCodec::Bits;
    f.offset = off;
    f.bit = firstBit;
    f.length = count;
    f.side = TLayoutSide::EncodeOnly;
    return f;
}
// Characters written as `c` on every send and ignored when reading.
constexpr TLayoutField Filler(int off, int len, char c = '0') {
    TLayoutField f;
    f.codec = TImageCodec::Fill;
    f.offset = off;
    f.length = len;
    f.fill = c;
    f.side = TLayoutSide::EncodeOnly;
    return f;
}
} // namespace layout

// One concrete field of a layout, repeated groups expanded.
struct TLayoutEntry {
    TLayoutField field; // count 1, offset and bit of this repeat
    std::string name;   // empty for zero bits and fillers
};

// Where and how a record is read or written.
struct TLayoutContext {
    const TImageCodecs* codecs = &ProgramImageCodecs();
    const TFieldWidths* widths = nullptr; // needed by fields declared with Width()
    int recordNo = -1;                    // for messages; -1: the data set's record number
};

// A record image declared as data: the encoder and decoder walk the fields.
class TRecordLayout {
public:
    TRecordLayout(std::string name, std::initializer_list<TLayoutField> fields);
    // The fields of several layouts in their order: the parts of one record
    // declared apart (its fixed part and the sections a table writes by hand).
    static TRecordLayout Joined(std::string name, std::initializer_list<const TRecordLayout*> parts);

    const std::string& Name() const { return name_; }
    const std::vector<TLayoutEntry>& Entries() const { return entries_; }
    // The table fields the layout reads or writes, in declaration order, once each.
    std::vector<std::string> FieldNames() const;
    // Characters from the record's start to the end of its last field.
    int Size(const TFieldWidths* widths = nullptr) const;

    // Decodes the record at `recOff` into the data set's current record (which
    // the caller has put into insert or edit mode).
    void Decode(const tEcrBuf& buf, int recOff, TDataSet& ds, const TLayoutContext& ctx = {}) const;
    // Encodes the data set's current record at `recOff`. Every field is written
    // that can be; when any cannot, ELayoutFieldError lists them all.
    void Encode(tEcrBuf& buf, int recOff, TDataSet& ds, const TLayoutContext& ctx = {}) const;

private:
    struct Placed {
        int offset;
        int length;
    };
    std::vector<Placed> place(const TFieldWidths* widths) const;
    [[noreturn]] void fail(const TLayoutEntry& e, TDataSet& ds, const TLayoutContext& ctx,
                           const std::string& why, std::vector<TFieldFault> faults = {}) const;

    std::string name_;
    std::vector<TLayoutEntry> entries_;
};

} // namespace ecr
