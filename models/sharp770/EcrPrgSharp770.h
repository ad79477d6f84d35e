#pragma once
#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"
#include "core/framework/sharp/SharpPrgCatalogue.h"
#include "models/sharp770/Sharp770Catalogue.h"

#include <string>

namespace ecr {

// The base of every Sharp 770 programming table but the file-allocation table.
//
// Send: block 0 is the "/HDR1/" header (a file program's from the model's
// file-allocation row, a RAM program's all "0" with its code as table number),
// then data blocks: a file's "0000", the record count and the last-block mark;
// a RAM file's byte offset, byte count and the mark; then whole records, at
// most 992 div the record size and MaxRecsInBlk a block.
// Receive: block 1 is the header (all 48 widths), each later block holds 10
// characters (12 for a RAM file) before its records and 3 after them.
//
// The table's constants come from its row of the 770 catalogue, looked up by
// class name, then by its registered parent classes.
class tEcrPrgSharp770 : public TSharpSpecPrg<FindSharp770PrgSpec, tEcrPrgSharp770> {
public:
    // Characters a send block offers to records (the 770's BlkMaxBytes).
    static constexpr int kDataArea = 992;
    // Characters of a received data block that are not records (RAM files add 2).
    static constexpr int kReceivedOverhead = 13;

    tEcrPrgSharp770();

    int GetFirstBlkNo() const override { return 2; }
    int RecsInThisBlock(int bytes, int recSize, int maxRecs) override;
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // GetDfltNumRecs records decoded from an all-"0" image.
    void InitTable(TTable& table) override;

    // True: a file's header block also carries width slot 20 at 64.
    virtual bool HasExtraFieldWidth() const { return false; }

    // Records a send block holds: 992 div the record size, at most MaxRecsInBlk,
    // at least 1 (a record too long for the area travels alone).
    int SendCapacity() const;
    // Fills the header values for a download (widths 0..6 from the file's
    // allocation row, 7..47 cleared; first and last block 1) and writes the
    // "/HDR1/" block; answers its length.
    int WriteHeaderBlock(tEcrBuf& buf);
    // A RAM program's byte offset and byte count take 4 characters each.
    static constexpr TSendBlockHead kSendHead{.lengthChars = 4, .extraIn = TRamExtraIn::Neither};
    // The send rules of BufFromTbl: WriteHeaderBlock, SendCapacity records a
    // block, kSendHead.
    TSendBlockRules SendRules();
    // Where a data block's first record starts in a receive (10, 12 for a RAM file).
    int ReceivedRecordsStart() const { return 10 + ExtraBytes(); }

    // The widths a send loads (FillHeader770); false without a row for the file.
    bool LoadAllocatedWidths() override;

private:
    void FillHeader770();
};

// The 770's file-allocation table: the framework's, under the 770's class name.
class tEcrPrgSharp770FileAlloc : public tEcrPrgSharpFileAlloc {};

} // namespace ecr
