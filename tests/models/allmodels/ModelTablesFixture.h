#pragma once
// The environment of the tests that open the registered forms of a model's
// tables: a data alias on the test's data folder, the built table-definition
// library, every built model's forms registered, one model object, and the
// forms opened on one of its tables through the form registry.
#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempEnv.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QObject;

namespace ecr::test {

using TFieldValues = std::vector<std::pair<std::string, std::string>>;

class ModelTablesFixture : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The model of that class (false when it is no model).
    bool MakeModel(const char* modelClass);
    // The model's table of that class (added when only stored models bring it),
    // emptied and holding one row of `row` (its primary key fields 1 when
    // `keyOne`); the fixture's table and source.
    void OpenTableWithRow(const char* tableClass, const TFieldValues& row, bool keyOne = false);
    // A form of the registry, opened on the table as the model opens it.
    QObject* Open(const std::string& className);

    std::unique_ptr<tEcr> model;
    tEcrPrg* prg = nullptr;
    TTable* table = nullptr;
    std::unique_ptr<TDataSource> source;
    std::vector<std::unique_ptr<ui::FormHandle>> forms;
};

} // namespace ecr::test
