#include "models/sharp750/EcrPrgSharp750.h"

#include "core/framework/BlockRecords.h"
#include "core/framework/sharp/EcrSharp.h"
#include "models/sharp750/EcrSharp750.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <algorithm>

namespace ecr {

tEcrPrgSharp750::tEcrPrgSharp750() {
    Opts[9] = 0; // no receive pattern code
}

int tEcrPrgSharp750::DataArea() const {
    return dynamic_cast<const tEcrSharp750RAC1A*>(Owner()) ? kDataAreaRAC1A : kDataArea;
}

int tEcrPrgSharp750::RecsInThisBlock(int bytes, int recSize, int maxRecs) {
    return tEcrPrgSharp::RecsInThisBlock(bytes - kReceivedOverhead - ExtraBytes(), recSize, maxRecs);
}

int tEcrPrgSharp750::WriteHeaderBlock(tEcrBuf& buf) {
    // A RAM program's header takes nothing from the file-allocation table.
    return WriteDownloadHeader(buf, 7, !IsRamPrg() && (HasKeyText() || HasExtraFieldWidth()));
}

TSendBlockRules tEcrPrgSharp750::SendRules() {
    // A record longer than the data area travels one a block, so that a block
    // never runs past the buffer.
    return {.writeHeader = [this](tEcrBuf& b) { return WriteHeaderBlock(b); },
            .capacity = [this] { return RecsPerSentBlock(); },
            .head = {.lengthChars = 2, .extraIn = TRamExtraIn::Offset}};
}

void tEcrPrgSharp750::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    SendTableBlock(buf, blkNo, blkLen, dataSet, SendRules());
}

void tEcrPrgSharp750::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    if (BlkCnt == 1)
        ReadReceivedHeader(buf, BlkLen);
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    AppendBlockRecords(*this, dataSet, buf, 10 + ExtraBytes());
}

void tEcrPrgSharp750::InitTable(TTable& table) {
    const int32_t keptLen = BlkLen;
    BlkCnt = GetFirstBlkNo(); // no header is read
    const int total = GetDfltNumRecs();
    const int first = 10 + ExtraBytes();
    tEcrBuf buf{};
    // The blank records are written in one transaction, as every bulk write.
    TDatabase& db = table.Database();
    const bool ownTransaction = !db.InTransaction();
    if (ownTransaction)
        db.StartTransaction();
    try {
        for (int made = 0; made < total;) {
            const int recSize = PrgRecSize();
            const int n = std::min(MaxRecsInBlk(), total - made);
            if (recSize <= 0)
                break; // nothing to decode
            if (n <= 0) {
                // A record too long for a block: its blank rows are decoded one by one.
                buf.fill('0');
                table.Append();
                int off = first;
                BufToRec(table, buf, 0, off);
                table.Post();
                ++made;
                ++BlkCnt;
                continue;
            }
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
