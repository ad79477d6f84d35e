#pragma once
#include "core/framework/EcrForms.h"
#include "platform/base/FieldLimits.h"
#include "platform/db/DataSet.h"
#include "platform/ui/FormClass.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace ecr {

class tEcrPrg;
class TTable;

// What a form does when it closes.
enum TCloseAction { caNone, caHide, caFree };

// The base of every programming table's maintenance form: the caller's table
// and data source, the programming table (not owned, may be null), OK, Cancel
// and Print, the defaults of a new record and the form's modal result.
//
// Forms are built with CreateMnt, which binds every data-aware control of the
// finished form to the caller's data source; a derived form adds its controls
// in its constructor. A form that frees itself on close must be made with new.
class TFrmEcrPrgMnt : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEcrPrgMnt(QWidget* owner = nullptr);
    ~TFrmEcrPrgMnt() override;

    // Builds a form of class F for the table and binds its controls.
    template <class F>
    static F* CreateMnt(QWidget* owner, tEcrPrg* prg, TTable* table, TDataSource* dataSource) {
        F* form = new F(owner);
        form->InitMnt(prg, table, dataSource);
        return form;
    }
    // The binding steps of CreateMnt on an already built form: the table gets
    // this form's new-record defaults, the caption becomes the program's name,
    // and every data-aware control (grids with their default columns) is bound
    // to the data source; the edits of the table's secret fields hide their
    // text.
    void InitMnt(tEcrPrg* prg, TTable* table, TDataSource* dataSource);

    TDataSource* dtsToUse = nullptr;
    TTable* tblToUse = nullptr;
    tEcrPrg* Prg() const { return prg_; }

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

    // Activation (also run whenever the window becomes active): puts the table
    // into edit mode; an empty table gets a new record.
    virtual void FormActivate();
    // Defaults of a new record by field type.
    virtual void tblToUseNewRecord(TDataSet& dataSet);
    // OK: modal result OK; unless the sender's "tag" is non-zero, posts a
    // pending edit or insert and closes the form.
    virtual void btnOKClick(QObject* sender);
    // Cancel: cancels a pending edit or insert and closes the form.
    virtual void btnCancelClick();
    // Prints the form's image scaled to the page.
    virtual void btnPrintClick();
    // What closing does: the base frees the form.
    virtual void FormClose(TCloseAction& action);

    // Posts a pending edit or insert of the table.
    void PostPending();

protected:
    // Every data-aware edit of a field the table names secret hides what it
    // holds and what is typed (the stored value is unchanged).
    void HideSecretFields();
    // Every data-aware edit and grid takes what its field can hold from the
    // programming table (its record layout), so a value too wide for the
    // register is refused where it is typed.
    void ApplyFieldLimits();
    // Where a field's limits follow another field of the row (a key's kind), a
    // change of that field which leaves a value the row's new limits refuse is
    // taken back, with the refusal ("Code: The number must be between 0 and 99.").
    void WatchRowLimits();
    // Says once, at the form's foot (lblFieldLimits), why its limits are the
    // widest the model allows.
    void ShowFieldLimitsNotice(const std::string& notice);

    void done(int result) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // A hidden menu whose items carry Ctrl shortcuts for the form's buttons.
    QMenu* mnuShortCuts = nullptr;
    QAction* AddShortCut(const QString& name, const QString& caption, const QKeySequence& key,
                         std::function<void()> handler);

private:
    tEcrPrg* prg_ = nullptr;
    int modalResult_ = 0;
    bool closing_ = false;
    bool ownNewRecord_ = false;
    TDataSetNotifyEvent previousNewRecord_;
    // The row as WatchRowLimits last saw it: each field's value and limits.
    struct TSeenField {
        TField::Value value;
        TFieldLimits limits;
    };
    void SeeRow();
    void CheckRowAfter(TField& changed);
    std::vector<TSeenField> seenRow_;
    int rowWatch_ = 0;
    bool takingBack_ = false;
};

// Registers a maintenance form class under its name: the registry builds it
// with CreateMnt from a TEcrPrgMntContext (owner: the opening form, if any).
template <class F> void RegisterMntFormClass(const std::string& className) {
    ui::FormRegistry::Instance().Register(className, [](QObject* owner, ui::FormContext* context) {
        auto& c = ui::ContextAs<TEcrPrgMntContext>(context);
        F* form = TFrmEcrPrgMnt::CreateMnt<F>(qobject_cast<QWidget*>(owner), c.Prg, c.Table, c.Source);
        return std::make_unique<ui::WidgetFormHandle>(form);
    });
}

// The defaults a new record gets, field by field: text empty, Logical false,
// Date 1/1/1999, Time 1:00:00 AM, Timestamp now, Bytes zero bytes over the
// whole width, numbers 0; autoincrement and BLOB fields are left alone.
void SetNewRecordDefaults(TDataSet& dataSet);

} // namespace ecr
