/*
 * Decodes polled report records of the 450 into table rows, one decoder for each report. A
 * BufToRec reads the record at off, fills the fields of the row it is given, moves off on by the
 * record size and returns with its last row still unposted. Names, departments and switches come
 * from programming tables, and a table that is missing or closed leads to a fallback instead of a
 * failure. Some decoders carry state from record to record: the cashier count and the price level
 * depend on records arriving in register order, and GetCode3 has to run before the UPC/EAN records
 * are decoded.
 */
#include "models/sharp450/Sharp450ItemReports.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "models/sharp450/EcrSharp450.h"
#include "models/sharp450/Sharp450Families.h"
#include "platform/db/Table.h"

#include <cstdio>
#include <memory>

namespace ecr {

namespace {

// Guards reads of a current row: a null, closed or empty table has none to read from.
bool Usable(TTable* t) {
    return t && t->Active() && !t->IsEmpty();
}

} // namespace

// ---- Quantities ----------------------------------------------------------------------------

bool tEcrRptSharp450Counted::FractionalQuantity() {
    // Looked up again on each call, so a changed switch applies from the next record decoded. A
    // missing field or a null value counts as whole quantities.
    TTable* t = srv_.Table(Owner());
    if (!Usable(t))
        return false;
    const TField* f = t->FindField("Fractional Quantity");
    return f && !f->IsNull() && f->AsBoolean();
}

// Reads 18 characters, 10 of amount and then 8 of quantity. An amount of 12345 is stored as
// 123.45; a quantity of 1500 is stored as 1.5 when fractional and as 1500 otherwise.
void tEcrRptSharp450Counted::AmountAndQuantity(TDataSet& ds, const tEcrBuf& buf, int at) {
    ds.FieldByName("Amount").SetAsFloat(FromScaled(BcdNumFromBuf(buf, at, 10, true), 2));
    const std::int64_t q = BcdNumFromBuf(buf, at + 10, 8, true);
    ds.FieldByName("Quantity").SetAsFloat(FractionalQuantity() ? FromScaled(q, 3) : static_cast<double>(q));
}

// ---- Department ----------------------------------------------------------------------------

TTableDef tEcrRptSharp450Department::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Department", pxLongInt},
             {"Descriptor", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

void tEcrRptSharp450Department::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int base = off;
    // The descriptor width is variable, so everything behind it is placed relative to w: 2 for the
    // department, w for the text, then 18 for amount and quantity, which adds up to the w + 20 of
    // GetPrgRecSize.
    const int w = FieldWidth[4];
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Department").SetAsLargeInt(BcdNumFromBuf(buf, base, 2, false));
    ds.FieldByName("Descriptor").SetAsString(TextBeforeNul(StrFromBuf(buf, base + 2, w)));
    AmountAndQuantity(ds, buf, base + 2 + w);
    off = base + PrgRecSize();
}

// ---- Cashier -------------------------------------------------------------------------------

TTableDef Sharp450CashierTableDefinition(int keyFields) {
    // Cashier and Label can repeat within a poll, for instance when a run holds the same label
    // twice. The auto-increment Rec Num as second field keeps the key unique for a caller that
    // passes 2.
    return {{},
            {{"Poll Id", pxLongInt},
             {"Rec Num", pxAutoInc},
             {"Cashier", pxLongInt},
             {"Label", pxLongInt},
             {"Cashier Name", pxAlpha, 8},
             {"Descriptor", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(keyFields)}};
}

TTableDef tEcrRptSharp450Cashier::TableDefinition() const {
    return Sharp450CashierTableDefinition(2);
}

// A record is 20 characters: 4 of totaliser code, 10 of amount and 6 of quantity. It does not name
// its cashier, so the cashier is worked out by counting runs, which makes the result depend on
// decoding the records in order and without gaps.
void tEcrRptSharp450Cashier::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int base = off;
    TTable* texts = texts_.Table(Owner());
    TTable* cashiers = cashiers_.Table(Owner());
    // The first record of a poll restarts the count; without this a second poll would continue
    // from the cashiers of the one before.
    if (PollRecordNo(index) == 1)
        CashierCount = 0;
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    const auto code = static_cast<std::int32_t>(BinNumFromBuf(buf, base, 4));
    // Counted before the field is stored, so the opening record already belongs to its own
    // cashier. Records ahead of the first 0x1001 get cashier 0 and the name "Undefined".
    if (code == 0x1001)
        ++CashierCount;
    // This is the ordinal of the run, not the number programmed for the cashier.
    ds.FieldByName("Cashier").SetAsInteger(CashierCount);
    // With the table closed the name field is not written at all; "Undefined" is used only when
    // the table is open but has no such row or reading it fails.
    if (cashiers && cashiers->Active()) {
        std::string name = "Undefined";
        try {
            // The n-th cashier in the order of its number.
            cashiers->First();
            // Starts on row 1 and steps n - 1 times: for the third cashier, First and then two
            // Next calls. Running into the end leaves Eof set, which the test below turns into
            // "Undefined".
            for (int n = 1; n < CashierCount && !cashiers->Eof(); ++n)
                cashiers->Next();
            if (CashierCount >= 1 && !cashiers->Eof())
                name = cashiers->FieldByName("Descriptor").AsString();
        } catch (const std::exception&) {
            name = "Undefined";
        }
        ds.FieldByName("Cashier Name").SetAsString(name);
    }
    ds.FieldByName("Label").SetAsInteger(code);
    // The position counts from 1. It indexes the built-in labels at p - 1 and is the Number looked
    // up in the text table, whose descriptor replaces the built-in label when found.
    const int p = Sharp450FnclPosition(code);
    std::string descriptor = Sharp450FnclCodes()[static_cast<std::size_t>(p - 1)].label;
    if (texts && texts->Active() && texts->Locate("Number", {p}))
        descriptor = texts->FieldByName("Descriptor").AsString();
    ds.FieldByName("Descriptor").SetAsString(descriptor);
    ds.FieldByName("Amount").SetAsFloat(FromScaled(BcdNumFromBuf(buf, base + 4, 10, true), 2));
    // Taken as a whole number: this report does not consult the fractional quantity switch.
    ds.FieldByName("Quantity").SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, base + 14, 6, true)));
    off = base + PrgRecSize();
}

