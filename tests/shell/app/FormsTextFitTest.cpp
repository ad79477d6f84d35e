// Text that fits: every form the program registers that opens without a caller's
// context is shown offscreen, and none has a label, button, title or column
// whose text is wider than its box. (Forms that need a table or a machine are
// checked where their own tests open them with data.)
#include "tests/shell/app/AppFixture.h"
#include "tests/support/ScriptedMessages.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/testing/TextFit.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

TEST_F(AppTest, EveryFormThatOpensWithoutAContextHasItsTextInItsBoxes) {
    ScriptedMessages boxes;
    boxes.AnswerAll(mrCancel);
    int checked = 0;
    for (const std::string& name : ui::FormRegistry::Instance().ClassNames()) {
        std::unique_ptr<ui::FormHandle> form;
        try {
            form = ui::FormRegistry::Instance().Create(name);
        } catch (const std::exception&) {
            continue; // it needs what its caller hands it
        }
        auto* widget = form ? qobject_cast<QWidget*>(form->Object()) : nullptr;
        if (!widget)
            continue;
        widget->show();
        for (const std::string& problem : ui::test::WidgetTextProblems(widget))
            ADD_FAILURE() << name << ": " << problem;
        ++checked;
        widget->hide();
    }
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace ecr::test
