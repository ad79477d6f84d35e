/*
 * Decodes the polled report blocks into rows and works out the Z counter of a reset. Each BufToRec
 * reads one record at fixed offsets from `off`, fills the current row and moves `off` on by the
 * record size; the caller owns the row and its posting, except that the first Transaction record
 * also posts the grand-total rows. Texts, totals, presets and counters come from the model's
 * programming tables. The Transaction and Hourly reports reach theirs through TSharp450PrgRef,
 * which answers null instead of throwing when a table can't be found or opened, so a poll goes on
 * without it.
 */
#include "models/sharp450/EcrRptSharp450.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "models/sharp450/EcrSharp450.h"
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"

#include <memory>

namespace ecr {

// ---- TSharp450PrgRef -----------------------------------------------------------------------

TTable* TSharp450PrgRef::Table(const tEcr* model) {
    if (!prg_) {
        if (!model)
            return nullptr;
        try {
            prg_ = model->FindPrgByClass(className_);
        } catch (const std::exception&) {
            // A failed lookup isn't remembered; the next call tries again.
            prg_ = nullptr;
        }
        if (!prg_)
            return nullptr;
        try {
            return &prg_->OpenPrgTable();
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    // A table that is still open is returned as it stands, on whatever row its last reader left
    // it.
    TTable* t = prg_->Table();
    if (!t || !t->Active()) {
        try {
            t = &prg_->OpenPrgTable();
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    return t;
}

// ---- tEcrRptSharp450 -----------------------------------------------------------------------

int tEcrRptSharp450::RecsInThisBlock(int bytes, int recSize, int maxRecs) {
    // The overhead is taken off here, so callers pass the full block length: 13 + 3 * 22 = 79
    // characters leave 66 for three records of 22.
    return tEcrRptSharp::RecsInThisBlock(bytes - kBlockOverhead, recSize, maxRecs);
}

int tEcrRptSharp450::GetMaxRecsInBlk() const {
    const int size = PrgRecSize();
    return size > 0 ? 1000 / size : 0;
}

// The first row matching both name and area wins. A listed report with another area gets no
// counter: "Hourly" counts only with Opts[1] at 0, "Daily" only with 1.
std::string tEcrRptSharp450::ZCounterField() const {
    struct Row {
        const char* rptName;
        int area; // Opts[1]; -1 any
        const char* field;
    };
    static const Row rows[] = {
        {"Department/Trans Z Out", 0, "General Z1"},
        {"Department/Trans Z Out", 1, "General Z2"},
        {"Hourly", 0, "Hourly Z1"},
        {"PLU", -1, "PLU Z"},
        {"PLU By Dept", -1, "PLU Z"},
        {"Cashier", -1, "Cashier Z"},
        {"PBLU", 0, "PBLU Z1"},
        {"Daily", 1, "Daily Z2"},
    };
    const std::string name = RptName();
    for (const Row& r : rows)
        if (name == r.rptName && (r.area < 0 || r.area == Opts[1]))
            return r.field;
    return {};
}

int tEcrRptSharp450::ZCounter() const {
    if (Opts[5] != 1)
        return 0;
    const std::string field = ZCounterField();
    const tEcr* model = Owner();
    if (field.empty() || !model)
        return 0;
    try {
        tEcrPrg* prg = model->FindPrgByClass("tEcrPrgSharp450CurrentZCount");
        if (!prg)
            return 0;
        TTable& t = prg->OpenPrgTable();
        if (!t.Active() || t.IsEmpty())
            return 0;
        // The stored count is from before this reset, so 41 gives 42.
        return t.FieldByName(field).AsInteger() + 1;
    } catch (const std::exception&) {
        return 0; // no Z counters to read: the counter stays 0
    }
}

int tEcrRptSharp450::PollRecordNo(int index) const {
    // Data starts in block 2. With records of 22 characters a block holds 45, so the first record
    // of block 3 is number 46. This holds only if the blocks before it were full.
    return (BlkCnt - 2) * GetMaxRecsInBlk() + index + 1;
}

TAllPollsRowValues tEcrRptSharp450::AllPollsValues() {
    TAllPollsRowValues values = tEcrRptSharp::AllPollsValues();
    values.Set("Z Counter", ZCounter());
    values.Set("Misc Data 1", "Stand Alone Register");
    return values;
}

// ---- Daily ---------------------------------------------------------------------------------

namespace {

// The amount carries two implied decimals: 12345 becomes 123.45.
double Amount(tEcrRptSharp& rpt, const tEcrBuf& buf, int off, int len) {
    return FromScaled(rpt.BcdNumFromBuf(buf, off, len, true), 2);
}

} // namespace

TTableDef tEcrRptSharp450Daily::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Day", pxLongInt},
             {"Date", pxDate},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

void tEcrRptSharp450Daily::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int base = off;
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    const auto yy = static_cast<int>(BcdNumFromBuf(buf, base, 2, false));
    const auto mm = static_cast<int>(BcdNumFromBuf(buf, base + 2, 2, false));
    const auto dd = static_cast<int>(BcdNumFromBuf(buf, base + 4, 2, false));
    // "Day" is the running number in the poll, not the day of the month. With "Poll Id" it forms
    // the primary key, so records that share a date don't collide.
    ds.FieldByName("Day").SetAsInteger(PollRecordNo(index));
    TDateTime date = 0;
    // An impossible date, such as month 0, is stored as 1 January 2000, which keeps the record's
    // amount and quantity.
    if (!TryEncodeDate(2000 + yy, mm, dd, date))
        date = EncodeDate(2000, 1, 1);
    ds.FieldByName("Date").SetAsDateTime(date);
    ds.FieldByName("Amount").SetAsFloat(Amount(*this, buf, base + 6, 10));
    ds.FieldByName("Quantity").SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, base + 16, 6, true)));
    off = base + PrgRecSize();
}

// ---- Transaction ---------------------------------------------------------------------------

TTableDef Sharp450TransactionTableDefinition() {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Label", pxLongInt},
             {"Descriptor", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

// Needs `ds` to have a fresh row pending on entry, and leaves another one pending for the caller's
// own record. Without a value in `gt` the row is still posted, with its "Amount" not set.
void Sharp450AppendGrandTotals(TDataSet& ds, int pollId, const TTable* gt) {
    struct Row {
        int label;
        const char* descriptor;
        const char* field;
    };
    static const Row rows[] = {
        {1, "Current GT 1", "GT 1"},
        {2, "Current GT 2", "GT 2"},
        {3, "Current GT 3", "GT 3"},
        {4, "Current Training GT", "Train GT"},
    };
    for (const Row& r : rows) {
        ds.FieldByName("Poll Id").SetAsInteger(pollId);
        ds.FieldByName("Label").SetAsInteger(r.label);
        ds.FieldByName("Descriptor").SetAsString(r.descriptor);
        const TField* f = gt ? gt->FindField(r.field) : nullptr;
        if (f && !f->IsNull())
            ds.FieldByName("Amount").SetAsFloat(f->AsFloat());
        ds.Post();
        ds.Append();
    }
}

void tEcrRptSharp450Transaction::AddGrandTotals(TDataSet& ds) {
    TTable* gt = grandTotals_.Table(Owner());
    const bool haveRow = gt && gt->Active() && !gt->IsEmpty();
    Sharp450AppendGrandTotals(ds, PollId, haveRow ? gt : nullptr);
    // Closing makes the next Table call reopen it on the first row.
    if (gt)
        gt->Close();
}

void tEcrRptSharp450Transaction::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int base = off;
    TTable* texts = texts_.Table(Owner());
    // Only the first record of the first data block brings the totals in, once per poll and ahead
    // of that record's own values, because the pending row is used up by them.
    if (BlkCnt == 2 && index == 0)
        AddGrandTotals(ds);
    const auto code = static_cast<std::int32_t>(BinNumFromBuf(buf, base, 4));
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Label").SetAsInteger(code);
    // The position counts from 1, hence the p - 1 for the code table; the register's own text,
    // found under the same number, replaces the default label.
    const int p = Sharp450FnclPosition(code);
    std::string descriptor = Sharp450FnclCodes()[static_cast<std::size_t>(p - 1)].label;
    if (texts && texts->Active() && texts->Locate("Number", {p}))
        descriptor = texts->FieldByName("Descriptor").AsString();
    ds.FieldByName("Descriptor").SetAsString(descriptor);
    ds.FieldByName("Amount").SetAsFloat(Amount(*this, buf, base + 4, 10));
    ds.FieldByName("Quantity").SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, base + 14, 6, true)));
    off = base + PrgRecSize();
}

