#pragma once
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/support/TempEnv.h"

#include <memory>
#include <string>

namespace ecr::test {

// A test with the alias "TESTDATA" on its own data folder.
class DbTest : public TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        Session().AddStandardAlias("TESTDATA", dataDir);
    }

    // A closed table object on `name` in the test database.
    std::unique_ptr<TTable> table(const std::string& name) {
        auto t = std::make_unique<TTable>();
        t->SetDatabaseName("TESTDATA");
        t->SetTableName(name);
        return t;
    }

    // Creates the table and returns it open.
    std::unique_ptr<TTable> create(const std::string& name, const TFieldDefs& fields,
                                   const TIndexDefs& indexes) {
        auto t = table(name);
        t->FieldDefs() = fields;
        t->IndexDefs() = indexes;
        t->CreateTable();
        t->Open();
        return t;
    }

    // Number (Long Integer, primary) and Name (Alpha 10) with name indexes of each kind.
    std::unique_ptr<TTable> namesTable(const std::string& name = "Names.DB") {
        TFieldDefs f;
        f.Add("Number", ftInteger);
        f.Add("Name", ftString, 10);
        TIndexDefs i;
        i.Add("", "Number", ixPrimary | ixUnique);
        i.Add("ByName", "Name", 0);
        i.Add("ByNameCI", "Name", ixCaseInsensitive);
        i.Add("ByNameDesc", "Name", ixDescending);
        return create(name, f, i);
    }

    static void add(TTable& t, int number, const std::string& name) {
        t.Append();
        t.FieldByName("Number").SetAsInteger(number);
        t.FieldByName("Name").SetAsString(name);
        t.Post();
    }

    // The values of one field from the first record to the last, and back.
    static std::string walk(TTable& t, const std::string& field, bool backward = false) {
        std::string out;
        if (backward) {
            for (t.Last(); !t.Bof(); t.Prior())
                out += (out.empty() ? "" : ",") + t.FieldByName(field).AsString();
        } else {
            for (t.First(); !t.Eof(); t.Next())
                out += (out.empty() ? "" : ",") + t.FieldByName(field).AsString();
        }
        return out;
    }
};

} // namespace ecr::test
