#pragma once
#include "models/sharp750/EcrPrgSharp750.h"

#include <string>
#include <vector>

namespace ecr {

// "Srv Parameters": the register's system programming, one record of 120
// characters holding 141 settings (a RAM file, code 0xC1). The link reads
// "InLine System" and "Broadcast Comm" of its first record; the PLU table and
// reports read "Fractional Quantity".
//
// Flags may be stored inverted; values are list indexes, some stored with a
// bias (1 or more stored as value + bias, anything else as 0). A value of 0 or
// less, as the form stores for no selection, is sent as 0.
class tEcrPrgSharp750Srv : public tEcrPrgSharp750 {
public:
    std::string PrgName() const override { return "Srv Parameters"; }
    uint8_t PrgCode() const override { return 193; }
    int GetPrgRecSize() const override { return 120; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgSend, EcrPrgReceive, EcrPrgMaint}; }
    std::string GetFormClass() const override { return "TFrmEcrPrgSharp750Srv"; }
    std::string GetDetailForm() const override { return {}; }
    std::string GetGrdRptForm() const override { return {}; }
    std::string GetPrgRjeCode() const override { return {}; }

    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // Clears the record's characters to "0" first, then writes every field
    // and the fixed values the register expects.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;

    // v := the bits; v - bias when v is 1 or more, else v.
    int BiasedBitsFromBuf(const tEcrBuf& buf, int off, int firstBit, int bitCount, int bias);
    // value + bias when value is 1 or more, else 0, into the bits.
    void BiasedBitsToBuf(tEcrBuf& buf, int off, int firstBit, int bitCount, int bias, int value);

    // The 141 fields in table order.
    static const std::vector<std::string>& FieldNames();
};

} // namespace ecr
