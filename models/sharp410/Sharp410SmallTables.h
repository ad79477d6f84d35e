#pragma once
// The smaller Sharp 410 tables and their 420 twins: link PLUs, mix and match,
// the PBLU code format, the PGM 2 secret code, the date and time, the stack
// report, the tax table, the scale tares, set PLUs, the slip logo text and the
// transaction texts. A record that is only fields is a record layout; the
// classes add what a layout cannot say.
#include "models/sharp410/EcrPrgSharp410.h"

namespace ecr {

// A table whose whole shape is its Paradox definition and its record layout.
class tEcrPrgSharp410Simple : public tEcrPrgSharp410 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// Link PLUs: a PLU and the five PLUs its sale also rings up.
class tEcrPrgSharp410LinkPLU : public tEcrPrgSharp410Simple {};
class tEcrPrgSharp420LinkPLU : public tEcrPrgSharp410LinkPLU {};
// Mix and match tables; the record follows the field widths.
class tEcrPrgSharp410MixMatch : public tEcrPrgSharp410Simple {};
class tEcrPrgSharp420MixMatch : public tEcrPrgSharp410MixMatch {};
// The range of PBLU codes and the code in use (one row).
class tEcrPrgSharp410PBLUCode : public tEcrPrgSharp410Simple {};
class tEcrPrgSharp420PBLUCode : public tEcrPrgSharp410PBLUCode {};
// The register's PGM 2 access code, as the operator or the register gave it (one row).
class tEcrPrgSharp410PGM2Code : public tEcrPrgSharp410Simple {
public:
    std::vector<std::string> SecretFields() const override { return {"Secret Code"}; }
};
class tEcrPrgSharp420PGM2Code : public tEcrPrgSharp410PGM2Code {};
// Nine preset tare weights in hundredths (one row).
class tEcrPrgSharp410ScaleTare : public tEcrPrgSharp410Simple {};
class tEcrPrgSharp420ScaleTare : public tEcrPrgSharp410ScaleTare {};
// A set PLU and up to ten tied PLUs.
class tEcrPrgSharp410SetPLU : public tEcrPrgSharp410Simple {};
class tEcrPrgSharp420SetPLU : public tEcrPrgSharp410SetPLU {};
// Three lines of slip text; a short line ends in code-0 bytes (one row).
class tEcrPrgSharp410SlipText : public tEcrPrgSharp410Simple {
public:
    bool PadsTextWithBlanks() const override { return false; }
};
class tEcrPrgSharp420SlipText : public tEcrPrgSharp410SlipText {};

// Transaction texts: a label code and an 8-character text; "Number" is the
// text's position in the register's file.
class tEcrPrgSharp410TransactionText : public tEcrPrgSharp410Simple {
public:
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};
class tEcrPrgSharp420TransactionText : public tEcrPrgSharp410TransactionText {};

// The register clock (one row). "Computer" 1 sends the stored date and time,
// anything else the workstation's clock at the moment of sending.
class tEcrPrgSharp410DateTime : public tEcrPrgSharp410Simple {
public:
    void InitTable(TTable& table) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
};
class tEcrPrgSharp420DateTime : public tEcrPrgSharp410DateTime {};
// Sunday 0 ... Saturday 6.
int Sharp410DayOfWeek(TDateTime value);

// The stack report program: the record's 142 characters kept as they are in
// one bytes column; its editor decodes them.
class tEcrPrgSharp410StackReport : public tEcrPrgSharp410 {
public:
    static constexpr int kRecordChars = 142;
    TTableDef TableDefinition() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};
class tEcrPrgSharp420StackReport : public tEcrPrgSharp410StackReport {};

// The tax table: one record a tax. The register keeps the steps between
// consecutive break amounts (two digits for type 2, four for type 3, ended by
// F characters); the table keeps the amounts.
class tEcrPrgSharp410TaxTable : public tEcrPrgSharp410 {
public:
    static constexpr int kPitches = 73;
    TTableDef TableDefinition() const override;
    // Type, rate, cycle, lower limit and initial tax.
    const TRecordLayout* RecordLayout() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // A pitch holds a step the row's type writes above the pitch before it
    // (the lower limit for the first), or 0, which ends the list.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    TFieldLimits RowFieldLimits(const std::string& fieldName, const TDataSet& row) const override;
};
class tEcrPrgSharp420TaxTable : public tEcrPrgSharp410TaxTable {};

} // namespace ecr
