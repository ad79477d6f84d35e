#pragma once
#include "core/forms/KeyFill.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace ecr {

// "Multi Selelect" (so spelled): a block of the main field and the action on it.
class TMultiSel : public TKeyBlockDialog {
    Q_OBJECT
public:
    enum class TAction { None, Copy, Cut, Delete };

    TMultiSel(int cols, int rows, QWidget* owner = nullptr);

    QGroupBox* GroupBox2;
    QPushButton* CopyBtn;
    QPushButton* CutBtn;
    QPushButton* DeleteBtn;
    QPushButton* CloseBtn;

    TAction Action() const { return action; }

private:
    void Choose(TAction chosen);
    TAction action = TAction::None;
};

} // namespace ecr
