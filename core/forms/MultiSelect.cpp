/*
 * Builds the dialog that picks a block of keys and one action on it. The buttons all lead to
 * Choose, which stores the action and ends the dialog; the caller then reads Action and Block.
 */
#include "core/forms/MultiSelect.h"

namespace ecr {

namespace {
QPushButton* MakeSelectButton(QWidget* parent, const char* name, const char* text, int x, int y) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, y, 75, 25);
    return b;
}
} // namespace

TMultiSel::TMultiSel(int cols, int rows, QWidget* owner) : TKeyBlockDialog("Select Keys", cols, rows, owner) {
    setObjectName("MultiSel");
    setWindowTitle("Multi Selelect");
    setFixedSize(250, 200);
    GroupBox2 = new QGroupBox("Select Action", this);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setGeometry(8, 106, 234, 52);
    CopyBtn = MakeSelectButton(GroupBox2, "CopyBtn", "C&opy", 0, 20);
    // Replaces the helper's 75 pixel width: three buttons of 68 with gaps of 7 end at 226, inside
    // the box's 234.
    CopyBtn->setGeometry(8, 20, 68, 25);
    CutBtn = MakeSelectButton(GroupBox2, "CutBtn", "&Cut", 0, 20);
    CutBtn->setGeometry(83, 20, 68, 25);
    DeleteBtn = MakeSelectButton(GroupBox2, "DeleteBtn", "&Delete", 0, 20);
    DeleteBtn->setGeometry(158, 20, 68, 25);
    CloseBtn = MakeSelectButton(this, "CloseBtn", "C&lose", 88, 166);
    connect(CopyBtn, &QPushButton::clicked, this, [this] { Choose(TAction::Copy); });
    connect(CutBtn, &QPushButton::clicked, this, [this] { Choose(TAction::Cut); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { Choose(TAction::Delete); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { Choose(TAction::None); });
}

void TMultiSel::Choose(TAction chosen) {
    // Stored before the dialog ends so the caller finds it after exec. Closing the window without
    // a button leaves None.
    action = chosen;
    done(chosen == TAction::None ? QDialog::Rejected : QDialog::Accepted);
}

} // namespace ecr
