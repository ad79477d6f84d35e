#include "models/sharp600/EcrPrgSharp600DynUpc.h"

#include "core/framework/sharp/ScaledNumbers.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace ecr {

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

double AmountOf(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c != ',' && c != ' ')
            digits += c;
    std::size_t used = 0;
    double v = 0;
    try {
        v = std::stod(digits, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (digits.empty() || used != digits.size())
        throw EConvertError("'" + text + "' is not a valid floating point value");
    return v;
}

// The item number as the sale lists write it: its shortest decimal form.
std::string NumberText(const TField& f) {
    if (f.IsNull())
        return "0";
    char s[40];
    std::snprintf(s, sizeof s, "%.15g", f.AsFloat());
    return s;
}

} // namespace

std::optional<double> tEcrPrgSharp600DynUpc::DynSalePrice(const std::string& pluNum) {
    TTable* lists = ModelTable("tEcrPrgSharp600DynUPCSale");
    if (!lists)
        return std::nullopt;
    const TDateTime now = Now();
    for (lists->First(); !lists->Eof(); lists->Next()) {
        if (lists->FieldByName("List Begin Date").AsDateTime() > now ||
            lists->FieldByName("List End Date").AsDateTime() < now)
            continue;
        const std::vector<std::string> lines = Lines(lists->FieldByName("List Items").AsBytes());
        std::optional<double> price;
        for (std::size_t i = 1; i < lines.size(); i += 4) {
            if (lines[i] != pluNum)
                continue;
            if (i + 3 >= lines.size())
                throw EConvertError("The sale list " + lists->FieldByName("List Num").AsString() +
                                    " ends before the price of item " + pluNum);
            const std::string& sale = lines[i + 3];
            price = AmountOf(sale.empty() ? sale : sale.substr(1));
        }
        if (price)
            return price;
    }
    return std::nullopt;
}

void tEcrPrgSharp600DynUpc::BufFromRec(tEcrBuf& buf, TDataSet& ds, int index, int& off) {
    const int rec = off;
    const TField& number = ds.FieldByName("PLU Num");
    const std::string num = NumberText(number);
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
