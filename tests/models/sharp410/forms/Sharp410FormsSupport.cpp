#include "tests/models/sharp410/forms/Sharp410FormsSupport.h"

#include "models/sharp410/forms/Sharp410Forms.h"
#include "platform/db/Field.h"

namespace ecr::test {

void Sharp410Forms::SetUp() {
    Sharp410Test::SetUp();
    Clock::Install(&clock);
    RegisterSharp410Forms();
    model = std::make_unique<tEcrSharp410>();
}

std::vector<std::string> Sharp410Forms::RowTexts(TTable& table, const std::vector<std::string>& fields) {
    if (table.State() == dsEdit || table.State() == dsInsert)
        table.Post();
    std::vector<std::string> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        std::string row;
        for (const std::string& field : fields)
            row += (row.empty() && &field == &fields.front() ? "" : "|") + table.FieldByName(field).AsString();
        rows.push_back(row);
    }
    return rows;
}

void Sharp410Forms::TearDown() {
    CloseForms();
    model.reset();
    Clock::Install(nullptr);
    Sharp410Test::TearDown();
}

} // namespace ecr::test
