#pragma once
// The 3300's departments: the whole table, its append and its changes only,
// also created by the 770.
#include "models/sharp3300/EcrPrgSharp3300.h"

#include <string>

namespace ecr {

// The register's file 1: one record a department, 34 characters, the
// descriptor over width slot 4 and the key text over width slot 20 (32 each
// until the register's own widths arrive). A received record is stamped as
// added and modified one minute before the receive, seconds dropped.
class tEcrPrgSharp3300Dept : public tEcrPrgSharp3300 {
public:
    static constexpr int kDescriptorWidth = 4;
    static constexpr int kKeyTextWidth = 20;
    // The department file's receive pattern code (0B000100).
    static constexpr int kReceivePattern = 184549632;

    tEcrPrgSharp3300Dept();

    std::string TableName() const override { return "tEcrPrgSharp3300Dept"; }
    bool HasKeyText() const override { return true; }
    // The PLU append while a keyboard chain runs on a 3300 descriptor, else none.
    TClassRef GetNextSendClass() const override;

    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // The layout's decoding, then the receive stamps.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

// The whole department table sent as an append.
class tEcrPrgSharp3300DeptAppend : public tEcrPrgSharp3300Dept {};

// Sends only the departments modified since the table last went to or came
// from the register: later than this program's last send, the whole table's
// last send and receive, and the last sends of the changes only and append.
class tEcrPrgSharp3300DeptCO : public tEcrPrgSharp3300DeptAppend {
public:
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    // A row must be modified after this to be sent.
    TDateTime ChangedSince() const;

private:
    void FindPrograms();
    bool looked_ = false;
    tEcrPrg* dept_ = nullptr;   // the owning model's, not owned
    tEcrPrg* co_ = nullptr;     // the owning model's, not owned
    tEcrPrg* append_ = nullptr; // the owning model's, not owned
};

} // namespace ecr
