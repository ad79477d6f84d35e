#include "platform/comm/ComPort.h"

#include "platform/comm/CommErrors.h"
#include "platform/comm/CommGuard.h"
#include "platform/comm/DataPacket.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QThread>

#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>

namespace ecr {

namespace {

std::map<int, std::string>& ComTable() {
    static std::map<int, std::string> table;
    return table;
}

std::map<int, std::string>& StoredTable() {
    static std::map<int, std::string> table;
    return table;
}

std::string EnvComDevice(int number) {
    const std::string var = "ECRPOLL_COM" + std::to_string(number);
    const char* env = std::getenv(var.c_str());
    return env ? std::string(env) : std::string();
}

// The group that owns the device file, which a user joins to open it.
std::string DeviceGroup(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode))
        if (const struct group* g = ::getgrgid(st.st_gid);
            g && g->gr_name && std::string(g->gr_name) != "root")
            return g->gr_name;
    return "dialout";
}

QSerialPort::Parity ToQt(TParity p) {
    switch (p) {
    case TParity::Odd:
        return QSerialPort::OddParity;
    case TParity::Even:
        return QSerialPort::EvenParity;
    case TParity::Mark:
        return QSerialPort::MarkParity;
    case TParity::Space:
        return QSerialPort::SpaceParity;
    case TParity::None:
        break;
    }
    return QSerialPort::NoParity;
}

const char* const kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                       "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                       "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                       "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

const char kHex[] = "0123456789ABCDEF";

} // namespace

TComPort::TComPort(QObject* parent) : QObject(parent), serial_(std::make_unique<QSerialPort>()) {
    log_.setFileName("APRO.LOG");
    trace_.setFileName("APRO.TRC");
    log_.setMaxSize(kDefaultLogSize);
    trace_.setMaxSize(kDefaultLogSize);
    log_.setHoldTime(kLogHoldTime);
    trace_.setHoldTime(kLogHoldTime);
    connect(serial_.get(), &QSerialPort::readyRead, this, [this] { OnReadyRead(); });
    connect(serial_.get(), &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { OnSerialError(static_cast<int>(e)); });
}

TComPort::~TComPort() {
    for (auto& p : packets_)
        if (p)
            p->port_ = nullptr;
    if (serial_->isOpen())
        serial_->close();
}

// --- device ----------------------------------------------------------------------

void TComPort::setComNumber(int number) {
    if (number < 0)
        throw EBadSetting("Invalid port number " + std::to_string(number));
    comNumber_ = number;
}

std::string TComPort::DevicePath() const {
    if (!deviceName_.empty())
        return deviceName_;
    return comNumber_ > 0 ? ComDevice(comNumber_) : std::string();
}

void TComPort::SetComDevice(int number, const std::string& path) {
    if (path.empty())
        ComTable().erase(number);
    else
        ComTable()[number] = path;
}

void TComPort::ResetComDevices() {
    ComTable().clear();
}

std::string TComPort::ComDevice(int number) {
    if (number <= 0)
        return {};
    if (auto it = ComTable().find(number); it != ComTable().end())
        return it->second;
    if (std::string env = EnvComDevice(number); !env.empty())
        return env;
    if (auto it = StoredTable().find(number); it != StoredTable().end())
        return it->second;
    return "/dev/ttyS" + std::to_string(number - 1);
}

void TComPort::SetStoredComDevices(const std::map<int, std::string>& devices) {
    StoredTable() = devices;
    // A stored choice replaces what this run had numbered on its own.
    for (const auto& [n, path] : devices)
        ComTable().erase(n);
}

const std::map<int, std::string>& TComPort::StoredComDevices() {
    return StoredTable();
}

bool TComPort::IsComNamed(int number) {
    return ComTable().count(number) || !EnvComDevice(number).empty() || StoredTable().count(number);
}

std::string TComPort::PermissionText(const std::string& path) {
    const std::string group = DeviceGroup(path);
    return "You may not open " + path + ": your user is not in the group \"" + group +
           "\". Add it (sudo usermod -aG " + group + " $USER), then log out and in again.";
}

