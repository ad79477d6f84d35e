/*
 * Runs the grid form of a programming table: browsing, searching, copying, listing, exporting and
 * importing its records. Activation does the set-up that needs the table: it fills the search
 * choices from the table's indexes and hooks the count label to posts and deletes, and the
 * destructor takes these hooks out again. The Detail button opens a record form on the same table
 * and data source and keeps it for later clicks until the grid closes. ExportMntTable and
 * RestoreMntTable are shared with the plain-control form; both post a pending edit first, and the
 * restore leaves the table closed for its caller to open.
 */
#include "core/forms/EcrPrgMntGrd.h"
#include "platform/ui/Captions.h"

#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/Globals.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

namespace ecr {

// Export and import both take their folder from here, so an import looks where an export wrote.
// Only the path is put together; the folder is not created.
std::filesystem::path ProgramExportsDir() {
    return GetAliasDirectory(GetDataAlias()) / "Program Exports";
}

std::string ExportTableName(TTable& table) {
    std::string name = table.TableName();
    // "PLU" becomes "PLU.DB", while "plu.db" stays as it is because SameText ignores case. The
    // length test must come first: for a two-letter name size() - 3 would wrap round and substr
    // would throw.
    if (name.size() < 3 || !SameText(name.substr(name.size() - 3), ".DB"))
        name += ".DB";
    return name;
}

TFrmEcrPrgMntGrd::TFrmEcrPrgMntGrd(QWidget* owner) : TFrmEcrPrgMnt(owner) {
    setObjectName("FrmEcrPrgMntGrd");
    resize(768, 485);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    PnlCtrl = new QFrame(this);
    PnlCtrl->setObjectName("PnlCtrl");
    PnlCtrl->setFrameShape(QFrame::StyledPanel);
    PnlCtrl->setFixedHeight(41);
    auto* top = new QHBoxLayout(PnlCtrl);
    top->setContentsMargins(4, 2, 4, 2);
    DBNavigator = new ui::TDBNavigator(PnlCtrl);
    DBNavigator->setObjectName("DBNavigator");
    top->addWidget(DBNavigator);
    auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(caption, PnlCtrl);
        b->setObjectName(name);
        b->setAutoDefault(false);
        top->addWidget(b);
    };
    button(btnCopy, "btnCopy", "Cop&y");
    button(btnPrint, "btnPrint", "P&rint");
    button(btnDetail, "btnDetail", "&Detail");
    button(btnExport, "btnExport", "&Export");
    button(btnImport, "btnImport", "&Import");
    lblCount = new QLabel(PnlCtrl);
    lblCount->setObjectName("lblCount");
    lblCount->setAlignment(Qt::AlignCenter);
    QFont countFont = lblCount->font();
    countFont.setPointSize(12);
    lblCount->setFont(countFont);
    top->addWidget(lblCount, 1);
    main->addWidget(PnlCtrl);

    DBGrid1 = new ui::TDBGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    main->addWidget(DBGrid1, 1);

    PnlBtm = new QFrame(this);
    PnlBtm->setObjectName("PnlBtm");
    PnlBtm->setFrameShape(QFrame::StyledPanel);
    PnlBtm->setFixedHeight(93);
    auto* bottom = new QHBoxLayout(PnlBtm);
    // The group stays empty here: CreateMnt binds the table only after the constructor has run, so
    // FormActivate adds the index choices.
    rgpSearchBy = new TRadioGroup(PnlBtm);
    rgpSearchBy->setObjectName("rgpSearchBy");
    rgpSearchBy->setTitle("Search By");
    rgpSearchBy->SetColumns(3);
    bottom->addWidget(rgpSearchBy, 1);
    Label1 = new QLabel("Value", PnlBtm);
    Label1->setObjectName("Label1");
    bottom->addWidget(Label1);
    edtSearchValue = new QLineEdit(PnlBtm);
    edtSearchValue->setObjectName("edtSearchValue");
    edtSearchValue->installEventFilter(this);
    bottom->addWidget(edtSearchValue);
    btnSearch = new QPushButton("Search", PnlBtm);
    btnSearch->setObjectName("btnSearch");
    btnSearch->setAutoDefault(false);
    btnSearch->installEventFilter(this);
    bottom->addWidget(btnSearch);
    // Escape closes the grid as its window's close button does (a cell being
    // edited takes its own Escape first).
    installEventFilter(this);
    main->addWidget(PnlBtm);

