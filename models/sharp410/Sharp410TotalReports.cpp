// The cashier, PBLU and transaction reports of the 410 and 420: rows that draw
// names and totals from the model's programming tables.
#include "core/framework/sharp/ScaledNumbers.h"
#include "models/sharp410/EcrSharp410.h"
#include "models/sharp410/Sharp410Reports.h"
#include "models/sharp450/Sharp450ItemReports.h"
#include "platform/db/Table.h"

#include <memory>

namespace ecr {

using namespace ecr::layout;

namespace {

// Builds a fresh list on each call and hands ownership to the caller; the three SQL setters below
// store it in their members.
std::unique_ptr<std::vector<std::string>> List(std::initializer_list<const char*> names) {
    auto list = std::make_unique<std::vector<std::string>>();
    for (const char* n : names)
        list->emplace_back(n);
    return list;
}

// Accepts a null pointer, so callers can pass a table lookup's result straight in; a table that
// exists but is not open counts as unusable.
bool Usable(const TTable* t) {
    return t && t->Active();
}

// The code that opens every cashier's section of the cashier report.
constexpr std::int64_t kSectionCode = 1201;

} // namespace

// ---- Cashier -----------------------------------------------------------------------------------

TTableDef tEcrRptSharp410Cashier::TableDefinition() const {
    return Sharp450CashierTableDefinition(4);
}

const TRecordLayout* tEcrRptSharp410Cashier::RecordLayout() const {
    static const TRecordLayout layout("Cashier", {
                                                     Bcd(0, 4, "Label"),
                                                     Bcd(4, 10, "Amount").Signed().Scaled(2),
                                                     Bcd(14, 6, "Quantity").Signed(),
                                                 });
    return &layout;
}

// Records carry no cashier number, so the cashier is counted from the section codes and kept in
// cashier_ between calls. Rows must therefore be decoded in order: labels 1201, 5, 1201, 7 give
// cashiers 1, 1, 2, 2.
void tEcrRptSharp410Cashier::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    // Without this reset a second reading would go on counting from the last cashier of the
    // previous one.
    if (RecordOrdinal(index) == 1)
        cashier_ = 0;
    TTable* texts = texts_.Table(*this);
    TTable* cashiers = cashiers_.Table(*this);
    // Read straight from the buffer because the section count must be up to date before the row's
    // cashier fields are filled.
    const std::int64_t label = BcdNumFromBuf(buf, rec, 4, false);
    if (label == kSectionCode)
        ++cashier_;
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Cashier").SetAsInteger(cashier_);
    // The cashier of the section is the table's row of that sequence number;
    // lines before the first section belong to no cashier.
    if (Usable(cashiers) && cashier_ > 0) {
        std::string name = "Undefined";
        // A failed lookup costs only the name: the row keeps "Undefined" and decoding goes on.
        try {
            cashiers->First();
            // Cashier 3 must move 2 rows from the first; a shorter move means the table has too
            // few rows. The Eof test covers an empty table, where cashier 1 moves 0 rows as asked
            // and yet has no row to read.
            if (cashiers->MoveBy(cashier_ - 1) == cashier_ - 1 && !cashiers->Eof())
                name = cashiers->FieldByName("Descriptor").AsString();
        } catch (const std::exception&) {
        }
        ds.FieldByName("Cashier Name").SetAsString(name);
    }
    tEcrRptSharp410::BufToRec(ds, buf, index, off);
    // Located by its label; the table's index stays as it is for other readers.
    std::string descriptor;
    if (Usable(texts) && texts->Locate("Label", {static_cast<long long>(label)}))
        descriptor = texts->FieldByName("Descriptor").AsString();
    ds.FieldByName("Descriptor").SetAsString(descriptor);
}

void tEcrRptSharp410Cashier::SetSQLGroupList() {
    sqlGroupList_ = List({"Cashier", "Label", "Cashier Name", "Descriptor"});
}
void tEcrRptSharp410Cashier::SetSQLFieldsList() {
    // The grouping columns followed by the summed ones; a column added here belongs in one of the
    // other two lists as well.
    sqlFieldsList_ = List({"Cashier", "Label", "Cashier Name", "Descriptor", "Amount", "Quantity"});
}
void tEcrRptSharp410Cashier::SetSQLSumFieldsList() {
    sqlSumFieldsList_ = List({"Amount", "Quantity"});
}

// ---- PBLU --------------------------------------------------------------------------------------

TTableDef tEcrRptSharp410PBLU::TableDefinition() const {
    return Sharp450PBLUTableDefinition(3);
}

std::string tEcrRptSharp410PBLU::LineLabel(int n) {
    return tEcrRptSharp450PBLU::TotalLabel(n); // the 450's PBLU totals, row for row
}

void tEcrRptSharp410PBLU::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int rec = off;
    const bool fractional = FractionalQuantity(srv_);
    TTable* cashiers = cashiers_.Table(*this);
    tEcrRptSharp450PBLU::DecodeRecord(*this, ds, buf, rec, PollId, cashiers, fractional);
    // Set from the saved start, so the offset advances by exactly one record whatever the decoding
    // did.
    off = rec + PrgRecSize();
}

// ---- Transaction -------------------------------------------------------------------------------

TTableDef tEcrRptSharp410Transaction::TableDefinition() const {
    return Sharp450TransactionTableDefinition();
}

// The label is binary here, unlike the BCD label of the cashier report, so BufToRec has to read it
// with BinNumFromBuf.
const TRecordLayout* tEcrRptSharp410Transaction::RecordLayout() const {
    static const TRecordLayout layout("Transaction", {
                                                         Bin(0, 4, "Label"),
                                                         Bcd(4, 10, "Amount").Signed().Scaled(2),
                                                         Bcd(14, 6, "Quantity").Signed(),
                                                     });
    return &layout;
}

void tEcrRptSharp410Transaction::AddGrandTotals(TDataSet& ds) {
    TTable* gt = grandTotals_.Table(*this);
    if (Usable(gt))
        gt->First();
    // An unusable or empty table is passed as null, so the callee is never given a table without a
    // current row.
    Sharp450AppendGrandTotals(ds, PollId, Usable(gt) && !gt->IsEmpty() ? gt : nullptr);
    // Closed after the four rows (the next reading opens it again).
    if (gt)
        gt->Close();
}

void tEcrRptSharp410Transaction::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    // The grand totals go in ahead of the first record of block 2, before any field of that record
    // is set.
    if (BlkCnt == 2 && index == 0)
        AddGrandTotals(ds);
    TTable* texts = texts_.Table(*this);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    tEcrRptSharp410::BufToRec(ds, buf, index, off);
    const std::int64_t code = BinNumFromBuf(buf, rec, 4);
    const std::vector<TSharp410FnclCode>& codes = Sharp410FnclCodes();
    // The 1-based position of the code in the list, 0 when it is not there. The first match ends
    // the search; a code at k = 4 gives 5, which is also the "Number" looked up in the text table.
    int i = 0;
    for (std::size_t k = 0; k < codes.size() && i == 0; ++k)
        if (codes[k].code == code)
            i = static_cast<int>(k) + 1;
    std::string descriptor = "Unknown";
    if (i > 0) {
        // The built-in label stands unless the text table has a row for this number; a row found
        // with an empty descriptor still replaces it.
        descriptor = codes[static_cast<std::size_t>(i - 1)].label;
        if (Usable(texts) && texts->Locate("Number", {i}))
            descriptor = texts->FieldByName("Descriptor").AsString();
    }
    ds.FieldByName("Descriptor").SetAsString(descriptor);
}

} // namespace ecr
