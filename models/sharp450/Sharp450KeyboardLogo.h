#pragma once
// The 450's keyboard table (the function code of each free key position, with
// the on-screen look of each key) and its two graphic logos (288 x 140 pixel
// pictures streamed a character a record).
#include "models/sharp450/Sharp450Keys.h"

#include <string>

namespace ecr {

class TWorkFile;

// Key positions of a new keyboard table and the look of a fresh key.
inline constexpr int kSharp450FreeKeys = 69;
inline constexpr int kSharp450KeyColor = 0xFFFFFF; // white
inline constexpr int kSharp450KeyFontSize = 8;

// "Free Key (Keyboard)" (RAM program 195): one 16-bit function code a key
// position, four hexadecimal characters a record. The row also keeps the
// layout editor's title, key type, colours, font and picture, which the
// register never sees: a receive updates the codes of the positions it
// brings in place (their key type becomes 0) and keeps everything else.
class tEcrPrgSharp450FreeKey : public tEcrPrgSharp450 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // Positions 1 to 69, each with its own number as code, white single keys of size 8.
    void InitTable(TTable& table) override;
    // The header as the base reads it; record n of data block b is position
    // 250 * (b - 2) + n + 1, edited where the position exists, else inserted.
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // The key code of the record; the look fields still empty get their defaults.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // The framework's receive without emptying the table first.
    void WorkFileToTbl(TWorkFile& workFile) override;

    // The key position of record `index` of the block being received.
    int KeyPosition(int index) const { return (BlkCnt - 2) * MaxRecsInBlk() + index + 1; }
};

// "Graphic Logo 1" (RAM program 224): one row a pixel line ("Line" from 1 at
// the top, "Data" its 36 bytes, the leftmost pixel in the first byte's top
// bit, a set bit black). On the register each line is a 96-character image:
// 11 zero bytes, the 36 pixel bytes and one zero byte; the images follow each
// other in line order, 990 characters a block.
class tEcrPrgSharp450GraphicLogo1 : public tEcrPrgSharp450Streamed {
public:
    static constexpr int kWidth = 288;
    static constexpr int kLines = 140;
    static constexpr int kLineBytes = 36;
    static constexpr int kLineChars = 96;
    static constexpr int kDataOffset = 22;

    TTableDef TableDefinition() const override;
    // A new logo table has no rows.
    void InitTable(TTable&) override {}

protected:
    int GroupSize() const override { return kLineChars; }
    // The image of the current row's line.
    std::string GroupImage(TDataSet& dataSet) override;
    // Lines 1 to the row count by their number; a line without a row is white.
    std::string StreamImage(TDataSet& dataSet) override;
    void GroupToRec(TDataSet& dataSet, const std::string& image, int number) override;
};

// "Graphic Logo 2" (RAM program 239): the first logo's table under its own code.
class tEcrPrgSharp450GraphicLogo2 : public tEcrPrgSharp450GraphicLogo1 {};

} // namespace ecr
