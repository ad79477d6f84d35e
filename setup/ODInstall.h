#pragma once
#include "platform/install/InstallKit.h"
#include "platform/install/InstallPages.h"
#include "platform/install/Registry.h"

#include <QWidget>

#include <memory>

class QLabel;
class QTimer;

namespace ecr::setup {

// The main install window "Zentry SYSTEMS": the product label, the advertising
// panel, the configured install component and its after-install handler.
class TfrmODInstall : public QWidget {
    Q_OBJECT
public:
    // `kitFolder`: where the kit's files are taken from.
    explicit TfrmODInstall(const std::filesystem::path& kitFolder, QWidget* parent = nullptr);
    ~TfrmODInstall() override;

    install::TInstallComponent& Install() { return *install_; }
    install::TInstallWizard& Wizard() { return *wizard_; }
    install::TRegistry& Registry() { return registry_; }

    // Shows the pages and runs the installation.
    void Start();

    // The after-install handler of the install component.
    void ChangeBDE(install::TInstallComponent& sender, bool aborted);
    void DeleteIcon(const std::filesystem::path& oldFolder);
    void MoveInfo();
    void MoveToIni(const std::string& alias, bool perAlias);
    void SetRegKey(const std::string& alias, const std::string& section, bool perAlias);

    QLabel* ProductLabel;
    QLabel* InstallFolderLabel; // where it installs
    QLabel* AdPanel;
    QTimer* AdTimer;
    int AdIndex() const { return adIndex_; }

signals:
    void Finished(int result);

private:
    void nextAd();
    void PlaceOnScreen();
    // Asks for a running polling program to be closed first; false when the operator cancels.
    bool PollingProgramClosed();

    install::TRegistry registry_;
    std::unique_ptr<install::TInstallComponent> install_;
    std::unique_ptr<install::TInstallWizard> wizard_;
    QPixmap ads_[3];
    int adIndex_ = 0;
};

} // namespace ecr::setup
