/*
 * Picks packets out of a byte stream by a start string, an end string, a size or a mix of these.
 * Span tells how many bytes of a run can go in at once; Take collects that many and lets AfterByte
 * decide whether the packet is complete, too long or still open. The event is returned as a
 * function for the caller to run, so the packet's state is settled before its handler starts. A
 * single-shot timer limits the whole wait, as arriving bytes do not restart it.
 */
#include "platform/comm/DataPacket.h"

#include "platform/comm/ComPort.h"
#include "platform/comm/CommErrors.h"
#include "platform/comm/CommGuard.h"
#include "platform/comm/LinkTimer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

namespace ecr {

namespace {
// Shared by all packets; a new value counts from the next timer start, not for a timer already
// running.
std::atomic<int> gTickMs{TDataPacket::kTickMs};
}

void TDataPacket::SetTickMs(int ms) {
    gTickMs = ms > 0 ? ms : kTickMs;
}
int TDataPacket::TickMs() {
    return gTickMs;
}

TDataPacket::TDataPacket(QObject* parent) : QObject(parent), timer_(new TLinkTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &TLinkTimer::timeout, this, [this] { OnTimer(); });
}

TDataPacket::~TDataPacket() {
    if (port_)
        port_->Detach(this);
}

void TDataPacket::setComPort(TComPort* port) {
    if (port_ == port)
        return;
    if (port_)
        port_->Detach(this);
    port_ = port;
    if (port_)
        port_->Attach(this);
    // Bytes collected from the previous port must not become the head of a packet from the new
    // one.
    ResetCollection();
}

void TDataPacket::setStartString(const std::string& s) {
    start_ = s;
    ResetCollection();
}

void TDataPacket::setEndString(const std::string& s) {
    end_ = s;
    ResetCollection();
}

void TDataPacket::setPacketSize(std::size_t bytes) {
    packetSize_ = bytes;
    ResetCollection();
}

// Unlike the start, end and size setters this keeps what is collected, so the data may already be
// over the new maximum; the next byte that does not complete the packet then reports the overflow.
void TDataPacket::setMaxLength(std::size_t bytes) {
    if (bytes == 0)
        throw EBadSetting("Invalid packet length 0");
    maxLength_ = bytes;
}

void TDataPacket::setTimeOut(int ticks) {
    if (ticks < 0)
        throw EBadSetting("Invalid time-out " + std::to_string(ticks));
    timeOut_ = ticks;
}

void TDataPacket::setEnabled(bool on) {
    if (!on) {
        enabled_ = false;
        timer_->stop();
        ResetCollection();
        return;
    }
    // Enabling a packet that is already enabled keeps its partial data but restarts the time-out.
    if (!enabled_)
        ResetCollection();
    enabled_ = true;
    StartTimer();
}

void TDataPacket::StartTimer() {
    if (timeOut_ > 0)
        timer_->start(timeOut_ * TickMs());
    else
        timer_->stop();
}

void TDataPacket::ResetCollection() {
    collecting_ = false;
    window_.clear();
    data_.clear();
}