// ---- PBLU ----------------------------------------------------------------------------------

const char* tEcrRptSharp450PBLU::TotalLabel(int k) {
    static const char* const labels[] = {
        "Previous Balance",   "Gross MDSE SBTL",   "Refund MDSE SBTL",   "Gross TAXABLE 1",
        "Refund TAXABLE 1",   "Gross TAXABLE 2",   "Refund TAXABLE 2",   "Gross TAXABLE 3",
        "Refund TAXABLE 3",   "Gross TAXABLE 4",   "Refund TAXABLE 4",   "Gross TAXABLE 1&3",
        "Refund TAXABLE 1&3", "Gross TAXABLE 1&4", "Refund TAXABLE 1&4", "Gross TAXABLE 2&3",
        "Refund TAXABLE 2&3", "Gross TAXABLE 2&4", "Refund TAXABLE 2&4", "Gross TAXABLE 3&4",
        "Refund TAXABLE 3&4", "FS MDSE SBTL",      "FS & TAXABLE 1",     "FS & TAXABLE 2",
        "FS & TAXABLE 1&2",   "FS & TAXABLE 3",    "FS & TAXABLE 1&3",   "FS & TAXABLE 2&3",
        "FS & TAXABLE 1&2&3", "FS & TAXABLE 4",    "Manual TAX",         "Deposit Cash",
        "Deposit Check",      "Deposit Credit",    "Deposit (+)",        "Deposit (-)",
        "Sales Qty",          "DOUGHNUT TAX Qty",  "Balance FWD",        "Final",
    };
    // The list holds 40 labels for rows 8 to 47, so row 44 takes entry 36, "Sales Qty". Other row
    // numbers give an empty text. Inserting or removing a label shifts the later rows away from
    // their values.
    return k >= 8 && k <= 47 ? labels[k - 8] : "";
}

