/*
 * Runs an installation as a wizard of dialog pages. Pages attach to page managers that sort them
 * by order; Start() creates the pages and fixes the sequence before the install, NextPage() and
 * PreviousPage() walk it, and Next on its last page runs TInstallComponent::Install(). One page
 * for the good or the bad outcome follows, and finish() reports the result through the Finished
 * signal. An index equal to the sequence's length marks the outcome page, while a result_ other
 * than 0 marks the end, after which page changes and cancels are ignored.
 */
#include "platform/install/InstallPages.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace ecr::install {

void TPageManager::Attach(TInstallPage* page) {
    if (std::find(pages_.begin(), pages_.end(), page) == pages_.end())
        pages_.push_back(page);
}

void TPageManager::Detach(TInstallPage* page) {
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
}

// Sorts a copy; the stable sort leaves pages of equal order as they were attached. Start() creates
// the registered pages first, so one with order 10 comes before the standard Welcome page.
std::vector<TInstallPage*> TPageManager::Sequence() const {
    std::vector<TInstallPage*> s = pages_;
    std::stable_sort(s.begin(), s.end(),
                     [](TInstallPage* a, TInstallPage* b) { return a->Order() < b->Order(); });
    return s;
}

TInstallPage::TInstallPage(TInstallWizard& kit, QWidget* parent) : QWidget(parent, Qt::Dialog), kit_(kit) {}

// The manager holds bare pointers, so a page takes itself out before it is gone; its manager has
// to outlive it.
TInstallPage::~TInstallPage() {
    if (manager_)
        manager_->Detach(this);
}

void TInstallPage::SetPageManager(TPageManager* manager) {
    if (manager_)
        manager_->Detach(this);
    manager_ = manager;
    if (manager_)
        manager_->Attach(this);
}

// The list is made on the first call, so classes can register during static initialisation,
// whatever order the program's files are initialised in.
std::vector<TPageClass>& BIFList() {
    static std::vector<TPageClass> list;
    return list;
}

void RegisterPageClass(const std::string& name, std::function<TInstallPage*(TInstallWizard&)> create,
                       int order) {
    for (const auto& c : BIFList())
        if (c.name == name)
            return;
    BIFList().push_back({name, std::move(create), order});
}

