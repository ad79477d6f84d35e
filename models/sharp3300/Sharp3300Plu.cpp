/*
 * Converts PLU rows between the workstation's table and the register's records, and picks the rows
 * for a changes-only send. A record is a fixed part coded by RecordLayout, then areas for prices,
 * price names, optional stock and key texts. The lengths of those areas sit in FieldWidth, which
 * record size, encoding, decoding and field limits all read, so one changed width moves everything
 * behind it. Sending needs the register's own widths, and a price from a sale list can take part
 * in it. The changes-only class filters rows by their modification stamp and by today's sale
 * lists, and the append class closes the send chain.
 */
#include "models/sharp3300/Sharp3300Plu.h"

#include "core/framework/Ecr.h"
#include "core/framework/PrgChanges.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "models/sharp3300/EcrSharp3300.h"
#include "models/sharp3300/Sharp3300Families.h"
#include "models/sharp750/Sharp750Depts.h"
#include "models/sharp750/Sharp750Plu.h"
#include "platform/base/Ansi.h"
#include "platform/base/DateTime.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cmath>

namespace ecr {

using namespace ecr::layout;

namespace {

// The stem is used exactly as given: "Recipe Tbl " and 1 give "Recipe Tbl 1", while "Key Text" has
// no trailing space and gives "Key Text1". The stems of price names and key texts are repeated in
// FieldLimits, BufFromRec and BufToRec and must be spelled the same there.
std::string Numbered(const char* stem, int k) {
    return stem + std::to_string(k);
}

} // namespace

// These widths are presets: one price of 6 characters, 32 characters of names, a stock area and 32
// characters of key text. They make sizes and limits computable at once, but BufFromRec will not
// send on the strength of them.
tEcrPrgSharp3300PLU::tEcrPrgSharp3300PLU() {
    Opts[9] = kReceivePattern;
    FieldWidth.fill(0);
    FieldWidth[kPriceSlot] = 6;
    FieldWidth[kNameSlot] = 32;
    FieldWidth[kStockSlot] = kStockWidth;
    FieldWidth[kKeyTextSlot] = 32;
}

// The sum follows FieldWidth, so the size may differ before and after the register's allocation is
// known; a result kept across that change would be stale.
int tEcrPrgSharp3300PLU::GetPrgRecSize() const {
    return kFixedPart + FieldWidth[kPriceSlot] + FieldWidth[kNameSlot] + FieldWidth[kStockSlot] +
           FieldWidth[kKeyTextSlot];
}

// Whole records only, since the division drops the remainder: a size of 300 gives 3 records in a
// block. The test for a positive size keeps the division from meeting zero.
int tEcrPrgSharp3300PLU::MaxRecsInBlk() const {
    const int size = PrgRecSize();
    return size > 0 ? 1000 / size : 0;
}

int tEcrPrgSharp3300PLU::NameWidth() const {
    return PluNameWidth(FieldWidth[kNameSlot]);
}

// Name widths of 32 and 16 both give key texts of 32 characters; any other width is doubled, so 12
// gives 24.
int tEcrPrgSharp3300PLU::KeyTextWidth() const {
    const int n = NameWidth();
    return 2 * (n == 32 ? 16 : n);
}

// Position matters here: the secondary index names its field by number, and 2 is "Price Name 1". A
// field put in before it would shift the index to another column. The first price and its name
// stand at the front, which is why the loops for further prices and names start at 2.
TTableDef tEcrPrgSharp3300PLU::TableDefinition() const {
    std::vector<TTableFieldDef> f = {
        {"PLU Num", pxLongInt},
        {"Price Name 1", pxAlpha, 16},
        {"Price 1", pxMoney},
        {"Department", pxShort},
        {"Amt Entry Type", pxShort},
        {"Taxable1", pxLogical},
        {"Taxable2", pxLogical},
        {"Taxable3", pxLogical},
        {"Taxable4", pxLogical},
        {"Commission", pxShort},
        {"Scale", pxShort},
        {"Tare Tbl Num", pxShort},
        {"Sign", pxLogical},
        {"Price Shift", pxShort},
        {"Coupon PLU", pxLongInt},
        {"Condiment Type", pxLogical},
        {"Condiment Entry", pxLogical},
        {"Condiment Tbl Num", pxLongInt},
        {"Menu Type", pxShort},
        {"Set Link Tbl Num", pxLongInt},
        {"Mix Match Tbl Num", pxLongInt},
        {"Base Qty", pxLongInt},
    };
    for (int k = 1; k <= 5; ++k)
        f.push_back({Numbered("Recipe Tbl ", k), pxLongInt});
    for (int k = 1; k <= 3; ++k)
        f.push_back({Numbered("Hourly Grp ", k), pxLongInt});
    for (int k = 1; k <= 3; ++k)
        f.push_back({Numbered("Group ", k), pxLongInt});
    f.push_back({"Priority Grp", pxShort});
    f.push_back({"Modified Output", pxLogical});
    f.push_back({"Key Attrib", pxLongInt});
    for (int k = 1; k <= 5; ++k)
        f.push_back({Numbered("Key Text", k), pxAlpha, 16});
    for (int k = 1; k <= 5; ++k)
        f.push_back({Numbered("Zero Price ", k), pxLogical});
    f.push_back({"CHIT Receipt", pxLogical});
    f.push_back({"Output KP Num 1", pxShort});
    f.push_back({"Output KP Num 2", pxShort});
    f.push_back({"CVM CTRL CHAR", pxLongInt});
    for (int k = 2; k <= 5; ++k)
        f.push_back({Numbered("Price ", k), pxMoney});
    for (int k = 2; k <= 5; ++k)
        f.push_back({Numbered("Price Name ", k), pxAlpha, 16});
    f.push_back({"Minimum Stock", pxNumber});
    f.push_back({"Stock", pxNumber});
    f.push_back({"DtModified", pxTimestamp});
    f.push_back({"DtDeleted", pxTimestamp});
    f.push_back({"DtAdded", pxTimestamp});
    return {{}, std::move(f), {PrimaryIndex(1), SecondaryIndex("Price Name 1", {2}, 256, 64)}};
}

// Offsets count characters from the start of the record, and the entries must neither overlap nor
// drift apart. A repeated entry takes its step from the second argument: five recipe numbers of 4
// characters from 38 lie at 38, 42, 46, 50 and 54 and end at 58, where the hourly groups begin.
// The layout is built on the first call and shared by every later one, so the pointer stays valid.
const TRecordLayout* tEcrPrgSharp3300PLU::RecordLayout() const {
    static const TRecordLayout layout("PLU", {
                                                 Bcd(0, 6, "PLU Num"),
                                                 Bcd(6, 2, "Department"),
                                                 Bits(8, 0, 2, "Amt Entry Type"),
                                                 Flag(10, 0, "Taxable#").Repeat(4),
                                                 Flag(10, 7, "Sign"),
                                                 Bcd(12, 2, "Commission"),
                                                 Bits(14, 0, 4, "Tare Tbl Num"),
                                                 Bits(14, 4, 2, "Scale"),
                                                 Filler(16, 2), // the 750's enabled items
                                                 ZeroBits(18, 0, 2),
                                                 Bits(18, 4, 2, "Price Shift"),
                                                 Bcd(20, 6, "Coupon PLU"),
                                                 Flag(26, 0, "Condiment Entry"),
                                                 Flag(26, 1, "Condiment Type"),
                                                 Bcd(28, 2, "Condiment Tbl Num"),
                                                 Bits(30, 0, 2, "Menu Type"),
                                                 Flag(30, 3, "Zero Price #").Repeat(5),
                                                 Bcd(32, 2, "Set Link Tbl Num"),
                                                 Bcd(34, 2, "Mix Match Tbl Num"),
                                                 Bcd(36, 2, "Base Qty"),
                                                 Bcd(38, 4, "Recipe Tbl #").Repeat(5, 4),
                                                 Bcd(58, 2, "Hourly Grp #").Repeat(3, 2),
                                                 Bcd(64, 2, "Group #").Repeat(3, 2),
                                                 Bcd(70, 2, "Priority Grp"),
                                                 Bits(72, 0, 4, "Output KP Num 2"),
                                                 Bits(72, 4, 4, "Output KP Num 1"),
                                                 Flag(74, 0, "CHIT Receipt"),
                                                 Flag(74, 1, "Modified Output"),
                                                 Bin(76, 2, "Key Attrib"),
                                                 Bin(78, 2, "CVM CTRL CHAR"),
                                             });
    return &layout;
}

const TRecordLayout* tEcrPrgSharp3300PLU::HandCodedFields() const {
    return PluAreaFields(4);
}

// The two text limits depend on the current widths, so the same field can get another limit once
// the register's allocation is known. Names that match neither go to the base class, apart from
// "Stock", whose limit depends on a system option.
TFieldLimits tEcrPrgSharp3300PLU::FieldLimits(const std::string& fieldName) const {
    // A price name and a key text hold what their places in their areas give.
    if (TFieldLimits name = PluTextLimits(fieldName, "Price Name ", NameWidth()); name.Any())
        return name;
    if (TFieldLimits text = PluTextLimits(fieldName, "Key Text", KeyTextWidth()); text.Any())
        return text;
    if (!SameText(fieldName, "Stock"))
        return tEcrPrgSharp3300::FieldLimits(fieldName);
    bool fractional = false;
    try {
        // The cast is needed because reading the option goes through a member that is not const.
        // If the read throws, the flag keeps its false.
        fractional = const_cast<tEcrPrgSharp3300PLU*>(this)->FractionalQty();
    } catch (const std::exception&) {
        // Unreadable system options count as whole units, as without them.
    }
    return PluStockLimits(fractional);
}

bool tEcrPrgSharp3300PLU::FractionalQty() {
    return FirstRowFlag(srv_, Owner(), "Fractional Quantity", false);
}

// The full current time is passed on, not just the day, unlike in OnSaleToday. No sale table means
// no sale price, and the caller goes on with an empty optional.
std::optional<double> tEcrPrgSharp3300PLU::SalePrice(std::int64_t pluNum) {
    TTable* t = sale_.Open(Owner());
    if (!t)
        return std::nullopt;
    return SalePriceInForce(*t, std::to_string(pluNum), Now());
}

void tEcrPrgSharp3300PLU::BufFromRec(tEcrBuf& buf, TDataSet& ds, int index, int& off) {
    // Without the register's allocation of the file (nothing received, no
    // file-allocation row) the widths are only this table's presets, which
    // need not be the register's.
    RefuseUnknownWidths(": its records have no width");
    // The start is kept apart because every area is placed relative to it. The caller's offset
    // moves only at the end, after the collected faults have been checked, so a refused record
    // does not advance it.
    const int rec = off;
    const int s3 = FieldWidth[kPriceSlot];
    const int s4 = FieldWidth[kNameSlot];
    const int s20 = FieldWidth[kKeyTextSlot];
    const bool stock = FieldWidth[kStockSlot] == kStockWidth;
    const bool fractional = FractionalQty();
    // "Price 1" always goes out, even when the price area is narrower.
    const int size = std::max(PrgRecSize(), kFixedPart + std::max(s3, 6) + s4 + (stock ? kStockWidth : 0));
    // The whole record is filled with the character 0 first, so places that no field writes, such
    // as unused ends of an area, go out as zeros. Done after the encoding it would wipe the
    // fields.
    PutChars(buf, rec, std::string(static_cast<size_t>(size), '0'));
    // Every part is tried, so that a refusal names every field that does not fit.
    TRecordFaults faults;
    faults.Layout([&] { RecordLayout()->Encode(buf, rec, ds, LayoutContext(index)); });

    const std::int64_t pluNum = ds.FieldByName("PLU Num").AsLargeInt();
    const std::optional<double> sale = SalePrice(pluNum);
    EncodePluPrices(*this, buf, ds, rec + kFixedPart, s3, kMaxPrices, sale, true, faults);
    EncodePluTexts(*this, buf, ds, rec + kFixedPart + s3, s4, NameWidth(), kMaxPrices, "Price Name ", faults);
    // Key texts come last and move with the stock area: with 6 characters of prices and 32 of
    // names they start 38 behind the fixed part, or 38 plus kStockWidth when stock is present.
    int keyTexts = kFixedPart + s3 + s4;
    if (stock) {
        EncodePluStock(*this, buf, ds, rec + keyTexts, fractional, 4, faults);
        keyTexts += kStockWidth;
    }
    EncodePluTexts(*this, buf, ds, rec + keyTexts, s20, KeyTextWidth(), kMaxPrices, "Key Text", faults);
    faults.Check(PrgName());
    off = rec + size;
}

// Areas are read in the order BufFromRec writes them, with the same width slots, stems and
// fractional option; a change to one method has to be made in the other. The offset advances by
// the record size that the current widths give.
void tEcrPrgSharp3300PLU::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    const int s3 = FieldWidth[kPriceSlot];
    const int s4 = FieldWidth[kNameSlot];
    const int s20 = FieldWidth[kKeyTextSlot];
    const bool stock = FieldWidth[kStockSlot] == kStockWidth;
    const bool fractional = FractionalQty();
    RecordLayout()->Decode(buf, rec, ds, LayoutContext(index));
    DecodePluPrices(*this, ds, buf, rec + kFixedPart, s3, kMaxPrices);
    DecodePluTexts(*this, ds, buf, rec + kFixedPart + s3, s4, NameWidth(), kMaxPrices, "Price Name ");
    int keyTexts = kFixedPart + s3 + s4;
    if (stock) {
        DecodePluStock(*this, ds, buf, rec + keyTexts, fractional, 4);
        keyTexts += kStockWidth;
    } else {
        // Without a stock area there is nothing to decode, and the key texts follow the names
        // directly.
        ClearPluStock(ds);
    }
    DecodePluTexts(*this, ds, buf, rec + keyTexts, s20, KeyTextWidth(), kMaxPrices, "Key Text");
    // Earlier than the receive itself, so that a changes-only send right after
    // it finds nothing changed.
    const TDateTime stamp = DeptReceiveStamp(Now());
    ds.FieldByName("DtModified").SetAsDateTime(stamp);
    ds.FieldByName("DtDeleted").SetAsDateTime(0);
    ds.FieldByName("DtAdded").SetAsDateTime(stamp);
    off = rec + PrgRecSize();
}

