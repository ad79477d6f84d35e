#pragma once
#include "platform/install/InstallPages.h"

class QLabel;
class QPushButton;

namespace ecr::setup {

// The first page of the installer: the product's name and the way on.
class TfrmBeforeInstallDialog : public install::TInstallPage {
    Q_OBJECT
public:
    explicit TfrmBeforeInstallDialog(install::TInstallWizard& kit);
    void FormCreate();
    void Shown() override;

    QLabel* ThemeBitmap;
    QLabel* Label1; // "Zentry SYSTEMS"
    QLabel* Label2; // "Ondrel: Sharp Full Install"
    QPushButton *BackBtn, *ProceedBtn, *CancelBtn;

    void BackBtnClick();
    void ProceedBtnClick();
    void CancelBtnClick();
};

// Registers the installer's own pages in the kit's page registry: the first
// page, then the data-divide page.
void RegisterSetupPages();

} // namespace ecr::setup
