/*
 * Turns PLU rows into register records and back, for whole, append and changes-only sends. The
 * width slots shared by the methods decide where each part of a record lies, so they must hold the
 * register's allocation before a record is written. A receive decodes the fixed part, then prices,
 * names, stock and kitchen texts in that order, and a send walks the same path. A timed sale list
 * may replace the first price of a row being sent; the row is then stamped as changed, which ties
 * sending to the changes-only selection.
 */
#include "models/sharp770/Sharp770Plu.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "models/sharp750/Sharp750Plu.h"
#include "models/sharp770/Sharp770Families.h"
#include "platform/base/Ansi.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <algorithm>

namespace ecr {

using namespace ecr::layout;

namespace {

std::string Numbered(const char* prefix, int k) {
    return prefix + std::to_string(k);
}

} // namespace

// ---- sale lists ------------------------------------------------------------

TTableDef tEcrPrgSharp770PluSale::TableDefinition() const {
    // "List Num" is the key and also ranks the lists: when lists 3 and 7 are both in force and
    // name the same PLU, list 3 gives the price.
    return {{},
            {{"List Num", pxLongInt},
             {"List Name", pxAlpha, 20},
             {"List Begin Date", pxTimestamp},
             {"List End Date", pxTimestamp},
             {"List Items", pxBinary, 1}},
            {PrimaryIndex(1)}};
}

// ---- PLU -------------------------------------------------------------------

tEcrPrgSharp770PLU::tEcrPrgSharp770PLU() {
    // These defaults add up to 66 characters, less than the fixed part alone, so they cannot
    // describe a whole record. The send refuses to run on them.
    FieldWidth.fill(0);
    FieldWidth[kPriceSlot] = 6;
    FieldWidth[kNameSlot] = 32;
    FieldWidth[kStockSlot] = 16;
    FieldWidth[kKpTextSlot] = 12;
}

int tEcrPrgSharp770PLU::GetPrgRecSize() const {
    int sum = 0;
    // The fixed part has no term of its own here: its 80 characters must come out of the slots,
    // and slots this class never decodes still count towards the size.
    for (std::int16_t w : FieldWidth)
        sum += w;
    return sum;
}

int tEcrPrgSharp770PLU::MaxRecsInBlk() const {
    const int size = PrgRecSize();
    // Whole records only: a size of 254 gives 3 to a block. A size of 0 answers 0 instead of
    // dividing by zero, and a record above 1000 characters also gives 0.
    return size > 0 ? 1000 / size : 0;
}

int tEcrPrgSharp770PLU::NameWidth(int slot4) {
    return PluNameWidth(slot4);
}

TTableDef tEcrPrgSharp770PLU::TableDefinition() const {
    std::vector<TTableFieldDef> f = {
        {"PLU Num", pxLongInt},           {"Price Name 1", pxAlpha, 16}, {"Price 1", pxMoney},
        {"Department", pxShort},          {"Amt Entry Type", pxShort},   {"Repeat Round", pxLogical},
        {"Taxable1", pxLogical},          {"Taxable2", pxLogical},       {"Taxable3", pxLogical},
        {"Taxable4", pxLogical},          {"Commission", pxShort},       {"Scale", pxShort},
        {"Tare Tbl Num", pxShort},        {"Sign", pxLogical},           {"Price Shift", pxShort},
        {"Coupon PLU", pxLongInt},        {"Condiment Type", pxLogical}, {"Condiment Entry", pxLogical},
        {"Condiment Tbl Num", pxLongInt}, {"Menu Type", pxShort},        {"Set Link Tbl Num", pxLongInt},
        {"Mix Match Tbl Num", pxLongInt}, {"Base Qty", pxLongInt},
    };
    // The numbered names must match what the layout's "#" fields and the price and text helpers
    // look up, such as "Recipe Tbl 1" or "KP Text5"; the space before the number differs from
    // group to group.
    for (int k = 1; k <= 5; ++k)
        f.push_back({Numbered("Recipe Tbl ", k), pxLongInt});
    for (int k = 1; k <= 3; ++k)
        f.push_back({Numbered("Hourly Grp ", k), pxLongInt});
    for (int k = 1; k <= 3; ++k)
        f.push_back({Numbered("Group ", k), pxLongInt});
    f.insert(f.end(), {{"Priority Grp", pxShort}, {"Modified Output", pxLogical}, {"Key Attrib", pxLongInt}});
    for (int k = 1; k <= 5; ++k)
        f.push_back({Numbered("KP Text", k), pxAlpha, 16});
    for (int k = 1; k <= 5; ++k)
        f.push_back({Numbered("Zero Price ", k), pxLogical});
    f.insert(f.end(), {{"CHIT Receipt", pxLogical},
                       {"Output KP Num 3", pxShort},
                       {"Output KP Num 1", pxShort},
                       {"Output KP Num 2", pxShort},
                       {"CVM CTRL CHAR", pxLongInt}});
    for (int k = 2; k <= 5; ++k)
        f.push_back({Numbered("Price ", k), pxMoney});
    for (int k = 2; k <= 5; ++k)
        f.push_back({Numbered("Price Name ", k), pxAlpha, 16});
    f.insert(f.end(), {{"Minimum Stock", pxNumber},
                       {"Stock", pxNumber},
                       {"DtModified", pxTimestamp},
                       {"DtDeleted", pxTimestamp},
                       {"DtAdded", pxTimestamp}});
    // The second index names its column by position, counted from 1: "Price Name 1" is column 2.
    // Inserting a column before it would index the wrong one.
    return {{}, std::move(f), {PrimaryIndex(1), SecondaryIndex("Price Name 1", {2}, 256, 64)}};
}

const TRecordLayout* tEcrPrgSharp770PLU::RecordLayout() const {
    // Offsets count characters from the start of the record. A repeated field takes consecutive
    // places: five recipe numbers of 4 characters fill 38 to 57, so the hourly groups start at 58.
    // The last field ends at 79, where the price area begins. The static layout is built once and
    // shared by all rows.
    static const TRecordLayout layout("tEcrPrgSharp770PLU", {
                                                                Bcd(0, 6, "PLU Num"),
                                                                Bcd(6, 2, "Department"),
                                                                Bits(8, 0, 2, "Amt Entry Type"),
                                                                Flag(8, 4, "Repeat Round"),
                                                                Flag(10, 0, "Taxable#").Repeat(4),
                                                                Flag(10, 7, "Sign"),
                                                                Bcd(12, 2, "Commission"),
                                                                Bits(14, 0, 4, "Tare Tbl Num"),
                                                                Bits(14, 4, 2, "Scale"),
                                                                Filler(16, 2),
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
                                                                Bcd(38, 4, "Recipe Tbl #").Repeat(5),
                                                                Bcd(58, 2, "Hourly Grp #").Repeat(3),
                                                                Bcd(64, 2, "Group #").Repeat(3),
                                                                Bcd(70, 2, "Priority Grp"),
                                                                Bits(72, 0, 4, "Output KP Num 2"),
                                                                Bits(72, 4, 4, "Output KP Num 1"),
                                                                Flag(74, 0, "CHIT Receipt"),
                                                                Flag(74, 1, "Modified Output"),
                                                                Bits(74, 4, 4, "Output KP Num 3"),
                                                                Bin(76, 2, "Key Attrib"),
                                                                Bin(78, 2, "CVM CTRL CHAR"),
                                                            });
    return &layout;
}

const TRecordLayout* tEcrPrgSharp770PLU::HandCodedFields() const {
    return PluAreaFields(1);
}

TFieldLimits tEcrPrgSharp770PLU::FieldLimits(const std::string& fieldName) const {
    // A price name holds what its place in the name area gives, a kitchen text 12 characters.
    if (TFieldLimits name = PluTextLimits(fieldName, "Price Name ", NameWidth(FieldWidth[kNameSlot]));
        name.Any())
        return name;
    if (TFieldLimits text = PluTextLimits(fieldName, "KP Text", kKpTextWidth); text.Any())
        return text;
    if (!SameText(fieldName, "Stock"))
        return tEcrPrgSharp770::FieldLimits(fieldName);
    try {
        // Asks as a send would, since the limits guard what can be sent. On a model that is not
        // exactly the 770 this lookup throws, and the combined limits below apply.
        return PluStockLimits(const_cast<tEcrPrgSharp770PLU*>(this)->FractionalQty(true));
    } catch (const std::exception&) {
        // Without the system parameters the stock takes what either scale holds.
        return EitherLimits(PluStockLimits(true), PluStockLimits(false));
    }
}

bool tEcrPrgSharp770PLU::FractionalQty(bool forSend) {
    // A send looks the parameters up only on a 770 itself.
    const tEcr* model = Owner();
    const bool lookUp = !forSend || (model && model->ClassName() == "tEcrSharp770");
    TTable* t = lookUp ? srv_.Open(model) : nullptr;
    TField* f = t ? t->FindField("Fractional Quantity") : nullptr;
    // The field is null whenever the table is, so past this check the table can be used. Guessing
    // a scale instead would put the stock out by a factor of 1000.
    if (!f)
        throw EConvertError("The stock of a PLU cannot be converted without the system parameters "
                            "(\"Fractional Quantity\" of \"Srv Parameters\")");
    // Unset, quantities are whole both ways, so that a received stock goes back as it came.
    if (t->IsEmpty() || f->IsNull())
        return false;
    return f->AsBoolean();
}

std::optional<double> tEcrPrgSharp770PLU::SalePrice(const std::string& pluNum) {
    TTable* t = sale_.Open(Owner());
    if (!t)
        return std::nullopt;
    return SalePriceInForce(*t, pluNum, Now());
}

void tEcrPrgSharp770PLU::MarkSaleSent(std::int64_t pluNum) {
    // A PLU that is not in the table is passed over silently; the record has already been encoded
    // by then.
    TTable* t = plu_.Open(Owner());
    if (!t || !t->FindKey({TVariant(static_cast<int>(pluNum))}))
        return;
    t->Edit();
    t->FieldByName("DtModified").SetAsDateTime(tEcrPrgSharp750PLU::SaleMarkStamp(Now()));
    t->Post();
}

void tEcrPrgSharp770PLU::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int s3 = FieldWidth[kPriceSlot];
    const int s4 = FieldWidth[kNameSlot];
    const int s36 = FieldWidth[kKpTextSlot];
    RecordLayout()->Decode(buf, off, ds, LayoutContext(index));
    // The position moves on by each slot's full width, not by what was decoded. With slots of 30,
    // 80 and 16 the prices start at 80, the names at 110, the stock at 190 and the kitchen texts
    // at 206, all counted from the record's start.
    int at = off + kFixedPart;
    DecodePluPrices(*this, ds, buf, at, s3, kMaxItems);
    at += s3;
    DecodePluTexts(*this, ds, buf, at, s4, NameWidth(s4), kMaxItems, "Price Name ");
    at += s4;
    // Any width other than 16 means the record has no stock area, so the texts follow the names
    // directly. Clearing the stock keeps an old value from passing for a received one.
    if (FieldWidth[kStockSlot] == kStockWidth) {
        DecodePluStock(*this, ds, buf, at, FractionalQty(false), 1);
        at += kStockWidth;
    } else {
        ClearPluStock(ds);
    }
    DecodePluTexts(*this, ds, buf, at, s36, kKpTextWidth, kMaxItems, "KP Text");
    const TDateTime now = Now();
    // A received row counts as added and changed at the same moment. It is therefore picked by the
    // next changes-only send if it arrived after both last sends.
    ds.FieldByName("DtModified").SetAsDateTime(now);
    ds.FieldByName("DtDeleted").SetAsDateTime(0);
    ds.FieldByName("DtAdded").SetAsDateTime(now);
    // Steps by the whole record, not to the last decoded position, so that characters behind the
    // texts do not shift the next record.
    off += PrgRecSize();
}

