/*
 * Shows the stored machines by id in a dialog and lets the operator add, duplicate, edit, delete,
 * list or select them. The list holds ids only: edit, duplicate and select load the highlighted
 * machine afresh through GetMachine, and the maintenance dialog then works on that object. Changes
 * reach the machine file inside a short TMachineBusyLock block, and the list is brought up to date
 * after it. A selected machine goes back to the caller through the shared context, which has to
 * outlive the dialog.
 */
#include "core/framework/forms/MachSelctForm.h"
#include "platform/ui/Captions.h"

#include "core/framework/Machine.h"
#include "core/framework/forms/QrMachine.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Help.h"
#include "platform/ui/HelpTopics.h"
#include "platform/ui/QtText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace ecr {

namespace {

constexpr const char* kMachineIndex = "MachineId";

// QDialog makes its push buttons auto-default, so Enter could press whichever has the focus.
// Turning that off leaves Enter to the one button marked as default, if there is one.
QPushButton* NewSelectButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// Positions the file on the record of this id; false when there is none.
bool Position(tMachineFile& file, const std::string& id) {
    // An empty file has no record to find, so the search is not started.
    if (file.IsEmpty())
        return false;
    file.SetIndexName(kMachineIndex);
    tMachine probe;
    probe.MachineId = id;
    file.SetCurObject(&probe);
    // The id is compared again after Find, so true means that the current record carries exactly
    // this id.
    return file.Find() && file.CurObject<tMachine>().MachineId == id;
}

} // namespace

// file_ is chosen by reading context_, so the class must go on declaring context_ before file_:
// members are initialised in declaration order.
TfmMachSelct::TfmMachSelct(QWidget* owner, ui::FormContext* context)
    : QDialog(owner), context_(ui::ContextAs<TMachineSelectContext>(context)),
      file_(context_.File ? *context_.File : OpenMachineFile()) {
    setObjectName("TfmMachSelct");
    setWindowTitle("Machine List");

    MachineList = new QListWidget(this);
    MachineList->setObjectName("MachineList");
    btnAddMachine = NewSelectButton(this, "btnAddMachine", "Add Machine");
    btnDup = NewSelectButton(this, "btnDup", "Duplicate");
    btnEdit = NewSelectButton(this, "btnEdit", "Edit");
    btnDeleteMachine = NewSelectButton(this, "btnDeleteMachine", "Delete Machine");
    btnSelect = NewSelectButton(this, "btnSelect", "Select");
    // With MaintOnly set, Select is neither enabled nor default, and Enter then presses no button.
    btnSelect->setEnabled(!context_.MaintOnly);
    btnSelect->setDefault(!context_.MaintOnly);
    btnListing = NewSelectButton(this, "btnListing", "Print Listing");
    btnHelp = NewSelectButton(this, "btnHelp", "Help");
    btnCancel = NewSelectButton(this, "btnCancel", "Cancel");

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnAddMachine, btnDup, btnEdit, btnDeleteMachine})
        buttons->addWidget(b);
    buttons->addSpacing(12);
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnListing);
    buttons->addStretch();
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnCancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(MachineList, 1);
    layout->addLayout(buttons);
    resize(360, 300);

    for (const std::string& id : MachineIds())
        MachineList->addItem(ToQ(id));
    if (MachineList->count() > 0)
        MachineList->setCurrentRow(0);

    ui::ConnectGuarded(btnAddMachine, &QPushButton::clicked, this, &TfmMachSelct::btnAddMachineClick);
    ui::ConnectGuarded(btnDup, &QPushButton::clicked, this, &TfmMachSelct::btnDupClick);
    ui::ConnectGuarded(btnEdit, &QPushButton::clicked, this, &TfmMachSelct::btnEditClick);
    ui::ConnectGuarded(btnDeleteMachine, &QPushButton::clicked, this, &TfmMachSelct::btnDeleteMachineClick);
    ui::ConnectGuarded(btnSelect, &QPushButton::clicked, this, &TfmMachSelct::btnSelectClick);
    ui::ConnectGuarded(MachineList, &QListWidget::itemDoubleClicked, this, [this] {
        // A double click does not pass through the button, so MaintOnly has to be honoured here as
        // well.
        if (btnSelect->isEnabled())
            btnSelectClick();
    });
    ui::ConnectGuarded(btnListing, &QPushButton::clicked, this, &TfmMachSelct::btnListingClick);
    ui::ConnectGuarded(btnHelp, &QPushButton::clicked, this, &TfmMachSelct::btnHelpClick);
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, &TfmMachSelct::btnCancelClick);
    ui::KeepCaptionsWhole(*this);
}

