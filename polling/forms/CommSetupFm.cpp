/*
 * Lets the user change how often, and how long apart, the poll queue retries, and open the modem's
 * properties. The dialog fills its three fields from the queue that History() returns; OK writes
 * their texts to History.txt in the data alias's folder and then sets the same queue, while Cancel
 * leaves both alone. The modem button runs a hook that is installed separately, so this code needs
 * no knowledge of the properties window.
 */
#include "polling/forms/CommSetupFm.h"

#include "core/forms/WaitMessage.h"
#include "core/forms/ZentryEdit.h"
#include "core/framework/Globals.h"
#include "platform/base/Exception.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"
#include "polling/History.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <fstream>

namespace ecr {

namespace {
// Being local to the function, the hook is built at the first call, so it can be installed even
// while other static objects are still being set up.
TModemPropertiesHook& ModemPropertiesHook() {
    static TModemPropertiesHook hook;
    return hook;
}
} // namespace

// Handing back the previous hook lets a caller put it back later; an empty hook makes
// RunModemProperties do nothing.
TModemPropertiesHook SetModemPropertiesHook(TModemPropertiesHook hook) {
    TModemPropertiesHook previous = std::move(ModemPropertiesHook());
    ModemPropertiesHook() = std::move(hook);
    return previous;
}

void RunModemProperties(QWidget* parent) {
    if (ModemPropertiesHook())
        ModemPropertiesHook()(parent);
}

void ConfigureRetryEdits(TZentryEdit* initRetry, TZentryEdit* defRetry, TZentryEdit* time) {
    initRetry->Configure("00", "99", "0", TDataType::DTInteger);
    defRetry->Configure("00", "99", "0", TDataType::DTInteger);
    time->Configure("000", "999", "0", TDataType::DTInteger);
}

// Replaces the whole file with six lines, the last three fixed: "3", "2" and "60" give 3, 2, 60,
// 100, 0, 2. Binary mode keeps each "\r\n" as written, where text mode on Windows would add a
// second "\r".
void WriteHistoryTxt(const std::filesystem::path& folder, const std::string& initRetry,
                     const std::string& defRetry, const std::string& waitTime) {
    const std::filesystem::path path = folder / "History.txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line :
         {initRetry, defRetry, waitTime, std::string("100"), std::string("0"), std::string("2")})
        out << line << "\r\n";
    // Closing flushes the buffer, so the test below catches a late write error as well as a failed
    // open.
    out.close();
    if (!out)
        throw Exception("Cannot write " + path.string());
}

TfmCommSetup::TfmCommSetup(QWidget* owner, ui::FormContext*)
    : QDialog(owner), edtInitRetry(new TZentryEdit(this)), edtDefRetry(new TZentryEdit(this)),
      edtTime(new TZentryEdit(this)), btnModemSetup(new QPushButton("Properties", this)),
      btnAccept(new QPushButton("OK", this)), btnCancel(new QPushButton("Cancel", this)) {
    setObjectName("TfmCommSetup");
    setWindowTitle("Communications Setup");
    // The dialog deletes itself once closed, so it must be created with new and not used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    edtInitRetry->setObjectName("edtInitRetry");
    edtDefRetry->setObjectName("edtDefRetry");
    edtTime->setObjectName("edtTime");
    btnModemSetup->setObjectName("btnModemSetup");
    btnAccept->setObjectName("btnAccept");
    btnCancel->setObjectName("btnCancel");
    ConfigureRetryEdits(edtInitRetry, edtDefRetry, edtTime);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel("Initial Retries", panel), 0, 0);
    grid->addWidget(edtInitRetry, 0, 1);
    grid->addWidget(new QLabel("Deferred Retries", panel), 1, 0);
    grid->addWidget(edtDefRetry, 1, 1);
    grid->addWidget(new QLabel("Time between Attempts", panel), 2, 0);
    grid->addWidget(edtTime, 2, 1);
    grid->addWidget(new QLabel("sec", panel), 2, 2);
    grid->addWidget(new QLabel("Modem Setup", panel), 3, 0);
    grid->addWidget(btnModemSetup, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAccept);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    ui::ConnectGuarded(btnAccept, &QPushButton::clicked, this, [this] { btnAcceptClick(); });
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    ui::ConnectGuarded(btnModemSetup, &QPushButton::clicked, this, [this] { RunModemProperties(this); });

    tHistory& queue = History();
    edtInitRetry->SetIntValue(queue.InitRetry());
    edtDefRetry->SetIntValue(queue.DefRetry());
    edtTime->SetIntValue(queue.WaitTime());
    CenterOnScreen(this);
}

// The file comes first: if writing throws, the queue keeps its old values and accept() is not
// reached.
void TfmCommSetup::btnAcceptClick() {
    WriteHistoryTxt(GetAliasDirectory(GetDataAlias()), FromQ(edtInitRetry->text()),
                    FromQ(edtDefRetry->text()), FromQ(edtTime->text()));
    // This run only: the settings file keeps its values.
    tHistory& queue = History();
    queue.SetInitRetry(int(edtInitRetry->GetIntValue()));
    queue.SetDefRetry(int(edtDefRetry->GetIntValue()));
    queue.SetWaitTime(int(edtTime->GetIntValue()));
    accept();
}

} // namespace ecr
