#include "polling/forms/ScrptForms.h"

#include "core/objects/Array.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/print/QrRender.h"
#include "platform/ui/FormClass.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Help.h"
#include "platform/ui/QtText.h"
#include "polling/Actn.h"
#include "polling/Scrpt.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace ecr {

// ---------------------------------------------------------------------------
// TQrScript

TQrScript::TQrScript(std::vector<std::string> ids) : TQrReport("QrScript"), ids_(std::move(ids)) {
    ReportTitle = "Script Listing";
    data_.SetColumns({"ScrptID"});
    for (const std::string& id : ids_)
        data_.AddRow({id});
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
    detail->BeforePrint = [this](TQrBand& band, bool&) {
        std::vector<std::string> titles;
        if (std::unique_ptr<tScrpt> script = GetScript(data_.FieldText("ScrptID"))) {
            tActn* action = nullptr;
            while (script->GetNextActn(action))
                titles.push_back(action->DispTitle());
        }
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
    for (QPushButton* b : {btnAddScrpt, btnDeleteScrpt, btnSelect, btnEdit, btnDup, btnListing, btnHelp, Button1})
        layout->addWidget(b);
    btnSelect->setEnabled(!context_.MaintOnly);

    ui::ConnectGuarded(ScrptList, &QListWidget::itemDoubleClicked, this,
                       [this](QListWidgetItem*) { btnSelectClick(); });
    ui::ConnectGuarded(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(); });
    ui::ConnectGuarded(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    ui::ConnectGuarded(btnDeleteScrpt, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    ui::ConnectGuarded(btnListing, &QPushButton::clicked, this, [this] { btnListingClick(); });
    ui::ConnectGuarded(btnHelp, &QPushButton::clicked, this, [] { ui::HelpJump("Communicate__Script"); });
    ui::ConnectGuarded(Button1, &QPushButton::clicked, this, [this] {
        context_.Chosen.reset();
        reject();
    });
    ui::ConnectGuarded(btnAddScrpt, &QPushButton::clicked, this, [this] {
        std::unique_ptr<tScrpt> script;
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
        copy->ScrptID.clear();
        AddScrpt(*copy);
    });

    for (const std::string& id : GetScriptList(context_.Ecr))
        ScrptList->addItem(ToQ(id));
    if (ScrptList->count() > 0)
        ScrptList->setCurrentRow(0);
}

TfmScrptSelct::~TfmScrptSelct() = default;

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

void TfmScrptSelct::Resort() {
    ScrptList->sortItems();
    ScrptList->setCurrentRow(-1);
    ScrptList->clearSelection();
}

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
    if (!btnSelect->isEnabled()) {
        btnEditClick();
        return;
    }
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
    UpdateScript(oldId, *copy);
    ScrptList->currentItem()->setText(ToQ(copy->ScrptID));
    Resort();
}

void TfmScrptSelct::btnDeleteClick() {
    const std::string id = HighlightedId();
    if (id.empty())
        return;
    DeleteScript(id);
    delete ScrptList->takeItem(ScrptList->currentRow());
    Resort();
}

void TfmScrptSelct::btnListingClick() {
    TQrScript listing(ListedIds());
    const TQrDocument& doc = listing.Prepare();
    if (listing.IsEmpty())
        return;
    TQrPreview preview(doc, this);
    preview.exec();
}

void RegisterScriptForms() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterScriptUnit();
    ui::RegisterFormClass<TfmScrptSelct>("TfmScrptSelct");
}

} // namespace ecr
