#pragma once
#include <QWidget>

#include <filesystem>

class QTextBrowser;
class QPushButton;

namespace ecr::ui {

// The program's own help window: the HTML help pages in a text browser, with
// back, forward and contents, so that no outside browser is needed. One window
// for the program; showing a page brings it to the front, over the modal
// dialog that asked for it. Escape closes it.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);

    QTextBrowser* brwPage;
    QPushButton* btnBack;
    QPushButton* btnForward;
    QPushButton* btnContents;
    QPushButton* btnClose;

    void ShowPage(const std::filesystem::path& page);

    // The window of the program (made on first use), or null when none was made.
    static THelpWindow* Instance(bool make);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowModalDialog();
};

// Installs the help window as the viewer of HelpJump and HelpContext.
void InstallHelpWindow();

} // namespace ecr::ui
