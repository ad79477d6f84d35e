/*
 * Moves records between a character buffer and a data set's current record, driven by a declared
 * list of fields. The constructor expands repeated declarations into concrete entries, and place()
 * turns those into offsets and lengths for one call, using the file's field widths where a field
 * asks for them. Decode and Encode walk entries and placements by the same index and pass the
 * characters through the TImageCodecs object in the context, whose virtual methods can be
 * overridden. Failures surface as ELayoutFieldError: Decode stops at the first, Encode collects
 * them, and TRecordFaults merges those of several parts.
 */
#include "core/framework/sharp/RecordLayout.h"

#include "core/framework/sharp/SharpErrors.h"
#include "platform/db/DataSet.h"

#include <algorithm>
#include <cmath>

namespace ecr {

// ---- codecs ---------------------------------------------------------------

std::int64_t TImageCodecs::BcdNumFromBuf(const tEcrBuf& buf, int off, int len, bool isSigned) const {
    return BcdStrToNum(buf, off, len, isSigned);
}
void TImageCodecs::BcdNumToBuf(tEcrBuf& buf, int off, int len, bool isSigned, std::int64_t value) const {
    NumToBcdStr(buf, off, len, isSigned, value);
}
std::int64_t TImageCodecs::BinNumFromBuf(const tEcrBuf& buf, int off, int len) const {
    return HexStrToNum(buf, off, len);
}
void TImageCodecs::BinNumToBuf(tEcrBuf& buf, int off, int len, std::int64_t value) const {
    NumToHexStr(buf, off, len, value);
}
int TImageCodecs::BitsFromBuf(const tEcrBuf& buf, int off, int firstBit, int bitCount) const {
    return HexStrToBits(buf, off, firstBit, bitCount);
}
void TImageCodecs::BitsToBuf(tEcrBuf& buf, int off, int firstBit, int bitCount, int value) const {
    BitsToHexStr(buf, off, firstBit, bitCount, value);
}
bool TImageCodecs::BoolFromBuf(const tEcrBuf& buf, int off, int bit) const {
    return HexStrToBool(buf, off, bit);
}
void TImageCodecs::BoolToBuf(tEcrBuf& buf, int off, int bit, bool value) const {
    BoolToHexStr(buf, off, bit, value);
}
std::string TImageCodecs::StrFromBuf(const tEcrBuf& buf, int off, int len) const {
    return HexStrToText(buf, off, len, textCodes_);
}
void TImageCodecs::StrToBuf(tEcrBuf& buf, int off, int len, const std::string& value) const {
    TextToHexStr(buf, off, len, value);
}
// Dates and times go through this object's decimal codecs, as the register
// functions' date and time codecs do.
TDateTime TImageCodecs::DateFromBuf(const tEcrBuf& buf, int off, int len, int order) const {
    return DateFromDigits(BcdNumFromBuf(buf, off, len, false), order);
}
// A date for which DateToDigits gives a negative number is not written at all, so the buffer keeps
// the characters it already had there.
void TImageCodecs::DateToBuf(tEcrBuf& buf, int off, int len, int order, TDateTime value) const {
    const std::int64_t n = DateToDigits(value, order);
    if (n >= 0)
        BcdNumToBuf(buf, off, len, false, n);
}
TDateTime TImageCodecs::TimeFromBuf(const tEcrBuf& buf, int off, int len) const {
    return TimeFromDigits(BcdNumFromBuf(buf, off, len, false));
}
void TImageCodecs::TimeToBuf(tEcrBuf& buf, int off, int len, TDateTime value) const {
    BcdNumToBuf(buf, off, len, false, TimeToDigits(value));
}

// Built on first use and kept until the program ends, so the pointer a default TLayoutContext
// takes to it stays valid.
const TImageCodecs& ProgramImageCodecs() {
    static const TImageCodecs codecs(TTextCodes::Program);
    return codecs;
}
const TImageCodecs& ReportImageCodecs() {
    static const TImageCodecs codecs(TTextCodes::Report);
    return codecs;
}

// ---- layout ---------------------------------------------------------------

namespace {

// "Field ##" with 7 -> "Field 07"; "Register #" with 16 -> "Register 16".
std::string NumberedName(const char* pattern, int number) {
    std::string name = pattern;
    const auto first = name.find('#');
    if (first == std::string::npos)
        return name;
    // Just the first run of # is replaced; a run that reaches the end of the pattern has no
    // character after it, hence the npos case below.
    auto last = name.find_first_not_of('#', first);
    if (last == std::string::npos)
        last = name.size();
    std::string digits = std::to_string(number);
    const std::size_t width = last - first;
    // The run's length is a minimum width: a longer number goes in whole, which is how a single #
    // can become 16.
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return name.replace(first, width, digits);
}

bool IsBitCodec(TImageCodec c) {
    return c == TImageCodec::Bits || c == TImageCodec::Flag;
}

// The field's value as a whole number of image units.
std::int64_t FieldUnits(const TField& f, const TLayoutField& d) {
    // Encode adds the bias after this, so a null field with a bias of 1 is written as 1, not 0.
    if (f.IsNull())
        return 0;
    // A scaled field takes this path even when its column is an integer: 5 with two decimals
    // becomes 500. A float column without decimals is still rounded here, so 2.5 gives 2 under
    // HalfEven.
    if (IsFloatType(f.DataType()) || d.decimals > 0)
        return ToScaled(f.AsFloat(), d.decimals, d.rounding);
    if (f.DataType() == ftBoolean)
        return f.AsBoolean() ? 1 : 0;
    return f.AsLargeInt();
}

// The reverse of FieldUnits, called after the bias has been taken off. Decimals are tested first
// in both, so that a scaled field is divided on reading just as it was multiplied on sending.
void SetUnits(TField& f, const TLayoutField& d, std::int64_t units) {
    if (d.decimals > 0)
        f.SetAsFloat(FromScaled(units, d.decimals));
    else if (f.DataType() == ftBoolean)
        f.SetAsBoolean(units != 0);
    else if (IsFloatType(f.DataType()))
        f.SetAsFloat(static_cast<double>(units));
    else
        f.SetAsLargeInt(units);
}

} // namespace

// Expands each declaration into count entries, so that the other methods never deal with repeats;
// a count of zero adds none.
TRecordLayout::TRecordLayout(std::string name, std::initializer_list<TLayoutField> fields)
    : name_(std::move(name)) {
    for (const TLayoutField& d : fields) {
        const int step = d.step != 0 ? d.step : (IsBitCodec(d.codec) ? d.length : d.length);
        for (int i = 0; i < d.count; ++i) {
            TLayoutEntry e{d, {}};
            e.field.count = 1;
            // The first repeat keeps its declared offset and bit, including a FollowPrevious
            // offset, which place() resolves later.
            if (i > 0 && IsBitCodec(d.codec)) {
                // Bit groups run on into the following bytes.
                const int pos = d.bit + i * step;
                // A byte takes two characters, so eight bits move the offset by two. Flag(6, 0,
                // ...).Repeat(9) puts its ninth flag at pos 8, which gives offset 8 and bit 0.
                e.field.offset = d.offset + 2 * (pos / 8);
                e.field.bit = pos % 8;
            } else if (i > 0) {
                e.field.offset = d.offset + i * step;
            }
            // An entry left without a name has no table field: Decode skips it and Encode writes
            // zeros or the fill character.
            if (d.name && *d.name)
                e.name = d.count > 1 ? NumberedName(d.name, d.firstNumber + i) : std::string(d.name);
            entries_.push_back(std::move(e));
        }
    }
}

// Entries are copied, so the parts need not outlive the result. Offsets are not shifted: the parts
// must all count from the same record start. A FollowPrevious field that opens a part lands after
// the last field of the part before it.
TRecordLayout TRecordLayout::Joined(std::string name, std::initializer_list<const TRecordLayout*> parts) {
    TRecordLayout joined(std::move(name), std::initializer_list<TLayoutField>{});
    for (const TRecordLayout* part : parts)
        joined.entries_.insert(joined.entries_.end(), part->entries_.begin(), part->entries_.end());
    return joined;
}

std::vector<std::string> TRecordLayout::FieldNames() const {
    std::vector<std::string> names;
    for (const auto& e : entries_)
        if (!e.name.empty() && std::find(names.begin(), names.end(), e.name) == names.end())
            names.push_back(e.name);
    return names;
}

// Returns one element per entry, in the same order, because callers pair the two by index. Decode
// and Encode call it before touching any field, so missing widths stop them with nothing changed.
std::vector<TRecordLayout::Placed> TRecordLayout::place(const TFieldWidths* widths) const {
    std::vector<Placed> placed;
    placed.reserve(entries_.size());
    int end = 0;
    for (const auto& e : entries_) {
        const TLayoutField& d = e.field;
        int len = d.length;
        if (d.widthIndex >= 0) {
            if (!widths || d.widthIndex >= static_cast<int>(widths->size()))
                throw ELayoutFieldError(name_ + ": field \"" + e.name + "\" needs the file's field widths");
            // The declared length is an addition to the file's width: Width(4, 2) with a
            // FieldWidth[4] of 16 gives 18 characters. The addition may be negative, hence the
            // check that follows.
            len = (*widths)[static_cast<std::size_t>(d.widthIndex)] + d.length;
            if (len < 0)
                throw ELayoutFieldError(name_ + ": field \"" + e.name + "\" has a negative width");
        }
        const int off = d.offset == TLayoutField::FollowPrevious ? end : d.offset;
        // A bit field's length counts bits, yet it occupies its whole byte of two characters. A
        // FollowPrevious field after Bits therefore starts at the next byte.
        const int chars = IsBitCodec(d.codec) ? 2 : len;
        placed.push_back({off, len});
        end = off + chars;
    }
    return placed;
}

int TRecordLayout::Size(const TFieldWidths* widths) const {
    int size = 0;
    const auto placed = place(widths);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const int chars = IsBitCodec(entries_[i].field.codec) ? 2 : placed[i].length;
        // The furthest end is taken rather than the last entry's, since fields may be declared out
        // of offset order or share a byte.
        size = std::max(size, placed[i].offset + chars);
    }
    return size;
}

