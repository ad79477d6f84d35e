/*
 * Supplies the progress window of the data divide: the factory makes a hidden-implementation
 * object that owns the form, and destroying that object closes the window.
 */
#include "setup/SaveProgress.h"

#include "platform/ui/OvcMeter.h"
#include "platform/ui/QtText.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace ecr::setup {

TfrmSaveProgress::TfrmSaveProgress(QWidget* owner) : QWidget(owner, Qt::Dialog) {
    setObjectName("frmSaveProgress");
    setWindowTitle("Save Progress");
    resize(340, 70);
    auto* layout = new QVBoxLayout(this);
    OvcMSaveProgress = new ui::TOvcMeter(this);
    OvcMSaveProgress->setObjectName("OvcMSaveProgress");
    layout->addWidget(OvcMSaveProgress);
}

namespace {

// The form is held by a unique_ptr and is also a Qt child of the owner, so the owner has to
// outlive this object; otherwise both would delete the form.
class Window : public TDivideProgress {
public:
    Window(QWidget* owner, const std::string& caption) : form(std::make_unique<TfrmSaveProgress>(owner)) {
        form->setWindowTitle(ToQ(caption));
        form->show();
        QCoreApplication::processEvents();
    }
    void SetPercent(int percent) override {
        form->OvcMSaveProgress->SetPercent(percent);
        // The divide runs on the user interface thread, so pending events are handled here;
        // without this the meter would not repaint until the work ends.
        QCoreApplication::processEvents();
    }

private:
    std::unique_ptr<TfrmSaveProgress> form;
};

} // namespace

TDivideProgressFactory SaveProgressFactory(QWidget* owner) {
    return [owner](const std::string& caption) -> std::unique_ptr<TDivideProgress> {
        return std::make_unique<Window>(owner, caption);
    };
}

} // namespace ecr::setup
