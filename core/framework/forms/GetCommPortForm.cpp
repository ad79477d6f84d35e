/*
 * Lets the user choose the modem or serial port to communicate over, and assign devices to COM
 * numbers on the way. TfmGetCommPort::Execute builds a TfmDeviceSelection, highlights a starting
 * entry, runs the dialog and returns the text of the chosen entry. The dialog fills two lists, the
 * choices and the computer's serial devices, from replaceable sources or, where none is set, from
 * the platform's own functions. Item data carries what the handlers need: port numbers, problem
 * texts and device names. Assigning a device saves it and rebuilds the choices.
 */
#include "core/framework/forms/GetCommPortForm.h"

#include "platform/base/Messages.h"
#include "platform/comm/ComPortConfig.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ecr {

namespace {

// One source shared by the whole program, created empty on first use. Empty means that the dialog
// asks DeviceChoices() itself.
TfmGetCommPort::TChoiceSource& choiceSource() {
    static TfmGetCommPort::TChoiceSource source;
    return source;
}

TfmGetCommPort::TSerialSource& serialSource() {
    static TfmGetCommPort::TSerialSource source;
    return source;
}

constexpr int kHighestPort = 256;
constexpr int kNumberRole = Qt::UserRole; // a direct line's port number, 0 for a modem

QTreeWidget* MakeList(QWidget* parent, const char* name, const QStringList& heads) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(heads);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(true);
    return list;
}

// Columns as wide as their widest text, the last one taking the rest.
void FitColumns(QTreeWidget* list) {
    // Stops before the last column: with three columns just 0 and 1 are fitted, and the stretched
    // last section fills what remains.
    for (int c = 0; c + 1 < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
}

} // namespace

TfmDeviceSelection::TfmDeviceSelection(QWidget* owner, TChoiceSource choices, TSerialSource serialDevices)
    : QDialog(owner), choices_(std::move(choices)), serialDevices_(std::move(serialDevices)) {
    setObjectName("TfmDeviceSelection");
    setWindowTitle("Device Selection");
    lblDevices = new QLabel("Select a device:", this);
    lblDevices->setObjectName("lblDevices");
    lbDevices = MakeList(this, "lbDevices", {"Device", "Opens", "State"});
    lblDevices->setBuddy(lbDevices);

    grpSerial = new QGroupBox("Serial devices on this computer", this);
    grpSerial->setObjectName("grpSerial");
    lvSerial = MakeList(grpSerial, "lvSerial", {"Device", "Description"});
    lblComNumber = new QLabel("Device of", grpSerial);
    lblComNumber->setObjectName("lblComNumber");
    spnComNumber = new QSpinBox(grpSerial);
    spnComNumber->setObjectName("spnComNumber");
    spnComNumber->setRange(1, kHighestPort);
    spnComNumber->setPrefix("COM");
    spnComNumber->setValue(TfmGetCommPort::kDefaultComPort);
    lblComNumber->setBuddy(spnComNumber);
    cbDevice = new QComboBox(grpSerial);
    cbDevice->setObjectName("cbDevice");
    // Editable, so that a device missing from the list can be typed in; NoInsert keeps typed text
    // from being added to the entries.
    cbDevice->setEditable(true);
    cbDevice->setInsertPolicy(QComboBox::NoInsert);
    cbDevice->setMinimumContentsLength(34);
    btnAssign = new QPushButton("Assign", grpSerial);
    btnAssign->setObjectName("btnAssign");
    btnAssign->setToolTip(
        "Give the port this device; kept for the next start. Empty: the port's own /dev/ttyS.");

    lblProblem = new QLabel(this);
    lblProblem->setObjectName("lblProblem");
    lblProblem->setWordWrap(true);
    lblProblem->setStyleSheet("color: #a00000;");

    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");

    auto* serial = new QGridLayout(grpSerial);
    serial->addWidget(lvSerial, 0, 0, 1, 4);
    serial->addWidget(lblComNumber, 1, 0);
    serial->addWidget(spnComNumber, 1, 1);
    serial->addWidget(cbDevice, 1, 2);
    serial->addWidget(btnAssign, 1, 3);
    serial->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblDevices);
    layout->addWidget(lbDevices, 3);
    layout->addWidget(lblProblem);
    layout->addWidget(grpSerial, 2);
    layout->addLayout(buttons);

    // Both lists are filled before the signals are connected, so no handler runs during the first
    // fill.
    FillSerialDevices();
    FillChoices();
    resize(620, 440);

    ui::ConnectGuarded(btnOK, &QPushButton::clicked, this, &TfmDeviceSelection::btnOKClick);
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    ui::ConnectGuarded(btnAssign, &QPushButton::clicked, this, &TfmDeviceSelection::btnAssignClick);
    // The click has already made the row current, so a double click is the same as highlighting it
    // and pressing OK.
    ui::ConnectGuarded(lbDevices, &QTreeWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
    ui::ConnectGuarded(lbDevices, &QTreeWidget::currentItemChanged, this, [this] { EntryChanged(); });
    // Picking a device just copies its name into the edit field; nothing is saved until Assign is
    // pressed. The item is null when the list loses its current row.
    ui::ConnectGuarded(lvSerial, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            cbDevice->setEditText(item->data(0, Qt::UserRole).toString());
    });
}

