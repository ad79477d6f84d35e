#pragma once
#include "core/framework/EcrFnct.h"

namespace ecr {

class tEcrPrg;
class TDataSet;

// Appends each whole record of the received block (BlkLen characters less the
// program's additional bytes) from character First, decoded by BufToRec.
void AppendBlockRecords(tEcrPrg& prg, TDataSet& dataSet, const tEcrBuf& buf, int first);

} // namespace ecr
