#pragma once
// The 550's department tables: whole, append, changes only, and the RAC1F record.
#include "models/sharp550/EcrPrgSharp550.h"

#include <memory>

namespace ecr {

class TTable;

// The register's department file (file 1). The record is laid out by the file
// allocation: while sending, the sum of width slots 0 to 7, else 0 to 15; the
// descriptor takes width slot 4.
class tEcrPrgSharp550Dept : public tEcrPrgSharp550 {
public:
    static constexpr int kNameSlot = 4;
    // Before the allocation is known: a descriptor of the 16 characters the table keeps.
    TFieldWidths WidestFieldWidths() const override { return TextSlotWidths(kNameSlot, 16); }

    int GetPrgRecSize() const override;
    TTableDef TableDefinition() const override;
    // The fixed fields and the descriptor (offsets 0 to 22 + slot 4).
    const TRecordLayout* RecordLayout() const override;
    // The record padded with "0" to the record size.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // The record, then the receive stamps (one minute before now, seconds dropped).
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;

    // The stamp of a received row: `now` less one minute, seconds and milliseconds zero.
    static TDateTime ReceiveStamp(TDateTime now);
};

// The whole department table, sent with the append command.
class tEcrPrgSharp550DeptAppend : public tEcrPrgSharp550Dept {};

// Sends only the rows modified after the last department send, append, changes-only
// send and receive.
class tEcrPrgSharp550DeptCO : public tEcrPrgSharp550DeptAppend {
public:
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    // A row must be modified after this to be sent.
    TDateTime ChangedSince() const;

private:
    void LookUpCompanions();
    bool looked_ = false;
    tEcrPrg* dept_ = nullptr;   // the model's, not owned
    tEcrPrg* co_ = nullptr;     // the model's, not owned
    tEcrPrg* append_ = nullptr; // the model's, not owned
};

// The department record of the RAC1F ROM: the descriptor followed by zeros up
// to slot 4 + 112 characters. Created by no ROM version's list.
class tEcrPrgSharp550DeptRAC1F : public tEcrPrgSharp550Dept {
public:
    int GetPrgRecSize() const override;
};

} // namespace ecr
