/*
 * Asks for portrait or landscape in a small fixed-size dialog and records whether OK closed it,
 * leaving the choice itself in the two radio buttons for the caller to read.
 */
#include "core/forms/PSetup.h"

#include "core/forms/WaitMessage.h"

namespace ecr {

TPageSetup::TPageSetup(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName("PageSetup");
    setWindowTitle("Page Orientation");
    setFixedSize(220, 120);
    RBPortrait = new QRadioButton("Portrait", this);
    RBPortrait->setObjectName("RBPortrait");
    RBPortrait->setGeometry(20, 15, 120, 20);
    // Both radio buttons share this parent, so Qt keeps them exclusive: checking Landscape clears
    // this default.
    RBPortrait->setChecked(true);
    RBLandscape = new QRadioButton("Landscape", this);
    RBLandscape->setObjectName("RBLandscape");
    RBLandscape->setGeometry(20, 45, 120, 20);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(25, 82, 75, 25);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton("Cancel", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(115, 82, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &TPageSetup::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TPageSetup::BitBtn1Click() {
    okPressed = true;
    accept();
}

void TPageSetup::showEvent(QShowEvent* event) {
    // Cleared at each showing, so that a dialog shown again and cancelled does not still report an
    // earlier OK.
    okPressed = false;
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

} // namespace ecr
