/*
 * Drives a modal editor from a timer and checks the keys it holds.
 */
#include "tests/models/KeyboardTestSupport.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace ecr::test {

void WhenEditorOpens(std::function<void(TKeyboard*)> edit, int tries) {
    // Call this before opening the editor, whose modal loop fires the timer. With 200 tries it
    // looks at most 201 times, 10 ms apart, then gives up without running the edit.
    QTimer::singleShot(10, [edit, tries] {
        TKeyboard* editor = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* k = qobject_cast<TKeyboard*>(w); k && k->isVisible())
                editor = k;
        if (!editor) {
            if (tries > 0)
                WhenEditorOpens(edit, tries - 1);
            return;
        }
        edit(editor);
        editor->close();
    });
}

void ExpectKeyCells(const TKeyList& keys, const std::vector<TKeyCell>& cells) {
    for (const TKeyCell& c : cells) {
        EXPECT_EQ(keys[c.cell].Text, c.text) << c.cell;
        EXPECT_EQ(keys[c.cell].Object->Title, c.title) << c.cell;
    }
}

} // namespace ecr::test
