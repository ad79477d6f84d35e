/*
 * Runs the dialogs that choose the inventory file and write polls to it. The file's name lives in
 * a shared setting: the change dialog stores it on OK, and the main window reads it again after
 * that dialog returns. Selecting a poll opens a further modal dialog that owns a TdmInvtUpdate,
 * whose tables are open for as long as that dialog exists. The grid there shows the module's data
 * source, and the buttons call the module's write methods.
 */
#include "shell/allpolls/FrmInvtUpdt.h"

#include "core/framework/EcrForms.h"
#include "platform/base/Messages.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace ecr {

namespace {

template <class W> W* NamedControl(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The file name, asking for one when none is on record.
std::string ReadFileName(QWidget* owner) {
    std::string name = InvtFileSetting();
    if (name == NoInvtFileOnRecord) {
        ShowChangeFile(owner);
        // ShowChangeFile returns no result, so the setting is read a second time. Cancel stores
        // nothing, so the caller must still be ready to get NoInvtFileOnRecord.
        name = InvtFileSetting();
    }
    return name;
}

} // namespace

void ShowChangeFile(QWidget* owner) {
    // exec blocks until the dialog is finished, so callers can read the setting as soon as this
    // returns.
    TfrmChangeFile dialog(owner);
    dialog.exec();
}

// ---------------------------------------------------------------------------

TfrmInvtUpdt::TfrmInvtUpdt(QWidget* owner) : QDialog(owner) {
    setObjectName("frmInvtUpdt");
    setWindowTitle("Ondrel Interface To Tamsel Inventory");
    // Closing the window deletes it, so it must be created with new, and a pointer to it must not
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    edtOutFile = NamedControl(new QLineEdit(this), "edtOutFile");
    edtOutFile->setReadOnly(true);
    btnOutput = NamedControl(new QPushButton("Select Poll", this), "btnOutput");
    Button1 = NamedControl(new QPushButton("Change File", this), "Button1");
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel("Output File", this));
    fileRow->addWidget(edtOutFile, 1);
    layout->addLayout(fileRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOutput);
    buttons->addWidget(Button1);
    layout->addLayout(buttons);

    ui::ConnectGuarded(btnOutput, &QPushButton::clicked, this, &TfrmInvtUpdt::btnOutputClick);
    ui::ConnectGuarded(Button1, &QPushButton::clicked, this, &TfrmInvtUpdt::Button1Click);

