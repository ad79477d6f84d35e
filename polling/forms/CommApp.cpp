#include "polling/forms/CommApp.h"

#include "core/forms/SaveProgress.h"
#include "core/framework/EcrForms.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/forms/EcrPrgSlctFmU.h"
#include "core/framework/forms/EcrRptSlctFmU.h"
#include "core/framework/sharp/EcrSharp.h"
#include "core/objects/OdbError.h"
#include "platform/base/Ansi.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/base/Paths.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/CommErrors.h"
#include "platform/comm/DeviceList.h"
#include "platform/comm/Modem.h"
#include "platform/comm/ModemConfig.h"
#include "platform/print/QrRender.h"
#include "platform/settings/StRegIni.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"
#include "polling/CommBase.h"
#include "polling/History.h"
#include "polling/PollSessionEvent.h"
#include "polling/forms/ActnSelectFm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace ecr {

TCommunicateTimes& CommunicateTimes() {
    static TCommunicateTimes times;
    return times;
}

std::set<std::string>& TapiDevicesInUse() {
    static std::set<std::string> devices;
    return devices;
}

namespace {

const char* const kLights[] = {"TXD", "RXD", "CTS", "DSR", "DCD", "ERROR"};

// The modem lines of every monitored line are read on one shared tick.
TWindowTicker<TfrmCommunicate>& ModemLightTicker() {
    static TWindowTicker<TfrmCommunicate> ticker([] { return 250; },
                                                 [](TfrmCommunicate& w) {
                                                     w.UpdateModemLights();
                                                     return true;
                                                 });
    return ticker;
}

// The TXD, RXD and ERROR lights of every window go out on one shared tick, every
// half of their time, once their time has run since their last flash: so a
// light stays lit from its time to one and a half times it.
TWindowTicker<TfrmCommunicate>& LightOffTicker() {
    static TWindowTicker<TfrmCommunicate> ticker([] { return CommunicateTimes().lightMs / 2; },
                                                 [](TfrmCommunicate& w) { return w.TurnOffFlashedLights(); });
    return ticker;
}

QStyle* PlainScrollBarStyle() {
    // Kept to the end of the program, as the windows' lamps are.
    static QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
    return style;
}

// The six signal lights in one widget: a round lamp each, painted in its colour,
// its caption under it, in six equal columns. One widget, not a frame and six:
// every widget of the program is walked on each activation of a window, and each
// widget of a window on its show and hide.
class TStatusPanel : public QFrame {
public:
    static constexpr int kLamp = 14;
    static constexpr int kCount = int(std::size(kLights));

