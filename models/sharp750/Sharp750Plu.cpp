/*
 * Converts PLU and recipe rows to and from the register's character records, and defines the sale
 * list table that can replace a PLU's first price. A PLU record is a fixed part followed by price,
 * name and stock areas whose sizes come from FieldWidth, so the widths must be known before a
 * record is sent. The fixed part goes through a layout, the areas through shared helpers that take
 * their offset and width. One setting for fractional quantities is held during a whole transfer.
 * The changes-only program picks rows by DtModified, which receiving a row or sending it at a sale
 * price moves forward.
 */
#include "models/sharp750/Sharp750Plu.h"

#include "core/framework/Ecr.h"
#include "core/framework/PrgChanges.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "models/sharp750/Sharp750Families.h"
#include "platform/base/Ansi.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ecr {

using namespace ecr::layout;

// ---- sale lists ------------------------------------------------------------

std::string SalePriceText(double amount) {
    // Writes no thousands separators, so 1234.5 becomes "$1234.50"; SalePriceFromText accepts that
    // form as well as "$1,234.50".
    char text[64];
    std::snprintf(text, sizeof text, "$%.2f", amount);
    return text;
}

// Drops the first character, whatever it is, and the commas, then parses the rest: "$1,234.50"
// gives 1234.5. Text of fewer than two characters throws EConvertError.
double SalePriceFromText(const std::string& text) {
    std::string digits;
    if (text.size() > 1)
        for (char c : text.substr(1))
            if (c != ',')
                digits += c;
    const auto fail = [&]() -> double {
        throw EConvertError("'" + text + "' is not a valid floating point value");
    };
    // This check keeps out forms that strtod would accept, such as exponents, hexadecimal numbers
    // and "inf".
    if (digits.empty() || digits.find_first_not_of("+-0123456789.") != std::string::npos)
        return fail();
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    // Catches text made of permitted characters in a wrong order: in "$1-2" strtod stops at the
    // minus sign, so the whole text is refused.
    if (!end || *end != '\0')
        return fail();
    return value;
}

TTableDef tEcrPrgSharp750PLUSale::TableDefinition() const {
    // List Items holds the whole list as one binary value, which SalePriceInForce splits with
    // SaleListLines.
    return {{},
            {{"List Num", pxLongInt},
             {"List Name", pxAlpha, 20},
             {"List Begin Date", pxTimestamp},
             {"List End Date", pxTimestamp},
             {"List Items", pxBinary, 1}},
            {PrimaryIndex(1)}};
}

// Walks the lists in table order and returns the price from the first list that is in force and
// names the PLU. Both dates count as inside the period. The walk moves the table's cursor, and an
// empty result means that the regular price applies.
std::optional<double> SalePriceInForce(TTable& lists, const std::string& pluNum, TDateTime now) {
    for (lists.First(); !lists.Eof(); lists.Next()) {
        if (lists.FieldByName("List Begin Date").AsDateTime() > now ||
            now > lists.FieldByName("List End Date").AsDateTime())
            continue;
        const std::vector<std::string> lines = SaleListLines(lists.FieldByName("List Items").AsBytes());
        std::optional<double> price;
        for (size_t i = 1; i < lines.size(); ++i) {
            if (i % 4 != 1 || lines[i] != pluNum)
                continue;
            // A group cut short is an error only for the PLU being looked up; other incomplete
            // groups are passed over.
            if (i + 3 >= lines.size())
                throw EConvertError("Sale list " + lists.FieldByName("List Num").AsString() +
                                    " lacks the prices of PLU " + pluNum);
            price = SalePriceFromText(lines[i + 3]);
        }
        if (price)
            return price;
    }
    return std::nullopt;
}

// ---- PLU record areas ------------------------------------------------------

namespace {

std::string Numbered(const char* stem, int k) {
    return stem + std::to_string(k);
}

} // namespace

// An area of more than 32 characters is shared by five names, while a smaller one holds a single
// name: 160 gives 32 for each, 80 gives 16, and 32 gives 32.
int PluNameWidth(int area) {
    return area > 32 ? area / 5 : area;
}

