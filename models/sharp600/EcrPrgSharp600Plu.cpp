/*
 * Builds and reads the records that carry PLU items to and from the register, as digit characters
 * in a buffer whose section widths come from WidthSlots(). The first 104 characters follow a fixed
 * layout; prices, names, stock, the CVM byte and printer texts follow one after another, so each
 * start depends on the widths before it. BufFromRec and BufToRec must therefore walk the sections
 * in the same order. While encoding, a running sale list can replace the first price, and the row
 * is then stamped as changed. The append and changes-only variants reuse this encoding but pick
 * the rows and fill the blocks themselves, comparing DtModified with earlier transfer times.
 */
#include "models/sharp600/EcrPrgSharp600Plu.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/EcrSharp.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "models/sharp750/Sharp750Plu.h"
#include "platform/base/Ansi.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace ecr {

namespace {

using namespace layout;

// A TDateTime counts in days, so a minute is 1/1440 of one.
constexpr TDateTime kMinute = 1.0 / 1440.0;

// The fixed part of the record, characters 0 to 103 (the item code is written apart).
const TRecordLayout kPluFixed("PLU/UPC", {
                                             Bcd(14, 2, "Department"),
                                             Bits(16, 0, 2, "Amt Entry Type"),
                                             Flag(16, 4, "Repeat Round"),
                                             Flag(16, 5, "Record Delete").Inverted(),
                                             Flag(18, 0, "Taxable#").Repeat(4),
                                             Flag(18, 4, "FS"),
                                             Flag(18, 7, "Sign"),
                                             Bcd(20, 2, "Commission"),
                                             Bits(22, 0, 4, "Tare Tbl Num"),
                                             Bits(22, 4, 2, "Scale"),
                                             // Read as the upper digit and written back into all
                                             // of its bits 4-7, so a received value goes back as it
                                             // came (a decode-only field encodes as zero: it goes first).
                                             Bcd(26, 1, "Price Shift").DecodeOnly(),
                                             Bits(26, 4, 4, "Price Shift").EncodeOnly(),
                                             Bcd(28, 14, "Coupon PLU"),
                                             Flag(42, 0, "Condiment Entry"),
                                             Flag(42, 1, "Condiment Type"),
                                             Bcd(44, 2, "Condiment Tbl Num"),
                                             Bits(46, 0, 1, "Link PLU"),
                                             Flag(46, 2, "Zero Price #").Repeat(6),
                                             Bcd(48, 2, "Set Link Tbl Num"),
                                             Bcd(50, 2, "Mix Match Tbl Num"),
                                             Bcd(52, 2, "Base Qty"),
                                             Bcd(80, 2, "Group #").Repeat(3, 2),
                                             Bcd(86, 2, "Priority Grp"),
                                             Bits(88, 0, 4, "Output KP Num 2"),
                                             Bits(88, 4, 4, "Output KP Num 1"),
                                             Flag(90, 0, "Print Receipt"),
                                             Flag(90, 1, "Modified Output"),
                                             Bits(90, 4, 4, "Output KP Num 3"),
                                             Filler(93, 1, 'E'),
                                             Flag(94, 0, "Grp Disc#").Repeat(3),
                                             Bcd(96, 2, "Age Limit"),
                                             Bcd(98, 2, "Key Data"),
                                         });

// What the record holds behind its fixed part, for the limits of the fields
// BufFromRec writes by hand: the item number (its widest type, the 13 digits
// of an EAN-13), six prices, the minimum stock, the CVM byte and the
// kitchen-printer texts. The price names and the stock follow the widths and
// the service parameters (FieldLimits).
const TRecordLayout kPluSections("PLU/UPC", {
                                                Bcd(0, 13, "PLU Num"),
                                                Bcd(0, 6, "Price #").Repeat(6).Scaled(2),
                                                Bcd(0, 8, "Minimum Stock").Scaled(1),
                                                Bin(0, 2, "CVM Character"),
                                                Text(0, 24, "KP Text #").Repeat(6),
                                            });
// Serves HandCodedFields only. Encoding and decoding use kPluFixed, because the sections in
// kPluSections all start at 0 here and get their real offsets from the widths at run time.
const TRecordLayout kPluRecord = TRecordLayout::Joined("PLU/UPC", {&kPluFixed, &kPluSections});

// The price-name area the model allows at most: six names of 16 characters.
constexpr int kWidestNameArea = 6 * 32;

// A type's code is its prefix followed by the item number padded to `digits`. Prefix and digits
// fill the 14 places, except for PLU with 8 + 5 = 13, where ItemCode adds one more leading zero.
struct TItemType {
    const char* type;
    const char* prefix;
    int digits;
};
// ItemCode, the "Type" choices and the row limits read this table, but SplitItemCode tests the
// prefixes on its own. A type added here needs a branch there too, or its codes come back without
// a type.
const TItemType kItemTypes[] = {
    {"PLU", "00000000", 5}, {"EAN_13", "1", 13},      {"EAN_8", "200000", 8},
    {"UPC_A", "50", 12},    {"UPC_E", "60000000", 6},
};

// The current minute, moved by `minutes`.
TDateTime MinuteStamp(int minutes) {
    // Seconds are cut before the shift, so the result is a whole minute: at 10:07:42, 5 gives
    // 10:12:00 and -1 gives 10:06:00.
    DateParts p = DecodeDateTime(Now());
    p.second = 0;
    p.msec = 0;
    return EncodeDateTime(p) + minutes * kMinute;
}

// Splits at line feeds and drops one carriage return at each line's end. Empty lines in the middle
// are kept, since SalePriceOn finds its values by line position; a final line feed adds no extra
// line, and an empty text gives no lines.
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

// Reads an amount after dropping commas and blanks: "1,234.50" gives 1234.5. The whole rest must
// be a number, so "12abc" is refused because only 2 of its 5 characters were used; an empty text
// is refused too.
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
        // A failed conversion is turned into "nothing used", so the check below raises the same
        // EConvertError for every kind of bad text.
        used = 0;
    }
    if (digits.empty() || used != digits.size())
        throw EConvertError("'" + text + "' is not a valid floating point value");
    return v;
}

} // namespace