// Qt says "permission" for a device another line holds (its lock) and "No such file"
// for one unplugged: the words name what happened instead, so that the operator does
// not look for a group when a device has merely gone.
std::string TComPort::OpenFailureText(const std::string& path, bool permissionError, const std::string& why) {
    const std::string cannot = "Cannot open " + path + ": ";
    const bool pseudo = path.rfind("/dev/pts/", 0) == 0;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return cannot + (pseudo ? "the pseudo-terminal has gone (its far end closed)"
                                : "the device is not present (unplugged or switched off)");
    if (::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES)
        return pseudo ? cannot + "the pseudo-terminal it was has gone; the number now belongs to another user"
                      : PermissionText(path);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == EIO || e == ENXIO || e == ENODEV || e == ENOENT)
            return cannot + "the device has gone (unplugged, or its far end closed)";
        return cannot + why;
    }
    ::close(fd);
    if (permissionError)
        return cannot + "the device is in use by another line of this program or by another program";
    return cannot + why;
}

std::string TComPort::AccessProblem(const std::string& path) {
    if (path.empty())
        return "No serial device chosen";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return "The device " + path + " is not present.";
    if (::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES)
        return PermissionText(path);
    return {};
}

// --- settings --------------------------------------------------------------------

// A setting changed on the open port goes to the device alone; one set to the value it
// has changes nothing on the line.
void TComPort::setBaud(int baud) {
    if (baud <= 0)
        throw EBadSetting("Invalid baud rate " + std::to_string(baud));
    if (std::exchange(baud_, baud) != baud && isOpen() && settingsHeld_ == 0)
        ApplySettings({Setting::Baud});
}

void TComPort::setDataBits(int bits) {
    if (bits < 5 || bits > 8)
        throw EBadSetting("Invalid data bits " + std::to_string(bits));
    if (std::exchange(dataBits_, bits) != bits && isOpen() && settingsHeld_ == 0)
        ApplySettings({Setting::DataBits});
}

void TComPort::setParity(TParity parity) {
    if (std::exchange(parity_, parity) != parity && isOpen() && settingsHeld_ == 0)
        ApplySettings({Setting::Parity});
}

void TComPort::setStopBits(int bits) {
    if (bits != 1 && bits != 2)
        throw EBadSetting("Invalid stop bits " + std::to_string(bits));
    if (std::exchange(stopBits_, bits) != bits && isOpen() && settingsHeld_ == 0)
        ApplySettings({Setting::StopBits});
}

void TComPort::setHWFlowRts(bool on) {
    if (std::exchange(hwFlowRts_, on) != on && isOpen() && settingsHeld_ == 0)
        ApplySettings({Setting::Flow});
}

