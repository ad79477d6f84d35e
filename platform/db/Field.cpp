/*
 * Converts column values between text, numbers, dates and the single variant each field stores.
 * Setters build a value in the column's storage type and pass it to assign, which asks the data
 * set for permission, fits the value to the column and then reports the change. Getters first call
 * settle, so that a record still waiting to be read is loaded, and then convert from whichever
 * alternative the variant holds. The free parsers reject text they can't consume to its end by
 * throwing EConvertError, which happens before a field is touched.
 */
#include "platform/db/Field.h"

#include "platform/base/Ansi.h"
#include "platform/base/Exception.h"
#include "platform/base/QuotedValue.h"
#include "platform/db/DataSet.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ecr {
namespace {

// Strips spaces and tabs only; a line break stays in the text and makes the numeric and date
// parsers fail.
std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

[[noreturn]] void convertError(const std::string& text, const char* what) {
    throw EConvertError(QuotedValue(text) + " is not a valid " + what);
}

// Reads unsigned digits from pos and leaves pos on the first character not taken. It stops after
// nine digits, so the largest result, 999999999, fits an int; further digits stay for the caller,
// whose next check then fails. Returns false when there is no digit at all.
bool parseInt(const std::string& s, size_t& pos, int& out) {
    size_t start = pos;
    long v = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 9)
        v = v * 10 + (s[pos++] - '0');
    out = static_cast<int>(v);
    return pos > start;
}

// Takes month, day and an optional year, separated by "/" or "-". A separator must be followed by
// another number, so "3/4/" fails, while "3/4" means that day in the current year. Text after the
// date is left at pos for the caller to judge.
bool parseDate(const std::string& s, size_t& pos, TDateTime& out) {
    int part[3] = {0, 0, 0};
    int n = 0;
    size_t yearStart = 0;
    while (n < 3) {
        if (n == 2)
            yearStart = pos;
        if (!parseInt(s, pos, part[n]))
            return false;
        ++n;
        if (pos < s.size() && (s[pos] == '/' || s[pos] == '-') && n < 3)
            ++pos;
        else
            break;
    }
    if (n < 2)
        return false;
    int month = part[0], day = part[1];
    int year;
    if (n == 3) {
        year = part[2];
        // The number of digits typed decides, not the value: "3/4/49" gives 2049 and "3/4/50"
        // gives 1950, but "3/4/0049" stays year 49.
        if (pos - yearStart <= 2)
            year += year < 50 ? 2000 : 1900;
    } else {
        year = DecodeDateTime(Date()).year;
    }
    return TryEncodeDate(year, month, day, out);
}

// Hours and minutes are required, seconds and a fraction are optional. Unlike parseDate it accepts
// no foreign text behind the value: whatever follows the spaces must be an AM/PM marker.
bool parseTime(const std::string& s, size_t& pos, TDateTime& out) {
    int h = 0, m = 0, sec = 0, ms = 0;
    if (!parseInt(s, pos, h))
        return false;
    if (pos >= s.size() || s[pos] != ':')
        return false;
    ++pos;
    if (!parseInt(s, pos, m))
        return false;
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (!parseInt(s, pos, sec))
            return false;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            size_t st = pos;
            if (!parseInt(s, pos, ms))
                return false;
            // Scales a short fraction to milliseconds: ".5" reads as 5 with one digit and is
            // multiplied twice to 500.
            for (size_t d = pos - st; d < 3; ++d)
                ms *= 10;
            while (ms >= 1000)
                ms /= 10;
        }
    }
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    if (pos < s.size()) {
        std::string rest = AnsiUpperCase(s.substr(pos));
        bool pm = rest == "PM" || rest == "P";
        bool am = rest == "AM" || rest == "A";
        if (!pm && !am)
            return false;
        // With a marker the hour is on the 12-hour clock, so "0:30 AM" and "13:00 PM" are refused.
        // 12 is the special case: 12 AM becomes 0 and 12 PM stays 12, while 9 PM becomes 21.
        if (h < 1 || h > 12)
            return false;
        if (pm && h < 12)
            h += 12;
        if (am && h == 12)
            h = 0;
        pos = s.size();
    }
    if (h > 23 || m > 59 || sec > 59)
        return false;
    out = EncodeTime(h, m, sec, ms);
    return true;
}

constexpr std::int64_t kShortMin = -32768, kShortMax = 32767;
constexpr std::int64_t kLongMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kLongMax = std::numeric_limits<std::int32_t>::max();

// A stored value as a number (null is 0); text goes through `parse`.
template <class Parse> double NumberOf(const TField::Value& value, Parse parse) {
    switch (value.index()) {
    case 0:
        return 0;
    case 1:
        return static_cast<double>(std::get<1>(value));
    case 2:
        return std::get<2>(value);
    default:
        return parse(std::get<3>(value));
    }
}

} // namespace

