#pragma once
#include "models/sharp750/EcrPrgSharp750.h"

#include <string>

namespace ecr {

class TWorkFile;

// Keyboard geometry of the 750's flat keyboard.
inline constexpr int kSharp750KeyColumns = 13;
inline constexpr int kSharp750KeyRows = 12;
inline constexpr int kSharp750KeyCount = kSharp750KeyColumns * kSharp750KeyRows;
// Colour of a fresh or received key (grey).
inline constexpr int kSharp750KeyColor = 0x808080;
// The "Title" that stands for an empty legend (null means the function's title).
inline constexpr const char* kSharp750EmptyLegend = "\x01";

// "Keyboard": the register's two-part key code of each of the 156 positions
// (column by column from the left, each column from the bottom row up). The
// row also keeps the layout editor's legend, key type, colour, font and
// picture, which the register never sees; a receive updates the key codes of
// the existing rows in place and keeps the rest.
class tEcrPrgSharp750Keyboard : public tEcrPrgSharp750 {
public:
    std::string PrgName() const override { return "Keyboard"; }
    uint8_t PrgCode() const override { return 195; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgSend, EcrPrgReceive, EcrPrgMaint}; }
    int GetPrgRecSize() const override { return 4; }
    int MaxRecsInBlk() const override { return tEcrPrgSharp::MaxRecsInBlk(); }
    int GetDfltNumRecs() const override { return kSharp750KeyCount; }
    std::string GetPrgRjeCode() const override { return {}; }
    std::string GetFormClass() const override { return "TfrmEcrPrgSharp750Keyboard"; }
    std::string GetDetailForm() const override { return {}; }
    std::string GetGrdRptForm() const override { return {}; }

    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;

    // 156 Single grey keys with the codes 0/0, "Arial" 8 in black.
    void InitTable(TTable& table) override;
    // Records of data block b update (or insert) the positions from
    // (b - 2) * MaxRecsInBlk + 1 on.
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // The key codes of record `index` of the current block; the key becomes a
    // Single one and the look fields that are empty get their defaults.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // The framework's receive without emptying the table and without a pause between blocks.
    void WorkFileToTbl(TWorkFile& workFile) override;

    // "Key Num" of record `index` (from 0) of received block `blkCnt`.
    int KeyNumOf(int blkCnt, int index) const { return (blkCnt - 2) * MaxRecsInBlk() + index + 1; }
};

} // namespace ecr