    explicit TStatusPanel(QWidget* parent) : QFrame(parent) {
        setFrameShape(QFrame::StyledPanel);
        // Opaque: a change repaints the lamp alone, not the window behind it.
        setAttribute(Qt::WA_OpaquePaintEvent);
        const auto metric = [this](QStyle::PixelMetric m, int fallback) {
            const int v = style()->pixelMetric(m, nullptr, this);
            return v >= 0 ? v : fallback;
        };
        spacing_ = metric(QStyle::PM_LayoutVerticalSpacing, 6);
        margins_ =
            QMargins(metric(QStyle::PM_LayoutLeftMargin, 9), metric(QStyle::PM_LayoutTopMargin, 9),
                     metric(QStyle::PM_LayoutRightMargin, 9), metric(QStyle::PM_LayoutBottomMargin, 9));
        for (int i = 0; i < kCount; ++i)
            captions_[size_t(i)] = QString::fromLatin1(kLights[i]);
        const TCaptionMetrics m = MeasuredOnce(font(), [&] {
            const QFontMetrics fm(font());
            TCaptionMetrics measured;
            for (int i = 0; i < kCount; ++i)
                measured.widths[size_t(i)] = fm.horizontalAdvance(captions_[size_t(i)]);
            measured.height = fm.height();
            return measured;
        });
        int width = 0;
        for (int w : m.widths)
            width += std::max(kLamp, w) + spacing_;
        const int frame = 2 * frameWidth();
        setMinimumWidth(width + margins_.left() + margins_.right() + frame);
        setFixedHeight(kLamp + spacing_ + m.height + margins_.top() + margins_.bottom() + frame);
    }
    const QColor& Color(int i) const { return colors_[size_t(i)]; }
    void SetColor(int i, const QColor& color) {
        if (color == colors_[size_t(i)])
            return;
        colors_[size_t(i)] = color;
        update(LampRect(i));
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        // What lies behind the lights is the window's background.
        const QWidget* top = window();
        p.fillRect(e->rect(), top->palette().brush(top->backgroundRole()));
        if (!contentsRect().contains(e->rect()))
            drawFrame(&p);
        for (int i = 0; i < kCount; ++i) {
            const QRect lamp = LampRect(i);
            if (e->rect().intersects(lamp))
                p.drawPixmap(lamp.topLeft(), Lamp(colors_[size_t(i)], lamp.size(), devicePixelRatioF()));
            const QRect text = TextRect(i);
            if (e->rect().intersects(text))
                style()->drawItemText(&p, text, Qt::AlignHCenter | Qt::AlignVCenter, palette(), isEnabled(),
                                      captions_[size_t(i)], foregroundRole());
        }
    }

private:
    struct TCaptionMetrics {
        std::array<int, kCount> widths{};
        int height = 0;
    };
    // The lamp drawn once a colour and size (every window's six lights share
    // three colours): an antialiased ellipse costs far more than copying it.
    static const QPixmap& Lamp(const QColor& color, const QSize& size, qreal ratio) {
        // Kept to the end of the program (never freed after the application object).
        static auto* lamps = new std::map<std::tuple<QRgb, int, int, qreal>, QPixmap>;
        QPixmap& lamp = (*lamps)[{color.rgba(), size.width(), size.height(), ratio}];
        if (lamp.isNull()) {
            lamp = QPixmap(size * ratio);
            lamp.setDevicePixelRatio(ratio);
            lamp.fill(Qt::transparent);
            QPainter p(&lamp);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::gray);
            p.setBrush(color);
            p.drawEllipse(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        return lamp;
    }

    // Light i's column.
    QRect Cell(int i) const {
        const QRect area = contentsRect().marginsRemoved(margins_);
        const int left = area.left() + area.width() * i / kCount;
        const int right = area.left() + area.width() * (i + 1) / kCount;
        return QRect(left, area.top(), right - left, area.height());
    }
    QRect LampRect(int i) const {
        const QRect cell = Cell(i);
        return QRect(cell.left() + (cell.width() - kLamp) / 2, cell.top(), kLamp, kLamp);
    }
    QRect TextRect(int i) const {
        const QRect cell = Cell(i);
        return QRect(cell.left(), cell.top() + kLamp + spacing_, cell.width(),
                     cell.height() - kLamp - spacing_);
    }

    std::array<QString, kCount> captions_;
    std::array<QColor, kCount> colors_;
    int spacing_ = 6;
    QMargins margins_;
};

// A push button whose size hint is measured once a caption, font, style and
// resolution for the buttons of all windows (most of a window's first layout).
class TCaptionButton : public QPushButton {
public:
    TCaptionButton(const char* caption, QWidget* parent)
        : QPushButton(QString::fromLatin1(caption), parent) {}
    QSize sizeHint() const override {
        if (!icon().isNull() || menu())
            return QPushButton::sizeHint();
        return MeasuredOnce(
            std::make_tuple(text(), font(), style(), logicalDpiY(), autoDefault(), isDefault()),
            [this] { return QPushButton::sizeHint(); });
    }
};

// The memo's place in the window: the memo, once built, fills it.
class TMemoPlace : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (QWidget* memo = findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            memo->setGeometry(rect());
    }
};

// Notes the top-level windows that are shown while a session's step runs: they
// are that session's, the only ones its watchdog may close. One filter for all
// the windows of the program.
class TSessionWindowTracker : public QObject {
public:
    static TSessionWindowTracker& Instance() {
        static TSessionWindowTracker* tracker = [] {
            auto* t = new TSessionWindowTracker;
            qApp->installEventFilter(t);
            return t;
        }();
        return *tracker;
    }
    std::map<int, std::vector<QPointer<QWidget>>> windows;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        const int slot = CurrentSessionSlot();
        auto* w = static_cast<QWidget*>(watched);
        if (slot == 0 || !w->isWindow() || dynamic_cast<TfrmCommunicate*>(w))
            return false;
        auto& list = windows[slot];
        std::erase_if(list, [](const QPointer<QWidget>& p) { return p.isNull(); });
        for (const QPointer<QWidget>& p : list)
            if (p.data() == w)
                return false;
        list.emplace_back(w);
        return false;
    }
};

std::vector<QPointer<QWidget>>& SessionWindows(int slot) {
    return TSessionWindowTracker::Instance().windows[slot];
}

// The top at which a window placed at `place` hides nothing of the main form:
// its place when it lies clear of it, else just above the main form, else just
// below, else as low as the screen allows (the main form's menus and buttons
// are at its top). The window's title bar is not yet known: a usual one is allowed for.
int ClearOfMainForm(const QRect& place, const QRect& screen) {
    constexpr int kTitle = 32, kGap = 8;
    QRect main;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMainMenu") && w->isVisible())
            main = w->frameGeometry();
    const auto framed = [&](int top) {
        return QRect(place.left(), top - kTitle, place.width(), place.height() + kTitle);
    };
    if (main.isNull() || !framed(place.top()).intersects(main))
        return place.top();
    const int above = main.top() - kGap - place.height();
    if (above - kTitle >= screen.top())
        return above;
    const int below = main.bottom() + 1 + kGap + kTitle;
    if (below + place.height() <= screen.bottom() + 1)
        return below;
    return std::max(screen.top() + kTitle, screen.bottom() + 1 - place.height());
}

std::string LineErrorText(int code) {
    switch (code) {
    case 1:
        return "Buffer overrun";
    case 2:
        return "UART overrun";
    case 3:
        return "parity";
    case 4:
        return "framing";
    case 5:
        return "CTS";
    case 6:
        return "DSR";
    case 7:
        return "RLSD";
    case 8:
        return "Xmit Queue full";
    default:
        return "Undefined";
    }
}

std::string Hex2(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X", unsigned(n));
    return text;
}

} // namespace

