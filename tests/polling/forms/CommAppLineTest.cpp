#include "tests/polling/forms/CommAppFixture.h"

#include "core/framework/sharp/EcrSharp.h"
#include "platform/comm/Modem.h"
#include "platform/comm/ModemConfig.h"
#include "platform/print/QrRender.h"

#include <QApplication>
#include <QBackingStore>
#include <QDialog>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace ecr::test {
namespace {

// The Sharp link, recording the line's settings when it is bound; with
// `silent` it never logs on (a link that makes no progress).
class RecordingLink : public TdmCommSharp {
public:
    explicit RecordingLink(QObject* owner, bool silent) : TdmCommSharp(owner), silent_(silent) {}
    void Create(QObject* owner, tMachine* machine, TComPort* port, int slot, QObject* window,
                TProgressLines* memo) override {
        settingsAtCreate = {port->dataBits(), port->parity()};
        TdmCommSharp::Create(owner, machine, port, slot, window, memo);
    }
    void StartLogOn() override {
        if (!silent_)
            TdmCommSharp::StartLogOn();
    }
    static inline std::pair<int, TParity> settingsAtCreate{0, TParity::None};

private:
    bool silent_;
};

class CommAppLineTest : public CommAppTest {
protected:
    void SetUp() override {
        CommAppTest::SetUp();
        RecordingLink::settingsAtCreate = {0, TParity::None};
        previousFactory = SetSharpCommFactory([this](tEcrSharp&, QObject* owner) -> TdmCommBase* {
            return new RecordingLink(owner, silentLink);
        });
        TModem::SetSecondMs(10);
    }
    void TearDown() override {
        windows.clear(); // before the machines they show and the units they use
        machines.clear();
        TModem::SetSecondMs(1000);
        TModem::SetModems({});
        SetSharpCommFactory(previousFactory);
        CommAppTest::TearDown();
    }
    // The control bytes the register saw before its first frame.
    static std::string BytesBeforeFirstFrame(const sim::SharpSim& sim) {
        std::string out;
        for (const auto& r : sim.received()) {
            if (r.kind == sim::SimReceived::Kind::Frame)
                break;
            out += r.bytes;
        }
        return out;
    }
    // Marks the ports P1 to P4 polling and makes a window of a machine on each, in that
    // order, in slots 1 to 4 or all in slot 1.
    void MakeFourPortWindows(bool ownSlots) {
        for (const char* port : kFourPorts)
            History().SetPortActive(port, true);
        int slot = 0;
        for (const char* port : kFourPorts) {
            auto m = std::make_unique<tMachine>();
            m->MachineId = std::string("M") + port;
            m->CommPort = port;
            windows.push_back(
                std::make_unique<TfrmCommunicate>(nullptr, 9, *m, ownSlots ? ++slot : 1, nullptr));
            machines.push_back(std::move(m));
        }
    }
    // Ends the four windows' links and marks their ports idle.
    void CloseFourPortWindows() {
        for (const auto& w : windows)
            w->CloseLink(MpmCancelled);
        for (const char* port : kFourPorts)
            History().SetPortActive(port, false);
    }
    static constexpr const char* kFourPorts[] = {"P1", "P2", "P3", "P4"};
    TSharpCommFactory previousFactory;
    bool silentLink = false;
    std::vector<std::unique_ptr<tMachine>> machines;
    std::vector<std::unique_ptr<TfrmCommunicate>> windows;
};

struct SwitchCase {
    const char* type;
    int number;
    const char* bytes; // hexadecimal
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.type; }
};

