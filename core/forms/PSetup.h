#pragma once
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

namespace ecr {

// "Page Orientation": portrait or landscape for the keyboard overlay.
class TPageSetup : public QDialog {
    Q_OBJECT
public:
    explicit TPageSetup(QWidget* owner = nullptr);

    QRadioButton* RBPortrait;
    QRadioButton* RBLandscape;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Cancel

    bool OkPressed() const { return okPressed; }
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool okPressed = false;
};

} // namespace ecr
