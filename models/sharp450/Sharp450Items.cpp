/*
 * Builds and reads the records of the PLU and UPC/EAN tables, and swaps in an item's sale price
 * while a sale list runs. The Append and Changes-only classes fill their blocks in AppendSendBlock
 * or ChangesOnlySend, called block after block with the running block number, while BufFromRec
 * writes a single record. BufFromRec and the on-sale test both ask the table's TSharp450SaleRefs,
 * which finds the sale and item programs once and keeps them. A record sent at a sale price also
 * gets its row stamped ahead, so a send writes to the item table as well as reading it. Receives
 * go through BufToRec, which stamps the row after decoding it.
 */
#include "models/sharp450/Sharp450Items.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpSendBlocks.h"
#include "models/sharp450/Sharp450Families.h"
#include "models/sharp450/Sharp450Sales.h"
#include "platform/base/Messages.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cmath>

namespace ecr {

using namespace ecr::layout;

// ---- Sale lists while sending --------------------------------------------------------------

TDateTime Sharp450SaleMarkStamp(TDateTime now) {
    constexpr double kMinute = 1.0 / (24 * 60);
    // A TDateTime counts days, so dividing by a minute gives whole minutes since day zero. The
    // small addition keeps a time that is exactly on a minute, but stored a hair below it, from
    // being cut to the minute before.
    const double minutes = std::floor(now / kMinute + 1e-7);
    // 10:07:42 is cut to 10:07 and gives 10:12:00.
    return (minutes + 5) * kMinute;
}

void TSharp450SaleRefs::Find(tEcrPrgSharp450& owner) {
    if (looked_)
        return;
    // Set before the search, so a failed search is remembered too: without an owning model or a
    // matching program the pointers stay null for the life of this object.
    looked_ = true;
    if (const tEcr* model = owner.Owner()) {
        sale_ = model->FindPrgByClass(saleClass_);
        item_ = model->FindPrgByClass(itemClass_);
    }
}

bool TSharp450SaleRefs::SalePrice(tEcrPrgSharp450& owner, const std::string& code, double& price) {
    Find(owner);
    if (!sale_)
        return false;
    // The list table is opened here on demand; if it is not active afterwards the item counts as
    // not on sale and goes out at its normal price.
    TTable& lists = sale_->OpenPrgTable();
    return lists.Active() && Sharp450SalePrice(lists, code, Date(), price);
}

// Two ways to reach the row: through the data set being sent when that is the item table itself,
// otherwise by key in the item program's own table, which leaves the position of the sending data
// set alone.
void TSharp450SaleRefs::MarkSold(tEcrPrgSharp450& owner, TDataSet& sending,
                                 const std::vector<std::string>& keyFields) {
    Find(owner);
    if (!item_)
        return; // nowhere to keep the mark: the sale price is still sent
    const TDateTime stamp = Sharp450SaleMarkStamp(Now());
    TTable* items = item_->Table();
    // A Locate on the table that the send is walking would move its cursor and make the loop skip
    // or repeat rows, so this case must be caught before the search below.
    if (items == &sending || (item_ == &owner && items && items->Active())) {
        // The send walks the item table itself: mark the row in hand.
        sending.Edit();
        sending.FieldByName("DtModified").SetAsDateTime(stamp);
        sending.Post();
        return;
    }
    TTable& t = item_->OpenPrgTable();
    std::vector<TVariant> key;
    std::string names;
    // Names and values are collected in the same order, as Locate pairs them by position: the
    // UPC/EAN key becomes "UPCEAN Code;Type" with two values.
    for (const std::string& f : keyFields) {
        key.push_back(sending.FieldByName(f).AsVariant());
        names += (names.empty() ? "" : ";") + f;
    }
    // An item without a row in the item table is passed over; no row is added for the mark.
    if (t.Locate(names, key)) {
        t.Edit();
        t.FieldByName("DtModified").SetAsDateTime(stamp);
        t.Post();
    }
}

bool tEcrPrgSharp450ItemBase::OnSale(TDataSet& dataSet) {
    double price = 0;
    // The price itself is dropped. This is the same lookup BufFromRec makes, so the choice of rows
    // and the price written rest on one rule.
    return SaleRefs().SalePrice(*this, SaleCode(dataSet), price);
}

void tEcrPrgSharp450ItemBase::StampReceived(TDataSet& dataSet) {
    // One stamp serves both fields, so a received row has equal modified and added times, and the
    // zero below clears any deletion mark it carried.
    const TDateTime stamp = Sharp450ReceivedStamp(Now());
    dataSet.FieldByName("DtModified").SetAsDateTime(stamp);
    dataSet.FieldByName("DtAdded").SetAsDateTime(stamp);
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
}

// Fills one block per call. The caller keeps blkNo and blkLen between calls: blkNo 0 asks for the
// header first, and a length of 0 on return means the send was refused.
void tEcrPrgSharp450ItemBase::AppendSendBlock(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    if (blkNo == 0)
        blkLen = WriteHeaderBlock(buf);
    if (!AdvanceToData(blkNo, blkLen, dataSet))
        return;
    const int recSize = PrgRecSize();
    // Whole records that fit in 992 characters, capped by the block's record limit: records of 42
    // characters give 23. A record size of 0 gives 0 instead of a division by zero.
    const int most = recSize > 0 ? std::min(992 / recSize, MaxRecsInBlk()) : 0;
    try {
        const int start = DataHeaderChars();
        // Characters that no field writes go out as '0', so nothing from the block before is left
        // in the gaps.
        buf.fill('0');
        int k = 0;
        while (!dataSet.Eof() && k < most) {
            // With room for 23 records and 22 written, a row on sale would need 24, so the block
            // ends at 22 and the row, not yet stepped over, opens the next block. The k > 0 test
            // below lets a row into an empty block even when its pair does not fit, otherwise the
            // send would never move on.
            const int copies = OnSale(dataSet) ? 2 : 1;
            // A row on sale and its copy stay in one block.
            if (k + copies > most && k > 0)
                break;
            for (int c = 0; c < copies && k < most; ++c) {
                // The offset is worked out from the record count each time, so whatever the
                // encoder leaves in off does not shift the next record.
                int off = start + k * recSize;
                EncodeSendRecord(buf, dataSet, k, off);
                ++k;
            }
            // Moves on after both copies are written, since they are encoded from the same current
            // row.
            dataSet.Next();
        }
        // Checked before the number is raised, so a refused block leaves blkNo as it was.
        if (RefuseRestOfSend(dataSet)) {
            blkLen = 0;
            return;
        }
        // Raised first because FinishDataBlock is given the number of the block just filled, along
        // with its record count and whether the rows have run out.
        ++blkNo;
        blkLen = FinishDataBlock(buf, blkNo, k, dataSet.Eof());
    } catch (const std::exception& e) {
        // An encoding error, such as a code that does not fit its type, is turned into a refused
        // send here, and the half-filled buffer gets length 0.
        RefuseSend(&dataSet, e);
        blkLen = 0;
    }
}

// Prepares the programs that Sharp450ChangesOnlyBlock works with. They are looked up on the model
// by class name, so the names passed in must match registered classes.
void tEcrPrgSharp450ItemBase::ChangesOnlySend(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet,
                                              const char* tableClass, const char* appendClass,
                                              const char* changesClass) {
    const tEcr* model = Owner();
    if (blkNo == 0) {
        blkLen = WriteHeaderBlock(buf);
        // Looked up again with each new header, and null when this program has no owning model.
        table_ = model ? model->FindPrgByClass(tableClass) : nullptr;
    } else if (!changesOnly_ && !append_ && model) {
        // The two send programs are searched after the header call, and not again once either of
        // them has been found.
        changesOnly_ = model->FindPrgByClass(changesClass);
        append_ = model->FindPrgByClass(appendClass);
    }
    if (!AdvanceToData(blkNo, blkLen, dataSet))
        return;
    // OnSale is passed in as a callback, so the shared block code can ask about sale rows without
    // knowing how this table forms its sale code.
    Sharp450ChangesOnlyBlock(*this, {this, table_, changesOnly_, append_}, buf, blkNo, blkLen, dataSet,
                             [this](TDataSet& ds) { return OnSale(ds); });
}

// ---- PLU -----------------------------------------------------------------------------------

int tEcrPrgSharp450PLU::GetPrgRecSize() const {
    // The fixed fields end at 26, where the price stops (20 + 6), and width 4 is the descriptor.
    // Widths 5 to 15 have no field in RecordLayout but still take up room: a descriptor of 16 and
    // no other widths give 42.
    int size = 26 + FieldWidth[4];
    for (int k = 5; k <= 15; ++k)
        size += FieldWidth[static_cast<std::size_t>(k)];
    return size;
}

// Offsets count characters from the start of the record. The layout is static, so it is built once
// and the returned pointer stays valid; the descriptor takes its length from width 4, as
// GetPrgRecSize does.
const TRecordLayout* tEcrPrgSharp450PLU::RecordLayout() const {
    static const TRecordLayout layout("PLU", {
                                                 Bcd(0, 6, "PLU Code"),
                                                 Bcd(6, 2, "Dept Num"),
                                                 Bcd(8, 2, "Base Quantity"),
                                                 Bits(10, 0, 3, "Amount Entry Type"),
                                                 Flag(10, 3, "Link PLU"),
                                                 Flag(12, 0, "Taxable #").Repeat(4),
                                                 Flag(12, 4, "Food Stamp"),
                                                 Flag(12, 7, "Sign"),
                                                 Filler(14, 2),
                                                 Bits(16, 0, 4, "Tare Table Num"),
                                                 Bits(16, 4, 2, "Scale Entry"),
                                                 Bcd(18, 2, "Age Limitation"),
                                                 Bcd(20, 6, "Price").Scaled(2, TRounding::Truncate),
                                                 Text(26, 0, "Descriptor").Width(4),
                                             });
    return &layout;
}

// Field names must match those in RecordLayout, which finds the columns by name; "Taxable #"
// repeated four times stands for Taxable 1 to 4. The three Dt fields are local and have no place
// in the record.
TTableDef tEcrPrgSharp450PLU::TableDefinition() const {
    return {{},
            {{"PLU Code", pxLongInt},
             {"Descriptor", pxAlpha, 16},
             {"Price", pxMoney},
             {"Dept Num", pxLongInt},
             {"Base Quantity", pxNumber},
             {"Amount Entry Type", pxShort},
             {"Link PLU", pxLogical},
             {"Taxable 1", pxLogical},
             {"Taxable 2", pxLogical},
             {"Taxable 3", pxLogical},
             {"Taxable 4", pxLogical},
             {"Food Stamp", pxLogical},
             {"Sign", pxLogical},
             {"Tare Table Num", pxShort},
             {"Scale Entry", pxShort},
             {"Age Limitation", pxLongInt},
             {"DtModified", pxTimestamp},
             {"DtDeleted", pxTimestamp},
             {"DtAdded", pxTimestamp}},
            {PrimaryIndex(1)}};
}

std::string tEcrPrgSharp450PLU::SaleCode(TDataSet& dataSet) const {
    // Going through an integer gives plain digits without padding or decimals, so code 42 is
    // looked up as "42".
    return std::to_string(dataSet.FieldByName("PLU Code").AsLargeInt());
}

// Encodes the row as it stands, then overwrites the price if a sale is running. The row keeps its
// normal price, so sends after the sale return to it.
void tEcrPrgSharp450PLU::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    const int base = off;
    RecordLayout()->Encode(buf, base, dataSet, LayoutContext());
    double price = 0;
    if (refs_.SalePrice(*this, SaleCode(dataSet), price)) {
        // Offset 20, six characters, scale and truncation all repeat the layout's "Price" field;
        // change them together.
        BcdNumToBuf(buf, base + 20, 6, false, ToScaled(price, 2, TRounding::Truncate));
        refs_.MarkSold(*this, dataSet, {"PLU Code"});
    }
    (void)index;
    // Steps over the whole record, including widths 5 to 15, which the layout does not write.
    off = base + PrgRecSize();
}