// ---- Hourly --------------------------------------------------------------------------------

TTableDef tEcrRptSharp450Hourly::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Hour", pxLongInt},
             {"Descriptor", pxAlpha, 20},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

// Odd h is the first half of an hour, even h the second: 27 gives "13:00 - 13:30" and 28 gives
// "13:30 - 14:00".
std::string tEcrRptSharp450Hourly::HalfHourText(int h, bool twelveHour) {
    auto n = [](int v) { return std::to_string(v); };
    if (!twelveHour)
        return h % 2 != 0 ? n((h - 1) / 2) + ":00 - " + n((h - 1) / 2) + ":30"
                          : n((h - 1) / 2) + ":30 - " + n(h / 2) + ":00";
    int c = h;
    std::string suffix = "AM";
    // Taking off 24 keeps c odd or even as h was, so the later test on h still fits: 27 becomes 3,
    // "1:00 - 1:30 PM".
    if (c > 24) {
        c -= 24;
        suffix = "PM";
    }
    // Makes the first half hour read 12:00 instead of 0:00, as (25 - 1) / 2 is 12. It has to come
    // after the PM test, which would otherwise take 25 for an afternoon value.
    if (c == 1)
        c = 25;
    if (h % 2 != 0)
        return n((c - 1) / 2) + ":00 - " + n((c - 1) / 2) + ":30 " + suffix;
    // The general formula would give "0:30 - 1:00" here.
    if (c == 2)
        return "12:30 - 1:00 " + suffix;
    return n((c - 1) / 2) + ":30 - " + n(c / 2) + ":00 " + suffix;
}

