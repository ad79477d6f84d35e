#pragma once
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"

#include <string>

namespace ecr {

// The 600's file-allocation table (also the 700's): the Sharp one with 80
// widths a file, the 600's own file names and its own Paradox table.
class tEcrPrgSharp600FileAlloc : public tEcrPrgSharpFileAlloc {
public:
    // Characters of one received entry: its last width ends at 26 + 2 * 80.
    static constexpr int kEntryChars = 26 + 2 * 80;

    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // One row a received block, decoded from offset 0; "Table Name" from the
    // file number. A block too short for the entry is refused (ERecMismatch).
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
};

// The name of a 600 register file, cut to the 16 characters of "Table Name";
// empty for a number it does not name.
std::string Sharp600FileName(int fileNumber);

} // namespace ecr