TfrmCommunicate::TfrmCommunicate(QObject* session, uint8_t commType, tMachine& machine, int slot,
                                 QObject* comCtrl, const std::string& logCommType)
    : TSlotWindow(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint),
      BusyTimer(new QTimer(this)), session_(session), comCtrl_(comCtrl), slot_(slot), commType_(commType),
      machine_(&machine), memoPlace_(new TMemoPlace(this)) {
    // After the memo's place, which heads the window's tab order.
    btnCancel = new TCaptionButton("Cancel", this);
    btnCancelAll = new TCaptionButton("Cancel All", this);
    btPrint = new TCaptionButton("Print", this);
    setObjectName("frmCommunicate");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(ToQ("Communicating with: " + machine_->MachineId));
    resize(316, 314);

    memoPlace_->setFixedHeight(208);
    btnCancel->setObjectName("btnCancel");
    btnCancelAll->setObjectName("btnCancelAll");
    btPrint->setObjectName("btPrint");

    auto* panel = new TStatusPanel(this);
    panel->setObjectName("pnlStatus");
    pnlStatus_ = panel;
    for (int i = 0; i < TStatusPanel::kCount; ++i) {
        lights_[size_t(i)] = TLight{kLights[i], true, false, {}};
        Light(kLights[i], false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnCancelAll);
    buttons->addWidget(btPrint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memoPlace_);
    layout->addLayout(buttons);
    layout->addWidget(panel);

    // The port as designed: 9600 baud, 7 data bits, odd parity, RTS flow control,
    // the line log "APRO.LOG" of 65500 bytes and the trace "APRO.TRC".
    ApdComPort1 = new TComPort(this);
    ApdComPort1->setObjectName("ApdComPort1");
    ApdComPort1->setBaud(9600);
    ApdComPort1->setDataBits(7);
    ApdComPort1->setParity(TParity::Odd);
    ApdComPort1->setHWFlowRts(true);
    ApdComPort1->setLogName(EngineDir() / "APRO.LOG");
    ApdComPort1->setLogSize(TComPort::kDefaultLogSize);
    ApdComPort1->setLogging(true);
    ApdComPort1->setTraceName(EngineDir() / "APRO.TRC");
    ApdComPort1->OnTriggerLineError = [this](int code, bool lineBreak) {
        ApdComPort1TriggerLineError(code, lineBreak);
    };
    connect(ApdComPort1, &TComPort::dataSent, this, [this] { Flash("TXD"); });
    connect(ApdComPort1, &TComPort::dataReceived, this, [this] { Flash("RXD"); });
    connect(ApdComPort1, &TComPort::lineErrorOccurred, this, [this] { Flash("ERROR"); });
    connect(ApdComPort1, &TComPort::deviceLost, this, [this] { ui::Guard([this] { LineLost(); }); });

    ApdTapiDevice1 = new TModem(this);
    ApdTapiDevice1->setObjectName("ApdTapiDevice1");
    ApdTapiDevice1->setComPort(ApdComPort1);
    ApdTapiDevice1->setHistoryName(EngineDir() / "APROTAPI.HIS");
    ApdTapiDevice1->setMaxAttempts(2);
    ApdTapiDevice1->setRetryWait(20);
    ApdTapiDevice1->OnTapiPortOpen = [this] { TapiPortOpen(); };
    ApdTapiDevice1->OnTapiPortClose = [this] { TapiPortClose(); };
    ApdTapiDevice1->OnTapiConnect = [this] { TapiConnect(); };
    ApdTapiDevice1->OnTapiFail = [this] { TapiFail(); };
    ApdTapiDevice1->OnTapiStatus = [this](bool first, bool, int state, int p1, int p2) {
        TapiStatus(first, state, p1, p2);
    };

    BusyTimer->setObjectName("BusyTimer");
    BusyTimer->setSingleShot(false);
    ui::ConnectGuarded(BusyTimer, &QTimer::timeout, this, &TfrmCommunicate::BusyTimerTimer);
    NoActivityTimer = new TLinkTimer(this);
    NoActivityTimer->setObjectName("NoActivityTimer");
    ui::ConnectGuarded(NoActivityTimer, &TLinkTimer::timeout, this, [this] {
        if (secondStage_)
            NoActivityTimerTimer2();
        else
            NoActivityTimerTimer();
    });
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, &TfrmCommunicate::btnCancelClick);
    ui::ConnectGuarded(btnCancelAll, &QPushButton::clicked, this, &TfrmCommunicate::btnCancelAllClick);
    ui::ConnectGuarded(btPrint, &QPushButton::clicked, this, &TfrmCommunicate::btPrintClick);

    // Progress reaches the memo in batches (one insertion and one layout a batch):
    // a session adds and extends lines many times a second.
    memoTimer_ = new QTimer(this);
    memoTimer_->setSingleShot(true);
    connect(memoTimer_, &QTimer::timeout, this, [this] { FlushMemo(); });
    lines_.OnChange = [this](const std::string&, bool) {
        if (!memoTimer_->isActive() && !Covered())
            memoTimer_->start(CommunicateTimes().paintMs);
    };

    Begin(logCommType);
}

void TfrmCommunicate::Begin(const std::string& logCommType) {
    inUse_ = true;
    setWindowTitle(ToQ("Communicating with: " + machine_->MachineId));
    SessionWindows(slot_).clear(); // a slot's earlier session is gone
    FormCreate(logCommType);
}

void TfrmCommunicate::Reuse(QObject* session, uint8_t commType, tMachine& machine, int slot, QObject* comCtrl,
                            const std::string& logCommType) {
    session_ = session;
    commType_ = commType;
    machine_ = &machine;
    slot_ = slot;
    comCtrl_ = comCtrl;
    Begin(logCommType);
}