void tEcrPrgSharp770PLU::BufFromRec(tEcrBuf& buf, TDataSet& ds, int index, int& off) {
    // The start is kept apart because the offset moves only at the very end; a row that is refused
    // leaves it where it was.
    const int rec = off;
    const int s3 = FieldWidth[kPriceSlot];
    const int s4 = FieldWidth[kNameSlot];
    const int s36 = FieldWidth[kKpTextSlot];
    // Only whole kitchen texts count: a slot of 60 holds two, or 48 characters. With prices of 30,
    // names of 80 and stock of 16, the record then needs 80 + 30 + 80 + 16 + 48 = 254 characters.
    const bool stock = FieldWidth[kStockSlot] == kStockWidth;
    // Bits and areas the record does not name go out as zeros.
    const int written = kFixedPart + s3 + s4 + (stock ? kStockWidth : 0) +
                        kKpTextWidth * std::min(kMaxItems, s36 / kKpTextWidth);
    // Without the register's allocation of the file (nothing received, no
    // file-allocation row) the widths are only this table's defaults.
    if (!WidthsKnown())
        throw ESendTableFault(WidthsUnknownText(": its records have no width"));
    // Widths that do not hold what the record writes would run one record into the next.
    if (written > PrgRecSize())
        throw EConvertError("The PLU record of " + std::to_string(written) +
                            " characters does not fit the register's allocation of " +
                            std::to_string(PrgRecSize()));
    // This must come before the encoding, as it overwrites the whole record.
    PutChars(buf, rec, std::string(static_cast<size_t>(PrgRecSize()), '0'));
    // Every part is tried, so that a refusal names every field that does not fit.
    TRecordFaults faults;
    faults.Layout([&] { RecordLayout()->Encode(buf, rec, ds, LayoutContext(index)); });

    const std::int64_t pluNum = ds.FieldByName("PLU Num").AsLargeInt();
    // Looked up once, so that the price written and the decision to mark the row below agree even
    // if a list ends in between.
    const std::optional<double> sale = SalePrice(std::to_string(pluNum));
    int at = rec + kFixedPart;
    EncodePluPrices(*this, buf, ds, at, s3, kMaxItems, sale, false, faults);
    at += s3;
    EncodePluTexts(*this, buf, ds, at, s4, NameWidth(s4), kMaxItems, "Price Name ", faults);
    at += s4;
    if (stock) {
        EncodePluStock(*this, buf, ds, at, FractionalQty(true), 1, faults);
        at += kStockWidth;
    }
    EncodePluTexts(*this, buf, ds, at, s36, kKpTextWidth, kMaxItems, "KP Text", faults);
    // Throws if a part was refused, and so must stand before the marking: a row that never went
    // out must not be stamped as sent at its sale price.
    faults.Check(PrgName());
    // A row sent at its sale price stays changed, so that the next changes-only
    // send brings the register back to the price then in force.
    if (sale)
        MarkSaleSent(pluNum);
    off = rec + PrgRecSize();
}

