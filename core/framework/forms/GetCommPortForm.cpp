#include "core/framework/forms/GetCommPortForm.h"

#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ecr {

namespace {

TfmGetCommPort::TChoiceSource& choiceSource() {
    static TfmGetCommPort::TChoiceSource source;
    return source;
}

} // namespace

TfmDeviceSelection::TfmDeviceSelection(QWidget* owner, const std::vector<TDeviceChoice>& choices)
    : QDialog(owner), lblDevices(new QLabel("Select a device:", this)), lbDevices(new QListWidget(this)),
      btnOK(new QPushButton("OK", this)), btnCancel(new QPushButton("Cancel", this)) {
    setObjectName("TfmDeviceSelection");
    setWindowTitle("Device Selection");
    lblDevices->setObjectName("lblDevices");
    lbDevices->setObjectName("lbDevices");
    lblDevices->setBuddy(lbDevices);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel->setObjectName("btnCancel");
    for (const TDeviceChoice& choice : choices)
        lbDevices->addItem(ToQ(choice.text));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblDevices);
    layout->addWidget(lbDevices, 1);
    layout->addLayout(buttons);
    resize(300, 240);

    ui::ConnectGuarded(btnOK, &QPushButton::clicked, this, &TfmDeviceSelection::btnOKClick);
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    ui::ConnectGuarded(lbDevices, &QListWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
}

bool TfmDeviceSelection::Choose(const std::string& text) {
    const auto found = lbDevices->findItems(ToQ(text), Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    lbDevices->setCurrentItem(found.front());
    return true;
}

std::string TfmDeviceSelection::ChosenText() const {
    const QListWidgetItem* item = lbDevices->currentItem();
    return item && item->isSelected() ? FromQ(item->text()) : std::string();
}

// Nothing highlighted: the dialog stays open.
void TfmDeviceSelection::btnOKClick() {
    if (!ChosenText().empty())
        accept();
}

TfmGetCommPort::TfmGetCommPort(QWidget* owner) : QWidget(owner) {
    setObjectName("TfmGetCommPort");
    setVisible(false);
}

TfmGetCommPort::TChoiceSource TfmGetCommPort::SetChoiceSource(TChoiceSource source) {
    std::swap(choiceSource(), source);
    return source;
}

bool TfmGetCommPort::Execute(std::string& commPort) {
    const std::vector<TDeviceChoice> choices = choiceSource() ? choiceSource()() : DeviceChoices();
    TfmDeviceSelection dialog(parentWidget() ? parentWidget()->window() : nullptr, choices);
    if (!dialog.Choose(DirectPortText(kDefaultComPort)) && dialog.lbDevices->count() > 0)
        dialog.lbDevices->setCurrentRow(0);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    commPort = dialog.ChosenText();
    return true;
}

} // namespace ecr