std::vector<std::string> TfmMachSelct::Entries() const {
    std::vector<std::string> ids;
    for (int i = 0; i < MachineList->count(); ++i)
        ids.push_back(FromQ(MachineList->item(i)->text()));
    return ids;
}

std::string TfmMachSelct::Highlighted() const {
    const QListWidgetItem* item = MachineList->currentItem();
    // The current item can exist without being selected, so both are asked for; otherwise a button
    // could act on a row that is not highlighted.
    return item && item->isSelected() ? FromQ(item->text()) : std::string();
}

void TfmMachSelct::ListAndHighlight(const std::string& id) {
    std::vector<std::string> ids = Entries();
    ids.push_back(id);
    // The new id is appended and then sorted in: "B" added to "A", "C" gives "A", "B", "C". Among
    // ids that compare equal it comes last.
    std::stable_sort(ids.begin(), ids.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    MachineList->clear();
    for (const std::string& entry : ids)
        MachineList->addItem(ToQ(entry));
    const auto found = MachineList->findItems(ToQ(id), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        MachineList->setCurrentItem(found.front());
}

void TfmMachSelct::AddNew(tMachine& machine) {
    bool saved = false;
    try {
        // The ids already listed go along so that a new machine cannot take one of them.
        saved = machine.DoMaint(1, Entries());
    } catch (const EUserAbort&) {
        return; // the model selection was cancelled
    }
    if (!saved)
        return;
    {
        // The lock is taken after the dialog has closed, so it is not held while the operator
        // types.
        TMachineBusyLock lock;
        file_.SetCurObject(&machine);
        file_.Insert();
    }
    ListAndHighlight(machine.MachineId);
}

void TfmMachSelct::btnAddMachineClick() {
    tMachine machine;
    AddNew(machine);
}

void TfmMachSelct::btnDupClick() {
    const std::string id = Highlighted();
    if (id.empty())
        return;
    std::unique_ptr<tMachine> copy = GetMachine(id); // a copy of the stored machine
    if (!copy)
        return;
    // The maintenance dialog refuses an empty id on Save, so the operator has to name the copy
    // before it can be stored.
    copy->MachineId.clear();
    AddNew(*copy);
}

void TfmMachSelct::btnEditClick() {
    const std::string id = Highlighted();
    if (id.empty())
        return;
    std::unique_ptr<tMachine> machine = GetMachine(id);
    if (!machine)
        return;
    if (!machine->DoMaint(0, Entries()))
        return;
    {
        TMachineBusyLock lock;
        // The search uses the id from before the dialog, because machine->MachineId may have been
        // changed there while the file still has the old one.
        if (!Position(file_, id))
            throw EMachineNotFound("Machine " + id + " does not exist");
        file_.SetCurObject(machine.get());
    }
    StoreEditedMachine(id);
    if (QListWidgetItem* item = MachineList->currentItem())
        item->setText(ToQ(machine->MachineId));
}

void TfmMachSelct::btnDeleteMachineClick() {
    const std::string id = Highlighted();
    if (id.empty())
        return;
    if (MessageDlg("Deleting this machine will also delete schedules associated with it",
                   TMsgDlgType::mtWarning, mbOKCancel) != mrOk)
        return;
    {
        TMachineBusyLock lock;
        if (Position(file_, id))
            file_.Delete();
    }
    // The cache must not answer for a machine that is gone.
    ClearMachineCache();
    // takeItem hands the item over to the caller, so it is deleted here. The row goes even when
    // Position found no record, since there is then nothing left to show.
    delete MachineList->takeItem(MachineList->currentRow());
}

void TfmMachSelct::btnSelectClick() {
    const std::string id = Highlighted();
    if (id.empty())
        return;
    // Chosen is set before accept() ends the dialog, so the caller finds it there.
    context_.Chosen = GetMachine(id);
    accept();
}

void TfmMachSelct::btnCancelClick() {
    context_.Chosen.reset();
    reject();
}

void TfmMachSelct::btnListingClick() {
    PreviewMachineListing(Entries(), this);
}

void TfmMachSelct::btnHelpClick() {
    ui::HelpJump(ui::help::kMachines);
}

} // namespace ecr
