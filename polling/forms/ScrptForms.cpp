/*
 * Lets the operator list, edit, duplicate, delete and print polling scripts, where a script is an
 * ID with an ordered list of actions. The list dialog holds IDs alone and loads a script by its ID
 * when one is needed; it passes the script through Maint and then inserts or updates it in the
 * store. The maintenance dialog works on cloned actions and writes them to the context's script
 * when Accept passes its checks, leaving the storing to its caller. The printed listing takes the
 * IDs as rows and loads a script's actions as its band comes up. RegisterScriptForms has to run
 * before the forms are created by name.
 */
#include "polling/forms/ScrptForms.h"

#include "core/forms/SaveProgress.h"
#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/objects/Array.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/print/QrRender.h"
#include "platform/ui/FormClass.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Help.h"
#include "platform/ui/HelpTopics.h"
#include "platform/ui/QtText.h"
#include "polling/Actn.h"
#include "polling/Scrpt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace ecr {

namespace {

// An action as the script's lists and listing show it. A report poll reads
// (X) or resets (Z) its report under the one report name: the mode is shown
// beside it, so that the two are told apart.
std::string ListedTitle(const tActn& action) {
    std::string title = action.DispTitle();
    // Option 5 equal to 1 is shown as a reset, and other values as a read. An action that is not a
    // report poll, or a poll without a report, keeps its plain title.
    if (const auto* poll = dynamic_cast<const tActnRpt*>(&action); poll && poll->Rpt())
        title += poll->Rpt()->GetOpt(5) == 1 ? " (Z, reset)" : " (X, read)";
    return title;
}

} // namespace

// ---------------------------------------------------------------------------
// TQrScript

TQrScript::TQrScript(std::vector<std::string> ids) : TQrReport("QrScript"), ids_(std::move(ids)) {
    ReportTitle = "Script Listing";
    data_.SetColumns({"ScrptID"});
    for (const std::string& id : ids_)
        data_.AddRow({id});
    // The report reads its rows through this pointer; data_ is a member, so it lives as long as
    // the report does.
    DataSet = &data_;

    TQrBand* header = AddBand(TQrBandKind::PageHeader, "PageHeaderBand1");
    header->Height = QrPx(20);
    auto* when = header->Add<TQrSysData>("QRSysData1");
    when->Data = TQrSysDataType::qrsDateTime;
    auto* page = header->Add<TQrSysData>("QRSysData2");
    page->Data = TQrSysDataType::qrsPageNumber;
    page->Text = "Page ";
    page->SetBounds(QrPx(600), 0, QrPx(100), QrPx(17));

    TQrBand* title = AddBand(TQrBandKind::Title, "TitleBand1");
    title->Height = QrPx(30);
    title->AddLabel("QRLabel1", "Script Listing", QrPx(250), 0);

    TQrBand* columns = AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
    columns->Height = QrPx(20);
    columns->AddLabel("QRLabel2", "Script Id", 0, 0);
    columns->AddLabel("QRLabel3", "Actions", QrPx(250), 0);

    TQrBand* detail = AddBand(TQrBandKind::Detail, "DetailBand1");
    QRDBText1 = detail->AddDBText("QRDBText1", "ScrptID", 0, 0);
    QRMemo1 = detail->Add<TQrMemo>("QRMemo1");
    QRMemo1->SetBounds(QrPx(250), 0, QrPx(450), QrPx(17));
    // Runs before a detail band is printed, because the band's height depends on how many actions
    // the row's script has. If GetScript returns nothing, the titles stay empty and the row is
    // still laid out with its ID.
    detail->BeforePrint = [this](TQrBand& band, bool&) {
        std::vector<std::string> titles;
        if (std::unique_ptr<tScrpt> script = GetScript(data_.FieldText("ScrptID"))) {
            // A null pointer starts the walk at the first action, and GetNextActn moves it on
            // until it returns false. The titles are copied out as strings because the script is
            // gone once this block ends.
            tActn* action = nullptr;
            while (script->GetNextActn(action))
                titles.push_back(ListedTitle(*action));
        }
        // The layout is worked out in the report's pixel units, so the paper height is divided by
        // the size of one such unit here, and the resulting heights go back through QrPx below.
        const int reportHeight = int(Page.PaperHeight() / QrPx(1));
        TScriptBandLayout layout = LayoutScriptBand(titles, reportHeight);
        band.Height = QrPx(layout.BandHeight);
        QRMemo1->Height = QrPx(layout.MemoHeight);
        QRMemo1->Lines = std::move(layout.Lines);
    };
}

