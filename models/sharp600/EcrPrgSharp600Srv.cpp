/*
 * Converts one 124-character record to and from one table row, driven by a field list in which
 * each entry gives a column's type, character, bits and codec. Table definition, limits, receiving
 * and sending all walk that same list, so an entry changed there changes all four. Three groups
 * that mix several columns into one code are skipped by the loops and handled after them. Sending
 * checks the row, fills the record with zero digits, merges the fields in and writes the fixed
 * bits last.
 */
#include "models/sharp600/EcrPrgSharp600Srv.h"

#include "core/framework/sharp/SharpSrvCodes.h"
#include "platform/base/Ansi.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"

#include <algorithm>

namespace ecr {

namespace {

// How a field travels in its byte.
enum TSrvCodec : int {
    scFlag,       // true: the bit is 1
    scFlagInv,    // true: the bit is 0
    scBits,       // a bit group, with its bias
    scBcd2,       // two decimal digits
    scStamp,      // bit group whose field value 4 travels as 5
    scTaxMethod,  // char 18, bits 0-3: one code for the three tax methods
    scGluPblu,    // char 72, bits 4-6: one code for the GLU/PBLU system and its entry
    scTaxPresent, // char 114, bits 0-3: one code for the tax presentation and the PLU tax status
    scNone,       // not transferred
};

// chr counts characters from the start of the record, and firstBit counts from the low bit of the
// byte held in the two characters there. The conversions here use bias for scBits alone.
struct TSrvField {
    const char* name;
    int type;
    int chr;
    int firstBit;
    int bitCount;
    TSrvCodec codec;
    int bias;
};

// The 172 fields in the table's order.
const TSrvField kSrvFields[] = {
#include "models/sharp600/EcrPrgSharp600SrvFields.inc"
};

// Bits written on every send whatever the row holds: char, first bit, count, value.
struct TSrvFixed {
    int chr, firstBit, bitCount, value;
};
// Char 92 appears twice, once for each half of its byte: 1 in the high half and 4 in the low half
// make 14 hex. These go out after the row's fields, so they win over a field that shares their
// bits.
const TSrvFixed kSrvFixed[] = {{38, 0, 4, 4}, {76, 5, 1, 1}, {92, 4, 4, 1},
                               {92, 0, 4, 4}, {94, 4, 4, 3}, {96, 1, 1, 1}};

constexpr int kRecChars = 124;
constexpr int kTaxMethodChar = 18;
constexpr int kGluPbluChar = 72;
constexpr int kTaxPresentChar = 114;

} // namespace

TTableDef tEcrPrgSharp600Srv::TableDefinition() const {
    TTableDef def;
    for (const TSrvField& f : kSrvFields)
        def.fields.push_back({f.name, f.type});
    return def;
}

TFieldLimits tEcrPrgSharp600Srv::FieldLimits(const std::string& fieldName) const {
    // The list of bit groups is built once, on the first call, and then shared by every later
    // call.
    static const std::vector<TSrvValueBits> groups = [] {
        std::vector<TSrvValueBits> v;
        for (const TSrvField& f : kSrvFields)
            if (f.codec == scBits)
                v.push_back({f.name, f.chr, f.firstBit, f.bitCount, f.bias});
        return v;
    }();
    // Each Within narrows what the one before it left, so the order of the sources does not matter
    // and a field keeps the tightest of its ranges.
    TFieldLimits limits = tEcrPrgSharp600::FieldLimits(fieldName)
                              .Within(SrvValueLimits(groups, fieldName))
                              .Within(SharpTaxMethodLimits(fieldName));
    for (const TSrvField& f : kSrvFields) {
        if (!SameText(f.name, fieldName))
            continue;
        // The plain codecs have no entry in the groups above, so their ranges are added here: two
        // digits hold 0 to 99, and a stamp of three bits holds 0 to 7. The numeric columns of the
        // GLU/PBLU and tax presentation codes are choices of 0 or 1.
        if (f.codec == scBcd2)
            limits = limits.Within(TFieldLimits::Number(0, 99));
        else if (f.codec == scStamp)
            limits = limits.Within(TFieldLimits::Number(0, (1 << f.bitCount) - 1));
        else if ((f.codec == scGluPblu || f.codec == scTaxPresent) && f.type != pxLogical)
            limits = limits.Within(TFieldLimits::Number(0, 1));
    }
    return limits;
}

int tEcrPrgSharp600Srv::BiasedBitsFromBuf(const tEcrBuf& buf, int off, int firstBit, int bitCount, int bias) {
    return BiasedIndexFromImage(BitsFromBuf(buf, off, firstBit, bitCount), bias);
}

// Changes only the group's own bits, so fields that share a byte can be written one after another
// in whatever order the list has them.
void tEcrPrgSharp600Srv::BiasedBitsToBuf(tEcrBuf& buf, int off, int firstBit, int bitCount, int bias,
                                         int value) {
    const int v = BiasedIndexToImage(value, bias);
    // A value beyond its bits is refused, not cut to its low bits.
    if (v >= (1 << bitCount) || (static_cast<long long>(v) << firstBit) > 0xFF)
        throw ERangeError(std::to_string(v) + " does not fit " + std::to_string(bitCount) + " bits");
    // With firstBit 4 and bitCount 3 the mask is 70 hex, so writing 3 into a byte of 81 hex gives
    // B1 hex.
    const int mask = ((1 << bitCount) - 1) << firstBit;
    const int byte = static_cast<int>(BinNumFromBuf(buf, off, 2));
    BinNumToBuf(buf, off, 2, (byte & ~mask) | ((v << firstBit) & mask));
}

void tEcrPrgSharp600Srv::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    // Every position counts from this saved start, because off is moved only once the whole record
    // is read.
    const int rec = off;
    for (const TSrvField& f : kSrvFields) {
        TField& field = ds.FieldByName(f.name);
        const int at = rec + f.chr;
        switch (f.codec) {
        case scFlag:
            field.SetAsBoolean(BoolFromBuf(buf, at, f.firstBit));
            break;
        case scFlagInv:
            field.SetAsBoolean(!BoolFromBuf(buf, at, f.firstBit));
            break;
        case scBits:
            field.SetAsInteger(BiasedBitsFromBuf(buf, at, f.firstBit, f.bitCount, f.bias));
            break;
        case scBcd2:
            field.SetAsInteger(static_cast<int>(BcdNumFromBuf(buf, at, 2, false)));
            break;
        case scStamp: {
            const int v = BitsFromBuf(buf, at, f.firstBit, f.bitCount);
            // Undoes the swap made on sending, where field value 4 travels as 5.
            field.SetAsInteger(v == 5 ? 4 : v);
            break;
        }
        case scTaxMethod:
        case scGluPblu:
        case scTaxPresent:
        // A column that is not transferred is left as the row has it.
        case scNone:
            break;
        }
    }
    // A code without a tax 3 method clears it.
    const TSharpTaxMethods tax = SharpTaxMethodsOf(BitsFromBuf(buf, rec + kTaxMethodChar, 0, 4));
    ds.FieldByName("Tax 1 2 Method").SetAsInteger(tax.tax12);
    if (tax.tax3 >= 0)
        ds.FieldByName("Tax 3 Method").SetAsInteger(tax.tax3);
    else
        ds.FieldByName("Tax 3 Method").Clear();
    ds.FieldByName("Tax 4 Method").SetAsInteger(tax.tax4);
    // Codes 2 and 3 are system 0 without and with code entry, 4 and 5 are system 1 in the same
    // order. A code outside these four reads as system 1 with entry on, and would be sent back as
    // 5.
    const int glu = BitsFromBuf(buf, rec + kGluPbluChar, 4, 3);
    ds.FieldByName("GLU PBLU System").SetAsInteger(glu == 2 || glu == 3 ? 0 : 1);
    ds.FieldByName("GLU PBLU Code Entry Compu").SetAsBoolean(!(glu == 2 || glu == 4));
    // 0 and 1 are method 0 with status 0 and 1, 2 is method 1 with status 0, and 4 is method 1
    // with status 1. Codes with bit 2 or 3 set all read as method 1, status 1, so 8 would go back
    // as 4.
    const int present = BitsFromBuf(buf, rec + kTaxPresentChar, 0, 4);
    ds.FieldByName("Method Of Presenting Tax").SetAsInteger(present == 2 || (present & 0x0C) ? 1 : 0);
    ds.FieldByName("Tax Status of PLU/UPC").SetAsInteger(present == 0 || present == 2 ? 0 : 1);
    off = rec + kRecChars;
}

