/*
 * Builds the home window and routes its buttons, menu items and shortcuts to the dispatcher, to
 * the event queue or to the form's own methods. The constructor makes the buttons, then the menu
 * that refers to them, then starts the timer and calls FormCreate. Heavier start-up work waits for
 * the first window activation, which event() passes to FormActivate. Once terminating_ is set,
 * activations do nothing and closing asks no question. A close that is accepted emits Closed, on
 * which the main program leaves its event loop.
 */
#include "shell/app/MainMenu.h"

#include "core/framework/EcrForms.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Help.h"
#include "platform/ui/HelpTopics.h"
#include "platform/ui/QtText.h"
#include "polling/History.h"
#include "shell/app/AboutBox.h"
#include "shell/app/CommMenu.h"
#include "shell/app/Effector.h"
#include "shell/app/SetupMenu.h"
#include "shell/app/ShellHooks.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ecr {

namespace {

// The caption serves as object name too, ampersands included. The context object bounds the
// connection: when it is destroyed, the item no longer runs the command.
QAction* AddItem(QMenu* menu, const char* caption, QObject* context, std::function<void()> run) {
    QAction* item = menu->addAction(QString::fromLatin1(caption));
    item->setObjectName(QString::fromLatin1(caption));
    ui::ConnectGuarded(item, &QAction::triggered, context, [run = std::move(run)] { run(); });
    return item;
}

} // namespace