// Expects row 0 to be posted already, as each pass opens a new row with Append. The poll id and
// PBLU code are repeated on each row to tie it to its record.
void tEcrRptSharp450PBLU::AppendTotalRows(tEcrRptSharp& codec, TDataSet& ds, const tEcrBuf& buf, int base,
                                          int pollId, std::int64_t pblu, bool fractional) {
    for (int k = 8; k <= 47; ++k) {
        ds.Append();
        ds.FieldByName("Poll Id").SetAsInteger(pollId);
        ds.FieldByName("PBLU").SetAsLargeInt(pblu);
        ds.FieldByName("Number").SetAsInteger(k);
        ds.FieldByName("Descriptor").SetAsString(TotalLabel(k));
        // Ten characters a total, starting 20 into the record: row 8 at 20, row 44 at 380 and row
        // 47 at 410, which ends exactly at the record size of 420.
        const std::int64_t v = codec.BcdNumFromBuf(buf, base + 20 + 10 * (k - 8), 10, false);
        // Rows 44 and 45 are counts and fill Quantity, where 25 becomes 2.5 in fractional mode.
        // The others fill Amount with three decimals, so 12500 becomes 12.5, unlike the two
        // decimals of the other reports.
        if (k == 44 || k == 45)
            ds.FieldByName("Quantity").SetAsFloat(fractional ? FromScaled(v, 1) : static_cast<double>(v));
        else
            ds.FieldByName("Amount").SetAsFloat(FromScaled(v, 3));
        // Row 47 stays open so that the caller receives an unposted row, as it does from the other
        // decoders.
        if (k < 47)
            ds.Post();
    }
}

TTableDef Sharp450PBLUTableDefinition(int keyFields) {
    // One record spreads over 41 rows with the same Poll Id and PBLU, so a key needs at least its
    // first three fields, up to Number, to tell them apart.
    return {{},
            {{"Poll Id", pxLongInt},
             {"PBLU", pxLongInt},
             {"Number", pxLongInt},
             {"Cashier Code", pxLongInt},
             {"Cashier Name", pxAlpha, 8},
             {"Discount Flag", pxLongInt},
             {"Slip Print Line", pxLongInt},
             {"Train Mode", pxLogical},
             {"Print Tax", pxLogical},
             {"Final", pxLogical},
             {"Item Entry", pxLogical},
             {"Reorder", pxLogical},
             {"Descriptor", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(keyFields)}};
}

TTableDef tEcrRptSharp450PBLU::TableDefinition() const {
    return Sharp450PBLUTableDefinition(4);
}

void tEcrRptSharp450PBLU::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int base = off;
    TTable* cashiers = cashiers_.Table(Owner());
    // The switch is read once here and passed on, so the rows of one record share the same
    // quantity scale.
    DecodeRecord(*this, ds, buf, base, PollId, cashiers, FractionalQuantity());
    off = base + PrgRecSize();
}

// Static, with the codec, poll id and cashier table passed in, so that a report outside this class
// can decode the same record layout.
void tEcrRptSharp450PBLU::DecodeRecord(tEcrRptSharp& codec, TDataSet& ds, const tEcrBuf& buf, int base,
                                       int pollId, TTable* cashiers, bool fractional) {
    const std::int64_t pblu = codec.BcdNumFromBuf(buf, base, 4, false);
    const std::int64_t cashier = codec.BcdNumFromBuf(buf, base + 8, 2, false);
    ds.FieldByName("Poll Id").SetAsInteger(pollId);
    ds.FieldByName("PBLU").SetAsLargeInt(pblu);
    ds.FieldByName("Number").SetAsInteger(0);
    ds.FieldByName("Cashier Code").SetAsLargeInt(cashier);
    if (cashiers && cashiers->Active()) {
        std::string name = "Undefined";
        try {
            // The record carries the cashier's number, so the name is found by key, not by
            // counting rows as in the Cashier report.
            if (cashiers->Locate("Cashier Num", {static_cast<long long>(cashier)}))
                name = cashiers->FieldByName("Descriptor").AsString();
        } catch (const std::exception&) {
            name = "Undefined";
        }
        ds.FieldByName("Cashier Name").SetAsString(name);
    }
    ds.FieldByName("Discount Flag").SetAsLargeInt(codec.BinNumFromBuf(buf, base + 10, 2));
    ds.FieldByName("Slip Print Line").SetAsLargeInt(codec.BinNumFromBuf(buf, base + 12, 2));
    // Four flags share the field at base + 16 and differ only in the last argument; Train Mode
    // comes from a separate field at base + 18.
    ds.FieldByName("Print Tax").SetAsBoolean(codec.BoolFromBuf(buf, base + 16, 3));
    ds.FieldByName("Final").SetAsBoolean(codec.BoolFromBuf(buf, base + 16, 2));
    ds.FieldByName("Item Entry").SetAsBoolean(codec.BoolFromBuf(buf, base + 16, 1));
    ds.FieldByName("Reorder").SetAsBoolean(codec.BoolFromBuf(buf, base + 16, 0));
    ds.FieldByName("Train Mode").SetAsBoolean(codec.BoolFromBuf(buf, base + 18, 6));
    // Row 0 has to be stored before the totals are appended, since the same dataset is used for
    // them.
    ds.Post();
    AppendTotalRows(codec, ds, buf, base, pollId, pblu, fractional);
}