bool TDataPacket::SameChars(const std::string& a, std::size_t aPos, const std::string& b) const {
    if (a.size() < aPos + b.size())
        return false;
    for (std::size_t i = 0; i < b.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[aPos + i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (ignoreCase_ && x < 128 && y < 128) {
            x = static_cast<unsigned char>(std::tolower(x));
            y = static_cast<unsigned char>(std::tolower(y));
        }
        if (x != y)
            return false;
    }
    return true;
}

std::function<void()> TDataPacket::Feed(char c) {
    if (!collecting_) {
        if (start_.empty()) {
            collecting_ = true;
            data_.assign(1, c);
        } else {
            window_ += c;
            // The window slides over the last bytes, so overlapping beginnings are found: with
            // start "AB", the input "AAB" leaves "AA", then "AB", which matches.
            if (window_.size() > start_.size())
                window_.erase(0, window_.size() - start_.size());
            if (!SameChars(window_, 0, start_))
                return {};
            collecting_ = true;
            data_ = window_;
            window_.clear();
        }
    } else {
        data_ += c;
    }
    return AfterByte();
}

// Only with a one-character start, at most a one-character end and exact case can memchr find the
// borders; other packets go through Feed byte by byte.
bool TDataPacket::SingleChars() const {
    return start_.size() == 1 && end_.size() <= 1 && !ignoreCase_;
}

// Returns a count such that only the last of those bytes can end or overflow the packet. With
// start "<", end ">" and ample limits, "ab<12>zz" gives 6, and the rest is left for a new call.
std::size_t TDataPacket::Span(const char* bytes, std::size_t n) const {
    if (n == 0)
        return 0;
    if (!SingleChars())
        return 1; // looked at a byte at a time
    std::size_t i = 0;
    std::size_t held = data_.size();
    if (!collecting_) {
        const void* at = std::memchr(bytes, start_[0], n);
        if (!at)
            return n;
        i = static_cast<std::size_t>(static_cast<const char*>(at) - bytes) + 1;
        held = 1;
        if ((end_.empty() && packetSize_ == 0) || (packetSize_ > 0 && held >= packetSize_) ||
            held >= maxLength_)
            return i; // the start ends it (or fills it)
    }
    // Each further byte is collected: the packet ends at its end character, or when it
    // holds its size, or overflows at its maximum length.
    std::size_t limit = maxLength_ > held ? maxLength_ - held : 1;
    // The size counts the start too: size 10 with 4 bytes held leaves room for 6.
    if (packetSize_ > 0)
        limit = std::min(limit, packetSize_ > held ? packetSize_ - held : std::size_t{1});
    const std::size_t look = std::min(limit, n - i);
    if (!end_.empty())
        if (const void* at = std::memchr(bytes + i, end_[0], look))
            return static_cast<std::size_t>(static_cast<const char*>(at) - bytes) + 1;
    // Reaching the limit cuts the run there, as that byte completes or overflows the packet;
    // otherwise the whole run fits and the packet stays open.
    return look == limit ? i + limit : n;
}

// `n` must not exceed what Span gave for the same bytes, since everything after the start is
// appended unchecked. Neither method looks at enabled_; that is up to the caller.
std::function<void()> TDataPacket::Take(const char* bytes, std::size_t n) {
    if (n == 0)
        return {};
    if (!SingleChars())
        return Feed(bytes[0]);
    std::size_t i = 0;
    if (!collecting_) {
        const void* at = std::memchr(bytes, start_[0], n);
        if (!at)
            return {};
        i = static_cast<std::size_t>(static_cast<const char*>(at) - bytes) + 1;
        collecting_ = true;
        window_.clear();
        data_.assign(1, start_[0]);
    }
    data_.append(bytes + i, n - i);
    return AfterByte();
}

std::function<void()> TDataPacket::AfterByte() {
    const std::size_t startLen = start_.size();
    bool endMatched = false;
    bool complete = false;
    if (!end_.empty()) {
        // The length check keeps the start's own bytes from counting as the end, as when both
        // strings are the same character.
        endMatched =
            data_.size() >= startLen + end_.size() && SameChars(data_, data_.size() - end_.size(), end_);
        complete = endMatched;
    }
    if (!complete && packetSize_ > 0)
        complete = data_.size() >= packetSize_;
    if (!complete && end_.empty() && packetSize_ == 0)
        complete = true; // the start alone is the packet

    if (!complete) {
        if (data_.size() < maxLength_)
            return {}; // most runs of a block: no guard to make
        const std::size_t length = data_.size();
        ResetCollection();
        // An overflow drops the data but leaves the packet enabled and its timer running. The
        // QPointer covers a packet destroyed before the event runs.
        return [self = QPointer<TDataPacket>(this), length] {
            if (self && self->OnOverflow)
                self->OnOverflow(length);
        };
    }

    std::string delivered = std::move(data_);
    ResetCollection();
    if (!includeStrings_) {
        // A packet completed by its size has no end string to cut: "<12>" delivers "12", while
        // "<123" at size 4 delivers "123".
        if (endMatched)
            delivered.resize(delivered.size() - end_.size());
        delivered.erase(0, std::min(startLen, delivered.size()));
    }
    // Done before the event runs, so a handler that calls setEnabled has the last word.
    if (autoEnable_) {
        StartTimer();
    } else {
        enabled_ = false;
        timer_->stop();
    }
    return [self = QPointer<TDataPacket>(this), data = std::move(delivered)] {
        if (self && self->OnPacket)
            self->OnPacket(data);
    };
}

// A time-out discards the partial packet; without autoEnable_ the packet then stays off until it
// is enabled again.
void TDataPacket::OnTimer() {
    if (!enabled_)
        return;
    ResetCollection();
    if (autoEnable_)
        StartTimer();
    else
        enabled_ = false;
    CommGuard([this] {
        if (OnTimeout)
            OnTimeout();
    });
}

} // namespace ecr