class CommAppSwitchTest : public CommAppLineTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CommAppSwitchTest, SwitchStringsGoAtEightBitsNoParityAndTheLineIsRestored) {
    const SwitchCase& c = GetParam();
    sim::SharpSim& sim = AddSim(7);
    StoreMachine("REG1", "Direct to COM 7", c.type, c.number);
    Queue("REG1", "Direct to COM 7");
    CommunicateTimes().switchWait = 200;
    std::vector<std::pair<int, TParity>> duringWait;
    QTimer::singleShot(100, [&] {
        for (TfrmCommunicate* w : Windows())
            duringWait.emplace_back(w->ComPort()->dataBits(), w->ComPort()->parity());
    });
    History().StartNextEvent("Direct to COM 7");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/8/2"});
    EXPECT_EQ(ToHex(BytesBeforeFirstFrame(sim)), c.bytes);
    if (*c.bytes) {
        ASSERT_EQ(duringWait.size(), 1u);
        EXPECT_EQ(duringWait[0], std::make_pair(8, TParity::None));
    }
    // The line's own settings, 7 data bits and odd parity, are back when the link is bound.
    EXPECT_EQ(RecordingLink::settingsAtCreate, std::make_pair(7, TParity::Odd));
}

INSTANTIATE_TEST_SUITE_P(Switches, CommAppSwitchTest,
                         ::testing::Values(SwitchCase{"4 Port", 3, "1B 14 04 1B 14 43"},
                                           SwitchCase{"4 Port", 1, "1B 14 04 1B 14 41"},
                                           SwitchCase{"Distributed", 10, "13 12 12 04 13 30 41 01"},
                                           SwitchCase{"Distributed", 1, "13 12 12 04 13 30 31 01"},
                                           SwitchCase{"4 Port", 5, ""}, // out of range: no switch
                                           SwitchCase{"None", 3, ""}),
                         [](const auto& info) {
                             std::string name =
                                 std::string(info.param.type) + std::to_string(info.param.number);
                             std::erase(name, ' ');
                             return name;
                         });

TEST_F(CommAppLineTest, ModemDialsTheMachinesNumberAndThePollRunsOverTheCall) {
    sim::SharpSim& sim = AddSim(20);
    sim.setModem(true);
    sim.setConnectDelay(20);
    sim.setGuardMs(5);
    // The hang-up's escape: the seconds around "+++" stay well above the register's
    // guard time, so a loaded machine cannot run "+++" and "ATH" together.
    TModem::SetSecondMs(250);
    // Configured in "modems.cfg" after the program read it: read again when dialled.
    SaveModemConfig({{"Office Modem", sim.slavePath(), 0, 9600, "ATZ", "ATDT", 5}});
    TModem::SetModems({});
    StoreMachine("REG1", "Office Modem");
    Queue("REG1", "Office Modem");
    History().StartNextEvent("Office Modem");
    EXPECT_EQ(TapiDevicesInUse(), std::set<std::string>{"Office Modem"});
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/8/2"});
    EXPECT_EQ(sim.dialled(), std::vector<std::string>{"5550100"});
    EXPECT_EQ(ReportRows().size(), 3u);
    EXPECT_TRUE(TapiDevicesInUse().empty());
    // The register notices the hang-up once it has read it.
    EXPECT_TRUE(RunUntil([&] { return sim.hangUps() == 1; }, 10000)) << sim.hangUps();
    const auto rows = LogRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("Result"), "Successful");
    const auto log = SplitLogLines(rows[0].at("LogEntry"));
    EXPECT_TRUE(HasLine(log, "Dialing"));
    EXPECT_TRUE(HasLine(log, "Connected"));
}

TEST_F(CommAppLineTest, BusyModemLineFailsTheLogOnAfterItsAttempts) {
    sim::SharpSim& sim = AddSim(20);
    sim.setModem(true);
    sim.busyNextCalls(100);
    TModem::SetModems({{"Office Modem", sim.slavePath(), 0, 9600, "ATZ", "ATDT", 5}});
    StoreMachine("REG1", "Office Modem");
    Queue("REG1", "Office Modem");
    History().StartNextEvent("Office Modem");
    ASSERT_TRUE(RunToEnd(20000));
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/4/1"});
    // InitRetry 1: each call is dialled twice; four log-on tries in all.
    EXPECT_EQ(sim.dialled().size(), 8u);
    const auto rows = LogRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(HasLine(SplitLogLines(rows[0].at("LogEntry")), "Modem Connection Failed"));
    EXPECT_TRUE(TapiDevicesInUse().empty());
}

