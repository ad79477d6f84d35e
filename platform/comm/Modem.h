#pragma once
#include "platform/comm/ComPort.h"
#include "platform/comm/LineLog.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace ecr {

class TDataPacket;

// Call states reported through OnTapiStatus (the telephony call-state values).
namespace TapiState {
constexpr int Idle = 1;
constexpr int Dialtone = 8;
constexpr int Dialing = 16;
constexpr int Ringback = 32;
constexpr int Busy = 64;
constexpr int Connected = 256;
constexpr int Proceeding = 512;
constexpr int Disconnected = 16384;
} // namespace TapiState

// Why a call ended (first parameter of a Disconnected status).
namespace TapiReason {
constexpr int Normal = 1;
constexpr int Busy = 4;
constexpr int NoAnswer = 8;
constexpr int NoDialtone = 16;
constexpr int ModemError = 32;
constexpr int CarrierLost = 64;
} // namespace TapiReason

// A configured modem: a name the operator chooses (the machine's port text), the serial
// device it sits on, the rate for its commands and its initialisation command.
struct TModemInfo {
    std::string name;
    std::string device; // a device path, or empty to use comNumber
    int comNumber = 0;  // COM<n> through the port table
    int baud = 9600;
    std::string initString = "ATZ";
    std::string dialCommand = "ATDT";
    int answerSeconds = 60; // from dialling to CONNECT
};

// An AT-command modem on a serial port standing in for the telephony device: Dial opens
// the port on the selected modem's device, initialises the modem and dials, redialling
// after the retry wait up to the maximum attempts; the call's progress comes as status
// events, the outcome as connect or fail. After CONNECT the port carries the link's data;
// CancelCall hangs up and closes the port.
class TModem : public QObject {
    Q_OBJECT
public:
    explicit TModem(QObject* parent = nullptr);
    ~TModem() override;

    // The configured modems of the program.
    static void SetModems(std::vector<TModemInfo> modems);
    static const std::vector<TModemInfo>& Modems();
    static const TModemInfo* FindModem(const std::string& name);

    // The port the modem is on (not owned). A connected call whose port is lost ends as a
    // lost carrier; a call in progress fails.
    void setComPort(TComPort* port);
    TComPort* comPort() const { return port_; }
    void setSelectedDevice(const std::string& name) { selectedDevice_ = name; }
    const std::string& selectedDevice() const { return selectedDevice_; }
    void setMaxAttempts(int attempts) { maxAttempts_ = attempts > 0 ? attempts : 1; }
    int maxAttempts() const { return maxAttempts_; }
    void setRetryWait(int seconds) { retryWait_ = seconds > 0 ? seconds : 0; }
    int retryWait() const { return retryWait_; }

    // The call history ("APROTAPI.HIS"): one line per status, written when switched on.
    void setLogging(bool on) { logging_ = on; }
    bool logging() const { return logging_; }
    void setHistoryName(const std::filesystem::path& name) { history_.setFileName(name); }
    const std::filesystem::path& historyName() const { return history_.fileName(); }

    // The dial string as the modem dials it: digits, "*", "#", "+", "," and the dial
    // modifiers W, P, T, "!" and "@" kept; blanks, "-", "(", ")", "." and "/" dropped.
    // Anything else - which could smuggle further commands to the modem - or nothing left
    // to dial raises EModemError.
    static std::string TranslateAddress(const std::string& dialString);

    // Starts a call (EModemError for an unknown modem or dial string; the port's errors
    // when it cannot open). The outcome arrives through the events.
    void Dial(const std::string& dialString);
    // Hangs up and closes the port; false when there was nothing to hang up. A connected
    // line without modem lines (no DTR to drop) is hung up with the escape sequence: a
    // guard second of silence, "+++", another guard second, then "ATH".
    bool CancelCall();
    bool connected() const { return phase_ == Phase::Connected; }
    bool calling() const { return phase_ != Phase::Idle && phase_ != Phase::Connected; }
    int attempt() const { return attempt_; }

    // Display text of a status.
    static std::string StatusText(int state, int param1, int param2);

    // Events (guarded).
    std::function<void()> OnTapiPortOpen;
    std::function<void()> OnTapiPortClose;
    std::function<void()> OnTapiConnect;
    std::function<void()> OnTapiFail;
    std::function<void(bool first, bool last, int state, int param1, int param2)> OnTapiStatus;

    // Length of a second for the waits (retry wait, answer and command time-outs);
    // tests shorten it.
    static void SetSecondMs(int ms);
    static int SecondMs();

private:
    enum class Phase { Idle, Init, Dialing, RetryWait, Connected };

    void StartAttempt();
    void OnLine(const std::string& line);
    void OnTimer();
    void AttemptFailed(int reason);
    void Status(int state, int param1 = 0, int param2 = 0, bool last = false);
    void Fire(const std::function<void()>& event);
    void ClosePort();
    void CheckCarrier();
    void PortLost();
    void Wait(int ms);

    QPointer<TComPort> port_;
    QMetaObject::Connection lostConnection_;
    std::unique_ptr<TDataPacket> lines_;
    QTimer* timer_;
    QTimer* carrier_;
    std::string selectedDevice_;
    int maxAttempts_ = 1;
    int retryWait_ = 0;
    bool logging_ = false;
    TLineLog history_;

    TModemInfo modem_;
    std::string number_;
    Phase phase_ = Phase::Idle;
    int attempt_ = 0;
    bool firstStatus_ = true;
};

} // namespace ecr
