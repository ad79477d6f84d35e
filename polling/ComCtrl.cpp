#include "polling/ComCtrl.h"

#include "core/framework/Machine.h"
#include "core/objects/ObjectStream.h"
#include "platform/db/TableFileOps.h"
#include "platform/ui/Guard.h"
#include "polling/Actn.h"
#include "polling/CommLog.h"
#include "polling/History.h"
#include "polling/PollSession.h"
#include "polling/PollSessionEvent.h"

#include <algorithm>

namespace ecr {

TfmComCtrl::TfmComCtrl(QObject* parent) : QObject(parent) {
    setObjectName("fmComCtrl");
    dmComCtrlCreate();
}

TfmComCtrl::~TfmComCtrl() {
    if (hookInstalled_)
        SetStartSessionHook(nullptr);
    for (const QPointer<TPollSession>& session : released_)
        delete session.data();
}

void TfmComCtrl::InstallStartSessionHook() {
    SetStartSessionHook([this](std::unique_ptr<tMachine> machine, std::unique_ptr<tHistoryEvent> event) {
        StartNewSessionHistory(std::move(machine), std::move(event));
    });
    hookInstalled_ = true;
}

int TfmComCtrl::FreeSlot() const {
    if (count_ < kMaxSessions)
        return count_ + 1;
    // Every slot up to the top is counted: reuse the lowest one freed.
    for (int i = 0; i < kMaxSessions; ++i)
        if (!slots_[size_t(i)])
            return i + 1;
    return 0;
}

TPollSession* TfmComCtrl::Session(int slot) const {
    if (slot < 1 || slot > kMaxSessions)
        return nullptr;
    return slots_[size_t(slot - 1)].get();
}

void TfmComCtrl::StartNewSessionHistory(const tMachine& machine, const tHistoryEvent& event) {
    std::unique_ptr<tHistoryEvent> copy = Clone(event);
    tEventOptions::Of(event).ApplyTo(*copy); // a deep copy carries neither the callback nor the run options
    StartNewSessionHistory(Clone(machine), std::move(copy));
}

void TfmComCtrl::StartNewSessionHistory(std::unique_ptr<tMachine> machine,
                                        std::unique_ptr<tHistoryEvent> event) {
    const int slot = FreeSlot();
    if (slot == 0) {
        // No slot: the event stays pending and its port starts again when one is freed.
        History().SetPortActive(event->ComPort, false);
        if (std::find(waitingPorts_.begin(), waitingPorts_.end(), event->ComPort) == waitingPorts_.end())
            waitingPorts_.push_back(event->ComPort);
        return;
    }
    count_ = std::max(count_, slot);
    if (!retainTables_)
        retainTables_ = std::make_unique<TRetainTableFiles>();
    if (!logWriter_)
        logWriter_ = std::make_unique<TCommLogWriter>();
    auto session = std::make_unique<TPollSession>(*this, std::move(machine), std::move(event), slot);
    TPollSession* s = session.get();
    slots_[size_t(slot - 1)] = std::move(session);
    TSessionStepScope scope(slot);
    s->Step();
}

void TfmComCtrl::ReleaseSession(int slot) {
    if (slot < 1 || slot > kMaxSessions)
        return;
    if (auto& session = slots_[size_t(slot - 1)]) {
        // The session may be releasing itself from inside its own step, or from a
        // step nested in a wait of its window or link: it is freed once control is
        // back in the event loop outside them.
        std::erase_if(released_, [](const QPointer<TPollSession>& p) { return p.isNull(); });
        released_.emplace_back(session.get());
        session.release()->deleteLater();
    }
    if (slot == count_) {
        while (count_ > 0 && !slots_[size_t(count_ - 1)])
            --count_;
    }
    if (count_ == 0) {
        logWriter_.reset();
        retainTables_.reset(); // the tables close, each one file again
    }
    // Ports that found no slot may start now.
    while (!waitingPorts_.empty() && FreeSlot() != 0) {
        const std::string port = waitingPorts_.front();
        waitingPorts_.pop_front();
        History().StartNextEvent(port);
    }
}

bool TfmComCtrl::event(QEvent* e) {
    if (e->type() != PollSessionEventType())
        return QObject::event(e);
    auto* message = static_cast<TPollSessionEvent*>(e);
    if (TPollSession* session = Session(message->Slot())) {
        session->SetMessage(message->Message());
        TSessionStepScope scope(message->Slot());
        ui::Guard([session] { session->Step(); });
    }
    return true;
}

} // namespace ecr
