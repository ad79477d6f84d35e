// The customer sales and server reports of the 600.
#include "models/sharp600/EcrRptSharp600People.h"

#include "core/framework/TableScan.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "models/sharp600/EcrRptSharp600Items.h"
#include "models/sharp600/Sharp600RptPrint.h"
#include "platform/db/Table.h"

#include <initializer_list>
#include <memory>

namespace ecr {

using namespace ecr::layout;

// ---- Customer Sales ------------------------------------------------------------------------

TTableDef tEcrRptSharp600CustSales::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},        {"Index", pxLongInt},
             {"Cust Code", pxNumber},       {"Cust Desc", pxAlpha, 16},
             {"Record Type", pxShort},      {"Trans Count", pxLongInt},
             {"Total Amount", pxMoney},     {"Purchase Quantity", pxNumber},
             {"ChargeAmt", pxMoney},        {"Number Of Items", pxLongInt},
             {"Date", pxAlpha, 10},         {"FMode", pxShort},
             {"Dept Code", pxShort},        {"Dept Desc", pxAlpha, 16},
             {"PLU UPC Type", pxAlpha, 6},  {"PLU UPC Num", pxNumber},
             {"PLU UPC Desc", pxAlpha, 16}, {"Level", pxShort},
             {"Amount", pxMoney},           {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

std::string tEcrRptSharp600CustSales::Name(TRptPrgTable& prg, const char* keyField, double key,
                                           const std::string& nameField) {
    // A failed lookup must not stop the record from being stored: a missing table, row or field,
    // or an exception while opening or searching, ends at the fallback text.
    try {
        TTable* t = prg.Open(Owner());
        if (t && t->Locate(keyField, {TVariant(key)}))
            if (const TField* f = t->FindField(nameField))
                return f->AsString();
    } catch (const std::exception&) {
    }
    return "Undefined";
}

void tEcrRptSharp600CustSales::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // The caller's offset moves to the next record before decoding starts, so it is already right
    // if a later field throws. From here on, positions count from rec, not from off.
    const int rec = off;
    off = rec + PrgRecSize();
    auto num = [&](int at, int len) { return BcdNumFromBuf(buf, rec + at, len, false); };
    auto snum = [&](int at, int len) { return BcdNumFromBuf(buf, rec + at, len, true); };
    const int r = PollRecordNo(index);
    // The three state fields outlive a call, since a record's kind depends on those before it. The
    // first record of a poll clears them; -1 cannot equal a code, because codes are read unsigned.
    if (r == 1) {
        header_ = totals_ = false;
        customer_ = -1;
    }
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Index").SetAsInteger(r);
    // Fourteen digits stay below 2 to the power 53 (about 9.007 * 10^15), so the double holds the
    // code exactly and can be compared with customer_ by a plain !=.
    const double code = static_cast<double>(num(0, 14));
    ds.FieldByName("Cust Code").SetAsFloat(code);
    if (code != customer_) {
        // A new customer (or the same one after another's records) starts with its header.
        header_ = totals_ = false;
        customer_ = code;
    }
    int kind;
    // The first two kinds go by position, the later ones by the mark at 14. A customer's records
    // thus come out as 1, 2, then 3 for "F0", 4 for "F1" and 5 for other marks. totals_ is not set
    // here, because that depends on the count read below.
    if (!header_) {
        kind = kHeader;
        header_ = true;
    } else if (!totals_) {
        kind = kTotals;
    } else if (buf[rec + 14] == 'F' && buf[rec + 15] == '0') {
        kind = kDate;
    } else if (buf[rec + 14] == 'F' && buf[rec + 15] == '1') {
        kind = kDept;
    } else {
        kind = kItem;
    }
    ds.FieldByName("Record Type").SetAsInteger(kind);
    switch (kind) {
    case kHeader:
        ds.FieldByName("Cust Desc").SetAsString(Name(CustomerPrg, "Code", code, "Name"));
        // The count arrives in tenths; it is kept as a whole number (halves to even).
        ds.FieldByName("Trans Count").SetAsLargeInt(RoundTenthsHalfEven(num(16, 10)));
        ds.FieldByName("Total Amount").SetAsFloat(FromScaled(snum(26, 10), 2));
        ds.FieldByName("Purchase Quantity").SetAsFloat(FromScaled(snum(36, 10), 2));
        // Header and totals return early, because the shared Amount and Quantity positions at the
        // end overlap their own digits (26 to 45 in a header, 44 to 47 in a totals record).
        return;
    case kTotals: {
        ds.FieldByName("ChargeAmt").SetAsFloat(FromScaled(snum(16, 10), 2));
        const int64_t items = num(44, 4);
        ds.FieldByName("Number Of Items").SetAsLargeInt(items);
        // A count of 2 stands for the header and totals records alone, so the next record of the
        // same code is read as a header. With 5, totals_ is set and the next one is sorted by its
        // mark.
        if (items - 2 == 0)
            header_ = false; // no item records: a further record of this customer is a header again
        else
            totals_ = true;
        return;
    }
    case kDate:
        ds.FieldByName("Date").SetAsString(Sharp600DateText(num(16, 2), num(18, 2), num(20, 2)));
        break;
    case kDept: {
        const int64_t dept = num(16, 2);
        ds.FieldByName("Dept Code").SetAsLargeInt(dept);
        ds.FieldByName("Dept Desc")
            .SetAsString(Name(DeptPrg, "Dept Num", static_cast<double>(dept), "Descriptor"));
        break;
    }
    default: {
        std::string type;
        int64_t number = 0;
        // The record counts price levels from 0 and the table from 1, so 0 here becomes level 1
        // and selects the field "Price Name 1".
        const int64_t level = num(30, 2) + 1;
        ds.FieldByName("Level").SetAsLargeInt(level);
        std::string desc = "Undefined";
        if (SplitSharp600ItemCode(num(14, 14), type, number)) {
            ds.FieldByName("PLU UPC Type").SetAsString(type);
            ds.FieldByName("PLU UPC Num").SetAsFloat(static_cast<double>(number));
            try {
                TTable* plus = PLUPrg.Open(Owner());
                if (plus && plus->FindKey({TVariant(static_cast<double>(number)), TVariant(type)}))
                    if (const TField* f = plus->FindField("Price Name " + std::to_string(level)))
                        desc = f->AsString();
            } catch (const std::exception&) {
            }
        }
        ds.FieldByName("PLU UPC Desc").SetAsString(desc);
        break;
    }
    }
    ds.FieldByName("Amount").SetAsFloat(FromScaled(snum(32, 10), 2));
    ds.FieldByName("Quantity").SetAsLargeInt(snum(42, 8));
}

