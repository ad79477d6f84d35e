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

// A dialog choosing a block of a field's columns and rows, 1-based: the group
// box "GroupBox1" titled `boxTitle` holding the linked "from" and "to" spins of both.
class TKeyBlockDialog : public QDialog {
    Q_OBJECT
public:
    TKeyBlockDialog(const QString& boxTitle, int cols, int rows, QWidget* owner);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QSpinBox* ColFrom;
    QSpinBox* ColTo;
    QLabel* Label2;
    QSpinBox* RowFrom;
    QSpinBox* RowTo;

    // The chosen block, 0-based.
    TKeyBlock Block() const;
};

// "Fill With Key": the block of a field's columns and rows to fill, 1-based.
class TKeyFillForm : public TKeyBlockDialog {
    Q_OBJECT
public:
    TKeyFillForm(int cols, int rows, QWidget* owner = nullptr);

    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

} // namespace ecr