TQrScript::~TQrScript() = default;

// ---------------------------------------------------------------------------
// TfmScrptSelct

namespace {
// The parent owns the button. A null hint leaves it without a tooltip, as the Help buttons use it.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    if (hint)
        b->setToolTip(QString::fromLatin1(hint));
    return b;
}
} // namespace

TfmScrptSelct::TfmScrptSelct(QWidget* owner, ui::FormContext* context)
    : QDialog(owner), context_(ui::ContextAs<TScrptSelectContext>(context)) {
    setObjectName("TfmScrptSelct");
    setWindowTitle("Script List");
    resize(230, 252);
    ScrptList = new QListWidget(this);
    ScrptList->setObjectName("ScrptList");
    // The list sorts its items itself, so a row number says nothing about the order in
    // GetScriptList. The dialog therefore identifies a script by the text of its item, not by its
    // row.
    ScrptList->setSortingEnabled(true);
    btnAddScrpt = MakeButton(this, "btnAddScrpt", "Add Script", "Add a new script");
    btnDeleteScrpt = MakeButton(this, "btnDeleteScrpt", "Delete Script", "Delete the highlighted script");
    btnSelect = MakeButton(this, "btnSelect", "Select", "Select the highlighted Script");
    btnEdit = MakeButton(this, "btnEdit", "Edit", "Edit the highlighted script");
    btnDup = MakeButton(this, "btnDup", "Duplicate", "Duplicate the highlighted script");
    btnListing = MakeButton(this, "btnListing", "Listing", "Print the listings");
    btnHelp = MakeButton(this, "btnHelp", "Help", nullptr);
    Button1 = MakeButton(this, "Button1", "Cancel", nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ScrptList);
    for (QPushButton* b :
         {btnAddScrpt, btnDeleteScrpt, btnSelect, btnEdit, btnDup, btnListing, btnHelp, Button1})
        layout->addWidget(b);
    // In maintenance-only use nothing can be chosen. A double click still reaches btnSelectClick,
    // which tests this enabled state and edits instead.
    btnSelect->setEnabled(!context_.MaintOnly);

    ui::ConnectGuarded(ScrptList, &QListWidget::itemDoubleClicked, this,
                       [this](QListWidgetItem*) { btnSelectClick(); });
    ui::ConnectGuarded(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(); });
    ui::ConnectGuarded(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    ui::ConnectGuarded(btnDeleteScrpt, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    ui::ConnectGuarded(btnListing, &QPushButton::clicked, this, [this] { btnListingClick(); });
    ui::ConnectGuarded(btnHelp, &QPushButton::clicked, this, [] { ui::HelpJump(ui::help::kScripts); });
    ui::ConnectGuarded(Button1, &QPushButton::clicked, this, [this] {
        // Clears the choice before closing, so a caller that looks at Chosen after Cancel finds
        // none.
        context_.Chosen.reset();
        reject();
    });
    ui::ConnectGuarded(btnAddScrpt, &QPushButton::clicked, this, [this] {
        std::unique_ptr<tScrpt> script;
        // Creating a script for the context's machine may ask the user for a model; cancelling
        // that raises EUserAbort, which here means "add nothing" and is not an error to show.
        try {
            script = std::make_unique<tScrpt>(context_.Ecr);
        } catch (const EUserAbort&) {
            return; // the model selection was cancelled
        }
        AddScrpt(*script);
    });
    ui::ConnectGuarded(btnDup, &QPushButton::clicked, this, [this] {
        std::unique_ptr<tScrpt> copy = GetScript(HighlightedId());
        if (!copy)
            return;
        // The maintenance form lets a script keep the ID it came with. With a blank ID the
        // source's own ID counts as a new entry and is refused as already in use, so the duplicate
        // needs a name of its own.
        copy->ScrptID.clear();
        AddScrpt(*copy);
    });

    for (const std::string& id : GetScriptList(context_.Ecr))
        ScrptList->addItem(ToQ(id));
    if (ScrptList->count() > 0)
        ScrptList->setCurrentRow(0);
}

TfmScrptSelct::~TfmScrptSelct() = default;

// The current item and the selection are separate in Qt, so both are checked: an item can be
// current without being highlighted. An empty string means nothing is highlighted, and the button
// handlers then do nothing.
std::string TfmScrptSelct::HighlightedId() const {
    QListWidgetItem* item = ScrptList->currentItem();
    return item && item->isSelected() ? FromQ(item->text()) : std::string();
}

std::vector<std::string> TfmScrptSelct::ListedIds() const {
    std::vector<std::string> ids;
    for (int i = 0; i < ScrptList->count(); ++i)
        ids.push_back(FromQ(ScrptList->item(i)->text()));
    return ids;
}

// Leaves no row current or selected after the order may have changed. After a delete, for example,
// a second click on Delete Script finds no highlighted ID and removes nothing until the user picks
// a row again.
void TfmScrptSelct::Resort() {
    ScrptList->sortItems();
    ScrptList->setCurrentRow(-1);
    ScrptList->clearSelection();
}

// Repeats maintenance until the insert succeeds or the user cancels. The same script object goes
// round the loop, so a refused insert brings back what was entered instead of a blank form. The ID
// joins the list after the store has accepted it. Without a machine in the context nothing
// happens.
void TfmScrptSelct::AddScrpt(tScrpt& script) {
    for (;;) {
        if (!context_.Machine || !script.Maint(*context_.Machine))
            return;
        if (TryInsertScript(script))
            break;
    }
    ScrptList->addItem(ToQ(script.ScrptID));
}

void TfmScrptSelct::btnSelectClick() {
    const std::string id = HighlightedId();
    if (id.empty())
        return;
    // Reached by a double click while Select is disabled.
    if (!btnSelect->isEnabled()) {
        btnEditClick();
        return;
    }
    // The script is loaded afresh from its ID. If it cannot be had, the dialog stays open with
    // nothing chosen.
    context_.Chosen = GetScript(id);
    if (context_.Chosen)
        accept();
}

void TfmScrptSelct::btnEditClick() {
    const std::string oldId = HighlightedId();
    if (oldId.empty() || !context_.Machine)
        return;
    std::unique_ptr<tScrpt> copy = GetScript(oldId);
    if (!copy || !copy->Maint(*context_.Machine))
        return;
    // The old ID is passed along because the user may have renamed the script: it tells which
    // stored script the edited copy replaces. The row's text follows after the update, so an
    // exception from UpdateScript leaves the list as it was.
    UpdateScript(oldId, *copy);
    ScrptList->currentItem()->setText(ToQ(copy->ScrptID));
    Resort();
}

void TfmScrptSelct::btnDeleteClick() {
    const std::string id = HighlightedId();
    if (id.empty())
        return;
    // The store comes first: if the deletion throws, the row stays in the list.
    DeleteScript(id);
    // takeItem removes the row but hands the item to the caller, which has to delete it.
    delete ScrptList->takeItem(ScrptList->currentRow());
    Resort();
}

// Prints the listed scripts in the order shown. The report is built before the preview and
// outlives it, which matters because the preview is given the report's document by reference. An
// empty listing opens no preview.
void TfmScrptSelct::btnListingClick() {
    TQrScript listing(ListedIds());
    const TQrDocument& doc = listing.Prepare();
    if (listing.IsEmpty())
        return;
    TQrPreview preview(doc, this);
    preview.exec();
}

// ---------------------------------------------------------------------------
// TfrmScrptMaint

TfrmScrptMaint::TfrmScrptMaint(QWidget* owner, ui::FormContext* context)
    : QDialog(owner), context_(ui::ContextAs<TScrptMaintContext>(context)) {
    setObjectName("TfrmScrptMaint");
    setWindowTitle("Script Maintenance");
    resize(347, 344);
    edScrptId = new QLineEdit(this);
    edScrptId->setObjectName("edScrptId");
    edScrptId->setToolTip("Unique Identification for this Script");
    edScrptId->setMaxLength(32);
    edEcrType = new QLineEdit(this);
    edEcrType->setObjectName("edEcrType");
    edEcrType->setReadOnly(true);
    lbActns = new QListWidget(this);
    lbActns->setObjectName("lbActns");
    lbActns->setToolTip("The list of actions to perform in order of performance.");
    UpDown1 = new QWidget(this);
    UpDown1->setObjectName("UpDown1");
    UpDown1->setToolTip("Move the selected Action Up or down");
    UpDown1Up = new QToolButton(UpDown1);
    UpDown1Up->setObjectName("UpDown1Up");
    UpDown1Up->setArrowType(Qt::UpArrow);
    UpDown1Down = new QToolButton(UpDown1);
    UpDown1Down->setObjectName("UpDown1Down");
    UpDown1Down->setArrowType(Qt::DownArrow);
    auto* arrows = new QVBoxLayout(UpDown1);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->addWidget(UpDown1Up);
    arrows->addWidget(UpDown1Down);
    btnCncl = MakeButton(this, "btnCncl", "Cancel", "Ignore any changes");
    btnAcpt = MakeButton(this, "btnAcpt", "Accept", "Accept the Script Changes and post them");
    btnAdd = MakeButton(this, "btnAdd", "Add Action", "Add a new action after the selected Action");
    btnDel = MakeButton(this, "btnDel", "Delete Action", "Delete the currently selected Action");
    btnEdtActn = MakeButton(this, "btnEdtActn", "Edit Action", "Edit the currently selected Action");
    btnHelp = MakeButton(this, "btnHelp", "Help", nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Script ID", this));
    layout->addWidget(edScrptId);
    layout->addWidget(new QLabel("ECR Type", this));
    layout->addWidget(edEcrType);
    layout->addWidget(new QLabel("Actions", this));
    auto* listRow = new QHBoxLayout();
    listRow->addWidget(lbActns);
    listRow->addWidget(UpDown1);
    layout->addLayout(listRow);
    for (QPushButton* b : {btnAdd, btnEdtActn, btnDel, btnAcpt, btnCncl, btnHelp})
        layout->addWidget(b);

    // The context must carry a script; it is used here and in btnAcptClick without a null check.
    tScrpt& script = *context_.Script;
    // The script's class is instantiated to name the machine and to offer its actions later.
    // Ownership moves to ecr_ after the cast has shown that the object is a tEcr; with no class,
    // or an object of another kind, a plain tEcr stands in, so ecr_ is not null from here on.
    TClassRef cls = script.GetEcrClass();
    std::unique_ptr<TObject> made = cls ? cls->CreateInstance() : nullptr;
    if (made && dynamic_cast<tEcr*>(made.get()))
        ecr_.reset(static_cast<tEcr*>(made.release()));
    else
        ecr_ = std::make_unique<tEcr>();
    edEcrType->setText(ToQ(ecr_->MfgName() + ", " + ecr_->ModelName() + ", " + ecr_->RomName()));
    edScrptId->setText(ToQ(script.ScrptID));
    // The IDs in use are read once, when the form opens, and btnAcptClick compares the typed ID
    // with this snapshot.
    storedIds_ = GetScriptList(nullptr);
    // The form edits clones, so Cancel leaves the script's own actions untouched. From here on
    // actions_[i] belongs to row i of lbActns, and the methods that add, delete or move actions
    // must change both together.
    for (TObject* o : script.Actions()) {
        actions_.push_back(Clone(static_cast<const tActn&>(*o)));
        lbActns->addItem(ToQ(ListedTitle(*actions_.back())));
    }

    ui::ConnectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    ui::ConnectGuarded(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    ui::ConnectGuarded(btnEdtActn, &QPushButton::clicked, this, [this] { btnEdtActnClick(); });
    ui::ConnectGuarded(btnAcpt, &QPushButton::clicked, this, [this] { btnAcptClick(); });
    ui::ConnectGuarded(btnCncl, &QPushButton::clicked, this, [this] { reject(); });
    ui::ConnectGuarded(btnHelp, &QPushButton::clicked, this, [] { ui::HelpJump(ui::help::kScripts); });
    ui::ConnectGuarded(UpDown1Up, &QToolButton::clicked, this, [this] { Move(-1); });
    ui::ConnectGuarded(UpDown1Down, &QToolButton::clicked, this, [this] { Move(1); });
}

TfrmScrptMaint::~TfrmScrptMaint() = default;

void TfrmScrptMaint::InsertActn(std::unique_ptr<tActn> action) {
    const int row = lbActns->currentRow();
    // A new action goes after the current row. With four rows and row 1 current it lands at 2;
    // with row 3, the last, or no row current, it lands at 4, the end.
    const int at = (row < 0 || row == lbActns->count() - 1) ? lbActns->count() : row + 1;
    // The title is read before the action is moved into the vector, since the pointer is empty
    // afterwards. Making the new row current lets the next action follow it, so a series of
    // additions keeps its order.
    lbActns->insertItem(at, ToQ(ListedTitle(*action)));
    actions_.insert(actions_.begin() + at, std::move(action));
    lbActns->setCurrentRow(at);
}

void TfrmScrptMaint::btnAddClick() {
    std::unique_ptr<tActn> action;
    SelectActn(context_.Machine, action, *ecr_);
    // The same kind is offered again until the user cancels.
    while (action) {
        // InsertActn takes the action over, so the copy that seeds the next selection has to be
        // made first. The loop relies on SelectActn leaving the pointer null when the user
        // cancels.
        std::unique_ptr<tActn> next = Clone(*action);
        InsertActn(std::move(action));
        SelectActn(context_.Machine, next, *ecr_);
        action = std::move(next);
    }
}

void TfrmScrptMaint::btnDelClick() {
    const int row = lbActns->currentRow();
    if (row < 0)
        return;
    actions_.erase(actions_.begin() + row);
    delete lbActns->takeItem(row);
    // The selection stays at the same place, which now holds the following action, or falls back
    // to the new last row. Deleting row 3 of four leaves three rows and selects min(3, 2) = 2;
    // deleting the sole row selects none.
    lbActns->setCurrentRow(lbActns->count() == 0 ? -1 : std::min(row, lbActns->count() - 1));
}

void TfrmScrptMaint::btnEdtActnClick() {
    const int row = lbActns->currentRow();
    if (row < 0)
        return;
    // An accepted edit can change the title, for instance from read to reset, so the row is
    // written again.
    if (actions_[size_t(row)]->EditActn())
        lbActns->item(row)->setText(ToQ(ListedTitle(*actions_[size_t(row)])));
}

// Swaps the action with its neighbour and rewrites both titles; the list items themselves stay
// where they are. Moving row 0 up gives -1, and moving row 2 of three down gives 3, so both are
// ignored. The test on row is needed too: with nothing current, moving down would give 0, a valid
// target. The moved action stays current, so repeated clicks carry it further.
void TfrmScrptMaint::Move(int by) {
    const int row = lbActns->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= lbActns->count())
        return;
    std::swap(actions_[size_t(row)], actions_[size_t(to)]);
    lbActns->item(row)->setText(ToQ(ListedTitle(*actions_[size_t(row)])));
    lbActns->item(to)->setText(ToQ(ListedTitle(*actions_[size_t(to)])));
    lbActns->setCurrentRow(to);
}

// All checks come before the first write to the script, so a refused Accept leaves it unchanged
// and the form open.
void TfrmScrptMaint::btnAcptClick() {
    if (actions_.empty()) {
        ShowMessage(
            "This script contains no actions.  You can not save a script with no actions.  If you wish to "
            "delete this script, please click Cancel and delete the script from the script list window.");
        return;
    }
    const std::string id = FromQ(edScrptId->text());
    if (id.empty()) {
        MessageDlg("Script ID required", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    tScrpt& script = *context_.Script;
    // An unchanged ID is in the snapshot when the script is already stored, so it is let through;
    // a changed one must not match a stored ID. The comparison is exact, including case.
    if (id != script.ScrptID && std::find(storedIds_.begin(), storedIds_.end(), id) != storedIds_.end()) {
        ShowMessage("This Script Id is already in use.");
        return;
    }
    script.ScrptID = id;
    // The script's old list is dropped before the edited actions are added in row order; otherwise
    // they would follow the old ones.
    script.SetActions(nullptr);
    for (const std::unique_ptr<tActn>& a : actions_)
        script.AddActn(*a);
    accept();
}

namespace {
// A run's progress: the "Save Progress" meter under the run's caption.
class ScriptProgressView : public TProgressView {
public:
    // The form has no parent, so this view owns it and deletes it in the destructor, which closes
    // the meter when the run lets go of its view. show() returns at once, unlike exec(), so the
    // run can go on while the meter is visible.
    explicit ScriptProgressView(const std::string& caption) : form_(new TfmSaveProgress()) {
        form_->setWindowTitle(ToQ(caption));
        form_->show();
    }
    ~ScriptProgressView() override { delete form_; }
    void SetPercent(int percent) override { form_->OvcMSaveProgress->SetPercent(percent); }

private:
    TfmSaveProgress* form_;
};
} // namespace

// Later calls return at once, so the form classes and the progress factory are registered a single
// time. The factory gives a new view to the caller, who owns it and ends the display by destroying
// it.
void RegisterScriptForms() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterScriptUnit();
    ui::RegisterFormClass<TfmScrptSelct>("TfmScrptSelct");
    ui::RegisterFormClass<TfrmScrptMaint>("TfrmScrptMaint");
    SetScriptProgressFactory([](const std::string& caption) -> std::unique_ptr<TProgressView> {
        return std::make_unique<ScriptProgressView>(caption);
    });
}

} // namespace ecr