// ---- PLU -----------------------------------------------------------------------------------

TTableDef tEcrRptSharp450PLU::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"PLU", pxLongInt},
             {"Descriptor", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

void tEcrRptSharp450PLU::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int base = off;
    // The layout is that of the department record with a code of 6 characters instead of 2, so
    // amount and quantity start at 6 + w.
    const int w = FieldWidth[4];
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("PLU").SetAsLargeInt(BcdNumFromBuf(buf, base, 6, false));
    ds.FieldByName("Descriptor").SetAsString(TextBeforeNul(StrFromBuf(buf, base + 6, w)));
    AmountAndQuantity(ds, buf, base + 6 + w);
    off = base + PrgRecSize();
}

TTableDef tEcrRptSharp450PLUByDept::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Dept", pxLongInt},
             {"PLU", pxLongInt},
             {"Descriptor", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(3)}};
}

void tEcrRptSharp450PLUByDept::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // Read before the inherited decoder runs, because that call moves off to the next record.
    const std::int64_t code = BcdNumFromBuf(buf, off, 6, false);
    tEcrRptSharp450PLU::BufToRec(ds, buf, index, off);
    TTable* plus = plus_.Table(Owner());
    std::int64_t dept = 0;
    if (plus && plus->Active() && plus->Locate("PLU Code", {static_cast<long long>(code)}))
        dept = plus->FieldByName("Dept Num").AsLargeInt();
    // The row is still unposted after the inherited call, so the department can be added. It is
    // part of the primary key; a PLU not found in the table is filed under department 0.
    ds.FieldByName("Dept").SetAsLargeInt(dept);
}

// ---- UPC/EAN -------------------------------------------------------------------------------

void Sharp450SplitItemCode(std::int64_t digits, double& code, int& type) {
    char text[32];
    // Padding to 14 digits makes the prefix tests positional. 12345678905 becomes 00012345678905
    // and gives type 3 with code 12345678905; 10000012345678 gives type 2 with 12345678;
    // 50000000123456 gives type 0 with 123456; 40012345678905 gives type 1 with 12345678905. A
    // double holds 14 digits exactly, so no code is rounded.
    std::snprintf(text, sizeof text, "%014lld", static_cast<long long>(digits));
    const std::string s = text;
    auto tail = [&](std::size_t from) { return static_cast<double>(std::stoll(s.substr(from))); };
    if (s.size() == 14 && s[0] == '0') {
        type = 3;
        code = tail(1);
    } else if (s.size() == 14 && s.compare(0, 6, "100000") == 0) {
        type = 2;
        code = tail(6);
    } else if (s.size() == 14 && s.compare(0, 8, "50000000") == 0) {
        type = 0;
        code = tail(8);
    } else if (s.size() == 14 && s.compare(0, 2, "40") == 0) {
        type = 1;
        code = tail(2);
    } else {
        type = -1;
        code = static_cast<double>(digits);
    }
}

// Besides returning the link code this resets the decoding state for a new poll, which is why
// those members are mutable. Without the allocation table, or without a row for file 49, the mode
// stays off.
std::string tEcrRptSharp450UPCEAN::GetCode3() const {
    PriceLevelMode = false;
    if (TTable* t = fileAlloc_.Table(Owner())) {
        if (t->Active() && t->Locate("File Number", {49}))
            PriceLevelMode = t->FieldByName("Field 03").AsInteger() > 3;
        t->Close();
    }
    CurLevel = 1;
    previous_ = 0;
    return PriceLevelMode ? "0100" : std::string();
}

