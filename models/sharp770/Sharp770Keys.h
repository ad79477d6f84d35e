#pragma once
// The 770's function keys (one option string a key) and its keyboard (one
// function code a key position).
#include "models/sharp750/EcrPrgSharp750FuncKeysDm.h"
#include "models/sharp770/EcrPrgSharp770.h"

#include <string>

namespace ecr {

class TWorkFile;

// The kinds of key form of the 770's function keys.
enum class TSharp770FuncKeyKind {
    None,
    Percent,
    Discount,
    Conversion,
    RaPo,
    CashTender,
    Tender,
    EmplChg,
    Service,
    EatIn,
    CID,
    CaChkHalo,
    CaChkCat,
    CaChkCatF,
    CaChkCatr,
    ChkChangeHalo,
    Tip,
    Gratuity,
};

inline constexpr int kSharp770FuncKeyCount = 69;
// Characters of the "Options" field.
inline constexpr int kSharp770FuncKeyOptionsSize = 136;
// Characters of the whole option stream of the 69 keys.
inline constexpr int kSharp770FuncKeyImageSize = 3150;

// Characters of key n's options in the stream; 0 outside 1..69.
int Sharp770FuncKeyLength(int keyNumber);
// Where key n starts in the stream (the characters of keys 1 .. n - 1).
int Sharp770FuncKeyStart(int keyNumber);
// The key form of key n (None for 23, 24 and numbers outside 1..69).
TSharp770FuncKeyKind Sharp770FuncKeyKind(int keyNumber);
// The title of key n in the key list; empty for keys without a form.
std::string Sharp770FuncKeyTitle(int keyNumber);

// "Function Keys": RAM file 216, one row a key with its option characters
// (padded with "0" to 136). Blocks 2 to 5 of a receive carry the 3,150
// characters of the stream, 990 a block; a send streams them the same way.
class tEcrPrgSharp770FuncKeys : public tEcrPrgSharp770 {
public:
    static constexpr int kBlockData = 990;
    static constexpr int kWorkBufferSize = 4096;

    TTableDef TableDefinition() const override;
    // A new table has no rows.
    void InitTable(TTable&) override {}

    // Block 0 the header; then blocks of "oooonnnnee" (byte offset, byte count,
    // "01" on the last) and up to 990 option characters; 0 after the last row.
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    // Copies the next option character of the current row to `off`.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // Block 1 the header; blocks 2 to 5 fill the work buffer; after block 5
    // the 69 rows are appended.
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // Key `index` + 1 from the work buffer at `off`; `off` moves past the key.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;

private:
    // A row beyond the 69 keys sends one character.
    static int SentLength(int keyNumber);

    TFuncKeySend send_{
        .prefix = 10, .countBytes = 4, .blockChars = kBlockData, .length = SentLength, .lastKey = 0};
    std::string work_;
};

// Keyboard geometry of the 770.
inline constexpr int kSharp770KeyColumns = 13;
inline constexpr int kSharp770KeyRows = 12;
inline constexpr int kSharp770KeyCount = 156;
// Colours of a received key (grey) and a key of a new table (white).
inline constexpr int kSharp770KeyGrey = 8421504;
inline constexpr int kSharp770KeyWhite = 16777215;
// The "Title" that stands for an empty legend (null means the function's title).
inline constexpr const char* kSharp770EmptyLegend = "\x01";

// "Keyboard": RAM file 195, the function code of each of the 156 positions
// (four hexadecimal characters). The rows also keep the layout editor's
// legend, key type, colours, font and picture, which the register never sees:
// a receive updates the codes of the existing rows in place.
class tEcrPrgSharp770Keyboard : public tEcrPrgSharp770 {
public:
    int GetDfltNumRecs() const override { return kSharp770KeyCount; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;

    // 156 white keys with code 0, "Arial" 8 in black.
    void InitTable(TTable& table) override;
    // Each record updates (or adds) the row of its position.
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // The code of record `index` of the current block; the key becomes a
    // single one and look fields left empty get their defaults.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // The framework's receive without emptying the table.
    void WorkFileToTbl(TWorkFile& workFile) override;

    // "Key Num" of record `index` (from 0) of received block `blkCnt`.
    int KeyNumOf(int blkCnt, int index) const { return MaxRecsInBlk() * (blkCnt - 2) + index + 1; }
};

} // namespace ecr
