#pragma once
#include "models/sharp750/EcrPrgSharp750.h"

#include <cstddef>
#include <functional>
#include <string>

namespace ecr {

// ---- function-key tables of the Sharp models built on the 750 ----------------

// The run of `runs` (rows with `first` and `last` key numbers) holding key n; null for none.
template <class Run, std::size_t N> const Run* FindFuncKeyRun(const Run (&runs)[N], int keyNumber) {
    for (const Run& r : runs)
        if (keyNumber >= r.first && keyNumber <= r.last)
            return &r;
    return nullptr;
}

// Characters of keys 1 .. n - 1 by the model's `length` of a key: where key n
// starts in the register file.
int FuncKeyStart(int keyNumber, int (*length)(int));

// The table of one row a key: "Key Number" and "Options" of `optionsSize` bytes.
TTableDef SharpFuncKeysTable(int optionsSize);
// Rows for keys 1 .. count, "Options" all zero bytes.
void InitSharpFuncKeyRows(TTable& table, int count, int optionsSize);
// Character `index` of the row's "Options" to send: "0" past its end and for a
// zero byte (a key never stored); EConvertError naming key `keyNumber` for a
// character that is no hexadecimal digit.
char SharpFuncKeyOptionChar(TDataSet& row, int index, int keyNumber);
// Fills the row of key `keyNumber` from its `length` characters of `work` at
// `pos` (as many as `work` holds), "Options" of `optionsSize` padded with `fill`.
void SetSharpFuncKeyRow(TDataSet& row, int keyNumber, const std::string& work, int pos, int length,
                        int optionsSize, char fill);

// A send of function keys: the shape of its blocks and the position in the
// stream of the rows' option characters.
struct TFuncKeySend {
    int prefix = 8;               // characters ahead of the data: byte offset, byte count, last mark
    int countBytes = 2;           // of the byte count (the last mark follows it)
    int blockChars = 0;           // data characters a block holds at most
    int (*length)(int) = nullptr; // characters the row of key n sends
    int lastKey = 0;              // the stream ends after this key; 0: after the last row
    int charIndex = 0;            // of the current row
    int key = 1;                  // of the current row
    int sent = 0;                 // data characters of the earlier blocks
    bool ended = false;
};
// Block 0 the header `header` writes; then blocks of the prefix ("oooo" byte
// offset, the byte count, "01" on the last block) and the rows' option
// characters; 0 after the last. A character that is no hexadecimal digit is
// noted as its key's failure (the send goes on and is refused at its end); any
// other error gives a block of 0 and false: the send is to be aborted.
[[nodiscard]] bool SendFuncKeyBlock(TFuncKeySend& send, tEcrPrgSharp& prg,
                                    const std::function<int(tEcrBuf&)>& header, tEcrBuf& buf, int& blkNo,
                                    int& blkLen, TDataSet& rows);

// The kinds of key form of the 750's function keys.
enum class TSharp750FuncKeyKind {
    None,
    Percent,
    Discount,
    Conversion,
    RaPo,
    CashTender,
    Tender,
    Service,
    EatIn,
    CashInDrawerHalo,
    CheckCashingHalo,
    CheckChangeHalo,
    Tip,
    Gratuity,
};

inline constexpr int kSharp750FuncKeyCount = 56;
// Characters of the "Options" field.
inline constexpr int kSharp750FuncKeyOptionsSize = 136;

// Characters of key n's option string in the register file; 0 for a number
// outside 1..56.
int Sharp750FuncKeyLength(int keyNumber);
// Characters of keys 1 .. n - 1: where key n starts in the register file.
int Sharp750FuncKeyStart(int keyNumber);
// The key form of key n (None for 23, 24 and numbers outside 1..56).
TSharp750FuncKeyKind Sharp750FuncKeyKind(int keyNumber);

// "Function Keys": one row per key with its option characters. The register
// keeps the 56 option strings one after another in one RAM file of 632
// characters; a send streams them in blocks of up to 392 characters, a
// receive takes blocks 2 and 3.
class tEcrPrgSharp750FuncKeys : public tEcrPrgSharp750 {
public:
    static constexpr int kBlockData = 392;
    static constexpr int kWorkBufferSize = 4096;

    std::string PrgName() const override { return "Function Keys"; }
    uint8_t PrgCode() const override { return 216; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgSend, EcrPrgReceive, EcrPrgMaint}; }
    int GetPrgRecSize() const override { return 1504; }
    std::string GetPrgRjeCode() const override { return "4629"; }
    std::string GetFormClass() const override { return "TfrmEcrPrgSharp750FuncKeys"; }
    std::string GetDetailForm() const override { return {}; }
    std::string GetGrdRptForm() const override { return {}; }

    TTableDef TableDefinition() const override;
    // The 56 rows, "Options" all zero bytes.
    void InitTable(TTable& table) override;

    // Block 0 the header; then blocks of "oooonnee" (byte offset, byte count,
    // "01" on the last) and up to 392 option characters; 0 after the last row.
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    // Copies the next character of the current row's options to `off`.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // Block 1 the header; blocks 2 and 3 fill the work buffer; after block 3
    // the 56 rows are appended.
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // Row `index` (from 0): its key number and its characters of the work buffer.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;

private:
    TFuncKeySend send_{.prefix = 8,
                       .countBytes = 2,
                       .blockChars = kBlockData,
                       .length = Sharp750FuncKeyLength,
                       .lastKey = 0};
    // Receive: the option characters of the two data blocks and the read position.
    std::string work_;
    int readPos_ = 0;
};

} // namespace ecr
