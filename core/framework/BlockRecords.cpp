/*
 * Cuts a received block into fixed-size records and appends a row for each; with 20-character
 * records the third is decoded from first + 40.
 */
#include "core/framework/BlockRecords.h"

#include "core/framework/EcrPrg.h"
#include "platform/db/DataSet.h"

namespace ecr {

void AppendBlockRecords(tEcrPrg& prg, TDataSet& dataSet, const tEcrBuf& buf, int first) {
    const int recSize = prg.PrgRecSize();
    const int n = prg.RecsInThisBlock(prg.BlkLen - prg.GetBlkAdnlBytes(), recSize, prg.MaxRecsInBlk());
    for (int m = 0; m < n; ++m) {
        dataSet.Append();
        int off = first + m * recSize;
        prg.BufToRec(dataSet, buf, m, off);
        dataSet.Post();
    }
}

} // namespace ecr