void tEcrPrgSharp450PLU::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    // The base decodes through RecordLayout; the stamps come afterwards.
    tEcrPrgSharp450::BufToRec(dataSet, buf, index, off);
    StampReceived(dataSet);
}

void tEcrPrgSharp450PLUAppend::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    AppendSendBlock(buf, blkNo, blkLen, dataSet);
}

void tEcrPrgSharp450PluCO::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    ChangesOnlySend(buf, blkNo, blkLen, dataSet, "tEcrPrgSharp450PLU", "tEcrPrgSharp450PLUAppend",
                    "tEcrPrgSharp450PluCO");
}

// ---- UPC/EAN -------------------------------------------------------------------------------

namespace {

// Prefix length and digit count add up to 14 in each entry (8 + 6, 2 + 12, 6 + 8, 1 + 13), which
// is what makes the code field a fixed size.
struct TUpcSymbology {
    const char* prefix;
    int digits;
};
// By "Type": UPC-E, UPC-A, EAN 8, EAN 13.
constexpr TUpcSymbology kUpcTypes[] = {{"50000000", 6}, {"40", 12}, {"100000", 8}, {"0", 13}};

// Starts at 14, right behind the code digits, and ends at 32, where the parts of variable width
// begin.
const TRecordLayout& UpcFixed() {
    static const TRecordLayout layout("UPC/EAN", {
                                                     Bcd(14, 2, "Dept Num"),
                                                     Bcd(16, 2, "Base Quantity"),
                                                     Flag(18, 0, "Record Delete"),
                                                     Flag(18, 3, "Link UPCEAN"),
                                                     Flag(20, 0, "Taxable #").Repeat(4),
                                                     Flag(20, 4, "Food Stamp"),
                                                     Flag(20, 7, "Sign"),
                                                     Filler(22, 2),
                                                     Bits(24, 0, 4, "Tare Table Num"),
                                                     Bits(24, 4, 2, "Scale Entry"),
                                                     Bcd(26, 2, "Age Limitation"),
                                                     Bits(28, 4, 2, "Price Shift"),
                                                     Bcd(30, 2, "Mix Match Table"),
                                                 });
    return layout;
}
// Present just when width 2 is not 0; its four characters push the prices from 32 to 36.
const TRecordLayout& UpcPurchase() {
    static const TRecordLayout layout("UPC/EAN",
                                      {Bcd(32, 2, "Last Purch Date Day"), Bcd(34, 2, "Last Purch Date Mo")});
    return layout;
}
// The price area and the descriptor behind it, from the first price.
const TRecordLayout& UpcOnePrice() {
    static const TRecordLayout layout(
        "UPC/EAN", {Bcd(0, 6, "Price").Scaled(2, TRounding::Truncate), Text(6, 0, "Descriptor").Width(4)});
    return layout;
}
// Here the descriptor starts at 18, behind three prices of six characters, instead of at 6.
const TRecordLayout& UpcThreePrices() {
    static const TRecordLayout layout("UPC/EAN", {Bcd(0, 6, "Price").Scaled(2, TRounding::Truncate),
                                                  Bcd(6, 6, "Price 2").Scaled(2, TRounding::Truncate),
                                                  Bcd(12, 6, "Price 3").Scaled(2, TRounding::Truncate),
                                                  Text(18, 0, "Descriptor").Width(4)});
    return layout;
}

// The code and its symbology (one of four, by "Type").
const TRecordLayout& UpcCode() {
    // Used for HandCodedFields alone. Transfers write and read the code through Sharp450UpcDigits
    // and Sharp450UpcFromDigits, as the type is carried by the prefix and not by bits of its own.
    static const TRecordLayout layout("UPC/EAN", {Bcd(0, 13, "UPCEAN Code"), Bits(0, 0, 2, "Type")});
    return layout;
}

} // namespace

