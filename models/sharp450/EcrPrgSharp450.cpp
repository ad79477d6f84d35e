/*
 * Turns a programming table into register blocks and received blocks back into rows. BufFromTbl
 * hands the shared block writer two callbacks, one that builds the header and one that tells how
 * many records fit. BufToTbl takes the header from block 1 and appends one row per record of the
 * later blocks. Both directions keep the header values in the object's own TSharpFileHeader part,
 * so a header sent or received overwrites the values held before.
 */
#include "models/sharp450/EcrPrgSharp450.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/EcrSharp.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <cstdio>

namespace ecr {

int tEcrPrgSharp450::MaxRecsInBlk() const {
    // The zero check avoids a division by zero; a record size of 56 gives 17 records.
    const int size = PrgRecSize();
    return size > 0 ? 1000 / size : 0;
}

void tEcrPrgSharp450::LoadFileHeader() {
    const tEcrSharp& model = SharpOwner(*this);
    if (!fileAlloc_)
        fileAlloc_ = model.FindPrgByClass(model.GetFileAllocPrgName());
    // Cleared first, so that no widths of an earlier header survive when the allocation table has
    // no row for this code.
    FieldWidth.fill(0);
    if (fileAlloc_ && fileAlloc_ != this) {
        // Another user of the same table may have closed it since the last header.
        TTable& t = fileAlloc_->OpenPrgTable();
        if (t.Locate("File Number", {static_cast<int>(PrgCode())})) {
            auto shortOf = [&](const char* name) {
                return static_cast<std::int16_t>(t.FieldByName(name).AsInteger());
            };
            FileNumber = shortOf("File Number");
            TableNumber = shortOf("Table Number");
            Records = shortOf("Records");
            FirstBlock = shortOf("First Block");
            MaxBlock = shortOf("Max Block");
            for (int k = 0; k < kHeaderWidths; ++k) {
                char name[16];
                std::snprintf(name, sizeof name, "Field %02d", k);
                // The allocation row holds half the width kept here: a stored 5 becomes 10.
                // ReadHeaderBlock doubles in the same way.
                FieldWidth[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(2 * shortOf(name));
            }
        }
    }
    // These replace the range just read, so a sent header gives blocks 1 to 1 whatever the row
    // holds.
    FirstBlock = 1;
    MaxBlock = 1;
}

int tEcrPrgSharp450::WriteHeaderBlock(tEcrBuf& buf) {
    if (IsRamPrg()) {
        // The reference limits the reset to the header part; the rest of the program object keeps
        // its state.
        TSharpFileHeader& header = *this;
        header = TSharpFileHeader{};
        TableNumber = PrgCode();
    } else {
        LoadFileHeader();
    }
    return WriteHdr1Block(buf, kHeaderChars, PrgCode(), *this, kHeaderWidths, false, Codecs());
}

void tEcrPrgSharp450::ReadHeaderBlock(const tEcrBuf& buf, int blockLen) {
    // 26 characters before the widths and 16 widths of 2 make 58.
    constexpr int kNeeded = 26 + 2 * kHeaderWidths;
    if (blockLen < kNeeded || blockLen > kEcrBufSize)
        throw ERecMismatch("Header block too short, got: " + std::to_string(blockLen) +
                           "\r  expecting: " + std::to_string(kNeeded));
    auto shortAt = [&](int off, int len) { return static_cast<std::int16_t>(BinNumFromBuf(buf, off, len)); };
    TSharpFileHeader h;
    h.FileNumber = shortAt(8, 2);
    h.TableNumber = shortAt(10, 2);
    h.Records = shortAt(12, 4);
    h.FirstBlock = shortAt(22, 2);
    h.MaxBlock = shortAt(24, 2);
    for (int k = 0; k < kHeaderWidths; ++k)
        h.FieldWidth[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(2 * shortAt(26 + 2 * k, 2));
    // Stored only after every field is decoded, so an exception on the way leaves the previous
    // header whole.
    static_cast<TSharpFileHeader&>(*this) = h;
    SetWidthsKnown(true);
}

int tEcrPrgSharp450::FinishDataBlock(tEcrBuf& buf, int blkNo, int records, bool last) {
    WriteSendBlockHead(buf, blkNo, records, last, kSendHead);
    return DataHeaderChars() + records * PrgRecSize();
}

void tEcrPrgSharp450::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    // MaxRecsInBlk alone: a table whose record size is 0 sends blocks without records.
    SendTableBlock(buf, blkNo, blkLen, dataSet,
                   {.writeHeader = [this](tEcrBuf& b) { return WriteHeaderBlock(b); },
                    .capacity = [this] { return MaxRecsInBlk(); },
                    .head = kSendHead,
                    .clearBuffer = true});
}

void tEcrPrgSharp450::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        ReadHeaderBlock(buf, BlkLen);
        return;
    }
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    const int extra = ExtraBytes();
    const int recSize = PrgRecSize();
    const int n = tEcrFnct::RecsInThisBlock(BlkLen - kReceivedOverhead - extra, recSize, MaxRecsInBlk());
    for (int i = 0; i < n; ++i) {
        dataSet.Append();
        try {
            // The start is computed anew for each record, so it doesn't depend on where BufToRec
            // leaves `off`: with size 20 and no extra characters, record 2 starts at 50.
            int off = 10 + extra + i * recSize;
            BufToRec(dataSet, buf, i, off);
            dataSet.Post();
        } catch (...) {
            // Drops only the unfinished row; rows posted earlier from this block stay.
            dataSet.Cancel();
            throw;
        }
    }
}

} // namespace ecr
