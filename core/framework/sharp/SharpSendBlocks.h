#pragma once
#include "core/framework/EcrFnct.h"

#include <functional>

namespace ecr {

class tEcrPrg;
class TDataSet;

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
    // Shown when a record cannot be encoded; the send then ends.
    const char* abortMessage = "";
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