// Gives the item number as plain text, "0" for null. Fifteen significant digits are enough to
// write the 13 digits of an EAN-13 without an exponent, which both the std::stoll in BufFromRec
// and the text comparison in SalePriceOn rely on.
std::string Sharp600ItemNumberText(const TField& f) {
    if (f.IsNull())
        return "0";
    const double v = f.AsFloat();
    char s[40];
    std::snprintf(s, sizeof s, "%.15g", v);
    return s;
}

// ---- Geometry ----------------------------------------------------------------------------

int tEcrPrgSharp600PLU::GetPrgRecSize() const {
    // The record is as wide as its 80 width slots together, so the size is 0 until widths are
    // there. BufFromRec refuses to send at that size.
    int size = 0;
    for (int i = 0; i < 80; ++i)
        size += WidthSlots()[static_cast<std::size_t>(i)];
    return size;
}

// A block has room for 1000 characters of records: a size of 300 gives 3. The zero test avoids a
// division by zero while the widths are not known.
int tEcrPrgSharp600PLU::MaxRecsInBlk() const {
    const int size = PrgRecSize();
    return size == 0 ? 1000 : 1000 / size;
}

// ---- Limits ------------------------------------------------------------------------------

TFieldLimits tEcrPrgSharp600PLU::FieldLimits(const std::string& fieldName) const {
    // The length test admits "Price Name " plus one character. Up to 32 characters the slot is a
    // single name, above that six names share it, and each letter takes two characters: 192 gives
    // 32 per name, so 16 letters, while 20 gives one name of 10. Until the widths are known, the
    // widest area stands in. BufFromRec splits the slot the same way, so both must change
    // together.
    if (fieldName.size() == 12 && SameText(fieldName.substr(0, 11), "Price Name ")) {
        const int slot4 = WidthSlots()[4] != 0 || WidthsKnown() ? WidthSlots()[4] : kWidestNameArea;
        const int w = slot4 > 32 ? slot4 / 6 : slot4;
        return w > 0 ? TFieldLimits::Text(w / 2) : TFieldLimits{};
    }
    // The eight digits stay the same, but with fractional quantities three of them are decimals,
    // so the largest whole stock is smaller.
    if (SameText(fieldName, "Stock"))
        return LayoutEntryLimits(Bcd(0, 8, "Stock").Signed().Scaled(FractionalStock() ? 3 : 0), 8);
    if (SameText(fieldName, "Type")) {
        // Another type would go out as a PLU code and come back as another item.
        static const TFieldLimits kTypes = [] {
            std::vector<std::string> types;
            for (const TItemType& t : kItemTypes)
                types.emplace_back(t.type);
            return TFieldLimits::Choice(std::move(types));
        }();
        return kTypes;
    }
    return tEcrPrgSharp600::FieldLimits(fieldName);
}

