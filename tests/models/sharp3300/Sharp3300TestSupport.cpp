/*
 * Moves rows between field-and-text form and the record characters of the 3300's programs, working
 * on the programs' own tables. Each helper opens the program's table and empties it first, so a
 * call discards whatever an earlier one left there. EncodeRow and Receive are the two directions:
 * one posts a row and returns its characters, the other appends a row decoded from a record.
 */
#include "tests/models/sharp3300/Sharp3300TestSupport.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

namespace ecr::test {

void Sharp3300Test::RegisterModel() {
    RegisterSharp3300();
}

std::unique_ptr<tEcr> Sharp3300Test::NewEcr() {
    return std::make_unique<tEcrSharp33002A>();
}

tEcrPrg& Sharp3300Test::Prg(tEcr& model, const std::string& cls) {
    tEcrPrg* prg = model.FindPrgByClass(cls);
    if (!prg)
        throw std::runtime_error("no program " + cls);
    return *prg;
}

void Sharp3300Test::FillRows(tEcrPrg& prg, const std::vector<TRow>& rows) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    t.Database().StartTransaction();
    for (const TRow& row : rows) {
        t.Append();
        for (int i = 0; i < t.FieldCount(); ++i) {
            TField& f = t.Fields(i);
            if (f.DataType() == ftBoolean)
                f.SetAsBoolean(false);
            else if (f.DataType() == ftString)
                f.SetAsString({});
            else if (f.DataType() == ftDateTime)
                f.SetAsDateTime(0);
            else
                f.SetAsInteger(0);
        }
        // The named values go in after the blanks, so they win, and a field the row leaves out
        // still has a definite value.
        for (const auto& [name, value] : row)
            t.FieldByName(name).SetAsString(value);
        t.Post();
    }
    t.Database().Commit();
}

std::string Sharp3300Test::EncodeRow(tEcrPrg& prg, const TRow& row) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    prg.InitTable(t);
    t.First();
    // Covers both outcomes of InitTable: an existing first row is edited, an empty table gets a
    // new one.
    if (t.Eof())
        t.Append();
    else
        t.Edit();
    for (const auto& [name, value] : row)
        t.FieldByName(name).SetAsString(value);
    t.Post();
    tEcrBuf buf = MakeEcrBuf("", '0');
    int off = 0;
    prg.BufFromRec(buf, t, 0, off);
    // BufFromRec has moved off from 0 to the end of the record, so off is its length.
    return std::string(buf.data(), static_cast<size_t>(off));
}

void Sharp3300Test::Receive(tEcrPrg& prg, const std::string& record) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    tEcrBuf buf = MakeEcrBuf(record, '0');
    t.Append();
    int off = 0;
    prg.BufToRec(t, buf, 0, off);
    t.Post();
    t.First();
}

} // namespace ecr::test
