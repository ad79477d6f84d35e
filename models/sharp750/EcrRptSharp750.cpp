/*
 * Gives the 750 reports read access to the model's programming tables and the values they share
 * for block sizes, Z counters and record numbers. A report's table holder finds its program once,
 * then keeps a cursor that each later Open rewinds. The Z counter takes its field from the
 * report's row in a fixed list, and its result goes into the poll's values.
 */
#include "models/sharp750/EcrRptSharp750.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "platform/db/Table.h"

namespace ecr {

// ---- TRptPrgTable --------------------------------------------------------------------------

TRptPrgTable::~TRptPrgTable() {
    Close();
}

TTable* TRptPrgTable::Open(const tEcr* model, const char* indexName) {
    if (!prg_) {
        if (!model)
            return nullptr;
        try {
            prg_ = model->FindPrgByClass(className_);
        } catch (const std::exception&) {
            prg_ = nullptr;
        }
        if (!prg_)
            return nullptr;
    }
    // An active cursor is reused as it is, so a different indexName has no effect until Close.
    if (!table_ || !table_->Active()) {
        try {
            prg_->OpenPrgTable(); // creates a missing table with its blank record
            auto t = std::make_unique<TTable>();
            t->SetDatabaseName(prg_->DataBaseName());
            t->SetTableType(prg_->TableType());
            t->SetTableName(prg_->PrgTableFileName());
            if (indexName)
                t->SetIndexName(indexName);
            t->Open();
            // Stored only once open, so a throw above never leaves a half-opened cursor here.
            table_ = std::move(t);
        } catch (const std::exception&) {
            table_.reset();
            return nullptr;
        }
    }
    // Rewinds on every call; a caller's row position does not survive another Open.
    table_->First();
    return table_.get();
}

void TRptPrgTable::Close() {
    if (!table_)
        return;
    // The destructor runs this too, and an exception leaving it would end the program. prg_ stays,
    // so reopening skips the lookup.
    try {
        table_->Close();
    } catch (...) {
    }
    table_.reset();
}

bool FirstRowFlag(TRptPrgTable& prg, const tEcr* model, const char* field, bool dflt) {
    TTable* t = prg.Open(model);
    if (!t || t->IsEmpty())
        return dflt;
    TField* f = t->FindField(field);
    return f ? f->AsBoolean() : dflt;
}

// ---- tEcrRptSharp750 -----------------------------------------------------------------------

int tEcrRptSharp750::RecsInThisBlock(int bytes, int recSize, int maxRecs) {
    return tEcrRptSharp::RecsInThisBlock(bytes - kBlockOverhead, recSize, maxRecs);
}

std::string tEcrRptSharp750::ZCounterField() const {
    static const TZCounterRow rows[] = {
        {"Department", 0, "Department Z1"},
        {"Department", 1, "Department Z2"},
        {"Drive Thru", -1, "Drive Thru"},
        {"Daily Net", -1, "Daily"},
        {"GLU", -1, "GLU"},
        {"PLU", -1, "PLU"},
        {"Hourly", -1, "Hourly"},
        {"Server", -1, "Server"},
        {"Transactions", 0, "Transaction Z1"},
        {"Transactions", 1, "Transaction Z2"},
    };
    return ZCounterFieldIn(rows);
}

int tEcrRptSharp750::ZCounter() const {
    const tEcr* model = Owner();
    // Without an owner the 750's table name is used.
    const bool is770 = model && model->ModelName() == "770";
    return ZCounterIn(is770 ? "tEcrPrgSharp770ZCounts" : "tEcrPrgSharp750ZCounts", ZCounterField(), false);
}

int tEcrRptSharp750::PollRecordNo(int index) const {
    // Block count 2 yields index itself; with 10 records a block, count 3 and index 4 give 14.
    return GetMaxRecsInBlk() * (BlkCnt - 2) + index;
}

TAllPollsRowValues tEcrRptSharp750::AllPollsValues() {
    return RegisterPollValues(ZCounter());
}

// ---- Identity of the reports decoded elsewhere ----------------------------------------------

tEcrRptSharp750Plu::tEcrRptSharp750Plu() {
    Opts[8] = 1;
}

std::string tEcrRptSharp750Plu::GetCode3() const {
    // Option 1 matters only when stand-alone.
    if (!StandAlone())
        return "001000000000";
    return Opts[1] != 0 ? "008000000000" : "010000000000";
}

} // namespace ecr