void tEcrPrgSharp770PLU::InitTable(TTable& table) {
    // A row already being edited or inserted is filled in place; otherwise a new one is appended.
    if (table.State() != dsEdit && table.State() != dsInsert)
        table.Append();
    for (int i = 0; i < table.FieldCount(); ++i) {
        TField& f = table.Fields(i);
        switch (f.DataType()) {
        case ftBoolean:
            f.SetAsBoolean(false);
            break;
        case ftString:
            f.SetAsString("0");
            break;
        // Dates are kept out of the integer default; all three are set after the loop.
        case ftDateTime:
            break;
        default:
            f.SetAsInteger(0);
        }
    }
    // These values must follow the loop, which would reset them to 0 and "0".
    table.FieldByName("PLU Num").SetAsInteger(1);
    table.FieldByName("Price Name 1").SetAsString("PLU00001");
    const TDateTime now = Now();
    table.FieldByName("DtModified").SetAsDateTime(now);
    table.FieldByName("DtAdded").SetAsDateTime(now);
    table.FieldByName("DtDeleted").SetAsDateTime(0);
    table.Post();
}

// ---- changes only ----------------------------------------------------------

bool tEcrPrgSharp770PluCO::Selected(TDataSet& row) {
    const TDateTime modified = row.FieldByName("DtModified").AsDateTime();
    // Both times must be passed, because a whole send also carried the change. With a changes-only
    // send at 10:00 and a whole send at 12:00, a row changed at 11:00 is left out and one changed
    // at 13:00 goes.
    if (modified > LastSnt() && (!plu_ || modified > plu_->LastSnt()))
        return true;
    // A row on sale goes out in each changes-only send while its list is in force, changed or not.
    return SalePrice(FloatToStr(row.FieldByName("PLU Num").AsFloat())).has_value();
}