// Rewrites the C exponent form into the shorter one: 1e20 prints as "1e+20" and becomes "1E20",
// 1e-7 prints as "1e-07" and becomes "1E-7". Negative zero loses its sign. The NAN and INF texts
// can't be read back, since StrToFloat refuses such values.
std::string FloatToStr(double v) {
    if (std::isnan(v) || std::isinf(v))
        return std::isnan(v) ? "NAN" : (v > 0 ? "INF" : "-INF");
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s = buf;
    size_t e = s.find('e');
    if (e == std::string::npos)
        return s == "-0" ? "0" : s;
    std::string mant = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    bool neg = !exp.empty() && exp[0] == '-';
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-'))
        exp.erase(0, 1);
    while (exp.size() > 1 && exp[0] == '0')
        exp.erase(0, 1);
    return mant + "E" + (neg ? "-" : "") + exp;
}

double StrToFloat(const std::string& text) {
    std::string s = trimmed(text);
    double v = 0;
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars accepts a minus but no leading plus, so the plus is stepped over here.
    if (!s.empty() && *b == '+')
        ++b;
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    // Comparing r.ptr with the end rejects trailing text such as "1.5x"; a number too large for a
    // double arrives as an error code. The message quotes the text as given, before trimming.
    if (s.empty() || r.ec != std::errc() || r.ptr != e || std::isnan(v) || std::isinf(v))
        convertError(text, "floating point value");
    return v;
}

// Whole numbers only: "12.0" fails because parsing stops at the point, and a value outside 64 bits
// fails through the error code.
std::int64_t StrToInt64(const std::string& text) {
    std::string s = trimmed(text);
    std::int64_t v = 0;
    const char* b = s.data();
    const char* e = b + s.size();
    if (!s.empty() && *b == '+')
        ++b;
    auto r = std::from_chars(b, e, v);
    if (s.empty() || r.ec != std::errc() || r.ptr != e)
        convertError(text, "integer value");
    return v;
}

bool StrToBool(const std::string& text) {
    std::string s = AnsiUpperCase(trimmed(text));
    if (s == "TRUE" || s == "T" || s == "YES" || s == "Y" || s == "1")
        return true;
    if (s == "FALSE" || s == "F" || s == "NO" || s == "N" || s == "0")
        return false;
    convertError(text, "boolean value");
}

TDateTime StrToDate(const std::string& text) {
    std::string s = trimmed(text);
    size_t pos = 0;
    TDateTime d = 0;
    // parseDate may succeed and leave text behind, so "1/2/2020 5:00" is refused here although
    // StrToDateTime takes it.
    if (!parseDate(s, pos, d) || pos != s.size())
        convertError(text, "date");
    return d;
}

TDateTime StrToTime(const std::string& text) {
    std::string s = trimmed(text);
    size_t pos = 0;
    TDateTime t = 0;
    if (!parseTime(s, pos, t) || pos != s.size())
        convertError(text, "time");
    return t;
}

TDateTime StrToDateTime(const std::string& text) {
    std::string s = trimmed(text);
    size_t pos = 0;
    TDateTime d = 0, t = 0;
    if (!parseDate(s, pos, d)) {
        // parseDate has already moved pos, for "9:05" past the 9, so the text is read again from
        // its start as a time alone. The result then has no day part.
        pos = 0;
        if (parseTime(s, pos, t) && pos == s.size())
            return t;
        convertError(text, "date and time");
    }
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    if (pos < s.size() && (!parseTime(s, pos, t) || pos != s.size()))
        convertError(text, "date and time");
    // In a negative date-time the fraction counts away from zero: day -1 at 06:00 is -1.25, not
    // -0.75. The time is therefore subtracted for days below zero; fitted takes it out again with
    // fabs.
    return d < 0 ? d - t : d + t;
}

// Keeps a pointer to the data set's own unread flag, so that settle can test it without a call. A
// field without a data set has no flag and skips the state checks and notifications in assign.
TField::TField(TDataSet* dataSet, const TFieldDef& def, int fieldNo)
    : dataSet_(dataSet), unread_(dataSet ? &dataSet->unread_ : nullptr), name_(def.Name), type_(def.DataType),
      size_(def.Size), fieldNo_(fieldNo), required_(def.Required) {}

// Reached only from settle with the flag set, which implies a data set, so dataSet_ needs no null
// check.
void TField::readRecord() const {
    dataSet_->ReadUnread();
}