// What the last session left is undone: its line, link, timers, lines and lights.
// Waits it started find another generation and do nothing.
void TfrmCommunicate::Recycle() {
    ++generation_;
    closing_ = true;
    ShutDown();
    if (link_) {
        link_->deleteLater(); // its own handlers may still be on the stack
        link_ = nullptr;
    }
    try {
        log_.Table().Close();
    } catch (const std::exception&) {
    }
    memoTimer_->stop();
    ForgetPaint();
    lines_.Clear();
    if (memoLine_ > 0) // a window that stayed covered laid out nothing to clear
        mmoProgress_->clear();
    memoLine_ = 0;
    memoChars_ = 0;
    flashing_ = false;
    for (TLight& light : lights_) {
        light.flashed = false;
        Light(light.name, false);
    }
    SetButtons(true);
    BusyTimer->setInterval(0);
    portName_.clear();
    direct_ = false;
    monitoring_ = false;
    linkClosed_ = false;
    lineLost_ = false;
    tapiText_.clear();
    lastStatusKind_ = 0;
    failureReported_ = false;
    firstStatusSeen_ = false;
    secondStage_ = false;
    closing_ = false;
    inUse_ = false;
}

TfrmCommunicate::~TfrmCommunicate() {
    closing_ = true;
    ShutDown();
}

void TfrmCommunicate::ShutDown() {
    BusyTimer->stop();
    NoActivityTimer->stop();
    ModemLightTicker().erase(this);
    LightOffTicker().erase(this);
    if (link_) {
        link_->StopAll();
        link_->DetachSteps();
    }
    if (!linkClosed_) {
        if (direct_)
            ApdComPort1->Close();
        else
            ApdTapiDevice1->CancelCall();
    }
    ReleaseDevice();
}

void TfrmCommunicate::FormCreate(const std::string& logCommType) {
    // Sessions on different ports open side by side, clear of the main form.
    const int k = History().PortIndex(machine_->CommPort) % 3;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        int left = (area.width() - 324) / 2;
        if (k == 0)
            left -= 234;
        else if (k == 1)
            left += 234;
        const int top = ClearOfMainForm(QRect(left, (area.height() - 600) / 2, width(), height()),
                                        screen->availableGeometry());
        move(left, top);
    }
    watchLine_ = "variable is initialized";
    watchCount_ = 0;
    NoActivityTimer->setInterval(CommunicateTimes().noActivity);
    NoActivityTimer->start();

    TCommLogStart start;
    start.commType = logCommType.empty() ? CommTypeText(commType_) : logCommType;
    start.storeNumber = machine_->StoreNumber;
    start.machineNumber = machine_->MachineNumber;
    start.machineId = machine_->MachineId;
    try {
        log_.Start(GetDataAlias(), start);
    } catch (const std::exception& e) {
        // The poll still runs; the operator learns that it goes unlogged.
        ShowMessage(std::string("The communication log could not be written: ") + e.what());
    }
}

// ---- progress lines ----------------------------------------------------------------------

int TfrmCommunicate::Count() const {
    return lines_.Count();
}
std::string TfrmCommunicate::Line(int index) const {
    return lines_.Line(index);
}
void TfrmCommunicate::Add(const std::string& line) {
    lines_.Add(line);
}
void TfrmCommunicate::AppendToLast(const std::string& text) {
    lines_.AppendToLast(text);
}

void TfrmCommunicate::AddStatusLine(const std::string& text, bool emptyLine) {
    Add(TimeToStr(Now()) + " " + text);
    if (emptyLine)
        Add("");
}

void TfrmCommunicate::ShowStatusMsg(const std::string& text) {
    AppendToLast(text);
}

// ---- the line ------------------------------------------------------------------------------

void TfrmCommunicate::OpenLink(const std::string& portName, const std::string& dialStr) {
    portName_ = portName;
    AddStatusLine("Initiating Communications");
    {
        std::unique_ptr<TStRegIni> settings = OpenSettings("COMM_MONITOR");
        ApdComPort1->setLogging(!settings->ReadBoolean("PORT", false));
        ApdTapiDevice1->setLogging(settings->ReadBoolean("TAPI", false));
    }
    // A model without a link fails before the line is opened.
    if (!link_) {
        tEcr* ecr = machine_->FEcr();
        if (!ecr)
            throw ENoCommModule("The machine " + machine_->MachineId +
                                " has no register model: it cannot be polled.");
        link_ = RequireCommModule(*ecr, this);
    }
    if (portName.find("Direct to COM") != std::string::npos)
        OpenDirect(portName);
    else
        OpenModem(portName, dialStr);
}

void TfrmCommunicate::OpenDirect(const std::string& portName) {
    direct_ = true;
    const std::optional<int> number = DirectPortNumber(portName.substr(portName.find("Direct to COM")));
    if (!number || *number <= 0)
        throw EBadSetting("\"" + portName + "\" names no serial port");
    AddStatusLine("Using " + portName, true);
    ApdComPort1->setComNumber(*number);
    ApdComPort1->Open();
    const TModemLines status = ApdComPort1->ModemStatus();
    AppendToLast(status.cts ? "CTS: ON " : "CTS: OFF");
    AppendToLast(status.dsr ? "  DSR: ON " : "  DSR: OFF");
    AppendToLast(status.dcd ? "  DCD: ON " : "  DCD: OFF");
    StartLink();
}

