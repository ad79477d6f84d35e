#pragma once
#include "models/sharp700/EcrSharp700.h"

#include <string>

namespace ecr {

// "PLU/UPC" of the 700: the items of register file 17. A record is a fixed part
// of 104 characters (a plain 14-digit item number, one six-digit group) and
// three sections sized by the width slots: prices (slot 3, six characters a
// price), price names (slot 4: one name, or six when the area is more than 32
// characters) and stock (when slot 6 is 16). The record size is the sum of
// the 80 slots, so nothing transfers until a header brought the widths.
class tEcrPrgSharp700PLU : public tEcrPrgSharp700 {
public:
    int GetPrgRecSize() const override;
    // 1000 div PrgRecSize (1000 while the size is 0).
    int MaxRecsInBlk() const override;
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // The fixed part, the prices and the stock for the limits; "Link PLU" holds
    // -1 to 1 (the set bit is received as -1, 1 sets it too).
    const TRecordLayout* HandCodedFields() const override;
    TFieldLimits FieldLimits(const std::string& fieldName) const override;

    // Characters the record's fields take: the fixed part, the price and name
    // areas and the stock; a record size below it is refused (EConvertError).
    int LayoutSize() const;
    void CheckRecordSize(int size) const;

    // Characters of one price name in a name area of `areaChars`.
    static int NameChars(int areaChars) { return areaChars > 32 ? areaChars / 6 : areaChars; }
};

// "PLU/UPC Append": every row of the 700 item table under the append command.
class tEcrPrgSharp700PLUAppend : public tEcrPrgSharp700PLU {
public:
    std::string TableName() const override { return "tEcrPrgSharp700PLU"; }
};

// "Dynamic UPC": the items of register file 50 in the item record.
class tEcrPrgSharp700DynUpc : public tEcrPrgSharp700PLU {
public:
    std::string TableName() const override { return "tEcrPrgSharp700DynUPC"; }
};

// "PLU Menu": a menu number, fifteen item numbers and the menu's text.
class tEcrPrgSharp700PLUMenu : public tEcrPrgSharp700 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// Registers the four 700 item classes with the object stream (no model creates them).
void RegisterSharp700Plu();

} // namespace ecr