TEST_F(CommAppLineTest, ModemInUseByAnotherSessionIsDeviceBusy) {
    TModem::SetModems({{"Office Modem", "/dev/null", 0, 9600, "ATZ", "ATDT", 5}});
    TapiDevicesInUse().insert("Office Modem");
    StoreMachine("REG1", "Office Modem");
    Queue("REG1", "Office Modem");
    History().StartNextEvent("Office Modem");
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_TRUE(HasLine(Windows()[0]->Lines(), "Device Busy"));
    EXPECT_TRUE(Windows()[0]->BusyTimer->isActive());
    EXPECT_EQ(Windows()[0]->BusyTimer->interval(), 20000);
    Windows()[0]->btnCancelAll->click();
    ASSERT_TRUE(RunToEnd());
    TapiDevicesInUse().clear();
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/3/1"});
}

TEST_F(CommAppLineTest, DroppedModemLineDuringThePollFailsTheEvent) {
    sim::SharpSim& sim = AddSim(20);
    sim.setModem(true);
    sim.dropLineAfterBlocks(1);
    TModem::SetModems({{"Office Modem", sim.slavePath(), 0, 9600, "ATZ", "ATDT", 5}});
    StoreMachine("REG1", "Office Modem");
    Queue("REG1", "Office Modem");
    History().StartNextEvent("Office Modem");
    ASSERT_TRUE(RunToEnd(20000));
    // The line is gone: the retries find the modem's port unusable, and the event fails.
    const auto finished = Finished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].substr(0, 7), "REG1/4/");
    EXPECT_TRUE(ReportRows().empty());
    const auto rows = LogRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].at("Result"), "TAPI CLOSED");
    EXPECT_TRUE(TapiDevicesInUse().empty());
}

TEST_F(CommAppLineTest, WindowsOfFourPortsOpenAtThreePlaces) {
    MakeFourPortWindows(false); // four ports polling, in this order
    std::vector<int> x;
    for (const auto& w : windows)
        x.push_back(w->x());
    EXPECT_EQ(x[3], x[0]);
    EXPECT_LT(x[0], x[2]);
    EXPECT_LT(x[2], x[1]);
    EXPECT_EQ(x[1] - x[2], 234);
    EXPECT_EQ(x[2] - x[0], 234);
    CloseFourPortWindows();
}

// The windows open at their three places, each moved up or down as far as
// it must to leave the main form (its menus and buttons) uncovered; the title
// bar the platform adds above each window counted.
TEST_F(CommAppLineTest, WindowsOpenClearOfTheMainForm) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    for (const QPoint at : {area.topLeft(), area.center() - QPoint(150, 50)}) {
        SCOPED_TRACE(at.y());
        QWidget mainForm;
        mainForm.setObjectName("frmMainMenu");
        mainForm.setGeometry(QRect(at, QSize(300, 100)));
        mainForm.show();
        MakeFourPortWindows(true);
        const int spreadTop = (screen->geometry().height() - 600) / 2;
        for (const auto& w : windows) {
            SCOPED_TRACE(w->windowTitle().toStdString());
            const QRect framed = w->geometry().adjusted(0, -32, 0, 0);
            EXPECT_FALSE(framed.intersects(mainForm.frameGeometry()));
            EXPECT_TRUE(area.contains(framed));
            if (!QRect(w->x(), spreadTop - 32, w->width(), w->height() + 32)
                     .intersects(mainForm.frameGeometry())) {
                EXPECT_EQ(w->y(), spreadTop); // left where it was placed
            }
        }
        if (const char* shots = std::getenv("ECRPOLL_SHOTS")) {
            for (const auto& w : windows)
                w->show();
            RunUntil([&] {
                return std::all_of(windows.begin(), windows.end(),
                                   [](const auto& w) { return w->Covered() || w->HasMemo(); });
            });
            screen->grabWindow(0).save(
                QString::fromStdString((std::filesystem::path(shots) /
                                        ("CommunicateClearOfMainForm" + std::to_string(at.y()) + ".png"))
                                           .string()));
        }
        EXPECT_EQ(windows[3]->x(), windows[0]->x());
        EXPECT_EQ(windows[2]->x() - windows[0]->x(), 234);
        EXPECT_EQ(windows[1]->x() - windows[2]->x(), 234);
        CloseFourPortWindows();
        windows.clear();
        machines.clear();
    }
}