TFieldLimits tEcrPrgSharp600PLU::RowFieldLimits(const std::string& fieldName, const TDataSet& row) const {
    // The item number holds the digits its type gives it in the item code; an
    // empty type (a code of no known prefix, as received) keeps the widest.
    if (SameText(fieldName, "PLU Num")) {
        // Without an open row, a "Type" field or a known type, the general limit below applies. A
        // row of type UPC_E, for instance, may hold 6 digits.
        const TField* type = row.Active() ? row.FindField("Type") : nullptr;
        if (type && !type->IsNull())
            for (const TItemType& t : kItemTypes)
                if (type->AsString() == t.type)
                    return LayoutEntryLimits(Bcd(0, t.digits, "PLU Num"), t.digits);
    }
    return FieldLimits(fieldName);
}

const TRecordLayout* tEcrPrgSharp600PLU::HandCodedFields() const {
    return &kPluRecord;
}

// A service table that is missing or has no row counts as whole quantities. The const_cast is
// needed because ModelTable is not const: it may open the table.
bool tEcrPrgSharp600PLU::FractionalStock() const {
    auto* self = const_cast<tEcrPrgSharp600PLU*>(this);
    TTable* srv = self->ModelTable("tEcrPrgSharp600Srv");
    return srv && !srv->IsEmpty() && srv->FieldByName("Fractional Quantity").AsBoolean();
}

// ---- Item code ---------------------------------------------------------------------------

std::string tEcrPrgSharp600PLU::ItemCode(const std::string& type, const std::string& pluNum) {
    // An unknown type keeps these defaults, the same zero prefix as a PLU but with 6 digits. "PLU"
    // with "123" becomes "00123", then "0000000000123" and, filled to 14, "00000000000123";
    // "EAN_8" with "1234567" becomes "20000001234567".
    const char* prefix = "00000000";
    int digits = 6;
    for (const TItemType& t : kItemTypes)
        if (type == t.type) {
            prefix = t.prefix;
            digits = t.digits;
        }
    std::string number = pluNum;
    if (static_cast<int>(number.size()) < digits)
        number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
    std::string code = prefix + number;
    // Read as a number and written as 14 digits: leading digits beyond 14 are dropped.
    if (code.size() > 14)
        code = code.substr(code.size() - 14);
    else
        code.insert(0, 14 - code.size(), '0');
    return code;
}

// Undoes ItemCode by looking at the prefix. The prefixes start with different digits, so at most
// one branch matches. Leading zeros of the number are dropped, which loses nothing because
// ItemCode pads them again by type: "20000001234567" gives EAN_8 and "1234567".
void tEcrPrgSharp600PLU::SplitItemCode(const std::string& digits, std::string& type, std::string& pluNum) {
    std::string code = digits;
    // BufToRec passes the code as a converted number without its leading zeros, so they must be
    // put back before the prefix is compared.
    if (code.size() < 14)
        code.insert(0, 14 - code.size(), '0');
    auto from = [&](std::size_t first) {
        // Characters from `first` (1-based) to 14, read as a number.
        const std::string s = code.substr(first - 1);
        const auto nz = s.find_first_not_of('0');
        return nz == std::string::npos ? std::string("0") : s.substr(nz);
    };
    if (code.compare(0, 8, "00000000") == 0) {
        type = "PLU";
        // The prefix and the filling zero take the first nine places; the five PLU digits stand at
        // 10 to 14.
        pluNum = from(10);
    } else if (code[0] == '1') {
        type = "EAN_13";
        pluNum = from(2);
    } else if (code.compare(0, 6, "200000") == 0) {
        type = "EAN_8";
        pluNum = from(7);
    } else if (code.compare(0, 2, "50") == 0) {
        type = "UPC_A";
        pluNum = from(3);
    } else if (code.compare(0, 8, "60000000") == 0) {
        type = "UPC_E";
        pluNum = from(9);
    } else {
        // An unknown prefix leaves the type empty and keeps all but the first digit as the number:
        // "70000000000123" gives "123".
        type.clear();
        pluNum = from(2);
    }
}

