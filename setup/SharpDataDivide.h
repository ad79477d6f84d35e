#pragma once
#include "platform/install/InstallPages.h"

class QLabel;
class QPushButton;
class QTextEdit;

namespace ecr::setup {

// The data-divide page: "Next >" divides an older shared data folder into one
// data folder per manufacturer and goes on to the next page.
class TDataDivide : public install::TInstallPage {
    Q_OBJECT
public:
    explicit TDataDivide(install::TInstallWizard& kit);
    void Shown() override;

    QTextEdit* HelpMemo;
    QPushButton *BackBtn, *ProceedBtn, *CancelBtn;

    // Runs the divide, then asks the kit for the next page. Answers the divide's last step code.
    int BDE();
    int LastStepCode() const { return lastCode_; }
    void BackBtnClick();
    void CancelBtnClick();

    // The texts of the page.
    static const char* const Lines[4];
    static QString HelpText();

private:
    int lastCode_ = 0;
};

} // namespace ecr::setup