// The price part counts its offsets from the price area and the others from the start of the
// record, so the joined layout lists the fields but is no map of a record.
const TRecordLayout* tEcrPrgSharp450UPCEAN::HandCodedFields() const {
    static const TRecordLayout layout =
        TRecordLayout::Joined("UPC/EAN", {&UpcCode(), &UpcFixed(), &UpcPurchase(), &UpcThreePrices()});
    return &layout;
}

std::string Sharp450UpcDigits(int type, long long code) {
    // Must come before the table lookup, as the type is used directly as the index.
    if (type < 0 || type > 3)
        throw ERangeError("UPC/EAN type " + std::to_string(type) + " has no code format");
    const TUpcSymbology& s = kUpcTypes[type];
    // A minus sign would otherwise be counted and sent as a digit.
    if (code < 0)
        throw ERangeError("UPC/EAN code " + std::to_string(code) + " is negative");
    std::string digits = std::to_string(code);
    if (static_cast<int>(digits.size()) > s.digits)
        throw ERangeError("UPC/EAN code " + digits + " has more than " + std::to_string(s.digits) +
                          " digits");
    // The length check above keeps this subtraction from going below zero. Type 2 with code
    // 1234567 is padded to "01234567" and returned as "10000001234567".
    digits.insert(0, static_cast<std::size_t>(s.digits) - digits.size(), '0');
    return s.prefix + digits;
}

