#include "models/sharp3300/EcrPrgSharp3300.h"

#include "core/framework/sharp/EcrSharp.h"
#include "models/sharp750/EcrPrgSharp750.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <algorithm>

namespace ecr {

int tEcrPrgSharp3300::RecsPerSentBlock() const {
    const int recSize = PrgRecSize();
    int perBlock = recSize > 0 ? DataArea() / recSize : 0;
    perBlock = std::min(perBlock, MaxRecsInBlk());
    // A record longer than the data area travels one a block, so that a block
    // never runs past the buffer.
    return std::max(perBlock, 1);
}

void tEcrPrgSharp3300::DataBlock(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet,
                                 const std::function<bool(TDataSet&)>& wanted) {
    const int extra = ExtraBytes();
    const int recSize = PrgRecSize();
    const int perBlock = RecsPerSentBlock();
    int length = 8 + extra;
    try {
        int k = 0;
        while (!dataSet.Eof() && k < perBlock) {
            if (!wanted || wanted(dataSet)) {
                int off = length + k * recSize;
                BufFromRec(buf, dataSet, k, off);
                ++k;
            }
            dataSet.Next();
        }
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

} // namespace ecr
