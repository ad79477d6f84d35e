/*
 * Builds a fresh fruit table in the test's data folder before each test: field and index
 * definitions first, then the file, three posted rows and a data source over the open table.
 * Stored opens the same file through a separate table, so a check neither moves the test's cursor
 * nor reads its edit buffer.
 */
#include "DbFixture.h"

namespace ecr::ui::test {

void FruitTableTest::SetUp() {
    // The base fixture is set up first and torn down last, so the table's whole life falls inside
    // it.
    TempEnvTest::SetUp();
    table = std::make_unique<TTable>();
    table->SetDatabaseName(dataDir.string());
    table->SetTableName("Fruit.DB");
    table->FieldDefs().Add("Code", ftSmallint, 0, true);
    table->FieldDefs().Add("Name", ftString, 20);
    table->FieldDefs().Add("Price", ftCurrency);
    table->FieldDefs().Add("Active", ftBoolean);
    table->FieldDefs().Add("Notes", ftMemo);
    table->IndexDefs().Add("", "Code", ixPrimary | ixUnique);
    table->IndexDefs().Add("ByName", "Name", ixCaseInsensitive);
    table->CreateTable();
    table->Open();
    struct R {
        int code;
        const char* name;
        double price;
        bool active;
        const char* notes;
    };
    for (const R& r : {R{1, "Apple", 1.5, true, "red\r\ngreen"}, R{2, "Pear", 0.75, false, ""},
                       R{3, "Fig", 2.0, true, "dried"}}) {
        table->Append();
        table->FieldByName("Code").SetAsInteger(r.code);
        table->FieldByName("Name").SetAsString(r.name);
        table->FieldByName("Price").SetAsFloat(r.price);
        table->FieldByName("Active").SetAsBoolean(r.active);
        table->FieldByName("Notes").SetAsString(r.notes);
        table->Post();
    }
    // Appending leaves the cursor on Fig, so this puts tests on Apple.
    table->First();
    source = std::make_unique<TDataSource>(table.get());
}

void FruitTableTest::TearDown() {
    // The data source was given a plain pointer to the table, so it must go first.
    source.reset();
    table.reset();
    TempEnvTest::TearDown();
}

std::string FruitTableTest::Stored(int code, const std::string& field) {
    TTable check;
    check.SetDatabaseName(dataDir.string());
    check.SetTableName("Fruit.DB");
    check.Open();
    if (!check.FindKey({code}))
        return "<none>";
    return check.FieldByName(field).AsString();
}

} // namespace ecr::ui::test
