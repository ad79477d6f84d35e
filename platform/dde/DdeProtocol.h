#pragma once
#include "platform/base/Exception.h"

#include <QByteArray>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace ecr::dde {

// The conversation stand-in's wire format over a local socket. A connection is
// one conversation with the service's topic. Each message is one frame: a kind
// byte, the payload length as 32-bit big-endian, then the payload bytes
// (Windows-1252 text, as the DDE text format carried).
//
// Client to server: 'X' execute macro (payload: the macro text), 'R' request
// item data (payload: the item name). Server to client: 'A' the macro was
// carried out, 'N' refused or failed (no payload), 'D' the item's data
// (payload: its text).
enum class FrameKind : char {
    Execute = 'X',
    Request = 'R',
    Ack = 'A',
    Nack = 'N',
    Data = 'D',
};

// Largest payload either side accepts; a longer frame ends the conversation.
constexpr std::uint32_t kMaxPayload = 64 * 1024;
constexpr int kFrameHeader = 5;

ECR_DECLARE_EXCEPTION(EDdeError, Exception);

struct Frame {
    FrameKind kind;
    std::string payload;
};

QByteArray EncodeFrame(FrameKind kind, const std::string& payload);

// Takes one whole frame off the front of `buffer`. Nothing when the buffer
// does not hold a whole frame yet; EDdeError for an unknown kind or a payload
// above kMaxPayload.
std::optional<Frame> TakeFrame(QByteArray& buffer);

// The local socket of a conversation: "<service>.<topic>" in the private
// run-time folder. EDdeError for an empty name or one holding a separator.
std::filesystem::path ConversationSocketPath(const std::string& service, const std::string& topic);

} // namespace ecr::dde