// Describes the digits and scale of prices and minimum stock. The offset 0 is not their place in
// the record, which the encoding helpers work out from the area widths. One decimal selects
// tenths; any other argument selects ten-thousandths.
const TRecordLayout* PluAreaFields(int minDecimals) {
    static const TRecordLayout tenThousandths("PLU", {
                                                         Bcd(0, 6, "Price #").Repeat(5).Scaled(2),
                                                         Bcd(0, 8, "Minimum Stock").Scaled(4),
                                                     });
    static const TRecordLayout tenths("PLU", {
                                                 Bcd(0, 6, "Price #").Repeat(5).Scaled(2),
                                                 Bcd(0, 8, "Minimum Stock").Scaled(1),
                                             });
    return minDecimals == 1 ? &tenths : &tenThousandths;
}

// The scale must match EncodePluStock: three decimals with fractional quantities, whole numbers
// without.
TFieldLimits PluStockLimits(bool fractional) {
    return LayoutEntryLimits(Bcd(0, 8, "Stock").Signed().Scaled(fractional ? 3 : 0), 8);
}

// Accepts only the stem, in either case, plus one digit from 1 to 5. Anything else gives empty
// limits, which tells the caller to look elsewhere. A text character takes two record characters,
// so a width of 32 allows 16.
TFieldLimits PluTextLimits(const std::string& fieldName, const char* stem, int width) {
    const std::string prefix = stem;
    if (fieldName.size() != prefix.size() + 1 || !SameText(fieldName.substr(0, prefix.size()), prefix) ||
        fieldName.back() < '1' || fieldName.back() > '5' || width <= 0)
        return {};
    return TFieldLimits::Text(width / 2);
}

// Writes the prices that fit as six-digit amounts in hundredths: an area of 12 takes prices 1 and
// 2. With firstAlways, price 1 is written even if the area is narrower than 6.
void EncodePluPrices(tEcrPrgSharp& prg, tEcrBuf& buf, TDataSet& ds, int at, int area, int count,
                     std::optional<double> sale, bool firstAlways, TRecordFaults& faults) {
    for (int k = 1; k <= count && (6 * k <= area || (k == 1 && firstAlways)); ++k) {
        const TField& f = ds.FieldByName(Numbered("Price ", k));
        faults.Field(f.FieldName(), f.AsString(), [&] {
            // A sale price replaces price 1 only, and is cut to hundredths where the regular price
            // uses the default rounding of ToScaled.
            const std::int64_t units =
                k == 1 && sale ? ToScaled(*sale, 2, TRounding::Truncate) : ToScaled(f.AsFloat(), 2);
            prg.BcdNumToBuf(buf, at + 6 * (k - 1), 6, false, units);
        });
    }
}

// Prices for which the area has no room are set to 0, so no earlier value survives in the row.
void DecodePluPrices(tEcrPrgSharp& prg, TDataSet& ds, const tEcrBuf& buf, int at, int area, int count) {
    for (int k = 1; k <= count; ++k) {
        TField& f = ds.FieldByName(Numbered("Price ", k));
        if (6 * k <= area)
            f.SetAsFloat(FromScaled(prg.BcdNumFromBuf(buf, at + 6 * (k - 1), 6, false), 2));
        else
            f.SetAsFloat(0);
    }
}

void EncodePluTexts(tEcrPrgSharp& prg, tEcrBuf& buf, TDataSet& ds, int at, int area, int width, int count,
                    const char* stem, TRecordFaults& faults) {
    // A width of 0 must stop the loop at once, because width * k <= area would then hold for every
    // k.
    for (int k = 1; width > 0 && k <= count && width * k <= area; ++k) {
        const TField& f = ds.FieldByName(Numbered(stem, k));
        faults.Field(f.FieldName(), f.AsString(),
                     [&] { prg.StrToBuf(buf, at + width * (k - 1), width, f.AsString()); });
    }
}

// Reads the places that EncodePluTexts fills and cuts the text at its first NUL. A name without a
// place in the area becomes empty.
void DecodePluTexts(tEcrPrgSharp& prg, TDataSet& ds, const tEcrBuf& buf, int at, int area, int width,
                    int count, const char* stem) {
    for (int k = 1; k <= count; ++k) {
        TField& f = ds.FieldByName(Numbered(stem, k));
        if (width > 0 && width * k <= area)
            f.SetAsString(TextBeforeNul(prg.StrFromBuf(buf, at + width * (k - 1), width)));
        else
            f.SetAsString({});
    }
}

