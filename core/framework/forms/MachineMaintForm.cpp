/*
 * Edits one machine in a dialog whose fields are filled once at opening and written back to the
 * machine only when Save has passed its checks. Program ids are the exception: typing one changes
 * the tables of the model at once, so FillFields remembers the ids they had and done() puts them
 * back unless saved_ is set. The machine belongs to the caller's context and is changed in place;
 * putting it in the machine file is left to the caller. The constructor therefore builds the
 * fields, fills them, and only then connects the signals.
 */
#include "core/framework/forms/MachineMaintForm.h"
#include "platform/ui/Captions.h"

#include "core/framework/Ecr.h"
#include "core/framework/Machine.h"
#include "core/framework/forms/GetCommPortForm.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/ui/FormPrint.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Help.h"
#include "platform/ui/HelpTopics.h"
#include "platform/ui/QtText.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

namespace ecr {

namespace {

// FillFields looks for the machine's rate in this list by its text, and Save turns the chosen text
// back into a number, so each entry must be plain decimal digits. A rate that is not listed, say
// 115200, leaves the box without a choice, and Save then asks for one.
const char* const kBaudRates[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600"};
// The text itself is what the machine stores. Rewording an entry would make machines saved with
// the old wording open as the first entry, "None".
const char* const kSwitchTypes[] = {"None", "4 Port", "8 Port", "Distributed", "CAS-81"};

// Decimal text to an integer of [min, max], blanks around it allowed; nothing otherwise.
std::optional<int> NumberIn(const std::string& text, long min, long max) {
    // For " 42 " first is 1 and last is 2, which gives "42". Text of blanks alone gives an empty
    // string and is refused below, so a blank field does not count as 0.
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    const std::string digits =
        first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    const char* begin = digits.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a failure.
    errno = 0;
    const long value = digits.empty() ? 0 : std::strtol(begin, &end, 10);
    // The test for empty text comes first because end is still null in that case. Anything left
    // after the number refuses the whole text: "12a" stops at the "a", and "1 2" at the blank.
    if (digits.empty() || *end != '\0' || errno == ERANGE || value < min || value > max)
        return std::nullopt;
    // The cast loses nothing as long as callers keep min and max within the range of int.
    return static_cast<int>(value);
}

QString Number(int value) {
    return QString::number(value);
}

QLineEdit* NewEdit(QWidget* parent, const char* name, bool readOnly = false) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    return edit;
}

QFormLayout* NewForm(QGroupBox* panel) {
    auto* form = new QFormLayout(panel);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

// Without auto-default, Enter does not press the button that has the focus; it goes to Save, the
// dialog's default button.
QPushButton* NewButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// Gives the labels of panels stacked in one column one width, so that their
// fields start at one edge.
void AlignLabels(std::initializer_list<QWidget*> panels) {
    // Two passes are needed, since the widest label is known only after all panels have been seen.
    // Labels wanting 60 and 90 pixels both end up at least 90 wide. Only direct children are
    // taken, so labels deeper inside a field are left alone.
    std::vector<QLabel*> labels;
    int width = 0;
    for (QWidget* panel : panels)
        for (QLabel* label : panel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            labels.push_back(label);
            width = std::max(width, label->sizeHint().width());
        }
    for (QLabel* label : labels) {
        label->setMinimumWidth(width);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

} // namespace

void TClickEdit::mousePressEvent(QMouseEvent* event) {
    // The base class handles the press first, so that focus and cursor are settled before Click is
    // emitted; its receiver may open a dialog that runs until it is closed. Other mouse buttons
    // keep their usual behaviour.
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

TfmMachineMaint::TfmMachineMaint(QWidget* owner, ui::FormContext* context)
    : QDialog(owner), context_(ui::ContextAs<TMachineMaintContext>(context)), machine_(*context_.Machine) {
    setObjectName("TfmMachineMaint");
    setWindowTitle("Machine Maintenance");

    // General Info
    pnlGeneral = new QGroupBox("General Info", this);
    pnlGeneral->setObjectName("pnlGeneral");
    edtMachineID = NewEdit(pnlGeneral, "edtMachineID");
    // QLineEdit applies this limit to text set by the program as well as to typing.
    edtMachineID->setMaxLength(kMachineIdLength);
    edtAddress = NewEdit(pnlGeneral, "edtAddress");
    edtContact1 = NewEdit(pnlGeneral, "edtContact1");
    edtContact2 = NewEdit(pnlGeneral, "edtContact2");
    edtCity = NewEdit(pnlGeneral, "edtCity");
    edtState = NewEdit(pnlGeneral, "edtState");
    mskZip = new ui::TMaskEdit(pnlGeneral);
    mskZip->setObjectName("mskZip");
    mskZip->SetEditMask("99999;1;_");
    mskPhone = new ui::TMaskEdit(pnlGeneral);
    mskPhone->setObjectName("mskPhone");
    mskPhone->SetEditMask("!\\(999\\)000-0000;1;_");
    mskFax = new ui::TMaskEdit(pnlGeneral);
    mskFax->setObjectName("mskFax");
    mskFax->SetEditMask("!\\(999\\)000-0000;1;_");
    for (QLineEdit* masked : {static_cast<QLineEdit*>(mskZip), static_cast<QLineEdit*>(mskPhone),
                              static_cast<QLineEdit*>(mskFax)})
        masked->setMaximumWidth(120);
    {
        QFormLayout* form = NewForm(pnlGeneral);
        form->addRow("Machine ID", edtMachineID);
        form->addRow("Address", edtAddress);
        form->addRow("Contact 1", edtContact1);
        form->addRow("Contact 2", edtContact2);
        form->addRow("City", edtCity);
        form->addRow("State", edtState);
        form->addRow("Zip", mskZip);
        form->addRow("Phone", mskPhone);
        form->addRow("Fax", mskFax);
    }

    // ECR Information
    pnlEcr = new QGroupBox("ECR Information", this);
    pnlEcr->setObjectName("pnlEcr");
    // These three describe the model. FillFields takes them from the tEcr and Save does not write
    // them back, hence read-only.
    edtManufacturer = NewEdit(pnlEcr, "edtManufacturer", true);
    edtModel = NewEdit(pnlEcr, "edtModel", true);
    edtROMVersion = NewEdit(pnlEcr, "edtROMVersion", true);
    edtProgramID = NewEdit(pnlEcr, "edtProgramID");
    edtStoreNumber = NewEdit(pnlEcr, "edtStoreNumber");
    edtMachineNumber = NewEdit(pnlEcr, "edtMachineNumber");
    {
        QFormLayout* form = NewForm(pnlEcr);
        form->addRow("Manufacturer", edtManufacturer);
        form->addRow("Model", edtModel);
        form->addRow("ROM Version", edtROMVersion);
        form->addRow("Program ID", edtProgramID);
        form->addRow("Store Number", edtStoreNumber);
        form->addRow("Machine Number", edtMachineNumber);
    }

    // Communications
    pnlComm = new QGroupBox("Communications", this);
    pnlComm->setObjectName("pnlComm");
    EdtComPort = new TClickEdit(pnlComm);
    EdtComPort->setObjectName("EdtComPort");
    // The port changes only through the picker that a click opens, so its text need not be checked
    // for form on Save, only for being empty.
    EdtComPort->setReadOnly(true);
    EdtComPort->setCursor(Qt::PointingHandCursor);
    cbBaudRate = new QComboBox(pnlComm);
    cbBaudRate->setObjectName("cbBaudRate");
    for (const char* rate : kBaudRates)
        cbBaudRate->addItem(rate);
    cbSwtchTyp = new QComboBox(pnlComm);
    cbSwtchTyp->setObjectName("cbSwtchTyp");
    for (const char* type : kSwitchTypes)
        cbSwtchTyp->addItem(type);
    edtSwitchNumber = NewEdit(pnlComm, "edtSwitchNumber");
    edtDialStr = NewEdit(pnlComm, "edtDialStr");
    {
        QFormLayout* form = NewForm(pnlComm);
        form->addRow("Comm Port", EdtComPort);
        form->addRow("Baud Rate", cbBaudRate);
        form->addRow("Switch Type", cbSwtchTyp);
        form->addRow("Switch Number", edtSwitchNumber);
        form->addRow("Phone #", edtDialStr);
    }

    // Currency and time zone
    pnlCurrency = new QGroupBox(this);
    pnlCurrency->setObjectName("pnlCurrency");
    edtCurrency = NewEdit(pnlCurrency, "edtCurrency");
    edtTimeZone = NewEdit(pnlCurrency, "edtTimeZone");
    {
        QFormLayout* form = NewForm(pnlCurrency);
        form->addRow("Currency Decimal Places", edtCurrency);
        form->addRow("Time Zone", edtTimeZone);
    }

    // Historical Information: shown, neither filled nor stored.
    pnlHistory = new QGroupBox("Historical Information", this);
    pnlHistory->setObjectName("pnlHistory");
    edtLastPollDate = NewEdit(pnlHistory, "edtLastPollDate", true);
    edtLastPollTime = NewEdit(pnlHistory, "edtLastPollTime", true);
    edtLastSaveDate = NewEdit(pnlHistory, "edtLastSaveDate", true);
    edtLastSaveTime = NewEdit(pnlHistory, "edtLastSaveTime", true);
    edtLastSendDate = NewEdit(pnlHistory, "edtLastSendDate", true);
    edtLastSendTime = NewEdit(pnlHistory, "edtLastSendTime", true);
    btnViewResults = NewButton(pnlHistory, "btnViewResults", "View Results Log");
    btnDetailLog = NewButton(pnlHistory, "btnDetailLog", "Detail Log");
    {
        auto* grid = new QGridLayout(pnlHistory);
        const struct {
            const char* caption;
            QLineEdit* date;
            QLineEdit* time;
        } rows[] = {{"Last Poll", edtLastPollDate, edtLastPollTime},
                    {"Last Save", edtLastSaveDate, edtLastSaveTime},
                    {"Last Send", edtLastSendDate, edtLastSendTime}};
        int r = 0;
        for (const auto& row : rows) {
            auto* label = new QLabel(row.caption, pnlHistory);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(label, r, 0);
            grid->addWidget(row.date, r, 1);
            grid->addWidget(row.time, r, 2);
            ++r;
        }
        auto* logs = new QHBoxLayout;
        logs->addStretch();
        logs->addWidget(btnViewResults);
        logs->addWidget(btnDetailLog);
        // r is 3 after the loop, so the log buttons sit in the row below the three date rows and
        // span all three columns.
        grid->addLayout(logs, r, 0, 1, 3);
    }

    btnSave = NewButton(this, "btnSave", "Save");
    btnSave->setDefault(true);
    btnCancel = NewButton(this, "btnCancel", "Cancel");
    btnEditECR = NewButton(this, "btnEditECR", "Edit ECR");
    btnPrint = NewButton(this, "btnPrint", "Print");
    btnHelp = NewButton(this, "btnHelp", "Help");

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnSave, btnCancel, btnEditECR, btnPrint, btnHelp})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* layout = new QGridLayout(this);
    // The general panel spans two rows, to stand beside the ECR and communications panels stacked
    // in the next column.
    layout->addWidget(pnlGeneral, 0, 0, 2, 1);
    layout->addWidget(pnlEcr, 0, 1);
    layout->addWidget(pnlComm, 1, 1);
    layout->addWidget(pnlCurrency, 2, 0);
    layout->addWidget(pnlHistory, 2, 1);
    layout->addLayout(buttons, 0, 2, 3, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // Each call takes the panels of one grid column. It must follow the addRow calls, because
    // those create the labels it measures.
    AlignLabels({pnlGeneral, pnlCurrency});
    AlignLabels({pnlEcr, pnlComm, pnlHistory});
    resize(760, 470);

    // Filling comes before the connections below, so setting the texts does not run the change
    // handler.
    FillFields();

    ui::ConnectGuarded(edtProgramID, &QLineEdit::textChanged, this, &TfmMachineMaint::edtProgramIDChange);
    ui::ConnectGuarded(EdtComPort, &TClickEdit::Click, this, &TfmMachineMaint::EdtComPortClick);
    ui::ConnectGuarded(btnSave, &QPushButton::clicked, this, &TfmMachineMaint::btnSaveClick);
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, &TfmMachineMaint::btnCancelClick);
    ui::ConnectGuarded(btnEditECR, &QPushButton::clicked, this, &TfmMachineMaint::btnEditECRClick);
    ui::ConnectGuarded(btnPrint, &QPushButton::clicked, this, &TfmMachineMaint::btnPrintClick);
    ui::ConnectGuarded(btnHelp, &QPushButton::clicked, this, &TfmMachineMaint::btnHelpClick);
    ui::KeepCaptionsWhole(*this);
}

void TfmMachineMaint::FillFields() {
    // Setting the program id text emits textChanged. While this flag is up, edtProgramIDChange
    // ignores it and the tables keep their own ids, which may differ from the machine's.
    filling_ = true;
    const tMachine& m = machine_;
    edtMachineID->setText(ToQ(m.MachineId));
    edtAddress->setText(ToQ(m.Address));
    edtContact1->setText(ToQ(m.Contact1));
    edtContact2->setText(ToQ(m.Contact2));
    edtCity->setText(ToQ(m.City));
    edtState->setText(ToQ(m.State));
    mskZip->SetText(std::to_string(m.Zip));
    mskPhone->SetText(m.Phone);
    mskFax->SetText(m.Fax);
    // A machine without a tEcr leaves the manufacturer, model and ROM fields blank.
    if (tEcr* ecr = m.FEcr()) {
        edtManufacturer->setText(ToQ(ecr->MfgName()));
        edtModel->setText(ToQ(ecr->ModelName()));
        edtROMVersion->setText(ToQ(ecr->RomName()));
    }
    edtProgramID->setText(ToQ(m.ProgramID));
    edtStoreNumber->setText(Number(m.StoreNumber));
    edtMachineNumber->setText(Number(m.MachineNumber));
    EdtComPort->setText(ToQ(m.CommPort));
    // findText gives -1 for a rate that is not in the list. That clears the choice instead of
    // showing a wrong rate, and Save insists on a new one.
    cbBaudRate->setCurrentIndex(cbBaudRate->findText(Number(m.BaudRate), Qt::MatchExactly));
    const int switchType = cbSwtchTyp->findText(ToQ(m.SwitchType), Qt::MatchExactly);
    // Unlike the baud rate, an unknown switch type falls back to entry 0, "None", and Save would
    // store that.
    cbSwtchTyp->setCurrentIndex(switchType < 0 ? 0 : switchType);
    edtSwitchNumber->setText(Number(m.SwitchNumber));
    edtDialStr->setText(ToQ(m.DialStr));
    edtCurrency->setText(Number(m.Currency));

    // Tables are numbered from 1 and the vector from 0, so table 1 is kept in savedPrgIds_[0].
    // RestoreProgramIds relies on the same shift.
    savedPrgIds_.clear();
    if (tEcr* ecr = m.FEcr())
        for (int i = 1; i <= ecr->PrgCount(); ++i)
            savedPrgIds_.push_back(ecr->Prg(i)->StoredProgramID());
    filling_ = false;
}

// Typing a program id gives it to every table of the model; an id that cannot
// be part of a file name is not handed on (Save refuses it).
void TfmMachineMaint::edtProgramIDChange() {
    if (filling_)
        return;
    // The tables are changed at once, before Save, which is why closing without saving has to undo
    // it. Each keystroke that leaves a valid id is passed on, so typing "AB" gives the tables "A"
    // and then "AB" if both are valid.
    tEcr* ecr = machine_.FEcr();
    const std::string typed = FromQ(edtProgramID->text());
    if (!ecr || !IsValidProgramID(typed))
        return;
    for (int i = 1; i <= ecr->PrgCount(); ++i)
        ecr->Prg(i)->SetProgramID(typed);
}

void TfmMachineMaint::EdtComPortClick() {
    TfmGetCommPort picker(this);
    // Execute leaves port alone when cancelled. A confirmed choice changes only the field here;
    // the machine gets it on Save.
    std::string port = FromQ(EdtComPort->text());
    if (picker.Execute(port))
        EdtComPort->setText(ToQ(port));
}

// The message is shown first and the focus set after it closes, so the operator returns to the
// field to be corrected. A null field leaves the focus where it is.
bool TfmMachineMaint::Refuse(const std::string& text, bool error, QWidget* field) {
    MessageDlg(text, error ? TMsgDlgType::mtError : TMsgDlgType::mtWarning, mbOK);
    if (field)
        field->setFocus();
    return false;
}

// The checks run in a fixed order and the first failure ends the method with the dialog still
// open. Refuse returns a bool, which void() discards so that message and return fit in one
// statement.
void TfmMachineMaint::btnSaveClick() {
    const std::string id = FromQ(edtMachineID->text());
    const std::string prgId = FromQ(edtProgramID->text());
    const bool inUse = std::any_of(context_.IdsInUse.begin(), context_.IdsInUse.end(),
                                   [&](const std::string& used) { return SameText(used, id); });
    // For a new machine, any match is a clash.
    if (context_.Mode == 1 && inUse)
        return void(Refuse("This Machine ID is already being used", true, edtMachineID));
    // When editing, the list of ids may include the machine's own, so an unchanged id is let
    // through and only a changed one is checked.
    if (context_.Mode == 0 && id != machine_.MachineId && inUse)
        return void(Refuse("This Machine ID is already being used", true, edtMachineID));
    if (id.empty())
        return void(Refuse("Please enter a Machine ID", false, edtMachineID));
    if (prgId.empty())
        return void(Refuse("Please enter a Program ID", false, edtProgramID));
    if (EdtComPort->text().isEmpty())
        return void(Refuse("Please enter a Comm Port", false, EdtComPort));
    if (cbBaudRate->currentIndex() < 0)
        return void(Refuse("Please enter a Baud Rate", false, cbBaudRate));
    // The program id becomes part of the tables' file names.
    std::string why;
    if (!IsValidProgramID(prgId, &why))
        return void(Refuse(why, false, edtProgramID));

    // Every number is converted before anything is written, so a refused
    // number leaves the machine as it was. The message names the field and
    // its range, and the focus goes to it.
    int storeNumber = 0, machineNumber = 0, switchNumber = 0, currency = 0, zip = 0;
    // One row per number: its field, the typed text, the caption and range for the message, and
    // the local that receives the result. The currency limit of 255 matches the uint8_t it is
    // stored in; 256 would turn into 0 there.
    const struct {
        QWidget* field;
        std::string typed;
        const char* caption;
        long min, max;
        const char* note;
        int* value;
    } numbers[] = {
        {edtStoreNumber, FromQ(edtStoreNumber->text()), "Store Number", 0, INT_MAX, "", &storeNumber},
        {edtMachineNumber, FromQ(edtMachineNumber->text()), "Machine Number", 0, kMaxMachineNumber,
         " (six digits at most)", &machineNumber},
        {edtSwitchNumber, FromQ(edtSwitchNumber->text()), "Switch Number", 0, INT_MAX, "", &switchNumber},
        {edtCurrency, FromQ(edtCurrency->text()), "Currency Decimal Places", 0, 255, "", &currency},
        {mskZip, mskZip->Text(), "Zip", 0, 99999, "", &zip},
    };
    // Rows are checked from top to bottom and the first bad one stops the save. "1000000" as
    // Machine Number is above 999999, so the message gives the range 0 to 999999 with its note and
    // quotes the typed text.
    for (const auto& n : numbers) {
        const std::optional<int> value = NumberIn(n.typed, n.min, n.max);
        if (!value)
            return void(Refuse("The " + std::string(n.caption) + " must be a whole number from " +
                                   std::to_string(n.min) + " to " + std::to_string(n.max) + n.note + "; '" +
                                   n.typed + "' is not.",
                               false, n.field));
        *n.value = *value;
    }

    // From here on nothing is refused, so the machine receives either all of the entries or none.
    tMachine& m = machine_;
    m.MachineId = id;
    m.Address = FromQ(edtAddress->text());
    m.Contact1 = FromQ(edtContact1->text());
    m.Contact2 = FromQ(edtContact2->text());
    m.City = FromQ(edtCity->text());
    m.State = FromQ(edtState->text());
    m.Zip = zip;
    m.Phone = mskPhone->Text();
    m.Fax = mskFax->Text();
    m.ProgramID = prgId;
    m.StoreNumber = storeNumber;
    m.MachineNumber = machineNumber;
    m.CommPort = FromQ(EdtComPort->text());
    // The box has a choice at this point, checked above, so the text is one of kBaudRates and
    // converts cleanly.
    m.BaudRate = cbBaudRate->currentText().toInt();
    m.SwitchType = FromQ(cbSwtchTyp->currentText());
    m.SwitchNumber = switchNumber;
    m.DialStr = FromQ(edtDialStr->text());
    m.Currency = static_cast<uint8_t>(currency);
    // This must be set before accept(), which calls done(): with saved_ still false, done() would
    // put the old program ids back into the tables just saved.
    saved_ = true;
    accept();
}

void TfmMachineMaint::RestoreProgramIds() {
    tEcr* ecr = machine_.FEcr();
    if (!ecr)
        return;
    // The smaller of the two counts is used, so a table count that differs from the one at opening
    // cannot lead past the end of savedPrgIds_.
    const int count = std::min<int>(ecr->PrgCount(), static_cast<int>(savedPrgIds_.size()));
    for (int i = 1; i <= count; ++i)
        ecr->Prg(i)->SetProgramID(savedPrgIds_[i - 1]);
}

// However the dialog closes without saving (Cancel, the window's close box,
// Escape), the tables get their program ids back.
void TfmMachineMaint::done(int result) {
    if (!saved_)
        ui::Guard([this] { RestoreProgramIds(); });
    // The base call closes the dialog and sets its result, so it comes after the ids have been
    // restored.
    QDialog::done(result);
}

void TfmMachineMaint::btnCancelClick() {
    // reject() ends in done(), which restores the program ids, so nothing needs undoing here.
    reject();
}

void TfmMachineMaint::btnEditECRClick() {
    // The text now in the field is passed on, not machine_.ProgramID, which keeps its old value
    // until Save. Table ids changed there are also covered by the restore in done().
    if (tEcr* ecr = machine_.FEcr())
        ecr->EditPrgIds(FromQ(edtProgramID->text()));
}

void TfmMachineMaint::btnPrintClick() {
    // The dialog itself is handed over, so the print is of the form as it stands, including
    // entries not yet saved.
    ui::PrintFormImage(this);
}

void TfmMachineMaint::btnHelpClick() {
    ui::HelpContext(ui::help::kMachineMaintContext);
}

} // namespace ecr
