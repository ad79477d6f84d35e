/*
 * Lets the operator pick a configured modem or a new one, edit its settings and save them.
 * ModemPropertiesOperation runs the two dialogs in turn, and the selected row's index, or -1 for a
 * new modem, is what passes from the first to the second. The second dialog holds its own copy of
 * the modem list, builds one record from its controls on OK, and hands the whole list to
 * SaveModemConfig. InstallModemProperties has to run before the settings dialogs' hook leads here.
 */
#include "polling/forms/ModemSetupFm.h"

#include "platform/base/Ansi.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/comm/DeviceList.h"
#include "platform/comm/ModemConfig.h"
#include "platform/ui/QtText.h"
#include "polling/forms/CommSetupFm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace ecr {

namespace {

const char* const kNewModem = "(New Modem)";
// The rates offered by default; a modem configured with another rate gets that one added when its
// properties open.
const int kBauds[] = {300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// The leading stretch pushes both buttons to the right edge. The row has no parent until the
// caller adds it to a layout, which then owns it.
QHBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// "COM<n>" (alone or followed by a blank and more text) names a port of the port table.
int ComNumberOf(const QString& text) {
    // The number needs one to three digits and then a blank or the end: "COM12" gives 12 and "com3
    // USB" gives 3. "COM1234" or a device path does not match and gives 0, which the callers read
    // as "not a COM port".
    static const QRegularExpression com(QStringLiteral("^COM(\\d{1,3})(\\s|$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

// --- Modem Selection -------------------------------------------------------------

TfmModemSelect::TfmModemSelect(QWidget* owner)
    : QDialog(owner), lstModems(new QListWidget(this)), btnOK(new QPushButton("OK", this)),
      btnCancel(new QPushButton("Cancel", this)) {
    setObjectName("TfmModemSelect");
    setWindowTitle("Modem Selection");
    lstModems->setObjectName("lstModems");
    btnOK->setObjectName("btnOK");
    btnCancel->setObjectName("btnCancel");
    // Rows go in unsorted, in the order of TModem::Modems(), so a row number is also an index into
    // that list. "(New Modem)" must stay last for chosen() to work.
    for (const TModemInfo& m : TModem::Modems())
        lstModems->addItem(ToQ(m.name));
    lstModems->addItem(kNewModem);
    lstModems->setCurrentRow(0);
    btnOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstModems);
    layout->addLayout(ButtonRow(btnOK, btnCancel));

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstModems, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

// With three modems, rows 0 to 2 are returned as they are; row 3, "(New Modem)", is past the list
// and gives -1. No current row gives -1 as well.
int TfmModemSelect::chosen() const {
    const int row = lstModems->currentRow();
    return row >= 0 && row < static_cast<int>(TModem::Modems().size()) ? row : -1;
}

// --- Modem Properties ------------------------------------------------------------

TfmModemProperties::TfmModemProperties(QWidget* owner, std::vector<TModemInfo> modems, int index)
    : QDialog(owner), edtName(new QLineEdit(this)), cbxDevice(new QComboBox(this)),
      cbxBaud(new QComboBox(this)), edtInit(new QLineEdit(this)), edtDial(new QLineEdit(this)),
      edtAnswer(new QSpinBox(this)), btnOK(new QPushButton("OK", this)),
      btnCancel(new QPushButton("Cancel", this)), modems_(std::move(modems)),
      index_(index >= 0 && index < static_cast<int>(modems_.size()) ? index : -1) {
    setObjectName("TfmModemProperties");
    setWindowTitle("Modem Properties");
    edtName->setObjectName("edtName");
    cbxDevice->setObjectName("cbxDevice");
    cbxBaud->setObjectName("cbxBaud");
    edtInit->setObjectName("edtInit");
    edtDial->setObjectName("edtDial");
    edtAnswer->setObjectName("edtAnswer");
    btnOK->setObjectName("btnOK");
    btnCancel->setObjectName("btnCancel");

    const TModemInfo m = index_ >= 0 ? modems_[static_cast<std::size_t>(index_)] : TModemInfo{};
    edtName->setText(ToQ(m.name));
    edtName->setMaxLength(60);

    cbxDevice->setEditable(true);
    for (const TDeviceChoice& d : DeviceChoices())
        if (d.direct)
            cbxDevice->addItem(ToQ(d.device));
    // A device path wins over a COM number. The box already shows its first entry once items are
    // added, so a configured modem with neither must be blanked explicitly, while a new modem
    // keeps that first device as its suggestion.
    if (!m.device.empty())
        cbxDevice->setCurrentText(ToQ(m.device));
    else if (m.comNumber > 0)
        cbxDevice->setCurrentText(QStringLiteral("COM%1").arg(m.comNumber));
    else if (index_ >= 0)
        cbxDevice->setCurrentText(QString()); // a configured modem without a device: none shown

    for (int b : kBauds)
        cbxBaud->addItem(QString::number(b), b);
    // A configured rate outside the table, say 14400, is appended as index 9, so the lookup below
    // finds a row and modem() reads the same rate back.
    if (cbxBaud->findData(m.baud) < 0)
        cbxBaud->addItem(QString::number(m.baud), m.baud);
    cbxBaud->setCurrentIndex(cbxBaud->findData(m.baud));

    edtInit->setText(ToQ(m.initString));
    edtDial->setText(ToQ(m.dialCommand));
    edtAnswer->setRange(1, 999);
    edtAnswer->setValue(m.answerSeconds);
    btnOK->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow("Name", edtName);
    form->addRow("Device", cbxDevice);
    form->addRow("Baud Rate", cbxBaud);
    form->addRow("Init Command", edtInit);
    form->addRow("Dial Command", edtDial);
    form->addRow("Answer Wait (sec)", edtAnswer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow(btnOK, btnCancel));

    connect(btnOK, &QPushButton::clicked, this, &TfmModemProperties::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TModemInfo TfmModemProperties::modem() const {
    TModemInfo m;
    m.name = FromQ(edtName->text().trimmed());
    const QString device = cbxDevice->currentText().trimmed();
    m.comNumber = ComNumberOf(device);
    // The number and the path exclude each other: "COM3" is stored as number 3 with an empty
    // device, while a path is stored as text with number 0.
    m.device = m.comNumber > 0 ? std::string() : FromQ(device);
    m.baud = cbxBaud->currentData().toInt();
    m.initString = FromQ(edtInit->text());
    m.dialCommand = FromQ(edtDial->text());
    m.answerSeconds = edtAnswer->value();
    return m;
}

void TfmModemProperties::btnOKClick() {
    const TModemInfo m = modem();
    std::string problem = ModemProblem(m);
    // The edited modem is skipped, so it may keep its own name. For a new modem index_ is -1,
    // which equals no position, so its name is compared with the whole list. The loop ends at the
    // first problem.
    for (std::size_t i = 0; problem.empty() && i < modems_.size(); ++i)
        if (static_cast<int>(i) != index_ && SameText(modems_[i].name, m.name))
            problem = "A modem named \"" + m.name + "\" already exists.";
    if (!problem.empty()) {
        MessageDlg(problem, TMsgDlgType::mtError, mbOK);
        return;
    }
    // The change goes into a copy, so after a failed save modems_ still holds the old list and a
    // second OK starts from it, without adding a new modem twice.
    std::vector<TModemInfo> all = modems_;
    if (index_ >= 0)
        all[static_cast<std::size_t>(index_)] = m;
    else
        all.push_back(m);
    try {
        SaveModemConfig(all);
    } catch (const Exception& e) {
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
        return;
    }
    accept();
}

// --- the operation -----------------------------------------------------------------

void ModemPropertiesOperation(QWidget* parent) {
    int index = -1;
    {
        // The inner block destroys the selection dialog before the properties dialog opens; just
        // the index is carried over.
        TfmModemSelect select(parent);
        if (select.exec() != QDialog::Accepted)
            return;
        index = select.chosen();
    }
    TfmModemProperties properties(parent, TModem::Modems(), index);
    properties.exec();
}

void InstallModemProperties() {
    SetModemPropertiesHook(&ModemPropertiesOperation);
}

} // namespace ecr
