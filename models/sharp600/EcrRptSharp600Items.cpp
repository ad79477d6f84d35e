// The PLU/UPC, dynamic UPC and stock reports of the 600.
#include "models/sharp600/EcrRptSharp600Items.h"

#include "core/framework/TableScan.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp600/Sharp600RptPrint.h"
#include "platform/db/Table.h"

#include <cstdio>
#include <initializer_list>
#include <memory>

namespace ecr {

namespace {

// The item types by the leading digits of the 14-digit code, tried in order.
struct TItemPrefix {
    const char* prefix;
    const char* type;
};
// No prefix is the beginning of another, so a code matches at most one entry. A new prefix that
// overlaps an existing one would make the order matter.
constexpr TItemPrefix kItemPrefixes[] = {
    {"00000000", "PLU"}, {"1", "EAN_13"}, {"200000", "EAN_8"}, {"50", "UPC_A"}, {"60000000", "UPC_E"},
};

// The amount fields shared by the PLU/UPC tables; the by-department tables
// insert "Dept" after "Poll Id" and key on it.
std::vector<TTableFieldDef> ItemFields(bool byDept, std::initializer_list<TTableFieldDef> rest) {
    std::vector<TTableFieldDef> f{{"Poll Id", pxLongInt}};
    if (byDept)
        f.push_back({"Dept", pxLongInt});
    f.insert(f.end(), rest);
    return f;
}

// Slots of width 0 add nothing, so a register file that lacks a value group has a correspondingly
// shorter record.
int SumOfWidths(const tEcrRptSharp600& rpt) {
    int size = 0;
    for (std::int16_t w : rpt.FieldWidths)
        size += w;
    return size;
}

// Units are whole steps of the last decimal: 12345 with 2 decimals is stored as 123.45.
void SetScaled(TDataSet& ds, const char* field, int64_t units, int decimals) {
    ds.FieldByName(field).SetAsFloat(FromScaled(units, decimals));
}

} // namespace

bool SplitSharp600ItemCode(int64_t code, std::string& type, int64_t& number) {
    char text[32];
    // Padding to 14 digits brings back the leading zeros that the number lost, and the prefixes
    // depend on them. Code 42 becomes "00000000000042", matches the eight zeros and gives "PLU"
    // 42. Code 15901234123457 gives "EAN_13" 5901234123457, and a 14-digit code starting with 3
    // matches nothing.
    std::snprintf(text, sizeof text, "%014lld", static_cast<long long>(code));
    const std::string digits = text;
    for (const TItemPrefix& p : kItemPrefixes) {
        const std::string prefix = p.prefix;
        if (digits.compare(0, prefix.size(), prefix) == 0) {
            type = p.type;
            // The longest prefix has 8 digits, so at least 6 digits remain to convert. The
            // conversion is decimal, so leading zeros do no harm.
            number = std::stoll(digits.substr(prefix.size()));
            return true;
        }
    }
    return false;
}

// ---- PLU/UPC -------------------------------------------------------------------------------

tEcrRptSharp600Plu::tEcrRptSharp600Plu() {
    Opts[8] = 1;
}

int tEcrRptSharp600Plu::GetPrgRecSize() const {
    return SumOfWidths(*this);
}

// Besides the pattern, this sets AmtAfterCode and NamePerLevel, which decoding relies on to find
// the amounts and choose the names. It must therefore run before the records are decoded. Without
// the allocation table or its row for file 17, both flags keep their earlier values.
std::string tEcrRptSharp600Plu::GetCode3() const {
    if (TTable* alloc = DescPrg.Open(Owner())) {
        if (alloc->Locate("File Number", {TVariant(17)})) {
            AmtAfterCode = alloc->FieldByName("Field 03").AsInteger() > 3;
            NamePerLevel = alloc->FieldByName("Field 04").AsInteger() > 16;
        }
        DescPrg.Close();
    }
    std::string pattern = AmtAfterCode ? "010001000100" : "010001000180";
    // The area option changes two places of the pattern: "010001000100" becomes "008001000100".
    // The ending, chosen by AmtAfterCode, is not touched.
    if (Opts[1] == 1) {
        pattern[1] = '0';
        pattern[2] = '8';
    }
    return pattern;
}

TTableDef tEcrRptSharp600Plu::TableDefinition() const {
    return {{},
            ItemFields(false, {{"Number", pxLongInt},
                               {"PLU NUM", pxNumber},
                               {"Level", pxShort},
                               {"Type", pxAlpha, 6},
                               {"Description", pxAlpha, 16},
                               {"Amount", pxMoney},
                               {"Quantity", pxNumber},
                               {"Combo Amt", pxNumber},
                               {"Combo Qty", pxNumber},
                               {"Waste", pxNumber}}),
            {PrimaryIndex(3)}};
}

// A missing table, an absent key and a failing search all come back as null, so a lookup problem
// costs the row its name but does not stop the import. The row returned is the table's current one
// and holds only until the next search.
TTable* tEcrRptSharp600Plu::FindPlu(int64_t number, const std::string& type) {
    TTable* plus = PLUPrg.Open(Owner());
    if (!plus)
        return nullptr;
    try {
        return plus->FindKey({TVariant(static_cast<double>(number)), TVariant(type)}) ? plus : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Decodes the records of both the plain and the by-department report, which differ in how a level
// starts and how names fall back. CurLevel and PrevItemCode carry over between records and blocks,
// so records must arrive in the register's order.
void tEcrRptSharp600Plu::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    const bool fractional = FirstRowFlag(SrvPrg, Owner(), "Fractional Quantity", false);
    const bool byDept = dynamic_cast<tEcrRptSharp600PluByDept*>(this) != nullptr;
    // The reset happens only at the poll's first data record; doing it for each block would put
    // the levels back to 1 in the middle of a list.
    if (FirstDataRecord(index)) {
        CurLevel = 1;
        PrevItemCode = byDept ? 1.0 : -1.0;
    }
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Number").SetAsInteger(ItemRecordNo(index));
    const int64_t code = BcdNumFromBuf(buf, rec, 14, false);
    // A double holds every 14-digit whole number exactly, so comparing codes this way loses
    // nothing.
    const double codeValue = static_cast<double>(code);
    // With codes 1, 2, 5, 1, 2 the fourth record falls below 5 and begins level 2. A repeated code
    // also starts a level in the plain report, but stays on the same level in the by-department
    // one.
    if (byDept ? PrevItemCode > codeValue : PrevItemCode >= codeValue)
        ++CurLevel;
    ds.FieldByName("Level").SetAsInteger(CurLevel);
    PrevItemCode = codeValue;

    std::string type;
    int64_t number = 0;
    const bool split = SplitSharp600ItemCode(code, type, number);
    // A code with no known prefix keeps its amounts, but number and type stay unset and no PLU
    // lookup is made.
    if (split) {
        ds.FieldByName("PLU NUM").SetAsFloat(static_cast<double>(number));
        ds.FieldByName("Type").SetAsString(type);
    }
    TTable* plu = split ? FindPlu(number, type) : nullptr;
    const std::string levelName = "Price Name " + std::to_string(CurLevel);
    std::string desc = "Undefined";
    // An item not found in the PLU table goes to department 0. Here an empty name also becomes
    // "Undefined", while the plain report replaces only a missing item or name field.
    if (byDept) {
        ds.FieldByName("Dept").SetAsInteger(plu ? plu->FieldByName("Department").AsInteger() : 0);
        if (plu) {
            const TField* name = plu->FindField(levelName);
            desc = name ? name->AsString() : std::string();
            if (desc.empty())
                desc = "Undefined";
        }
    } else if (plu) {
        // Without names per level, the first price name serves for all levels of the item.
        const TField* name = plu->FindField(NamePerLevel ? levelName : std::string("Price Name 1"));
        desc = name ? name->AsString() : std::string("Undefined");
    }
    ds.FieldByName("Description").SetAsString(desc);

    // The amounts start 14 characters into the record, or after the name as well: with a width of
    // 16 in slot 4 that is 30. The offsets below count from this point.
    const int a = rec + AmountBlock();
    SetScaled(ds, "Amount", BcdNumFromBuf(buf, a, 10, true), 2);
    const int64_t qty = BcdNumFromBuf(buf, a + 10, 8, true);
    SetScaled(ds, "Quantity", qty, fractional ? 3 : 0);
    // A width of 0 means that the register file lacks the group. Its fields are then left unset,
    // and reading them would take characters that belong to something else.
    if (FieldWidths[24] > 0) {
        SetScaled(ds, "Combo Amt", BcdNumFromBuf(buf, a + 18, 10, true), 2);
        ds.FieldByName("Combo Qty").SetAsLargeInt(BcdNumFromBuf(buf, a + 28, 8, true));
    }
    if (FieldWidths[40] > 0)
        ds.FieldByName("Waste").SetAsLargeInt(BcdNumFromBuf(buf, a + 46, 8, true));
    off = rec + PrgRecSize();
}

TTable* tEcrRptSharp600Plu::PluNames() {
    return printNames_.Open(Owner());
}

// ---- PLU/UPC By Dept -----------------------------------------------------------------------

tEcrRptSharp600PluByDept::tEcrRptSharp600PluByDept() {
    PrevItemCode = 1.0;
}

TTableDef tEcrRptSharp600PluByDept::TableDefinition() const {
    TTableDef def = tEcrRptSharp600Plu::TableDefinition();
    // The department becomes the second field, directly after "Poll Id". The index list is then
    // replaced, not extended, so the base report's index does not remain.
    def.fields.insert(def.fields.begin() + 1, {"Dept", pxLongInt});
    def.indexes = {PrimaryIndex(5)};
    return def;
}

void tEcrRptSharp600PluByDept::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // The base method recognises this class by its cast and switches to the by-department rules,
    // so nothing is added here.
    tEcrRptSharp600Plu::BufToRec(ds, buf, index, off);
}

void tEcrRptSharp600PluByDept::Present(bool preview, int pollId) {
    PresentSharp600Printout(*this, preview, pollId);
}

// ---- Dynamic UPC ---------------------------------------------------------------------------

namespace {

// Both dynamic UPC tables share this list; ItemFields puts "Poll Id", and "Dept" where wanted, in
// front of it.
const std::initializer_list<TTableFieldDef> kDynUpcFields = {
    {"Number", pxLongInt},    {"PLU NUM", pxNumber},    {"Level", pxShort},       {"Amount", pxMoney},
    {"Quantity", pxNumber},   {"Refund Amt", pxNumber}, {"Refund Qty", pxNumber}, {"Coupon Amt", pxNumber},
    {"Coupon Qty", pxNumber}, {"Waste Amt", pxNumber},  {"Waste Qty", pxNumber},
};

} // namespace

// Takes the report as a parameter because its two callers share only the 600 base class: one
// descends from the PLU report and the other does not. The caller works out where the amounts
// begin.
void ReadSharp600DynUpcAmounts(tEcrRptSharp600& rpt, TDataSet& ds, const tEcrBuf& buf, int a,
                               bool fractional) {
    SetScaled(ds, "Amount", rpt.BcdNumFromBuf(buf, a, 10, true), 2);
    SetScaled(ds, "Quantity", rpt.BcdNumFromBuf(buf, a + 10, 8, true), fractional ? 3 : 0);
    // A value group the register file lacks (width 0) stores 0.
    struct Pair {
        int width;
        const char* amount;
        int amountAt;
        const char* count;
        int countAt;
    };
    const Pair pairs[] = {
        {40, "Waste Amt", 18, "Waste Qty", 28},
        {56, "Refund Amt", 36, "Refund Qty", 48},
        {72, "Coupon Amt", 56, "Coupon Qty", 64},
    };
    for (const Pair& p : pairs) {
        // The slot number serves only to test for presence; the positions are fixed and do not
        // move up when a group is absent.
        const bool present = rpt.FieldWidths[static_cast<std::size_t>(p.width)] > 0;
        SetScaled(ds, p.amount, present ? rpt.BcdNumFromBuf(buf, a + p.amountAt, 10, true) : 0, 2);
        ds.FieldByName(p.count).SetAsLargeInt(present ? rpt.BcdNumFromBuf(buf, a + p.countAt, 8, true) : 0);
    }
}

TTableDef tEcrRptSharp600DynUpc::TableDefinition() const {
    return {{}, ItemFields(false, kDynUpcFields), {PrimaryIndex(4)}};
}

void tEcrRptSharp600DynUpc::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    const bool fractional = FirstRowFlag(SrvPrg, Owner(), "Fractional Quantity", false);
    PLUPrg.Open(Owner());
    if (FirstDataRecord(index)) {
        CurLevel = 1;
        PrevItemCode = 1.0;
    }
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Number").SetAsInteger(ItemRecordNo(index));
    const double code = static_cast<double>(BcdNumFromBuf(buf, rec, 14, false));
    // Only a falling code starts the next level; an equal one stays on the current level.
    if (PrevItemCode > code)
        ++CurLevel;
    ds.FieldByName("Level").SetAsInteger(CurLevel);
    PrevItemCode = code;
    // The first of the 14 characters is left out of the stored number, although the level test
    // above compares the whole code.
    ds.FieldByName("PLU NUM").SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, rec + 1, 13, false)));
    // AmountBlock depends on the flag that the inherited GetCode3 reads from the file allocation.
    ReadSharp600DynUpcAmounts(*this, ds, buf, rec + AmountBlock(), fractional);
    off = rec + PrgRecSize();
}

