/*
 * Converts between register image values and data set fields for biased bit values and the
 * combined tax method code, and checks rows before they are sent. SrvValueBitsOf draws the bit
 * positions from a record layout, and the limits, decoding and encoding all work from that list,
 * so they agree on position and bias. The tax functions pack three method fields into one code
 * from 0 to 9 and unpack it again.
 */
#include "core/framework/sharp/SharpSrvCodes.h"

#include "core/framework/EcrPrg.h"
#include "platform/base/Ansi.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"

#include <algorithm>
#include <array>
#include <string>

namespace ecr {

// 0 stays 0 instead of becoming the bias. With bias 3, 5 is stored as 8 and -2 as 1, while -4 lies
// below the range and gives 0.
int BiasedIndexToImage(int index, int bias) {
    return index != 0 && index >= -bias ? index + bias : 0;
}

// With bias 3, a stored 8 gives 5 and 1 gives -2; a stored 0 stays 0.
int BiasedIndexFromImage(int stored, int bias) {
    return stored >= 1 ? stored - bias : stored;
}

std::vector<TSrvValueBits> SrvValueBitsOf(const TRecordLayout& layout) {
    std::vector<TSrvValueBits> values;
    for (const TLayoutEntry& e : layout.Entries())
        if (e.field.codec == TImageCodec::Bits && e.field.side == TLayoutSide::DecodeOnly && !e.name.empty())
            values.push_back({e.field.name, e.field.offset, e.field.bit, e.field.length, e.field.bias});
    return values;
}

TFieldLimits SrvValueLimits(const std::vector<TSrvValueBits>& values, const std::string& field) {
    // Four bits with bias 3 allow -3 to 12; a field not in the list gets default limits.
    for (const TSrvValueBits& v : values)
        if (SameText(v.field, field))
            return TFieldLimits::Number(-v.bias, std::max((1 << v.bitCount) - 1 - v.bias, 0));
    return {};
}

void DecodeSrvValues(const TImageCodecs& codecs, const tEcrBuf& buf, int rec, TDataSet& dataSet,
                     const std::vector<TSrvValueBits>& values) {
    for (const TSrvValueBits& v : values)
        dataSet.FieldByName(v.field).SetAsInteger(
            BiasedIndexFromImage(codecs.BitsFromBuf(buf, rec + v.offset, v.firstBit, v.bitCount), v.bias));
}

void EncodeSrvValues(const TImageCodecs& codecs, tEcrBuf& buf, int rec, TDataSet& dataSet,
                     const std::vector<TSrvValueBits>& values) {
    for (const TSrvValueBits& v : values)
        codecs.BitsToBuf(buf, rec + v.offset, v.firstBit, v.bitCount,
                         BiasedIndexToImage(SrvIntOf(dataSet, v.field), v.bias));
}

void ClearSrvRecord(tEcrBuf& buf, int rec, int size) {
    // Checked before the fill, which would otherwise write outside the buffer.
    if (rec < 0 || rec + size > kEcrBufSize)
        throw ERangeError("Record at " + std::to_string(rec) + " runs past the block buffer");
    std::fill(buf.begin() + rec, buf.begin() + rec + size, '0');
}

int SrvIntOf(TDataSet& dataSet, const char* field) {
    const TField& f = dataSet.FieldByName(field);
    return f.IsNull() ? 0 : static_cast<int>(f.AsInteger());
}

int SharpTaxMethodCode(int tax4, int tax3, int tax12) {
    // Codes 2 to 5 are chosen without tax12; the others need it to be 0 or 1 and answer -1 if it
    // is not.
    const bool by12 = tax12 == 0 || tax12 == 1;
    if (tax4 == 0) {
        if (tax3 == 0)
            return by12 ? tax12 : -1;
        return tax3 == 1 ? 2 : 3;
    }
    if (tax4 == 1) {
        if (tax3 == 1)
            return 4;
        if (tax3 == 2)
            return 5;
        if (!by12)
            return -1;
        // Tax 4 at 1, tax 3 at 3 and tax 12 at 1 give 8 + 1 = 9.
        return (tax3 == 0 ? 6 : 8) + tax12;
    }
    return -1;
}

TSharpTaxMethods SharpTaxMethodsOf(int code) {
    // Indexed by code, and must mirror SharpTaxMethodCode: 9 gives back tax 4 = 1, tax 3 = 3 and
    // tax 12 = 1. Outside 0 to 9 tax3 is -1.
    static constexpr std::array<int, 10> kTax3 = {0, 0, 1, 2, 1, 2, 0, 0, 3, 3};
    return {code <= 3 ? 0 : 1, code >= 0 && code <= 9 ? kTax3[static_cast<std::size_t>(code)] : -1, code & 1};
}

TFieldLimits SharpTaxMethodLimits(const std::string& field) {
    if (SameText(field, "Tax 1 2 Method") || SameText(field, "Tax 4 Method"))
        return TFieldLimits::Number(0, 1);
    if (SameText(field, "Tax 3 Method"))
        return TFieldLimits::Number(0, 3);
    return {};
}

void RefuseSrvRowOutside(TDataSet& dataSet, const tEcrPrg& prg) {
    TRecordFaults faults;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField& f = dataSet.Fields(i);
        // Booleans, blobs, nulls and negative numbers are not held against the limits.
        if (f.DataType() == ftBoolean || f.IsBlob() || f.IsNull() || f.AsFloat() < 0)
            continue;
        const std::string value = f.AsString();
        if (const std::string why = FieldRefusal(prg.FieldLimits(f.FieldName()), value); !why.empty())
            faults.Field(f.FieldName(), value, [&] { throw ERangeError(why); });
    }
    // Called after the loop, so that one refused field does not hide the next.
    faults.Check(prg.PrgName());
}

void DecodeSharpTaxMethods(int code, TDataSet& dataSet) {
    const TSharpTaxMethods m = SharpTaxMethodsOf(code);
    dataSet.FieldByName("Tax 1 2 Method").SetAsInteger(m.tax12);
    dataSet.FieldByName("Tax 4 Method").SetAsInteger(m.tax4);
    // A code outside 0 to 9 leaves this field as it stands.
    if (m.tax3 >= 0)
        dataSet.FieldByName("Tax 3 Method").SetAsInteger(m.tax3);
}

} // namespace ecr
