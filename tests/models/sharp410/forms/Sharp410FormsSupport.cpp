/*
 * Sets up a 410 model and its forms under a fixed clock, reads tables back as joined text, and
 * acts on modal windows from timers. WhenModal has to be called before the action that opens the
 * window, because its timers fire inside the modal loop. On the way down the forms close before
 * the model whose tables they show is released.
 */
#include "tests/models/sharp410/forms/Sharp410FormsSupport.h"

#include "models/sharp410/forms/Sharp410Forms.h"
#include "platform/db/Field.h"

#include <QTimer>

namespace ecr::test {

void WhenModal(std::function<void(QWidget*)> act) {
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [act, poll](int tries) {
        if (QWidget* w = QApplication::activeModalWidget()) {
            act(w);
            *poll = nullptr;
            return;
        }
        if (tries > 0)
            QTimer::singleShot(10, [poll, tries] {
                if (*poll)
                    (*poll)(tries - 1);
            });
    };
    // After 500 retries 10 ms apart, about five seconds, polling stops and the action has not run,
    // so a test should check that it did.
    QTimer::singleShot(0, [poll] {
        if (*poll)
            (*poll)(500);
    });
}

void Sharp410Forms::SetUp() {
    Sharp410Test::SetUp();
    Clock::Install(&clock);
    RegisterSharp410Forms();
    model = std::make_unique<tEcrSharp410>();
}

std::vector<std::string> Sharp410Forms::RowTexts(TTable& table, const std::vector<std::string>& fields) {
    // A pending edit is posted first so that the texts include it.
    if (table.State() == dsEdit || table.State() == dsInsert)
        table.Post();
    std::vector<std::string> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        std::string row;
        for (const std::string& field : fields)
            row +=
                (row.empty() && &field == &fields.front() ? "" : "|") + table.FieldByName(field).AsString();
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
