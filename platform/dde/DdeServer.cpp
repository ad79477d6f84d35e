/*
 * Serves DDE conversations over a local socket: clients send macros to run or ask for the text of
 * bound items. Bytes go from ReadFrames into a per-socket Conversation, whose whole frames are
 * queued; a posted HandleQueued then works through the queue in order, and Handle writes the
 * answer. Handlers may run a nested event loop or close the server, so HandleQueued looks its
 * conversation up again after each one. Items and the server point at each other, and whichever is
 * destroyed first clears the link.
 */
#include "platform/dde/DdeServer.h"

#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <algorithm>
#include <deque>
#include <optional>

namespace ecr::dde {

// A conversation's input: the bytes of a frame not yet whole, and the whole
// frames waiting while one is handled (a handler that shows a modal box keeps
// the conversation busy). At most kMaxQueuedFrames wait; frames beyond them are
// refused, in their turn, without being kept.
struct TDdeServerConv::Conversation {
    struct Entry {
        std::optional<Frame> frame;
        int refused = 0; // without a frame: this many frames to refuse
    };
    QByteArray buffer;
    std::deque<Entry> queue;
    int queuedFrames = 0;
    bool broken = false; // a frame that cannot be read: the conversation ends
    bool busy = false;   // a frame of this conversation is being handled
    bool posted = false; // HandleQueued is on its way

    // Moves the whole frames of the buffer into the queue; answers how many it refused.
    std::size_t TakeFrames() {
        std::size_t refused = 0;
        while (!broken) {
            std::optional<Frame> frame;
            try {
                frame = TakeFrame(buffer);
            } catch (const EDdeError& e) {
                qWarning("DDE: %s", e.what());
                // After a bad header the start of the next frame cannot be found, so the remaining
                // bytes are dropped; frames taken before it stay queued.
                broken = true;
                buffer.clear();
                break;
            }
            if (!frame)
                break;
            if (queuedFrames < kMaxQueuedFrames) {
                queue.push_back({std::move(frame), 0});
                ++queuedFrames;
                continue;
            }
            ++refused;
            // Refusals in a row share one entry, so a flood does not lengthen the queue: three
            // frames past the limit leave one entry with refused = 3, later answered by three
            // Nacks.
            if (!queue.empty() && !queue.back().frame)
                ++queue.back().refused;
            else
                queue.push_back({std::nullopt, 1});
        }
        return refused;
    }
};

TDdeServerConv::TDdeServerConv(std::string service, std::string topic, QObject* parent)
    : QObject(parent), service_(std::move(service)), topic_(std::move(topic)) {
    setObjectName(QString::fromStdString(topic_));
}

TDdeServerConv::~TDdeServerConv() {
    Close();
    // Items are not owned and may outlive the server; without this their destructor would call
    // UnbindItem on a destroyed object.
    for (TDdeServerItem* item : items_)
        item->conv_ = nullptr;
}

std::filesystem::path TDdeServerConv::SocketPath() const {
    return ConversationSocketPath(service_, topic_);
}

void TDdeServerConv::Open() {
    if (server_)
        return;
    const QString path = QString::fromStdString(SocketPath().string());
    {
        // A live server under this name answers; a stale socket file does not.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(200)) {
            probe.disconnectFromServer();
            throw EDdeError("DDE service " + service_ + " topic " + topic_ + " is already in use");
        }
    }
    // Comes after the probe because it removes the socket file whoever made it; a file left behind
    // would make listen fail.
    QLocalServer::removeServer(path);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        const std::string why = server->errorString().toStdString();
        delete server;
        throw EDdeError("Cannot open DDE service " + service_ + " topic " + topic_ + ": " + why);
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &TDdeServerConv::Accept);
}

void TDdeServerConv::Close() {
    if (!server_)
        return;
    // Emptied before any socket is touched, so a HandleQueued further up the stack finds its
    // conversation gone and stops.
    auto conversations = std::move(conversations_);
    conversations_.clear();
    for (auto& [socket, conv] : conversations) {
        // Cut off first so that abort does not lead to Dropped: OnClose is not called for
        // conversations ended here.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    server_->close();
    // The accepted sockets are children of the QLocalServer and are destroyed with it at once,
    // which is why code that runs a handler holds a QPointer to its socket.
    delete server_;
    server_ = nullptr;
}

bool TDdeServerConv::IsOpen() const {
    return server_ && server_->isListening();
}

int TDdeServerConv::ConversationCount() const {
    return int(conversations_.size());
}

// Runs a callback so that no exception reaches Qt's event loop; false when it threw, even if
// OnError dealt with it. Handle turns that false into a Nack.
template <class F> bool TDdeServerConv::Run(F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        if (OnError) {
            try {
                OnError(std::current_exception());
            } catch (...) {
                qWarning("DDE: the error handler failed");
            }
        } else {
            try {
                throw;
            } catch (const std::exception& e) {
                qWarning("DDE: %s", e.what());
            } catch (...) {
                qWarning("DDE: unknown exception");
            }
        }
        return false;
    }
}

void TDdeServerConv::Accept() {
    // OnOpen may call Close, which sets server_ to null, so it is tested on each round.
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        // Entered before OnOpen runs, so that frames read while it holds a nested loop find their
        // conversation.
        conversations_[socket] = std::make_unique<Conversation>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFrames(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Dropped(socket); });
        if (OnOpen)
            Run([&] { OnOpen(); });
        // Frames that arrived with the connection.
        if (conversations_.count(socket) && socket->bytesAvailable() > 0)
            ReadFrames(socket);
    }
}

