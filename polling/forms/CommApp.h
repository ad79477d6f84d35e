#pragma once
#include "platform/comm/LinkTimer.h"
#include "polling/CommLog.h"
#include "polling/PollSession.h"
#include "polling/ProgressLines.h"
#include "polling/forms/SlotWindowPainter.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace ecr {

class TComPort;
class TModem;
class tActn;
class tMachine;

// Times of the window, in milliseconds; tests shorten them.
struct TCommunicateTimes {
    int noActivity = 60000; // the watchdog's period
    int noActivityAfterCancel = 5000;
    int secondStage = 30000; // from "No Activity. Closing" to the second stage
    int switchWait = 1500;   // between the line switch's two strings
    int connectWait = 2000;  // from the modem's connect to the link
    int cancelAllWait = 2000;
    int closingWait = 2000; // each of the watchdog's two waits
    int lightMs = 120;      // how long TXD, RXD and ERROR stay lit
    int paintMs = 250;      // a place's paints and a memo's batches at most this often
};
TCommunicateTimes& CommunicateTimes();

// The modem devices that sessions of this program have open, shared by all windows.
std::set<std::string>& TapiDevicesInUse();

// The "Communicate" window of one poll session. It owns the session's line (a
// serial port opened directly or through a modem), the optional line switch and
// the model's link module; shows the progress lines and the line's lights; offers
// "Cancel", "Cancel All" and "Print"; watches for a session that makes no progress;
// and writes the session's row of the communication log.
class TfrmCommunicate : public TSlotWindow, public TProgressLines {
public:
    // Reads the line's modem lines into the CTS, DSR and DCD lights (the shared tick calls it).
    void UpdateModemLights();
    // Turns off the flashed lights whose time has run since their last flash
    // (the shared tick calls it); true while one is still lit by a flash.
    bool TurnOffFlashedLights();
    TfrmCommunicate(QObject* session, uint8_t commType, tMachine& machine, int slot, QObject* comCtrl,
                    const std::string& logCommType = {});
    ~TfrmCommunicate() override;

    // A slot's window serves each session of the slot in turn: Recycle, once its
    // session has gone, closes what is left of the line and link and empties the
    // window; Reuse takes the next session as the constructor takes the first.
    void Recycle();
    void Reuse(QObject* session, uint8_t commType, tMachine& machine, int slot, QObject* comCtrl,
               const std::string& logCommType = {});
    // Serving a session (from its start to Recycle).
    bool InUse() const { return inUse_; }

    // Opens the line: "Direct to COM" and a number opens that serial port and
    // starts the link; any other name is a modem that dials `dialStr` (the link
    // starts when it connects). EAlreadyOpen when the modem is in use by another
    // session; ENoCommModule when the model has no link; the line's errors.
    void OpenLink(const std::string& portName, const std::string& dialStr);
    // Line switch, link module and log-on.
    void StartLink();
    // Hands an action to the link; a lost direct line is opened again first, and
    // when it cannot be the transfer fails at once.
    void DoActn(tActn& action);
    // The direct line's device is gone: a progress line says so and the transfer fails.
    void LineLost();
    // Completes the log row with the message's result (and the reason of a
    // failed session) and closes the line.
    void CloseLink(int message, const std::string& reason = {});
    // The last progress line that is not empty.
    std::string LastLine() const;

    // A line: the time, a blank and the text; an empty line after it when asked.
    void AddStatusLine(const std::string& text, bool emptyLine = false);
    // Appends to the last progress line.
    void ShowStatusMsg(const std::string& text);

    // TProgressLines: the progress memo as the link sees it.
    int Count() const override;
    std::string Line(int index) const override;
    void Add(const std::string& line) override;
    void AppendToLast(const std::string& text) override;
    std::vector<std::string> Lines() const { return lines_.Lines(); }

    // Buttons and timers.
    void SetButtons(bool enabled); // "Cancel" and "Cancel All"
    void btnCancelClick();
    void btnCancelAllClick();
    void btPrintClick();
    void BusyTimerTimer();
    void NoActivityTimerTimer();
    void NoActivityTimerTimer2();
    void ApdComPort1TriggerLineError(int code, bool lineBreak);