TTableDef tEcrRptSharp450UPCEAN::TableDefinition() const {
    // Type and level belong to the key: different types can reduce to the same code, and in
    // price-level mode an item can come once for each level.
    return {{},
            {{"Poll Id", pxLongInt},
             {"UPCEAN", pxNumber},
             {"UPCType", pxLongInt},
             {"Level", pxLongInt},
             {"Descriptor", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(4)}};
}

void tEcrRptSharp450UPCEAN::DecodeItem(TDataSet& ds, const tEcrBuf& buf, int base, bool byDept) {
    const std::int64_t digits = BcdNumFromBuf(buf, base, 14, false);
    double code = 0;
    int type = 0;
    Sharp450SplitItemCode(digits, code, type);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("UPCEAN").SetAsFloat(code);
    ds.FieldByName("UPCType").SetAsInteger(type);
    // The item table is fetched only where its data is needed: for the department, or for the name
    // when the record carries none.
    TTable* upcs = byDept || PriceLevelMode ? upcs_.Table(Owner()) : nullptr;
    // The search uses the code without its type.
    const bool found = upcs && upcs->Active() && upcs->Locate("UPCEAN Code", {code});
    if (byDept)
        ds.FieldByName("Dept").SetAsLargeInt(found ? upcs->FieldByName("Dept Num").AsLargeInt() : 0);
    if (PriceLevelMode && !byDept) {
        ds.FieldByName("Descriptor")
            .SetAsString(found ? upcs->FieldByName("Descriptor").AsString() : "Undefined");
        // The register sends each price level as its own run of items in code
        // order: a code below the previous one starts the next level.
        if (previous_ > digits && CurLevel < 3)
            ++CurLevel;
        // The comparison uses the full digits with their type prefix, not the split code. Items
        // 100, 200, 100, 200 get levels 1, 1, 2, 2; an equal code does not advance, and further
        // drops stay at level 3.
        previous_ = digits;
    } else {
        ds.FieldByName("Descriptor").SetAsString(TextBeforeNul(StrFromBuf(buf, base + 14, FieldWidth[4])));
        CurLevel = 1;
    }
    ds.FieldByName("Level").SetAsInteger(CurLevel);
}

void tEcrRptSharp450UPCEAN::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int base = off;
    DecodeItem(ds, buf, base, false);
    // In price-level mode the record has no descriptor, so the amount follows the 14 item digits
    // directly.
    AmountAndQuantity(ds, buf, base + 14 + (PriceLevelMode ? 0 : FieldWidth[4]));
    off = base + PrgRecSize();
}

TTableDef tEcrRptSharp450UPCByDept::TableDefinition() const {
    // Level is left out of the key here, as each row of this report has level 1.
    return {{},
            {{"Poll Id", pxLongInt},
             {"Dept", pxLongInt},
             {"UPCType", pxLongInt},
             {"UPCEAN", pxNumber},
             {"Descriptor", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Level", pxLongInt},
             {"Quantity", pxNumber}},
            {PrimaryIndex(4)}};
}

void tEcrRptSharp450UPCByDept::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int base = off;
    // Overrides what the inherited GetCode3 may have set: these records are read with their
    // descriptor, so the amount below starts after it.
    PriceLevelMode = false;
    DecodeItem(ds, buf, base, true);
    AmountAndQuantity(ds, buf, base + 14 + FieldWidth[4]);
    off = base + PrgRecSize();
}

// Pairs each report class with the parent it is registered under. The two department variants name
// the item report they extend, while the shared quantity base class is passed over in favour of
// tEcrRptSharp450.
void RegisterSharp450ItemReports() {
    TEcrModelTable table;
    table.rpts = {
        EcrClass<tEcrRptSharp450Department, tEcrRptSharp450>(),
        EcrClass<tEcrRptSharp450Cashier, tEcrRptSharp450>(),
        EcrClass<tEcrRptSharp450PBLU, tEcrRptSharp450>(),
        EcrClass<tEcrRptSharp450PLU, tEcrRptSharp450>(),
        EcrClass<tEcrRptSharp450PLUByDept, tEcrRptSharp450PLU>(),
        EcrClass<tEcrRptSharp450UPCEAN, tEcrRptSharp450>(),
        EcrClass<tEcrRptSharp450UPCByDept, tEcrRptSharp450UPCEAN>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