TStandardPage::TStandardPage(TInstallWizard& kit, Kind kind, const QString& caption, const QString& text)
    : TInstallPage(kit, kit.MainWindow()), kind_(kind) {
    setWindowTitle(caption);
    resize(478, 395);
    auto* layout = new QVBoxLayout(this);
    CaptionLabel = new QLabel(caption, this);
    CaptionLabel->setObjectName("CaptionLabel");
    QFont f = CaptionLabel->font();
    f.setBold(true);
    CaptionLabel->setFont(f);
    layout->addWidget(CaptionLabel);
    TextMemo = new QTextEdit(this);
    TextMemo->setObjectName("TextMemo");
    TextMemo->setReadOnly(true);
    TextMemo->setPlainText(text);
    layout->addWidget(TextMemo, 1);
    if (kind == Licence) {
        AcceptCheck = new QCheckBox("I accept the terms of the license agreement", this);
        AcceptCheck->setObjectName("AcceptCheck");
        layout->addWidget(AcceptCheck);
    } else if (kind == SetupType) {
        auto* full = new QRadioButton("Full", this);
        full->setObjectName("FullRadio");
        full->setChecked(true);
        layout->addWidget(full);
    } else if (kind == Components) {
        for (const auto& g : kit.Component().FileGroups) {
            auto* box = new QCheckBox(QString::fromStdString(g.name), this);
            box->setChecked(true);
            box->setEnabled(false); // the full install takes every group
            box->setToolTip(QString::fromStdString(g.description));
            layout->addWidget(box);
        }
    } else if (kind == MenuFolder) {
        FolderEdit = new QLineEdit(QString::fromStdString(kit.Component().ProgramMenuFolder), this);
        FolderEdit->setObjectName("FolderEdit");
        layout->addWidget(FolderEdit);
    }
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    layout->addWidget(rule);
    auto* buttons = new QHBoxLayout;
    const bool after = kind == Complete || kind == Incomplete;
    BackBtn = new QPushButton("< Previous", this);
    BackBtn->setObjectName("BackBtn");
    ProceedBtn = new QPushButton(after ? "Finish" : "Next >", this);
    ProceedBtn->setObjectName("ProceedBtn");
    ProceedBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    buttons->addStretch();
    buttons->addWidget(BackBtn);
    buttons->addWidget(ProceedBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    BackBtn->setVisible(!after);
    CancelBtn->setVisible(!after);
    connect(BackBtn, &QPushButton::clicked, this, [this] { Kit().PreviousPage(); });
    connect(ProceedBtn, &QPushButton::clicked, this, [this] {
        // The folder is stored before moving on, because NextPage() may run the install, and the
        // shortcuts read it there.
        if (FolderEdit)
            Kit().Component().ProgramMenuFolder = FolderEdit->text().toStdString();
        Kit().NextPage();
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { Kit().Cancel(); });
    // A licence page starts with Next disabled; ticking the box enables it and clearing the box
    // disables it again.
    if (AcceptCheck) {
        ProceedBtn->setEnabled(false);
        connect(AcceptCheck, &QCheckBox::toggled, ProceedBtn, &QPushButton::setEnabled);
    }
}

void TStandardPage::Shown() {
    // The two outcome pages are not in the sequence, so the first-page test would bring back the
    // Previous button hidden on them.
    if (kind_ != Complete && kind_ != Incomplete)
        BackBtn->setVisible(!Kit().IsFirstPage(this));
    if (ProceedBtn->isVisible() && isVisible())
        ProceedBtn->setFocus();
}

TInstallWizard::TInstallWizard(TInstallComponent& component, QWidget* mainWindow)
    : component_(component), mainWindow_(mainWindow) {
    WelcomeText = "Welcome to the installation of " + QString::fromStdString(component.ProductName) + " " +
                  QString::fromStdString(component.ProductVersion) + ".";
}

TInstallWizard::~TInstallWizard() {
    // The pages go while the managers still exist, as each page's destructor detaches it.
    // sequence_ points to pages held by owned_ and is emptied first.
    sequence_.clear();
    owned_.clear();
}

void TInstallWizard::Start() {
    for (const auto& c : BIFList()) {
        std::unique_ptr<TInstallPage> page(c.create(*this));
        // A page that did not attach itself to BeforeInstall while being created is destroyed at
        // the end of this step.
        if (page && page->PageManager() == &BeforeInstall)
            owned_.push_back(std::move(page));
    }
    // The steps of ten leave room for registered pages: order 25 falls between the licence and the
    // readme.
    struct Std {
        TStandardPage::Kind kind;
        const char* caption;
        TPageManager* manager;
        int order;
        QString text;
    } pages[] = {
        {TStandardPage::Welcome, "Welcome", &BeforeInstall, 10, WelcomeText},
        {TStandardPage::Licence, "Software license agreement", &BeforeInstall, 20, LicenceText},
        {TStandardPage::Readme, "Readme information", &BeforeInstall, 30, ReadmeText},
        {TStandardPage::SetupType, "Setup type", &BeforeInstall, 40, "Full"},
        {TStandardPage::Components, "Select components to install", &BeforeInstall, 50, {}},
        {TStandardPage::MenuFolder, "Select folder in start menu", &BeforeInstall, 60, {}},
        {TStandardPage::Complete, "Setup complete", &AfterGoodInstall, 10,
         QString::fromStdString(component_.ProductName) + " has been installed."},
        {TStandardPage::Incomplete, "Setup incomplete", &AfterBadInstall, 10, {}},
    };
    for (auto& p : pages) {
        auto page = std::make_unique<TStandardPage>(*this, p.kind, p.caption, p.text);
        page->setObjectName(p.caption);
        page->SetOrder(p.order);
        page->SetPageManager(p.manager);
        owned_.push_back(std::move(page));
    }
    // A snapshot: pages attached to BeforeInstall later are not shown, and the indices keep their
    // meaning while the wizard runs.
    sequence_ = BeforeInstall.Sequence();
    result_ = 0;
    show(0);
}

TInstallPage* TInstallWizard::CurrentPage() const {
    return shown_;
}

bool TInstallWizard::IsFirstPage(const TInstallPage* page) const {
    return !sequence_.empty() && sequence_.front() == page;
}

void TInstallWizard::show(int index) {
    if (shown_)
        shown_->hide();
    shown_ = nullptr;
    current_ = index;
    if (index < 0 || index >= static_cast<int>(sequence_.size()))
        return;
    shown_ = sequence_[index];
    CenterPage(*shown_);
    shown_->show();
    shown_->Shown();
}

// A page opens in the middle of the main window, or of the screen without one,
// and never beyond the screen's edges.
void TInstallWizard::CenterPage(QWidget& page) const {
    const QScreen* screen = mainWindow_ ? mainWindow_->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect over = mainWindow_ && mainWindow_->isVisible() ? mainWindow_->frameGeometry() : area;
    QRect r(QPoint(0, 0), page.size());
    r.moveCenter(over.center());
    // On a screen from 0 to 1919 a page 478 wide may start at 1441 at most: centred on 1900 it
    // would start at 1662 and is moved back. std::max() covers a page larger than the screen,
    // where the upper bound would fall below the lower one, which std::clamp() does not allow; the
    // page then keeps to the left or top edge.
    r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width())));
    r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height())));
    page.move(r.topLeft());
}

