/*
 * Builds the small text dialog in code and maps its two buttons to the dialog results accept and
 * reject. The text is not checked, so an empty entry can be accepted too.
 */
#include "shell/app/GetString.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace ecr {

TGetString::TGetString(QWidget* owner) : QDialog(owner) {
    setObjectName("GetString");
    setWindowTitle("Edit");
    // Single border with the system menu and the minimise icon.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel("Enter new caption:", this);
    Label1->setObjectName("Label1");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    // As the default button, OK also answers Enter typed in the edit field.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TGetString::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs at each showing, so a dialog that is shown again starts in the text field and not on
    // the button used last.
    Edit1->setFocus();
}

} // namespace ecr
