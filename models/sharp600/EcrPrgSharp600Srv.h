#pragma once
#include "models/sharp600/EcrPrgSharp600.h"

namespace ecr {

// "Srv Parameters": the register's system options, one RAM record of 124
// characters whose bytes pack flags, bit groups (some biased) and four coded
// groups; one Paradox row of 172 fields. The link and the reports read
// "InLine System", "Fractional Quantity" and "Broadcast Comm" from it.
class tEcrPrgSharp600Srv : public tEcrPrgSharp600 {
public:
    TTableDef TableDefinition() const override;
    // What the record holds of each number: a bit group's values -bias to the
    // largest that fits with its bias, the two digits, the stamp's three bits
    // and what the coded groups hold of their fields.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // Refuses a row with a field outside its limits, naming each.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;

    // A bit group read as v - bias (0 stays 0), and written as value + bias (0,
    // and below -bias, writes 0): a stored value below the bias reads as a
    // negative value and goes back as it came. A value that no longer fits the
    // byte once shifted is a range error; bits beyond the group are dropped.
    int BiasedBitsFromBuf(const tEcrBuf& buf, int off, int firstBit, int bitCount, int bias);
    void BiasedBitsToBuf(tEcrBuf& buf, int off, int firstBit, int bitCount, int bias, int value);
};

} // namespace ecr
