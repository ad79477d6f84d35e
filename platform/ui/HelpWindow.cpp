/*
 * Shows help pages in one reusable window that must stay usable while a modal dialog is open.
 * ShowPage loads the page, reparents the window to the active modal dialog and then shows it. An
 * event filter on that dialog detaches the window again when the dialog hides or closes. Once
 * InstallHelpWindow has run, help requests arrive here through the viewer hook.
 */
#include "platform/ui/HelpWindow.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Help.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ecr::ui {

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("THelpWindow");
    setWindowTitle("Help");
    brwPage = new QTextBrowser(this);
    brwPage->setObjectName("brwPage");
    brwPage->setOpenLinks(true);
    // Links between help pages open in this browser; external ones are not passed to the desktop.
    brwPage->setOpenExternalLinks(false);
    btnBack = new QPushButton("Back", this);
    btnBack->setObjectName("btnBack");
    btnForward = new QPushButton("Forward", this);
    btnForward->setObjectName("btnForward");
    btnContents = new QPushButton("Contents", this);
    btnContents->setObjectName("btnContents");
    btnClose = new QPushButton("Close", this);
    btnClose->setObjectName("btnClose");
    // Both stay off until the browser reports that there is history to move through.
    btnBack->setEnabled(false);
    btnForward->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnBack);
    buttons->addWidget(btnForward);
    buttons->addWidget(btnContents);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(brwPage, 1);
    resize(640, 560);

    connect(btnBack, &QPushButton::clicked, brwPage, &QTextBrowser::backward);
    connect(btnForward, &QPushButton::clicked, brwPage, &QTextBrowser::forward);
    connect(brwPage, &QTextBrowser::backwardAvailable, btnBack, &QPushButton::setEnabled);
    connect(brwPage, &QTextBrowser::forwardAvailable, btnForward, &QPushButton::setEnabled);
    // Following a link or going back changes the page without ShowPage, so the title is updated
    // here too.
    connect(brwPage, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle("Help - " + brwPage->documentTitle()); });
    ConnectGuarded(btnContents, &QPushButton::clicked, this, [this] {
        if (auto page = HelpTopicPage("Contents"))
            ShowPage(*page);
    });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void THelpWindow::ShowPage(const std::filesystem::path& page) {
    brwPage->setSource(QUrl::fromLocalFile(QString::fromStdString(page.string())));
    setWindowTitle("Help - " + brwPage->documentTitle());
    FollowModalDialog();
    show();
    raise();
    activateWindow();
}

// A modal dialog blocks every window but its own: help asked for from one
// becomes a window of that dialog, shown over it and taking input while the
// dialog waits; without one it is a window of its own again.
void THelpWindow::FollowModalDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    // With no modal dialog and no parent both sides are null, so a window already standing alone
    // is left as it is.
    if (modal == this || parentWidget() == modal)
        return;
    // Stop watching the former dialog, as its closing no longer concerns this window.
    if (QWidget* old = parentWidget())
        old->removeEventFilter(this);
    // setParent hides the window and can lose its position, so the place is saved first. ShowPage
    // shows the window again afterwards.
    const QRect place = geometry();
    const bool placed = isVisible();
    setParent(modal, Qt::Window);
    if (placed)
        setGeometry(place);
    if (modal)
        modal->installEventFilter(this);
}

// The dialog closing takes its windows with it: help stays open, a window of its own.
bool THelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && (event->type() == QEvent::Hide || event->type() == QEvent::Close)) {
        watched->removeEventFilter(this);
        const QRect place = geometry();
        const bool shown = isVisible();
        // Detached before the dialog can be destroyed, since a QWidget deletes its children.
        setParent(nullptr, Qt::Window);
        setGeometry(place);
        // setParent has hidden the window; it returns only if it was visible, so help the operator
        // had closed stays closed.
        if (shown)
            show();
    }
    return QWidget::eventFilter(watched, event);
}

void THelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

THelpWindow* THelpWindow::Instance(bool make) {
    // The pointer turns null if the window is deleted, and the next call with make set builds a
    // new one. Closing only hides the window, so it is normally reused.
    static QPointer<THelpWindow> window;
    if (!window && make)
        window = new THelpWindow;
    return window;
}

void InstallHelpWindow() {
    SetHelpViewer([](const std::filesystem::path& page) {
        THelpWindow::Instance(true)->ShowPage(page);
        return true;
    });
}

} // namespace ecr::ui
