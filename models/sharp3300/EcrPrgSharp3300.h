#pragma once
#include "models/sharp3300/Sharp3300Catalogue.h"
#include "models/sharp750/EcrPrgSharp750.h"

#include <functional>
#include <string>

namespace ecr {

// The base of every Sharp 3300 programming table, also when the 770 creates
// 3300 tables. It transfers blocks as the 750 base does with the 3300's
// constants: a sent data block holds at most 992 characters of records
// whatever the ROM version, the header block is the owner's
// GetNumOfHeaderBytes long, and a RAM program's blocks carry the owner's
// RAMFileExtraBytes more ahead of their records.
//
// Send: block 0 is the "/HDR1/" header (a file program's from the model's
// file-allocation row, with the width of field 20 when HasKeyText; a RAM
// program's all "0" with its code), then data blocks: "0000", the record
// count and the last-block mark "01"/"00" (a RAM program: its byte offset in
// 6 characters, its byte length and the mark), then whole records.
// Receive: block 1 is the header, each later block holds 10 characters (12
// for a RAM program) before its records and 3 after them.
//
// The table's constants come from its row of the 3300 catalogue (by class name,
// then by its registered parent classes below tEcrPrgSharp3300); a class without
// one answers the Sharp base's values, not the 750 catalogue's.
class tEcrPrgSharp3300 : public TSharpSpecPrg<FindSharp3300PrgSpec, tEcrPrgSharp3300, tEcrPrgSharp750> {
public:
    // Characters of a sent data block available to records.
    static constexpr int kDataArea = 992;

    int DataArea() const override { return kDataArea; }

protected:
    // The data-block loop of a send that skips rows: encodes the rows from the
    // current one that `wanted` accepts until the block is full or the table
    // ends, then the block's leading fields. A failing encode shows "Got
    // Exception Converting Data, Aborting" and ends the send.
    void DataBlock(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet,
                   const std::function<bool(TDataSet&)>& wanted);
};

} // namespace ecr
