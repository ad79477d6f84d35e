#pragma once
#include "models/sharp700/EcrSharp700.h"

#include <string>

namespace ecr {

class TWorkFile;

// Key positions of the 700 keyboard table and the look of a fresh key.
inline constexpr int kSharp700KeyCount = 141;
inline constexpr int kSharp700KeyColor = 0xFFFFFF; // white
// The "Title" that stands for an empty legend.
inline constexpr const char* kSharp700EmptyTitle = "\x01";

// "Keyboard" (RAM program 195): the function code of each key position, one
// 16-bit code (4 hexadecimal characters) a record. The row also keeps the
// overlay editor's title, key type, colours, font and picture, which the
// register never sees; a receive updates the key codes of the positions it
// brings in place (their type becomes 0) and keeps everything else.
class tEcrPrgSharp700Keyboard : public tEcrPrgSharp700 {
public:
    int GetDfltNumRecs() const override { return kSharp700KeyCount; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;

    // Positions 1 to 141 with key code 0, white single keys in "Arial" 8.
    void InitTable(TTable& table) override;
    // The header block as the base reads it; the records of data block b go to
    // positions 248 * (b - 2) + 1 on, edited where the position exists, else appended.
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // The key code of record `index`; the look fields that are empty get their defaults.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // The framework's receive without emptying the table first.
    void WorkFileToTbl(TWorkFile& workFile) override;
};

// Registers tEcrPrgSharp700Keyboard with the object stream.
void RegisterSharp700Keyboard();

} // namespace ecr
