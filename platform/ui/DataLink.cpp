/*
 * Carries values between one control and one field through three callbacks. Events from the data
 * source arrive in Event, which either reloads the control, reports a change of editing state, or
 * writes the pending value back before a post. The modified flag marks a value not yet written; a
 * reload drops it.
 */
#include "platform/ui/DataLink.h"

#include "platform/ui/DataSubscription.h"
#include "platform/ui/Guard.h"

#include <QWidget>

namespace ecr::ui {

TFieldDataLink::TFieldDataLink() = default;

TFieldDataLink::~TFieldDataLink() {
    EndSubscription(source, subscription);
}

void TFieldDataLink::SetDataSource(TDataSource* dataSource) {
    if (dataSource == source)
        return;
    MoveSubscription(source, subscription, dataSource, [this](TDataEvent e, TField* f) { Event(e, f); });
    modified = false;
    // Cached so that a later deUpdateState is reported only when the state differs from it.
    editing = Editing();
    LoadData();
    if (OnEditingChange)
        OnEditingChange();
}

void TFieldDataLink::SetFieldName(const std::string& name) {
    fieldName = name;
    modified = false;
    LoadData();
    if (OnEditingChange)
        OnEditingChange();
}

TField* TFieldDataLink::Field() const {
    if (!Active() || fieldName.empty())
        return nullptr;
    return source->DataSet()->FindField(fieldName);
}

bool TFieldDataLink::Active() const {
    return source && source->Enabled() && source->DataSet() && source->DataSet()->Active();
}

bool TFieldDataLink::Editing() const {
    if (!Active())
        return false;
    const TDataSetState s = source->DataSet()->State();
    return s == dsEdit || s == dsInsert;
}

bool TFieldDataLink::CanModify() const {
    TField* f = Field();
    return f && !f->ReadOnly() && source->DataSet()->CanModify();
}

bool TFieldDataLink::Edit() {
    if (!CanModify())
        return false;
    if (!Editing())
        source->Edit();
    // Asks the state again, so the answer reflects whether edit mode was really reached.
    return Editing();
}

void TFieldDataLink::UpdateRecord() {
    if (!modified)
        return;
    TField* f = Field();
    if (!f || !Editing()) {
        modified = false;
        return;
    }
    // Assigning the field can raise deFieldChange for this same field; the flag keeps Event from
    // reloading the control in the middle of its own write.
    writing = true;
    try {
        if (OnUpdateData)
            OnUpdateData();
    } catch (...) {
        // On failure modified stays set, so the value is still pending when the exception reaches
        // the caller.
        writing = false;
        throw;
    }
    writing = false;
    modified = false;
}

void TFieldDataLink::Reset() {
    modified = false;
    LoadData();
}

void TFieldDataLink::LoadData() {
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::Event(TDataEvent event, TField* field) {
    switch (event) {
    case deFieldChange:
        if (!writing && field && field == Field()) {
            modified = false;
            LoadData();
        }
        break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
        modified = false;
        LoadData();
        break;
    case deUpdateState:
        // An inactive data set is reported even when editing was false before and after, as on
        // closing while browsing.
        if (Editing() != editing || !Active()) {
            editing = Editing();
            if (OnEditingChange)
                OnEditingChange();
        }
        break;
    case deUpdateRecord:
        // Errors (a text that is no number) stop the post: they pass on to it.
        UpdateRecord();
        break;
    }
}

void BindDataControls(QWidget* form, TDataSource* dataSource) {
    if (!form)
        return;
    // The search covers nested children but not the form itself. TDBControl is no QWidget, hence
    // the dynamic_cast across to it.
    for (QWidget* w : form->findChildren<QWidget*>())
        if (auto* control = dynamic_cast<TDBControl*>(w))
            control->SetDataSource(dataSource);
}

} // namespace ecr::ui