// ---- References ----------------------------------------------------------------------------

TTable* tEcrPrgSharp600PLU::ModelTable(const char* className) {
    // Any failure, including one while opening the table, ends as nullptr, so callers must test
    // the result and cannot tell an absent program from one that failed to open. The table stays
    // the program's; callers only borrow it.
    try {
        tEcr* model = Owner();
        tEcrPrg* prg = model ? model->FindPrgByClass(className) : nullptr;
        return prg ? &prg->OpenPrgTable() : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::optional<double> tEcrPrgSharp600PLU::SalePrice(const std::string& pluNum) {
    return SalePriceOn(SaleListsClass(), pluNum);
}

// Looks through the lists in table order and returns the price from the first one that is running
// now and holds the item. Both ends of the period count as inside. Items are compared as text, so
// pluNum must have the form Sharp600ItemNumberText gives: "00123" would not find "123".
std::optional<double> tEcrPrgSharp600PLU::SalePriceOn(const char* listsClass, const std::string& pluNum) {
    TTable* lists = ModelTable(listsClass);
    if (!lists)
        return std::nullopt;
    const TDateTime now = Now();
    for (lists->First(); !lists->Eof(); lists->Next()) {
        const TField& begin = lists->FieldByName("List Begin Date");
        const TField& end = lists->FieldByName("List End Date");
        if (begin.AsDateTime() > now || end.AsDateTime() < now)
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
            // The first character of the price line is not part of the amount and is cut. An empty
            // line is passed on as it is, because substr(1) would throw std::out_of_range, whereas
            // AmountOf refuses it with an EConvertError.
            price = AmountOf(sale.empty() ? sale : sale.substr(1));
        }
        if (price)
            return price;
    }
    return std::nullopt;
}

// ---- Records -------------------------------------------------------------------------------

void tEcrPrgSharp600PLU::BufFromRec(tEcrBuf& buf, TDataSet& ds, int, int& off) {
    const int rec = off;
    const int size = PrgRecSize();
    // Without the register's allocation of the file (no file-allocation row, nothing
    // received) a record has no width: a block of such records would carry none of the
    // item, so the send is refused rather than sent empty.
    if (size <= 0)
        throw ESendTableFault(WidthsUnknownText(": its records have no width"));
    // The fixed part is always written in full, so 104 characters must be there even if the widths
    // add up to less.
    CheckBufRange(rec, std::max(size, 104));
    // Characters that no field of the fixed part claims go out as "0".
    std::fill(buf.begin() + rec, buf.begin() + rec + 104, '0');
    auto field = [&ds](const std::string& name) -> const TField& { return ds.FieldByName(name); };
    // Every part is tried, so that a refusal names every field that does not fit.
    TRecordFaults faults;
    faults.Field("PLU Num", field("PLU Num").AsString(), [&] {
        // A number wider than its type's digits would come back cut: refused.
        const std::string number = Sharp600ItemNumberText(field("PLU Num"));
        RefuseUnfit(RowFieldLimits("PLU Num", ds), number);
        BcdNumToBuf(buf, rec, 14, false, std::stoll(ItemCode(field("Type").AsString(), number)));
    });
    const TField& type = field("Type");
    faults.Field("Type", type.AsString(), [&] { RefuseUnfit(FieldLimits("Type"), type.AsString()); });
    faults.Layout([&] { kPluFixed.Encode(buf, rec, ds, LayoutContext()); });
    const int slot3 = WidthSlots()[3], slot4 = WidthSlots()[4], slot6 = WidthSlots()[6],
              slot36 = WidthSlots()[36];
    const int end = rec + size;
    // The widths come from outside, so each later section is checked against the record's end; one
    // that would run into the next record is left out.
    auto fits = [end](int at, int len) { return at + len <= end; };
    // Prices.
    std::optional<double> sale = SalePrice(Sharp600ItemNumberText(field("PLU Num")));
    // The width decides how many prices travel, six characters each: a slot of 18 carries the
    // first three.
    for (int i = 1; i <= 6 && 6 * i <= slot3; ++i) {
        const int at = rec + 104 + 6 * (i - 1);
        if (!fits(at, 6))
            break;
        const TField& f = field("Price " + std::to_string(i));
        const double amount = i == 1 && sale ? *sale : (f.IsNull() ? 0.0 : f.AsFloat());
        faults.Field(f.FieldName(), f.AsString(), [&] {
            // The first price is cut to whole cents and the others are rounded: 2.999 goes out as
            // 299 in price 1 but as 300 in price 2. The sign is dropped, since the field is
            // unsigned.
            const std::int64_t units =
                ToScaled(std::fabs(amount), 2, i == 1 ? TRounding::Truncate : TRounding::HalfEven);
            BcdNumToBuf(buf, at, 6, false, units);
        });
    }
    // Price names: the text, one 0x00 when shorter, then blanks; a longer one is refused.
    const int p = rec + 104 + slot3;
    const int w = slot4 > 32 ? slot4 / 6 : slot4;
    for (int i = 1; w > 0 && i <= 6 && i * w <= slot4; ++i) {
        const int at = p + w * (i - 1);
        if (!fits(at, w))
            break;
        const TField& name = field("Price Name " + std::to_string(i));
        std::string text = name.AsString();
        const std::size_t chars = static_cast<std::size_t>(w / 2);
        // With 16 places, "Cola" becomes its four letters, one 0x00 and 11 blanks. A name that
        // fills all places has no 0x00.
        if (text.size() < chars) {
            text += '\0';
            text.resize(chars, ' ');
        }
        faults.Field(name.FieldName(), name.AsString(), [&] { StrToBuf(buf, at, w, text); });
    }
    // From here c marks the next section. It passes over the stock only when slot 6 is 16;
    // otherwise the CVM byte follows the names directly, and BufToRec must step in the same way.
    int c = p + slot4;
    if (slot6 == 16) {
        if (fits(c, 16)) {
            TTable* srv = ModelTable("tEcrPrgSharp600Srv");
            // Without the service table the scale of the stock is unknown, so the record is
            // refused at once, not collected with the field faults.
            if (!srv)
                throw EConvertError("Field 'Fractional Quantity' not found");
            const bool fractional = !srv->IsEmpty() && srv->FieldByName("Fractional Quantity").AsBoolean();
            const TField& stock = field("Stock");
            const double s = stock.IsNull() ? 0.0 : stock.AsFloat();
            // The stock is signed and its scale follows the service flag: 2.5 goes out as 2500
            // with fractional quantities. The minimum stock below always has one decimal, so 2.5
            // goes out as 25, without a sign.
            faults.Field("Stock", stock.AsString(),
                         [&] { BcdNumToBuf(buf, c, 8, true, ToScaled(s, fractional ? 3 : 0)); });
            const TField& minimum = field("Minimum Stock");
            faults.Field("Minimum Stock", minimum.AsString(), [&] {
                BcdNumToBuf(buf, c + 8, 8, false,
                            ToScaled(std::fabs(minimum.IsNull() ? 0.0 : minimum.AsFloat()), 1));
            });
        }
        c += 16;
    }
    if (fits(c, 2)) {
        const TField& cvm = field("CVM Character");
        faults.Field("CVM Character", cvm.AsString(),
                     [&] { BinNumToBuf(buf, c, 2, cvm.IsNull() ? 0 : cvm.AsLargeInt()); });
    }
    // A slot of 24 holds one text. Any other width tries six, and the range check ends the loop
    // where the record does.
    const int texts = slot36 == 24 ? 1 : 6;
    for (int k = 1; k <= texts; ++k) {
        const int at = c + 2 + 24 * (k - 1);
        if (!fits(at, 24))
            break;
        const TField& text = field("KP Text " + std::to_string(k));
        faults.Field(text.FieldName(), text.AsString(), [&] { StrToBuf(buf, at, 24, text.AsString()); });
    }
    // Raises the collected faults before the sale stamp below, so a refused record does not mark
    // its row as changed.
    faults.Check(PrgName());
    off = p + slot4;
    if (sale) {
        // The row counts as changed for the next Changes Only send.
        if (TTable* items = ModelTable("tEcrPrgSharp600PLU"))
            if (items->Locate("PLU Num", {field("PLU Num").AsVariant()})) {
                items->Edit();
                // The stamp lies ahead because SelectRow of the changes-only send takes rows
                // modified strictly after the last transfer. A stamp of now would be older than
                // the end of this send, and the row would not go out again.
                items->FieldByName("DtModified").SetAsDateTime(MinuteStamp(5));
                items->Post();
            }
    }
}

void tEcrPrgSharp600PLU::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    // Numbers the items across blocks, starting at 1 in the block where BlkCnt is 2. With 3
    // records a block, the second record of the next block gets 3 * 1 + 1 + 1 = 5.
    ds.FieldByName("Index").SetAsInteger(MaxRecsInBlk() * (BlkCnt - 2) + index + 1);
    std::string type, number;
    std::string digits = std::to_string(BcdNumFromBuf(buf, rec, 14, false));
    SplitItemCode(digits, type, number);
    ds.FieldByName("Type").SetAsString(type);
    ds.FieldByName("PLU Num").SetAsString(number);
    kPluFixed.Decode(buf, rec, ds, LayoutContext());
    const int slot3 = WidthSlots()[3], slot4 = WidthSlots()[4], slot6 = WidthSlots()[6],
              slot36 = WidthSlots()[36];
    DecodePluPrices(*this, ds, buf, rec + 104, slot3, 6);
    const int p = rec + 104 + slot3;
    DecodePluTexts(*this, ds, buf, p, slot4, slot4 > 32 ? slot4 / 6 : slot4, 6, "Price Name ");
    int c = p + slot4;
    if (slot6 == 16) {
        TTable* srv = ModelTable("tEcrPrgSharp600Srv");
        if (!srv)
            throw EConvertError("Field 'Fractional Quantity' not found");
        const TField* flag = srv->IsEmpty() ? nullptr : srv->FindField("Fractional Quantity");
        DecodePluStock(*this, ds, buf, c, !flag || flag->IsNull() || flag->AsBoolean(), 1);
        c += 16;
    } else {
        // Without a stock section the stock fields are reset, so the row does not keep values the
        // register did not send.
        ClearPluStock(ds);
    }
    ds.FieldByName("CVM Character").SetAsInteger(static_cast<int>(BinNumFromBuf(buf, c, 2)));
    // All six texts are emptied first, because the record may bring only one of them or none.
    for (int k = 1; k <= 6; ++k)
        ds.FieldByName("KP Text " + std::to_string(k)).SetAsString("");
    if (slot36 != 0)
        for (int k = 1; k <= (slot36 == 24 ? 1 : 6); ++k)
            ds.FieldByName("KP Text " + std::to_string(k))
                .SetAsString(TextBeforeNul(StrFromBuf(buf, c + 2 + 24 * (k - 1), 24)));
    // Stamped a minute before now, so that rows just received count as unchanged.
    const TDateTime stamp = MinuteStamp(-1);
    ds.FieldByName("DtModified").SetAsDateTime(stamp);
    ds.FieldByName("DtAdded").SetAsDateTime(stamp);
    ds.FieldByName("DtDeleted").SetAsDateTime(0);
    // The next record starts a full record width further on, whichever sections were present.
    off = rec + PrgRecSize();
}