    ui::ConnectGuarded(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
    ui::ConnectGuarded(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    ui::ConnectGuarded(btnDetail, &QPushButton::clicked, this, [this] { btnDetailClick(); });
    ui::ConnectGuarded(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    ui::ConnectGuarded(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    ui::ConnectGuarded(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    ui::ConnectGuarded(DBGrid1, &ui::TDBGrid::TitleClick, this,
                       [this](int column) { DBGrid1TitleClick(column); });

    Copy1 = AddShortCut("Copy1", "Cop&y", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { btnCopyClick(); });
    Detail1 =
        AddShortCut("Detail1", "&Detail", QKeySequence(Qt::CTRL | Qt::Key_D), [this] { btnDetailClick(); });
    Export1 =
        AddShortCut("Export1", "&Export", QKeySequence(Qt::CTRL | Qt::Key_E), [this] { btnExportClick(); });
    Import1 =
        AddShortCut("Import1", "&Import", QKeySequence(Qt::CTRL | Qt::Key_I), [this] { btnImportClick(); });
    Print1 = AddShortCut("Print1", "P&rint", QKeySequence(Qt::CTRL | Qt::Key_R), [this] { btnPrintClick(); });
    ui::KeepCaptionsWhole(*PnlCtrl);
}

TFrmEcrPrgMntGrd::~TFrmEcrPrgMntGrd() {
    // The record form goes first: it restores the table's handlers it replaced.
    delete detail_.data();
    detailHandle_.reset();
    // Both handlers capture this form, and the table is the caller's and may outlive it, so a
    // later post or delete must not reach them.
    if (tblToUse) {
        tblToUse->AfterPost = nullptr;
        tblToUse->AfterDelete = nullptr;
    }
}

bool TFrmEcrPrgMntGrd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
    }
    if ((watched == edtSearchValue || watched == btnSearch) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // An event filter is not called through a guarded connection, so the search is wrapped
            // in ui::Guard by hand. Returning true keeps Enter from going on to the dialog.
            ui::Guard([this] { btnSearchClick(); });
            return true;
        }
    }
    return TFrmEcrPrgMnt::eventFilter(watched, event);
}

void TFrmEcrPrgMntGrd::ShowCount() {
    if (tblToUse && tblToUse->Active())
        lblCount->setText(QString::number(tblToUse->RecordCount()));
}

void TFrmEcrPrgMntGrd::FormActivate() {
    TFrmEcrPrgMnt::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    // Activation runs again whenever the window becomes active, so the choices are added only
    // while the group is empty, which keeps the user's selection. searchFields_ and the radio
    // items are filled in step, since SearchByFields looks up the field list by the item's index.
    if (rgpSearchBy->Count() == 0) {
        tblToUse->UpdateIndexDefs();
        searchFields_.clear();
        for (const TIndexDef& def : tblToUse->IndexDefs()) {
            searchFields_.push_back(def.Fields);
            rgpSearchBy->AddItem(def.Fields);
        }
        rgpSearchBy->SetItemIndex(0);
    }
    ShowCount();
    btnDetail->setVisible(Prg() && !Prg()->GetDetailForm().empty());
    DBGrid1->GridModel()->SetSecretFields(Prg() ? Prg()->SecretFields() : std::vector<std::string>{});
    tblToUse->AfterPost = [this](TDataSet& ds) { tblToUseAfterPost(ds); };
    tblToUse->AfterDelete = [this](TDataSet& ds) { tblToUseAfterPost(ds); };
    // Field number i is taken as column number i, so this relies on the grid's columns standing in
    // field order. The size test covers a grid with fewer columns than the table has fields.
    for (int i = 0; i < tblToUse->FieldCount(); ++i)
        if (tblToUse->Fields(i).DataType() == ftBoolean && i < static_cast<int>(DBGrid1->Columns().size()))
            DBGrid1->SetPickList(i, {"False", "True"});
}

void TFrmEcrPrgMntGrd::tblToUseNewRecord(TDataSet& dataSet) {
    TFrmEcrPrgMnt::tblToUseNewRecord(dataSet);
}

void TFrmEcrPrgMntGrd::tblToUseAfterPost(TDataSet&) {
    ShowCount();
    lblCount->repaint();
}

void TFrmEcrPrgMntGrd::FormClose(TCloseAction& action) {
    // A record form built on TFrmEcrPrgMntCtrlDtl only hides when closed, so it is deleted here
    // explicitly, before the grid itself is freed.
    if (detail_) {
        detail_->close();
        delete detail_.data();
    }
    detailHandle_.reset();
    action = caFree;
}

std::string TFrmEcrPrgMntGrd::SearchByFields() const {
    const int item = rgpSearchBy->ItemIndex();
    if (item < 0 || item >= static_cast<int>(searchFields_.size()))
        return {};
    return searchFields_[static_cast<size_t>(item)];
}

namespace {

// The parts of a text between ";", each trimmed of blanks.
std::vector<std::string> SplitAtSemicolons(const std::string& text) {
    // "12; 3" gives "12" and "3", and "12;" gives "12" and an empty part. The part is added before
    // the test for the end, so even an empty text yields one part. Only spaces are trimmed, not
    // tabs.
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(';', start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t first = part.find_first_not_of(' ');
        const size_t last = part.find_last_not_of(' ');
        parts.push_back(first == std::string::npos ? std::string() : part.substr(first, last - first + 1));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

bool TFrmEcrPrgMntGrd::LocateByPrefix(const std::string& fields, const std::vector<std::string>& values) {
    if (!tblToUse || fields.empty() || values.empty())
        return false;
    const std::vector<std::string> names = SplitAtSemicolons(fields);
    // The shorter list decides. With index fields "A;B;C" and the values "12" and "3", n is 2 and
    // keyFields becomes "A;B"; values beyond the last field are dropped.
    const size_t n = std::min(names.size(), values.size());
    std::string keyFields;
    std::vector<TVariant> keyValues;
    for (size_t i = 0; i < n; ++i) {
        keyFields += (i ? ";" : "") + names[i];
        keyValues.emplace_back(values[i]);
    }
    try {
        return tblToUse->Locate(keyFields, keyValues, loCaseInsensitive | loPartialKey);
    } catch (const EConvertError&) {
        return false; // a value the field cannot hold matches no record
    }
}

// The result of LocateByPrefix is not used, so a search without a match ends without a message.
void TFrmEcrPrgMntGrd::btnSearchClick() {
    const std::string value = FromQ(edtSearchValue->text());
    if (value.empty())
        return;
    // One value a field of the chosen index, ";" between them ("12;3");
    // fewer values search the leading fields.
    LocateByPrefix(SearchByFields(), SplitAtSemicolons(value));
}

void TFrmEcrPrgMntGrd::DBGrid1TitleClick(int column) {
    if (!tblToUse || column < 0 || column >= static_cast<int>(DBGrid1->Columns().size()))
        return;
    const std::string& fieldName = DBGrid1->Columns()[static_cast<size_t>(column)].fieldName;
    tblToUse->UpdateIndexDefs();
    // Only an index on exactly this one field changes the order: a click on column "A" does not
    // pick an index on "A;B". The first match wins, and with none the order stays.
    for (const TIndexDef& def : tblToUse->IndexDefs())
        if (def.Fields == fieldName) {
            tblToUse->SetIndexName(def.Name);
            return;
        }
}

void TFrmEcrPrgMntGrd::btnCopyClick() {
    if (!tblToUse || !tblToUse->Active())
        return;
    // The values are read before Insert, which moves the table to a new record. A column whose
    // field is missing or null is held as empty text.
    std::vector<std::pair<std::string, std::string>> values;
    for (const ui::TGridColumn& column : DBGrid1->Columns()) {
        TField* field = tblToUse->FindField(column.fieldName);
        values.emplace_back(column.fieldName, field && !field->IsNull() ? field->AsString() : std::string());
    }
    tblToUse->Insert();
    // Empty texts are skipped, so such a field keeps the default the new record got. Nothing is
    // posted here: the copy stays a pending insert that can still be changed or cancelled.
    for (const auto& [name, text] : values)
        if (!text.empty())
            if (TField* field = tblToUse->FindField(name))
                field->SetAsString(text);
    DBGrid1->setFocus();
    DBGrid1->SetSelectedIndex(0);
    // The grid gets an F2 press as if typed, Qt's usual key for opening a cell's editor, so that
    // editing starts in the first column.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(DBGrid1, &f2);
}

void TFrmEcrPrgMntGrd::btnDetailClick() {
    if (!Prg() || Prg()->GetDetailForm().empty())
        return;
    // The first click builds the form and later ones show it again, since closing may only hide
    // it. The context is a local, so its pointers must be read while Create runs, as the builder
    // from RegisterMntFormClass does.
    if (!detail_) {
        TEcrPrgMntContext context;
        context.Prg = Prg();
        context.Table = tblToUse;
        context.Source = dtsToUse;
        detailHandle_ = ui::FormRegistry::Instance().Create(Prg()->GetDetailForm(), &context, this);
        detail_ = qobject_cast<QWidget*>(detailHandle_->Object());
    }
    detailHandle_->Show();
}

void TFrmEcrPrgMntGrd::btnPrintClick() {
    const std::string listing = Prg() ? Prg()->GetGrdRptForm() : std::string();
    if (listing.empty()) {
        TFrmEcrPrgMnt::btnPrintClick();
        return;
    }
    std::unique_ptr<ui::FormHandle> handle = ui::FormRegistry::Instance().Create(listing, nullptr, this);
    auto* qr = qobject_cast<TFrmEcrPrgMntGrdQr*>(handle->Object());
    // The form is created by name, so the name may belong to another class; the cast then yields
    // null and printing ends in this error.
    if (!qr)
        throw ui::EInvalidCast("Invalid class typecast: " + listing + " is no listing");
    qr->tblToUse = tblToUse;
    // A listing that has already opened its own table keeps it; otherwise that table is opened
    // under the grid table's database and name.
    if (!qr->ReportTable.Active()) {
        qr->ReportTable.SetDatabaseName(tblToUse->DatabaseName());
        qr->ReportTable.SetTableName(tblToUse->TableName());
        qr->ReportTable.Open();
    }
    qr->QuickRep.Preview(this);
}

void ExportMntTable(TKDBBackup& backup, TTable& table) {
    backup.SetDatabaseName(ProgDatabaseName);
    backup.WorkDir = ProgramExportsDir().string();
    if (table.State() == dsEdit || table.State() == dsInsert)
        table.Post();
    const std::string name = ExportTableName(table);
    backup.Backup(table.TableName(), name);
    ShowMessage("Data exported to " + backup.WorkDir + "/" + name + ".txt");
    // The post above leaves the table browsing, while the forms work with it in edit mode, as
    // FormActivate sets it.
    if (table.State() == dsBrowse)
        table.Edit();
}

// The import's steps up to the restore; the caller reopens the table.
void RestoreMntTable(TKDBBackup& backup, TTable& table, const tEcrPrg* prg) {
    backup.SetDatabaseName(ProgDatabaseName);
    // The backup object belongs to a form and is used again, so the limits of an earlier import
    // are cleared first. The new callbacks hold the raw prg pointer even after this function
    // returns, so prg must outlive their use.
    backup.FieldLimitsOf = {};
    backup.RowLimitsOf = {};
    if (prg) {
        backup.FieldLimitsOf = [prg](const std::string& field) { return prg->FieldLimits(field); };
        backup.RowLimitsOf = [prg](const std::string& field, const TDataSet& row) {
            return prg->RowFieldLimits(field, row);
        };
    }
    backup.WorkDir = ProgramExportsDir().string();
    if (table.State() == dsEdit || table.State() == dsInsert)
        table.Post();
    const std::string name = ExportTableName(table);
    // The post above may throw while the table is still open; from here on it is closed, and this
    // function does not reopen it whether Restore succeeds or throws. Callers must therefore open
    // it again.
    table.Close();
    backup.Restore(table.TableName(), name);
}

void TFrmEcrPrgMntGrd::btnExportClick() {
    if (tblToUse)
        ExportMntTable(TableExport, *tblToUse);
}

void TFrmEcrPrgMntGrd::btnImportClick() {
    if (!tblToUse)
        return;
    if (MessageDlg("Are you sure you want to Import from file?", TMsgDlgType::mtConfirmation, mbYesNo) !=
        mrYes)
        return;
    try {
        RestoreMntTable(TableExport, *tblToUse, Prg());
    } catch (...) {
        // The table comes back as it was before the error is reported.
        if (!tblToUse->Active()) {
            tblToUse->Open();
            FormActivate();
        }
        // Rethrowing inside the handler sorts the error by type once the table is open again: a
        // refused value is shown with its own text and ends the import here, while another error
        // goes on to the caller.
        try {
            throw;
        } catch (const EFieldRefused& refused) {
            ShowMessage(refused.what());
            return;
        }
    }
    tblToUse->Open();
    FormActivate();
}

} // namespace ecr