// Builds messages of the form: layout name, record number if known, field name or offset, then the
// reason. TRecordFaults::Check relies on the layout name coming first.
void TRecordLayout::fail(const TLayoutEntry& e, TDataSet& ds, const TLayoutContext& ctx,
                         const std::string& why, std::vector<TFieldFault> faults) const {
    int recNo = ctx.recordNo;
    if (recNo < 0 && ds.Active()) {
        // Asking for the record number may itself throw; the number is then left out, so that the
        // original failure is still the one reported.
        try {
            recNo = ds.RecNo();
        } catch (const std::exception&) {
            recNo = -1;
        }
    }
    std::string where = name_;
    if (recNo >= 0)
        where += ": record " + std::to_string(recNo);
    const std::string field =
        e.name.empty() ? "at offset " + std::to_string(e.field.offset) : "field \"" + e.name + "\"";
    throw ELayoutFieldError(where + ", " + field + ": " + why, std::move(faults));
}

void TRecordFaults::keep(const ELayoutFieldError& e) {
    if (first_.empty())
        first_ = e.what();
    // An error without a fault list, such as one for missing field widths, becomes a fault with
    // just a reason. Otherwise Empty() would answer true and Check would let the failure pass.
    if (e.faults().empty())
        faults_.push_back({{}, {}, e.what()});
    else
        faults_.insert(faults_.end(), e.faults().begin(), e.faults().end());
}