void TfrmCommunicate::OpenModem(const std::string& portName, const std::string& dialStr) {
    if (TapiDevicesInUse().count(portName))
        throw EAlreadyOpen("The device " + portName + " is in use");
    TapiDevicesInUse().insert(portName);
    deviceHeld_ = true;
    direct_ = false;
    // A modem the program does not know yet may have been configured since.
    if (!TModem::FindModem(portName))
        LoadModemConfig();
    ApdTapiDevice1->setSelectedDevice(portName);
    ApdTapiDevice1->setMaxAttempts(History().InitRetry() + 1);
    ApdTapiDevice1->setRetryWait(History().WaitTime());
    try {
        ApdTapiDevice1->Dial(dialStr);
    } catch (const EOpenFailed& e) {
        // The modem's port cannot be opened now: the call is deferred as busy.
        ReleaseDevice();
        AddStatusLine(e.what());
        AddStatusLine("TAPIFAIL");
        failureReported_ = true;
        Post(MpmTapiBusy);
    } catch (...) {
        ReleaseDevice();
        throw;
    }
}

void TfrmCommunicate::ReleaseDevice() {
    if (deviceHeld_) {
        TapiDevicesInUse().erase(portName_);
        deviceHeld_ = false;
    }
}

void TfrmCommunicate::StartLink() {
    monitoring_ = true;
    ModemLightTicker().insert(this);
    SetButtons(false);
    const int n = machine_->SwitchNumber;
    if (SameText(machine_->SwitchType, "Distributed") && n >= 1)
        SendSwitch(std::string("\x13\x12\x12\x04"), "\x13" + Hex2(n) + "\x01");
    else if (SameText(machine_->SwitchType, "4 Port") && n >= 1 && n <= 4)
        SendSwitch(std::string("\x1b\x14\x04"), std::string("\x1b\x14") + char('A' + n - 1));
    else
        LogOn();
}

void TfrmCommunicate::LogOn() {
    SetButtons(true);
    link_->Create(this, machine_, ApdComPort1, slot_, comCtrl_, this);
    link_->StartLogOn();
}

// The switch's strings go at 8 data bits and no parity, 1.5 s apart (a timer:
// other sessions go on meanwhile); the line's settings are restored before the
// log-on. An error after the wait fails the log-on.
void TfrmCommunicate::SendSwitch(const std::string& first, const std::string& second) {
    TComPort* port = ApdComPort1;
    const int dataBits = port->dataBits();
    const TParity parity = port->parity();
    const auto restore = [port, dataBits, parity] {
        port->setDataBits(dataBits);
        port->setParity(parity);
    };
    port->setDataBits(8);
    port->setParity(TParity::None);
    try {
        port->PutString(first);
    } catch (...) {
        restore();
        throw;
    }
    After(CommunicateTimes().switchWait, [this, second, restore] {
        ui::Guard([&] {
            if (closing_) {
                restore();
                return;
            }
            try {
                ApdComPort1->PutString(second);
                restore();
                LogOn();
            } catch (const std::exception& e) {
                restore();
                AddStatusLine(e.what());
                Post(MpmFailed);
            }
        });
    });
}

std::string TfrmCommunicate::LastLine() const {
    for (int i = Count() - 1; i >= 0; --i)
        if (std::string line = Line(i); !line.empty())
            return line;
    return {};
}

void TfrmCommunicate::CloseLink(int message, const std::string& reason) {
    if (linkClosed_)
        return;
    AddStatusLine("Terminating Communications");
    linkClosed_ = true;
    closing_ = true;
    BusyTimer->stop();
    NoActivityTimer->stop();
    if (link_) {
        link_->StopAll();
        link_->DetachSteps();
    }
    try {
        log_.End(MpMessageResultText(message), lines_.Lines(), reason);
    } catch (const std::exception& e) {
        ShowMessage(std::string("The communication log could not be written: ") + e.what());
    }
    if (direct_) {
        ApdComPort1->Close();
    } else {
        ApdTapiDevice1->CancelCall();
    }
    // The modem is free again whether or not there was a call left to hang up.
    ReleaseDevice();
    monitoring_ = false;
    ModemLightTicker().erase(this);
}

void TfrmCommunicate::After(int ms, std::function<void()> then) {
    waits_.After(ms, [this, generation = generation_, then = std::move(then)] {
        if (generation == generation_)
            then();
    });
}

void TfrmCommunicate::Post(int message) {
    if (comCtrl_)
        PostPollSession(comCtrl_, slot_, message);
}

void TfrmCommunicate::SetButtons(bool enabled) {
    // Only a change restyles and repaints: the session sets them several times a poll.
    for (QPushButton* button : {btnCancel, btnCancelAll})
        if (button->isEnabled() != enabled)
            button->setEnabled(enabled);
}

// A direct line whose device went away (a USB adapter pulled, the far end closed)
// can carry nothing more: the transfer ends as failed at once instead of waiting
// for the no-activity watchdog. A modem's line ends through its own events.
void TfrmCommunicate::LineLost() {
    if (!direct_ || closing_ || lineLost_)
        return;
    lineLost_ = true;
    AddStatusLine("Line Lost: " + ApdComPort1->DevicePath() + " was unplugged or closed at its far end");
    if (link_) {
        link_->StopAll();
        link_->DetachSteps();
    }
    Post(MpmFailed);
}

