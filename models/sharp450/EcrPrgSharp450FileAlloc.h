#pragma once
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"

#include <string>

namespace ecr {

// The 450's file-allocation table: the Sharp one, with the 450's names of its
// files and its own landscape listing. Every received block is one record.
class tEcrPrgSharp450FileAlloc : public tEcrPrgSharpFileAlloc {
public:
    std::string GetGrdRptForm() const override { return "TFrmEcrPrgSharp450FileAllocQr"; }
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // Decodes the block at `off` into the current row, "Table Name" included.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

// The 450's name of a register file; empty for a number it does not name.
std::string Sharp450FileNumberName(int fileNumber);

} // namespace ecr
