/*
 * Translates register records to and from table rows for auto keys, capture presets, customers,
 * combo meals, condiment tables and direct keys. Where a record is a plain list of fields, its
 * layout does the work in the base class; the overrides save the record's start, call the base and
 * then patch what the layout leaves out, such as special values and dates. Direct keys are coded
 * by hand, since their slots change meaning with the key type. Customer sales are sent as two
 * records a customer, with secondKind_ telling the encoder which of the two is due.
 */
#include "models/sharp600/EcrPrgSharp600Keys.h"

#include "core/framework/sharp/SharpFieldLimits.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"

#include <algorithm>
#include <cctype>

namespace ecr {

using namespace ecr::layout;

namespace {

std::string Two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// An empty field counts as 0, so the encoders treat it like a stored zero.
std::int64_t IntOf(const TField& f) {
    return f.IsNull() ? 0 : f.AsLargeInt();
}

} // namespace

// ---- Auto key -------------------------------------------------------------------------------

TTableDef tEcrPrgSharp600AutoKey::TableDefinition() const {
    TTableDef def;
    def.fields.push_back({"Auto Num", pxLongInt});
    for (int n = 1; n <= 50; ++n)
        def.fields.push_back({"SKSN " + Two(n), pxLongInt});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

const TRecordLayout* tEcrPrgSharp600AutoKey::RecordLayout() const {
    // SKSN n starts at 4 * n: number 1 at 4, number 50 at 200, which makes 204 characters a
    // record.
    static const TRecordLayout layout("AutoKey600",
                                      {Bcd(0, 4, "Auto Num"), Bin(4, 4, "SKSN ##").Repeat(50, 4)});
    return &layout;
}

TFieldLimits tEcrPrgSharp600AutoKey::FieldLimits(const std::string& fieldName) const {
    return AutoKeyLimits(fieldName, tEcrPrgSharp600Listed::FieldLimits(fieldName));
}

// A free place travels as FFFF but is kept as 0. The raw characters are read again from the saved
// start, because off has moved on by then.
void tEcrPrgSharp600AutoKey::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    tEcrPrgSharp600Listed::BufToRec(ds, buf, index, off);
    for (int n = 1; n <= 50; ++n)
        if (BinNumFromBuf(buf, rec + 4 * n, 4) == 0xFFFF)
            ds.FieldByName("SKSN " + Two(n)).SetAsInteger(0);
}

void tEcrPrgSharp600AutoKey::BufFromRec(tEcrBuf& buf, TDataSet& ds, int index, int& off) {
    RefuseAutoKeyEnds(ds, 50, PrgName());
    const int rec = off;
    tEcrPrgSharp600Listed::BufFromRec(buf, ds, index, off);
    // The reverse of BufToRec: the base has encoded a 0 for a free place, so its four characters
    // are replaced with FFFF afterwards.
    for (int n = 1; n <= 50; ++n)
        if (IntOf(ds.FieldByName("SKSN " + Two(n))) == 0)
            std::fill_n(buf.begin() + rec + 4 * n, 4, 'F');
}

// ---- Capture presets ---------------------------------------------------------------------------

TTableDef tEcrPrgSharp600CaptureJob::TableDefinition() const {
    TTableDef def;
    def.fields.push_back({"Capture No", pxLongInt});
    for (int n = 1; n <= 4; ++n) {
        const std::string k = std::to_string(n);
        def.fields.push_back({"Data Entry " + k, pxShort});
        def.fields.push_back({"Print Capture " + k, pxLogical});
        def.fields.push_back({"Max " + k, pxLongInt});
        def.fields.push_back({"Min " + k, pxLongInt});
        def.fields.push_back({"Text " + k, pxAlpha, 12});
    }
    def.indexes = {PrimaryIndex(1)};
    return def;
}

// Entry 3, for example, has its kind and flag at 14, its maximum at 16 and its minimum at 18. The
// four texts come after the entries, at 26, 52, 78 and 104.
const TRecordLayout* tEcrPrgSharp600CaptureJob::RecordLayout() const {
    // Entry n at b = 2 + 6 (n - 1): the data kind as the byte's high digit, then
    // the print flag (bit 2, stored inverted) in the same byte.
    static const TRecordLayout layout(
        "CaptureJob600",
        {Bcd(0, 2, "Capture No"), Bin(2, 1, "Data Entry 1"), Flag(2, 2, "Print Capture 1").Inverted(),
         Bcd(4, 2, "Max 1"), Bcd(6, 2, "Min 1"), Bin(8, 1, "Data Entry 2"),
         Flag(8, 2, "Print Capture 2").Inverted(), Bcd(10, 2, "Max 2"), Bcd(12, 2, "Min 2"),
         Bin(14, 1, "Data Entry 3"), Flag(14, 2, "Print Capture 3").Inverted(), Bcd(16, 2, "Max 3"),
         Bcd(18, 2, "Min 3"), Bin(20, 1, "Data Entry 4"), Flag(20, 2, "Print Capture 4").Inverted(),
         Bcd(22, 2, "Max 4"), Bcd(24, 2, "Min 4"), Text(26, 26, "Text #").Repeat(4, 26)});
    return &layout;
}

TTableDef tEcrPrgSharp600CaptureKey::TableDefinition() const {
    return {{},
            {{"Capture No", pxLongInt},
             {"Data Capture", pxShort},
             {"Print Capture", pxLogical},
             {"Job No", pxLongInt},
             {"Text", pxAlpha, 12}},
            {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp600CaptureKey::RecordLayout() const {
    static const TRecordLayout layout(
        "CaptureKey600", {Bcd(0, 2, "Capture No"), Bits(2, 0, 2, "Data Capture"),
                          Flag(2, 2, "Print Capture").Inverted(), Bcd(4, 2, "Job No"), Text(6, 24, "Text")});
    return &layout;
}

// ---- Customers ----------------------------------------------------------------------------------

TTableDef tEcrPrgSharp600Customer::TableDefinition() const {
    return {{},
            {{"Code", pxNumber},
             {"Guest Use", pxShort},
             {"New Guest", pxShort},
             {"Make Date", pxAlpha, 10},
             {"Buy Date", pxAlpha, 10},
             {"Name", pxAlpha, 16},
             {"Address", pxAlpha, 40}},
            {PrimaryIndex(1)}};
}

// Characters 18 to 29 have no entry: BufToRec and BufFromRec handle the two dates of six digits
// that stand there.
const TRecordLayout* tEcrPrgSharp600Customer::RecordLayout() const {
    // The guest counts travel as two decimal digits both ways; the dates apart.
    static const TRecordLayout layout("Customer600",
                                      {Bcd(0, 14, "Code"), Bcd(14, 2, "Guest Use"), Bcd(16, 2, "New Guest"),
                                       Text(30, 32, "Name"), Text(62, 80, "Address")});
    return &layout;
}

TFieldLimits tEcrPrgSharp600Customer::FieldLimits(const std::string& fieldName) const {
    if (SameText(fieldName, "Make Date") || SameText(fieldName, "Buy Date"))
        return TFieldLimits::Text(static_cast<int>(std::string("mm/dd/yyyy").size()));
    return tEcrPrgSharp600Listed::FieldLimits(fieldName);
}

// Makes the register's year, month and day digits from month/day/year text. "3/5/2024" first
// becomes "03/5/2024", then "03/05/2024", and gives "240305"; the month must be padded first, as
// the day's test looks at a fixed position. An empty text gives six zeros, and a text still
// shorter than 10 characters is refused.
std::string tEcrPrgSharp600Customer::DateDigits(const std::string& text) {
    if (text.empty())
        return "000000";
    std::string t = text;
    if (t.size() >= 2 && t[1] == '/' && t.size() < 10)
        t.insert(0, "0");
    if (t.size() >= 5 && t[4] == '/')
        t.insert(3, "0");
    if (t.size() < 10)
        throw EConvertError("'" + text + "' is not a valid date");
    const std::string digits = t.substr(8, 2) + t.substr(0, 2) + t.substr(3, 2);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        throw EConvertError("'" + text + "' is not a valid date");
    return digits;
}

// The reverse of DateDigits, without leading zeros: "240305" gives "3/5/2024". Six zeros give
// "0/0/2000", which DateDigits turns back into six zeros.
std::string tEcrPrgSharp600Customer::DateText(const std::string& d) {
    auto num = [&d](int at) { return std::stoi(d.substr(static_cast<size_t>(at), 2)); };
    return std::to_string(num(2)) + "/" + std::to_string(num(4)) + "/" + std::to_string(2000 + num(0));
}

void tEcrPrgSharp600Customer::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    tEcrPrgSharp600Listed::BufToRec(ds, buf, index, off);
    for (const auto& [field, at] : {std::pair{"Make Date", 18}, std::pair{"Buy Date", 24}}) {
        std::string digits;
        // The three pairs are read apart, and the remainder holds a pair to two digits, because
        // DateText picks year, month and day by position.
        for (int k = 0; k < 3; ++k)
            digits += Two(static_cast<int>(BcdNumFromBuf(buf, rec + at + 2 * k, 2, false)) % 100);
        ds.FieldByName(field).SetAsString(DateText(digits));
    }
}

// The layout fields go first, through the base, then the dates are laid into their places from the
// saved start. A text that DateDigits refuses throws and stops the record.
void tEcrPrgSharp600Customer::BufFromRec(tEcrBuf& buf, TDataSet& ds, int index, int& off) {
    const int rec = off;
    tEcrPrgSharp600Listed::BufFromRec(buf, ds, index, off);
    for (const auto& [field, at] : {std::pair{"Make Date", 18}, std::pair{"Buy Date", 24}})
        std::copy_n(DateDigits(ds.FieldByName(field).AsString()).begin(), 6, buf.begin() + rec + at);
}

// Writes a record of 50 characters: the code in the first 14, zeros elsewhere, and a 2 at position
// 47 in a customer's second record. The range is checked before the fill, ahead of the first
// write.
void tEcrPrgSharp600CustomerSls::BufFromRec(tEcrBuf& buf, TDataSet& ds, int, int& off) {
    const int rec = off;
    CheckBufRange(rec, 50);
    std::fill_n(buf.begin() + rec, 50, '0');
    const TField& code = ds.FieldByName("Code");
    BcdNumToBuf(buf, rec, 14, false,
                code.IsNull() ? 0 : static_cast<std::int64_t>(ToScaled(code.AsFloat(), 0)));
    if (secondKind_)
        buf[static_cast<size_t>(rec + 47)] = '2';
    off = rec + 50;
}

// Fills one block a call, with the data set's cursor carrying the place from call to call. Block 0
// is left to the base class. A call that finds the cursor at the end of the table returns length
// 0, which an empty table does at once.
void tEcrPrgSharp600CustomerSls::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& ds) {
    if (blkNo == 0) {
        tEcrPrgSharp600Customer::BufFromTbl(buf, blkNo, blkLen, ds);
        return;
    }
    if (blkNo == GetFirstBlkNo() - 1)
        ds.First();
    if (ds.Eof()) {
        blkLen = 0;
        return;
    }
    const int recSize = PrgRecSize();
    const int start = 8;
    const int limit = std::max(1, std::min(kSendArea / recSize, MaxRecsInBlk()));
    try {
        int k = 0;
        secondKind_ = false;
        while (!ds.Eof() && k < limit) {
            int off = start + k * recSize;
            EncodeSendRecord(buf, ds, k, off);
            ++k;
            // The cursor moves on after the second record alone, so customers A and B go out as A,
            // A, B, B with the kinds first, second, first, second.
            if (secondKind_)
                ds.Next();
            secondKind_ = !secondKind_;
        }
        secondKind_ = false;
        ++blkNo;
        // The head counts records, not customers, and ends with 1 when the table is used up. Three
        // customers in one block give a count of 6 and a length of 8 + 6 * recSize.
        BinNumToBuf(buf, 0, 4, 0);
        BinNumToBuf(buf, 4, 2, k);
        BinNumToBuf(buf, 6, 2, ds.Eof() ? 1 : 0);
        blkLen = start + k * recSize;
    } catch (const std::exception& e) {
        // Cleared before RefuseSend, so that the next send starts with a first record whatever
        // RefuseSend does.
        secondKind_ = false;
        RefuseSend(&ds, e);
        blkLen = 0;
    }
}

// ---- Combo meals and condiments ------------------------------------------------------------------

TTableDef tEcrPrgSharp600ComboMealTbl::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Combo Number", pxLongInt}, {"Table Number", pxLongInt}, {"Text", pxAlpha, 16},
                  {"Kp. No 1", pxLongInt},     {"Kp. No 2", pxLongInt},     {"Kp. No 3", pxLongInt},
                  {"Chit Receipt", pxLogical}, {"Modified", pxLogical},     {"Attribute", pxLongInt}};
    for (int n = 1; n <= 9; ++n)
        def.fields.push_back({"PLU " + Two(n), pxLongInt});
    for (int n = 1; n <= 9; ++n)
        def.fields.push_back({"Price " + Two(n), pxMoney});
    for (int n = 1; n <= 9; ++n)
        def.fields.push_back({"Price2 " + Two(n), pxMoney});
    for (const char* f : {"Key Entry"})
        def.fields.push_back({f, pxLongInt});
    def.fields.push_back({"Cond Entry", pxLogical});
    def.fields.push_back({"Cond Type", pxLogical});
    def.fields.push_back({"Cond Tbl Num", pxLongInt});
    def.fields.push_back({"CVM", pxLongInt});
    def.fields.push_back({"KP Text", pxAlpha, 16});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

const TRecordLayout* tEcrPrgSharp600ComboMealTbl::RecordLayout() const {
    // PLU n starts at 14 * n, so the ninth ends at 139. The two prices of an item alternate, six
    // digits each, in hundredths: Price 01 at 140, Price2 01 at 146, Price 02 at 152. The byte at
    // 8 holds "Kp. No 1" in its upper half and "Kp. No 2" in its lower.
    static const TRecordLayout layout("ComboMeal600", {
                                                          Bcd(0, 2, "Combo Number"),
                                                          Bcd(2, 2, "Table Number"),
                                                          Flag(4, 0, "Cond Entry"),
                                                          Flag(4, 1, "Cond Type"),
                                                          Bcd(6, 2, "Cond Tbl Num"),
                                                          Bits(8, 0, 4, "Kp. No 2"),
                                                          Bits(8, 4, 4, "Kp. No 1"),
                                                          Flag(10, 0, "Chit Receipt"),
                                                          Flag(10, 1, "Modified"),
                                                          Bits(10, 4, 4, "Kp. No 3"),
                                                          Bin(12, 2, "Attribute"),
                                                          Bcd(14, 14, "PLU ##").Repeat(9, 14),
                                                          Bcd(140, 6, "Price ##").Scaled(2).Repeat(9, 12),
                                                          Bcd(146, 6, "Price2 ##").Scaled(2).Repeat(9, 12),
                                                          Bin(248, 2, "Key Entry"),
                                                          Text(250, 32, "Text"),
                                                          Bin(282, 2, "CVM"),
                                                          Text(284, 24, "KP Text"),
                                                      });
    return &layout;
}

TTableDef tEcrPrgSharp600CondTbl::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Cond Tbl Num", pxLongInt}, {"Next Tbl Num", pxLongInt}};
    for (int n = 1; n <= 15; ++n)
        def.fields.push_back({"PLU " + Two(n), pxLongInt});
    def.fields.push_back({"Repeat", pxLongInt});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

const TRecordLayout* tEcrPrgSharp600CondTbl::RecordLayout() const {
    static const TRecordLayout layout("CondTbl600",
                                      {Bcd(0, 2, "Cond Tbl Num"), Bcd(2, 14, "PLU ##").Repeat(15, 14),
                                       Bcd(212, 2, "Next Tbl Num"), Bcd(214, 2, "Repeat")});
    return &layout;
}

// ---- Direct keys ----------------------------------------------------------------------------------

namespace {

constexpr int kSlots = 5;
// These marks fill the first two characters of a slot as FF, FE and FC. A PLU number fills its
// slot with 14 decimal digits, so its first two characters cannot look like a mark.
constexpr int kTypeEmpty = 255, kTypeDept = 254, kTypeCombo = 252;

std::string Level(int n) {
    return "Level" + std::to_string(n);
}

} // namespace

TTableDef tEcrPrgSharp600DirectKey::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Number", pxLongInt}, {"Key Pos", pxLongInt}, {"Key Type", pxShort}};
    for (int n = 1; n <= kSlots; ++n)
        def.fields.push_back({Level(n), pxLongInt});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

// Writes the key position and five slots of 14 characters. A slot is either a mark with a 12-digit
// number or a PLU number of 14 digits. An empty "Key Type" reads as 0, and an unknown one leaves
// the slots at the zeros of the fill.
void tEcrPrgSharp600DirectKey::BufFromRec(tEcrBuf& buf, TDataSet& ds, int, int& off) {
    const int rec = off;
    const int size = PrgRecSize();
    CheckBufRange(rec, size);
    std::fill_n(buf.begin() + rec, size, '0');
    BinNumToBuf(buf, rec, 2, IntOf(ds.FieldByName("Key Pos")));
    auto slot = [rec](int n) { return rec + 2 + 14 * (n - 1); };
    auto typed = [&](int n, int type, std::int64_t value) {
        BinNumToBuf(buf, slot(n), 2, type);
        BcdNumToBuf(buf, slot(n) + 2, 12, false, value);
    };
    auto empty = [&](int n) { typed(n, kTypeEmpty, 0); };
    auto level = [&ds](int n) { return IntOf(ds.FieldByName(Level(n))); };
    switch (IntOf(ds.FieldByName("Key Type"))) {
    case 0:
        for (int n = 1; n <= kSlots; ++n)
            empty(n);
        break;
    case 1:
        typed(1, kTypeDept, level(1));
        for (int n = 2; n <= kSlots; ++n)
            empty(n);
        break;
    case 2:
        for (int n = 1; n <= kSlots; ++n) {
            // With no PLU on level 1 the slots are written as zeros and not as empty: BufToRec
            // judges the key by its first slot, and the empty mark there would turn the key into
            // type 0.
            if (level(1) == 0)
                BcdNumToBuf(buf, slot(n), 14, false, 0);
            else if (level(n) != 0)
                BcdNumToBuf(buf, slot(n), 14, false, level(n));
            else
                empty(n);
        }
        break;
    case 3:
        typed(1, kTypeCombo, level(1));
        for (int n = 2; n <= kSlots; ++n) {
            if (level(n) != 0)
                typed(n, kTypeCombo, level(n));
            else
                empty(n);
        }
        break;
    default:
        break;
    }
    off = rec + size;
}

// The record does not name its key type, so the first slot decides for the five: FC makes type 3,
// FE type 1, FF type 0 and anything else type 2, PLU numbers. The key's number comes from its
// place, block 1 and index 0 being number 1.
void tEcrPrgSharp600DirectKey::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    ds.FieldByName("Number").SetAsInteger(MaxRecsInBlk() * (BlkCnt - 1) + index + 1);
    ds.FieldByName("Key Pos").SetAsLargeInt(BinNumFromBuf(buf, rec, 2));
    auto slot = [rec](int n) { return rec + 2 + 14 * (n - 1); };
    const auto first = BinNumFromBuf(buf, slot(1), 2);
    int type = 2;
    for (int n = 1; n <= kSlots; ++n) {
        std::int64_t value = 0;
        if (first == kTypeCombo) {
            type = 3;
            value = BcdNumFromBuf(buf, slot(n) + 2, 12, false);
        } else if (first == kTypeDept) {
            type = 1;
            value = n == 1 ? BcdNumFromBuf(buf, slot(n) + 2, 12, false) : 0;
        } else if (first == kTypeEmpty) {
            type = 0;
        } else {
            value = BcdNumFromBuf(buf, slot(n), 14, false);
            // A PLU level keeps six digits at most; a larger number is stored as 0.
            if (value > 999999)
                value = 0;
        }
        ds.FieldByName(Level(n)).SetAsLargeInt(value);
    }
    ds.FieldByName("Key Type").SetAsInteger(type);
    off = rec + PrgRecSize();
}