// A transfer on a lost line opens the device again first; when it is still
// gone the transfer fails at once.
void TfrmCommunicate::DoActn(tActn& action) {
    if (!link_)
        return;
    if (lineLost_) {
        try {
            ApdComPort1->Open();
            lineLost_ = false;
            AddStatusLine("Re-Establishing Comm", true);
        } catch (const std::exception& e) {
            AddStatusLine(e.what());
            Post(MpmFailed);
            return;
        }
    }
    link_->DoActn(action);
}

// ---- modem events ----------------------------------------------------------------------------

void TfrmCommunicate::TapiPortOpen() {
    lastStatusKind_ = -1;
    failureReported_ = false;
    firstStatusSeen_ = false;
}

void TfrmCommunicate::TapiStatus(bool first, int state, int param1, int param2) {
    if (first)
        firstStatusSeen_ = true;
    tapiText_ = TModem::StatusText(state, param1, param2);
    if (!failureReported_ && !(state == TapiState::Ringback && lastStatusKind_ == TapiState::Ringback))
        AddStatusLine(tapiText_);
    lastStatusKind_ = state;
}

void TfrmCommunicate::TapiConnect() {
    After(CommunicateTimes().connectWait, [this] {
        if (closing_)
            return;
        try {
            StartLink();
        } catch (const std::exception& e) {
            AddStatusLine(e.what());
            Post(MpmFailed);
        }
    });
}

void TfrmCommunicate::TapiFail() {
    if (closing_ || failureReported_)
        return;
    if (lastStatusKind_ != 0 || firstStatusSeen_) {
        AddStatusLine("Modem Connection Failed");
        Post(MpmFailed);
    } else {
        AddStatusLine("TAPIFAIL");
        Post(MpmTapiBusy);
    }
    failureReported_ = true;
}

void TfrmCommunicate::TapiPortClose() {
    ReleaseDevice();
    if (!closing_)
        Post(MpmTapiClosed);
}

// ---- buttons and timers ----------------------------------------------------------------------

void TfrmCommunicate::btnCancelClick() {
    SetButtons(false);
    if (link_)
        link_->DetachSteps();
    BusyTimer->stop();
    Post(MpmUserCancel);
    NoActivityTimer->setInterval(CommunicateTimes().noActivityAfterCancel);
    if (NoActivityTimer->isActive())
        NoActivityTimer->start(); // a running watchdog restarts with its new period
}

void TfrmCommunicate::btnCancelAllClick() {
    if (link_ && link_->State() == PollGood)
        return; // a received table or report is being saved
    SetButtons(false);
    if (link_) {
        link_->StopAll();
        link_->DetachSteps();
    }
    BusyTimer->stop();
    NoActivityTimer->stop();
    NoActivityTimer->setInterval(CommunicateTimes().noActivityAfterCancel);
    After(CommunicateTimes().cancelAllWait, [this] { Post(MpmUserCancelAll); });
}

void TfrmCommunicate::btPrintClick() {
    const QFont font = Memo()->font();
    TQrFont qrFont;
    qrFont.Name = FromQ(font.family());
    qrFont.Size = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
    qrFont.Bold = font.bold();
    qrFont.Italic = font.italic();
    QrPrintDocumentDefault(QrTextDocument(lines_.Lines(), qrFont, FromQ(windowTitle())));
}

void TfrmCommunicate::BusyTimerTimer() {
    Post(MpmBusyTimeOut);
}

void TfrmCommunicate::ApdComPort1TriggerLineError(int code, bool lineBreak) {
    if (lineBreak) {
        AppendToLast("<B>");
        ApdComPort1->AddStringToLog("Break");
    } else if (code == 0) {
        AddStatusLine(" <UNDEFINED COMM ERROR> ");
        ApdComPort1->AddStringToLog("Undefined_Comm_Error");
    } else {
        AddStatusLine(" <Comm. Error " + std::to_string(code) + " " + LineErrorText(code) + "> ");
        ApdComPort1->AddStringToLog("Error_" + std::to_string(code));
    }
    // A port that closed itself lost its device: the loss ends the transfer
    // (LineLost), so the link is not sent on a retry over a line that is gone.
    if (link_ && (!direct_ || ApdComPort1->isOpen()))
        link_->SignalEvent(CommErr);
}

// A selection dialog of this session is closed as cancelled; true when one was
// found, or a save is in progress (which counts as activity).
bool TfrmCommunicate::CloseSessionDialogs() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* progress = dynamic_cast<TfmSaveProgress*>(w); progress && progress->isVisible())
            return true;
    for (const QPointer<QWidget>& window : SessionWindows(slot_)) {
        QWidget* w = window.data();
        if (!w || !w->isVisible())
            continue;
        if (auto* prg = dynamic_cast<TfmEcrPrgSlct*>(w)) {
            AddStatusLine("No Activity. Closing", true);
            prg->btnCancel->click();
            return true;
        }
        if (auto* rpt = dynamic_cast<TfmEcrRptSlct*>(w)) {
            AddStatusLine("No Activity. Closing", true);
            rpt->btnCancel->click();
            return true;
        }
        if (auto* actn = dynamic_cast<TfmActnSelect*>(w)) {
            AddStatusLine("No Activity. Closing", true);
            actn->reject();
            return true;
        }
    }
    return false;
}

// The foreground window is closed only when this session opened it.
void TfrmCommunicate::CloseForegroundSessionWindow() {
    QWidget* active = QApplication::activeWindow();
    if (!active || active == this)
        return;
    for (const QPointer<QWidget>& window : SessionWindows(slot_))
        if (window.data() == active) {
            QMetaObject::invokeMethod(active, "close", Qt::QueuedConnection);
            return;
        }
}