// Stock takes the first 8 digits and is signed; minimum stock takes the next 8 and is not. With
// fractional quantities a stock of 2.5 is sent as 2500, and a minimum of 2.5 with four decimals as
// 25000.
void EncodePluStock(tEcrPrgSharp& prg, tEcrBuf& buf, TDataSet& ds, int at, bool fractional, int minDecimals,
                    TRecordFaults& faults) {
    const TField& stock = ds.FieldByName("Stock");
    faults.Field("Stock", stock.AsString(),
                 [&] { prg.BcdNumToBuf(buf, at, 8, true, ToScaled(stock.AsFloat(), fractional ? 3 : 0)); });
    const TField& minimum = ds.FieldByName("Minimum Stock");
    faults.Field("Minimum Stock", minimum.AsString(),
                 [&] { prg.BcdNumToBuf(buf, at + 8, 8, false, ToScaled(minimum.AsFloat(), minDecimals)); });
}

// The fractional setting must be the one the register uses, as a wrong one shifts the stock by a
// factor of 1000.
void DecodePluStock(tEcrPrgSharp& prg, TDataSet& ds, const tEcrBuf& buf, int at, bool fractional,
                    int minDecimals) {
    const std::int64_t units = prg.BcdNumFromBuf(buf, at, 8, true);
    ds.FieldByName("Stock").SetAsFloat(fractional ? FromScaled(units, 3) : static_cast<double>(units));
    ds.FieldByName("Minimum Stock")
        .SetAsFloat(FromScaled(prg.BcdNumFromBuf(buf, at + 8, 8, false), minDecimals));
}

// Used when the record has no stock area, so that a received row shows 0 for both fields.
void ClearPluStock(TDataSet& ds) {
    ds.FieldByName("Stock").SetAsFloat(0);
    ds.FieldByName("Minimum Stock").SetAsFloat(0);
}

// ---- PLU -------------------------------------------------------------------

tEcrPrgSharp750PLU::tEcrPrgSharp750PLU() {
    Opts[9] = 180; // the PLU file's receive pattern
    // Presets for one price, one name and the stock area. The fixed part stays at 0, which marks
    // the register's own widths as not yet known.
    FieldWidth.fill(0);
    FieldWidth[kFixedSlot] = 0;
    FieldWidth[kPriceSlot] = 6;
    FieldWidth[kNameSlot] = 32;
    FieldWidth[kStockSlot] = 16;
}

tEcrPrgCapSet tEcrPrgSharp750PLU::PrgCapSet() const {
    // EcrPrgNotSendAll joins the send, receive and maintenance capabilities.
    return {EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll};
}

// The fixed slot's width is six characters less than kFixedPart, hence the 6 added back below.
// With the presets the result is kFixedPart + 6 + 32 + 16.
int tEcrPrgSharp750PLU::GetPrgRecSize() const {
    const int fixed = FieldWidth[kFixedSlot] > 0 ? FieldWidth[kFixedSlot] : kFixedPart - 6;
    return fixed + 6 + FieldWidth[kPriceSlot] + FieldWidth[kNameSlot] + FieldWidth[kStockSlot];
}