void TInstallWizard::NextPage() {
    if (result_ != 0)
        return;
    // The six standard pages alone have the indices 0 to 5: Next on 5 runs the install, and 6
    // means an outcome page is up. Result 1 is a finished install, 3 a cancelled or failed one.
    if (current_ >= static_cast<int>(sequence_.size())) { // the after-install page
        finish(component_.Aborted() ? 3 : 1);
        return;
    }
    if (current_ + 1 < static_cast<int>(sequence_.size())) {
        show(current_ + 1);
        return;
    }
    runInstall();
}

void TInstallWizard::PreviousPage() {
    if (result_ == 0 && current_ > 0 && current_ < static_cast<int>(sequence_.size()))
        show(current_ - 1);
}

void TInstallWizard::Cancel() {
    if (result_ == 0 && component_.ConfirmCancel())
        finish(3);
}

void TInstallWizard::runInstall() {
    if (shown_)
        shown_->hide();
    shown_ = nullptr;
    const bool ok = component_.Install();
    // Read after Install(), so pages attached by its OnAfterInstallObjects handler are included.
    // The first one is shown; NextPage() finishes from there and goes to no second page.
    auto after = (ok ? AfterGoodInstall : AfterBadInstall).Sequence();
    current_ = static_cast<int>(sequence_.size());
    if (after.empty()) {
        finish(ok ? 1 : 3);
        return;
    }
    if (!ok)
        if (auto* std = dynamic_cast<TStandardPage*>(after.front()))
            std->TextMemo->setPlainText("The installation did not complete:\n" +
                                        QString::fromStdString(component_.LastError()));
    shown_ = after.front();
    CenterPage(*shown_);
    shown_->show();
    shown_->Shown();
}

void TInstallWizard::finish(int result) {
    if (shown_)
        shown_->hide();
    shown_ = nullptr;
    // Set before the signal, so a slot that calls back into the wizard finds it ended.
    result_ = result;
    emit Finished(result);
}

} // namespace ecr::install