void TfmDeviceSelection::FillChoices() {
    lbDevices->clear();
    const std::vector<TDeviceChoice> choices = choices_ ? choices_() : DeviceChoices();
    for (const TDeviceChoice& c : choices) {
        auto* item = new QTreeWidgetItem(lbDevices);
        item->setText(0, ToQ(c.text));
        // A direct line shows its device alone, as in "/dev/ttyS0"; a modem shows "modem on
        // /dev/ttyS0", or plain "modem" when its device is not known. EntryChanged reads this
        // column back for direct lines, so their text must stay the bare device.
        item->setText(1, ToQ(c.direct ? c.device : (c.device.empty() ? "modem" : "modem on " + c.device)));
        // The short state hangs on the wording of the problem: one containing "not present" shows
        // that, and any other shows "no permission". The full text is kept in the tooltip and in
        // the item data.
        item->setText(2, ToQ(c.problem.empty()
                                 ? ""
                                 : (c.problem.find("not present") != std::string::npos ? "not present"
                                                                                       : "no permission")));
        item->setToolTip(2, ToQ(c.problem));
        item->setData(0, kNumberRole, c.direct ? c.comNumber : 0);
        // Stored under column 1 because the same role in column 0 already holds the port number.
        item->setData(1, Qt::UserRole, ToQ(c.problem));
    }
    FitColumns(lbDevices);
}

void TfmDeviceSelection::FillSerialDevices() {
    lvSerial->clear();
    cbDevice->clear();
    const std::vector<TSerialDevice> devices = serialDevices_ ? serialDevices_() : SerialDevices();
    for (const TSerialDevice& d : devices) {
        auto* item = new QTreeWidgetItem(lvSerial);
        item->setText(0, ToQ(d.Preferred()));
        std::string text = d.description;
        // A device with a stable name also shows its path, so that the user can match the two, for
        // example "USB Serial (/dev/ttyUSB0)".
        if (!d.stableName.empty())
            text += " (" + d.path + ")";
        if (!d.problem.empty())
            text += " - no permission";
        item->setText(1, ToQ(text));
        item->setToolTip(1, ToQ(d.problem.empty() ? d.description : d.problem));
        // Kept as data for the handler that copies it into the edit field; the visible texts can
        // then change without affecting it.
        item->setData(0, Qt::UserRole, ToQ(d.Preferred()));
        cbDevice->addItem(ToQ(d.Preferred()));
    }
    FitColumns(lvSerial);
}

