#pragma once
#include "platform/db/DataSet.h"

#include <functional>
#include <string>

class QWidget;

namespace ecr::ui {

// Binds one control to one field of a data source: tells the control when to
// reload its value (scroll, cancel, open, a change of the field by code), when
// the editing state changed, and when to write its pending value into the field
// (before post, and when the control is left). The data source must outlive the
// link, or be unbound first.
class TFieldDataLink {
public:
    TFieldDataLink();
    ~TFieldDataLink();
    TFieldDataLink(const TFieldDataLink&) = delete;
    TFieldDataLink& operator=(const TFieldDataLink&) = delete;

    TDataSource* DataSource() const { return source; }
    void SetDataSource(TDataSource* dataSource);
    const std::string& FieldName() const { return fieldName; }
    void SetFieldName(const std::string& name);

    // The bound field of the current record; null when unbound, the data set is
    // closed or has no field of that name.
    TField* Field() const;
    // The data set is open (and the data source enabled).
    bool Active() const;
    // The data set is in edit or insert mode.
    bool Editing() const;
    // Whether the control may change the field (open, modifiable, field not read-only).
    bool CanModify() const;

    // Before the control changes its value: puts the data set into edit mode
    // when browsing. False when the field cannot be changed.
    bool Edit();
    // The control's value differs from the field's: it is written back on post
    // or when UpdateRecord runs.
    void Modified() { modified = true; }
    bool IsModified() const { return modified; }
    // Writes a pending value into the field now (the control is being left).
    void UpdateRecord();
    // Drops a pending value and reloads the field's.
    void Reset();

    std::function<void()> OnDataChange;    // load the control from Field()
    std::function<void()> OnEditingChange; // the editing state or activity changed
    std::function<void()> OnUpdateData;    // write the control's value into Field()

private:
    void Event(TDataEvent event, TField* field);
    void LoadData();

    TDataSource* source = nullptr;
    int subscription = 0;
    std::string fieldName;
    bool modified = false;
    bool writing = false; // our own write into the field: no reload
    bool editing = false;
};

// A control bound to a data source (edits, check boxes, lists, memos, grids).
class TDBControl {
public:
    virtual ~TDBControl() = default;
    virtual TDataSource* DataSource() const = 0;
    virtual void SetDataSource(TDataSource* dataSource) = 0;
};

// Points every data-aware control inside `form` at `dataSource` (grids also
// return to their default columns), as a maintenance form does on creation.
void BindDataControls(QWidget* form, TDataSource* dataSource);

} // namespace ecr::ui