// ---- Server --------------------------------------------------------------------------------

TTableDef tEcrRptSharp600Srvr::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Rec Num", pxAutoInc},
             {"Clerk", pxLongInt},
             {"Func No", pxLongInt},
             {"Desc", pxAlpha, 8},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

const TRecordLayout* tEcrRptSharp600Srvr::RecordLayout() const {
    static const TRecordLayout layout(
        "Server",
        {Bin(0, 4, "Func No"), Bcd(4, 10, "Amount").Signed().Scaled(2), Bcd(14, 8, "Quantity").Signed()});
    return &layout;
}

void tEcrRptSharp600Srvr::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    if (PollRecordNo(index) == 1)
        counter_ = 0;
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    const int64_t func = BinNumFromBuf(buf, rec, 4);
    // The count goes up before the lookup, so the opening record already belongs to the server it
    // opens. Records ahead of the first opening one get clerk 0.
    if (func == kServerStart)
        ++counter_;
    // The counter-th row of the Server table names the server; past its end, or
    // before the first server's run, the counter itself.
    int64_t clerk = counter_;
    if (TTable* servers = counter_ > 0 ? server_.Open(Owner()) : nullptr) {
        // Row n is reached by n - 1 steps, which requires Open to leave the table at its first
        // row. With counter_ 3 and two rows the move falls short and clerk stays 3. An empty table
        // passes the first test when counter_ is 1 (0 steps wanted, 0 made), so Eof must be
        // checked as well.
        if (servers->MoveBy(counter_ - 1) == counter_ - 1 && !servers->Eof())
            clerk = servers->FieldByName("Server Code").AsLargeInt();
    }
    ds.FieldByName("Clerk").SetAsLargeInt(clerk);
    tEcrRptSharp600::BufToRec(ds, buf, index, off);
    // A function the texts lack has no description ("Desc" holds 8 characters).
    std::string desc;
    try {
        TTable* texts = functionText_.Open(Owner(), "Label");
        if (texts && texts->FindKey({TVariant(func)}))
            desc = texts->FieldByName("Text").AsString();
    } catch (const std::exception&) {
    }
    ds.FieldByName("Desc").SetAsString(desc);
}

} // namespace ecr