void TfmDeviceSelection::EntryChanged() {
    const QTreeWidgetItem* item = lbDevices->currentItem();
    // Rebuilding the list takes away the current row, and the message is then emptied as well.
    lblProblem->setText(item ? item->data(1, Qt::UserRole).toString() : QString());
    const int number = item ? item->data(0, kNumberRole).toInt() : 0;
    // Only direct lines carry a number above 0. For a modem the number and device fields keep what
    // they had, since there is no COM port to assign.
    if (number > 0) {
        spnComNumber->setValue(number);
        cbDevice->setEditText(item->text(1));
    }
}

bool TfmDeviceSelection::Choose(const std::string& text) {
    // The whole text must match, including case, and the first of several equal entries is taken.
    // When none matches, the current row stays as it is.
    const auto found = lbDevices->findItems(ToQ(text), Qt::MatchExactly, 0);
    if (found.isEmpty())
        return false;
    // Making the row current also selects it, which ChosenText requires, and once the signals are
    // connected it runs EntryChanged.
    lbDevices->setCurrentItem(found.front());
    return true;
}

std::string TfmDeviceSelection::ChosenText() const {
    const QTreeWidgetItem* item = lbDevices->currentItem();
    // The current row can be left unselected, for example after a Ctrl+click on it, so both are
    // checked. An empty result means that nothing is chosen.
    return item && item->isSelected() ? FromQ(item->text(0)) : std::string();
}

std::vector<std::string> TfmDeviceSelection::EntryTexts() const {
    std::vector<std::string> out;
    for (int i = 0; i < lbDevices->topLevelItemCount(); ++i)
        out.push_back(FromQ(lbDevices->topLevelItem(i)->text(0)));
    return out;
}

void TfmDeviceSelection::btnAssignClick() {
    const int number = spnComNumber->value();
    SaveComPortDevice(number, FromQ(cbDevice->currentText().trimmed()));
    // The choices are read again to show the new device. That discards the highlighted row, so the
    // assigned port is looked up by its text and highlighted anew; if it is not listed, nothing is
    // highlighted. The list of serial devices stays as read at opening.
    FillChoices();
    Choose(DirectPortText(number));
}

// Nothing highlighted: the dialog stays open.
void TfmDeviceSelection::btnOKClick() {
    if (!ChosenText().empty())
        accept();
}

// The widget itself stays hidden; it serves to give the dialog an owner window through its parent.
TfmGetCommPort::TfmGetCommPort(QWidget* owner) : QWidget(owner) {
    setObjectName("TfmGetCommPort");
    setVisible(false);
}

TfmGetCommPort::TChoiceSource TfmGetCommPort::SetChoiceSource(TChoiceSource source) {
    // After the swap the parameter holds the former source, so a caller can put it back later.
    // Dialogs already open keep their own copy.
    std::swap(choiceSource(), source);
    return source;
}

TfmGetCommPort::TSerialSource TfmGetCommPort::SetSerialSource(TSerialSource source) {
    std::swap(serialSource(), source);
    return source;
}

bool TfmGetCommPort::Execute(std::string& commPort) {
    // The dialog takes the sources as they are at this moment. Without a parent it opens with no
    // owner window.
    TfmDeviceSelection dialog(parentWidget() ? parentWidget()->window() : nullptr, choiceSource(),
                              serialSource());
    // Starts on the default COM port or, if that is not listed, on the first entry. An empty list
    // leaves nothing highlighted, and OK then does not close the dialog.
    if (!dialog.Choose(DirectPortText(kDefaultComPort)) && dialog.lbDevices->topLevelItemCount() > 0)
        dialog.lbDevices->setCurrentItem(dialog.lbDevices->topLevelItem(0));
    // On cancel commPort keeps the value the caller passed in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Not empty here, because btnOKClick accepts the dialog only with an entry chosen.
    commPort = dialog.ChosenText();
    return true;
}

} // namespace ecr
