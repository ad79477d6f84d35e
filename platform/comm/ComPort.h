#pragma once
#include "platform/comm/LineLog.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QSerialPort;

namespace ecr {

class TDataPacket;

enum class TParity { None, Odd, Even, Mark, Space };

// Codes of the line-error event. A break is reported with code 0 and the break flag.
namespace LineError {
constexpr int Undefined = 0;
constexpr int BufferOverrun = 1; // the driver's receive buffer overflowed
constexpr int UartOverrun = 2;   // the UART's receive register was overwritten
constexpr int Parity = 3;
constexpr int Framing = 4;
constexpr int CtsTimeout = 5;
constexpr int DsrTimeout = 6;
constexpr int RlsdTimeout = 7;
constexpr int XmitQueueFull = 8;
} // namespace LineError

// The modem lines as last read. `supported` is false on devices without them
// (pseudo-terminals, closed ports); the signals then read as off.
struct TModemLines {
    bool supported = false;
    bool cts = false;
    bool dsr = false;
    bool dcd = false;
    bool ri = false;
};

// A serial port: the device ("COM<n>" through a configurable table, or a device path
// given directly), the line settings, string output, buffered input, the modem lines,
// line-error events, a line log of the bytes in and out and a trace of them.
//
// Incoming bytes go to the input buffer and, in order and as if one at a time, to every
// enabled data packet bound to the port (a run of bytes that ends no packet goes round them
// together); a packet's event runs before the next byte is looked at,
// so what its handler enables or disables applies to the bytes that follow. Handlers may
// let messages run (nested event loops): bytes that arrive meanwhile are handled there, in
// order. All events run in the thread that owns the port, guarded (CommGuard.h).
//
// The line settings read back as requested: a pseudo-terminal keeps 8 data bits and no
// parity whatever is set.
class TComPort : public QObject {
    Q_OBJECT
public:
    explicit TComPort(QObject* parent = nullptr);
    ~TComPort() override;

    // --- the device ---------------------------------------------------------
    // "COM<n>": the device comes from the port table (ComDevice). 0 = none.
    void setComNumber(int number);
    int comNumber() const { return comNumber_; }
    // A device path given directly ("/dev/ttyUSB0", a pseudo-terminal); it takes
    // precedence over the port number. Empty to use the port number.
    void setDeviceName(const std::string& path) { deviceName_ = path; }
    const std::string& deviceName() const { return deviceName_; }
    // The device that Open uses; empty when neither a path nor a number is set.
    std::string DevicePath() const;

    // The port table: COM<n> maps to the device set here for this run, else to the
    // environment variable ECRPOLL_COM<n> (tests), else to the operator's stored choice
    // (SetStoredComDevices, from "comports.cfg"), else to /dev/ttyS<n-1>.
    static void SetComDevice(int number, const std::string& path);
    static void ResetComDevices();
    static std::string ComDevice(int number);
    static void SetStoredComDevices(const std::map<int, std::string>& devices);
    static const std::map<int, std::string>& StoredComDevices();
    // Whether COM<n> is named by this run's table, the environment or a stored choice.
    static bool IsComNamed(int number);

    // Why `path` cannot be opened, in words for the operator ("" when it can be, as far
    // as can be seen without opening it): not present, or no permission (naming the
    // device's group, "dialout", that the user must join).
    static std::string AccessProblem(const std::string& path);
    // The words for a permission refusal of `path`.
    static std::string PermissionText(const std::string& path);
    // "Cannot open <path>: " and what happened, for an open that failed (Qt's error a
    // permission one or not, and its text): the device not present or gone (a
    // pseudo-terminal whose far end closed), in use by another line, or no permission.
    static std::string OpenFailureText(const std::string& path, bool permissionError, const std::string& why);

