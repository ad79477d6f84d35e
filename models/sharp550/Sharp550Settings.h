#pragma once
// The 550's cashier, S-mode option, inline and clock tables.
#include "models/sharp550/EcrPrgSharp550.h"

namespace ecr {

// The cashier file (file 65): number, drawer, code, stand-alone flag, IRC and
// an eight-character name. The drawer is read from bits 0-1 of its byte and
// written into bits 0-2 (bits 3-7 sent as 0).
class tEcrPrgSharp550CshrPreset : public tEcrPrgSharp550 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// The whole cashier table, sent with the append command.
class tEcrPrgSharp550CshrAppend : public tEcrPrgSharp550CshrPreset {};

// The S-mode settings: four small parameters a record, numbered from 901 over
// the reading. "Param 1" and "Param 3" travel doubled in bits 3-6, "Param 2"
// and "Param 4" in bits 0-3 written after them.
class tEcrPrgSharp550SModeOptions : public tEcrPrgSharp550 {
public:
    static constexpr int kFirstNumber = 901;
    // The setting whose "Param 1" 1 makes the register the master of an inline system.
    static constexpr int kInlineMaster = 902;

    TTableDef TableDefinition() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // The four parameters' bits, for the field limits.
    const TRecordLayout* HandCodedFields() const override;
};

// The register's network setup: this register, the master, and the numbers
// and terminals of up to 16 registers. Received only.
class tEcrPrgSharp550InlinePreset : public tEcrPrgSharp550 {
public:
    static constexpr int kRegisters = 16;

    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // The numbers the record holds, for the field limits.
    const TRecordLayout* HandCodedFields() const override;
};

// Whether programs sent to an inline master go on to the line: kept on the
// workstation only.
class tEcrPrgSharp550InlineBroadcast : public tEcrPrgSharp550 {
public:
    TTableDef TableDefinition() const override;
};

// The register's clock. "Computer" 1 sends the row's date and time, anything
// else the workstation's clock at the moment of sending.
class tEcrPrgSharp550DateTime : public tEcrPrgSharp550 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // One row: the workstation's date and time, "Computer" 0.
    void InitTable(TTable& table) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
};

// 0 Sunday to 6 Saturday.
int Sharp550DayOfWeek(TDateTime value);

} // namespace ecr
