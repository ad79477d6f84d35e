#pragma once
// The 450's register settings: cashiers, current grand totals and Z counters
// (received only), date and time, PBLU code range, PGM 2 access code and the
// scale tares. Each declares its record layout and Paradox table; the
// constants come from the catalogue.
#include "models/sharp450/EcrPrgSharp450.h"

namespace ecr {

class tEcrPrgSharp450Cashier : public tEcrPrgSharp450 {
public:
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
};

// Never sent: its record writes nothing.
class tEcrPrgSharp450CurrentGT : public tEcrPrgSharp450 {
public:
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
};

// Never sent: its record writes nothing.
class tEcrPrgSharp450CurrentZCount : public tEcrPrgSharp450 {
public:
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
};

// "Computer" 1 sends the table's date and time, otherwise the computer's clock
// at the moment of sending. A new table holds one record of the clock.
class tEcrPrgSharp450DateTime : public tEcrPrgSharp450 {
public:
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void InitTable(TTable& table) override;
};

class tEcrPrgSharp450PBLUCode : public tEcrPrgSharp450 {
public:
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
};

class tEcrPrgSharp450PGM2Code : public tEcrPrgSharp450 {
public:
    std::vector<std::string> SecretFields() const override { return {"Secret Code"}; }
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
};

class tEcrPrgSharp450ScaleTare : public tEcrPrgSharp450 {
public:
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
};

// Sunday 0 .. Saturday 6.
int Sharp450DayOfWeek(TDateTime value);

} // namespace ecr