    // --- line settings (applied at once when open) ---------------------------
    void setBaud(int baud);
    int baud() const { return baud_; }
    void setDataBits(int bits); // 5 to 8
    int dataBits() const { return dataBits_; }
    void setParity(TParity parity);
    TParity parity() const { return parity_; }
    void setStopBits(int bits); // 1 or 2
    int stopBits() const { return stopBits_; }
    void setHWFlowRts(bool on); // RTS/CTS hardware flow control
    bool hwFlowRts() const { return hwFlowRts_; }
    // While a hold is in force (TSettingsHold) settings changed on the open port wait;
    // when the last hold ends they go to the device together, each one only when it is
    // not what the device has: a setting changed and changed back changes nothing there.
    void HoldSettings();
    void ReleaseSettings();
    // Capacity of the input buffer; when readers leave it full the oldest bytes go.
    void setInSize(std::size_t bytes) { inSize_ = bytes ? bytes : 1; }
    std::size_t inSize() const { return inSize_; }

    // --- opening -------------------------------------------------------------
    void Open(); // EOpenFailed, EBadSetting
    void Close();
    void setOpen(bool open) { open ? Open() : Close(); }
    bool isOpen() const;

    // --- output --------------------------------------------------------------
    // EPortNotOpen when closed, EWriteFailed when the device refuses the bytes.
    void PutString(const std::string& bytes);
    void PutChar(char c) { PutString(std::string(1, c)); }
    std::size_t OutBuffUsed() const;
    void FlushOutBuffer();

    // --- input buffer --------------------------------------------------------
    std::size_t InBuffUsed() const { return inBuf_.size(); }
    bool CharReady() const { return !inBuf_.empty(); }
    char GetChar();                          // ECommError when the buffer is empty
    std::string GetBlock(std::size_t count); // up to count bytes, oldest first
    // Drops buffered input, input the device still holds, and what packets had
    // collected so far.
    void FlushInBuffer();

    // --- modem lines -----------------------------------------------------------
    TModemLines ModemStatus() const;
    bool CTS() const { return ModemStatus().cts; }
    bool DSR() const { return ModemStatus().dsr; }
    bool DCD() const { return ModemStatus().dcd; }
    // Raises or drops DTR (a modem hangs up on a drop). Ignored where the device has no
    // modem lines; false then.
    bool SetDTR(bool on);

    // --- line log and trace ----------------------------------------------------
    // The line log: timestamped lines of the bytes in and out in hexadecimal, line
    // errors and the caller's texts. The trace: the same traffic as text with control
    // characters by name. Relative names are taken from the current folder, as
    // "APRO.LOG" and "APRO.TRC" are by default. Written only while the port is open.
    void setLogging(bool on) { logging_ = on; }
    bool logging() const { return logging_; }
    void setLogName(const std::filesystem::path& name) { log_.setFileName(name); }
    const std::filesystem::path& logName() const { return log_.fileName(); }
    void setLogSize(std::uintmax_t bytes) { log_.setMaxSize(bytes); }
    std::uintmax_t logSize() const { return log_.maxSize(); }
    void setTracing(bool on) { tracing_ = on; }
    bool tracing() const { return tracing_; }
    void setTraceName(const std::filesystem::path& name) { trace_.setFileName(name); }
    const std::filesystem::path& traceName() const { return trace_.fileName(); }
    void setTraceSize(std::uintmax_t bytes) { trace_.setMaxSize(bytes); }
    std::uintmax_t traceSize() const { return trace_.maxSize(); }
    static constexpr std::uintmax_t kDefaultLogSize = 65500; // bytes; 0 = no limit
    // The log and trace lines of this long are written together (see TLineLog).
    static constexpr std::chrono::milliseconds kLogHoldTime{100};
    // Writes a text line into the line log (when open and logging).
    void AddStringToLog(const std::string& text);

    // --- events ----------------------------------------------------------------
    // Bytes arrived (after the packets have seen them); the count of new bytes.
    std::function<void(std::size_t count)> OnTriggerAvail;
    // A line error (LineError codes), or a break (code 0, lineBreak true).
    std::function<void(int code, bool lineBreak)> OnTriggerLineError;