// A width set above 0 wins. The defaults fit the longest usual text of a type: 5 for "False", 6
// for "-32768", 11 for "-2147483648", and 22 for a date of 10, a space and a time of 11.
int TField::DisplayWidth() const {
    if (displayWidth_ > 0)
        return displayWidth_;
    switch (type_) {
    case ftString:
        return size_ > 0 ? size_ : 20;
    case ftBoolean:
        return 5;
    case ftSmallint:
        return 6;
    case ftInteger:
    case ftAutoInc:
        return 11;
    case ftDate:
        return 10;
    case ftTime:
        return 11;
    case ftDateTime:
        return 22;
    default:
        return 10;
    }
}

// The common path of all setters. The order matters: the check and fitted can both throw, and
// value_ is replaced only after both have passed, so a refused assignment keeps the old value and
// sends no notification. Loading from a record uses LoadRaw instead.
void TField::assign(Value v) {
    if (dataSet_)
        dataSet_->CheckCanAssign(*this);
    value_ = fitted(std::move(v));
    if (dataSet_)
        dataSet_->FieldChanged(*this);
}

// Applies the column's limits to a value already in storage form. Alpha and Bytes are cut to Size,
// empty text becomes null, and integers out of range throw rather than wrap.
TField::Value TField::fitted(Value v) const {
    if (v.index() == 3) {
        auto& s = std::get<3>(v);
        if ((type_ == ftString || type_ == ftBytes) && size_ > 0 && static_cast<int>(s.size()) > size_)
            s.resize(size_);
        if (s.empty())
            return Value{};
    } else if (v.index() == 1) {
        std::int64_t i = std::get<1>(v);
        if (type_ == ftSmallint && (i < kShortMin || i > kShortMax))
            throw EDatabaseError(std::to_string(i) + " is not a valid value for field '" + name_ +
                                 "'. The allowed range is -32768 to 32767");
        if ((type_ == ftInteger || type_ == ftAutoInc) && (i < kLongMin || i > kLongMax))
            throw EDatabaseError(std::to_string(i) + " is not a valid value for field '" + name_ +
                                 "'. The allowed range is -2147483648 to 2147483647");
    } else if (v.index() == 2) {
        double d = std::get<2>(v);
        // A date keeps only its whole day, so 45000.75 becomes 45000.
        if (type_ == ftDate)
            return Value{std::trunc(d)};
        // A time keeps only the fraction, rounded to one of the 86400000 milliseconds of a day;
        // -1.25 gives 0.25, which is 06:00.
        if (type_ == ftTime)
            return Value{std::round(std::fabs(d - std::trunc(d)) * 86400000.0) / 86400000.0};
    }
    return v;
}

// Only truly empty text means null. A single space is kept in an Alpha column but is a conversion
// error in a numeric one, because the parser trims it to nothing.
TField::Value TField::fromText(const std::string& text) const {
    if (text.empty())
        return Value{};
    switch (type_) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftBlob:
    case ftGraphic:
    case ftBytes:
        return Value{text};
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
        return Value{StrToInt64(text)};
    case ftBoolean:
        // The variant has no boolean alternative; Logical is held as the integer 1 or 0.
        return Value{std::int64_t(StrToBool(text) ? 1 : 0)};
    case ftFloat:
    case ftCurrency:
        return Value{StrToFloat(text)};
    case ftDate:
        return Value{StrToDate(text)};
    case ftTime:
        return Value{StrToTime(text)};
    case ftDateTime:
        return Value{StrToDateTime(text)};
    default:
        return Value{text};
    }
}

// Gives a loose value the same form a stored one has, so that the two can be compared directly;
// TQuery::doLocate relies on this. It changes nothing in the field.
TField::Value TField::Coerce(const TVariant& v) const {
    const auto& s = v.storage();
    if (v.IsNull())
        return Value{};
    Value out;
    if (IsStringType(type_) || IsBlobType(type_) || type_ == ftBytes) {
        out = v.IsString() ? Value{std::get<3>(s)} : Value{v.AsString()};
    } else if (IsIntegerType(type_) || type_ == ftBoolean) {
        if (v.IsString())
            out = fromText(std::get<3>(s));
        else if (v.IsFloat())
            out = Value{static_cast<std::int64_t>(std::nearbyint(std::get<2>(s)))};
        else
            out = Value{v.AsInt64()};
        // Any nonzero number becomes 1, so 5 equals a stored True. The index test lets the null
        // from empty text pass.
        if (type_ == ftBoolean && out.index() == 1)
            out = Value{std::int64_t(std::get<1>(out) != 0 ? 1 : 0)};
    } else {
        out = v.IsString() ? fromText(std::get<3>(s)) : Value{v.AsFloat()};
    }
    return fitted(std::move(out));
}

void TField::Clear() {
    assign(Value{});
}

