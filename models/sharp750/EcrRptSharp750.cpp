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
            table_ = std::move(t);
        } catch (const std::exception&) {
            table_.reset();
            return nullptr;
        }
    }
    table_->First();
    return table_.get();
}

void TRptPrgTable::Close() {
    if (!table_)
        return;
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

bool tEcrRptSharp750::StandAlone() const {
    return Opts[7] == 0 || (Opts[7] & 1) != 0;
}

std::string tEcrRptSharp750::RegisterText() const {
    if (StandAlone())
        return "Stand Alone Register";
    if (Opts[7] & 2)
        return "All Registers";
    std::string text;
    for (int r = 1; r <= 16; ++r)
        if ((Opts[7] >> (r + 1)) & 1)
            text += std::to_string(r) + "   ";
    return text;
}

std::string tEcrRptSharp750::ZCounterField() const {
    const std::string name = RptName();
    struct Row {
        const char* rptName;
        int area; // Opts[1]; -1 any
        const char* field;
    };
    static const Row rows[] = {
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
    for (const Row& r : rows)
        if (name == r.rptName && (r.area < 0 || r.area == Opts[1]))
            return r.field;
    return {};
}

int tEcrRptSharp750::ZCounter() const {
    if (Opts[5] != 1)
        return 0;
    const std::string field = ZCounterField();
    const tEcr* model = Owner();
    if (field.empty() || !model)
        return 0;
    try {
        const char* cls = model->ModelName() == "770" ? "tEcrPrgSharp770ZCounts" : "tEcrPrgSharp750ZCounts";
        tEcrPrg* prg = model->FindPrgByClass(cls);
        if (!prg)
            return 0;
        TTable& t = prg->OpenPrgTable();
        return t.FieldByName(field).AsInteger() + 1;
    } catch (const std::exception&) {
        return 0; // no Z-counter table to read: the counter stays 0
    }
}

int tEcrRptSharp750::PollRecordNo(int index) const {
    return GetMaxRecsInBlk() * (BlkCnt - 2) + index;
}

TAllPollsRowValues tEcrRptSharp750::AllPollsValues() {
    TAllPollsRowValues values = tEcrRptSharp::AllPollsValues();
    values.Set("Z Counter", ZCounter());
    const std::string text = RegisterText();
    auto part = [&text](std::size_t from) {
        return from < text.size() ? text.substr(from, 32) : std::string();
    };
    const std::string misc1 = part(0);
    values.Set("Misc Data 1", misc1);
    values.Set("Misc Data 2", part(32));
    values.Set("Misc Data 3", part(64));
    // The consolidated grand-total table looks for this mark.
    if (misc1.find("Stand Alone Register") == std::string::npos &&
        RptName().find("Transaction") != std::string::npos)
        values.Set("Misc Info 2", -13);
    return values;
}

// ---- Identity of the reports decoded elsewhere ----------------------------------------------

tEcrRptSharp750Plu::tEcrRptSharp750Plu() {
    Opts[8] = 1;
}

std::string tEcrRptSharp750Plu::GetCode3() const {
    if (!StandAlone())
        return "001000000000";
    return Opts[1] != 0 ? "008000000000" : "010000000000";
}

} // namespace ecr