// The window's buttons take the size a plain button takes for their caption in
// their font, whichever font the window has and when it changes.
TEST_F(CommAppLineTest, TheButtonsSizeToTheirCaptionsInTheWindowsFont) {
    MakeFourPortWindows(true);
    QFont larger = windows[0]->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    const auto expectPlainSizes = [](TfrmCommunicate& w) {
        for (QPushButton* b : {w.btnCancel, w.btnCancelAll, w.btPrint}) {
            QPushButton plain(b->text());
            plain.setFont(b->font());
            EXPECT_EQ(b->sizeHint(), plain.sizeHint()) << b->text().toStdString();
        }
    };
    expectPlainSizes(*windows[0]);
    windows[1]->setFont(larger);
    expectPlainSizes(*windows[1]);
    windows[0]->setFont(larger); // asked before in the other font
    expectPlainSizes(*windows[0]);
    EXPECT_GT(windows[0]->btnCancel->sizeHint().width(), windows[2]->btnCancel->sizeHint().width());
    CloseFourPortWindows();
}

// Windows at one place lie one on the other: the one underneath paints nothing
// and lays out no memo text until it comes up again, and then shows every line
// it was given meanwhile and paints.
TEST_F(CommAppLineTest, AWindowUnderAnotherCatchesUpWhenItComesUp) {
    MakeFourPortWindows(true);
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } painted[4];
    for (size_t i = 0; i < windows.size(); ++i) {
        windows[i]->Memo()->viewport()->installEventFilter(&painted[i]);
        windows[i]->AddStatusLine(std::string("line of ") + kFourPorts[i]);
        windows[i]->show();
    }
    // P1 and P4 share a place, P4 shown last.
    EXPECT_EQ(std::vector<bool>({windows[0]->Covered(), windows[1]->Covered(), windows[2]->Covered(),
                                 windows[3]->Covered()}),
              std::vector<bool>({true, false, false, false}));
    // The windows on top paint, their lines in them, on the screen too.
    ASSERT_TRUE(RunUntil(
        [&] { return painted[1].paints > 0 && painted[2].paints > 0 && painted[3].paints > 0; }, 5000));
    ASSERT_TRUE(RunUntil([&] { return windows[3]->Memo()->toPlainText().endsWith("line of P4"); }, 5000));
    if (const char* shots = std::getenv("ECRPOLL_SHOTS"))
        if (QScreen* screen = windows[3]->screen())
            screen->grabWindow(windows[3]->winId())
                .save(
                    QString::fromStdString((std::filesystem::path(shots) / "CommunicateOnTop.png").string()));
    TfrmCommunicate& under = *windows[0];
    under.AddStatusLine("added while covered");
    under.AppendToLast(" and extended");
    PaintCount& counter = painted[0];
    counter.paints = 0;
    windows[0]->BringToFront();
    EXPECT_FALSE(windows[0]->Covered());
    EXPECT_TRUE(windows[3]->Covered());
    EXPECT_TRUE(RunUntil(
        [&] { return under.Memo()->toPlainText().endsWith("added while covered and extended"); }, 5000));
    EXPECT_TRUE(RunUntil([&] { return counter.paints > 0; }, 5000));
    // Closing the upper window uncovers the one beneath.
    windows[0]->hide();
    EXPECT_FALSE(windows[3]->Covered());
    for (int i = 0; i < 4; ++i)
        windows[size_t(i)]->Memo()->viewport()->removeEventFilter(&painted[i]);
    CloseFourPortWindows();
}