// Does nothing when no part failed. The prefix tested below is the one TRecordFaults::Field
// writes, so the two must be changed together.
void TRecordFaults::Check(const std::string& where) const {
    if (faults_.empty())
        return;
    // A layout's message already names its record; a hand-written field's is prefixed.
    const std::string message = first_.starts_with("field \"") ? where + ", " + first_ : first_;
    throw ELayoutFieldError(message, faults_);
}

// Fields decoded before a failure keep their new values in the data set, so the caller has to
// discard the record if it does not want a partial one.
void TRecordLayout::Decode(const tEcrBuf& buf, int recOff, TDataSet& ds, const TLayoutContext& ctx) const {
    const TImageCodecs& c = *ctx.codecs;
    const auto placed = place(ctx.widths);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const TLayoutEntry& e = entries_[i];
        const TLayoutField& d = e.field;
        if (d.side == TLayoutSide::EncodeOnly || d.codec == TImageCodec::Fill || e.name.empty())
            continue;
        const int off = recOff + placed[i].offset;
        const int len = placed[i].length;
        try {
            TField& f = ds.FieldByName(e.name);
            switch (d.codec) {
            case TImageCodec::Bcd:
                // The bias comes off before scaling, in image units: with a bias of 1, an image
                // value of 5 gives 4.
                SetUnits(f, d, c.BcdNumFromBuf(buf, off, len, d.isSigned) - d.bias);
                break;
            case TImageCodec::Bin:
                SetUnits(f, d, c.BinNumFromBuf(buf, off, len) - d.bias);
                break;
            case TImageCodec::Bits:
                SetUnits(f, d, c.BitsFromBuf(buf, off, d.bit, len) - d.bias);
                break;
            case TImageCodec::Flag: {
                // Comparing with inverted flips the bit when inverted is set: a set bit then reads
                // as false and a clear one as true.
                const bool v = c.BoolFromBuf(buf, off, d.bit) != d.inverted;
                if (f.DataType() == ftBoolean)
                    f.SetAsBoolean(v);
                else
                    f.SetAsInteger(v ? 1 : 0);
                break;
            }
            case TImageCodec::Text:
                f.SetAsString(TextBeforeNul(c.StrFromBuf(buf, off, len)));
                break;
            case TImageCodec::Date: {
                const TDateTime v = c.DateFromBuf(buf, off, len, d.dateOrder);
                // Zero stands for no date and becomes null. The Time case has no such test, so a
                // zero time is stored as a value.
                if (v == 0)
                    f.Clear();
                else
                    f.SetAsDateTime(v);
                break;
            }
            case TImageCodec::Time:
                f.SetAsDateTime(c.TimeFromBuf(buf, off, len));
                break;
            case TImageCodec::Fill:
                break;
            }
        } catch (const ELayoutFieldError&) {
            // Already a finished layout message; passing it through fail() again would prefix it
            // twice.
            throw;
        } catch (const std::exception& ex) {
            fail(e, ds, ctx, ex.what());
        }
    }
}

