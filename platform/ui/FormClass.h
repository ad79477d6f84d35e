#pragma once
#include "platform/ui/FormRegistry.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

namespace ecr::ui {

// The forms side of the form registry: a handle over a QWidget form, and the
// registration of a form class whose constructor takes (owner, context).

class WidgetFormHandle : public FormHandle {
public:
    explicit WidgetFormHandle(QWidget* form);
    // Frees the form unless it is already gone or has an owner, which frees it.
    ~WidgetFormHandle() override;

    // A QDialog runs exec(): the result it finished with, a rejection (or
    // closing it) answering mrCancel. Another widget is shown window-modal
    // until it hides; its result is its "modalResult" property, else mrCancel.
    int ShowModal() override;
    void Show() override;
    void Close() override;
    QObject* Object() const override { return form.data(); }
    QWidget* Widget() const { return form.data(); }

private:
    QPointer<QWidget> form;
};

// Registers `Form`, built as Form(QWidget* owner, FormContext* context), under
// `className`.
template <class Form> void RegisterFormClass(const std::string& className) {
    FormRegistry::Instance().Register(className, [](QObject* owner, FormContext* context) {
        QWidget* parent = qobject_cast<QWidget*>(owner);
        return std::make_unique<WidgetFormHandle>(new Form(parent, context));
    });
}

} // namespace ecr::ui