// Windows raised one after the other over one place take turns to paint: the one
// on top paints no sooner than a paint interval after the last paint there, one
// covered again before its turn paints nothing, and one uncovered paints what
// changed while it lay under the other, so that its image is the window as it stands.
TEST_F(CommAppLineTest, WindowsRaisedOverOnePlaceTakeTurnsToPaint) {
    MakeFourPortWindows(true);
    TfrmCommunicate& under = *windows[0]; // P1 and P4 share a place
    TfrmCommunicate& over = *windows[3];
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } underPaints, overPaints;
    under.Memo()->viewport()->installEventFilter(&underPaints);
    over.Memo()->viewport()->installEventFilter(&overPaints);
    under.AddStatusLine("line of P1");
    over.AddStatusLine("line of P4");
    under.show();
    over.show();
    ASSERT_TRUE(RunUntil(
        [&] { return overPaints.paints > 0 && over.Memo()->toPlainText().endsWith("line of P4"); }, 5000));

    // Raised just after the paint there: it waits for the place's turn.
    CommunicateTimes().paintMs = 600000; // no turn comes until the interval is shortened
    under.AddStatusLine("added before the raise");
    under.BringToFront();
    EXPECT_FALSE(under.Covered());
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(underPaints.paints, 0);
    EXPECT_TRUE(under.Memo()->toPlainText().isEmpty());

    // Covered again before its turn came; changed meanwhile; uncovered once turns come again.
    over.BringToFront();
    EXPECT_TRUE(under.Covered());
    under.SetButtons(false);
    under.AppendToLast(" and extended");
    CommunicateTimes().paintMs = 250;
    over.hide();
    ASSERT_TRUE(RunUntil(
        [&] {
            return underPaints.paints > 0 &&
                   under.Memo()->toPlainText().endsWith("added before the raise and extended");
        },
        5000));
    // The window's image comes to be the window as it now stands (its scroll bar shown since included).
    QScreen* screen = under.screen();
    ASSERT_NE(screen, nullptr);
    const auto image = [](const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_TRUE(
        RunUntil([&] { return image(screen->grabWindow(under.winId())) == image(under.grab()); }, 5000));
    if (const char* shots = std::getenv("ECRPOLL_SHOTS"))
        screen->grabWindow(under.winId())
            .save(
                QString::fromStdString((std::filesystem::path(shots) / "CommunicateUncovered.png").string()));
    under.Memo()->viewport()->removeEventFilter(&underPaints);
    over.Memo()->viewport()->removeEventFilter(&overPaints);
    CloseFourPortWindows();
}

// A dialog closed over a Communicate window, or the window over it hidden: the
// platform exposes what lay under, and within that pass of the loop the window
// is on the screen as it stands, with the lines it was given meanwhile, however
// long its place's turn.
TEST_F(CommAppLineTest, AnExposedWindowIsOnTheScreenWithinThePass) {
    const auto rgb = [](const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_RGB32); };
    for (const bool coverHidden : {false, true}) {
        SCOPED_TRACE(coverHidden ? "the window over it hidden" : "a dialog closed over it");
        MakeFourPortWindows(true);
        TfrmCommunicate& window = *windows[0]; // P1 and P4 share a place
        TfrmCommunicate& over = *windows[3];
        QScreen* screen = window.screen();
        ASSERT_NE(screen, nullptr);
        const auto onScreen = [&](QWidget& w) { return rgb(screen->grabWindow(w.winId())); };
        const auto shows = [&](TfrmCommunicate& w, const char* line) {
            return w.HasMemo() && w.Memo()->toPlainText().endsWith(line) && onScreen(w) == rgb(w.grab());
        };
        window.AddStatusLine("line of P1");
        window.show();
        ASSERT_TRUE(RunUntil([&] { return shows(window, "line of P1"); }, 5000));
        if (coverHidden) {
            over.AddStatusLine("line of P4");
            over.show();
            ASSERT_TRUE(RunUntil([&] { return shows(over, "line of P4"); }, 5000));
        }
        CommunicateTimes().paintMs = 600000; // no place's turn comes while the case runs
        window.AddStatusLine("added meanwhile");
        // What the screen holds over the memo once the dialog or the window over it has gone.
        const QRect area(window.Memo()->mapTo(&window, QPoint()), window.Memo()->size());
        QImage left(area.size(), QImage::Format_RGB32);
        if (coverHidden) {
            left = onScreen(over).copy(area);
            over.hide();
        } else {
            left.fill(Qt::magenta);
        }
        QBackingStore* store = window.backingStore();
        store->beginPaint(area);
        QPainter painter(store->paintDevice());
        painter.drawImage(area, left);
        painter.end();
        store->endPaint();
        ASSERT_NE(onScreen(window), rgb(window.grab()));

        QExposeEvent exposure{QRegion(area)};
        QCoreApplication::sendEvent(window.windowHandle(), &exposure);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shows(window, "added meanwhile"));
        if (const char* shots = std::getenv("ECRPOLL_SHOTS"))
            screen->grabWindow(window.winId())
                .save(QString::fromStdString(
                    (std::filesystem::path(shots) / (coverHidden ? "CommunicateExposedUnderWindow.png"
                                                                 : "CommunicateExposedUnderDialog.png"))
                        .string()));
        CommunicateTimes().paintMs = 250;
        CloseFourPortWindows();
        windows.clear();
        machines.clear();
    }
}