void TfrmCommunicate::NoActivityTimerTimer() {
    const int count = Count();
    const std::string last = count > 0 ? Line(count - 1) : std::string();
    if (!(last == watchLine_ && count == watchCount_ && count > 2)) {
        watchLine_ = last;
        watchCount_ = count;
        return;
    }
    if (CloseSessionDialogs())
        return;
    AddStatusLine("No Activity. Closing", true);
    BringToFront();
    CloseForegroundSessionWindow();
    NoActivityTimer->stop();
    const int wait = CommunicateTimes().closingWait;
    After(wait, [this, wait] {
        if (closing_)
            return;
        BringToFront();
        After(wait, [this] {
            if (closing_)
                return;
            Post(MpmFailed);
            watchLine_ = Line(Count() - 1);
            watchCount_ = Count();
            secondStage_ = true;
            NoActivityTimer->setInterval(CommunicateTimes().secondStage);
            NoActivityTimer->start();
        });
    });
}

// The session was told it failed. If it went on (new progress lines), the
// watchdog watches again; if it is still idle, its windows are closed and it is
// told again, so a session never outlives its window.
void TfrmCommunicate::NoActivityTimerTimer2() {
    const int count = Count();
    const std::string last = count > 0 ? Line(count - 1) : std::string();
    if (last != watchLine_ || count != watchCount_) {
        secondStage_ = false;
        watchLine_ = last;
        watchCount_ = count;
        NoActivityTimer->setInterval(CommunicateTimes().noActivity);
        if (NoActivityTimer->isActive())
            NoActivityTimer->start(); // a running watchdog restarts with its new period
        return;
    }
    BringToFront();
    CloseForegroundSessionWindow();
    Post(MpmFailed);
}

void TfrmCommunicate::closeEvent(QCloseEvent* e) {
    // No close box: the session closes its window when it ends.
    e->ignore();
}

void TfrmCommunicate::FlushMemo() {
    const std::vector<std::string>& lines = lines_.Lines();
    const int count = int(lines.size());
    if (count == 0 || (memoLine_ == count && memoChars_ == lines.back().size()) || Covered())
        return;
    // The rest of the line shown last, then each later line on a line of its own.
    std::string pending;
    if (memoLine_ > 0)
        pending = lines[size_t(memoLine_ - 1)].substr(memoChars_);
    for (int i = memoLine_; i < count; ++i) {
        if (i > 0)
            pending += '\n';
        pending += lines[size_t(i)];
    }
    memoLine_ = count;
    memoChars_ = lines.back().size();
    QPlainTextEdit* memo = Memo();
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(ToQ(pending));
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}

QPlainTextEdit* TfrmCommunicate::Memo() {
    if (mmoProgress_)
        return mmoProgress_;
    auto* memo = new QPlainTextEdit(memoPlace_);
    memo->setObjectName("mmoProgress");
    memo->setReadOnly(true);
    memo->setUndoRedoEnabled(false); // read-only: each batch of lines kept for undo is waste
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo's scroll bars move with every batch of lines in every session's
    // window: drawn in the plain style, which costs a fraction of the shaded one.
    if (QStyle* plain = PlainScrollBarStyle()) {
        memo->verticalScrollBar()->setStyle(plain);
        memo->horizontalScrollBar()->setStyle(plain);
    }
    // A line longer than the memo is wide goes on under itself, never cut at the
    // edge; a run without blanks ("IIII...") breaks anywhere.
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setGeometry(memoPlace_->rect());
    // First in the tab order, where it stands in the window.
    QWidget::setTabOrder(memoPlace_, memo);
    if (memoPlace_->isVisible())
        memo->show();
    mmoProgress_ = memo;
    return memo;
}

int TfrmCommunicate::PaintInterval() const {
    return CommunicateTimes().paintMs;
}

void TfrmCommunicate::Seen() {
    Memo();
}

void TfrmCommunicate::CatchUp() {
    Memo();
    FlushMemo();
}

// ---- lights ------------------------------------------------------------------------------------

TfrmCommunicate::TLight* TfrmCommunicate::FindLight(const char* name) {
    for (TLight& light : lights_)
        if (std::strcmp(light.name, name) == 0)
            return &light;
    return nullptr;
}

void TfrmCommunicate::Light(const char* name, bool on) {
    TLight* light = FindLight(name);
    if (!light || light->lit == on)
        return; // restyled only when it changes
    light->lit = on;
    const bool error = std::strcmp(name, "ERROR") == 0;
    // Off is dark, so that a line without CTS, DSR or DCD never reads as lit.
    static_cast<TStatusPanel*>(pnlStatus_)
        ->SetColor(int(light - lights_.data()),
                   on ? (error ? QColor(Qt::red) : QColor(Qt::yellow)) : LightOffColor());
}

QColor TfrmCommunicate::LightColor(const char* name) const {
    const TLight* light = const_cast<TfrmCommunicate*>(this)->FindLight(name);
    return light ? static_cast<const TStatusPanel*>(pnlStatus_)->Color(int(light - lights_.data()))
                 : QColor();
}