// ---- limits ---------------------------------------------------------------------------------

namespace {
const TKindLimits& tEcrPrgSharp600DirectKeyKinds() {
    // The limits need widths and not places, so these layouts start at 0 and are no picture of the
    // record. They are static because kinds is static too and is given their addresses.
    static const TRecordLayout position("Direct Key", {layout::Bin(0, 2, "Key Pos")});
    static const TRecordLayout department("Direct Key", {layout::Bcd(0, 12, "Level1")});
    static const TRecordLayout plus("Direct Key", {layout::Bcd(0, 14, "Level#").Repeat(kSlots)});
    static const TRecordLayout combos("Direct Key", {layout::Bcd(0, 12, "Level#").Repeat(kSlots)});
    // Empty, a department, PLUs by level, combo meals.
    static const TKindLimits kinds("Key Type", &position,
                                   {{0, nullptr}, {1, &department}, {2, &plus}, {3, &combos}});
    return kinds;
}
} // namespace

TFieldLimits tEcrPrgSharp600DirectKey::FieldLimits(const std::string& fieldName) const {
    // With no row at hand the key type is unknown, so the widest limit of the kinds is given.
    return tEcrPrgSharp600DirectKeyKinds().Widest(fieldName);
}

TFieldLimits tEcrPrgSharp600DirectKey::RowFieldLimits(const std::string& fieldName,
                                                      const TDataSet& row) const {
    return tEcrPrgSharp600DirectKeyKinds().ForRow(fieldName, row);
}

} // namespace ecr
