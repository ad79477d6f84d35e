#pragma once
// The codings the Sharp system-option records ("Srv Parameters") share: list
// indexes in bit groups stored with a bias, and the one code of the three tax
// methods.
#include "core/framework/sharp/RecordLayout.h"
#include "platform/base/FieldLimits.h"

#include <string>
#include <vector>

namespace ecr {

class TDataSet;
class tEcrPrg;

// A list index stored with a bias: an index other than 0 is stored as index +
// bias, 0 and an index below -bias (no selection) as 0. Read back, a stored 1
// or more is less the bias and 0 stays 0, so a stored value below the bias
// reads as a negative index and goes back as it came. A bias of 0 sends an
// index below 0 as 0.
int BiasedIndexToImage(int index, int bias);
int BiasedIndexFromImage(int stored, int bias);

// A list index in bits firstBit .. firstBit + bitCount - 1 of the byte at
// `offset` of the record, stored with a bias (0: none).
struct TSrvValueBits {
    const char* field;
    int offset, firstBit, bitCount, bias;
};

// The layout's list indexes: its named bit groups that only decode (the
// record's value pass writes them), in declaration order.
std::vector<TSrvValueBits> SrvValueBitsOf(const TRecordLayout& layout);

// What a listed field's bits carry: the indexes -bias (the stored values below
// the bias read back) to the largest whose image, index + bias, fits the bits;
// no limits for a field not listed.
TFieldLimits SrvValueLimits(const std::vector<TSrvValueBits>& values, const std::string& field);

// Each field's index from its bits.
void DecodeSrvValues(const TImageCodecs& codecs, const tEcrBuf& buf, int rec, TDataSet& dataSet,
                     const std::vector<TSrvValueBits>& values);
// Each field's index (null: 0) into its bits. A stored value too wide for its
// bits is a range error.
void EncodeSrvValues(const TImageCodecs& codecs, tEcrBuf& buf, int rec, TDataSet& dataSet,
                     const std::vector<TSrvValueBits>& values);

// Clears the record's `size` characters to "0" (only this record's, so that a
// block of several records keeps the ones before it); a record past the block
// buffer is a range error.
void ClearSrvRecord(tEcrBuf& buf, int rec, int size);

// The field's integer, 0 when null.
int SrvIntOf(TDataSet& dataSet, const char* field);

// The code of "Tax 4 Method", "Tax 3 Method" and "Tax 1 2 Method" in bits 0-3
// of one byte: tax 4 method 0 with tax 3 method 0 is code 0 or 1 (the tax 1 2
// method), 1 is 2 and any other 3; tax 4 method 1 with tax 3 method 1 is 4, 2
// is 5, 0 is 6 or 7 and any other 8 or 9. -1 for a tax 1 2 method other than
// 0 or 1 where it counts, and for a tax 4 method other than 0 or 1.
int SharpTaxMethodCode(int tax4, int tax3, int tax12);
// The methods a code reads back as: the tax 1 2 method its bit 0, the tax 4
// method 0 for codes up to 3 and 1 above, the tax 3 method by the code (-1,
// none, for codes 10 to 15).
struct TSharpTaxMethods {
    int tax4, tax3, tax12;
};
TSharpTaxMethods SharpTaxMethodsOf(int code);
// What the code holds of each method: "Tax 1 2 Method" and "Tax 4 Method" 0 or
// 1, "Tax 3 Method" 0 to 3 (every such triple has a code); none for another field.
TFieldLimits SharpTaxMethodLimits(const std::string& field);
// Refuses a row of system options that its record cannot hold: every number
// field outside the limits `prg` gives it is named (ELayoutFieldError, the
// table's name naming the record). A value below 0 passes: one its limits take is a
// received value going back, any other a list without a selection, which the
// record holds as 0.
void RefuseSrvRowOutside(TDataSet& dataSet, const tEcrPrg& prg);
// Sets the three fields from a received code ("Tax 3 Method" only when the
// code gives one).
void DecodeSharpTaxMethods(int code, TDataSet& dataSet);

} // namespace ecr
