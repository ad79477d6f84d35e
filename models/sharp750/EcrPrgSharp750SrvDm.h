#pragma once
#include "core/framework/sharp/SharpSrvCodes.h"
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
// bias (stored as value + bias, 0 as 0). A stored value below the bias reads
// as a negative value and goes back as it came; a value of 0, or below -bias,
// is sent as 0.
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
    // The layout's flags and number, the list indexes its bits carry (with
    // their bias) and what the coded fields hold.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // Refuses a row with a field outside its limits, naming each; else clears
    // the record's characters to "0", then writes every field and the fixed
    // values the register expects.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;

    // The layout's list indexes (BiasedIndexToImage, BiasedIndexFromImage).
    const std::vector<TSrvValueBits>& ValueBits() const;

    // The 141 fields in table order.
    static const std::vector<std::string>& FieldNames();
};

// The coded fields of the 750's system parameters, which the 3300's hold at the
// same places: "Stamp Logo Msg Control" in bits 0-2 at 46 (4 stored as 5), the
// GLU pair in bits 4-6 at 72 (2 and 3 "PBLU", 4 and 5 "GLU"; the odd codes
// compulsory) and the SRN pair in the byte at 86, one code a pair of speed and
// carrier wait. A received SRN code outside the table leaves both fields unset,
// a pair outside it writes nothing (the tables refuse such a row before it
// gets here). A stamp value too wide for its bits is refused.
void DecodeSharp750SrvCodes(const TImageCodecs& codecs, const tEcrBuf& buf, int rec, TDataSet& dataSet);
void EncodeSharp750SrvCodes(const TImageCodecs& codecs, tEcrBuf& buf, int rec, TDataSet& dataSet);
// What the coded fields hold: the stamp its three bits, the GLU system 0
// ("PBLU") or 1, the SRN speed 0 or 1 and its carrier wait 0 to 3 (every such
// pair has a code); none for another field.
TFieldLimits Sharp750SrvCodeLimits(const std::string& fieldName);

} // namespace ecr