// ---- Table ---------------------------------------------------------------------------------

TTableDef tEcrPrgSharp600PLU::TableDefinition() const {
    // Field order matters: the indexes below name fields by their position, counted from 1. A
    // field inserted among the first four would shift the key and the "Price Name 1" index.
    TTableDef def;
    auto add = [&def](const std::string& name, int type, int size = 1) {
        def.fields.push_back({name, type, size});
    };
    add("PLU Num", pxNumber);
    add("Type", pxAlpha, 6);
    add("Index", pxLongInt);
    add("Price Name 1", pxAlpha, 16);
    add("Price 1", pxMoney);
    add("Department", pxShort);
    add("Amt Entry Type", pxShort);
    for (const char* f :
         {"Repeat Round", "Record Delete", "Taxable1", "Taxable2", "Taxable3", "Taxable4", "FS", "Sign"})
        add(f, pxLogical);
    for (const char* f : {"Commission", "Scale", "Tare Tbl Num", "Price Shift"})
        add(f, pxShort);
    add("Coupon PLU", pxLongInt);
    add("Condiment Type", pxLogical);
    add("Condiment Entry", pxLogical);
    add("Condiment Tbl Num", pxLongInt);
    add("Link PLU", pxShort);
    for (int i = 1; i <= 6; ++i)
        add("Zero Price " + std::to_string(i), pxLogical);
    for (const char* f :
         {"Set Link Tbl Num", "Mix Match Tbl Num", "Base Qty", "Group 1", "Group 2", "Group 3"})
        add(f, pxLongInt);
    add("Priority Grp", pxShort);
    add("Modified Output", pxLogical);
    add("Print Receipt", pxLogical);
    for (int i = 1; i <= 3; ++i)
        add("Output KP Num " + std::to_string(i), pxShort);
    for (int i = 1; i <= 3; ++i)
        add("Grp Disc" + std::to_string(i), pxLogical);
    for (const char* f : {"Age Limit", "Key Data", "Last Modified"})
        add(f, pxLongInt);
    for (int i = 2; i <= 6; ++i)
        add("Price " + std::to_string(i), pxMoney);
    for (int i = 2; i <= 6; ++i)
        add("Price Name " + std::to_string(i), pxAlpha, 16);
    add("Minimum Stock", pxNumber);
    add("Stock", pxNumber);
    add("CVM Character", pxShort);
    for (int i = 1; i <= 6; ++i)
        add("KP Text " + std::to_string(i), pxAlpha, 12);
    for (const char* f : {"DtModified", "DtDeleted", "DtAdded"})
        add(f, pxTimestamp);
    // The first three fields, "PLU Num", "Type" and "Index", form the key, so the same number may
    // occur under different types.
    def.indexes = {PrimaryIndex(3), SecondaryIndex("PLU Num", {1}, 1, 0), SecondaryIndex("Type", {2}, 2, 0),
                   SecondaryIndex("Index", {3}, 3, 0), SecondaryIndex("Price Name 1", {4}, 4, 0)};
    return def;
}

