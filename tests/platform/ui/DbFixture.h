#pragma once
#include "platform/db/Table.h"
#include "tests/support/TempEnv.h"

#include <memory>

namespace ecr::ui::test {

// A small table "Fruit.DB" in the test's data folder, open on its primary key
// (Code), with a secondary index "ByName" and a data source over it:
//   1 Apple 1.50 True  "red\r\ngreen"
//   2 Pear  0.75 False ""
//   3 Fig   2.00 True  "dried"
class FruitTableTest : public ecr::test::TempEnvTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A second cursor, for reading what the file holds.
    std::string Stored(int code, const std::string& field);

    std::unique_ptr<TTable> table;
    std::unique_ptr<TDataSource> source;
};

} // namespace ecr::ui::test
