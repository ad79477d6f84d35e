#pragma once
#include "models/sharp600/Sharp600TablesCatalogue.h"

namespace ecr {

// Small tables of codes, texts and links; each a layout and a Paradox table.

// "GLU Table": start and end code (a RAM file); the further fields stay in Paradox.
class tEcrPrgSharp600GLUCode : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "KP Message": kitchen-printer messages.
class tEcrPrgSharp600KPMessage : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Link PLU Table": five linked PLUs; the record grows by width slot 10.
class tEcrPrgSharp600LnkPLUTbl : public tEcrPrgSharp600Listed {
public:
    int GetPrgRecSize() const override { return 72 + WidthSlots()[10]; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Logo Text": receipt logo lines of 30 characters.
class tEcrPrgSharp600LogoText : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Mix and Match Table".
class tEcrPrgSharp600MixandMtchTbl : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Negative #": customer numbers with an inhibit code.
class tEcrPrgSharp600Negative : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Positive #": customer numbers.
class tEcrPrgSharp600Positive : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "PLU Menu": fifteen entries of a kind (0 INHIBIT, 1 MENU, 2 PLU; MENU travels
// as the code FC) and a number, and a text.
class tEcrPrgSharp600PLUMenu : public tEcrPrgSharp600Listed {
public:
    static constexpr int kEntries = 15;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    const TRecordLayout* HandCodedFields() const override;
    // The entries' numbers by their digits, their kinds 0 to 2.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
};

} // namespace ecr
