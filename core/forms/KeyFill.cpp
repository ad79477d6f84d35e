/*
 * Builds the dialogs that pick a block of columns and rows. The spins count from 1 and the links
 * keep each "to" at or above its "from", so Block can subtract 1 and return an ordered, inclusive
 * block. Block reads the spins themselves, so the dialog must still exist when it is called.
 */
#include "core/forms/KeyFill.h"

#include "core/forms/WaitMessage.h"

namespace ecr {

void LinkSpins(QSpinBox* from, QSpinBox* to) {
    // Qt lifts the value of `to` when its minimum passes it: with "to" at 2, setting "from" to 5
    // makes "to" 5. Lowering "from" again lowers only the minimum.
    QObject::connect(from, &QSpinBox::valueChanged, to, [to](int value) { to->setMinimum(value); });
}

namespace {
QSpinBox* MakeSpin(QWidget* parent, const char* name, int max, int x, int y) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    // A field without columns or rows still gets the range 1 to 1.
    s->setRange(1, std::max(1, max));
    s->setValue(1);
    s->setGeometry(x, y, 50, 22);
    return s;
}
} // namespace

TKeyBlockDialog::TKeyBlockDialog(const QString& boxTitle, int cols, int rows, QWidget* owner)
    : QDialog(owner) {
    GroupBox1 = new QGroupBox(boxTitle, this);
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
}

TKeyBlock TKeyBlockDialog::Block() const {
    // Columns 2 to 4 on screen become 1 to 3.
    return {ColFrom->value() - 1, ColTo->value() - 1, RowFrom->value() - 1, RowTo->value() - 1};
}

TKeyFillForm::TKeyFillForm(int cols, int rows, QWidget* owner)
    : TKeyBlockDialog("Select Grid Cells To Fill With", cols, rows, owner) {
    setObjectName("KeyFillForm");
    setWindowTitle("Fill With Key");
    setFixedSize(250, 150);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(40, 112, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(135, 112, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace ecr
