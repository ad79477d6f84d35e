#pragma once
#include "core/framework/EcrFnct.h"
#include "platform/base/Exception.h"

#include <functional>
#include <string>
#include <vector>

namespace ecr {

class tEcrPrg;
class TDataSet;

// The one message of a send that is refused, followed by its failing records.
inline constexpr const char* kConvertAbortMessage = "Got Exception Converting Data, Aborting";

// A fault of the table as a whole met while encoding one of its records (the
// register's allocation of the file is not known): the send stops at that
// record and names the fault once, under no record.
ECR_DECLARE_EXCEPTION(ESendTableFault, EConvertError);

// One record of a send that could not be encoded: the record's key ("Dept Num 12",
// or "Record 3" in a table without a key), the field and its value, and why. A
// failure of the table as a whole has no key and no field.
struct TSendFailure {
    std::string key;
    std::string field;
    std::string value;
    std::string why;
};

// The failures of one send. A send encodes its whole table, noting every record
// that does not encode instead of stopping at the first; when any was noted
// nothing is sent and Message() names them.
class TSendFailures {
public:
    // Records the message names one by one; further ones are counted.
    static constexpr int kListed = 10;

    void Clear() { failures_.clear(); }
    bool Empty() const { return failures_.empty(); }
    const std::vector<TSendFailure>& Failures() const { return failures_; }
    // Notes the data set's current record, which failed with `e`: each field an
    // ELayoutFieldError names, else the record with e's text; an ESendTableFault
    // as the table's (NoteTable).
    void Note(TDataSet& dataSet, const std::exception& e);
    // Notes a failure of the table as a whole (no record).
    void NoteTable(const std::exception& e);
    // Adds one failure; the same record, field and value twice counts once.
    void Add(TSendFailure failure);
    // kConvertAbortMessage, then one line a failure ("Dept Num 12, Department: 123"),
    // at most kListed, then "and N more".
    std::string Message() const;

private:
    std::vector<TSendFailure> failures_;
};

// The key of the data set's current record: each field of the table's current
// index with its value, "PLU Num 1234567"; "Record n" without an index.
std::string SendRecordKey(TDataSet& dataSet);

// Which leading field of a RAM program's data block takes the owner's
// RAMFileExtraBytes.
enum class TRamExtraIn { Length, Offset, Neither };

// The leading fields of a sent data block. A file program's: "0000", the
// record count (2 characters) and the last-block mark (2). A RAM program's:
// the byte offset of its records in the table (4 characters), their byte
// length (lengthChars) and the mark; the extra characters widen the field
// extraIn names.
struct TSendBlockHead {
    int lengthChars = 2;
    TRamExtraIn extraIn = TRamExtraIn::Length;
};

// What the send loops of the Sharp tables (tEcrPrgSharp::SendTableBlock) do
// their own way.
struct TSendBlockRules {
    // Writes block 0, the header block, and answers its length.
    std::function<int(tEcrBuf&)> writeHeader;
    // Records a data block holds; asked once the header is written.
    std::function<int()> capacity;
    TSendBlockHead head;
    // Whether the buffer is filled with "0" before the records.
    bool clearBuffer = false;
    // Whether a record that would run past the buffer is refused before it is
    // encoded.
    bool checkRange = false;
};

// Records a sent block holds when dataArea characters are there for them:
// dataArea div the record size, at most MaxRecsInBlk, at least 1 (a record
// longer than the area travels alone).
int RecsInSendArea(const tEcrPrg& prg, int dataArea);

} // namespace ecr
