/*
 * Answers the framework's questions about a 410 or 420 report. The constants come from the
 * catalogue row its class name selects, or else from the base Sharp report or a fixed fallback,
 * and the block arithmetic rests on that record size. A reset's Z counter is traced from report
 * name and area to a field of the model's current Z counter table. The two report bases are not
 * related to each other, so they share the file-local helpers.
 */
#include "models/sharp410/EcrRptSharp410.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "platform/db/Table.h"

namespace ecr {

namespace {

// The field of "Current Z Counters" a report named `rptName` counts in when
// read from `area` (Opts[1]: 0 area 1, 1 area 2); empty for none.
std::string ZCounterFieldOf(const std::string& rptName, int area) {
    struct Row {
        const char* rptName;
        int area; // -1 any
        const char* field;
    };
    static const Row rows[] = {
        {"Department/Trans Z Out", 0, "General Z1"},
        {"Department/Trans Z Out", 1, "General Z2"},
        {"Hourly", 0, "Hourly Z1"},
        {"PLU", -1, "PLU Z"},
        {"Cashier", -1, "Cashier Z"},
        {"PBLU", 0, "PBLU Z1"},
        {"Daily Net", 1, "Daily Z2"},
    };
    // A report listed for one area gets no field in the other: "Hourly" with area 1 falls through
    // to the empty string, and its counter is then 0.
    for (const Row& r : rows)
        if (rptName == r.rptName && (r.area < 0 || r.area == area))
            return r.field;
    return {};
}

// Only with Opts[5] equal to 1 is the model asked at all. A stored 41 gives 42 and an empty table
// gives 1, whereas each way of not reaching the table gives 0.
int ZCounterOf(const tEcrRpt& rpt) {
    if (rpt.Opts[5] != 1)
        return 0;
    const std::string field = ZCounterFieldOf(rpt.RptName(), rpt.Opts[1]);
    const tEcr* model = rpt.Owner();
    if (field.empty() || !model)
        return 0;
    try {
        tEcrPrg* prg = model->FindPrgByClass("tEcrPrgSharp" + model->ModelName() + "CurrentZCount");
        if (!prg)
            return 0;
        TTable& t = prg->OpenPrgTable();
        if (!t.Active())
            return 0;
        // The column of the first row plus 1; an empty table or value counts as 0.
        const TField& f = t.FieldByName(field);
        return (t.IsEmpty() || f.IsNull() ? 0 : f.AsInteger()) + 1;
    } catch (const std::exception&) {
        return 0; // no counters to read: the counter stays 0
    }
}

TAllPollsRowValues AllPollsValuesOf(tEcrRptSharp& rpt, TAllPollsRowValues values) {
    values.Set("Z Counter", ZCounterOf(rpt));
    values.Set("Misc Data 1", "Stand Alone Register");
    return values;
}

// Whole records only: 74 bytes give 13, 420 bytes give 2. A size of zero or less gives 0 instead
// of a division by zero.
int MaxRecsOf(int recSize) {
    return recSize > 0 ? 1000 / recSize : 0;
}

} // namespace

// ---- TSharp410PrgRef -------------------------------------------------------------------------

TTable* TSharp410PrgRef::Table(const tEcrRptSharp410& rpt) {
    try {
        // Only a successful lookup is kept, so an absent program is looked for again on the next
        // call. Once it is kept, `rpt` is no longer consulted: one reference must serve reports of
        // one model and must not outlive that model.
        if (!prg_) {
            const tEcr* model = rpt.Owner();
            prg_ = model ? model->FindPrgByClass(rpt.PrgClass(suffix_)) : nullptr;
            if (!prg_)
                return nullptr;
            return &prg_->OpenPrgTable();
        }
        TTable* t = prg_->Table();
        // A table that is already open is handed back as it is, without going through
        // OpenPrgTable, so callers cannot count on the first row here.
        return t && t->Active() ? t : &prg_->OpenPrgTable();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// ---- tEcrRptSharp410 ---------------------------------------------------------------------------

const TSharp410RptSpec* tEcrRptSharp410::Spec() const {
    return FindSharp410RptSpec(ClassName());
}

uint8_t tEcrRptSharp410::RptCode() const {
    return Spec() ? Spec()->rptCode : tEcrRptSharp::RptCode();
}
std::string tEcrRptSharp410::GetRptName() const {
    return Spec() ? Spec()->rptName : tEcrRptSharp::GetRptName();
}
std::string tEcrRptSharp410::GetOptFrmClass() const {
    return Spec() ? Spec()->optForm : "TfmEcrRptOptSharp410";
}
std::string tEcrRptSharp410::GetQrClass() const {
    return Spec() ? Spec()->qrClass : tEcrRptSharp::GetQrClass();
}
// Both models' classes find the same row, so a 420 Department report also gets
// "tEcrRptSharp410Dpt". A row with an empty table name falls back to the class name, which differs
// by model.
std::string tEcrRptSharp410::TableName() const {
    return Spec() && *Spec()->tableName ? Spec()->tableName : ClassName();
}
std::string tEcrRptSharp410::GetRjeCode() const {
    return Spec() ? Spec()->rjeCode : std::string();
}
std::string tEcrRptSharp410::GetCode3() const {
    return Spec() ? Spec()->code3 : std::string();
}
int tEcrRptSharp410::GetPrgRecSize() const {
    return Spec() ? Spec()->recSize : tEcrRptSharp::GetPrgRecSize();
}

int tEcrRptSharp410::RecsInThisBlock(int bytes, int recSize, int maxRecs) {
    return tEcrRptSharp::RecsInThisBlock(bytes - kBlockOverhead, recSize, maxRecs);
}

int tEcrRptSharp410::GetMaxRecsInBlk() const {
    return MaxRecsOf(PrgRecSize());
}

TAllPollsRowValues tEcrRptSharp410::AllPollsValues() {
    return AllPollsValuesOf(*this, tEcrRptSharp::AllPollsValues());
}

std::string tEcrRptSharp410::PrgClass(const std::string& suffix) const {
    const std::string name = ClassName();
    const bool is420 =
        name.compare(0, std::char_traits<char>::length(kSharp420RptPrefix), kSharp420RptPrefix) == 0;
    return std::string(is420 ? kSharp420PrgPrefix : kSharp410PrgPrefix) + suffix;
}

std::string tEcrRptSharp410::ZCounterField() const {
    return ZCounterFieldOf(RptName(), Opts[1]);
}

int tEcrRptSharp410::ZCounter() const {
    return ZCounterOf(*this);
}

// Counts on the first data block having BlkCnt 2 and on full blocks before this one. With 74-byte
// records, 13 to a block, index 4 at BlkCnt 3 gives 13 * 1 + 4 + 1 = 18.
int tEcrRptSharp410::RecordOrdinal(int index) const {
    return GetMaxRecsInBlk() * (BlkCnt - 2) + index + 1;
}

bool tEcrRptSharp410::FractionalQuantity(TSharp410PrgRef& srv) const {
    TTable* t = srv.Table(*this);
    if (!t || !t->Active() || t->IsEmpty())
        return false;
    const TField* f = t->FindField("Fractional Quantity");
    return f && !f->IsNull() && f->AsBoolean();
}

// ---- tEcrRptSharp420 ---------------------------------------------------------------------------

int tEcrRptSharp420::RecsInThisBlock(int bytes, int recSize, int maxRecs) {
    return tEcrRptSharp::RecsInThisBlock(bytes - tEcrRptSharp410::kBlockOverhead, recSize, maxRecs);
}

int tEcrRptSharp420::GetMaxRecsInBlk() const {
    return MaxRecsOf(PrgRecSize());
}

TAllPollsRowValues tEcrRptSharp420::AllPollsValues() {
    return AllPollsValuesOf(*this, tEcrRptSharp::AllPollsValues());
}

} // namespace ecr