// ---- append and changes only -----------------------------------------------

TClassRef tEcrPrgSharp3300PluAppend::GetNextSendClass() const {
    // Asking for the next class has a side effect: it marks the model's send chain as finished, so
    // it must not be called merely to look ahead. The null result says that nothing follows. Under
    // an owner that is not a 3300 model only the result is given.
    if (tEcrSharp3300* model = Sharp3300Owner(*this))
        model->SendChainActive = false;
    return nullptr;
}

// Relies on the three pointers that BufFromTbl looks up, so it is called only after that lookup.
TDateTime tEcrPrgSharp3300PluCO::ChangedSince() const {
    return ChangesOnlySince(LastSnt(), plu_, co_, append_);
}

// Compares whole days with both ends included: a list ending on the 12th still counts at 23:00 on
// the 12th, and one beginning at 14:00 today already counts in the morning. The first list in date
// that holds the PLU decides, and later lists are not read.
bool tEcrPrgSharp3300PluCO::OnSaleToday(std::int64_t pluNum) {
    TTable* t = sale_.Open(Owner());
    if (!t)
        return false;
    const double today = std::floor(Now());
    const std::string key = std::to_string(pluNum);
    for (t->First(); !t->Eof(); t->Next()) {
        if (std::floor(t->FieldByName("List Begin Date").AsDateTime()) > today ||
            std::floor(t->FieldByName("List End Date").AsDateTime()) < today)
            continue;
        const std::vector<std::string> lines = SaleListLines(t->FieldByName("List Items").AsBytes());
        for (size_t i = 1; i < lines.size(); i += 4) {
            if (lines[i] != key)
                continue;
            if (i + 3 >= lines.size())
                throw EConvertError("Sale list " + t->FieldByName("List Num").AsString() +
                                    " lacks the prices of PLU " + key);
            SalePriceFromText(lines[i + 3]); // only checked
            return true;
        }
    }
    return false;
}

