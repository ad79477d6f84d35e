#pragma once
#include <QObject>
#include <QPointer>

#include <cstddef>
#include <functional>
#include <string>

namespace ecr {

class TComPort;
class TLinkTimer;

// A data packet bound to a port: it watches the incoming bytes for its start string and
// collects until its end string, or until it holds `packetSize` bytes, or - with neither -
// ends at the start match itself. Several packets on one port match independently.
//
// The delivered data holds the start and end strings (IncludeStrings, the default; off,
// they are stripped). A packet reports once and disables itself unless AutoEnable is on.
// Its time-out, in ticks of 55 ms (0 = none), counts from enabling; on expiry the packet
// drops what it collected, disables itself (re-arms with AutoEnable) and fires OnTimeout.
// A collection that reaches `maxLength` bytes without ending is dropped and reported
// through OnOverflow; the packet stays enabled and looks for the next start.
class TDataPacket : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 55;
    static constexpr std::size_t kDefaultMaxLength = 4096;

    explicit TDataPacket(QObject* parent = nullptr);
    ~TDataPacket() override;

    void setComPort(TComPort* port);
    TComPort* comPort() const { return port_; }

    void setStartString(const std::string& s); // empty: any byte starts a packet
    const std::string& startString() const { return start_; }
    void setEndString(const std::string& s); // empty: no end string
    const std::string& endString() const { return end_; }
    void setPacketSize(std::size_t bytes); // 0: no length end; counts the start string
    std::size_t packetSize() const { return packetSize_; }
    void setMaxLength(std::size_t bytes);
    std::size_t maxLength() const { return maxLength_; }
    void setIncludeStrings(bool on) { includeStrings_ = on; }
    bool includeStrings() const { return includeStrings_; }
    void setIgnoreCase(bool on) { ignoreCase_ = on; }
    bool ignoreCase() const { return ignoreCase_; }
    void setAutoEnable(bool on) { autoEnable_ = on; }
    bool autoEnable() const { return autoEnable_; }
    void setTimeOut(int ticks); // 0 = none
    int timeOut() const { return timeOut_; }

    // Enabling a disabled packet starts a fresh collection and its time-out; enabling
    // an enabled one keeps what it collected and restarts the time-out.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    void Enable() { setEnabled(true); }
    void Disable() { setEnabled(false); }
    // Whether the start has matched and the packet is collecting.
    bool collecting() const { return collecting_; }

    // Events, run from the port's event dispatch (guarded; see CommGuard.h).
    std::function<void(const std::string& data)> OnPacket;
    std::function<void()> OnTimeout;
    std::function<void(std::size_t length)> OnOverflow;

    // Length of a tick in milliseconds for every packet; 55 unless a test shortens it.
    static void SetTickMs(int ms);
    static int TickMs();

private:
    friend class TComPort;
    // Looks at one received byte; returns the event to run when it ends a packet or
    // overflows the collection, else an empty function.
    std::function<void()> Feed(char c);
    // How many of `n` received bytes the packet looks at before one of them ends a packet
    // or overflows the collection (that byte included), without taking them: `n` when
    // none does. A packet of single start and end characters finds them in the bytes;
    // any other packet looks at one byte at a time.
    std::size_t Span(const char* bytes, std::size_t n) const;
    // Takes `n` bytes of which only the last may end a packet (no more than Span said):
    // the same as feeding them one by one.
    std::function<void()> Take(const char* bytes, std::size_t n);
    bool SingleChars() const;
    std::function<void()> AfterByte();
    void ResetCollection();
    void StartTimer();
    void OnTimer();
    bool SameChars(const std::string& a, std::size_t aPos, const std::string& b) const;

    QPointer<TComPort> port_;
    TLinkTimer* timer_;
    std::string start_;
    std::string end_;
    std::size_t packetSize_ = 0;
    std::size_t maxLength_ = kDefaultMaxLength;
    bool includeStrings_ = true;
    bool ignoreCase_ = false;
    bool autoEnable_ = false;
    int timeOut_ = 0;
    bool enabled_ = false;

    bool collecting_ = false;
    std::string window_; // the last bytes seen while looking for the start
    std::string data_;   // the collection, start string included
};

} // namespace ecr