void tEcrPrgSharp770PluCO::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    if (blkNo == 0) {
        blkLen = WriteHeaderBlock(buf);
        // Found anew with each header block; without an owner or that program, only this program's
        // own last send counts.
        plu_ = Owner() ? Owner()->FindPrgByClass("tEcrPrgSharp770PLU") : nullptr;
        ++blkNo;
        return;
    }
    // Only the first data block rewinds. Later blocks go on from the cursor's place, and rewinding
    // there would send the same rows again.
    if (blkNo == 1)
        dataSet.First();
    // A length of 0 says that no rows are left; an empty table gives it straight after the header.
    if (dataSet.Eof()) {
        blkLen = 0;
        return;
    }
    SendDataBlock(buf, blkNo, blkLen, dataSet, SendRules(), [this](TDataSet& row) { return Selected(row); });
}

// ---- registration ----------------------------------------------------------

void RegisterSharp770Plu() {
    TEcrModelTable table;
    // Each class is paired with the class it derives from, so the changes-only program stands
    // under the append program, not directly under the PLU table.
    table.prgs = {
        EcrClass<tEcrPrgSharp770PluSale, tEcrPrgSharp770>(),
        EcrClass<tEcrPrgSharp770PLU, tEcrPrgSharp770>(),
        EcrClass<tEcrPrgSharp770PLUAppend, tEcrPrgSharp770PLU>(),
        EcrClass<tEcrPrgSharp770PluCO, tEcrPrgSharp770PLUAppend>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