TTableDef tEcrPrgSharp750PLU::TableDefinition() const {
    // Field order matters: the indexes below refer to fields by position, and the secondary index
    // on field 2 needs Price Name 1 to stay second. That is why names and prices 2 to 5 are added
    // separately further down.
    std::vector<TTableFieldDef> f = {{"PLU Num", pxLongInt},      {"Price Name 1", pxAlpha, 16},
                                     {"Price 1", pxMoney},        {"Department", pxShort},
                                     {"Amt Entry Type", pxShort}, {"Taxable1", pxLogical},
                                     {"Taxable2", pxLogical},     {"Taxable3", pxLogical},
                                     {"Taxable4", pxLogical},     {"Commission", pxShort},
                                     {"Scale", pxShort},          {"Tare Tbl Num", pxShort}};
    for (int k = 1; k <= 9; ++k)
        f.push_back({"Enabled Item" + std::to_string(k), pxLogical});
    const std::vector<TTableFieldDef> rest = {
        {"Enabled Item Percent", pxLogical}, {"Sign", pxLogical},           {"Price Shift", pxShort},
        {"Coupon PLU", pxLongInt},           {"Condiment Type", pxLogical}, {"Condiment Entry", pxLogical},
        {"Condiment Tbl Num", pxLongInt},    {"Menu Type", pxShort},        {"Set Link Tbl Num", pxLongInt},
        {"Mix Match Tbl Num", pxLongInt},    {"Base Qty", pxLongInt}};
    f.insert(f.end(), rest.begin(), rest.end());
    for (int k = 1; k <= 5; ++k)
        f.push_back({"Recipe Tbl " + std::to_string(k), pxLongInt});
    for (int k = 1; k <= 3; ++k)
        f.push_back({"Hourly Grp " + std::to_string(k), pxLongInt});
    for (int k = 1; k <= 3; ++k)
        f.push_back({"Group " + std::to_string(k), pxLongInt});
    const std::vector<TTableFieldDef> kp = {{"Priority Grp", pxShort},    {"Modified Output", pxLogical},
                                            {"CHIT Receipt", pxLogical},  {"Output KP Num 1", pxShort},
                                            {"Output KP Num 2", pxShort}, {"CVM CTRL CHAR", pxLongInt}};
    f.insert(f.end(), kp.begin(), kp.end());
    for (int k = 2; k <= 5; ++k)
        f.push_back({"Price " + std::to_string(k), pxMoney});
    for (int k = 2; k <= 5; ++k)
        f.push_back({"Price Name " + std::to_string(k), pxAlpha, 16});
    const std::vector<TTableFieldDef> tail = {{"Minimum Stock", pxNumber},
                                              {"Stock", pxNumber},
                                              {"DtModified", pxTimestamp},
                                              {"DtDeleted", pxTimestamp},
                                              {"DtAdded", pxTimestamp}};
    f.insert(f.end(), tail.begin(), tail.end());
    return {{}, std::move(f), {PrimaryIndex(1), SecondaryIndex("Price Name 1", {2}, 256, 64)}};
}

const TRecordLayout* tEcrPrgSharp750PLU::RecordLayout() const {
    // Offsets count characters, two to a byte. The nine item flags therefore start at character 16
    // and the ninth lands on bit 0 of character 18, next to Enabled Item Percent on bit 1.
    // Repeated fields with a step follow on directly: five recipe numbers of 4 digits from 38 end
    // where the hourly groups start, at 58.
    static const TRecordLayout layout("PLU", {
                                                 Bcd(0, 6, "PLU Num"),
                                                 Bcd(6, 2, "Department"),
                                                 Bits(8, 0, 2, "Amt Entry Type"),
                                                 Flag(10, 0, "Taxable#").Repeat(4),
                                                 Flag(10, 7, "Sign"),
                                                 Bcd(12, 2, "Commission"),
                                                 Bits(14, 0, 4, "Tare Tbl Num"),
                                                 Bits(14, 4, 2, "Scale"),
                                                 // a set bit disables the item
                                                 Flag(16, 0, "Enabled Item#").Repeat(9).Inverted(),
                                                 Flag(18, 1, "Enabled Item Percent").Inverted(),
                                                 Bits(18, 4, 2, "Price Shift"),
                                                 Bcd(20, 6, "Coupon PLU"),
                                                 Flag(26, 0, "Condiment Entry"),
                                                 Flag(26, 1, "Condiment Type"),
                                                 Bcd(28, 2, "Condiment Tbl Num"),
                                                 Bits(30, 0, 2, "Menu Type"),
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
                                                 Bin(76, 2, "CVM CTRL CHAR"),
                                             });
    return &layout;
}

const TRecordLayout* tEcrPrgSharp750PLU::HandCodedFields() const {
    // Covers prices and minimum stock. Stock is absent because its scale depends on a system
    // option, so FieldLimits handles it.
    return PluAreaFields(4);
}

