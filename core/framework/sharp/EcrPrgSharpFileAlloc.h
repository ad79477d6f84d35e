#pragma once
#include "core/framework/sharp/EcrPrgSharp.h"

#include <string>
#include <vector>

namespace ecr {

// The register's file-allocation table: one row a register file with its table
// number, record count, block range and the byte widths of its record's
// fields. Received and maintained, never sent; the Sharp table bases read it
// to open every download with its "/HDR1/" header.
class tEcrPrgSharpFileAlloc : public tEcrPrgSharp {
public:
    std::string PrgName() const override { return "File Allocations"; }
    uint8_t PrgCode() const override { return 0; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgReceive, EcrPrgMaint}; }
    int GetPrgRecSize() const override { return 0; }
    std::string GetFormClass() const override { return "TFrmEcrPrgMntGrd"; }
    std::string GetGrdRptForm() const override { return "TFrmEcrPrgSharpFileAllocQr"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;

    // One row a received block, decoded from offset 0; "Table Name" from the
    // file number. A block too short for the record is refused (ERecMismatch).
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
};

// The name of a register file ("Receipe" for 22, as the register spells it);
// empty for a number it does not name.
std::string SharpFileName(int fileNumber);

// The file-allocation table as text rows for a listing: per file its number,
// table number, name, record count, block range and the 48 widths.
std::vector<std::string> FileAllocListing(TDataSet& table);

} // namespace ecr
