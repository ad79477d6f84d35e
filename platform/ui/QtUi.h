#pragma once
#include <QApplication>

namespace ecr::ui {

// Installs the running program's GUI services: Qt message boxes, Qt file
// dialogs and the desktop opener (QDesktopServices). Called once at start,
// after the QApplication exists; the handlers live until the program ends.
void InstallQtUi();

// The application object of the programs: an exception escaping any event
// handler goes to the application-wide exception handler instead of ending
// the program. What a person's mouse or key event starts runs attended
// (its message boxes show, even inside a wait of the unattended road).
// Mouse presses and releases, double clicks, keys and shortcuts.
bool IsPersonsInput(const QEvent* event);
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ecr::ui
