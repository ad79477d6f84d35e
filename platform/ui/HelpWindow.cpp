#include "platform/ui/HelpWindow.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Help.h"

#include <QHBoxLayout>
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
    brwPage->setOpenExternalLinks(false);
    btnBack = new QPushButton("Back", this);
    btnBack->setObjectName("btnBack");
    btnForward = new QPushButton("Forward", this);
    btnForward->setObjectName("btnForward");
    btnContents = new QPushButton("Contents", this);
    btnContents->setObjectName("btnContents");
    btnClose = new QPushButton("Close", this);
    btnClose->setObjectName("btnClose");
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
    show();
    raise();
    activateWindow();
}

THelpWindow* THelpWindow::Instance(bool make) {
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
