#pragma once
#include "platform/ui/FormRegistry.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TMachineSelectContext;
class tMachine;
class tMachineFile;

// "Machine List": every stored machine by id, in the machine file's key order.
// Adds, duplicates, edits and deletes machines through "Machine Maintenance",
// prints the listing, and selects a machine (a copy handed to the caller).
class TfmMachSelct : public QDialog {
    Q_OBJECT
public:
    TfmMachSelct(QWidget* owner, ui::FormContext* context);

    QListWidget* MachineList;
    QPushButton* btnAddMachine;
    QPushButton* btnDup;
    QPushButton* btnEdit;
    QPushButton* btnDeleteMachine;
    QPushButton* btnSelect;
    QPushButton* btnListing;
    QPushButton* btnHelp;
    QPushButton* btnCancel;

    // The entries, in list order.
    std::vector<std::string> Entries() const;

private:
    void btnAddMachineClick();
    void btnDupClick();
    void btnEditClick();
    void btnDeleteMachineClick();
    void btnSelectClick();
    void btnCancelClick();
    void btnListingClick();
    void btnHelpClick();

    // The highlighted entry's id; empty when none is highlighted.
    std::string Highlighted() const;
    // Runs the maintenance dialog in new mode and stores the machine when saved.
    void AddNew(tMachine& machine);
    void ListAndHighlight(const std::string& id);

    TMachineSelectContext& context_;
    tMachineFile& file_;
};

} // namespace ecr