void tEcrPrgSharp3300PluCO::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    sale_.Open(Owner());
    // The header block has to be asked for first, since this is where the main PLU program is
    // found that ChangedSince later uses.
    if (blkNo == 0) {
        tEcrPrgSharp3300::BufFromTbl(buf, blkNo, blkLen, dataSet); // the header block
        plu_ = FindPrgByClass(Owner(), "tEcrPrgSharp3300PLU");
        return;
    }
    // The flag limits the lookup and the opening of both tables to the first data block handled by
    // this object. Either program may be absent, hence the null tests.
    if (!looked_) {
        looked_ = true;
        co_ = FindPrgByClass(Owner(), "tEcrPrgSharp3300PluCO");
        append_ = FindPrgByClass(Owner(), "tEcrPrgSharp3300PluAppend");
        if (co_)
            co_->OpenPrgTable();
        if (append_)
            append_->OpenPrgTable();
    }
    // Only the first data block rewinds the table; later blocks continue from the row where the
    // previous one stopped, so nothing else may move the cursor between them.
    if (blkNo == GetFirstBlkNo() - 1)
        dataSet.First();
    // A length of 0 reports that no rows are left, which also covers an empty table.
    if (dataSet.Eof()) {
        blkLen = 0;
        return;
    }
    const TDateTime since = ChangedSince();
    // The limit is computed once for the block and copied into the filter. The comparison is
    // strict, so a row stamped exactly at the limit counts as unchanged. The sale lists are
    // searched only for unchanged rows, which go out anyway when they are on sale today.
    DataBlock(buf, blkNo, blkLen, dataSet, [this, since](TDataSet& ds) {
        return ds.FieldByName("DtModified").AsDateTime() > since ||
               OnSaleToday(ds.FieldByName("PLU Num").AsLargeInt());
    });
}

// Each entry pairs a class with its base, and a base from this list stands before the class
// derived from it. BufFromTbl finds these classes by their names as text, so a renamed class needs
// those strings changed too.
void RegisterSharp3300Plu() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp3300PLU, tEcrPrgSharp3300>(),
        EcrClass<tEcrPrgSharp3300PluAppend, tEcrPrgSharp3300PLU>(),
        EcrClass<tEcrPrgSharp3300PluCO, tEcrPrgSharp3300PluAppend>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