// Lines wider than the memo go on under themselves, whole, with no need to
// scroll sideways: words break at blanks, a run without blanks anywhere.
TEST_F(CommAppLineTest, LongLinesWrapWholeInTheMemo) {
    MakeFourPortWindows(true);
    TfrmCommunicate& window = *windows[0];
    const std::vector<std::string> longLines = {
        "Line Lost: /dev/pts/4 was unplugged or closed at its far end",
        std::string(200, 'I'),
    };
    for (const std::string& line : longLines)
        window.AddStatusLine(line);
    window.show();
    QPlainTextEdit* memo = window.Memo();
    ASSERT_TRUE(RunUntil(
        [&] { return memo->toPlainText().endsWith(QString::fromStdString(longLines.back())); }, 5000));
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
    const QFontMetrics metrics(memo->font());
    const int width = memo->viewport()->width();
    for (int i = 0; i < int(longLines.size()); ++i) {
        const QTextBlock block = memo->document()->findBlockByNumber(i);
        SCOPED_TRACE(block.text().toStdString());
        ASSERT_GT(metrics.horizontalAdvance(block.text()), width); // wider than the memo
        ASSERT_NE(block.layout(), nullptr);
        EXPECT_GT(block.layout()->lineCount(), 1);
        for (int l = 0; l < block.layout()->lineCount(); ++l)
            EXPECT_LE(block.layout()->lineAt(l).naturalTextWidth(), width);
    }
    if (const char* shots = std::getenv("ECRPOLL_SHOTS"))
        window.grab().save(
            QString::fromStdString((std::filesystem::path(shots) / "CommunicateLongLines.png").string()));
    CloseFourPortWindows();
}

// Two windows at one place shown one after the other: the activations a
// platform gives windows as it shows them arrive later and leave the later
// window on top, the one beneath building and laying out no memo; the operator's
// activation of the one beneath brings it up, its memo showing its lines.
TEST_F(CommAppLineTest, ShownWindowsKeepTheirOrderUntilTheOperatorBringsOneUp) {
    MakeFourPortWindows(true);
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i]->AddStatusLine(std::string("line of ") + kFourPorts[i]);
    TfrmCommunicate& under = *windows[0]; // P1 and P4 share a place
    TfrmCommunicate& over = *windows[3];
    // At each activation of either window: is the later one covered? And the later one's paints.
    struct Watch : QObject {
        QObject* under = nullptr;
        TfrmCommunicate* over = nullptr;
        std::vector<bool> overCovered;
        int overPaints = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::WindowActivate && (o == under || o == over))
                overCovered.push_back(over->Covered());
            if (e->type() == QEvent::Paint && o == over->Memo()->viewport())
                ++overPaints;
            return false;
        }
    } watch;
    watch.under = &under;
    watch.over = &over;
    qApp->installEventFilter(&watch);
    under.show();
    over.show();
    ASSERT_TRUE(RunUntil(
        [&] {
            return QApplication::activeWindow() == &over && over.Memo()->toPlainText().endsWith("line of P4");
        },
        5000));
    // The test platform activates every window it shows.
    ASSERT_FALSE(watch.overCovered.empty());
    EXPECT_EQ(watch.overCovered, std::vector<bool>(watch.overCovered.size(), false));
    EXPECT_TRUE(under.Covered());
    EXPECT_FALSE(under.HasMemo()); // nor even built its memo

    // Uncovered and covered again before the loop runs: nothing is laid out meanwhile.
    const int paints = watch.overPaints;
    over.hide();
    over.show();
    ASSERT_TRUE(RunUntil([&] { return watch.overPaints > paints; }, 5000));
    EXPECT_TRUE(under.Covered());
    EXPECT_FALSE(under.HasMemo()); // nor even built its memo

    under.activateWindow(); // as the operator's click does
    EXPECT_TRUE(RunUntil([&] { return !under.Covered(); }, 5000));
    EXPECT_TRUE(over.Covered());
    EXPECT_TRUE(RunUntil([&] { return under.Memo()->toPlainText().endsWith("line of P1"); }, 5000));
    qApp->removeEventFilter(&watch);
    CloseFourPortWindows();
}

