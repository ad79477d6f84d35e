#include "models/sharp600/EcrPrgSharp600DynUpc.h"

#include "core/framework/sharp/ScaledNumbers.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <cmath>

namespace ecr {

std::optional<double> tEcrPrgSharp600DynUpc::DynSalePrice(const std::string& pluNum) {
    return SalePriceOn("tEcrPrgSharp600DynUPCSale", pluNum);
}

void tEcrPrgSharp600DynUpc::BufFromRec(tEcrBuf& buf, TDataSet& ds, int index, int& off) {
    const int rec = off;
    const TField& number = ds.FieldByName("PLU Num");
    const std::string num = Sharp600ItemNumberText(number);
    const std::optional<double> sale = DynSalePrice(num);
    // The item encoder consults the PLU sale lists: what it changes for them
    // (the first price, the PLU row's stamp) is put back.
    TTable* items = ModelTable("tEcrPrgSharp600PLU");
    const bool onPluSale = SalePrice(num).has_value();
    bool keptStamp = false;
    TVariant stamp;
    if (onPluSale && items && items->Locate("PLU Num", {number.AsVariant()})) {
        keptStamp = true;
        stamp = items->FieldByName("DtModified").AsVariant();
    }
    TSharp600Listed<tEcrPrgSharp600PLU>::BufFromRec(buf, ds, index, off);
    if (keptStamp && items->Locate("PLU Num", {number.AsVariant()})) {
        items->Edit();
        items->FieldByName("DtModified").SetAsVariant(stamp);
        items->Post();
    }
    const int size = PrgRecSize();
    if (WidthSlots()[3] >= 6 && 104 + 6 <= size) {
        const TField& p1 = ds.FieldByName("Price 1");
        const double amount = sale ? *sale : (p1.IsNull() ? 0.0 : p1.AsFloat());
        BcdNumToBuf(buf, rec + 104, 6, false, ToScaled(std::fabs(amount), 2, TRounding::Truncate));
    }
    if (sale && items && items->Locate("PLU Num", {number.AsVariant()})) {
        items->Edit();
        items->FieldByName("DtModified").SetAsDateTime(Sharp600MinuteStamp(5));
        items->Post();
    }
}

TTableDef tEcrPrgSharp600DynUPCSale::TableDefinition() const {
    return {{},
            {{"List Num", pxLongInt},
             {"List Name", pxAlpha, 20},
             {"List Begin Date", pxTimestamp},
             {"List End Date", pxTimestamp},
             {"List Items", pxBinary}},
            {PrimaryIndex(1)}};
}

} // namespace ecr