// When this throws, the fields that did fit are already in the buffer, so the image must be
// treated as incomplete.
void TRecordLayout::Encode(tEcrBuf& buf, int recOff, TDataSet& ds, const TLayoutContext& ctx) const {
    const TImageCodecs& c = *ctx.codecs;
    const auto placed = place(ctx.widths);
    std::vector<TFieldFault> faults;
    const TLayoutEntry* firstFault = nullptr;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const TLayoutEntry& e = entries_[i];
        const TLayoutField& d = e.field;
        const int off = recOff + placed[i].offset;
        const int len = placed[i].length;
        try {
            if (d.codec == TImageCodec::Fill) {
                // Subtracting on the right keeps the comparison clear of the integer overflow that
                // off + len could cause.
                if (off < 0 || off >= kEcrBufSize || len > kEcrBufSize - off)
                    throw ERangeError("Field of " + std::to_string(len) + " characters at " +
                                      std::to_string(off) + " runs past the block buffer");
                PutChars(buf, off, std::string(static_cast<std::size_t>(len), d.fill));
                continue;
            }
            // Zero bits, and fields the register only sends, are written as zero.
            const TField* f = nullptr;
            if (d.side != TLayoutSide::DecodeOnly && !e.name.empty())
                f = &ds.FieldByName(e.name);
            switch (d.codec) {
            case TImageCodec::Bcd:
                // The bias applies only where a table field is read; a zero sent for want of one
                // stays plain zero.
                c.BcdNumToBuf(buf, off, len, d.isSigned, f ? FieldUnits(*f, d) + d.bias : 0);
                break;
            case TImageCodec::Bin:
                c.BinNumToBuf(buf, off, len, f ? FieldUnits(*f, d) + d.bias : 0);
                break;
            case TImageCodec::Bits: {
                const std::int64_t v = f ? FieldUnits(*f, d) + d.bias : 0;
                // Tested before the narrowing to int, which could otherwise turn a value such as
                // 4294967297 into 1.
                if (v < 0 || v > 255)
                    throw ERangeError(std::to_string(v) + " does not fit " + std::to_string(len) + " bits");
                c.BitsToBuf(buf, off, d.bit, len, static_cast<int>(v));
                break;
            }
            case TImageCodec::Flag: {
                bool v =
                    f && !f->IsNull() && (f->DataType() == ftBoolean ? f->AsBoolean() : f->AsLargeInt() != 0);
                // A null field counts as false and is then inverted like any other, so it sets the
                // bit. With no field to read, the bit is cleared whatever inverted says.
                if (f && d.inverted)
                    v = !v;
                c.BoolToBuf(buf, off, d.bit, v);
                break;
            }
            case TImageCodec::Text:
                c.StrToBuf(buf, off, len, f ? f->AsString() : std::string());
                break;
            case TImageCodec::Date:
                c.DateToBuf(buf, off, len, d.dateOrder, f && !f->IsNull() ? f->AsDateTime() : 0);
                break;
            case TImageCodec::Time:
                c.TimeToBuf(buf, off, len, f && !f->IsNull() ? f->AsDateTime() : 0);
                break;
            case TImageCodec::Fill:
                break;
            }
        } catch (const ELayoutFieldError&) {
            throw;
        } catch (const std::exception& ex) {
            // The record's other fields are still tried, so that one refusal
            // names every field that does not fit.
            std::string value;
            // Reading the value for the report can fail too, perhaps for the same reason as the
            // write; it is then left empty and the first error is kept.
            try {
                if (!e.name.empty() && d.side != TLayoutSide::DecodeOnly)
                    value = ds.FieldByName(e.name).AsString();
            } catch (const std::exception&) {
            }
            if (!firstFault)
                firstFault = &e;
            faults.push_back({e.name, value, ex.what()});
        }
    }
    if (firstFault) {
        // Copied first, because the list that holds it is moved away in the same call.
        const std::string why = faults.front().why;
        fail(*firstFault, ds, ctx, why, std::move(faults));
    }
}

} // namespace ecr
