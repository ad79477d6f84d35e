#pragma once
#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/framework/sharp/SharpPrgCatalogue.h"
#include "models/sharp750/Sharp750Catalogue.h"

#include <string>

namespace ecr {

// The base of every Sharp 750 programming table, also when the 3300, 770, 600
// or 700 models create 750 tables: every model-dependent number comes from the
// owning model, except the 750's own data area of a sent block.
//
// Send: block 0 is the "/HDR1/" header (a file program's from the model's
// file-allocation row, a RAM program's all "0" with its code as table number),
// then data blocks of leading fields ("0000" and the record count, or the RAM
// byte offset and byte count), the last-block mark "01"/"00" and whole records.
// Receive: block 1 is the header, each later block holds 10 characters before
// its records and 3 after them.
//
// The table's constants come from its row of the 750 catalogue (looked up by
// class name, then by its registered parent classes).
class tEcrPrgSharp750 : public TSharpSpecPrg<FindSharp750PrgSpec, tEcrPrgSharp750> {
public:
    // Characters of a sent data block's records: 242, or 392 under a
    // tEcrSharp750RAC1A (and its descendants).
    static constexpr int kDataArea = 242;
    static constexpr int kDataAreaRAC1A = 392;
    // Characters of a received data block that are not records (RAM programs add E).
    static constexpr int kReceivedOverhead = 13;

    tEcrPrgSharp750();

    int GetFirstBlkNo() const override { return 2; }
    int RecsInThisBlock(int bytes, int recSize, int maxRecs) override;
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // GetDfltNumRecs records decoded from an all-"0" image.
    void InitTable(TTable& table) override;

    // True: the file-program header also carries the width of field 20 at 64.
    virtual bool HasExtraFieldWidth() const { return false; }
    // The same question under its other name; a table answering either gets the width.
    virtual bool HasKeyText() const { return false; }

    // The characters of a sent data block available to records under the owning
    // model; a family whose registers take more per block answers its own.
    virtual int DataArea() const;
    // Writes the header block (file or RAM program) and answers its length.
    int WriteHeaderBlock(tEcrBuf& buf);
    // Records a sent block holds: DataArea div the record size, at most
    // MaxRecsInBlk, at least 1.
    int RecsPerSentBlock() const { return RecsInSendArea(*this, DataArea()); }

protected:
    // The send rules of BufFromTbl: WriteHeaderBlock, RecsPerSentBlock records
    // a block, a RAM program's byte offset taking the extra characters.
    TSendBlockRules SendRules();
};

} // namespace ecr