// Adds one starter item. The loop first gives every logical and numeric field a plain false or 0,
// then the lines below set the values that differ, so the loop has to stay first.
void tEcrPrgSharp600PLU::InitTable(TTable& table) {
    table.Append();
    for (const TTableFieldDef& f : TableDefinition().fields) {
        TField& field = table.FieldByName(f.name);
        if (f.type == pxLogical)
            field.SetAsBoolean(false);
        else if (f.type == pxNumber || f.type == pxMoney || f.type == pxShort || f.type == pxLongInt)
            field.SetAsInteger(0);
    }
    table.FieldByName("PLU Num").SetAsInteger(1);
    table.FieldByName("Type").SetAsString("PLU");
    table.FieldByName("Index").SetAsInteger(1);
    table.FieldByName("Price Name 1").SetAsString("PLU0001");
    table.FieldByName("Department").SetAsInteger(1);
    table.FieldByName("Amt Entry Type").SetAsInteger(2);
    table.FieldByName("Zero Price 1").SetAsBoolean(true);
    for (int k = 1; k <= 6; ++k)
        table.FieldByName("KP Text " + std::to_string(k)).SetAsString("PL00001");
    table.Post();
}

// ---- Append and Changes Only -----------------------------------------------------------------

bool tEcrPrgSharp600PLUAppend::SelectRow(TDataSet&) {
    return true;
}

