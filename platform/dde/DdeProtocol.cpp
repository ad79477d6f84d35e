/*
 * Turns messages into length-prefixed frames and back, and maps a service and topic to a socket
 * path. TakeFrame works on a buffer the caller keeps appending received bytes to: it removes a
 * frame only when whole, so the caller can repeat the call until it gives nothing.
 */
#include "platform/dde/DdeProtocol.h"

#include "platform/base/Paths.h"

namespace ecr::dde {

namespace {

bool KnownKind(char c) {
    // A new FrameKind must be listed here too, or TakeFrame throws on it.
    switch (static_cast<FrameKind>(c)) {
    case FrameKind::Execute:
    case FrameKind::Request:
    case FrameKind::Ack:
    case FrameKind::Nack:
    case FrameKind::Data:
        return true;
    }
    return false;
}

void CheckName(const std::string& name, const char* what) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        name.find('\0') != std::string::npos)
        throw EDdeError(std::string("Invalid DDE ") + what + " name: " + name);
}

} // namespace

QByteArray EncodeFrame(FrameKind kind, const std::string& payload) {
    if (payload.size() > kMaxPayload)
        throw EDdeError("DDE data too long: " + std::to_string(payload.size()) + " bytes");
    // A payload of 300 bytes (0x12C) gets the length bytes 00 00 01 2C, and the whole frame is 305
    // bytes.
    const auto n = static_cast<std::uint32_t>(payload.size());
    QByteArray out;
    out.reserve(kFrameHeader + int(n));
    out.append(static_cast<char>(kind));
    out.append(static_cast<char>((n >> 24) & 0xFF));
    out.append(static_cast<char>((n >> 16) & 0xFF));
    out.append(static_cast<char>((n >> 8) & 0xFF));
    out.append(static_cast<char>(n & 0xFF));
    out.append(payload.data(), qsizetype(payload.size()));
    return out;
}

std::optional<Frame> TakeFrame(QByteArray& buffer) {
    if (buffer.isEmpty())
        return std::nullopt;
    if (!KnownKind(buffer[0]))
        throw EDdeError("Unknown DDE frame kind");
    if (buffer.size() < kFrameHeader)
        return std::nullopt;
    // Without the unsigned step a byte such as 0xC8 would be sign-extended to 0xFFFFFFC8 where
    // char is signed, and spoil the length.
    const auto b = [&](int i) { return std::uint32_t(static_cast<unsigned char>(buffer[i])); };
    const std::uint32_t n = (b(1) << 24) | (b(2) << 16) | (b(3) << 8) | b(4);
    // Checked before the payload has arrived, so an oversized length is refused from the header
    // alone.
    if (n > kMaxPayload)
        throw EDdeError("DDE frame too long: " + std::to_string(n) + " bytes");
    if (buffer.size() < kFrameHeader + qsizetype(n))
        return std::nullopt;
    Frame f{static_cast<FrameKind>(buffer[0]), std::string(buffer.constData() + kFrameHeader, n)};
    buffer.remove(0, kFrameHeader + qsizetype(n));
    return f;
}

std::filesystem::path ConversationSocketPath(const std::string& service, const std::string& topic) {
    CheckName(service, "service");
    CheckName(topic, "topic");
    return RuntimeDir() / (service + "." + topic);
}

} // namespace ecr::dde
