#pragma once
// The 750's PLU list tables: condiment, linked PLU, set PLU, mix-and-match,
// PLU menu and auto-key tables. Each declares its record image and its Paradox
// table; the constants come from its row of the 750 catalogue.
#include "models/sharp750/EcrPrgSharp750.h"

#include <string>

namespace ecr {

// 51 PLUs and the number of the table that follows.
class tEcrPrgSharp750CondTbl : public tEcrPrgSharp750 {
public:
    static constexpr int kPluCount = 51;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

class tEcrPrgSharp750LnkPLUTbl : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

class tEcrPrgSharp750SetPLUtbl : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// A base quantity and a price in hundredths; two unused five-digit fields.
class tEcrPrgSharp750MixandMtchTbl : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// A title and 30 PLUs. The title travels over FieldWidth[4] characters (the
// register's field 4 doubled): until a header has been loaded it does not
// travel at all and the record is 182 characters.
class tEcrPrgSharp750PLUMenu : public tEcrPrgSharp750 {
public:
    static constexpr int kTitleSlot = 4;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // Before the allocation is known: a title of the 16 characters the table keeps.
    TFieldWidths WidestFieldWidths() const override;
    // A send before the allocation is known is refused: the register's records
    // would not be 182 characters unless its titles have no width.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
};

// 25 key codes in hexadecimal; no key (0) travels as FFFF, and FFFF comes
// back as 0.
class tEcrPrgSharp750AutoKey : public tEcrPrgSharp750 {
public:
    static constexpr int kKeyCount = 25;
    static constexpr int kNoKey = 0xFFFF;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

// "PLU 01" .. "PLU 51": the word, a blank and n with a leading zero below 10.
std::string CondPluFieldName(int n);
// "SKSN 01" .. "SKSN 25".
std::string AutoKeyFieldName(int n);

} // namespace ecr