void tEcrRptSharp450Hourly::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int base = off;
    TTable* preset = preset_.Table(Owner());
    const auto h = static_cast<int>(BcdNumFromBuf(buf, base, 2, false));
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Hour").SetAsInteger(h);
    // The 24-hour form is used whenever the preset table, its row or the field is missing.
    bool twelveHour = false;
    if (preset && preset->Active() && !preset->IsEmpty())
        if (const TField* f = preset->FindField("Hourly Report Mem Type"))
            twelveHour = f->AsInteger() != 0;
    ds.FieldByName("Descriptor").SetAsString(HalfHourText(h, twelveHour));
    ds.FieldByName("Amount").SetAsFloat(Amount(*this, buf, base + 2, 10));
    ds.FieldByName("Quantity").SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, base + 12, 6, true)));
    off = base + PrgRecSize();
}

// ---- Department/Trans Z Out ----------------------------------------------------------------

TTableDef Sharp450DptZTableDefinition() {
    return {{}, {{"Poll Id", pxLongInt}}, {PrimaryIndex(1)}};
}

void tEcrRptSharp450DepartmentTransZ::RptBufToTbl(TTable& table, const tEcrBuf& buf) {
    // The length test comes first so that buf[2] is looked at only when the block reaches that
    // far; blocks that fail both tests are dropped without a row.
    if (BlkCnt == 1 || (BlkLen > 2 && buf[2] == '/'))
        tEcrRptSharp450::RptBufToTbl(table, buf);
}

} // namespace ecr
