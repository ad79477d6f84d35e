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

void tEcrPrgSharp750::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    if (blkNo == 0)
        blkLen = WriteHeaderBlock(buf);
    if (GetFirstBlkNo() - 1 > blkNo) {
        ++blkNo;
        return;
    }
    if (blkNo == GetFirstBlkNo() - 1)
        dataSet.First();
    if (dataSet.Eof()) {
        blkLen = 0;
        return;
    }
    const int extra = ExtraBytes();
    const int recSize = PrgRecSize();
    int length = 8 + extra;
    int perBlock = recSize > 0 ? DataArea() / recSize : 0;
    perBlock = std::min(perBlock, MaxRecsInBlk());
    // A record longer than the data area travels one a block, so that a block
    // never runs past the buffer.
    if (perBlock <= 0)
        perBlock = 1;
    try {
        int k = 0;
        do {
            int off = length + k * recSize;
            BufFromRec(buf, dataSet, k, off);
            ++k;
            dataSet.Next();
        } while (!dataSet.Eof() && k != perBlock);
        ++blkNo;
        const int bytes = k * recSize / 2;
        if (!IsRamPrg()) {
            BinNumToBuf(buf, 0, 4, 0);
            BinNumToBuf(buf, 4, 2, k);
        } else {
            const int j = blkNo - 2;
            BinNumToBuf(buf, 0, extra + 4, static_cast<int64_t>(j) * MaxRecsInBlk() * recSize / 2);
            BinNumToBuf(buf, extra + 4, 2, bytes);
        }
        BinNumToBuf(buf, extra + 6, 2, dataSet.Eof() ? 1 : 0);
        length += k * recSize;
    } catch (const std::exception&) {
        ShowMessage(kConvertAbortMessage);
        AbortSend();
        blkLen = 0;
        return;
    }
    blkLen = length;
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
