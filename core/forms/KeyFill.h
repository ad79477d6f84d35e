#pragma once
#include "core/forms/KeyTools.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace ecr {

// Links a "from" spin edit to its "to": a new "from" raises the "to" minimum
// to it (and the value when it was lower).
void LinkSpins(QSpinBox* from, QSpinBox* to);

// "Fill With Key": the block of a field's columns and rows to fill, 1-based.
class TKeyFillForm : public QDialog {
    Q_OBJECT
public:
    TKeyFillForm(int cols, int rows, QWidget* owner = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QSpinBox* ColFrom;
    QSpinBox* ColTo;
    QLabel* Label2;
    QSpinBox* RowFrom;
    QSpinBox* RowTo;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The chosen block, 0-based.
    TKeyBlock Block() const;
};

} // namespace ecr
