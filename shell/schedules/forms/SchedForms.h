/*
 * Declares the printed schedule listing and the three dialogs in which schedules are picked,
 * edited and given their timed events. Each dialog is constructed from an owner and the common
 * ui::FormContext pointer, but keeps a reference to a context class of its own. Widgets are public
 * so that other code can reach them, while the handlers that act on them are private.
 */
#pragma once
#include "platform/print/QrReport.h"
#include "platform/ui/FormRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>

#include <memory>
#include <string>
#include <vector>

namespace ecr {

// Only pointers, references and smart pointers to these classes appear below, so declarations are
// enough here; code that creates or deletes them needs the full headers.
class TRadioGroup;
class tSchEvent;
class TSchedSelectContext;
class TScheduleMaintContext;
class TSchEventMaintContext;

// "Schedule Listing": per schedule its id, the two options and one memo line per event.
class TQrSchedule : public TQrReport {
public:
    explicit TQrSchedule(std::vector<std::string> ids);
    ~TQrSchedule() override;

    TQrMemo* Events;

private:
    TQrMemoryData data_;
};

// "Schedule List": the stored schedules; in run use also the run mode.
class TfmSchedSelct : public QDialog {
    Q_OBJECT
public:
    TfmSchedSelct(QWidget* owner, ui::FormContext* context);
    ~TfmSchedSelct() override;

    QListWidget* SchedList;
    QPushButton* btnAdd;
    QPushButton* btnDelete;
    QPushButton* btnSelect;
    QPushButton* btnEdit;
    QPushButton* btnDuplicate;
    QPushButton* btnListing;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    TRadioGroup* rgMode;
    QLineEdit* edtListTime;
    QLineEdit* edtSchedTime;

    // Returns a new vector of the type TQrSchedule takes, so later changes to the list do not
    // reach a result already handed out.
    std::vector<std::string> ListedIds() const;

private:
    void btnAddClick();
    void btnEditClick();
    void btnDuplicateClick();
    void btnDeleteClick();
    void btnSelectClick();
    void btnListingClick();
    // The edit is a parameter, so one handler can serve both time fields.
    void TimeEdited(QLineEdit* edit);
    void ModeChanged();
    std::string SelectedId() const;
    void AddId(const std::string& id);
    // A reference has to be bound in the constructor and cannot be changed later; the context must
    // outlive the dialog.
    TSchedSelectContext& context_;
};

// "Schedule Maintenance": one schedule's id, options and events.
class TfmScheduleMaint : public QDialog {
    Q_OBJECT
public:
    TfmScheduleMaint(QWidget* owner, ui::FormContext* context);
    // Destroying events_ deletes tSchEvent objects, and that class is only declared here, so the
    // destructor has to be defined where the full type is known.
    ~TfmScheduleMaint() override;

    QLineEdit* edSchId;
    QListWidget* lbSchEvents;
    QPushButton* btnAddEvent;
    QPushButton* btnEditEvent;
    QPushButton* btnDeleteEvent;
    QPushButton* btnAccept;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    QCheckBox* cbxAutoExport;
    QCheckBox* cbxAutoReport;
    QLineEdit* edtFileName;
    QPushButton* btnBrowse;
    TRadioGroup* rgpExportFile;

private:
    void btnAddEventClick();
    void btnEditEventClick();
    void btnDeleteEventClick();
    void btnAcceptClick();
    void btnBrowseClick();
    void FileNameExit();
    void AutoExportClick();
    // Takes the event over: the caller must move its pointer in and holds nothing afterwards.
    QListWidgetItem* AddLine(std::unique_ptr<tSchEvent> event);
    tSchEvent* EventOf(QListWidgetItem* item) const;
    TScheduleMaintContext& context_;
    // Growing the vector moves the pointers but not the events, so a plain tSchEvent pointer stays
    // valid until its entry is removed.
    std::vector<std::unique_ptr<tSchEvent>> events_; // the listed copies
};

// "Scheduled Event": the machine, its script and the time of day.
class TfmSchedEventMaint : public QDialog {
    Q_OBJECT
public:
    TfmSchedEventMaint(QWidget* owner, ui::FormContext* context);
    ~TfmSchedEventMaint() override;

    QComboBox* cbMachId;
    QComboBox* cbScrptId;
    QTimeEdit* DateTimePicker1;
    QPushButton* btnAccept;
    QPushButton* btnCancel;
    QPushButton* btnEditMachines;
    QPushButton* btnEditScripts;
    QPushButton* btnHelp;

private:
    void FillMachines();
    void FillScripts();
    bool SelectText(QComboBox* box, const std::string& text);
    void btnEditMachinesClick();
    void btnEditScriptsClick();
    void btnAcceptClick();
    TSchEventMaintContext& context_;
};

// Registers the three dialogs by name. Idempotent.
void RegisterScheduleForms();

} // namespace ecr