void TfrmCommunicate::Flash(const char* name) {
    if (!monitoring_)
        return;
    TLight* light = FindLight(name);
    if (!light)
        return;
    Light(name, true);
    // Every chunk of the line flashes its light; the shared tick turns it off.
    light->lastFlash.start();
    light->flashed = true;
    if (!flashing_) {
        flashing_ = true;
        LightOffTicker().insert(this);
    }
}

bool TfrmCommunicate::TurnOffFlashedLights() {
    flashing_ = false;
    for (TLight& light : lights_) {
        if (!light.flashed)
            continue;
        if (light.lastFlash.elapsed() < CommunicateTimes().lightMs) {
            flashing_ = true;
            continue;
        }
        light.flashed = false;
        Light(light.name, false);
    }
    return flashing_;
}

void TfrmCommunicate::UpdateModemLights() {
    const TModemLines lines = ApdComPort1->ModemStatus();
    Light("CTS", lines.cts);
    Light("DSR", lines.dsr);
    Light("DCD", lines.dcd);
}

// ---- the session's view of the window ------------------------------------------------------------

namespace {

// The window of each slot of each session owner, built for the slot's first
// session and reused by the next ones; freed with their owner.
class TSlotWindows {
public:
    // The slot's window for a new session: the idle one, or a new one that
    // becomes the slot's (a slot may be taken again before its last session is freed).
    TfrmCommunicate* Take(TPollSession& session, uint8_t commType, tMachine& machine, int slot,
                          QObject* comCtrl, const std::string& logType) {
        QPointer<TfrmCommunicate>& kept = windows_[comCtrl][slot];
        if (kept && !kept->InUse()) {
            kept->Reuse(&session, commType, machine, slot, comCtrl, logType);
            return kept.data();
        }
        auto* window = new TfrmCommunicate(&session, commType, machine, slot, comCtrl, logType);
        if (!kept && comCtrl && !owners_.count(comCtrl)) {
            owners_.insert(comCtrl);
            QObject::connect(comCtrl, &QObject::destroyed, [this, comCtrl] { Free(comCtrl); });
        }
        if (!kept && comCtrl)
            kept = window;
        return window;
    }
    // The session has gone: the slot's own window waits for the next one.
    bool Keep(TfrmCommunicate* window) {
        for (auto& [owner, bySlot] : windows_)
            for (auto& [slot, kept] : bySlot)
                if (kept.data() == window) {
                    window->Recycle();
                    return true;
                }
        return false;
    }

private:
    void Free(QObject* comCtrl) {
        owners_.erase(comCtrl);
        auto it = windows_.find(comCtrl);
        if (it == windows_.end())
            return;
        for (auto& [slot, kept] : it->second)
            delete kept.data();
        windows_.erase(it);
    }
    std::map<QObject*, std::map<int, QPointer<TfrmCommunicate>>> windows_;
    std::set<QObject*> owners_;
};

TSlotWindows& SlotWindows() {
    static TSlotWindows windows;
    return windows;
}

class TCommunicateHandle : public TCommunicateWindow {
public:
    explicit TCommunicateHandle(TfrmCommunicate* window) : window_(window) {}
    ~TCommunicateHandle() override {
        if (!window_)
            return;
        window_->hide();
        if (SlotWindows().Keep(window_.data()))
            return;
        // The window's own handlers may still be on the stack (their waits let the
        // session end): it is freed once control is back in the event loop.
        window_->deleteLater();
    }
    void OpenLink(const std::string& commPort, const std::string& dialStr) override {
        if (window_)
            window_->OpenLink(commPort, dialStr);
    }
    void CloseLink(int message, const std::string& reason) override {
        if (window_)
            window_->CloseLink(message, reason);
    }
    std::string LastLine() const override { return window_ ? window_->LastLine() : std::string(); }
    void AddStatusLine(const std::string& text) override {
        if (window_)
            window_->AddStatusLine(text);
    }
    void FocusWindow() override {
        if (window_)
            window_->BringToFront();
    }
    void SetBusyTimer(bool enabled, int intervalMs) override {
        if (!window_)
            return;
        if (intervalMs > 0)
            window_->BusyTimer->setInterval(intervalMs);
        Switch(window_->BusyTimer, enabled);
    }
    void SetNoActivityTimer(bool enabled) override {
        if (window_)
            Switch(window_->NoActivityTimer, enabled);
    }
    void SetCancelButtonsEnabled(bool enabled) override {
        if (!window_)
            return;
        window_->SetButtons(enabled);
    }
    TdmCommBase* Link() override { return window_ ? window_->Link() : nullptr; }
    void LinkDoActn(tActn& action) override {
        if (window_)
            window_->DoActn(action);
    }

private:
    template <class Timer> static void Switch(Timer* timer, bool on) {
        if (on)
            timer->start();
        else
            timer->stop();
    }
    QPointer<TfrmCommunicate> window_;
};

} // namespace

void InstallCommunicateWindow() {
    SetCommunicateFactory([](TPollSession& session, uint8_t commType, tMachine& machine, int slot,
                             QObject* comCtrl) -> std::unique_ptr<TCommunicateWindow> {
        // Sessions are opened with a type that has no text: the log names the
        // event's kind instead (a script's id, "Prompted", "Send a Prog" ...).
        const std::string logType = CommTypeText(commType).empty() ? session.Event().ScriptId : std::string();
        TfrmCommunicate* window = SlotWindows().Take(session, commType, machine, slot, comCtrl, logType);
        window->show();
        return std::make_unique<TCommunicateHandle>(window);
    });
}

} // namespace ecr