TTable* tEcrRptSharp600DynUpc::UpcNames() {
    return upcNames_.Open(Owner());
}

void tEcrRptSharp600DynUpc::Present(bool preview, int pollId) {
    PresentSharp600Printout(*this, preview, pollId);
}

// ---- Dynamic UPC By Dept -------------------------------------------------------------------

int tEcrRptSharp600DynUpcByDept::GetPrgRecSize() const {
    return SumOfWidths(*this);
}

TTableDef tEcrRptSharp600DynUpcByDept::TableDefinition() const {
    return {{}, ItemFields(true, kDynUpcFields), {PrimaryIndex(5)}};
}

void tEcrRptSharp600DynUpcByDept::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    const bool fractional = FirstRowFlag(SrvPrg, Owner(), "Fractional Quantity", false);
    TTable* upcs = DynUpcPrg.Open(Owner());
    // Level and previous number are members that last across blocks, so they are set up again only
    // at the first record of a poll.
    if (PollRecordNo(index) == 1) {
        CurLevel = 1;
        PrevItemCode = BcdNumFromBuf(buf, rec, 13, false);
    }
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Number").SetAsInteger(PollRecordNo(index));
    const int64_t number = BcdNumFromBuf(buf, rec + 1, 13, false);
    ds.FieldByName("PLU NUM").SetAsFloat(static_cast<double>(number));
    int dept = 0;
    // A missing table, an unknown number or a failing search all end in department 0, so the
    // record's sales are still stored.
    try {
        if (upcs && upcs->FindKey({TVariant(static_cast<double>(number))}))
            dept = upcs->FieldByName("Department").AsInteger();
    } catch (const std::exception&) {
        dept = 0;
    }
    ds.FieldByName("Dept").SetAsInteger(dept);
    // The numbers rise within a level, so a lower one means that the register has begun the next
    // level's list.
    if (PrevItemCode > number)
        ++CurLevel;
    PrevItemCode = number;
    ds.FieldByName("Level").SetAsInteger(CurLevel);
    ReadSharp600DynUpcAmounts(*this, ds, buf, rec + 14 + FieldWidths[4], fractional);
    off = rec + PrgRecSize();
}

