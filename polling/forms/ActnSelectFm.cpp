/*
 * Lets the user pick one kind of action and then its object, and hooks the polling windows into
 * the program. The dialog holds one prototype action per kind; a click runs the prototype's own
 * selection, and a clone of it goes to the caller through the context. RegisterPollingForms makes
 * the dialog available by its class name and installs the factories for the session windows and
 * the queue's progress meter.
 */
#include "polling/forms/ActnSelectFm.h"
#include "polling/forms/CommApp.h"
#include "polling/forms/HistoryMaintFm.h"
#include "polling/forms/LogViewFm.h"
#include "polling/forms/ModemSetupFm.h"

#include "core/forms/SaveProgress.h"
#include "core/framework/Ecr.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/Messages.h"
#include "platform/ui/ChooserList.h"
#include "platform/ui/FormClass.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtText.h"
#include "polling/Actn.h"
#include "polling/History.h"

#include <QApplication>
#include <QVBoxLayout>

namespace ecr {

TfmActnSelect::TfmActnSelect(QWidget* owner, ui::FormContext* context)
    : QDialog(owner), lbActn(new QListWidget(this)), context_(ui::ContextAs<TActnSelectContext>(context)) {
    setObjectName("TfmActnSelect");
    // Opened on an open line, it leaves the session windows' progress in sight.
    ui::KeepClearWhenShown(this);
    setWindowTitle("Select Action");
    resize(169, 120);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lbActn);
    lbActn->setObjectName("lbActn");
    // Without a register model the list stays empty, and lbActnClick returns early for the same
    // reason.
    if (context_.Ecr) {
        actions_.push_back(std::make_unique<tActnPrgSnd>(nullptr, *context_.Ecr));
        actions_.push_back(std::make_unique<tActnPrgRec>(nullptr, *context_.Ecr));
        actions_.push_back(std::make_unique<tActnRpt>(nullptr, *context_.Ecr));
    }
    // Titles are added in the order of actions_, so a list row is also the index of its action.
    for (const std::unique_ptr<tActn>& a : actions_)
        lbActn->addItem(ToQ(a->GetActnTitle()));
    ui::MakeChooserList(lbActn, [this](QListWidgetItem*) { lbActnClick(); });
}

// Defined here, where tActn is a complete type: the header only declares it, and the unique_ptrs
// need its destructor.
TfmActnSelect::~TfmActnSelect() = default;

void TfmActnSelect::lbActnClick() {
    const int row = lbActn->currentRow();
    // choosing_ drops a second click that arrives while SelectObj is still running for the first.
    if (choosing_ || row < 0 || row >= int(actions_.size()) || !context_.Ecr)
        return;
    choosing_ = true;
    // Clears the flag on every way out, an exception from SelectObj or Clone included; otherwise
    // the list would ignore all later clicks.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{choosing_};
    tActn& listed = *actions_[size_t(row)];
    if (!listed.SelectObj(*context_.Ecr)) {
        reject();
        return;
    }
    if (context_.Action) {
        // The copy is made for no machine, whatever machine id an earlier reader left.
        TActnBusyLock lock;
        // Read and restored under the lock, which is released only at the end of this block, after
        // the old id is back.
        const std::string saved = CurrentActnMachineId();
        CurrentActnMachineId().clear();
        try {
            *context_.Action = Clone(listed);
        } catch (...) {
            CurrentActnMachineId() = saved;
            throw;
        }
        CurrentActnMachineId() = saved;
    }
    accept();
}

namespace {

// The queue's progress: the "Save Progress" meter under the walk's caption. It
// repaints itself at once, since the queue lets no messages run while it works.
class QueueProgressView : public TProgressView {
public:
    explicit QueueProgressView(const std::string& caption) : form_(new TfmSaveProgress()) {
        form_->setWindowTitle(ToQ(caption));
        form_->show();
    }
    ~QueueProgressView() override { delete form_; }
    void SetPercent(int percent) override {
        form_->OvcMSaveProgress->SetPercent(percent);
        form_->repaint();
    }

private:
    // Has no parent widget, so this view owns it and deletes it.
    TfmSaveProgress* form_;
};

} // namespace

void RegisterPollingForms() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ui::RegisterFormClass<TfmActnSelect>("TfmActnSelect");
    RegisterCommLogForms();
    RegisterHistoryMaintForms();
    InstallCommunicateWindow();
    InstallModemProperties();
    SetHistoryProgressFactory([](const std::string& caption) -> std::unique_ptr<TProgressView> {
        return std::make_unique<QueueProgressView>(caption);
    });
    // The selectors of one more operation keep clear of the Communicate windows.
    ui::SetKeepClearWindows([] {
        // Collected anew at each call; a window hidden while it waits for its slot's next session
        // is left out.
        std::vector<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && dynamic_cast<TfrmCommunicate*>(w))
                windows.push_back(w);
        return windows;
    });
}

} // namespace ecr
