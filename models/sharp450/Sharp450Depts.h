#pragma once
// The 450's department tables: the whole table, its Append send and its
// Changes-only send, and the Changes-only pattern the PLU and UPC/EAN tables follow.
#include "models/sharp450/EcrPrgSharp450.h"

#include <functional>

namespace ecr {

// "Department": one record of file 1; the descriptor is as wide as field
// width 4 and the widths 5 to 15 follow it unread. Received rows are stamped
// one minute before the receive, so a Changes-only send right after it sends none.
class tEcrPrgSharp450Dept : public tEcrPrgSharp450 {
public:
    // 22 + width 4 + widths 5 to 15.
    int GetPrgRecSize() const override;
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // Before the allocation is known: the widest descriptor, Sharp450WidestItemWidths.
    TFieldWidths WidestFieldWidths() const override;
};

// "Dept Append": the department table sent whole in the append mode.
class tEcrPrgSharp450DeptAppend : public tEcrPrgSharp450Dept {
public:
    std::string TableName() const override { return "tEcrPrgSharp450Dept"; }
};

// "Dept. Changes Only": the rows changed since the last transfer.
class tEcrPrgSharp450DeptCO : public tEcrPrgSharp450DeptAppend {
public:
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;

private:
    tEcrPrg* table_ = nullptr;
    tEcrPrg* changesOnly_ = nullptr;
    tEcrPrg* append_ = nullptr;
};

// The widths an item file (department, PLU, UPC/EAN) is limited by before the
// register's allocation of it is known: a descriptor (field width 4) of the 16
// characters the table keeps.
inline TFieldWidths Sharp450WidestItemWidths() {
    return TextSlotWidths(4, 16);
}

// The stamp a received row carries: now cut to the minute, less one minute.
TDateTime Sharp450ReceivedStamp(TDateTime now);

// The model's programs a Changes-only send compares a row's "DtModified" with.
struct TSharp450ChangeRefs {
    const tEcrPrg* sent = nullptr;        // the object being sent
    const tEcrPrg* table = nullptr;       // the whole table's program
    const tEcrPrg* changesOnly = nullptr; // its Changes-only program
    const tEcrPrg* append = nullptr;      // its Append program
};
// Whether a row stamped `modified` changed after every transfer of the refs
// (an absent program drops out).
bool Sharp450RowChanged(TDateTime modified, const TSharp450ChangeRefs& refs);

// One data block of a Changes-only send from the current row on: the changed
// rows (and those `alsoSend` accepts), at most 992 div PrgRecSize and
// MaxRecsInBlk. The header and the stepping over it are the caller's.
void Sharp450ChangesOnlyBlock(tEcrPrgSharp450& prg, const TSharp450ChangeRefs& refs, tEcrBuf& buf, int& blkNo,
                              int& blkLen, TDataSet& dataSet,
                              const std::function<bool(TDataSet&)>& alsoSend = {});

} // namespace ecr