std::string TField::AsString() const {
    settle();
    switch (value_.index()) {
    case 0:
        return {};
    case 1: {
        std::int64_t i = std::get<1>(value_);
        if (type_ == ftBoolean)
            return i ? "True" : "False";
        return std::to_string(i);
    }
    case 2: {
        double d = std::get<2>(value_);
        if (type_ == ftDate)
            return DateToStr(d);
        if (type_ == ftTime)
            return TimeToStr(d);
        if (type_ == ftDateTime)
            return DateTimeToStr(d);
        return FloatToStr(d);
    }
    default:
        return std::get<3>(value_);
    }
}

void TField::SetAsString(const std::string& text) {
    assign(fromText(text));
}

// Null reads as 0 and doubles are rounded. Text is parsed and can throw, except that BLOB kinds
// other than memo give 0.
std::int64_t TField::AsLargeInt() const {
    settle();
    switch (value_.index()) {
    case 0:
        return 0;
    case 1:
        return std::get<1>(value_);
    case 2:
        return static_cast<std::int64_t>(std::nearbyint(std::get<2>(value_)));
    default:
        return IsBlob() && type_ != ftMemo ? 0 : StrToInt64(std::get<3>(value_));
    }
}

int TField::AsInteger() const {
    return static_cast<int>(AsLargeInt());
}

// Picks the variant alternative the column type stores, since assign doesn't convert between
// alternatives. Range checks follow in fitted: 70000 for a Short column throws.
void TField::SetAsLargeInt(std::int64_t v) {
    if (IsFloatType(type_) || IsDateTimeType(type_))
        assign(Value{static_cast<double>(v)});
    else if (IsIntegerType(type_))
        assign(Value{v});
    else if (type_ == ftBoolean)
        assign(Value{std::int64_t(v != 0)});
    else
        assign(Value{std::to_string(v)});
}

void TField::SetAsInteger(int v) {
    SetAsLargeInt(v);
}

double TField::AsFloat() const {
    settle();
    return NumberOf(value_, [](const std::string& text) { return StrToFloat(text); });
}

void TField::SetAsFloat(double v) {
    // Integer columns round, but Logical tests against zero without rounding, so 0.4 is stored as
    // True.
    if (IsIntegerType(type_))
        assign(Value{static_cast<std::int64_t>(std::nearbyint(v))});
    else if (type_ == ftBoolean)
        assign(Value{std::int64_t(v != 0)});
    else if (IsStringType(type_) || type_ == ftBytes || IsBlobType(type_))
        assign(Value{FloatToStr(v)});
    else
        assign(Value{v});
}

bool TField::AsBoolean() const {
    settle();
    switch (value_.index()) {
    case 0:
        return false;
    case 1:
        return std::get<1>(value_) != 0;
    case 2:
        return std::get<2>(value_) != 0;
    default:
        return StrToBool(std::get<3>(value_));
    }
}

// In an Alpha column of size 1 the text is cut to "T" or "F", which StrToBool still reads.
void TField::SetAsBoolean(bool v) {
    if (IsStringType(type_))
        assign(Value{std::string(v ? "True" : "False")});
    else if (IsFloatType(type_))
        assign(Value{v ? 1.0 : 0.0});
    else
        assign(Value{std::int64_t(v ? 1 : 0)});
}

TDateTime TField::AsDateTime() const {
    settle();
    return NumberOf(value_, [](const std::string& text) { return StrToDateTime(text); });
}

void TField::SetAsDateTime(TDateTime v) {
    if (IsStringType(type_)) {
        assign(Value{DateTimeToStr(v)});
    } else if (IsIntegerType(type_)) {
        // The cast drops the time of day, so 45000.75 becomes 45000, where SetAsFloat would round
        // up.
        assign(Value{static_cast<std::int64_t>(v)});
    } else {
        assign(Value{v});
    }
}

std::string TField::AsBytes() const {
    settle();
    if (value_.index() == 3)
        return std::get<3>(value_);
    return AsString();
}

// Text-like columns take the bytes directly; other types parse them as text and can throw
// EConvertError.
void TField::SetAsBytes(const std::string& bytes) {
    if (IsBlobType(type_) || type_ == ftBytes || IsStringType(type_))
        assign(Value{bytes});
    else
        SetAsString(bytes);
}

// Logical is turned back into a boolean by column type, as the stored integer alone doesn't show
// it. Dates and times leave as plain doubles.
TVariant TField::AsVariant() const {
    settle();
    switch (value_.index()) {
    case 0:
        return {};
    case 1:
        return type_ == ftBoolean ? TVariant(std::get<1>(value_) != 0) : TVariant(std::get<1>(value_));
    case 2:
        return TVariant(std::get<2>(value_));
    default:
        return TVariant(std::get<3>(value_));
    }
}

void TField::SetAsVariant(const TVariant& v) {
    assign(Coerce(v));
}

} // namespace ecr
