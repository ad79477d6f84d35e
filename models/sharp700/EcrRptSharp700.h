#pragma once
#include "models/sharp700/EcrSharp700.h"

#include <string>

namespace ecr {

class TTable;

// "PLU/UPC" of the 700 (report 17): one row an item with its six-digit number,
// its description (unless the register keeps a name per price level), the
// amount and the quantity, all at level 1. The record is FieldWidths[4] + 32
// characters. Printed by the 600 PLU printout. No model creates it: it comes
// back only from stored objects that name it.
class tEcrRptSharp700Plu : public tEcrRptSharp700 {
public:
    tEcrRptSharp700Plu();

    uint8_t RptCode() const override { return 17; }
    std::string GetRptName() const override { return "PLU/UPC"; }
    std::string GetRjeCode() const override { return "20"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp600PLU"; }
    // "010000000000" when the model's file-allocation row 17 gives "Field 04"
    // more than 16 (a name per price level), else empty; sets NamePerLevel.
    std::string GetCode3() const override;
    int GetPrgRecSize() const override { return FieldWidths[4] + 32; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // The 600 PLU printout of one poll; a printout that cannot be made shows nothing.
    void Present(bool preview, int pollId) override;

    // Characters of the description read from a name area of `width`.
    static int DescriptionChars(int width) { return width > 32 ? width / 5 : width; }

    mutable bool NamePerLevel = false;

private:
    // Whether quantities carry three decimals (the model's "Srv Parameters"; false without it).
    bool FractionalQuantity();
    bool srvLooked_ = false;
    TTable* srvTbl_ = nullptr;
};

// Registers tEcrRptSharp700Plu with the object stream.
void RegisterSharp700Reports();

} // namespace ecr
