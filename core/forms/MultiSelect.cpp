#include "core/forms/MultiSelect.h"

#include "core/forms/KeyFill.h"

namespace ecr {

namespace {
QSpinBox* MakeSpin(QWidget* parent, const char* name, int max, int x, int y) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(1, std::max(1, max));
    s->setValue(1);
    s->setGeometry(x, y, 50, 22);
    return s;
}
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int x, int y) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, y, 75, 25);
    return b;
}
} // namespace

TMultiSel::TMultiSel(int cols, int rows, QWidget* owner) : QDialog(owner) {
    setObjectName("MultiSel");
    setWindowTitle("Multi Selelect");
    setFixedSize(250, 200);
    GroupBox1 = new QGroupBox("Select Keys", this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(8, 8, 234, 92);
    Label1 = new QLabel("Columns:", GroupBox1);
    Label1->setObjectName("Label1");
    Label1->setGeometry(10, 27, 60, 16);
    ColFrom = MakeSpin(GroupBox1, "ColFrom", cols, 80, 25);
    ColTo = MakeSpin(GroupBox1, "ColTo", cols, 150, 25);
    Label2 = new QLabel("Rows:", GroupBox1);
    Label2->setObjectName("Label2");
    Label2->setGeometry(10, 59, 60, 16);
    RowFrom = MakeSpin(GroupBox1, "RowFrom", rows, 80, 57);
    RowTo = MakeSpin(GroupBox1, "RowTo", rows, 150, 57);
    LinkSpins(ColFrom, ColTo);
    LinkSpins(RowFrom, RowTo);
    GroupBox2 = new QGroupBox("Select Action", this);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setGeometry(8, 106, 234, 52);
    CopyBtn = MakeButton(GroupBox2, "CopyBtn", "C&opy", 0, 20);
    CopyBtn->setGeometry(8, 20, 68, 25);
    CutBtn = MakeButton(GroupBox2, "CutBtn", "&Cut", 0, 20);
    CutBtn->setGeometry(83, 20, 68, 25);
    DeleteBtn = MakeButton(GroupBox2, "DeleteBtn", "&Delete", 0, 20);
    DeleteBtn->setGeometry(158, 20, 68, 25);
    CloseBtn = MakeButton(this, "CloseBtn", "C&lose", 88, 166);
    connect(CopyBtn, &QPushButton::clicked, this, [this] { Choose(TAction::Copy); });
    connect(CutBtn, &QPushButton::clicked, this, [this] { Choose(TAction::Cut); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { Choose(TAction::Delete); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { Choose(TAction::None); });
}

void TMultiSel::Choose(TAction chosen) {
    action = chosen;
    done(chosen == TAction::None ? QDialog::Rejected : QDialog::Accepted);
}

TKeyBlock TMultiSel::Block() const {
    return {ColFrom->value() - 1, ColTo->value() - 1, RowFrom->value() - 1, RowTo->value() - 1};
}

} // namespace ecr