// Undoes Sharp450UpcDigits. The four prefixes start with different digits, so at most one can
// match, and type and code are left untouched on false. "40012345678901" gives type 1 and code
// 12345678901; the padding zero disappears in the conversion.
bool Sharp450UpcFromDigits(const std::string& digits, int& type, long long& code) {
    auto tail = [&](std::size_t from) { return std::stoll(digits.substr(from)); };
    if (digits.size() != 14)
        return false;
    if (digits[0] == '0') {
        type = 3;
        code = tail(1);
    } else if (digits.compare(0, 6, "100000") == 0) {
        type = 2;
        code = tail(6);
    } else if (digits.compare(0, 8, "50000000") == 0) {
        type = 0;
        code = tail(8);
    } else if (digits.compare(0, 2, "40") == 0) {
        type = 1;
        code = tail(2);
    } else {
        return false;
    }
    return true;
}

tEcrPrgSharp450UPCEAN::tEcrPrgSharp450UPCEAN() {
    Opts[9] = 180;
}

// Sets the option on each read, so a value changed since construction is put back. The method is
// const, hence the cast.
std::string tEcrPrgSharp450UPCEAN::PrgName() const {
    // The receive request of the UPC/EAN file carries "B4".
    const_cast<tEcrPrgSharp450UPCEAN*>(this)->Opts[9] = 180;
    return tEcrPrgSharp450::PrgName();
}

