#pragma once
#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/framework/sharp/SharpPrgCatalogue.h"
#include "models/sharp450/Sharp450Catalogue.h"

#include <string>

namespace ecr {

// The base of every Sharp 450 programming table (the file-allocation table
// aside).
//
// Send: block 0 is the 56-character "/HDR1/" header (a file program's values
// and first 16 widths from the model's file-allocation record of its code, a
// RAM program's all "0" with its code as table number); each later block holds
// 8 characters of count fields ("0000", the record count and the last-block
// flag; a RAM program the byte offset, the byte count in 4 characters and the
// flag in 10) and at most 1000 div PrgRecSize records.
// Receive: block 1 is the header; a data block holds its records from
// character 10 (12 for a RAM program) and 13 (15) characters that are not records.
//
// The table's constants come from its row of the 450 catalogue (looked up by
// class name, then by its registered parent classes).
class tEcrPrgSharp450 : public TSharpCataloguedPrg<TSharp450PrgSpec, FindSharp450PrgSpec, tEcrPrgSharp450> {
public:
    // The sent header block and the characters of a received block that are not records.
    static constexpr int kHeaderChars = 56;
    static constexpr int kReceivedOverhead = 13;
    static constexpr int kHeaderWidths = 16;

    // The encoders are the Sharp base's: a value too wide for its field is
    // refused, so a send that meets one aborts instead of writing a cut number
    // that would program another record of the register.

    int GetFirstBlkNo() const override { return 2; }
    // 1000 div PrgRecSize (0 without a record size).
    int MaxRecsInBlk() const override;
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;

    // Loads the header values for a download and writes the header block; answers its length.
    int WriteHeaderBlock(tEcrBuf& buf);
    // The header values of a received header block: file and table number,
    // record count, block range and the first 16 widths (the others 0).
    void ReadHeaderBlock(const tEcrBuf& buf, int blockLen);

    // Writes the count fields of a data block of `records` records and answers
    // the block's length (blkNo already counts this block).
    int FinishDataBlock(tEcrBuf& buf, int blkNo, int records, bool last);
    // A RAM program's byte count takes the extra characters.
    static constexpr TSendBlockHead kSendHead{.lengthChars = 2, .extraIn = TRamExtraIn::Length};
    // The length of a data block's count fields: 8, plus E for a RAM program.
    int DataHeaderChars() const { return 8 + ExtraBytes(); }

private:
    void LoadFileHeader();
    tEcrPrg* fileAlloc_ = nullptr;
};

} // namespace ecr
