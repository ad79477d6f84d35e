#pragma once
// The 550's link PLU, set PLU, kitchen printer, PRGM 2 code, preset, scale and
// transaction text tables.
#include "models/sharp550/EcrPrgSharp550.h"

namespace ecr {

// A PLU and the five PLUs it brings along.
class tEcrPrgSharp550LinkPLU : public tEcrPrgSharp550 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// A PLU and the ten PLUs of its set.
class tEcrPrgSharp550SetPLU : public tEcrPrgSharp550 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// The kitchen printer presets: the baud rate and four yes/no values as two
// digits each ("01" yes; on receive only 1 reads as yes).
class tEcrPrgSharp550KPPreset : public tEcrPrgSharp550 {
public:
    TTableDef TableDefinition() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // The baud rate's two digits, for the field limits.
    const TRecordLayout* HandCodedFields() const override;
};

// The secret code of the PRGM 2 mode (entered by the user).
class tEcrPrgSharp550PGM2Code : public tEcrPrgSharp550 {
public:
    std::vector<std::string> SecretFields() const override { return {"Code"}; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// System options and mode codes.
class tEcrPrgSharp550Preset1 : public tEcrPrgSharp550 {
public:
    std::vector<std::string> SecretFields() const override { return {"PGM1 Code", "X1Z1 Code", "X2Z2 Code"}; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// The tare weights, numbered from 1 on receive.
class tEcrPrgSharp550ScaleTable : public tEcrPrgSharp550 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

// The transaction texts: a row's eight characters travel as sixteen records
// of one character, so rows may straddle blocks.
class tEcrPrgSharp550TransText : public tEcrPrgSharp550 {
public:
    static constexpr int kRecsPerRow = 16;

    bool KeepRecsTogether() const override { return false; }
    int RealRecSize() const override { return kRecsPerRow; }
    TTableDef TableDefinition() const override;
    // The text as BufFromRec writes it over its records, for its limits.
    const TRecordLayout* HandCodedFields() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // Gathers the characters of a text; only a complete text leaves a row.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;

private:
    tEcrBuf staging_{}; // the current row's text, from character 0
};

} // namespace ecr
