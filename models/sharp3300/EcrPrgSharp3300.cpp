/*
 * Forwards a row-skipping data-block send to SendDataBlock, adding this table's SendRules to the
 * caller's arguments.
 */
#include "models/sharp3300/EcrPrgSharp3300.h"

namespace ecr {

void tEcrPrgSharp3300::DataBlock(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet,
                                 const std::function<bool(TDataSet&)>& wanted) {
    SendDataBlock(buf, blkNo, blkLen, dataSet, SendRules(), wanted);
}

} // namespace ecr
