#pragma once
#include "platform/dde/DdeProtocol.h"

#include <QObject>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace ecr::dde {

class TDdeServerItem;

// The server side of a DDE conversation: a local server named after the
// service and the conversation's topic (ConversationSocketPath). Every client
// connection is one conversation; its execute macros reach OnExecuteMacro as
// text lines, and its data requests are answered from the items bound to the
// conversation. Runs in the GUI thread's event loop.
class TDdeServerConv : public QObject {
    Q_OBJECT
public:
    // `topic` is the conversation's name (the component's name in the system).
    TDdeServerConv(std::string service, std::string topic, QObject* parent = nullptr);
    ~TDdeServerConv() override;

    const std::string& Service() const { return service_; }
    const std::string& Topic() const { return topic_; }
    std::filesystem::path SocketPath() const;

    // Starts listening. A socket file left by a program that ended is replaced;
    // EDdeError when another live server holds the name or listening fails.
    void Open();
    void Close();
    bool IsOpen() const;
    // Conversations now connected.
    int ConversationCount() const;
    // Frames of all conversations waiting to be handled (each conversation keeps
    // at most kMaxQueuedFrames while one of its frames is handled; it refuses the rest).
    static constexpr int kMaxQueuedFrames = 16;
    std::size_t QueuedFrames() const;
    // Frames refused since the server was made.
    std::size_t RefusedFrames() const { return refusedFrames_; }

    // A client opened a conversation, or closed one.
    std::function<void()> OnOpen;
    std::function<void()> OnClose;
    // An execute macro, split into its lines (CR LF, LF or CR). An exception
    // refuses the macro (the client sees 'N') and goes to OnError.
    std::function<void(const std::vector<std::string>& lines)> OnExecuteMacro;
    // Exceptions of the handlers above; without one they are written to the log.
    std::function<void(std::exception_ptr)> OnError;

    // Items of this conversation, by name (TDdeServerItem binds itself).
    void BindItem(TDdeServerItem* item);
    void UnbindItem(TDdeServerItem* item);
    TDdeServerItem* FindItem(const std::string& name) const;

private:
    struct Conversation;
    void Accept();
    void ReadFrames(QLocalSocket* socket);
    void HandleQueued(QLocalSocket* socket);
    void Dropped(QLocalSocket* socket);
    void Handle(QLocalSocket* socket, const Frame& frame);
    template <class F> bool Run(F&& f);

    std::string service_;
    std::string topic_;
    QLocalServer* server_ = nullptr;
    std::map<QLocalSocket*, std::unique_ptr<Conversation>> conversations_;
    std::vector<TDdeServerItem*> items_;
    std::size_t refusedFrames_ = 0;
};

// A data item of a conversation: its text as lines; a request answers the
// lines joined, each ended by CR LF.
class TDdeServerItem {
public:
    explicit TDdeServerItem(std::string name) : name_(std::move(name)) {}
    ~TDdeServerItem();
    TDdeServerItem(const TDdeServerItem&) = delete;
    TDdeServerItem& operator=(const TDdeServerItem&) = delete;

    const std::string& Name() const { return name_; }
    void SetServerConv(TDdeServerConv* conv);
    TDdeServerConv* ServerConv() const { return conv_; }

    std::vector<std::string> Lines;
    std::string Text() const;

private:
    friend class TDdeServerConv;
    std::string name_;
    TDdeServerConv* conv_ = nullptr;
};

// Splits text into lines at CR LF, LF or CR; a final line break adds no empty line.
std::vector<std::string> SplitLines(const std::string& text);

} // namespace ecr::dde