TFieldLimits tEcrPrgSharp750PLU::FieldLimits(const std::string& fieldName) const {
    // A price name holds what its place in the name area gives.
    if (TFieldLimits name = PluTextLimits(fieldName, "Price Name ", PluNameWidth(FieldWidth[kNameSlot]));
        name.Any())
        return name;
    if (!SameText(fieldName, "Stock"))
        return tEcrPrgSharp750::FieldLimits(fieldName);
    bool fractional = true;
    try {
        // The cast is needed because FractionalQty() may open the system table, which a const
        // method could not do directly.
        fractional = const_cast<tEcrPrgSharp750PLU*>(this)->FractionalQty();
    } catch (const std::exception&) {
        // Unreadable system options count as fractional quantities, as without them.
    }
    return PluStockLimits(fractional);
}

// Returns the value held for the running transfer if there is one, and otherwise reads the system
// options. A missing table, row or field, or a null value, counts as fractional.
bool tEcrPrgSharp750PLU::FractionalQty() {
    if (transferFractional_)
        return *transferFractional_;
    TTable* t = srv_.Open(Owner());
    if (!t || t->IsEmpty())
        return true;
    TField* f = t->FindField("Fractional Quantity");
    return !f || f->IsNull() || f->AsBoolean();
}

// Reads the setting once and keeps it while transfer runs, so that the records of one transfer
// share a single stock scale. A nested call reuses the outer value and leaves it in place.
template <class F> void tEcrPrgSharp750PLU::WithFractionalQty(F transfer) {
    const bool nested = transferFractional_.has_value();
    if (!nested)
        transferFractional_ = FractionalQty();
    // A destructor does the reset, so the setting is also forgotten when transfer throws, and the
    // next transfer reads it anew.
    struct Forget {
        std::optional<bool>& flag;
        bool nested;
        ~Forget() {
            if (!nested)
                flag.reset();
        }
    } forget{transferFractional_, nested};
    transfer();
}

void tEcrPrgSharp750PLU::TblToWorkFile(TWorkFile& workFile, bool newFile) {
    // Goes to the base class, which converts the rows while the quantity setting is held.
    WithFractionalQty([&] { tEcrPrgSharp750::TblToWorkFile(workFile, newFile); });
}

void tEcrPrgSharp750PLU::WorkFileToTbl(TWorkFile& workFile) {
    WithFractionalQty([&] { tEcrPrgSharp750::WorkFileToTbl(workFile); });
}

// Looks the price up at the current time for each call. Without a sale table there is no sale
// price and the regular one is sent.
std::optional<double> tEcrPrgSharp750PLU::SalePrice(std::int64_t pluNum) {
    TTable* t = sale_.Open(Owner());
    if (!t)
        return std::nullopt;
    return SalePriceInForce(*t, std::to_string(pluNum), Now());
}

// Gives a time slightly ahead of now: the seconds are dropped and five minutes added, so 10:12:40
// becomes 10:17:00. Being later than the present, the stamp can still count as a change after this
// send.
TDateTime tEcrPrgSharp750PLU::SaleMarkStamp(TDateTime now) {
    const DateParts p = DecodeDateTime(now);
    int minutes = p.hour * 60 + p.minute + 5;
    TDateTime day = EncodeDate(p.year, p.month, p.day);
    // Past midnight the stamp moves to the next day: 23:57 gives 1442 minutes, which becomes 00:02
    // on the following date.
    if (minutes >= 24 * 60) {
        minutes -= 24 * 60;
        day += 1;
    }
    return day + EncodeTime(minutes / 60, minutes % 60, 0, 0);
}

// Changes only DtModified, in the table opened through plu002_. If that table cannot be opened or
// has no row for the PLU, nothing is marked.
void tEcrPrgSharp750PLU::MarkSaleSent(std::int64_t pluNum) {
    TTable* t = plu002_.Open(Owner());
    if (!t || !t->FindKey({TVariant(static_cast<int>(pluNum))}))
        return;
    t->Edit();
    t->FieldByName("DtModified").SetAsDateTime(SaleMarkStamp(Now()));
    t->Post();
}

