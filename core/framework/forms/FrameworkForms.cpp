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

class WaitMessageView : public TWaitView {
public:
    explicit WaitMessageView(const std::string& text) : form_(new TfrmWaitMessage()) {
        form_->OpenMessage->setText(ToQ(text));
        form_->show();
    }
    ~WaitMessageView() override { delete form_; }

private:
    TfrmWaitMessage* form_;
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
