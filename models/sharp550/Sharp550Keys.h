#pragma once
// The 550's key files: auto keys, direct keys, the free key layout and the
// keyboard. All are RAM programs whose files are plain streams of bytes.
#include "models/sharp550/EcrPrgSharp550.h"

#include <string>

namespace ecr {

// A table whose row image spreads over RowImageSize() one-character records
// of the stream; rows may straddle blocks. A receive gathers a row's image
// and leaves a row only when it is complete: the first complete row replaces
// what the table held, and rows are numbered 1, 2, 3 ... in arrival order.
class tEcrPrgSharp550StreamTable : public tEcrPrgSharp550 {
public:
    bool KeepRecsTogether() const override { return false; }
    int RealRecSize() const override { return RowImageSize(); }
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;

protected:
    virtual int RowImageSize() const = 0;
    virtual const char* KeyField() const = 0;
    // The row's image into work_ (from character 0), and back.
    virtual void EncodeRow(TDataSet& dataSet) = 0;
    virtual void DecodeRow(TDataSet& dataSet) = 0;
    tEcrBuf work_{};
};

// Auto keys: up to 25 key codes a key, four digits each.
class tEcrPrgSharp550AutoKey : public tEcrPrgSharp550StreamTable {
public:
    static constexpr int kKeys = 25;
    TTableDef TableDefinition() const override;
    // The keys of the row image.
    const TRecordLayout* HandCodedFields() const override;

protected:
    int RowImageSize() const override { return 4 * kKeys; }
    const char* KeyField() const override { return "Number"; }
    void EncodeRow(TDataSet& dataSet) override;
    void DecodeRow(TDataSet& dataSet) override;
};

// Direct keys: a PLU code (four digits), "FE" and a department (two digits),
// or "FF00" for an inhibited key. The code holds what the key's kind writes.
class tEcrPrgSharp550DirectKey : public tEcrPrgSharp550StreamTable {
public:
    TTableDef TableDefinition() const override;
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    TFieldLimits RowFieldLimits(const std::string& fieldName, const TDataSet& row) const override;

protected:
    int RowImageSize() const override { return 4; }
    const char* KeyField() const override { return "Key Number"; }
    void EncodeRow(TDataSet& dataSet) override;
    void DecodeRow(TDataSet& dataSet) override;
};

// The key code of each key position, a byte a record. Offered by no list.
class tEcrPrgSharp550FreeKeyLayout : public tEcrPrgSharp550 {
public:
    TTableDef TableDefinition() const override;
    // The high (even record) or low (odd record) byte of position p div 2 + 1.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // A high byte leaves a place holder (position 0) that the low byte completes;
    // positions are numbered in arrival order.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;

private:
    std::string high_;
};

// The keyboard: a 16-bit code for each key position, two records a key. The
// look of a key (title, colours, font, picture) is kept only here, so a
// receive updates the codes of the rows in place.
class tEcrPrgSharp550Keyboard : public tEcrPrgSharp550 {
public:
    static constexpr int kKeys = 160;
    static constexpr int kGrey = 8421504;

    TTableDef TableDefinition() const override;
    // The key's code as BufFromRec writes it over its two records.
    const TRecordLayout* HandCodedFields() const override;
    // 160 keys with code 65535, grey, font size 8.
    void InitTable(TTable& table) override;
    // Before the header: every key's code is checked, and a code the register
    // cannot hold refuses the send, naming each such key.
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // Block 1: the header, the key counter back to 1; data blocks: the codes in pairs.
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // The framework's receive, without emptying the table.
    void WorkFileToTbl(TWorkFile& workFile) override;

    // Fills the row being edited with the key counter and the code of `hex4`,
    // defaults for empty look columns, button kind 0.
    void DecodeKey(TDataSet& dataSet, const std::string& hex4);
    int KeyCounter = 1;

private:
    bool secondHalf_ = false;
    std::string firstHalf_;
};

} // namespace ecr
