/*
 * Moves the records of a 770 programming table to and from transmission blocks and can fill a
 * table with default records. A send goes through SendTableBlock, which calls back for the header
 * block and the capacity; a receive reads the header from block 1 and appends records from the
 * later blocks. InitTable reuses the receive path by feeding it blocks made up of "0" characters.
 * BlkCnt and BlkLen steer the decoding, so they must be set before BufToTbl runs.
 */
#include "models/sharp770/EcrPrgSharp770.h"

#include "core/framework/BlockRecords.h"
#include "core/framework/sharp/EcrSharp.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cstdio>

namespace ecr {

tEcrPrgSharp770::tEcrPrgSharp770() {
    Opts[9] = 0; // no receive pattern code
}

int tEcrPrgSharp770::SendCapacity() const {
    return RecsInSendArea(*this, kDataArea);
}

int tEcrPrgSharp770::RecsInThisBlock(int bytes, int recSize, int maxRecs) {
    // The characters around the records are taken off first, so a file block of 813 characters
    // leaves 800 for the base's count.
    return tEcrPrgSharp::RecsInThisBlock(bytes - kReceivedOverhead - ExtraBytes(), recSize, maxRecs);
}

void tEcrPrgSharp770::FillHeader770() {
    if (IsRamPrg()) {
        TSharpFileHeader& header = *this;
        header = DownloadHeader(PrgCode(), header);
        return;
    }
    const tEcrSharp& model = SharpOwner(*this);
    tEcrPrg* fileAlloc = model.FindPrgByClass(model.GetFileAllocPrgName());
    if (fileAlloc && fileAlloc != this) {
        TTable& t = fileAlloc->OpenPrgTable();
        // Without a row for this file, the numbers and widths keep the values they had; only the
        // two block numbers below are set.
        if (t.Locate("File Number", {static_cast<int>(PrgCode())})) {
            auto shortOf = [&](const char* name) {
                return static_cast<std::int16_t>(t.FieldByName(name).AsInteger());
            };
            FileNumber = shortOf("File Number");
            TableNumber = shortOf("Table Number");
            Records = shortOf("Records");
            FieldWidth.fill(0);
            for (int k = 0; k < 7; ++k) {
                char name[16];
                std::snprintf(name, sizeof name, "Field %02d", k);
                // The table's widths are doubled on the way into the header: a "Field 03" of 4
                // becomes 8 in slot 3.
                FieldWidth[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(2 * shortOf(name));
            }
            SetWidthsKnown(true);
        }
    }
    FirstBlock = 1;
    MaxBlock = 1;
}

bool tEcrPrgSharp770::LoadAllocatedWidths() {
    FillHeader770();
    return WidthsKnown();
}

int tEcrPrgSharp770::WriteHeaderBlock(tEcrBuf& buf) {
    FillHeader770();
    return WriteHdr1Block(buf, SharpOwner(*this).GetNumOfHeaderBytes(), PrgCode(), *this, 7,
                          !IsRamPrg() && HasExtraFieldWidth(), Codecs());
}

TSendBlockRules tEcrPrgSharp770::SendRules() {
    // The callbacks hold this object's pointer, so the rules must not outlive it.
    return {.writeHeader = [this](tEcrBuf& b) { return WriteHeaderBlock(b); },
            .capacity = [this] { return SendCapacity(); },
            .head = kSendHead};
}

void tEcrPrgSharp770::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    SendTableBlock(buf, blkNo, blkLen, dataSet, SendRules());
}

void tEcrPrgSharp770::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1)
        ReadReceivedHeader(buf, BlkLen);
    // Block 1 also ends here, after its header has been read, because data starts at block 2.
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    AppendBlockRecords(*this, dataSet, buf, ReceivedRecordsStart());
}

void tEcrPrgSharp770::InitTable(TTable& table) {
    const int32_t keptLen = BlkLen;
    BlkCnt = GetFirstBlkNo(); // no header is read
    const int total = GetDfltNumRecs();
    TDatabase& db = table.Database();
    // Inside a caller's transaction nothing is committed or rolled back here; that stays with the
    // caller.
    const bool ownTransaction = !db.InTransaction();
    if (ownTransaction)
        db.StartTransaction();
    try {
        tEcrBuf buf{};
        for (int made = 0; made < total;) {
            const int recSize = PrgRecSize();
            const int n = std::min(MaxRecsInBlk(), total - made);
            // A record size or count of zero would never advance the loop.
            if (recSize <= 0 || n <= 0)
                break; // nothing to decode
            // Builds the length the receive side expects for n records, so its overhead must match
            // what RecsInThisBlock subtracts.
            BlkLen = n * recSize + GetBlkAdnlBytes() + kReceivedOverhead + ExtraBytes();
            std::fill(buf.begin(), buf.begin() + std::min<int>(BlkLen, kEcrBufSize), '0');
            BufToTbl(table, buf);
            ++BlkCnt;
            made += n;
        }
        if (ownTransaction)
            db.Commit();
    } catch (...) {
        if (ownTransaction)
            db.Rollback();
        BlkLen = keptLen;
        throw;
    }
    BlkLen = keptLen;
}

} // namespace ecr