    // This may run the change dialog from inside the constructor, before the window itself has
    // been shown.
    const std::string name = ReadFileName(this);
    edtOutFile->setText(ToQ(name));
    if (name == NoInvtFileOnRecord) {
        noFile_ = true;
        // The close waits for the event loop, because the window is still being built here. The
        // caller can therefore test NoFile() right after construction. With this as the timer's
        // context, the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void TfrmInvtUpdt::btnOutputClick() {
    const std::string name = FromQ(edtOutFile->text());
    if (name.empty()) {
        ShowMessage("Specify a file to write to.");
        return;
    }
    // Building the dialog opens the tables and leaving this method closes them, so each click
    // works with a fresh module.
    TfrmSelectPoll select(this);
    select.SetFileName(name);
    select.exec();
}

void TfrmInvtUpdt::Button1Click() {
    ShowChangeFile(this);
    // After a Cancel this puts back the name that was already stored.
    edtOutFile->setText(ToQ(InvtFileSetting()));
}

// ---------------------------------------------------------------------------

TfrmChangeFile::TfrmChangeFile(QWidget* owner) : QDialog(owner) {
    setObjectName("frmChangeFile");
    setWindowTitle("Change File Name");
    // setWindowFlags replaces the whole set, so Qt::Dialog has to be repeated beside the two
    // buttons. It is called before the dialog is shown, since changing the flags hides a visible
    // window.
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    edtOutFile = NamedControl(new QLineEdit(this), "edtOutFile");
    btnBrowse = NamedControl(new QPushButton("Browse", this), "btnBrowse");
    btnOK = NamedControl(new QPushButton("OK", this), "btnOK");
    btnCancel = NamedControl(new QPushButton("Cancel", this), "btnCancel");
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel("Output File", this));
    fileRow->addWidget(edtOutFile, 1);
    fileRow->addWidget(btnBrowse);
    layout->addLayout(fileRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    ui::ConnectGuarded(btnBrowse, &QPushButton::clicked, this, &TfrmChangeFile::btnBrowseClick);
    ui::ConnectGuarded(btnOK, &QPushButton::clicked, this, &TfrmChangeFile::btnOKClick);
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TfrmChangeFile::btnBrowseClick() {
    ui::FileDialogRequest request;
    request.kind = ui::FileDialogKind::Save;
    request.filter = "Inventory Files (*.DTA)|*.DTA|All Files (*.*)|*.*";
    request.defaultExt = "DTA";
    // With no file chosen the typed text stays. A chosen path goes into the field and is not
    // stored until OK.
    if (auto chosen = ui::ChooseFile(request))
        edtOutFile->setText(ToQ(chosen->string()));
}

void TfrmChangeFile::btnOKClick() {
    const std::string name = FromQ(edtOutFile->text());
    if (name.empty()) {
        // An empty name keeps the dialog open and the setting untouched, with the field focused
        // for typing.
        edtOutFile->setFocus();
        MessageDlg("Please enter a File Name", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The name is stored before accept ends the dialog, because the main window reads the setting
    // as soon as exec returns.
    SetInvtFileSetting(name);
    accept();
}

// ---------------------------------------------------------------------------

TfrmOpenTable::TfrmOpenTable(QWidget* owner) : QDialog(owner) {
    setObjectName("frmOpenTable");
    setWindowTitle("Opening Tables");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Opening Tables.", this));
    layout->addWidget(new QLabel("Please Wait...", this));
}

// ---------------------------------------------------------------------------

TfrmSelectPoll::TfrmSelectPoll(QWidget* owner) : QDialog(owner) {
    setObjectName("frmSelectPoll");
    setWindowTitle("Select Poll");
    lblFileName = NamedControl(new QLabel(this), "lblFileName");
    DBGrid1 = NamedControl(new ui::TDBGrid(this), "DBGrid1");
    // Cells can't be edited and clicks select whole rows: the grid serves to pick the poll, not to
    // change it.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    btnOK = NamedControl(new QPushButton("OK", this), "btnOK");
    btnCancel = NamedControl(new QPushButton("Cancel", this), "btnCancel");
    btnUpdateAll = NamedControl(new QPushButton("Update All", this), "btnUpdateAll");
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel("To File:", this));
    fileRow->addWidget(lblFileName, 1);
    layout->addLayout(fileRow);
    layout->addWidget(DBGrid1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnUpdateAll);
    layout->addLayout(buttons);

    {
        // The notice is not modal, so show returns at once, and ProcessMessages gives it a chance
        // to paint before OpenTables occupies the thread. The block's end destroys the notice.
        TfrmOpenTable wait(this);
        wait.show();
        ProcessMessages();
        dm_ = std::make_unique<TdmInvtUpdate>();
        // Set before OpenTables so that the callback is in place for whatever the module does from
        // then on. It captures this, which is sound because the dialog owns the module.
        dm_->AskFileName = [this] { ShowChangeFile(this); };
        dm_->OpenTables();
    }
    DBGrid1->SetDataSource(&dm_->dtsUpdatable);
    DBGrid1->SetColumns({
        {"Machine Id", "Machine Id", 82, ui::TAlignment::taLeftJustify, true},
        {"Poll Date", "Poll Date", 160, ui::TAlignment::taLeftJustify, true},
        {"Store Number", "Store Number", 76, ui::TAlignment::taLeftJustify, true},
        {"Machine Number", "Machine Number", 90, ui::TAlignment::taLeftJustify, true},
    });

    // Neither write button ends the dialog, so several polls can be written one after another;
    // Cancel closes it and takes back nothing already written.
    ui::ConnectGuarded(btnOK, &QPushButton::clicked, this, [this] { dm_->WriteCurrent(); });
    ui::ConnectGuarded(btnUpdateAll, &QPushButton::clicked, this, [this] { dm_->WriteAll(); });
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TfrmSelectPoll::~TfrmSelectPoll() {
    // The grid is a child widget, destroyed by the base class after the member dm_ is gone.
    // Detaching it first keeps it from holding a pointer to the destroyed dtsUpdatable.
    DBGrid1->SetDataSource(nullptr);
    // CloseTables runs inside a guard because an exception that leaves a destructor ends the
    // program.
    ui::Guard([this] { dm_->CloseTables(); });
}

void TfrmSelectPoll::SetFileName(const std::string& name) {
    // Sets the label alone; the name is not handed to dm_ here.
    lblFileName->setText(ToQ(name));
}

} // namespace ecr
