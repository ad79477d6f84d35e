/*
 * Maps class names to factories, so that a caller can open a form knowing only its name. Factories
 * must be registered before Create or ShowModal asks for them; both report a failure as
 * EClassNotFound, never as a null handle.
 */
#include "platform/ui/FormRegistry.h"

namespace ecr::ui {

FormRegistry& FormRegistry::Instance() {
    // Built on the first call, so registration from another file's static initialiser finds it
    // ready.
    static FormRegistry registry;
    return registry;
}

void FormRegistry::Register(const std::string& className, FormFactory factory) {
    factories[className] = std::move(factory);
}

void FormRegistry::Unregister(const std::string& className) {
    factories.erase(className);
}

bool FormRegistry::IsRegistered(const std::string& className) const {
    return factories.find(className) != factories.end();
}

std::vector<std::string> FormRegistry::ClassNames() const {
    std::vector<std::string> names;
    for (const auto& entry : factories)
        names.push_back(entry.first);
    return names;
}

std::unique_ptr<FormHandle> FormRegistry::Create(const std::string& className, FormContext* context,
                                                 QObject* owner) const {
    auto it = factories.find(className);
    // An empty factory counts as not registered, since calling it would throw
    // std::bad_function_call instead.
    if (it == factories.end() || !it->second)
        throw EClassNotFound("Class " + className + " not found");
    std::unique_ptr<FormHandle> form = it->second(owner, context);
    if (!form)
        throw EClassNotFound("Class " + className + " not found");
    return form;
}

int FormRegistry::ShowModal(const std::string& className, FormContext* context) const {
    // The handle lives until the result has been read, then its destructor runs.
    std::unique_ptr<FormHandle> form = Create(className, context);
    return form->ShowModal();
}

} // namespace ecr::ui