bool TComPort::DeviceHas(Setting which) const {
    // The serial port keeps the values it last handed to the device (its open hands them
    // over again).
    switch (which) {
    case Setting::Baud:
        return serial_->baudRate() == baud_;
    case Setting::DataBits:
        return serial_->dataBits() == static_cast<QSerialPort::DataBits>(dataBits_);
    case Setting::Parity:
        return serial_->parity() == ToQt(parity_);
    case Setting::StopBits:
        return serial_->stopBits() == (stopBits_ == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    case Setting::Flow:
        return serial_->flowControl() ==
               (hwFlowRts_ ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
    }
    return false;
}

void TComPort::HoldSettings() {
    ++settingsHeld_;
}

void TComPort::ReleaseSettings() {
    if (settingsHeld_ > 0 && --settingsHeld_ == 0 && isOpen())
        ApplySettings();
}

bool TComPort::PushSetting(Setting which) {
    switch (which) {
    case Setting::Baud:
        return serial_->setBaudRate(baud_);
    case Setting::DataBits:
        return serial_->setDataBits(static_cast<QSerialPort::DataBits>(dataBits_));
    case Setting::Parity:
        return serial_->setParity(ToQt(parity_));
    case Setting::StopBits:
        return serial_->setStopBits(stopBits_ == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    case Setting::Flow:
        return serial_->setFlowControl(hwFlowRts_ ? QSerialPort::HardwareControl
                                                  : QSerialPort::NoFlowControl);
    }
    return false;
}

void TComPort::ApplySettings(std::initializer_list<Setting> which) {
    Setting changed[5];
    std::size_t count = 0;
    for (Setting s : which)
        if (!DeviceHas(s) && refused_[static_cast<int>(s)] != Requested(s))
            changed[count++] = s;
    if (count == 0)
        return;
    // Bytes already handed over go out with the settings they were written under.
    DrainOutput();
    // A device may refuse a setting it cannot keep (a pseudo-terminal keeps 8N1); the
    // requested values stay readable and the refusal is traced, not raised. A value the
    // device refused is not asked of it again while it stays open.
    bool ok = true;
    for (std::size_t i = 0; i < count; ++i)
        if (!PushSetting(changed[i])) {
            refused_[static_cast<int>(changed[i])] = Requested(changed[i]);
            ok = false;
        }
    if (!ok) {
        WriteLog("Settings not all accepted by the device");
        serial_->clearError();
    }
}

int TComPort::Requested(Setting which) const {
    switch (which) {
    case Setting::Baud:
        return baud_;
    case Setting::DataBits:
        return dataBits_;
    case Setting::Parity:
        return static_cast<int>(parity_);
    case Setting::StopBits:
        return stopBits_;
    case Setting::Flow:
        return hwFlowRts_ ? 1 : 0;
    }
    return -1;
}

void TComPort::DrainOutput() {
    if (!serial_->isOpen())
        return;
    // Time the pending bytes need at the current rate, plus a margin; never wait longer.
    const auto pending = [this] {
        int queued = 0;
        if (::ioctl(static_cast<int>(serial_->handle()), TIOCOUTQ, &queued) != 0)
            queued = 0;
        return static_cast<qint64>(queued) + serial_->bytesToWrite();
    };
    qint64 bytes = pending();
    if (bytes == 0)
        return;
    QDeadlineTimer deadline(200 + bytes * 11 * 1000 / std::max(baud_, 1));
    while (serial_->bytesToWrite() > 0 && !deadline.hasExpired())
        serial_->waitForBytesWritten(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
    while (pending() > 0 && !deadline.hasExpired())
        QThread::msleep(1);
}

// --- opening ---------------------------------------------------------------------

bool TComPort::isOpen() const {
    return serial_->isOpen();
}

void TComPort::Open() {
    if (isOpen())
        return;
    const std::string path = DevicePath();
    if (path.empty())
        throw EOpenFailed("No serial device chosen");
    serial_->setPortName(QString::fromStdString(path));
    if (!serial_->open(QIODevice::ReadWrite)) {
        const bool permission = serial_->error() == QSerialPort::PermissionError;
        const std::string why = serial_->errorString().toStdString();
        serial_->clearError();
        throw EOpenFailed(OpenFailureText(path, permission, why));
    }
    inBuf_.clear();
    queue_.clear();
    counters_ = {};
    refused_.fill(-1); // a device opened again is asked again
    noModemLines_ = false;
    ApplySettings();
    CheckErrorCounters(); // the baseline of the device's error counts
    WriteLog("Open " + path);
    emit portOpened();
}

void TComPort::Close() {
    if (!isOpen())
        return;
    WriteLog("Close");
    log_.Flush(); // the session's lines are all in the files once the line is closed
    trace_.Flush();
    serial_->close();
    serial_->clearError();
    queue_.clear();
    for (auto& p : packets_)
        if (p)
            p->ResetCollection();
    emit portClosed();
}

// --- output ----------------------------------------------------------------------

void TComPort::PutString(const std::string& bytes) {
    if (!isOpen())
        throw EPortNotOpen("Port not open");
    if (bytes.empty())
        return;
    writeError_.clear();
    // The bytes go to the device at once with one write when none wait before them. What
    // the device cannot take now (a full line) waits in the serial port's own output,
    // which writes it as room comes; a device that fails the write is asked again through
    // that output at once, so that the failure is reported as the device gives it.
    std::size_t done = 0;
    int failure = 0;
    if (serial_->bytesToWrite() == 0) {
        const int fd = static_cast<int>(serial_->handle());
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else if (n < 0 && errno == EINTR)
                continue;
            else {
                failure = n < 0 && errno != EAGAIN && errno != EWOULDBLOCK ? errno : 0;
                break;
            }
        }
    }
    if (done < bytes.size()) {
        const auto rest = static_cast<qint64>(bytes.size() - done);
        const qint64 n = serial_->write(bytes.data() + done, rest);
        if (n != rest && writeError_.empty())
            writeError_ = serial_->errorString().toStdString();
        if (failure != 0 && writeError_.empty())
            serial_->flush();
    }
    if (!writeError_.empty()) {
        const std::string why = std::exchange(writeError_, {});
        serial_->clearError();
        WriteLog("Write failed: " + why);
        throw EWriteFailed("Write failed: " + why);
    }
    if (logging_)
        WriteLog("Out  " + HexText(bytes));
    if (tracing_)
        WriteTrace("Out: " + TraceText(bytes));
    emit dataSent(static_cast<int>(bytes.size()));
}

std::size_t TComPort::OutBuffUsed() const {
    if (!isOpen())
        return 0;
    int queued = 0;
    if (::ioctl(static_cast<int>(serial_->handle()), TIOCOUTQ, &queued) != 0)
        queued = 0;
    return static_cast<std::size_t>(queued) + static_cast<std::size_t>(serial_->bytesToWrite());
}

void TComPort::FlushOutBuffer() {
    if (isOpen())
        serial_->clear(QSerialPort::Output);
}

// --- input -----------------------------------------------------------------------

char TComPort::GetChar() {
    if (inBuf_.empty())
        throw ECommError("No character available");
    const char c = inBuf_.front();
    inBuf_.erase(0, 1);
    return c;
}

std::string TComPort::GetBlock(std::size_t count) {
    count = std::min(count, inBuf_.size());
    std::string block = inBuf_.substr(0, count);
    inBuf_.erase(0, count);
    return block;
}

void TComPort::FlushInBuffer() {
    inBuf_.clear();
    if (isOpen()) {
        serial_->clear(QSerialPort::Input);
        serial_->readAll();
    }
    std::erase_if(queue_, [](const Item& i) { return !i.event; });
    for (auto& p : packets_)
        if (p)
            p->ResetCollection();
}

// The ports of a thread with received bytes to hand to their packets: one posted call
// serves every port whose bytes arrive before it runs (ports in one pass of the event
// loop), not one call a port. Each port is served in the order its bytes arrived; a port
// whose bytes arrive while the call runs (in a handler's nested loop) is served by a new one.
class TComPort::TPendingInput {
public:
    void Add(TComPort* port) {
        ports_.emplace_back(port);
        if (posted_)
            return;
        posted_ = true;
        if (!context_)
            context_ = std::make_unique<QObject>();
        QMetaObject::invokeMethod(
            context_.get(), [this] { Serve(); }, Qt::QueuedConnection);
    }

private:
    void Serve() {
        posted_ = false;
        while (!ports_.empty()) {
            QPointer<TComPort> port = ports_.front();
            ports_.pop_front();
            if (!port)
                continue;
            port->dispatchPosted_ = false;
            port->Dispatch();
        }
    }

    std::deque<QPointer<TComPort>> ports_;
    bool posted_ = false;
    std::unique_ptr<QObject> context_; // lives in the thread
};

TComPort::TPendingInput& TComPort::PendingInput() {
    thread_local TPendingInput pending;
    return pending;
}

void TComPort::OnReadyRead() {
    const QByteArray data = serial_->readAll();
    if (data.isEmpty())
        return;
    std::string bytes(data.constData(), static_cast<std::size_t>(data.size()));
    if (logging_)
        WriteLog("In   " + HexText(bytes));
    if (tracing_)
        WriteTrace("In:  " + TraceText(bytes));
    if (counters_.valid) // a device without error counters (a pseudo-terminal) is not asked again
        CheckErrorCounters();

    inBuf_ += bytes;
    if (inBuf_.size() > inSize_)
        inBuf_.erase(0, inBuf_.size() - inSize_);

    const std::size_t count = bytes.size();
    queue_.push_back(Item{std::move(bytes), 0, {}});
    queue_.push_back(Item{{}, 0, [this, count] {
                              if (OnTriggerAvail)
                                  OnTriggerAvail(count);
                          }});
    emit dataReceived(static_cast<int>(count));
    // Handlers run from a posted call, not from within readyRead: the serial device does
    // not signal readyRead again while a readyRead slot runs, so a handler that lets
    // messages run would never see the bytes that answer it.
    if (!dispatchPosted_) {
        dispatchPosted_ = true;
        PendingInput().Add(this);
    }
}

void TComPort::PushEvent(std::function<void()> event) {
    queue_.push_back(Item{{}, 0, std::move(event)});
}

void TComPort::Dispatch() {
    // Runs events and feeds bytes strictly in order. A handler may run a nested event
    // loop that calls Dispatch again: it simply carries on from the front of the queue.
    QPointer<TComPort> self(this);
    while (self && !queue_.empty()) {
        Item& front = queue_.front();
        if (front.event) {
            auto event = std::move(front.event);
            queue_.pop_front();
            CommGuard(event);
            continue;
        }
        if (front.pos >= front.bytes.size()) {
            queue_.pop_front();
            continue;
        }
        // The bytes up to the first that ends a packet go round the packets together.
        // Span and Take run no handler (the events they answer are queued below), so the
        // packets cannot be bound, enabled or freed meanwhile.
        const char* bytes = front.bytes.data() + front.pos;
        std::size_t count = front.bytes.size() - front.pos;
        for (const auto& p : packets_)
            if (p && p->enabled())
                count = std::min(count, p->Span(bytes, count));
        front.pos += count;
        std::vector<std::function<void()>> done;
        for (const auto& p : packets_) {
            if (!p || !p->enabled())
                continue;
            if (auto ev = p->Take(bytes, count))
                done.push_back(std::move(ev));
        }
        // The packets the last of them completed report before the next byte is looked at.
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            queue_.push_front(Item{{}, 0, std::move(*it)});
    }
}

void TComPort::Attach(TDataPacket* packet) {
    if (std::find(packets_.begin(), packets_.end(), packet) == packets_.end())
        packets_.emplace_back(packet);
}

void TComPort::Detach(TDataPacket* packet) {
    std::erase_if(packets_, [packet](const QPointer<TDataPacket>& p) { return !p || p == packet; });
}

// --- errors ----------------------------------------------------------------------

void TComPort::ReportLineError(int code, bool lineBreak) {
    WriteLog(lineBreak ? std::string("Line break") : "Line error " + std::to_string(code));
    PushEvent([this, code, lineBreak] {
        emit lineErrorOccurred(code, lineBreak);
        if (OnTriggerLineError)
            OnTriggerLineError(code, lineBreak);
    });
    Dispatch();
}

void TComPort::CheckErrorCounters() {
    // Serial drivers count receive errors; devices without counters (pseudo-terminals,
    // USB adapters without support) simply report none.
    if (!isOpen())
        return;
    serial_icounter_struct ic{};
    if (::ioctl(static_cast<int>(serial_->handle()), TIOCGICOUNT, &ic) != 0) {
        counters_.valid = false;
        return;
    }
    const Counters now{true, ic.frame, ic.overrun, ic.parity, ic.brk, ic.buf_overrun};
    const Counters before = counters_;
    counters_ = now;
    if (!before.valid)
        return;
    auto report = [this](int code, bool brk) {
        WriteLog(brk ? std::string("Line break") : "Line error " + std::to_string(code));
        PushEvent([this, code, brk] {
            emit lineErrorOccurred(code, brk);
            if (OnTriggerLineError)
                OnTriggerLineError(code, brk);
        });
    };
    if (now.brk != before.brk)
        report(LineError::Undefined, true);
    if (now.bufOverrun != before.bufOverrun)
        report(LineError::BufferOverrun, false);
    if (now.overrun != before.overrun)
        report(LineError::UartOverrun, false);
    if (now.parity != before.parity)
        report(LineError::Parity, false);
    if (now.frame != before.frame)
        report(LineError::Framing, false);
}

void TComPort::OnSerialError(int error) {
    const auto e = static_cast<QSerialPort::SerialPortError>(error);
    if (!isOpen() ||
        (e != QSerialPort::ReadError && e != QSerialPort::WriteError && e != QSerialPort::ResourceError))
        return; // open failures are raised by Open; unsupported line calls are not fatal
    const std::string why = serial_->errorString().toStdString();
    serial_->clearError();
    writeError_ = why;
    // A terminal fails reads and writes only when its line is gone (a USB adapter pulled,
    // the far end of a pseudo-terminal closed). The device would go on signalling the
    // failure without end, so the port is closed and the loss reported once; further
    // output raises.
    WriteLog("Device lost: " + why);
    Close();
    QPointer<TComPort> self(this);
    ReportLineError(LineError::Undefined, false);
    if (!self)
        return; // freed by the line error's handler
    PushEvent([this] { emit deviceLost(); });
    Dispatch();
}

// --- modem lines -----------------------------------------------------------------

TModemLines TComPort::ModemStatus() const {
    TModemLines lines;
    if (!isOpen() || noModemLines_)
        return lines;
    int bits = 0;
    if (::ioctl(static_cast<int>(serial_->handle()), TIOCMGET, &bits) != 0) {
        // No modem lines on this device (a pseudo-terminal): not asked again while it stays
        // open (the lights ask every few hundred milliseconds). Another failure is asked again.
        noModemLines_ = errno == ENOTTY || errno == EINVAL;
        return lines;
    }
    lines.supported = true;
    lines.cts = bits & TIOCM_CTS;
    lines.dsr = bits & TIOCM_DSR;
    lines.dcd = bits & TIOCM_CAR;
    lines.ri = bits & TIOCM_RNG;
    return lines;
}

bool TComPort::SetDTR(bool on) {
    if (!ModemStatus().supported)
        return false;
    const bool ok = serial_->setDataTerminalReady(on);
    serial_->clearError();
    return ok;
}

// --- log and trace ---------------------------------------------------------------

void TComPort::AddStringToLog(const std::string& text) {
    WriteLog(text);
}

void TComPort::WriteLog(const std::string& text) {
    if (logging_ && isOpen())
        log_.Write(text);
}

void TComPort::WriteTrace(const std::string& text) {
    if (tracing_ && isOpen())
        trace_.Write(text);
}

std::string TComPort::HexText(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

std::string TComPort::TraceText(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 32) {
            out += '<';
            out += kControlNames[c];
            out += '>';
        } else if (c == 127) {
            out += "<DEL>";
        } else if (c >= 128) {
            out += '<';
            out += kHex[c >> 4];
            out += kHex[c & 15];
            out += '>';
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void ReserveLineDescriptors(int lines) {
    // Two descriptors a line (its device and a transient lock file) and the program's own.
    long wanted = 2L * std::max(lines, 0) + 128;
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
        wanted = std::min<long>(wanted, static_cast<long>(lim.rlim_cur));
    // A descriptor at the highest number grows the table to hold it; closed, the table stays.
    const int any = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (any < 0)
        return;
    const int high = ::fcntl(any, F_DUPFD_CLOEXEC, static_cast<int>(wanted - 1));
    if (high >= 0)
        ::close(high);
    ::close(any);
}

} // namespace ecr
