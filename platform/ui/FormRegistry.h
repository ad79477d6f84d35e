#pragma once
#include "platform/base/Exception.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QObject;

namespace ecr::ui {

// Logic opens forms by class name (a table's maintenance form, a machine
// dialog, the model selection, an option dialog) without including any form
// header: the forms libraries register a factory per class name at start-up,
// and logic asks this registry. Core-only; no Widgets here.

// What the caller hands to the form it opens. Each caller derives its own
// context (the table, the data source, the machine, ...); the form casts it
// back with ContextAs.
class FormContext {
public:
    virtual ~FormContext() = default;
};

// An opened form, opaque to logic.
class FormHandle {
public:
    virtual ~FormHandle() = default;
    // Shows the form modally; the modal result (mrOk, mrCancel, ...).
    virtual int ShowModal() = 0;
    // Shows the form without waiting (record forms opened from a grid).
    virtual void Show() = 0;
    // Closes the form (a form that frees itself on close is gone afterwards).
    virtual void Close() = 0;
    // The form object itself (a QWidget on the forms side), or null once it is gone.
    virtual QObject* Object() const = 0;
};

// Raised when a class name has no registered form.
ECR_DECLARE_EXCEPTION(EClassNotFound, Exception);
// Raised by ContextAs when a form is opened with a context of the wrong kind.
ECR_DECLARE_EXCEPTION(EInvalidCast, Exception);

// owner: the form that opens this one (null for a top-level form); context:
// the caller's context, may be null.
using FormFactory = std::function<std::unique_ptr<FormHandle>(QObject* owner, FormContext* context)>;

class FormRegistry {
public:
    static FormRegistry& Instance();

    // Registers (or replaces) the factory of a class name. Names are exact, as
    // the system compares its class names.
    void Register(const std::string& className, FormFactory factory);
    void Unregister(const std::string& className);
    bool IsRegistered(const std::string& className) const;
    std::vector<std::string> ClassNames() const;

    // Creates the form of a class; raises EClassNotFound for an unknown name.
    std::unique_ptr<FormHandle> Create(const std::string& className, FormContext* context = nullptr,
                                       QObject* owner = nullptr) const;
    // Creates the form, shows it modally and frees it; the modal result.
    int ShowModal(const std::string& className, FormContext* context = nullptr) const;

private:
    std::map<std::string, FormFactory> factories;
};

// The caller's context as the kind a form expects; raises EInvalidCast when it
// is missing or of another kind.
template <class T> T& ContextAs(FormContext* context) {
    if (auto* typed = dynamic_cast<T*>(context))
        return *typed;
    throw EInvalidCast("Invalid class typecast");
}

} // namespace ecr::ui