TfrmMainMenu::TfrmMainMenu(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMainMenu");
    setWindowTitle("Zentry Systems");
    // Must come before BuildMenu, which copies the button pointers into its shortcut table; in the
    // other order it would copy pointers not yet set.
    BuildButtons();
    BuildMenu();
    // The calendar's clock: first after 1 s, then every minute; off during each
    // tick, so a tick that lets messages run is never entered twice, and on
    // again after it whatever the tick met.
    theTimer = new QTimer(this);
    theTimer->setObjectName("theTimer");
    theTimer->setInterval(1000);
    connect(theTimer, &QTimer::timeout, this, [this] {
        theTimer->stop();
        theTimer->setInterval(60000);
        ui::Guard([this] { RunShellHookIfAny(shellcmd::TimerTick, this); });
        theTimer->start();
    });
    theTimer->start();
    FormCreate();
    adjustSize();
    // Needs the final size from adjustSize. With an available area of 1920 by 1040 at the origin
    // and a window of 600 by 300, the centres are (959, 519) and (299, 149), so the window moves
    // to (660, 370).
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmMainMenu::~TfrmMainMenu() = default;

// Looked up at each use and not stored, because the main program makes this form before it makes
// and registers the dispatcher.
TdmEffector& TfrmMainMenu::Effector() {
    TdmEffector* effector = dmEffector();
    if (!effector)
        throw Exception("The command dispatcher does not exist");
    return *effector;
}

void TfrmMainMenu::BuildButtons() {
    auto* central = new QWidget(this);
    central->setObjectName("pnlMain");
    pnlSpeedButtons = new QWidget(central);
    pnlSpeedButtons->setObjectName("pnlSpeedButtons");
    pnlBitButtons = new QWidget(central);
    pnlBitButtons->setObjectName("pnlBitButtons");
    Memo1 = new QPlainTextEdit(central);
    Memo1->setObjectName("Memo1");
    Memo1->setVisible(false);

    struct Entry {
        QToolButton*& button;
        const char* name;
        const char* caption;
        const char* hint;
        QStyle::StandardPixmap glyph;
        // Null for the buttons that are connected by hand after the loop: two call the dispatcher
        // and one closes the window.
        void (TfrmMainMenu::*click)();
    };
    const Entry entries[] = {
        {bbtnComm, "bbtnComm", "Co&mmunicate", "Send and Save Information ", QStyle::SP_DriveNetIcon,
         &TfrmMainMenu::bbtnCommClick},
        {bbtnData, "bbtnData", "&Data", "Display and Print Polled Reports", QStyle::SP_FileDialogDetailedView,
         nullptr},
        {bbtnMaint, "bbtnMaint", "Maintai&n", "Maintain ECR Programs", QStyle::SP_FileDialogContentsView,
         nullptr},
        {bbtnSetup, "bbtnSetup", "&Setup", "", QStyle::SP_ComputerIcon, &TfrmMainMenu::bbtnSetupClick},
        {bbtnHelp, "bbtnHelp", "&Help", "", QStyle::SP_DialogHelpButton, &TfrmMainMenu::bbtnHelpClick},
        {BBtnClose, "BBtnClose", "E&xit", "", QStyle::SP_DialogCloseButton, nullptr},
    };
    auto* row = new QHBoxLayout(pnlBitButtons);
    for (const Entry& e : entries) {
        e.button = MakeGlyphButton(pnlBitButtons, e.name, e.caption);
        e.button->setIcon(style()->standardIcon(e.glyph));
        // Tests the first character, so an empty hint sets no tooltip.
        if (*e.hint)
            e.button->setToolTip(QString::fromLatin1(e.hint));
        row->addWidget(e.button);
        if (e.click)
            ui::ConnectGuarded(e.button, &QToolButton::clicked, this, e.click);
    }
    ui::ConnectGuarded(bbtnData, &QToolButton::clicked, this, [this] { Effector().DoReports(); });
    ui::ConnectGuarded(bbtnMaint, &QToolButton::clicked, this, [this] { Effector().TestFm(); });
    // Goes through closeEvent, so the operator can still refuse the exit there.
    connect(BBtnClose, &QToolButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(central);
    layout->addWidget(pnlSpeedButtons);
    layout->addWidget(pnlBitButtons);
    layout->addWidget(Memo1);
    setCentralWidget(central);
}

void TfrmMainMenu::BuildMenu() {
    mnuMain = menuBar();
    mnuMain->setObjectName("mnuMain");
    // Asks for the dispatcher when an item is chosen, not now: none is registered yet while the
    // menu is being built.
    auto d = [] { return &Effector(); };

    QMenu* comm = mnuMain->addMenu("Co&mmunicate");
    comm->setObjectName("Communicate1");
    AddItem(comm, "Prompted", this, [d] { d()->PromptedPoll(); });
    AddItem(comm, "Scripted", this, [d] { d()->PollAScript(); });
    AddItem(comm, "Scheduled", this, [d] { d()->PollASchedule(); });
    QMenu* save = comm->addMenu("Save Programs");
    save->setObjectName("SavePrograms1");
    AddItem(save, "A Program", this, [d] { d()->SaveAPrg(); });
    AddItem(save, "Programs", this, [d] { d()->SaveSelectedPrgs(); });
    AddItem(save, "All Programs", this, [d] { d()->SaveAllPrg(); });
    QMenu* send = comm->addMenu("Send Programs");
    send->setObjectName("SendPrograms1");
    AddItem(send, "A Program", this, [d] { d()->SendAPrg(); });
    AddItem(send, "Programs", this, [d] { d()->SendSelectedPrgs(); });
    AddItem(send, "All Programs", this, [d] { d()->SendAllPrg(); });
    // Clicks the button instead of calling its handler, so the menu item, the shortcut and the
    // button share one path.
    AddItem(comm, "Communications Menu", this, [this] { bbtnComm->click(); });

    QMenu* data = mnuMain->addMenu("&Data");
    data->setObjectName("Data1");
    // This item and the next three must stay first in the menu and stay four in number:
    // UpdatePortItems removes whatever stands from index 4 on. Adding an item here means raising
    // its kOwnItems.
    AddItem(data, "Polled Data", this, [d] { d()->DoReports(); });
    AddItem(data, "Polling Logs", this, [d] { d()->ShowLog(); });
    AddItem(data, "Open Data Directory", this, [this] { OpenDataDirectory(); });
    AddItem(data, "History", this, [this] { ShowHistory(); });
    mnuData = data;
    // Port items are rebuilt at each opening, so the list follows the queue without the queue
    // having to notify the form.
    ui::ConnectGuarded(data, &QMenu::aboutToShow, this, [this] { UpdatePortItems(); });

    QMenu* maint = mnuMain->addMenu("Maintai&n");
    maint->setObjectName("Maintain1");
    AddItem(maint, "Maintain Programs", this, [d] { d()->TestFm(); });

    QMenu* setup = mnuMain->addMenu("&Setup");
    setup->setObjectName("Setup1");
    AddItem(setup, "Schedules", this, [d] { d()->DoSchedMaint(); });
    AddItem(setup, "Scripts", this, [d] { d()->ScriptMaint(); });
    AddItem(setup, "Machines", this, [d] { d()->DoMachineMaint(); });
    AddItem(setup, "Communications Setup", this, [d] { d()->SetupCommPort(); });
    AddItem(setup, "Setup Menu", this, [this] { bbtnSetup->click(); });

    QMenu* exit = mnuMain->addMenu("E&xit");
    exit->setObjectName("Exit1");
    AddItem(exit, "Exit Zentry", this, [this] { close(); });

    QMenu* help = mnuMain->addMenu("&Help");
    help->setObjectName("Help1");
    AddItem(help, "Contents", this, [this] { bbtnHelpClick(); });
    AddItem(help, "About", this, [this] { ShowAbout(); });

    // The invisible menu: its items live on the window so that their shortcuts work.
    mnuShortCuts = mnuMain->addMenu("ShortCuts");
    mnuShortCuts->setObjectName("ShortCuts");
    mnuShortCuts->menuAction()->setVisible(false);
    struct Shortcut {
        const char* caption;
        QKeySequence keys;
        QToolButton* button;
    };
    const Shortcut shortcuts[] = {
        {"Communicate", QKeySequence(Qt::CTRL | Qt::Key_M), bbtnComm},
        {"Data", QKeySequence(Qt::CTRL | Qt::Key_D), bbtnData},
        {"Maintain", QKeySequence(Qt::CTRL | Qt::Key_N), bbtnMaint},
        {"Setup", QKeySequence(Qt::CTRL | Qt::Key_S), bbtnSetup},
        {"Help", QKeySequence(Qt::CTRL | Qt::Key_H), bbtnHelp},
        {"Exit", QKeySequence(Qt::CTRL | Qt::Key_X), BBtnClose},
    };
    // The visible items that do what a shortcut does show its keys; they act on them only
    // while their menu is open, so that each key has one action on the window.
    const std::pair<std::vector<std::string>, QKeySequence> shown[] = {
        {{"Co&mmunicate", "Communications Menu"}, QKeySequence(Qt::CTRL | Qt::Key_M)},
        {{"&Data", "Polled Data"}, QKeySequence(Qt::CTRL | Qt::Key_D)},
        {{"Maintai&n", "Maintain Programs"}, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {{"&Setup", "Setup Menu"}, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {{"E&xit", "Exit Zentry"}, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {{"&Help", "Contents"}, QKeySequence(Qt::CTRL | Qt::Key_H)},
    };
    // Paths must match the captions above exactly, ampersands included. A path that no longer
    // matches is skipped silently, and its item then shows no keys.
    for (const auto& [path, keys] : shown)
        if (QAction* item = MenuItem(path)) {
            item->setShortcut(keys);
            item->setShortcutContext(Qt::WidgetShortcut);
        }
    for (const Shortcut& s : shortcuts) {
        QAction* item = mnuShortCuts->addAction(QString::fromLatin1(s.caption));
        item->setObjectName(QString::fromLatin1(s.caption));
        item->setShortcut(s.keys);
        // Qt treats a key claimed by two active actions as ambiguous and triggers neither, which
        // is why the visible items above have the narrower widget context.
        item->setShortcutContext(Qt::WindowShortcut);
        // Attaches the action to the window itself, since the menu that holds it is hidden.
        addAction(item);
        QToolButton* button = s.button;
        connect(item, &QAction::triggered, button, &QToolButton::click);
    }
}

// Goes down one menu level per caption and takes the first exact match. For "Co&mmunicate", "Save
// Programs", "A Program" it searches the menu bar, then the Communicate menu, then its submenu. An
// empty path gives null, and so does a path that goes on past an item without a submenu, because
// the next search has an empty list.
QAction* TfrmMainMenu::MenuItem(const std::vector<std::string>& path) const {
    QList<QAction*> items = mnuMain->actions();
    QAction* found = nullptr;
    for (const std::string& caption : path) {
        found = nullptr;
        for (QAction* a : items)
            if (a->text() == ToQ(caption)) {
                found = a;
                break;
            }
        if (!found)
            return nullptr;
        items = found->menu() ? found->menu()->actions() : QList<QAction*>{};
    }
    return found;
}

void TfrmMainMenu::FormCreate() {
    // Installed before the folder lookup and the hook below, so that guarded code run from here on
    // reports through this form's message.
    ui::SetExceptionHandler(&TfrmMainMenu::ExceptionHandler);
    firstActivation_ = true;
    std::string folder = GetAliasDirectory(GetDataAlias()).string();
    // The empty test comes first because back() on an empty string is undefined. A folder "/data"
    // is stored as "/data/", while "/data/" stays as it is.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    dataFolder_ = folder;
    RunShellHookIfAny(shellcmd::QueryServer, this);
}

// The base class handles the event first and its answer is returned unchanged; activation work is
// an addition and does not consume the event. The guard keeps an exception from passing through
// Qt's event delivery.
bool TfrmMainMenu::event(QEvent* e) {
    const bool handled = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate)
        ui::Guard([this] { FormActivate(); });
    return handled;
}

// Reached from window activation, from the end of the setup menu, and from the main program's
// timer where no activation arrived. Whichever comes first does the start-up work.
void TfrmMainMenu::FormActivate() {
    if (terminating_)
        return;
    if (firstActivation_) {
        // Cleared before the work starts, because FirstActivation lets messages run and a second
        // activation could arrive meanwhile. It also means that start-up work that failed is not
        // tried again.
        firstActivation_ = false;
        FirstActivation();
    }
    // Checked again, since the start-up work can itself mark the program as ending through the
    // terminate hook.
    if (terminating_)
        return;
    // The "OndrelOpen" broadcast: there is no other window to tell here.
    ++ondrelOpenCount_;
}

void TfrmMainMenu::FirstActivation() {
    std::unique_ptr<TWaitView> wait = ShowWaitMessage("Initializing Variables... Please Wait");
    // Lets the wait message be drawn before the opening of the database holds up the event loop.
    ProcessMessages();
    try {
        InitMachineUnit();
    } catch (...) {
        // The object database could not be opened: its message is shown and the program ends.
        if (terminating_)
            return;
        // A failure that did not end the program goes on to the guard around the activation; the
        // steps below are then skipped.
        throw;
    }
    // Ending may also have been requested without an exception, and the queue must not be touched
    // then.
    if (terminating_)
        return;
    // The queue's first reading and the failing of what it found build no
    // machine: the events only move.
    tHistory& queue = History();
    // Events an earlier run left pending end as failed before anything starts.
    if (!queue.GetPendingList().empty())
        queue.FailAllPending();
}

void TfrmMainMenu::ExceptionHandler(std::exception_ptr error) {
    MessageDlg(std::string(ui::kErrorPrefix) + ui::ExceptionText(error), TMsgDlgType::mtError, mbOK);
}

void TfrmMainMenu::bbtnCommClick() {
    // The dispatcher is fetched before the dialog is built, so a missing one raises its error
    // without a menu appearing. The dialog is a local, destroyed when exec returns and this
    // handler ends.
    TfrmCommMenu menu(this, Effector());
    menu.exec();
}

void TfrmMainMenu::bbtnSetupClick() {
    {
        TfmSetup menu(this, Effector());
        menu.exec();
    }
    // Called after the inner block has destroyed the setup menu. It counts one more broadcast
    // unless the program is ending.
    FormActivate();
}

void TfrmMainMenu::bbtnHelpClick() {
    ui::HelpJump(ui::help::kContents);
}

void TfrmMainMenu::OpenDataDirectory() {
    const std::filesystem::path folder = GetAliasDirectory(GetDataAlias());
    // Without a file manager the operator still learns where the data is.
    if (!ui::Explore(folder))
        ShowMessage("No file manager could open the data folder. The data folder is:\n" + folder.string());
}

void TfrmMainMenu::ShowHistory() {
    // The fixed word stands where UpdatePortItems passes the name of a port.
    History().ShowPortHistory("History");
}

void TfrmMainMenu::UpdatePortItems() {
    // The menu's own four items stay; one item follows per port with pending events.
    constexpr int kOwnItems = 4;
    const QList<QAction*> items = mnuData->actions();
    // Walks a copy of the action list, so removals do not shift the indexes. With two port items
    // the copy holds six actions, and those at 4 and 5 go. Removal takes effect at once, while
    // deletion waits for the event loop.
    for (int i = kOwnItems; i < items.size(); ++i) {
        mnuData->removeAction(items[i]);
        items[i]->deleteLater();
    }
    for (const std::string& port : History().GetPendingPorts()) {
        QAction* item = mnuData->addAction(ToQ(port));
        item->setObjectName(ToQ("Port:" + port));
        // The port name is captured by value because the click comes long after the loop and its
        // list are gone.
        ui::ConnectGuarded(item, &QAction::triggered, this, [port] { History().ShowPortHistory(port); });
    }
}

void TfrmMainMenu::ShowAbout() {
    TAboutBox about(this);
    about.exec();
}

namespace {

// The exit question while sessions run or events wait; empty when nothing would be lost.
std::string ExitQuestion(int running, int queued) {
    if (running <= 0 && queued <= 0)
        return {};
    // Chooses singular or plural together with the verb: 1 gives "1 event is" and 3 gives "3
    // events are".
    auto events = [](int n) { return std::to_string(n) + (n == 1 ? " event is" : " events are"); };
    std::string text;
    if (running > 0)
        text = std::to_string(running) + (running == 1 ? " poll session is" : " poll sessions are") +
               " still running";
    if (queued > 0)
        text += running > 0 ? " and " + events(queued) + " queued" : events(queued) + " queued";
    // The closing words follow the total of both counts. One running and two queued give "1 poll
    // session is still running and 2 events are queued", followed by "their events end"; a single
    // queued event gives "its event ends".
    const bool one = running + queued == 1;
    return text + ". If the program ends now, " + (one ? "its event ends" : "their events end") +
           " as failed at the next start. Exit anyway?";
}

} // namespace

void TfrmMainMenu::closeEvent(QCloseEvent* e) {
    // Sessions and queued events do not survive the program: they end as failed at the next start.
    const int running = runningSessions_ && !terminating_ ? runningSessions_() : 0;
    // Both counts are zero when no counter was set or the program is already ending, so a forced
    // end is not held up by a question.
    const int pending = pendingEvents_ && !terminating_ ? pendingEvents_() : 0;
    // The pending count includes the running events, so they are subtracted: 3 pending with 1
    // running leaves 2 queued. The floor of zero covers a moment when more sessions run than
    // events are pending.
    const std::string text = ExitQuestion(running, std::max(0, pending - running));
    // Ending a session is not undone: an Enter meant for something else keeps the program.
    if (!text.empty() && MessageBox(text, "Exit", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != mrYes) {
        // An ignored close event keeps the window open, and the early return means Closed is not
        // emitted.
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
    // Sent after the base class has accepted the close, because the main program answers it by
    // ending the event loop with exit code 0.
    if (e->isAccepted())
        emit Closed();
}

} // namespace ecr
