#pragma once
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/support/TempEnv.h"

#include <memory>
#include <string>

namespace ecr::test {

// A test with the alias "SHARPTEST" on its own data folder and tables made there.
class SharpTableTest : public TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        Session().AddStandardAlias("SHARPTEST", dataDir);
    }

    // Creates the table with the given fields and returns it open.
    std::unique_ptr<TTable> create(const std::string& name, const TFieldDefs& fields) {
        auto t = std::make_unique<TTable>();
        t->SetDatabaseName("SHARPTEST");
        t->SetTableName(name);
        t->FieldDefs() = fields;
        t->CreateTable();
        t->Open();
        return t;
    }
};

} // namespace ecr::test
