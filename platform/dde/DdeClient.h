#pragma once
#include "platform/dde/DdeProtocol.h"

#include <string>

namespace ecr::dde {

// The client side of a conversation, for outside programs and tests. Each call
// opens a conversation with the service's topic, sends one message, waits for
// the server's answer while the calling thread's events keep running (so a
// server in the same thread is served), and closes the conversation.

enum class TDdeOutcome {
    Done,     // the server carried the macro out, or answered the data
    Refused,  // the server refused or failed it
    NoServer, // no server under that service and topic
    TimedOut, // no answer in time
    Broken,   // the conversation ended without an answer
};

struct TDdeReply {
    TDdeOutcome outcome = TDdeOutcome::NoServer;
    std::string data; // a request's item text
};

TDdeReply DdeExecuteMacro(const std::string& service, const std::string& topic, const std::string& macro,
                          int timeoutMs = 10000);
TDdeReply DdeRequestData(const std::string& service, const std::string& topic, const std::string& item,
                         int timeoutMs = 10000);
// Sends raw bytes (a test of malformed frames) and reads what comes back until
// the server answers one frame or closes.
TDdeReply DdeSendRaw(const std::string& service, const std::string& topic, const std::string& bytes,
                     int timeoutMs = 10000);

} // namespace ecr::dde
