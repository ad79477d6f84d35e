#pragma once
#include "models/sharp600/EcrPrgSharp600Plu.h"
#include "models/sharp600/Sharp600TablesCatalogue.h"

#include <optional>
#include <string>

namespace ecr {

// "Dynamic UPC": register file 50, items of the PLU record shape. Sent whole
// with the first eight widths of its file-allocation row; "Price 1" comes from
// a "Dynamic UPC Sale" list in force (the PLU sale lists play no part), and a
// sale price used stamps the PLU table's row of the same number.
class tEcrPrgSharp600DynUpc : public TSharp600Listed<tEcrPrgSharp600PLU> {
public:
    std::string GetPtrnStr() const override { return {}; }

protected:
    // The item encoder reads these lists alone: a PLU sale list, even a
    // malformed one, has no effect on a Dynamic UPC item.
    const char* SaleListsClass() const override { return "tEcrPrgSharp600DynUPCSale"; }
};

// "Dynamic UPC Sale": dated sale lists of the Dynamic UPC items, never transferred.
class tEcrPrgSharp600DynUPCSale : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    void InitTable(TTable&) override {}
};

} // namespace ecr
