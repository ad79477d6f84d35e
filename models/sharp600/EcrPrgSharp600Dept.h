#pragma once
#include "models/sharp600/Sharp600TablesCatalogue.h"

namespace ecr {

// "Department": register file 1, a fixed part of 38 characters and the
// description over width slot 4 (32 characters until a header says otherwise).
// Received rows are stamped a minute before now.
class tEcrPrgSharp600Dept : public tEcrPrgSharp600Listed {
public:
    tEcrPrgSharp600Dept();
    int GetPrgRecSize() const override;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

// "Dept Append": the department file under the append command.
class tEcrPrgSharp600DeptAppend : public tEcrPrgSharp600Dept {
public:
    std::string TableName() const override { return "tEcrPrgSharp600Dept"; }
};

// "Dept. Changes Only": the rows whose "DtModified" is later than the last
// sends of the three department programs and the last receive of "Department".
class tEcrPrgSharp600DeptCO : public tEcrPrgSharp600DeptAppend {
public:
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    // Whether the row counts as changed.
    bool Changed(TDataSet& dataSet) const;
};

} // namespace ecr
