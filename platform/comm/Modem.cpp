/*
 * Places a call through an AT-command modem on a serial port and follows it from initialisation to
 * hang-up. A phase variable steers the work: Dial opens the port, StartAttempt sends the first
 * command, and from there either an answer line (OnLine) or the single-shot timer (OnTimer) moves
 * the call on. Failures during initialisation or dialling meet in AttemptFailed, which waits and
 * redials or gives up. Once connected, line parsing stops and a repeating timer watches the
 * carrier instead. Event handlers may cancel the call from inside an event, so the phase is set
 * before an event is raised and looked at again afterwards.
 */
#include "platform/comm/Modem.h"

#include "platform/comm/ComPort.h"
#include "platform/comm/CommErrors.h"
#include "platform/comm/CommGuard.h"
#include "platform/comm/DataPacket.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cctype>

namespace ecr {

namespace {

// Shared by all modems of the process; waits that are already running keep the length they were
// started with.
std::atomic<int> gSecondMs{1000};

// The list is a local static, so it is built on first use and does not depend on the start-up
// order of other units.
std::vector<TModemInfo>& ModemTable() {
    static std::vector<TModemInfo> modems;
    return modems;
}

std::string Upper(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Searching backwards from position 0 can match only at the start, so the rest of a long line is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

constexpr int kCommandSeconds = 5; // the modem answers a command within this
// A scaled second shortens waits, never the time a modem's reply may take: the
// answer to a command is awaited at least this long.
constexpr int kCommandFloorMs = 2000;

// With a second of 1000 ms this gives 5 * 1000 = 5000 ms; with a second shortened to 10 ms the
// product is 50, and the floor raises it to 2000.
int CommandTimeoutMs() {
    return std::max(kCommandSeconds * TModem::SecondMs(), kCommandFloorMs);
}

} // namespace

// Zero or a negative length restores the normal 1000 ms.
void TModem::SetSecondMs(int ms) {
    gSecondMs = ms > 0 ? ms : 1000;
}
int TModem::SecondMs() {
    return gSecondMs;
}

// Replacing the list invalidates pointers handed out by FindModem, which point into it; Dial
// therefore keeps its own copy of the entry.
void TModem::SetModems(std::vector<TModemInfo> modems) {
    ModemTable() = std::move(modems);
}
const std::vector<TModemInfo>& TModem::Modems() {
    return ModemTable();
}

// The match is exact, including case; with equal names the first entry wins. Null means that no
// such modem is configured.
const TModemInfo* TModem::FindModem(const std::string& name) {
    for (const auto& m : ModemTable())
        if (m.name == name)
            return &m;
    return nullptr;
}

TModem::TModem(QObject* parent)
    : QObject(parent), lines_(std::make_unique<TDataPacket>()), timer_(new QTimer(this)),
      carrier_(new QTimer(this)) {
    history_.setFileName("APROTAPI.HIS");
    // The modem's answers are lines ending in CR (LF and blanks trimmed).
    lines_->setEndString("\r");
    lines_->setAutoEnable(true);
    lines_->setMaxLength(256);
    lines_->OnPacket = [this](const std::string& line) { OnLine(line); };
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { CommGuard([this] { OnTimer(); }); });
    connect(carrier_, &QTimer::timeout, this, [this] { CommGuard([this] { CheckCarrier(); }); });
}

TModem::~TModem() = default;

void TModem::setComPort(TComPort* port) {
    if (port == port_)
        return;
    // The old port's loss must no longer end a call that runs on the new one.
    QObject::disconnect(lostConnection_);
    port_ = port;
    if (port)
        lostConnection_ =
            connect(port, &TComPort::deviceLost, this, [this] { CommGuard([this] { PortLost(); }); });
}

// Ends whatever was going on when the device disappears. The timers stop first so that neither a
// retry nor a carrier check touches the lost port.
void TModem::PortLost() {
    timer_->stop();
    carrier_->stop();
    lines_->Disable();
    // The phase is Idle before any event goes out, so handlers already see the call as over; the
    // old phase decides what is reported.
    const Phase was = std::exchange(phase_, Phase::Idle);
    if (was == Phase::Idle)
        return;
    // A handler may delete this object; the guarded pointer turns null then, and no member is
    // touched after that.
    QPointer<TModem> self(this);
    if (was == Phase::Connected) {
        Status(TapiState::Disconnected, TapiReason::CarrierLost, 0, true);
    } else {
        Status(TapiState::Disconnected, TapiReason::ModemError, attempt_, true);
        if (!self)
            return;
        Fire(OnTapiFail);
    }
    // The port has closed itself; the closing is still reported, once, so that the
    // device is released.
    if (self)
        Fire(OnTapiPortClose);
}

// A wait that lets messages run.
void TModem::Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Drops the punctuation people write and raises the modifier letters to upper case: "(01) 23-45
// w6" becomes "012345W6".
std::string TModem::TranslateAddress(const std::string& dialString) {
    std::string out;
    for (unsigned char c : dialString) {
        if (std::isdigit(c) || c == '*' || c == '#' || c == '+' || c == ',' || c == '!' || c == '@')
            out += static_cast<char>(c);
        else if (c == 'W' || c == 'w' || c == 'P' || c == 'p' || c == 'T' || c == 't')
            out += static_cast<char>(std::toupper(c));
        else if (c == ' ' || c == '-' || c == '(' || c == ')' || c == '.' || c == '/')
            continue;
        else
            throw EModemError("Invalid character in dial string \"" + dialString + "\"");
    }
    // Modifiers alone dial nothing, so "W," or "+" is refused although each of their characters is
    // allowed.
    if (out.find_first_of("0123456789*#") == std::string::npos)
        throw EModemError("Nothing to dial in \"" + dialString + "\"");
    return out;
}

// The checks and the address translation come before the port is touched, so a bad request leaves
// it as it was. If Open throws, the phase is still Idle and Dial can be called again.
void TModem::Dial(const std::string& dialString) {
    if (!port_)
        throw EModemError("The modem has no port");
    if (phase_ != Phase::Idle)
        throw EModemError("A call is already in progress on " + selectedDevice_);
    const TModemInfo* info = FindModem(selectedDevice_);
    if (!info)
        throw EModemError("Modem \"" + selectedDevice_ + "\" is not configured");
    number_ = TranslateAddress(dialString);
    // A copy, so that changing the configuration during the call does not affect its redials.
    modem_ = *info;

    port_->setDeviceName(modem_.device);
    port_->setComNumber(modem_.comNumber);
    port_->setBaud(modem_.baud);
    port_->setDataBits(8);
    port_->setParity(TParity::None);
    port_->Open();
    lines_->setComPort(port_);
    // Needed for every call, because reaching CONNECT switched it off.
    lines_->setAutoEnable(true);
    lines_->Enable();
    firstStatus_ = true;
    attempt_ = 0;
    // Set before the event: a handler that cancels the call puts the phase back to Idle, and the
    // check below then starts no attempt.
    phase_ = Phase::Init;
    QPointer<TModem> self(this);
    Fire(OnTapiPortOpen);
    if (self && phase_ == Phase::Init)
        StartAttempt();
}

// Runs for the first try and for each redial. With an initialisation command, dialling waits for
// the OK handled in OnLine; without one the number is dialled at once and the answer time starts
// running.
void TModem::StartAttempt() {
    ++attempt_;
    port_->FlushInBuffer();
    try {
        if (modem_.initString.empty()) {
            phase_ = Phase::Dialing;
            Status(TapiState::Dialing, 0, attempt_);
            port_->PutString(modem_.dialCommand + number_ + "\r");
            timer_->start(modem_.answerSeconds * SecondMs());
        } else {
            phase_ = Phase::Init;
            port_->PutString(modem_.initString + "\r");
            timer_->start(CommandTimeoutMs());
        }
    } catch (const ECommError&) {
        AttemptFailed(TapiReason::ModemError);
    }
}

// Interprets one answer according to the phase. Lines that do not fit the phase are ignored and
// leave the timer running, so an unknown answer ends in the time-out at the latest.
void TModem::OnLine(const std::string& raw) {
    const std::size_t from = raw.find_first_not_of(" \r\n");
    if (from == std::string::npos)
        return;
    const std::size_t to = raw.find_last_not_of(" \r\n");
    // Upper case makes the comparisons independent of how the modem writes its answers.
    const std::string line = Upper(raw.substr(from, to - from + 1));
    if (StartsWith(line, "AT"))
        return; // the modem's echo of our command

    if (phase_ == Phase::Init) {
        if (line == "OK") {
            timer_->stop();
            phase_ = Phase::Dialing;
            Status(TapiState::Dialing, 0, attempt_);
            // A status handler may have cancelled the call; dialling now would start it again.
            if (phase_ != Phase::Dialing)
                return;
            try {
                port_->PutString(modem_.dialCommand + number_ + "\r");
                timer_->start(modem_.answerSeconds * SecondMs());
            } catch (const ECommError&) {
                AttemptFailed(TapiReason::ModemError);
            }
        } else if (line == "ERROR") {
            AttemptFailed(TapiReason::ModemError);
        }
        return;
    }
    if (phase_ != Phase::Dialing)
        return;
    if (line == "RINGING" || line == "RING") {
        Status(TapiState::Ringback);
    } else if (StartsWith(line, "CONNECT")) {
        // The answer time ends here, and line parsing is switched off because what arrives from
        // now on is the link's data, not modem answers.
        timer_->stop();
        phase_ = Phase::Connected;
        lines_->Disable();
        lines_->setAutoEnable(false);
        QPointer<TModem> self(this);
        Status(TapiState::Connected);
        if (!self || phase_ != Phase::Connected)
            return;
        // From here on the carrier is looked at once a second; the first look comes after a full
        // second.
        carrier_->start(SecondMs());
        Fire(OnTapiConnect);
    } else if (line == "BUSY") {
        // A busy line gives two statuses, Busy and then Disconnected, unless the first handler
        // already cancelled.
        Status(TapiState::Busy);
        if (phase_ == Phase::Dialing)
            AttemptFailed(TapiReason::Busy);
    } else if (line == "NO ANSWER" || line == "NO CARRIER") {
        AttemptFailed(TapiReason::NoAnswer);
    } else if (line == "NO DIALTONE" || line == "NO DIAL TONE") {
        AttemptFailed(TapiReason::NoDialtone);
    } else if (line == "ERROR" || line == "DELAYED" || line == "BLACKLISTED") {
        AttemptFailed(TapiReason::ModemError);
    }
}

// The same timer serves three waits, and the phase tells which one ran out: no OK from the modem,
// no connection in the answer time, or the end of the pause before a redial.
void TModem::OnTimer() {
    switch (phase_) {
    case Phase::Init:
        AttemptFailed(TapiReason::ModemError);
        break;
    case Phase::Dialing:
        try {
            port_->PutString("\r"); // any character stops the modem dialling
        } catch (const ECommError&) {
        }
        AttemptFailed(TapiReason::NoAnswer);
        break;
    case Phase::RetryWait:
        StartAttempt();
        break;
    default:
        break;
    }
}

// With three attempts allowed, failures 1 and 2 lead to RetryWait, and failure 3 goes to Idle and
// raises OnTapiFail. The port stays open in both cases; CancelCall closes it.
void TModem::AttemptFailed(int reason) {
    timer_->stop();
    QPointer<TModem> self(this);
    const bool last = attempt_ >= maxAttempts_;
    Status(TapiState::Disconnected, reason, attempt_, last);
    if (!self || (phase_ != Phase::Init && phase_ != Phase::Dialing))
        return; // the call was cancelled from the status event
    if (!last) {
        phase_ = Phase::RetryWait;
        // A retry wait of zero still goes through the event loop, so redials do not nest inside
        // one another.
        timer_->start(retryWait_ * SecondMs());
        return;
    }
    phase_ = Phase::Idle;
    lines_->Disable();
    Fire(OnTapiFail);
}

bool TModem::CancelCall() {
    timer_->stop();
    carrier_->stop();
    const bool wasConnected = phase_ == Phase::Connected;
    // Idle comes before the hang-up commands, so modem answers arriving while Wait runs the event
    // loop are ignored.
    phase_ = Phase::Idle;
    lines_->Disable();
    if (!port_ || !port_->isOpen())
        return false;
    QPointer<TModem> self(this);
    try {
        if (!wasConnected) {
            port_->PutString("\r"); // any character stops the modem dialling
        } else if (!port_->SetDTR(false)) {
            Wait(SecondMs());
            if (port_ && port_->isOpen())
                port_->PutString("+++");
            Wait(SecondMs());
            if (port_ && port_->isOpen())
                port_->PutString("ATH\r");
        }
    } catch (const ECommError&) {
    }
    if (!self)
        return true;
    if (logging_)
        history_.Write("Hang up");
    ClosePort();
    return true;
}

void TModem::CheckCarrier() {
    if (phase_ != Phase::Connected || !port_ || !port_->isOpen()) {
        carrier_->stop();
        return;
    }
    const TModemLines lines = port_->ModemStatus();
    // A port that cannot report modem lines counts as still connected, so its carrier loss is not
    // noticed here.
    if (!lines.supported || lines.dcd)
        return;
    carrier_->stop();
    // Unlike a failed attempt, a lost carrier closes the port itself and is not redialled.
    phase_ = Phase::Idle;
    QPointer<TModem> self(this);
    Status(TapiState::Disconnected, TapiReason::CarrierLost, 0, true);
    if (self)
        ClosePort();
}

void TModem::ClosePort() {
    if (port_)
        port_->Close();
    Fire(OnTapiPortClose);
}

void TModem::Status(int state, int param1, int param2, bool last) {
    const std::string text = StatusText(state, param1, param2);
    if (logging_)
        history_.Write(selectedDevice_ + ": " + text);
    // The flag is cleared before the handler runs, so a status raised from within it is not marked
    // as first again.
    const bool first = std::exchange(firstStatus_, false);
    CommGuard([&] {
        if (OnTapiStatus)
            OnTapiStatus(first, last, state, param1, param2);
    });
}

void TModem::Fire(const std::function<void()>& event) {
    CommGuard([&] {
        if (event)
            event();
    });
}

std::string TModem::StatusText(int state, int param1, int param2) {
    switch (state) {
    case TapiState::Idle:
        return "Idle";
    case TapiState::Dialtone:
        return "Dial tone";
    case TapiState::Dialing:
        // Attempt 1 reads "Dialing", attempt 2 "Dialing, attempt 2".
        return param2 > 1 ? "Dialing, attempt " + std::to_string(param2) : std::string("Dialing");
    case TapiState::Ringback:
        return "Ringing";
    case TapiState::Busy:
        return "Line busy";
    case TapiState::Connected:
        return "Connected";
    case TapiState::Proceeding:
        return "Proceeding";
    case TapiState::Disconnected:
        switch (param1) {
        case TapiReason::Busy:
            return "Disconnected: line busy";
        case TapiReason::NoAnswer:
            return "Disconnected: no answer";
        case TapiReason::NoDialtone:
            return "Disconnected: no dial tone";
        case TapiReason::ModemError:
            return "Disconnected: modem error";
        case TapiReason::CarrierLost:
            return "Disconnected: carrier lost";
        default:
            return "Disconnected";
        }
    default:
        return "Call state " + std::to_string(state);
    }
}

} // namespace ecr
