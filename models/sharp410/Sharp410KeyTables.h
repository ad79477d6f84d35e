#pragma once
// The Sharp 410 key and logo tables: auto keys, direct keys, the free key
// (keyboard) table and the two graphic logos, with their 420 twins.
#include "models/sharp410/EcrPrgSharp410.h"

#include <string>

namespace ecr {

// A RAM table that travels as one character stream: each row is one line of
// LineChars() characters, rows in the order of KeyField(), one character a
// record of the base. A send builds the whole stream when the first data block
// is asked for and cuts it into blocks of MaxRecsInBlk characters; a receive
// gathers the characters across blocks and stores a row for every complete
// line (a shorter last group is dropped).
class tEcrPrgSharp410Stream : public tEcrPrgSharp410 {
public:
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;

    virtual int LineChars() const = 0;
    virtual std::string KeyField() const = 0;
    // The line of the data set's current row (LineChars() characters).
    virtual std::string EncodeLine(TDataSet& dataSet) = 0;
    // Fills the data set's current (new) row from one received line; `number`
    // is the line's position from 1.
    virtual void DecodeLine(TDataSet& dataSet, const std::string& line, int number) = 0;

private:
    std::string stream_;
    std::size_t sent_ = 0;
    std::string received_;
    int linesStored_ = 0;
};

// Auto keys: each row a sequence of up to 25 key codes (four hexadecimal
// digits each); from the first empty key on every key is FFFF.
class tEcrPrgSharp410AutoKey : public tEcrPrgSharp410Stream {
public:
    static constexpr int kLineChars = 100;
    static constexpr int kKeyColumns = 50;
    static constexpr std::int64_t kEndOfKeys = 0xFFFF;
    TTableDef TableDefinition() const override;
    int LineChars() const override { return kLineChars; }
    std::string KeyField() const override { return "Auto Key Num"; }
    std::string EncodeLine(TDataSet& dataSet) override;
    void DecodeLine(TDataSet& dataSet, const std::string& line, int number) override;
    // The keys as the line writes them (keys 26 to 50 past the characters sent).
    const TRecordLayout* HandCodedFields() const override;
    // A key holds a key code: four hexadecimal digits but FFFF, which ends the sequence.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
};
class tEcrPrgSharp420AutoKey : public tEcrPrgSharp410AutoKey {};

// Graphic logo 1: one row a printed line of 36 bitmap bytes, 96 characters on
// the register (11 zero bytes, the 36 bytes, one zero byte); the register's
// logo has 140 lines.
class tEcrPrgSharp410GraphicLogo1 : public tEcrPrgSharp410Stream {
public:
    static constexpr int kLineChars = 96;
    static constexpr int kDataBytes = 36;
    static constexpr int kDataOffset = 22;
    static constexpr int kLines = 140;
    TTableDef TableDefinition() const override;
    // "Line" is the row's place among the logo's lines, 1 to 140: an import
    // cannot bring a line the logo does not have.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    int LineChars() const override { return kLineChars; }
    std::string KeyField() const override { return "Line"; }
    // A row whose "Line" is outside the logo refuses the send.
    std::string EncodeLine(TDataSet& dataSet) override;
    void DecodeLine(TDataSet& dataSet, const std::string& line, int number) override;
};
// Graphic logo 2: the first logo's table under its own code and name.
class tEcrPrgSharp410GraphicLogo2 : public tEcrPrgSharp410GraphicLogo1 {};
class tEcrPrgSharp420GraphicLogo1 : public tEcrPrgSharp410GraphicLogo1 {};
class tEcrPrgSharp420GraphicLogo2 : public tEcrPrgSharp410GraphicLogo2 {};

// Direct keys: a key bound to nothing ("Type" 0), to a two-digit code (1) or
// to up to three six-digit item codes (2); "Number" is the key's position.
class tEcrPrgSharp410DirectKey : public tEcrPrgSharp410 {
public:
    TTableDef TableDefinition() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // Its codes hold what the key's kind writes: limits by the row's kind, the
    // widest of the kinds where the row is not known.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    TFieldLimits RowFieldLimits(const std::string& fieldName, const TDataSet& row) const override;
};
class tEcrPrgSharp420DirectKey : public tEcrPrgSharp410DirectKey {};

// The free key (keyboard) table: one row a key position with the code sent to
// the register and the looks only the keyboard editor uses. A receive updates
// the rows by position and never empties the table, so the looks survive it.
class tEcrPrgSharp410FreeKey : public tEcrPrgSharp410 {
public:
    static constexpr int kWhite = 16777215;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // The key positions of a blank table.
    virtual int KeyPositions() const { return 82; }
    void InitTable(TTable& table) override;
    void WorkFileToTbl(TWorkFile& workFile) override;
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};
// The 420 keyboard: more positions and its own editor.
class tEcrPrgSharp420FreeKey : public tEcrPrgSharp410FreeKey {
public:
    int KeyPositions() const override { return 119; }
    std::string GetFormClass() const override { return "TfrmEcrPrgSharp420Keyboard"; }
};

} // namespace ecr
