#pragma once
#include "platform/install/InstallKit.h"

#include <QObject>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QCheckBox;
class QLineEdit;
class QTextEdit;

namespace ecr::install {

class TInstallWizard;
class TInstallPage;

// The pages one manager shows, each with its order number.
class TPageManager {
public:
    enum Kind { BeforeInstall, AfterGoodInstall, AfterBadInstall };
    explicit TPageManager(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    void Attach(TInstallPage* page);
    void Detach(TInstallPage* page);
    // In ascending order numbers; pages of one number keep their order of attaching.
    std::vector<TInstallPage*> Sequence() const;

private:
    Kind kind_;
    std::vector<TInstallPage*> pages_;
};

// A page of the kit: shown as its own window, one at a time.
class TInstallPage : public QWidget {
    Q_OBJECT
public:
    explicit TInstallPage(TInstallWizard& kit, QWidget* parent = nullptr);
    ~TInstallPage() override;
    TInstallWizard& Kit() const { return kit_; }
    TPageManager* PageManager() const { return manager_; }
    void SetPageManager(TPageManager* manager);
    int Order() const { return order_; }
    void SetOrder(int order) { order_ = order; }
    // Called by the kit after the page is shown.
    virtual void Shown() {}

private:
    TInstallWizard& kit_;
    TPageManager* manager_ = nullptr;
    int order_ = 0;
};

// The page registry: page classes created by the kit when it builds its sequence.
struct TPageClass {
    std::string name;
    std::function<TInstallPage*(TInstallWizard&)> create;
    int order = 0;
};
std::vector<TPageClass>& BIFList();
void RegisterPageClass(const std::string& name, std::function<TInstallPage*(TInstallWizard&)> create,
                       int order = 0);

// The kit's standard pages (welcome, licence, readme, setup type, components,
// program-menu folder, setup complete, setup incomplete): a caption, a text and
// the buttons BackBtn, ProceedBtn and CancelBtn.
class TStandardPage : public TInstallPage {
    Q_OBJECT
public:
    enum Kind { Welcome, Licence, Readme, SetupType, Components, MenuFolder, Complete, Incomplete };
    TStandardPage(TInstallWizard& kit, Kind kind, const QString& caption, const QString& text);
    Kind kind() const { return kind_; }
    void Shown() override;

    QLabel* CaptionLabel;
    QTextEdit* TextMemo;
    QCheckBox* AcceptCheck = nullptr; // licence page
    QLineEdit* FolderEdit = nullptr;  // program-menu folder page
    QPushButton *BackBtn, *ProceedBtn, *CancelBtn;

private:
    Kind kind_;
};

// Runs the pages around the install component: the pages before installing in
// their order, then the installation, then the setup complete or incomplete page.
class TInstallWizard : public QObject {
    Q_OBJECT
public:
    explicit TInstallWizard(TInstallComponent& component, QWidget* mainWindow = nullptr);
    ~TInstallWizard() override;

    TInstallComponent& Component() const { return component_; }
    QWidget* MainWindow() const { return mainWindow_; }
    TPageManager BeforeInstall{TPageManager::BeforeInstall};
    TPageManager AfterGoodInstall{TPageManager::AfterGoodInstall};
    TPageManager AfterBadInstall{TPageManager::AfterBadInstall};

    // Texts of the standard pages (licence and readme are the build's).
    QString WelcomeText, LicenceText, ReadmeText;
    // The dialog theme picture pages show when they have none of their own.
    QPixmap DialogTheme;

    // Builds the page sequence from the registry and the standard pages and shows the first.
    void Start();
    TInstallPage* CurrentPage() const;
    const std::vector<TInstallPage*>& Pages() const { return sequence_; }
    bool IsFirstPage(const TInstallPage* page) const;

    void NextPage();
    void PreviousPage();
    void Cancel();
    // 1 finished, 3 aborted, 0 still running.
    int Result() const { return result_; }

signals:
    void Finished(int result);

private:
    void show(int index);
    void CenterPage(QWidget& page) const;
    void runInstall();
    void finish(int result);

    TInstallComponent& component_;
    QWidget* mainWindow_;
    std::vector<std::unique_ptr<TInstallPage>> owned_;
    std::vector<TInstallPage*> sequence_;
    int current_ = -1;
    TInstallPage* shown_ = nullptr;
    int result_ = 0;
};

} // namespace ecr::install