int tEcrPrgSharp450UPCEAN::GetPrgRecSize() const {
    // 14 code digits and 18 fixed characters make 32. A date of 4, prices of 18 and a descriptor
    // of 16 bring the record to 70.
    int size = 32;
    for (int k = 2; k <= 15; ++k)
        size += FieldWidth[static_cast<std::size_t>(k)];
    return size;
}

// The key is code and type together, so the same number may exist once under each type; MarkSold
// is given the same two fields.
TTableDef tEcrPrgSharp450UPCEAN::TableDefinition() const {
    return {{},
            {{"UPCEAN Code", pxNumber},
             {"Type", pxLongInt},
             {"Descriptor", pxAlpha, 16},
             {"Price", pxMoney},
             {"Price 2", pxMoney},
             {"Price 3", pxMoney},
             {"Dept Num", pxLongInt},
             {"Base Quantity", pxNumber},
             {"Record Delete", pxLogical},
             {"Link UPCEAN", pxLogical},
             {"Taxable 1", pxLogical},
             {"Taxable 2", pxLogical},
             {"Taxable 3", pxLogical},
             {"Taxable 4", pxLogical},
             {"Food Stamp", pxLogical},
             {"Sign", pxLogical},
             {"Tare Table Num", pxShort},
             {"Scale Entry", pxShort},
             {"Age Limitation", pxLongInt},
             {"Price Shift", pxShort},
             {"Mix Match Table", pxShort},
             {"Last Purch Date Day", pxShort},
             {"Last Purch Date Mo", pxShort},
             {"DtModified", pxTimestamp},
             {"DtDeleted", pxTimestamp},
             {"DtAdded", pxTimestamp}},
            {PrimaryIndex(2)}};
}

std::string tEcrPrgSharp450UPCEAN::SaleCode(TDataSet& dataSet) const {
    // The type is not part of the text, so items that share a number under different types find
    // the same sale price. Thirteen digits fit a double exactly.
    return FloatToStr(dataSet.FieldByName("UPCEAN Code").AsFloat());
}

