#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ecr {

// "Edit": a one-line text entry. The caller sets Edit1's text, shows the dialog
// modally and reads Edit1 back when the result is OK.
class TGetString : public QDialog {
public:
    explicit TGetString(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace ecr
