/*
 * Holds one whole exchange with a DDE server inside a single blocking call: a fresh local socket,
 * one message out, one frame back, then the socket is dropped. The public functions differ only in
 * the bytes they pass to Converse, which runs a nested event loop. Its signal lambdas record what
 * happened in local flags, and the outcome is worked out from those flags once the loop ends.
 */
#include "platform/dde/DdeClient.h"

#include <QEventLoop>
#include <QLocalSocket>
#include <QTimer>

namespace ecr::dde {

namespace {

TDdeReply Converse(const std::string& service, const std::string& topic, const QByteArray& out,
                   int timeoutMs) {
    TDdeReply reply;
    QLocalSocket socket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QByteArray in;
    bool connected = false, answered = false, failed = false;

    QObject::connect(&socket, &QLocalSocket::connected, &loop, [&] {
        connected = true;
        socket.write(out);
        socket.flush();
    });
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        in.append(socket.readAll());
        try {
            // An answer may come in pieces: until the buffer holds a whole frame TakeFrame gives
            // nothing and the loop keeps running.
            if (auto frame = TakeFrame(in)) {
                answered = true;
                if (frame->kind == FrameKind::Ack || frame->kind == FrameKind::Data) {
                    reply.outcome = TDdeOutcome::Done;
                    reply.data = frame->payload;
                } else {
                    reply.outcome = TDdeOutcome::Refused;
                }
                loop.quit();
            }
        } catch (const EDdeError&) {
            failed = true;
            loop.quit();
        }
    });
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, [&](QLocalSocket::LocalSocketError) {
        failed = true;
        loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, [&] { loop.quit(); });
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { loop.quit(); });

    socket.connectToServer(QString::fromStdString(ConversationSocketPath(service, topic).string()));
    timer.start(timeoutMs);
    // connectToServer can fail at once, and a quit sent to a loop not yet running is lost; exec
    // would then wait out the timer.
    if (!answered && !failed)
        loop.exec();
    timer.stop();
    if (!answered) {
        // A timeout before the connection is made counts as NoServer, not TimedOut; an unreadable
        // answer sets failed and gives Broken.
        if (!connected)
            reply.outcome = TDdeOutcome::NoServer;
        else if (failed || socket.state() != QLocalSocket::ConnectedState)
            reply.outcome = TDdeOutcome::Broken;
        else
            reply.outcome = TDdeOutcome::TimedOut;
    }
    socket.disconnect(&loop);
    socket.abort();
    return reply;
}

} // namespace

TDdeReply DdeExecuteMacro(const std::string& service, const std::string& topic, const std::string& macro,
                          int timeoutMs) {
    return Converse(service, topic, EncodeFrame(FrameKind::Execute, macro), timeoutMs);
}

TDdeReply DdeRequestData(const std::string& service, const std::string& topic, const std::string& item,
                         int timeoutMs) {
    return Converse(service, topic, EncodeFrame(FrameKind::Request, item), timeoutMs);
}

TDdeReply DdeSendRaw(const std::string& service, const std::string& topic, const std::string& bytes,
                     int timeoutMs) {
    // Skips EncodeFrame, so neither the size limit nor a valid header is imposed.
    return Converse(service, topic, QByteArray(bytes.data(), qsizetype(bytes.size())), timeoutMs);
}

} // namespace ecr::dde
