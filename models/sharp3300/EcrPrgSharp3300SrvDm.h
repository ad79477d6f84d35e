#pragma once
#include "core/framework/sharp/SharpSrvCodes.h"
#include "models/sharp3300/EcrPrgSharp3300.h"

#include <vector>

namespace ecr {

// "Srv Parameters": the register's system options, one record of 124
// characters holding 153 settings (a RAM program, code 0xC1). The link reads
// "InLine System" and "Broadcast Comm" of its first row, the PLU table and the
// reports "Fractional Quantity"; the 770 lists the same class.
//
// Flags may be stored inverted; values are list indexes, some stored with a
// bias (stored as value + bias, 0 and below -bias as 0, so a stored value
// below the bias reads as a negative value and goes back as it came); only the bits
// that fit a value's field are sent. Five fields share composite codes: the
// tax methods, the stamp-and-logo choice, the GLU pair and the SRN pair.
class tEcrPrgSharp3300Srv : public tEcrPrgSharp3300 {
public:
    TTableDef TableDefinition() const override;
    // The flags and the constant nibbles.
    const TRecordLayout* RecordLayout() const override;
    // The layout's flags, the list indexes the value fields' bits carry (with
    // their bias), what the coded fields hold and the record count the two
    // digits of hundreds hold (0 to 9949, which rounds to 99 hundreds).
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // Refuses a row with a field outside its limits, naming each; else clears
    // the record's characters to "0" (only this record's, so that
    // a table of several rows keeps the records before it), then writes every
    // field and the constant nibbles.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;

    // The value fields, in table order.
    static const std::vector<TSrvValueBits>& ValueFields();
};

} // namespace ecr
