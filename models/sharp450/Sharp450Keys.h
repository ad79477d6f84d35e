#pragma once
// The 450's key and text tables, all RAM programs: auto keys and transaction
// texts (streamed a character a record and regrouped here), direct keys, the
// receipt logo lines and the two slip texts.
#include "models/sharp450/EcrPrgSharp450.h"

#include <string>
#include <vector>

namespace ecr {

// A table whose records travel as a stream of single characters, `GroupSize`
// characters a record and 990 a block; the stream is the records in key order.
class tEcrPrgSharp450Streamed : public tEcrPrgSharp450 {
public:
    int MaxRecsInBlk() const override { return 990; }
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    // Keeps the characters of every block and appends one row a complete group;
    // the characters of an incomplete last group are dropped.
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;

protected:
    virtual int GroupSize() const = 0;
    virtual std::string GroupImage(TDataSet& dataSet) = 0;
    // The whole stream of a send: the images of the rows in key order.
    virtual std::string StreamImage(TDataSet& dataSet);
    // GroupImage of the current row; a row that does not encode is noted for the
    // send's refusal and gives a group of "0".
    std::string SentGroupImage(TDataSet& dataSet);
    // Fills the appended row from one group; `number` counts the groups from 1.
    virtual void GroupToRec(TDataSet& dataSet, const std::string& image, int number) = 0;

private:
    std::string sendStream_;
    std::string received_;
    int groupsDone_ = 0;
};

// "Auto Key": 25 key codes of four hexadecimal digits; FFFF ends the sequence.
class tEcrPrgSharp450AutoKey : public tEcrPrgSharp450Streamed {
public:
    static constexpr std::int64_t kEndOfKeys = 0xFFFF;
    TTableDef TableDefinition() const override;
    // The 25 keys of the group image.
    const TRecordLayout* HandCodedFields() const override;
    // A key holds a key code: four hexadecimal digits but FFFF, which ends the sequence.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;

protected:
    int GroupSize() const override { return 100; }
    std::string GroupImage(TDataSet& dataSet) override;
    void GroupToRec(TDataSet& dataSet, const std::string& image, int number) override;
};

// "Transaction Text": eight characters a totaliser, the record number its
// position in the financial code table.
class tEcrPrgSharp450TransactionText : public tEcrPrgSharp450Streamed {
public:
    TTableDef TableDefinition() const override;
    // The text as GroupImage writes it, for its limits.
    const TRecordLayout* HandCodedFields() const override;

protected:
    int GroupSize() const override { return 16; }
    std::string GroupImage(TDataSet& dataSet) override;
    void GroupToRec(TDataSet& dataSet, const std::string& image, int number) override;
};

// "Direct Key": inhibited (FF0000), a department (FE00 and two digits) or a PLU (six digits).
class tEcrPrgSharp450DirectKey : public tEcrPrgSharp450 {
public:
    TTableDef TableDefinition() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // Its codes hold what the key's kind writes: limits by the row's kind, the
    // widest of the kinds where the row is not known.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    TFieldLimits RowFieldLimits(const std::string& fieldName, const TDataSet& row) const override;
};

// "Logo Text": one 24-character line a record, numbered within its block.
class tEcrPrgSharp450LogoText : public tEcrPrgSharp450 {
public:
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

// "Slip Logo Text" and "Slip VP Text": three 24-character lines.
class tEcrPrgSharp450SlipLogoText : public tEcrPrgSharp450 {
public:
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
};
class tEcrPrgSharp450SlipVPText : public tEcrPrgSharp450SlipLogoText {};

// A key the auto-key sequences can hold: its name and code.
struct TSharp450KeyCode {
    std::string name;
    int code;
};
// The 157 keys of the auto-key editor in its order: the function keys, the
// 68 direct keys ("Direct Key 1" .. "Direct Key 68", codes 1 to 68) and
// "INHIBIT" (0), the last.
const std::vector<TSharp450KeyCode>& Sharp450AutoKeyCodes();

} // namespace ecr