// Fills one block with as many selected rows as fit. Block 0 is left to the base class. Later
// calls continue where the cursor of ds stands, so nothing else may move it between blocks; a
// blkLen of 0 means there is no block to send.
void tEcrPrgSharp600PLUAppend::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& ds) {
    if (blkNo == 0) {
        tEcrPrgSharp600PLU::BufFromTbl(buf, blkNo, blkLen, ds);
        // Called only to open the item table early, since BufFromRec stamps sale rows in it. A
        // failure stays silent here, as the result is not used.
        ModelTable("tEcrPrgSharp600PLU");
        return;
    }
    // The first data block starts from the top of the table, wherever the cursor was left.
    if (blkNo == GetFirstBlkNo() - 1)
        ds.First();
    if (ds.Eof()) {
        blkLen = 0;
        return;
    }
    const int recSize = PrgRecSize();
    const int start = 8;
    // With no record width the limit becomes 1 instead of a division by zero, so a row still
    // reaches BufFromRec, which refuses it with a proper message.
    int limit = recSize > 0 ? kSendArea / recSize : 0;
    limit = std::max(1, std::min(limit, MaxRecsInBlk()));
    try {
        int k = 0;
        while (!ds.Eof() && k < limit) {
            const bool selected = SelectRow(ds);
            const bool onSale = SalePrice(Sharp600ItemNumberText(ds.FieldByName("PLU Num"))).has_value();
            // A selected row on sale goes out twice, and a row on sale goes out once even when it
            // is not selected. So k counts records, not rows. With a limit of 3 and 2 records
            // written, a row of two copies waits for the next block; an empty block takes it
            // whatever the limit, or the send would never get past it.
            const int copies = (selected ? 1 : 0) + (onSale ? 1 : 0);
            // A row's copies stay together: one that would overfill the block opens the next.
            if (k > 0 && k + copies > limit)
                break;
            for (int n = 0; n < copies; ++n) {
                int off = start + k * recSize;
                EncodeSendRecord(buf, ds, k, off);
                ++k;
            }
            ds.Next();
        }
        if (RefuseRestOfSend(ds)) {
            blkLen = 0;
            return;
        }
        // Counted up only after every record was encoded, so a refused block leaves the number as
        // it was.
        ++blkNo;
        BinNumToBuf(buf, 0, 4, 0);
        // The header takes 8 characters: four zeros, two for the record count and two that are 1
        // when the table is used up. If no remaining row is selected, the block still goes out
        // with count 0 and the end mark set.
        BinNumToBuf(buf, 4, 2, k);
        BinNumToBuf(buf, 6, 2, ds.Eof() ? 1 : 0);
        blkLen = start + k * recSize;
    } catch (const std::exception& e) {
        RefuseSend(&ds, e);
        blkLen = 0;
    }
}

