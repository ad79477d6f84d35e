#pragma once
// The environment of the 3300 model tests: the shared Sharp model environment
// with the 3300 registered and a machine holding a tEcrSharp33002A; helpers to
// fill tables, encode a row and decode a record.
#include "core/framework/Globals.h"
#include "models/sharp3300/EcrSharp3300.h"
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"
#include "tests/models/SharpModelTest.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ecr::test {

// Field name and value as text (set with SetAsString).
using TRow = TFieldValues;

class Sharp3300Test : public SharpModelTest {
protected:
    void RegisterModel() override;
    std::unique_ptr<tEcr> NewEcr() override;

    // The model's program of that class (fails the test when absent).
    tEcrPrg& Prg(tEcr& model, const std::string& cls);
    // Empties the program's table and appends the rows (each after the blank
    // defaults of its fields: 0, false, empty).
    void FillRows(tEcrPrg& prg, const std::vector<TRow>& rows);
    // The program's blank table (InitTable) with the first row's fields set
    // from `row`, that row encoded: the record's characters.
    std::string EncodeRow(tEcrPrg& prg, const TRow& row);
    // Decodes one record image into a fresh row of the program's emptied table.
    void Receive(tEcrPrg& prg, const std::string& record);
};

} // namespace ecr::test