// Sessions ask for the focus many at a time: of the windows asking in one pass
// of the loop only the last one is activated, each comes up in the order asked,
// and a window shown after an ask comes up on top without taking the focus.
TEST_F(CommAppLineTest, WindowsAskingForTheFocusTogetherLeaveTheLastOneActive) {
    MakeFourPortWindows(true);
    for (const auto& w : windows)
        w->show();
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == windows[3].get(); }, 5000));
    struct Watch : QObject {
        std::map<QObject*, int> activations;
        bool eventFilter(QObject* o, QEvent* e) override {
            activations[o] += e->type() == QEvent::WindowActivate;
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    // P1 and P4 share a place.
    windows[0]->BringToFront();
    windows[3]->BringToFront();
    windows[0]->BringToFront();
    windows[1]->BringToFront();
    EXPECT_FALSE(windows[0]->Covered());
    EXPECT_TRUE(windows[3]->Covered());
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == windows[1].get(); }, 5000));
    EXPECT_EQ(watch.activations[windows[0].get()], 0);
    EXPECT_EQ(watch.activations[windows[3].get()], 0);
    EXPECT_EQ(watch.activations[windows[1].get()], 1);

    // Asked, then another window shown: the asker ends active, even where the
    // platform activates every window it shows, as this one does.
    windows[2]->BringToFront();
    windows[3]->hide();
    windows[3]->show();
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == windows[2].get(); }, 5000));
    EXPECT_FALSE(windows[3]->Covered());
    EXPECT_TRUE(windows[0]->Covered());
    qApp->removeEventFilter(&watch);
    CloseFourPortWindows();
}

TEST_F(CommAppLineTest, LineErrorsBecomeProgressLines) {
    tMachine m;
    m.MachineId = "REG1";
    TfrmCommunicate w(nullptr, 9, m, 1, nullptr);
    w.ApdComPort1TriggerLineError(3, false);
    w.ApdComPort1TriggerLineError(0, false);
    w.ApdComPort1TriggerLineError(8, false);
    w.ApdComPort1TriggerLineError(42, false);
    w.ApdComPort1TriggerLineError(0, true);
    const auto lines = w.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find(" <Comm. Error 3 parity> "), std::string::npos);
    EXPECT_NE(lines[1].find(" <UNDEFINED COMM ERROR> "), std::string::npos);
    EXPECT_NE(lines[2].find(" <Comm. Error 8 Xmit Queue full> "), std::string::npos);
    EXPECT_NE(lines[3].find(" <Comm. Error 42 Undefined> <B>"), std::string::npos);
    w.CloseLink(MpmCancelled);
}

class RecordingPrintService : public TQrPrintService {
public:
    bool HasPrinters() override { return true; }
    bool SetUpPrinter(QPrinter&, QWidget*) override { return false; }
    bool UseDefaultPrinter(QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        ++printed;
        return true;
    }
    std::string path;
    int printed = 0;
};

