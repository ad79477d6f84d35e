#include "core/framework/forms/FrameworkForms.h"

#include "core/forms/SaveProgress.h"
#include "core/forms/WaitMessage.h"
#include "core/framework/EcrForms.h"
#include "core/framework/forms/EcrGetForm.h"
#include "core/framework/forms/EcrPrgOptsU.h"
#include "core/framework/forms/EcrPrgSlctFmU.h"
#include "core/framework/forms/EcrRptSlctFmU.h"
#include "core/framework/forms/MachSelctForm.h"
#include "core/framework/forms/MachineMaintForm.h"
#include "platform/ui/FormClass.h"
#include "platform/ui/QtText.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ecr {

namespace {

class SaveProgressView : public TProgressView {
public:
    SaveProgressView() : form_(new TfmSaveProgress()) { form_->show(); }
    ~SaveProgressView() override { delete form_; }
    void SetPercent(int percent) override { form_->OvcMSaveProgress->SetPercent(percent); }

private:
    TfmSaveProgress* form_;
};

// One "Database Message" window serves every wait message of the program: a poll's store
// shows one each time it opens its report table, and sessions storing side by side would
// otherwise each build, show and free a top-level window of their own. It is built at the
// first wait (again under a new application), shown while a wait is open, and shows the text
// of the newest one; it hides a moment after the last one ends, unless another opens
// meanwhile (the stores of many sessions come one after another, and each would hide and
// show it again).
class TSharedWaitMessage {
public:
    static TSharedWaitMessage& Instance() {
        static TSharedWaitMessage shared;
        return shared;
    }
    std::uint64_t Open(const std::string& text) {
        if (!form_ || app_ != QCoreApplication::instance()) {
            form_ = new TfrmWaitMessage(); // the application's window until its end
            app_ = QCoreApplication::instance();
            hide_ = new QTimer(form_);
            hide_->setSingleShot(true);
            QObject::connect(hide_, &QTimer::timeout, form_.data(), [this] {
                if (waits_.empty())
                    form_->hide();
            });
            waits_.clear();
        }
        hide_->stop();
        waits_.emplace_back(++serial_, ToQ(text));
        form_->OpenMessage->setText(waits_.back().second);
        if (!form_->isVisible()) {
            form_->show();
            form_->raise();
        }
        return serial_;
    }
    void Close(std::uint64_t id) {
        std::erase_if(waits_, [id](const auto& wait) { return wait.first == id; });
        if (!form_)
            return;
        if (waits_.empty())
            hide_->start(kHideAfterMs);
        else
            form_->OpenMessage->setText(waits_.back().second);
    }

private:
    static constexpr int kHideAfterMs = 100;
    QPointer<TfrmWaitMessage> form_;
    QPointer<QCoreApplication> app_;
    QTimer* hide_ = nullptr; // the form's
    std::vector<std::pair<std::uint64_t, QString>> waits_;
    std::uint64_t serial_ = 0;
};

class WaitMessageView : public TWaitView {
public:
    explicit WaitMessageView(const std::string& text) : id_(TSharedWaitMessage::Instance().Open(text)) {}
    ~WaitMessageView() override { TSharedWaitMessage::Instance().Close(id_); }

private:
    std::uint64_t id_;
};

} // namespace

void RegisterFrameworkForms() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ui::RegisterFormClass<TfmEcrGet>("TfmEcrGet");
    ui::RegisterFormClass<TfmEcrPrgSlct>("TfmEcrPrgSlct");
    ui::RegisterFormClass<TfmEcrRptSlct>("TfmEcrRptSlct");
    ui::RegisterFormClass<TfmEcrPrgOpts>("TfmEcrPrgOpts");
    ui::RegisterFormClass<TfmMachSelct>("TfmMachSelct");
    ui::RegisterFormClass<TfmMachineMaint>("TfmMachineMaint");
    SetSaveProgressFactory([](tEcrFnct&) { return std::make_unique<SaveProgressView>(); });
    SetWaitMessageFactory([](const std::string& text) { return std::make_unique<WaitMessageView>(text); });
}

} // namespace ecr
