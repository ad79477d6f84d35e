#pragma once
#include <QObject>
#include <QPointer>

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TCommLogWriter;
class TPollSession;
class TRetainTableFiles;
class tHistoryEvent;
class tMachine;

// The hidden owner of the poll sessions: slots 1 to 128, one session a port.
// Sessions are stepped by WM_POLLSESSION (slot, message) posted to it.
class TfmComCtrl : public QObject {
public:
    static constexpr int kMaxSessions = 128;

    explicit TfmComCtrl(QObject* parent = nullptr);
    ~TfmComCtrl() override;

    // Starts a session for the machine and the event in the next slot and
    // steps it once. When all slots are busy the event stays pending and its
    // port is started again once a slot is freed.
    void StartNewSessionHistory(std::unique_ptr<tMachine> machine, std::unique_ptr<tHistoryEvent> event);
    // The same with deep copies of both (the event's callback and its action's run options copied over).
    void StartNewSessionHistory(const tMachine& machine, const tHistoryEvent& event);
    // Frees the session of `slot`; the count drops to the highest slot in use.
    void ReleaseSession(int slot);
    void dmComCtrlCreate() { count_ = 0; }

    int Count() const { return count_; }
    // The session of `slot` (1-128), or null.
    TPollSession* Session(int slot) const;

    // Makes this object the queue's session starter (and undoes it when destroyed).
    void InstallStartSessionHook();

protected:
    bool event(QEvent* e) override;

private:
    int FreeSlot() const;

    int count_ = 0;
    std::array<std::unique_ptr<TPollSession>, kMaxSessions> slots_;
    std::deque<std::string> waitingPorts_;         // ports whose event found no free slot
    std::vector<QPointer<TPollSession>> released_; // freed later, by the event loop
    bool hookInstalled_ = false;
    // While sessions run, the tables their polls store into stay open between polls.
    std::unique_ptr<TRetainTableFiles> retainTables_;
    // ... and their log rows are written through one table opened once.
    std::unique_ptr<TCommLogWriter> logWriter_;
};

} // namespace ecr
