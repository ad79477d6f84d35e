/*
 * Builds the main install window around one install component and one wizard, and passes the
 * wizard's result on through its Finished signal. The constructor configures the component from
 * the kit folder, hooks in the cancel question and the after-install step, and only then creates
 * the wizard on it. Start does not let the wizard run until no polling program is found running.
 * The after-install step sets up the database engine and then makes the data folders. The
 * remaining methods are thin entries to helper objects that are built for one call and share the
 * window's registry object.
 */
#include "setup/ODInstall.h"

#include "platform/base/Messages.h"
#include "platform/base/Paths.h"
#include "platform/db/Session.h"
#include "setup/ChangeBde.h"
#include "setup/FirstStart.h"
#include "setup/InstallProject.h"
#include "setup/MoveInfo.h"
#include "setup/SetupConfig.h"
#include "setup/SharpcstmDialog.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace fs = std::filesystem;

namespace ecr::setup {
namespace {

// Draws the text in white, centred and word-wrapped, on a plain coloured ground, so the
// advertisements and the dialog theme need no image files.
QPixmap picture(const QColor& color, const QString& text, QSize size) {
    QPixmap p(size);
    p.fill(color);
    QPainter painter(&p);
    painter.setPen(Qt::white);
    QFont f("Arial");
    f.setPixelSize(18);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(p.rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
    return p;
}

// The fallback stands in only when the file cannot be opened. A file that opens but is empty gives
// an empty text.
QString kitText(const fs::path& folder, const char* name, const QString& fallback) {
    QFile file(QString::fromStdString((folder / name).string()));
    if (file.open(QIODevice::ReadOnly))
        return QString::fromLocal8Bit(file.readAll());
    return fallback;
}

} // namespace

TfrmODInstall::TfrmODInstall(const fs::path& kitFolder, QWidget* parent)
    : QWidget(parent), install_(std::make_unique<install::TInstallComponent>()) {
    setObjectName("frmODInstall");
    setWindowTitle("Zentry SYSTEMS");
    resize(800, 600);
    setStyleSheet("TfrmODInstall, QWidget#frmODInstall { background: #003366; }");
    auto* layout = new QVBoxLayout(this);
    ProductLabel = new QLabel("Polling Package: Sharp Full Install", this);
    ProductLabel->setObjectName("ProductLabel");
    QFont f("Arial");
    f.setPixelSize(27);
    f.setBold(true);
    ProductLabel->setFont(f);
    ProductLabel->setStyleSheet("color: white");
    layout->addWidget(ProductLabel);
    InstallFolderLabel = new QLabel(this);
    InstallFolderLabel->setObjectName("InstallFolderLabel");
    InstallFolderLabel->setStyleSheet("color: white");
    InstallFolderLabel->setWordWrap(true);
    layout->addWidget(InstallFolderLabel);
    AdPanel = new QLabel(this);
    AdPanel->setObjectName("AdPanel");
    AdPanel->setAlignment(Qt::AlignCenter);
    layout->addWidget(AdPanel, 1);
    // The three pictures have the same size, so the panel does not change its layout when the
    // timer swaps them.
    ads_[0] = picture(QColor(0, 70, 140), "Poll your Sharp registers from one workstation", {420, 260});
    ads_[1] = picture(QColor(140, 0, 0), "Program departments, PLUs and keyboards", {420, 260});
    ads_[2] = picture(QColor(0, 110, 60), "Scheduled polls around the clock", {420, 260});
    AdPanel->setPixmap(ads_[0]);
    AdTimer = new QTimer(this);
    AdTimer->setObjectName("AdTimer");
    AdTimer->setInterval(5000);
    connect(AdTimer, &QTimer::timeout, this, &TfrmODInstall::nextAd);

    // Has to come before the label below, which shows DestinationFolder as this call leaves it.
    ConfigureInstall(*install_, kitFolder);
    // Where it installs: the program, and the data folder a first installation makes.
    InstallFolderLabel->setText(
        QString::fromStdString("Installs into: " + install_->DestinationFolder.string() +
                               "\nProgram: " + InstalledProgramPath(install_->DestinationFolder).string() +
                               "\nEngine configuration: " + EngineConfigPath().string()));
    PlaceOnScreen();
    // The handler captures this window; the component belongs to the window, so the pointer stays
    // valid as long as the component can call it.
    install_->OnAfterInstallObjects = [this](install::TInstallComponent& c, bool aborted) {
        ChangeBDE(c, aborted);
    };
    install_->OnConfirmCancel = [] {
        return MessageDlg("Are you sure you want to cancel the installation?", TMsgDlgType::mtConfirmation,
                          mbYes | mbNo) == mrYes;
    };
    // Created after the component is configured and its handlers are set, because the wizard works
    // on that same component by reference.
    wizard_ = std::make_unique<install::TInstallWizard>(*install_, this);
    wizard_->DialogTheme = picture(QColor(0, 51, 102), "Zentry SYSTEMS", {150, 300});
    wizard_->LicenceText = kitText(kitFolder, "license.txt", "Polling Package 6.0 license agreement.");
    wizard_->ReadmeText = kitText(kitFolder, "readme.txt", "Polling Package 6.0: Sharp Full Install.");
    // The timer stops first, so the advertisements no longer change once the result is out. The
    // number is passed on unchanged; main counts only 1 as success.
    connect(wizard_.get(), &install::TInstallWizard::Finished, this, [this](int result) {
        AdTimer->stop();
        emit Finished(result);
    });
}

// The wizard goes first, while the window, its labels and the install component it refers to still
// exist.
TfrmODInstall::~TfrmODInstall() {
    wizard_.reset();
}

// The window opens in the middle of the screen, no larger than the screen.
void TfrmODInstall::PlaceOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window keeps its 800 by 600 size and the place the platform
    // gives it.
    if (!screen)
        return;
    // The available area leaves out task bars and docks. On an area of 1024 by 768 at (0, 0) the
    // window stays 800 by 600 and moves to (112, 84); on 640 by 480 it shrinks to fill the area
    // from (0, 0).
    const QRect area = screen->availableGeometry();
    resize(std::min(width(), area.width()), std::min(height(), area.height()));
    // Takes size() after the resize above; with the earlier size a shrunken window would be placed
    // off centre.
    QRect r(QPoint(0, 0), size());
    r.moveCenter(area.center());
    move(r.topLeft());
}

// A polling program that runs keeps the engine configuration and the data
// folder in use, and would go on with what the installer replaces: it is
// closed first.
bool TfrmODInstall::PollingProgramClosed() {
    // Asks again after each Retry, so true is returned only when a fresh check finds nothing
    // running. The text found by the check opens the message, and an answer other than Retry ends
    // the loop with false.
    for (std::string running = RunningPollingProgram(); !running.empty(); running = RunningPollingProgram()) {
        const std::string text = running +
                                 " Close the polling program before installing, then choose Retry;" +
                                 " Cancel ends the installation without changing anything.";
        if (MessageBox(text, "Zentry SYSTEMS", MB_RETRYCANCEL | MB_ICONWARNING) != mrRetry)
            return false;
    }
    return true;
}

void TfrmODInstall::Start() {
    if (!PollingProgramClosed()) {
        emit Finished(3);
        return;
    }
    // The installer's own pages are registered before the wizard starts, so that it can find them
    // by class name.
    RegisterSetupPages();
    AdTimer->start();
    wizard_->Start();
}

void TfrmODInstall::nextAd() {
    // Wraps around by the size of ads_: 0, 1, 2, then 0 again.
    adIndex_ = (adIndex_ + 1) % 3;
    AdPanel->setPixmap(ads_[adIndex_]);
}

// The aborted flag goes to the configurator only; the folder step after it runs in both cases. An
// error in that step is swallowed here, so it cannot turn a finished installation into a failed
// one.
void TfrmODInstall::ChangeBDE(install::TInstallComponent& sender, bool aborted) {
    TBdeConfigurator(registry_, sender.DestinationFolder).ChangeBDE(aborted);
    // The data folder the alias names gets its own folders, as a first start from the build makes them.
    try {
        // The alias is looked up after the configurator has run, so its path is read as the
        // configuration leaves it.
        MakeDataFolders(Session().GetAliasPath(EditionAlias()));
    } catch (const std::exception&) {
        // no alias (the engine block reported it) or no folder: the program reports it when it starts
    }
}

void TfrmODInstall::DeleteIcon(const fs::path& oldFolder) {
    TBdeConfigurator(registry_, install_->DestinationFolder).DeleteIcon(oldFolder);
}

// The answer "nothing to migrate" is dropped here; a caller that needs it has to use
// TSettingsMigration itself.
void TfrmODInstall::MoveInfo() {
    TSettingsMigration(registry_, InstalledProgramPath(install_->DestinationFolder)).MoveInfo();
}

void TfrmODInstall::MoveToIni(const std::string& alias, bool perAlias) {
    TSettingsMigration(registry_, InstalledProgramPath(install_->DestinationFolder))
        .MoveToIni(alias, perAlias);
}

// The migration object is temporary but works on registry_ by reference, so a key it makes current
// stays current for later use of registry_. Whether the key exists is not reported.
void TfrmODInstall::SetRegKey(const std::string& alias, const std::string& section, bool perAlias) {
    TSettingsMigration(registry_, InstalledProgramPath(install_->DestinationFolder))
        .SetRegKey(alias, section, perAlias);
}

} // namespace ecr::setup