void TDdeServerConv::Dropped(QLocalSocket* socket) {
    auto it = conversations_.find(socket);
    if (it == conversations_.end())
        return;
    if (it->second->busy || it->second->posted)
        return; // HandleQueued answers what came before and finishes the conversation
    // Erased before OnClose runs, so ConversationCount no longer includes it there and a second
    // Dropped for the socket does nothing.
    conversations_.erase(it);
    socket->deleteLater();
    if (OnClose)
        Run([&] { OnClose(); });
}

// Frames are handled from a posted call, never inside readyRead: Qt does not
// emit readyRead again while a slot of it runs, so a handler holding a modal
// box there would leave the conversation unread and its queue unbounded.
void TDdeServerConv::ReadFrames(QLocalSocket* socket) {
    auto it = conversations_.find(socket);
    if (it == conversations_.end())
        return;
    Conversation& conv = *it->second;
    conv.buffer.append(socket->readAll());
    refusedFrames_ += conv.TakeFrames();
    if (conv.busy || conv.posted)
        return; // the running handler's loop takes the queued frames afterwards
    // One posted call at a time: it also takes whatever further reads add to the queue before it
    // runs.
    conv.posted = true;
    QPointer<QLocalSocket> alive(socket);
    QMetaObject::invokeMethod(
        this,
        [this, alive] {
            if (alive)
                HandleQueued(alive);
        },
        Qt::QueuedConnection);
}

void TDdeServerConv::HandleQueued(QLocalSocket* socket) {
    auto it = conversations_.find(socket);
    if (it == conversations_.end())
        return;
    it->second->posted = false;
    if (it->second->busy)
        return;
    it->second->busy = true;
    for (;;) {
        // A handler may close the server (and its conversations) meanwhile.
        it = conversations_.find(socket);
        if (it == conversations_.end())
            return;
        Conversation& conv = *it->second;
        if (conv.queue.empty())
            break;
        Conversation::Entry entry = std::move(conv.queue.front());
        conv.queue.pop_front();
        if (!entry.frame) {
            for (int i = 0; i < entry.refused; ++i)
                socket->write(EncodeFrame(FrameKind::Nack, {}));
            socket->flush();
            continue;
        }
        // Given back before handling: the frame in hand does not count towards kMaxQueuedFrames.
        --conv.queuedFrames;
        QPointer<QLocalSocket> alive(socket);
        Handle(socket, *entry.frame);
        // Closing the server in the handler destroys the socket, which must not be touched after
        // that.
        if (!alive)
            return;
        if (socket->state() != QLocalSocket::ConnectedState)
            break;
        it = conversations_.find(socket);
        if (it == conversations_.end())
            return;
        it->second->buffer.append(socket->readAll());
        refusedFrames_ += it->second->TakeFrames();
    }
    it = conversations_.find(socket);
    if (it == conversations_.end())
        return;
    // Must be cleared before Dropped is called, as that returns early while busy is set.
    it->second->busy = false;
    // A connected socket gets here only with its queue empty, so the Nack for the unreadable frame
    // follows the answers to those before it; disconnectFromServer lets pending bytes go out
    // first.
    if (it->second->broken && socket->state() == QLocalSocket::ConnectedState) {
        socket->write(EncodeFrame(FrameKind::Nack, {}));
        socket->flush();
        socket->disconnectFromServer();
    }
    if (socket->state() != QLocalSocket::ConnectedState)
        Dropped(socket);
}

std::size_t TDdeServerConv::QueuedFrames() const {
    std::size_t n = 0;
    for (const auto& [socket, conv] : conversations_)
        n += std::size_t(conv->queuedFrames);
    return n;
}

void TDdeServerConv::Handle(QLocalSocket* socket, const Frame& frame) {
    QPointer<QLocalSocket> alive(socket);
    switch (frame.kind) {
    case FrameKind::Execute: {
        // Without an OnExecuteMacro the lambda does nothing and the macro is answered with an Ack.
        const bool done = Run([&] {
            if (OnExecuteMacro)
                OnExecuteMacro(SplitLines(frame.payload));
        });
        if (!alive)
            return;
        socket->write(EncodeFrame(done ? FrameKind::Ack : FrameKind::Nack, {}));
        break;
    }
    case FrameKind::Request: {
        TDdeServerItem* item = FindItem(frame.payload);
        socket->write(item ? EncodeFrame(FrameKind::Data, item->Text()) : EncodeFrame(FrameKind::Nack, {}));
        break;
    }
    default:
        socket->write(EncodeFrame(FrameKind::Nack, {}));
        break;
    }
    socket->flush();
}

void TDdeServerConv::BindItem(TDdeServerItem* item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end())
        items_.push_back(item);
}

void TDdeServerConv::UnbindItem(TDdeServerItem* item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
}

// Exact match; of items with the same name the one bound first answers.
TDdeServerItem* TDdeServerConv::FindItem(const std::string& name) const {
    for (TDdeServerItem* item : items_)
        if (item->Name() == name)
            return item;
    return nullptr;
}

TDdeServerItem::~TDdeServerItem() {
    SetServerConv(nullptr);
}

void TDdeServerItem::SetServerConv(TDdeServerConv* conv) {
    // Unbound first, so an item is listed by one server at most; null only detaches it.
    if (conv_)
        conv_->UnbindItem(this);
    conv_ = conv;
    if (conv_)
        conv_->BindItem(this);
}

std::string TDdeServerItem::Text() const {
    std::string text;
    // Each line gets an ending, the last too: lines a and b give "a\r\nb\r\n".
    for (const std::string& line : Lines)
        text += line + "\r\n";
    return text;
}

// Ends a line at CR, LF or the pair CR LF: "a\r\n\r\nb" gives a, an empty line and b. A final line
// ending adds no empty line after it.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace ecr::dde