TTable* tEcrRptSharp600DynUpcByDept::UpcNames() {
    return upcNames_.Open(Owner());
}

void tEcrRptSharp600DynUpcByDept::Present(bool preview, int pollId) {
    PresentSharp600Printout(*this, preview, pollId);
}

// ---- PLU/UPC Stock -------------------------------------------------------------------------

TTableDef tEcrRptSharp600PluStck::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Number", pxNumber},
             {"Name", pxAlpha, 20},
             {"Type", pxAlpha, 6},
             {"Stock", pxNumber},
             {"Price", pxNumber},
             {"Min Stock", pxNumber}},
            {PrimaryIndex(4)}};
}

// The record holds the code (14 characters), the name (w), the stock (8) and the minimum stock
// (8), together w + 30. Only the price comes from the PLU table.
void tEcrRptSharp600PluStck::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int rec = off;
    const int w = FieldWidths[4];
    TTable* plus = PLUPrg.Open(Owner());
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    int64_t number = BcdNumFromBuf(buf, rec, 14, false);
    std::string type;
    // The code is passed by value, so the same variable can safely receive the item number.
    SplitSharp600ItemCode(number, type, number); // no prefix: the whole code, no type
    ds.FieldByName("Number").SetAsFloat(static_cast<double>(number));
    ds.FieldByName("Type").SetAsString(type);
    // A name wider than the field is cut to its 20 characters.
    ds.FieldByName("Name").SetAsString(TextBeforeNul(StrFromBuf(buf, rec + 14, w)).substr(0, 20));
    const int64_t stock = BcdNumFromBuf(buf, rec + 14 + w, 8, true);
    ds.FieldByName("Stock").SetAsLargeInt(stock);
    bool found = false;
    try {
        // Without a type there is no complete key, so the search is skipped. A failed search
        // counts as not found, and "Price" then stays unset rather than 0.
        found =
            plus && !type.empty() && plus->FindKey({TVariant(static_cast<double>(number)), TVariant(type)});
    } catch (const std::exception&) {
        found = false;
    }
    if (found) {
        // "Price" is the value of the whole stock, not the unit price: 12 pieces at 2.50 give
        // 30.00. For an item with "Sign" set the result is negated to -30.00, so a negative stock
        // of such an item comes out positive.
        double price = plus->FieldByName("Price 1").AsFloat() * static_cast<double>(stock);
        if (plus->FieldByName("Sign").AsBoolean())
            price = -price;
        ds.FieldByName("Price").SetAsFloat(price);
    }
    ds.FieldByName("Min Stock").SetAsLargeInt(BcdNumFromBuf(buf, rec + 22 + w, 8, true));
    off = rec + PrgRecSize();
}

} // namespace ecr