void tEcrPrgSharp600Srv::BufFromRec(tEcrBuf& buf, TDataSet& ds, int, int& off) {
    // The row is checked before the buffer is touched, so a refused row leaves no half-written
    // record.
    RefuseSrvRowOutside(ds, *this);
    const int rec = off;
    // The fill below writes through plain iterators, so the range has to be checked first.
    CheckBufRange(rec, kRecChars);
    // Bits are merged into what the byte already holds. Starting from zero digits keeps leftovers
    // of an earlier record out of bits that no field writes.
    std::fill(buf.begin() + rec, buf.begin() + rec + kRecChars, '0');
    // An empty column counts as 0 for the number codecs and the coded groups.
    auto intOf = [&ds](const char* name) {
        const TField& f = ds.FieldByName(name);
        return f.IsNull() ? 0 : f.AsInteger();
    };
    for (const TSrvField& f : kSrvFields) {
        const TField& field = ds.FieldByName(f.name);
        const int at = rec + f.chr;
        switch (f.codec) {
        case scFlag:
            BoolToBuf(buf, at, f.firstBit, !field.IsNull() && field.AsBoolean());
            break;
        case scFlagInv:
            // An empty flag is sent as false, which for an inverted flag means the bit is set.
            BoolToBuf(buf, at, f.firstBit, field.IsNull() || !field.AsBoolean());
            break;
        case scBits:
            BiasedBitsToBuf(buf, at, f.firstBit, f.bitCount, f.bias, intOf(f.name));
            break;
        case scBcd2:
            BcdNumToBuf(buf, at, 2, false, std::max(0, intOf(f.name)));
            break;
        case scStamp: {
            const int v = intOf(f.name);
            BiasedBitsToBuf(buf, at, f.firstBit, f.bitCount, 0, v == 4 ? 5 : v);
            break;
        }
        case scTaxMethod:
        case scGluPblu:
        case scTaxPresent:
        case scNone:
            break;
        }
    }
    const int tax = SharpTaxMethodCode(intOf("Tax 4 Method"), intOf("Tax 3 Method"), intOf("Tax 1 2 Method"));
    // A negative code means the three methods have no common code; the four bits then stay as they
    // are.
    if (tax >= 0)
        BiasedBitsToBuf(buf, rec + kTaxMethodChar, 0, 4, 0, tax);
    const bool entry = [&] {
        const TField& f = ds.FieldByName("GLU PBLU Code Entry Compu");
        return !f.IsNull() && f.AsBoolean();
    }();
    // Builds the code that receiving takes apart: system 0 with entry on gives 3, system 1 with
    // entry off gives 4.
    const int glu = intOf("GLU PBLU System") == 0 ? (entry ? 3 : 2) : (entry ? 5 : 4);
    BiasedBitsToBuf(buf, rec + kGluPbluChar, 4, 3, 0, glu);
    const int method = intOf("Method Of Presenting Tax");
    const int status = intOf("Tax Status of PLU/UPC");
    // Stays -1 unless both values are 0 or 1, and then nothing is written. Method 1 with status 1
    // gives 4, not 3, which matches the test for bits 2 and 3 on receive.
    int present = -1;
    if ((method == 0 || method == 1) && (status == 0 || status == 1))
        present = method == 0 ? status : (status == 0 ? 2 : 4);
    if (present >= 0)
        BiasedBitsToBuf(buf, rec + kTaxPresentChar, 0, 4, 0, present);
    for (const TSrvFixed& f : kSrvFixed)
        BiasedBitsToBuf(buf, rec + f.chr, f.firstBit, f.bitCount, 0, f.value);
    off = rec + kRecChars;
}

} // namespace ecr
