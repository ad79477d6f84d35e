// The PLU, PLU stock and ingredient stock reports of the 750.
#include "models/sharp750/EcrRptSharp750.h"

#include "core/framework/TableScan.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

namespace {
// As an offset, starts a field where the one before it ends. The fields after the PLU text need
// this, because the width of that text comes from a width slot and not from a constant.
constexpr int next = TLayoutField::FollowPrevious;
// The file allocation row of the register's PLU file and its PLU-text width field.
constexpr int kPluFile = 17;
constexpr const char* kPluTextWidth = "Field 04";
// A PLU text wider than this many bytes holds a price name for each level.
constexpr int kOnePriceNameBytes = 16;
} // namespace

// ---- PLU -----------------------------------------------------------------------------------

TTableDef tEcrRptSharp750Plu::TableDefinition() const {
    // The level belongs to the key because the same PLU number can come back in a poll, once per
    // level; poll and number alone would give duplicate keys.
    return {{},
            {{"Poll Id", pxLongInt},
             {"PLU NUM", pxLongInt},
             {"Level", pxShort},
             {"Description", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(3)}};
}

// The register's PLU text (width slot 4) is not read: the description comes from the PLU table.
const TRecordLayout* tEcrRptSharp750Plu::RecordLayout() const {
    // This layout and the next differ in the scale of the quantity alone.
    static const TRecordLayout whole("PLU", {Bcd(0, 6, "PLU NUM"), Filler(6, 0).Width(4),
                                             Bcd(next, 10, "Amount").Signed().Scaled(2).DecodeOnly(),
                                             Bcd(next, 8, "Quantity").Signed().DecodeOnly()});
    static const TRecordLayout fractional("PLU", {Bcd(0, 6, "PLU NUM"), Filler(6, 0).Width(4),
                                                  Bcd(next, 10, "Amount").Signed().Scaled(2).DecodeOnly(),
                                                  Bcd(next, 8, "Quantity").Signed().Scaled(3).DecodeOnly()});
    // BufToRec() sets fractional_ before it calls the base method, so the record is decoded with
    // the scale that the system options ask for.
    return fractional_ ? &fractional : &whole;
}

// Tells whether the PLU text has room for a price name per level. severalPriceNames_ caches the
// answer: negative means not read yet, then 0 or 1. A width of 16 gives false, 17 gives true. A
// table that doesn't open or lacks the row counts as false, and that answer is cached too.
bool tEcrRptSharp750Plu::SeveralPriceNames() {
    if (severalPriceNames_ < 0) {
        bool several = false;
        if (TTable* alloc = DescPrg.Open(Owner())) {
            try {
                if (alloc->FindKey({TVariant(kPluFile)}))
                    several = alloc->FieldByName(kPluTextWidth).AsInteger() > kOnePriceNameBytes;
            } catch (const std::exception&) {
                several = false; // a file allocation table without the widths
            }
            // Also reached after a failed read, since the exception is caught above, so the table
            // doesn't stay open.
            DescPrg.Close();
        }
        severalPriceNames_ = several ? 1 : 0;
    }
    return severalPriceNames_ == 1;
}

void tEcrRptSharp750Plu::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const bool several = SeveralPriceNames();
    // Without the system options the quantities are taken as whole numbers, as for departments.
    fractional_ = FirstRowFlag(SrvPrg, Owner(), "Fractional Quantity", false);
    TTable* plus = PluPrg.Open(Owner());

    // A new poll starts again at level 1. With -1 as the last number, the first record isn't taken
    // for a repeat even when its PLU number is 0.
    if (PollRecordNo(index) == 0) {
        lastPlu_ = -1;
        level_ = 1;
    }
    tEcrRptSharp750::BufToRec(ds, buf, index, off);
    const double plu = ds.FieldByName("PLU NUM").AsFloat();
    // The record names no level. Numbers rise within a level, so one that doesn't rise opens the
    // next: PLUs 1, 2, 5, 1, 2 get levels 1, 1, 1, 2, 2. lastPlu_ and level_ carry over from call
    // to call, so the records must arrive in poll order.
    if (plu <= lastPlu_)
        ++level_;
    lastPlu_ = plu;
    ds.FieldByName("Level").SetAsInteger(level_);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);

    std::string desc = "Undefined";
    if (plus && plus->FindKey({TVariant(static_cast<int64_t>(plu))})) {
        const std::string name = several ? "Price Name " + std::to_string(level_) : "Price Name 1";
        // When the table has no price name field for this level, the description stays
        // "Undefined".
        if (TField* f = plus->FindField(name))
            desc = f->AsString();
    }
    ds.FieldByName("Description").SetAsString(desc);
}

// ---- PLU Stock -----------------------------------------------------------------------------

TTableDef tEcrRptSharp750PluStck::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Number", pxLongInt},
             {"Name", pxAlpha, 20},
             {"Stock", pxNumber},
             {"Min Stock", pxNumber}},
            {PrimaryIndex(2)}};
}

const TRecordLayout* tEcrRptSharp750PluStck::RecordLayout() const {
    static const TRecordLayout withMinimum("PLU Stock", {Bcd(0, 6, "Number"), Text(6, 0, "Name").Width(4),
                                                         Bcd(next, 8, "Stock").Signed().Scaled(3),
                                                         Bcd(next, 8, "Min Stock").Signed().Scaled(3)});
    // Here ten digits lie between the name and the stock and are skipped, and no minimum is
    // decoded.
    static const TRecordLayout stockOnly("PLU Stock",
                                         {Bcd(0, 6, "Number"), Text(6, 0, "Name").Width(4), Filler(next, 10),
                                          Bcd(next, 8, "Stock").Signed().Scaled(3)});
    return StandAloneOrRegister1() ? &withMinimum : &stockOnly;
}

void tEcrRptSharp750PluStck::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    tEcrRptSharp750::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    // The stockOnly layout doesn't write this field, so it gets 0 here instead of staying empty.
    if (!StandAloneOrRegister1())
        ds.FieldByName("Min Stock").SetAsFloat(0);
}

// ---- Ingredient Stock ----------------------------------------------------------------------

TTableDef tEcrRptSharp750IngrdntStck::TableDefinition() const {
    // Passes an explicit table name, the report's file name plus a fixed suffix, where the other
    // definitions here leave that part empty.
    return {RptTableFileName() + ";tEcrRptSharp750IgdStk",
            {{"Poll Id", pxLongInt}, {"Number", pxLongInt}, {"Name", pxAlpha, 20}, {"Stock", pxNumber}},
            {PrimaryIndex(2)}};
}

const TRecordLayout* tEcrRptSharp750IngrdntStck::RecordLayout() const {
    static const TRecordLayout layout("Ingredient Stock", {Bcd(0, 4, "Number"), Text(4, 16, "Name"),
                                                           Bcd(20, 8, "Stock").Signed().Scaled(3)});
    return &layout;
}

void tEcrRptSharp750IngrdntStck::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    tEcrRptSharp750::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
}

} // namespace ecr