void tEcrPrgSharp450UPCEAN::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    const int base = off;
    // The prices and the descriptor sit at fixed places after the date, which only a
    // purchase date of 0 or 4 characters and a price area of one or three prices give;
    // any other width (none at all without the register's allocation of the file) would
    // write them over the next record, so the send is refused.
    if (std::all_of(FieldWidth.begin(), FieldWidth.end(), [](std::int16_t w) { return w == 0; }))
        throw ESendTableFault(WidthsUnknownText(": its records have no width"));
    if ((FieldWidth[2] != 0 && FieldWidth[2] != 4) || (FieldWidth[3] != 6 && FieldWidth[3] != 18))
        throw ESendTableFault("The register's allocation of file " + std::to_string(PrgCode()) +
                              " gives the purchase date " + std::to_string(FieldWidth[2]) +
                              " characters and the prices " + std::to_string(FieldWidth[3]) +
                              ": its records have no place for the prices. Receive the file allocations or "
                              "the table from the register first");
    const TLayoutContext ctx = LayoutContext();
    const double code = dataSet.FieldByName("UPCEAN Code").AsFloat();
    // The cast to an integer below would drop a fraction and send the code of another item.
    if (code != std::floor(code))
        throw ERangeError("UPC/EAN code " + FloatToStr(code) + " is not a whole number");
    PutChars(buf, base,
             Sharp450UpcDigits(static_cast<int>(dataSet.FieldByName("Type").AsInteger()),
                               static_cast<long long>(code)));
    UpcFixed().Encode(buf, base, dataSet, ctx);
    if (PurchaseDate())
        UpcPurchase().Encode(buf, base, dataSet, ctx);
    // 32 without the purchase date, 36 with it. BufToRec works out the same place, and the two
    // must agree.
    const int prices = base + 32 + (PurchaseDate() ? 4 : 0);
    (OnePrice() ? UpcOnePrice() : UpcThreePrices()).Encode(buf, prices, dataSet, ctx);
    double price = 0;
    if (refs_.SalePrice(*this, SaleCode(dataSet), price)) {
        // A sale replaces the first price; in a record with three prices the second and third go
        // out as stored.
        BcdNumToBuf(buf, prices, 6, false, ToScaled(price, 2, TRounding::Truncate));
        refs_.MarkSold(*this, dataSet, {"UPCEAN Code", "Type"});
    }
    off = base + PrgRecSize();
}

void tEcrPrgSharp450UPCEAN::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int, int& off) {
    const int base = off;
    const TLayoutContext ctx = LayoutContext();
    int type = 0;
    long long code = 0;
    if (Sharp450UpcFromDigits(GetChars(buf, base, 14), type, code)) {
        dataSet.FieldByName("Type").SetAsInteger(type);
        dataSet.FieldByName("UPCEAN Code").SetAsFloat(static_cast<double>(code));
    }
    UpcFixed().Decode(buf, base, dataSet, ctx);
    if (PurchaseDate())
        UpcPurchase().Decode(buf, base, dataSet, ctx);
    const int prices = base + 32 + (PurchaseDate() ? 4 : 0);
    if (OnePrice()) {
        UpcOnePrice().Decode(buf, prices, dataSet, ctx);
        // A record with one price brings no others, so the two are cleared and a row being updated
        // does not keep old values.
        dataSet.FieldByName("Price 2").SetAsFloat(0);
        dataSet.FieldByName("Price 3").SetAsFloat(0);
    } else {
        UpcThreePrices().Decode(buf, prices, dataSet, ctx);
    }
    StampReceived(dataSet);
    off = base + PrgRecSize();
}

tEcrPrgSharp450UPCAppend::tEcrPrgSharp450UPCAppend() {
    // The base constructor has already run and set this option to 180; the Append send takes it
    // back to 0.
    Opts[9] = 0;
}

std::string tEcrPrgSharp450UPCAppend::PrgName() const {
    // Goes past the UPC/EAN version on purpose: that one would set the option to 180 again
    // whenever the name is read.
    return tEcrPrgSharp450::PrgName();
}

void tEcrPrgSharp450UPCAppend::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    AppendSendBlock(buf, blkNo, blkLen, dataSet);
}

std::string tEcrPrgSharp450UPCCO::PrgName() const {
    return tEcrPrgSharp450::PrgName();
}

void tEcrPrgSharp450UPCCO::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    // Searched by text at run time, so renaming one of these classes means changing the string
    // here as well.
    ChangesOnlySend(buf, blkNo, blkLen, dataSet, "tEcrPrgSharp450UPCEAN", "tEcrPrgSharp450UPCAppend",
                    "tEcrPrgSharp450UPCCO");
}

// Each entry pairs a class with its parent. The shared item base is abstract and not registered,
// so the two tables name tEcrPrgSharp450 as their parent.
void RegisterSharp450Items() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp450PLU, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450PLUAppend, tEcrPrgSharp450PLU>(),
        EcrClass<tEcrPrgSharp450PluCO, tEcrPrgSharp450PLUAppend>(),
        EcrClass<tEcrPrgSharp450UPCEAN, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450UPCAppend, tEcrPrgSharp450UPCEAN>(),
        EcrClass<tEcrPrgSharp450UPCCO, tEcrPrgSharp450UPCAppend>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
