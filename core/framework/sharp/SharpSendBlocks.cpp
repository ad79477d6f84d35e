#include "core/framework/sharp/SharpSendBlocks.h"

#include "core/framework/sharp/EcrPrgSharp.h"
#include "platform/base/Messages.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace ecr {

namespace {

// Records a RAM program's data block may hold so that the head's byte-length
// field can express their bytes (255 in two characters); no limit otherwise.
int RamHeadLimit(const tEcrPrgSharp& prg, const TSendBlockHead& head) {
    const int recSize = prg.PrgRecSize();
    if (!prg.IsRamPrg() || recSize <= 0)
        return std::numeric_limits<int>::max();
    const int chars = head.lengthChars + (head.extraIn == TRamExtraIn::Length ? prg.ExtraBytes() : 0);
    if (chars >= 8)
        return std::numeric_limits<int>::max();
    const std::int64_t maxBytes = (std::int64_t{1} << (4 * chars)) - 1;
    return static_cast<int>(std::max<std::int64_t>(maxBytes * 2 / recSize, 1));
}

} // namespace

int RecsInSendArea(const tEcrPrg& prg, int dataArea) {
    const int recSize = prg.PrgRecSize();
    const int n = recSize > 0 ? dataArea / recSize : 0;
    return std::max(std::min(n, prg.MaxRecsInBlk()), 1);
}

void tEcrPrgSharp::WriteSendBlockHead(tEcrBuf& buf, int blkNo, int records, bool last,
                                      const TSendBlockHead& head, int recsPerBlock) {
    const int recSize = PrgRecSize();
    if (!IsRamPrg()) {
        BinNumToBuf(buf, 0, 4, 0);
        BinNumToBuf(buf, 4, 2, records);
        BinNumToBuf(buf, 6, 2, last ? 1 : 0);
        return;
    }
    const int extra = ExtraBytes();
    const int offsetChars = 4 + (head.extraIn == TRamExtraIn::Offset ? extra : 0);
    const int lengthChars = head.lengthChars + (head.extraIn == TRamExtraIn::Length ? extra : 0);
    const int perBlock = recsPerBlock > 0 ? recsPerBlock : MaxRecsInBlk();
    BinNumToBuf(buf, 0, offsetChars, static_cast<std::int64_t>(blkNo - 2) * perBlock * recSize / 2);
    BinNumToBuf(buf, offsetChars, lengthChars, records * recSize / 2);
    BinNumToBuf(buf, offsetChars + lengthChars, 2, last ? 1 : 0);
}

void tEcrPrgSharp::SendTableBlock(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet,
                                  const TSendBlockRules& rules) {
    if (blkNo == 0)
        blkLen = rules.writeHeader(buf);
    if (AdvanceToData(blkNo, blkLen, dataSet))
        SendDataBlock(buf, blkNo, blkLen, dataSet, rules);
}

bool tEcrPrgSharp::AdvanceToData(int& blkNo, int& blkLen, TDataSet& dataSet) {
    if (blkNo < GetFirstBlkNo() - 1) {
        ++blkNo;
        return false;
    }
    if (blkNo == GetFirstBlkNo() - 1)
        dataSet.First();
    if (dataSet.Eof()) {
        blkLen = 0;
        return false;
    }
    return true;
}

void tEcrPrgSharp::SendDataBlock(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet,
                                 const TSendBlockRules& rules, const std::function<bool(TDataSet&)>& wanted) {
    const int recSize = PrgRecSize();
    const int start = 8 + ExtraBytes();
    // A RAM program's block never holds more bytes than its head can tell; a
    // block lowered so holds that many records, and the offsets count them.
    const int wantedCapacity = rules.capacity();
    const int capacity = std::min(wantedCapacity, RamHeadLimit(*this, rules.head));
    const int offsetRecs = capacity < wantedCapacity ? capacity : 0;
    if (rules.clearBuffer)
        buf.fill('0');
    try {
        int k = 0;
        while (!dataSet.Eof() && k < capacity) {
            if (!wanted || wanted(dataSet)) {
                int off = start + k * recSize;
                if (rules.checkRange && off + recSize > kEcrBufSize)
                    throw ERangeError("Record " + std::to_string(k + 1) + " runs past the block");
                BufFromRec(buf, dataSet, k, off);
                ++k;
            }
            dataSet.Next();
        }
        ++blkNo;
        WriteSendBlockHead(buf, blkNo, k, dataSet.Eof(), rules.head, offsetRecs);
        blkLen = start + k * recSize;
    } catch (const std::exception&) {
        ShowMessage(rules.abortMessage);
        AbortSend();
        blkLen = 0;
    }
}

} // namespace ecr
