#include "platform/ui/QtUi.h"

#include "platform/ui/HelpWindow.h"

#include "platform/ui/Captions.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QtMessageHandler.h"

#include <QDesktopServices>
#include <QUrl>

namespace ecr::ui {

void InstallQtUi() {
    static QtMessageHandler messages;
    static QtFileDialogHandler files;
    SetMessageHandler(&messages);
    SetFileDialogHandler(&files);
    SetDesktopOpener([](const std::filesystem::path& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
    });
    // Help pages open in the program's own window, not in an outside browser.
    InstallHelpWindow();
    // No window shows a caption cut by the title bar.
    KeepTitlesWhole(true);
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool IsPersonsInput(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    if (IsPersonsInput(event)) {
        // What a person's click or key starts is theirs, even when it runs inside a
        // wait of the unattended road: its message boxes show.
        TAttendedScope attended;
        Guard([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
    Guard([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace ecr::ui