    TdmCommBase* Link() const { return link_; }
    TComPort* ComPort() const { return ApdComPort1; }
    TModem* Modem() const { return ApdTapiDevice1; }
    const std::string& PortName() const { return portName_; }
    const TCommLogRow& LogRow() const { return log_; }
    bool Direct() const { return direct_; }
    // A signal light's colour: off, lit (yellow), or lit "ERROR" (red).
    static QColor LightOffColor() { return QColor(64, 64, 64); }
    QColor LightColor(const char* name) const;

    // The progress memo ("mmoProgress"), built when the window first paints
    // uncovered or is asked for it: the windows of sessions started together
    // mostly lie under another one from their show to their hide, and the memo
    // is the most of a window's build and of its widgets.
    QPlainTextEdit* Memo();
    bool HasMemo() const { return mmoProgress_ != nullptr; }
    QPushButton* btnCancel;
    QPushButton* btnCancelAll;
    QPushButton* btPrint;
    QTimer* BusyTimer;
    // The no-activity watchdog: a line timer, so that the watchdogs of all windows share one
    // Qt timer instead of lengthening every other timer's start in the program's timer list.
    TLinkTimer* NoActivityTimer;

protected:
    void closeEvent(QCloseEvent* e) override;
    // Its place's paints at most every paintMs: a busy session changes its memo
    // and lights many times a second, sessions raise their windows over one
    // another, and 128 windows painting each change would hold the one thread
    // the sessions run on.
    int PaintInterval() const override;
    // The memo is built at the window's first paint.
    void Seen() override;
    // The memo takes the lines that came while it was covered.
    void CatchUp() override;

private:
    void Begin(const std::string& logCommType);
    void ShutDown();
    // A wait of the current session: dropped when the window serves another one meanwhile.
    void After(int ms, std::function<void()> then);
    void FormCreate(const std::string& logCommType);
    void OpenDirect(const std::string& portName);
    void OpenModem(const std::string& portName, const std::string& dialStr);
    void LogOn();
    void SendSwitch(const std::string& first, const std::string& second);
    void Post(int message);
    bool CloseSessionDialogs();
    void CloseForegroundSessionWindow();
    struct TLight;
    TLight* FindLight(const char* name);
    void Light(const char* name, bool on);
    void Flash(const char* name);
    void TapiStatus(bool first, int state, int param1, int param2);
    void TapiPortOpen();
    void TapiPortClose();
    void TapiConnect();
    void TapiFail();
    void ReleaseDevice();

    QPointer<QObject> session_;
    QPointer<QObject> comCtrl_;
    int slot_ = 0;
    uint8_t commType_ = 0;
    tMachine* machine_;  // the session's; the link works on it
    int generation_ = 0; // raised for each session the window serves
    bool inUse_ = false;
    TProgressLineList lines_;
    TCommLogRow log_;

    TComPort* ApdComPort1 = nullptr;
    TModem* ApdTapiDevice1 = nullptr;
    TdmCommBase* link_ = nullptr;
    std::string portName_;
    bool direct_ = false;
    bool deviceHeld_ = false; // the modem name is in the devices-in-use list
    bool monitoring_ = false;
    bool closing_ = false; // CloseLink or destruction under way
    bool linkClosed_ = false;
    bool lineLost_ = false; // the direct line's device went away

    std::string tapiText_;
    int lastStatusKind_ = 0;
    bool failureReported_ = false;
    bool firstStatusSeen_ = false;

    std::string watchLine_ = "variable is initialized";
    int watchCount_ = 0;
    bool secondStage_ = false;
    void FlushMemo();
    QWidget* memoPlace_ = nullptr; // where the memo lies, built or not
    QPlainTextEdit* mmoProgress_ = nullptr;
    QTimer* memoTimer_ = nullptr;
    // The memo holds the first memoLine_ lines, the last of them as far as
    // memoChars_ characters: the rest is converted and laid out at the next flush.
    int memoLine_ = 0;
    size_t memoChars_ = 0;
    struct TLight {
        const char* name;
        bool lit;
        bool flashed; // lit by a flash, to go out lightMs after the last one
        QElapsedTimer lastFlash;
    };
    std::array<TLight, 6> lights_{};
    QWidget* pnlStatus_ = nullptr; // the lights' panel
    bool flashing_ = false;        // a light lit by a flash: the window is on the shared tick
    TLinkShots waits_{this};       // the timers of After
};

// Creates the windows of the poll sessions (installed by RegisterPollingForms).
void InstallCommunicateWindow();

} // namespace ecr
