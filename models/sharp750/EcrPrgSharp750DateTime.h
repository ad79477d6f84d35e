#pragma once
#include "models/sharp750/EcrPrgSharp750.h"

namespace ecr {

// "Date Time": the register's clock, one record. A send writes the
// workstation's clock at the moment of encoding unless "Computer" is 1, when it
// writes the table's own date and time.
class tEcrPrgSharp750DateTime : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // One record from the workstation's clock, "Computer" 0.
    void InitTable(TTable& table) override;
};

// The day of the week of a date, 0 for Sunday to 6 for Saturday.
int SundayBasedDayOfWeek(TDateTime value);

// "Inline Preset": the register's inline setup (terminal numbers, master and
// backup master, the machine numbers of up to 16 registers), only received.
class tEcrPrgSharp750InlinePreset : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // Register numbers are kept as six-digit texts ("001234").
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // The table is never sent: nothing is written.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // One record: the three terminal numbers 0, everything else empty.
    void InitTable(TTable& table) override;
};

} // namespace ecr
