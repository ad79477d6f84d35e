/*
 * Shows the page that warns about backups and explains the divide, then runs it when the operator
 * goes on. The divide runs to its end inside the click on "Next >", with progress windows over
 * this page. Its last step code is kept for LastStepCode, and the wizard moves on whatever that
 * code is.
 */
#include "setup/SharpDataDivide.h"

#include "setup/DataDivide.h"
#include "setup/PageButtons.h"
#include "setup/SaveProgress.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace ecr::setup {

const char* const TDataDivide::Lines[4] = {
    "Make sure all your Ondrel Data files are ",
    "backed up.  This install will divide your Ondrel data",
    "files into separte folders according to Manufacturer.  Choose",
    "NEXT to execute the divide or CANCEL to exit the install.",
};

// Each case is a heading and a text whose line breaks are written as \n. The text is split there
// so that every line, not just the first, gets the indent of four spaces, and an empty line closes
// each case.
QString TDataDivide::HelpText() {
    const char* const cases[][2] = {
        {"First Time Installing:",
         "No Ondrel Data alias is found; nothing is divided\nand the install continues."},
        {"Ondrel Data files stored in default location:",
         "The databases are upgraded, a backup is offered into the\nOD_BACKUP folder of the default folder, "
         "and the new\n"
         "data folders are created there."},
        {"Ondrel Data files stored on another drive:",
         "The same, with the OD_BACKUP folder and the new data\nfolders in the folder the Ondrel Data alias "
         "names."},
        {"Run more than once without changing the alias:",
         "The data was moved the first time; nothing changes."},
        {"Run more than once with multiple aliases: ", "As on another drive."},
        {"ERRORS:", "The divide stops with a message that names the error\ncode of the step that failed; the "
                    "install goes on."},
    };
    QString text = "DATA DIRECTORY DIVIDE HELP\n\n";
    for (const auto& c : cases) {
        text += QString(c[0]) + "\n";
        for (const QString& line : QString(c[1]).split('\n'))
            text += "    " + line + "\n";
        text += "\n";
    }
    return text;
}

// The page joins the wizard's before-install pages, so the divide comes before the files are
// installed.
TDataDivide::TDataDivide(install::TInstallWizard& kit) : install::TInstallPage(kit, kit.MainWindow()) {
    SetPageManager(&kit.BeforeInstall);
    SetOrder(0);
    setObjectName("DataDivide");
    setWindowTitle("Ondrel Data Divide");
    setFixedSize(519, 424);
    auto* layout = new QVBoxLayout(this);
    QFont bold;
    bold.setPixelSize(16);
    bold.setBold(true);
    // Collects the widest of the four labels in the bold font, whose real width depends on the
    // fonts of the machine.
    int widest = 0;
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(Lines[i], this);
        label->setObjectName(QString("Label%1").arg(i + 1));
        label->setFont(bold);
        layout->addWidget(label);
        widest = std::max(widest, label->sizeHint().width());
    }
    // The page's size is the form's unless its lines are wider in this font.
    const QMargins margins = layout->contentsMargins();
    // With margins of 9 on each side, a widest line of 480 needs 498 and the page stays at 519; a
    // line of 560 makes it 578. The height stays at 424, and the help text takes the room that is
    // left.
    setFixedSize(std::max(519, widest + margins.left() + margins.right()), 424);
    HelpMemo = new QTextEdit(this);
    HelpMemo->setObjectName("HelpMemo");
    HelpMemo->setReadOnly(true);
    HelpMemo->setStyleSheet("color: red; font-weight: bold; background: #c0c0c0");
    HelpMemo->setPlainText(HelpText());
    layout->addWidget(HelpMemo, 1);
    // Sets the three button pointers, so the connections have to follow it.
    AddPageButtons(*this, *layout, BackBtn, ProceedBtn, CancelBtn);
    connect(BackBtn, &QPushButton::clicked, this, &TDataDivide::BackBtnClick);
    connect(ProceedBtn, &QPushButton::clicked, this, [this] { BDE(); });
    connect(CancelBtn, &QPushButton::clicked, this, &TDataDivide::CancelBtnClick);
}

void TDataDivide::Shown() {
    ShowPageButtons(*this, BackBtn, ProceedBtn);
}

int TDataDivide::BDE() {
    TDataDivider divider;
    // The progress windows get this page as owner, which is why the page is hidden only after Run
    // has returned.
    divider.ProgressFactory = SaveProgressFactory(this);
    lastCode_ = divider.Run();
    hide();
    // Called for every step code: a failed divide does not hold up the installation.
    Kit().NextPage();
    return lastCode_;
}

void TDataDivide::BackBtnClick() {
    Kit().PreviousPage();
}
void TDataDivide::CancelBtnClick() {
    Kit().Cancel();
}

} // namespace ecr::setup