// Builds one record in buf at off and moves off past it. The areas follow the fixed part in the
// order prices, names, stock, so each offset is the sum of the widths before it.
void tEcrPrgSharp750PLU::BufFromRec(tEcrBuf& buf, TDataSet& ds, int index, int& off) {
    // Without the register's allocation of the file (nothing received, no
    // file-allocation row) the widths are only this table's presets, whose
    // header gives the fixed part no width: the register would misread every record.
    RefuseUnknownWidths(": its records have no width");
    const int rec = off;
    const int s3 = FieldWidth[kPriceSlot];
    const int s4 = FieldWidth[kNameSlot];
    const bool stock = FieldWidth[kStockSlot] == kStockWidth;
    const bool fractional = FractionalQty();
    // The room reserved covers at least the fixed part, one price, the names and the stock area,
    // even if PrgRecSize() is smaller.
    const int size = std::max(PrgRecSize(), kFixedPart + std::max(s3, 6) + s4 + (stock ? kStockWidth : 0));
    // Bits and areas the record does not use go out as zeros.
    PutChars(buf, rec, std::string(static_cast<size_t>(size), '0'));
    // Every part is tried, so that a refusal names every field that does not fit.
    TRecordFaults faults;
    faults.Layout([&] { RecordLayout()->Encode(buf, rec, ds, LayoutContext(index)); });

    const std::int64_t pluNum = ds.FieldByName("PLU Num").AsLargeInt();
    // Looked up once, so that the price written and the decision to mark the row rest on the same
    // answer.
    const std::optional<double> sale = SalePrice(pluNum);
    EncodePluPrices(*this, buf, ds, rec + kFixedPart, s3, kMaxPrices, sale, true, faults);
    EncodePluTexts(*this, buf, ds, rec + kFixedPart + s3, s4, PluNameWidth(s4), kMaxPrices, "Price Name ",
                   faults);
    if (stock)
        EncodePluStock(*this, buf, ds, rec + kFixedPart + s3 + s4, fractional, 4, faults);
    // Comes before the marking below, so that a refused record leaves the row's DtModified alone.
    faults.Check(PrgName());
    // A row sent at its sale price stays changed, so that the next changes-only
    // send brings the register back to the regular price once the list ends.
    if (sale)
        MarkSaleSent(pluNum);
    off = rec + size;
}

// The mirror of BufFromRec: the same widths and offsets apply, so a change to the order of the
// areas must be made in both.
void tEcrPrgSharp750PLU::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    const int s3 = FieldWidth[kPriceSlot];
    const int s4 = FieldWidth[kNameSlot];
    const bool stock = FieldWidth[kStockSlot] == kStockWidth;
    const bool fractional = FractionalQty();
    RecordLayout()->Decode(buf, rec, ds, LayoutContext(index));
    DecodePluPrices(*this, ds, buf, rec + kFixedPart, s3, kMaxPrices);
    DecodePluTexts(*this, ds, buf, rec + kFixedPart + s3, s4, PluNameWidth(s4), kMaxPrices, "Price Name ");
    if (stock)
        DecodePluStock(*this, ds, buf, rec + kFixedPart + s3 + s4, fractional, 4);
    else
        ClearPluStock(ds);
    // A received row counts as changed now: the next changes-only send sends it.
    const TDateTime now = Now();
    ds.FieldByName("DtModified").SetAsDateTime(now);
    // Clears any deletion time, since the register has just reported this PLU.
    ds.FieldByName("DtDeleted").SetAsDateTime(0);
    ds.FieldByName("DtAdded").SetAsDateTime(now);
    off = rec + PrgRecSize();
}

// Adds one starter row, PLU 1 in department 1, with its items enabled and its other flags off.
void tEcrPrgSharp750PLU::InitTable(TTable& t) {
    const TDateTime now = Now();
    t.Append();
    for (int i = 0; i < t.FieldCount(); ++i) {
        // Price names and time stamps are left out of the zero fill; the first name and the three
        // stamps are set after the loop, and names 2 to 5 stay unset.
        TField& f = t.Fields(i);
        if (f.FieldName().rfind("Price Name", 0) == 0 || f.FieldName().rfind("Dt", 0) == 0)
            continue;
        // Must be tested before the general boolean case, which would switch the items off. The
        // prefix also matches Enabled Item Percent.
        if (f.FieldName().rfind("Enabled Item", 0) == 0)
            f.SetAsBoolean(true);
        else if (f.DataType() == ftBoolean)
            f.SetAsBoolean(false);
        else
            f.SetAsInteger(0);
    }
    t.FieldByName("PLU Num").SetAsInteger(1);
    t.FieldByName("Price Name 1").SetAsString("PLU00001");
    t.FieldByName("Department").SetAsInteger(1);
    t.FieldByName("Amt Entry Type").SetAsInteger(2);
    t.FieldByName("DtModified").SetAsDateTime(now);
    t.FieldByName("DtAdded").SetAsDateTime(now);
    t.FieldByName("DtDeleted").SetAsDateTime(now);
    t.Post();
}