// Takes a row only if it was modified after every transfer that could already have carried it:
// this program's last send, the full PLU send and save, and the changes-only and append sends.
// Equal times count as unchanged, and so does an empty DtModified. A row stamped 10:12 goes out
// after a send at 10:08 but not once the table was saved at 10:20.
bool tEcrPrgSharp600PluCO::SelectRow(TDataSet& ds) {
    const TField& f = ds.FieldByName("DtModified");
    if (f.IsNull())
        return false;
    const TDateTime modified = f.AsDateTime();
    auto later = [modified](TDateTime t) { return modified > t; };
    if (!later(LastSnt()))
        return false;
    const tEcr* model = Owner();
    // Without a model there are no other programs to compare with, so this program's own last send
    // decides.
    if (!model)
        return true;
    if (const tEcrPrg* plu = model->FindPrgByClass("tEcrPrgSharp600PLU"))
        if (!later(plu->LastSnt()) || !later(plu->LastSvd()))
            return false;
    if (const tEcrPrg* co = model->FindPrgByClass("tEcrPrgSharp600PluCO"))
        if (!later(co->LastSnt()))
            return false;
    if (const tEcrPrg* app = model->FindPrgByClass("tEcrPrgSharp600PLUAppend"))
        if (!later(app->LastSnt()))
            return false;
    return true;
}

// The field names are the ones SalePriceOn looks up. "List Items" is one binary field holding
// lines of text, and whatever fills it must keep the four-line spacing that SalePriceOn steps
// through.
TTableDef tEcrPrgSharp600PluSale::TableDefinition() const {
    return {{},
            {{"List Num", pxLongInt},
             {"List Name", pxAlpha, 20},
             {"List Begin Date", pxTimestamp},
             {"List End Date", pxTimestamp},
             {"List Items", pxBinary}},
            {PrimaryIndex(1)}};
}

} // namespace ecr