    // Reports a line error through the event, in order with the received bytes. The
    // port calls it for what the driver counts (where the device counts errors); callers
    // may report errors found elsewhere.
    void ReportLineError(int code, bool lineBreak);

    // Bytes as text for the trace: printable characters as they are, control
    // characters by name ("<STX>"), others in hexadecimal ("<8A>").
    static std::string TraceText(const std::string& bytes);
    // Bytes as upper-case hexadecimal pairs separated by blanks.
    static std::string HexText(const std::string& bytes);

signals:
    // For status lights and monitors.
    void portOpened();
    void portClosed();
    void dataSent(int bytes);
    void dataReceived(int bytes);
    void lineErrorOccurred(int code, bool lineBreak);
    // The device failed for good (a USB adapter pulled, the far end of a pseudo-terminal
    // closed): the port has closed itself. Emitted once per loss, after the line error.
    void deviceLost();

private:
    friend class TDataPacket;
    struct Item {
        std::string bytes; // received bytes still to show the packets
        std::size_t pos = 0;
        std::function<void()> event; // or an event to run
    };

    void Attach(TDataPacket* packet);
    void Detach(TDataPacket* packet);
    void Dispatch();
    void OnReadyRead();
    void OnSerialError(int error);
    enum class Setting { Baud, DataBits, Parity, StopBits, Flow };
    // Hands the settings to the open device (each one a change of its line settings).
    void ApplySettings(std::initializer_list<Setting> which = {Setting::Baud, Setting::DataBits,
                                                               Setting::Parity, Setting::StopBits,
                                                               Setting::Flow});
    bool PushSetting(Setting which);
    bool DeviceHas(Setting which) const;
    int Requested(Setting which) const; // the value asked for, as a number
    void DrainOutput();
    void CheckErrorCounters();
    void WriteLog(const std::string& text);
    void WriteTrace(const std::string& text);
    void PushEvent(std::function<void()> event);
    class TPendingInput;
    static TPendingInput& PendingInput();

    std::unique_ptr<QSerialPort> serial_;
    int comNumber_ = 0;
    std::string deviceName_;
    int baud_ = 9600;
    int dataBits_ = 8;
    TParity parity_ = TParity::None;
    int stopBits_ = 1;
    bool hwFlowRts_ = false;
    std::size_t inSize_ = 4096;
    int settingsHeld_ = 0;
    std::array<int, 5> refused_{-1, -1, -1, -1, -1}; // by Setting: a value the open device refused
    mutable bool noModemLines_ = false;              // the open device has none

    std::string inBuf_;
    std::deque<Item> queue_;
    bool dispatchPosted_ = false;
    std::string writeError_; // set when the device reports a write error during output
    std::vector<QPointer<TDataPacket>> packets_;

    bool logging_ = false;
    bool tracing_ = false;
    TLineLog log_;
    TLineLog trace_;

    struct Counters {
        bool valid = false;
        int frame = 0, overrun = 0, parity = 0, brk = 0, bufOverrun = 0;
    } counters_;
};

// Holds the port's line settings for a scope (TComPort::HoldSettings).
class TSettingsHold {
public:
    explicit TSettingsHold(TComPort* port) : port_(port) {
        if (port_)
            port_->HoldSettings();
    }
    ~TSettingsHold() {
        if (port_)
            port_->ReleaseSettings();
    }
    TSettingsHold(const TSettingsHold&) = delete;
    TSettingsHold& operator=(const TSettingsHold&) = delete;

private:
    QPointer<TComPort> port_;
};

// Sizes the program's table of open files for `lines` lines open at once (a device each,
// beside the tables and logs of their sessions), within the limit of open files. Called at
// start-up while the program has one thread: the kernel grows the table of a program with
// several threads only after a wait for them all (an RCU grace period, milliseconds), which
// would otherwise come in the middle of the sessions' starts as their lines open.
void ReserveLineDescriptors(int lines);

} // namespace ecr