TEST_F(CommAppLineTest, PrintSendsTheProgressLinesToTheDefaultPrinter) {
    tMachine m;
    m.MachineId = "REG1";
    TfrmCommunicate w(nullptr, 9, m, 1, nullptr);
    for (int i = 0; i < 3; ++i)
        w.AddStatusLine("Line " + std::to_string(i));
    RecordingPrintService service;
    service.path = (root / "log.pdf").string();
    TQrPrintService* previous = TQrPrintService::Install(&service);
    w.btPrint->click();
    TQrPrintService::Install(previous);
    EXPECT_EQ(service.printed, 1);
    EXPECT_TRUE(std::filesystem::exists(service.path));
    const TQrDocument doc = QrTextDocument(w.Lines(), TQrFont{});
    EXPECT_EQ(doc.TextLines(), w.Lines());
    w.CloseLink(MpmCancelled);
}

TEST_F(CommAppLineTest, CancelAllIsIgnoredWhileAReceivedReportIsSaved) {
    silentLink = true;
    AddSim(7);
    StoreMachine("REG1", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    History().StartNextEvent("Direct to COM 7");
    ASSERT_EQ(Windows().size(), 1u);
    TfrmCommunicate* w = Windows()[0];
    ASSERT_TRUE(w->Link());
    w->Link()->SetState(PollGood);
    w->btnCancelAll->click();
    QCoreApplication::processEvents(); // a Cancel All taken would have disabled the buttons at once
    EXPECT_TRUE(w->btnCancelAll->isEnabled());
    EXPECT_EQ(ctrl->Count(), 1);
    w->Link()->SetState(PollInit);
    w->btnCancelAll->click();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/3/1"});
}

TEST_F(CommAppLineTest, WatchdogClosesOnlyTheSessionsOwnWindowsThenFailsTheSession) {
    silentLink = true;
    CommunicateTimes().noActivity = 60;
    CommunicateTimes().secondStage = 60;
    AddSim(7);
    StoreMachine("REG1", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    History().StartNextEvent("Direct to COM 7");
    ASSERT_EQ(Windows().size(), 1u);

    // A dialog the session opened, and one of the operator's.
    TActnSelectContext context;
    tEcrSharpLinkModel model;
    std::unique_ptr<tActn> chosen;
    context.Ecr = &model;
    context.Action = &chosen;
    auto* sessionDialog = new TfmActnSelect(nullptr, &context);
    {
        TSessionStepScope scope(1);
        sessionDialog->show();
    }
    QDialog operatorDialog;
    operatorDialog.setWindowTitle("Operator");
    operatorDialog.show();

    ASSERT_TRUE(RunUntil([&] { return !sessionDialog->isVisible(); }, 5000));
    EXPECT_TRUE(operatorDialog.isVisible());
    ASSERT_TRUE(RunToEnd(20000));
    EXPECT_TRUE(operatorDialog.isVisible());
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/4/1"});
    const auto rows = LogRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(HasLine(SplitLogLines(rows[0].at("LogEntry")), "No Activity. Closing"));
    EXPECT_EQ(rows[0].at("Result"), "Failed");
    delete sessionDialog;
}

// Each window's watchdog runs out after its own period: a later session's
// short one ends that session while the longer one of a session started before
// it has not run out.
TEST_F(CommAppLineTest, EachWatchdogRunsOutAfterItsOwnPeriod) {
    silentLink = true;
    AddSim(7);
    AddSim(8);
    StoreMachine("REG1", "Direct to COM 7");
    StoreMachine("REG2", "Direct to COM 8");
    Queue("REG1", "Direct to COM 7");
    Queue("REG2", "Direct to COM 8");
    CommunicateTimes().noActivity = 600000;
    History().StartNextEvent("Direct to COM 7");
    CommunicateTimes().noActivity = 60;
    CommunicateTimes().secondStage = 60;
    History().StartNextEvent("Direct to COM 8");
    ASSERT_EQ(ctrl->Count(), 2);
    ASSERT_TRUE(RunUntil([&] { return ctrl->Count() == 1; }, 20000));
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG2/4/1"});
    std::vector<TfrmCommunicate*> open = Windows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->windowTitle().toStdString(), "Communicating with: REG1");
    EXPECT_FALSE(HasLine(open[0]->Lines(), "No Activity. Closing"));
    open[0]->btnCancel->click();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Finished(), (std::vector<std::string>{"REG2/4/1", "REG1/3/1"}));
}

} // namespace
} // namespace ecr::test
