#pragma once
// The 3300's key programming: the key attribute table, the direct keys of the
// eighteen screens, the soft keyboard layout and the function keys. Each has
// its own block builder; the keyboard, attribute and combo-meal tables and the
// direct keys answer the send chain.
#include "models/sharp3300/EcrPrgSharp3300.h"
#include "models/sharp750/EcrPrgSharp750FuncKeysDm.h"

#include <array>
#include <cstdint>
#include <string>

namespace ecr {

// The names of the register's screens 1 to 18 ("Home" .. "Drive Thru"); empty
// for other numbers.
std::string Sharp3300ScreenName(int screen);

// "SKSN Attribute Table": the register's list of 18-byte entries (an attribute
// byte and 17 characters of text) travels as one character stream, a record a
// character, 990 characters a block; entries are cut across blocks.
class tEcrPrgSharp3300AttributeTbl : public tEcrPrgSharp3300 {
public:
    static constexpr int kEntryChars = 36;
    static constexpr int kBlockChars = 990;

    // The combo meals while a keyboard chain runs, else none.
    TClassRef GetNextSendClass() const override;
    TTableDef TableDefinition() const override;
    // The entry of the stream the characters are cut from: what its fields hold.
    const TRecordLayout* HandCodedFields() const override;
    // One row with every field empty.
    void InitTable(TTable& table) override;
    // Block 0 the RAM header with every file value 0; then blocks of the
    // stream with their byte position, byte count and end mark.
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    // The next character of the stream at `off`.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // Keeps a row for each entry completed by the block's characters.
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;

private:
    int32_t entry_ = 0;
    int position_ = 1; // 1..36 in the entry; 37: the entry is finished
    std::string scratch_;
    bool done_ = false;
};

// "Direct Key": what each key position of each screen does. A send is one
// transfer a screen (the send chain repeats the table eighteen times, the
// header's "First Block" carrying the screen); a receive brings every screen.
class tEcrPrgSharp3300DirectKey : public tEcrPrgSharp3300 {
public:
    enum TKeyType { Unused = 0, Dept = 1, Plu = 2, ComboPlu = 3 };
    static constexpr int kScreens = 18;
    static constexpr int kLevels = 10;
    static constexpr int kLoneKey = 65; // travels in a block of its own

    // "Direct Key", or "Direct Key " and the screen while a screen is sent.
    std::string PrgName() const override;
    // Each screen adds its keys to the register's.
    bool SendAppends() const override { return true; }
    // The same class while screens remain; after the last one none, and the
    // counter returns to 0.
    TClassRef GetNextSendClass() const override;
    TTableDef TableDefinition() const override;
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    // Drops the header blocks of the later screens of a receive.
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // The levels hold what the key's kind writes; where the row is not known,
    // the widest of the kinds. The screen is one of the register's 18.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    TFieldLimits RowFieldLimits(const std::string& fieldName, const TDataSet& row) const override;

    // The screen being sent; 0 when no direct-key chain runs. Not stored.
    mutable int32_t ScreenCounter = 0;

private:
    int32_t rxScreen_ = 0;
};

// The button type of a key from its cell and displayed sizes: -1 no key (255
// by 255), 0 single, 1 double wide, 2 double high, 3 double both, 4 triple
// wide; 0 for any other ratio (or a cell of size 0).
int Sharp3300ButtonType(int height, int width, int dispHeight, int dispWidth);

// "Keyboard": the soft keyboard's screens, a key (10 register bytes) sent as
// two 10-character records; the row of a screen's end has "Key Num" 255. The
// look fields (title, colours, font, picture) stay on the workstation.
class tEcrPrgSharp3300Keyboard : public tEcrPrgSharp3300 {
public:
    static constexpr int kScreenEnd = 255;
    // The colour a received key shows: the system's button face.
    static constexpr int32_t kButtonFace = -2147483633;

    // Starts the keyboard chain: the attribute table follows.
    TClassRef GetNextSendClass() const override;
    TTableDef TableDefinition() const override;
    // The key's two halves as BufFromRec writes them: what its sizes, its
    // function and its attribute can hold.
    const TRecordLayout* HandCodedFields() const override;
    // A new keyboard table is empty.
    void InitTable(TTable&) override {}
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // The first half of the row on an odd phase, the second on an even one.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;

private:
    int32_t phase_ = 0;
    int32_t rxScreen_ = 1;
    int32_t rxKey_ = 1;
};

// The key colours of the layout editor, by key attribute 0 to 15 (0xRRGGBB).
const std::array<uint32_t, 16>& Sharp3300KeyPalette();
// The caption colour on key colour n: white or black.
uint32_t Sharp3300KeyCaptionColor(int n);
// The palette index nearest to a colour (smallest sum of the component
// differences; a tie goes to the higher index).
int Sharp3300NearestKeyColor(uint32_t rgb);

// The kinds of form the function keys are edited with.
enum class TSharp3300FuncKeyKind {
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
    CashInDrawer,
    CheckCashingHalo,
    CheckCashingCat,
    CheckChangeHalo,
    Tip,
    Gratuity,
};
inline constexpr int kSharp3300FuncKeyCount = 61;
inline constexpr int kSharp3300FuncKeyOptionsSize = 136;
// Characters of key n's option string (0 outside 1..61).
int Sharp3300FuncKeyLength(int keyNumber);
TSharp3300FuncKeyKind Sharp3300FuncKeyKind(int keyNumber);
// The key's title in the key list; empty for keys 23 and 24.
std::string Sharp3300FuncKeyTitle(int keyNumber);

// "Function Keys": a row a key with its option characters. The register keeps
// the 61 option strings one after another (3054 characters); a send streams
// them in blocks of up to 990, a receive cuts them from the blocks' data once
// all of it has arrived.
class tEcrPrgSharp3300FuncKeys : public tEcrPrgSharp3300 {
public:
    static constexpr int kBlockChars = 990;
    static constexpr int kStreamChars = 3054;

    TTableDef TableDefinition() const override;
    // Keys 1 to 61 with zero options.
    void InitTable(TTable& table) override;
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    // The next option character of the current row at `off`.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // Each data block must carry its share of the stream (990, 990, 990, then
    // 84 characters); another share fails the receive.
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // A stream that did not arrive whole fails the receive: keys are never cut from missing data.
    void CheckReceived(TDataSet& dataSet) override;

private:
    // The register's stream ends with key 61; further rows have no place in it.
    TFuncKeySend send_{.prefix = 8,
                       .countBytes = 4,
                       .blockChars = kBlockChars,
                       .length = Sharp3300FuncKeyLength,
                       .lastKey = kSharp3300FuncKeyCount};
    std::string work_;
    int received_ = 0;
    bool cut_ = false;
};

} // namespace ecr
