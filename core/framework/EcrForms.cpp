/*
 * Creates forms by class name, shows progress and wait views through installable factories, and
 * lets the application handle pending events. The two factories are process-wide, and a view can
 * be requested before one is installed: the caller then gets null and must test for it.
 */
#include "core/framework/EcrForms.h"

#include "platform/ui/QtText.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QVariant>

namespace ecr {

namespace {

// The static inside the function is built on first use, so a factory can be installed during
// static initialisation of another file.
TSaveProgressFactory& saveProgressFactory() {
    static TSaveProgressFactory f;
    return f;
}

TWaitMessageFactory& waitMessageFactory() {
    static TWaitMessageFactory f;
    return f;
}

} // namespace

std::unique_ptr<ui::FormHandle> CreateEcrForm(const std::string& className, ui::FormContext* context,
                                              const std::string& caption) {
    if (!ui::FormRegistry::Instance().IsRegistered(className))
        throw ui::EClassNotFound("The form " + className + " is not available in this program");
    std::unique_ptr<ui::FormHandle> form = ui::FormRegistry::Instance().Create(className, context);
    if (!caption.empty() && form->Object())
        form->Object()->setProperty("windowTitle", ToQ(caption));
    return form;
}

TSaveProgressFactory SetSaveProgressFactory(TSaveProgressFactory factory) {
    // The swap leaves the previous factory in the parameter, which is returned so that a caller
    // can put it back.
    std::swap(saveProgressFactory(), factory);
    return factory;
}

TWaitMessageFactory SetWaitMessageFactory(TWaitMessageFactory factory) {
    std::swap(waitMessageFactory(), factory);
    return factory;
}

std::unique_ptr<TProgressView> ShowSaveProgress(tEcrFnct& owner) {
    return saveProgressFactory() ? saveProgressFactory()(owner) : nullptr;
}

std::unique_ptr<TWaitView> ShowWaitMessage(const std::string& text) {
    return waitMessageFactory() ? waitMessageFactory()(text) : nullptr;
}

void ProcessMessages() {
    static bool yielding = false;
    if (yielding || !QCoreApplication::instance())
        return;
    yielding = true;
    // The destructor clears the flag even when processEvents throws; otherwise every later yield
    // would return at once.
    struct Reset {
        ~Reset() { yielding = false; }
    } reset;
    QCoreApplication::processEvents();
}

} // namespace ecr