// ---- changes only ----------------------------------------------------------

TDateTime tEcrPrgSharp750PluCO::ChangedSince() const {
    // Relies on plu002_ and append_, which BufFromTbl looks up before it asks for this time.
    return ChangesOnlySince(LastSnt(), nullptr, plu002_, append_);
}

// Block 0 is left to the 750's base class, and later blocks take only rows changed since the last
// send. An end of table is reported by a blkLen of 0.
void tEcrPrgSharp750PluCO::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    if (blkNo == 0) {
        tEcrPrgSharp750::BufFromTbl(buf, blkNo, blkLen, dataSet);
        // Looked up again at each block 0, so that a new transfer does not work with an old
        // pointer.
        plu002_ = FindPrgByClass(Owner(), "tEcrPrgSharp750PLU002");
        return;
    }
    // The search runs once, even if it finds nothing; append_ may therefore stay null.
    if (!appendLooked_) {
        appendLooked_ = true;
        append_ = FindPrgByClass(Owner(), "tEcrPrgSharp750PluAppend");
        if (append_)
            append_->OpenPrgTable();
    }
    // Only the step to the first data block rewinds the table. Later blocks carry on from the row
    // where the previous one stopped.
    if (blkNo == GetFirstBlkNo() - 1)
        dataSet.First();
    if (dataSet.Eof()) {
        blkLen = 0;
        return;
    }
    const TDateTime since = ChangedSince();
    // The PLU is a file program: its blocks carry no extra characters.
    SendDataBlock(buf, blkNo, blkLen, dataSet, SendRules(),
                  [since](TDataSet& row) { return row.FieldByName("DtModified").AsDateTime() > since; });
}

// ---- recipes ---------------------------------------------------------------

TTableDef tEcrPrgSharp750RecipeTbl::TableDefinition() const {
    // Ingredient and quantity fields alternate in the table, whereas the record holds all
    // ingredients first and then all quantities; the layout matches them by name.
    std::vector<TTableFieldDef> f = {{"Table Number", pxLongInt}};
    for (int n = 1; n <= kIngredients; ++n) {
        // Numbers below 10 get a leading zero so that the names fit the two-digit "##" pattern in
        // RecordLayout().
        const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
        f.push_back({"Ingredient " + nn, pxLongInt});
        f.push_back({"Quantity " + nn, pxNumber});
    }
    return {{}, std::move(f), {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp750RecipeTbl::RecordLayout() const {
    // Quantities take 8 digits in thousandths from character 84: Quantity 03 lies at 84 + 2 * 8 =
    // 100, and 1.5 is sent as 00001500. The start at 84 leaves room for twenty 4-digit ingredient
    // numbers after the table number.
    static const TRecordLayout layout("Recipe Table",
                                      {
                                          Bcd(0, 4, "Table Number"),
                                          Bcd(4, 4, "Ingredient ##").Repeat(kIngredients, 4),
                                          Bcd(84, 8, "Quantity ##").Scaled(3).Repeat(kIngredients, 8),
                                      });
    return &layout;
}

// ---- registration ----------------------------------------------------------

void RegisterSharp750Plu() {
    TEcrModelTable table;
    // The second template argument names the parent class, so the changes-only program hangs below
    // the append program and that one below the PLU. Parents are listed before their children.
    table.prgs = {
        EcrClass<tEcrPrgSharp750PLU, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750PluAppend, tEcrPrgSharp750PLU>(),
        EcrClass<tEcrPrgSharp750PluCO, tEcrPrgSharp750PluAppend>(),
        EcrClass<tEcrPrgSharp750PLU002, tEcrPrgSharp750PLU>(),
        EcrClass<tEcrPrgSharp750PLUSale, tEcrPrgSharp750>(),
        EcrClass<tEcrPrgSharp750RecipeTbl, tEcrPrgSharp750>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
