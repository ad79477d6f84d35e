/*
 * Builds the dialog that lists the stored polls and prints, previews, exports, consolidates,
 * deletes and sorts them. The grid runs on a local table, while the actions work on the shared
 * poll table of dmAllPolls; SyncShared carries the grid's current poll over, so it has to run
 * before an action that reads the shared table's current row. The selection is held twice, as
 * selection_ in the order of selecting and selected_ for lookups, and the two must change
 * together. Closing passes through FormClose, which does its work once.
 */
#include "shell/allpolls/FrmAllPolls.h"
#include "platform/ui/Captions.h"

#include "core/framework/AllPolls.h"
#include "core/framework/EcrRpt.h"
#include "core/framework/Globals.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"
#include "shell/allpolls/Consolidation.h"
#include "shell/allpolls/FrmConsolidate.h"
#include "shell/allpolls/RowReport.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include <algorithm>

namespace ecr {

namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

bool ContainsText(const std::string& text, const char* part) {
    return AnsiUpperCase(text).find(AnsiUpperCase(part)) != std::string::npos;
}

// The poll id of the last clicked row, kept for the whole program.
int lastClickedPollId = 0;

// Keeps a table's index through an action that switches it.
struct TIndexKeeper {
    // Created ahead of an index switch. The destructor puts back the field names when there were
    // some, else the index name, and swallows errors, as none may leave a destructor.
    explicit TIndexKeeper(TTable& table)
        : t(table), name(table.IndexName()), fields(table.IndexFieldNames()) {}
    ~TIndexKeeper() {
        try {
            if (!fields.empty())
                t.SetIndexFieldNames(fields);
            else
                t.SetIndexName(name);
        } catch (const std::exception&) {
        }
    }
    TTable& t;
    std::string name, fields;
};

} // namespace

QItemSelectionModel::SelectionFlags TAllPollsGrid::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
    // Qt passes no event when the current cell is moved by code, so such moves select nothing;
    // btnConsClick relies on an empty selection to ask for a click first.
    if (!event)
        return QItemSelectionModel::NoUpdate;
    return ui::TDBGrid::selectionCommand(index, event);
}

// Builds the widgets, then sets up and opens the tables, and connects the signals at the end,
// which keeps the handlers quiet while the grid is first filled.
TfrmAllPolls::TfrmAllPolls(QWidget* owner) : QDialog(owner) {
    setObjectName("frmAllPolls");
    setWindowTitle("All Polls");
    resize(900, 480);

    auto* top = new QWidget(this);
    top->setObjectName("pnlTop");
    DBNavigator = new ui::TDBNavigator(top);
    DBNavigator->setObjectName("DBNavigator");
    // DeleteClick asks for the confirmation itself.
    DBNavigator->SetConfirmDelete(false);
    cbxZeroSkip = new QCheckBox("Zero Skip", top);
    cbxZeroSkip->setObjectName("cbxZeroSkip");
    btnPrint = Button(top, "btnPrint", "Print");
    BtnPreview = Button(top, "BtnPreview", "Preview");
    btnExport = Button(top, "btnExport", "Export");
    btnCons = Button(top, "btnCons", "Consolidate");
    auto* row = new QHBoxLayout(top);
    row->addWidget(DBNavigator);
    row->addWidget(cbxZeroSkip);
    row->addStretch();
    for (QPushButton* b : {btnPrint, BtnPreview, btnExport, btnCons})
        row->addWidget(b);

    DBGrid1 = new TAllPollsGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(DBGrid1, 1);

    // FormCreate.
    cbxZeroSkip->setChecked(OpenSettings("Reports")->ReadBoolean("Zero Skip", true));
    {
        // The bare report serves to open the shared table, whose database and table names the
        // local one takes over below.
        tEcrRpt bare;
        OpenAllPolls(bare);
    }
    TTable& shared = dmAllPolls().tblAllPolls;
    tblLocalAllPolls.SetDatabaseName(shared.DatabaseName());
    tblLocalAllPolls.SetTableName(shared.TableName());
    tblLocalAllPolls.SetReadOnly(false);
    dtsLocalAllPolls.SetDataSet(&tblLocalAllPolls);

    // Bound and given its columns while the table is closed: the grid reads its
    // rows once, when the table opens and moves to the last poll.
    DBNavigator->SetDataSource(&dtsLocalAllPolls);
    DBGrid1->SetDataSource(&dtsLocalAllPolls);
    // Poll Id has to stay first, because RowPollId reads the number from column 0 of the grid's
    // model.
    DBGrid1->SetColumns({
        {"Poll Id", "Poll Id", 53, ui::TAlignment::taLeftJustify, true},
        {"Machine Id", "Machine Id", 87, ui::TAlignment::taLeftJustify, true},
        {"Report Name", "Report Name", 116, ui::TAlignment::taLeftJustify, true},
        {"Poll Date", "Poll Date", 122, ui::TAlignment::taLeftJustify, true},
        {"Ecr Date", "Ecr Date", 119, ui::TAlignment::taLeftJustify, true},
        {"Poll Type", "Poll Type", 60, ui::TAlignment::taLeftJustify, true},
        {"Polled Area", "Polled Area", 68, ui::TAlignment::taLeftJustify, true},
        {"Z Counter", "Z Counter", 57, ui::TAlignment::taLeftJustify, true},
        {"Data Type", "Data Type", 75, ui::TAlignment::taLeftJustify, true},
        {"From Date", "From Date", 0, ui::TAlignment::taLeftJustify, true},
        {"To Date", "To Date", 0, ui::TAlignment::taLeftJustify, true},
        {"Store Number", "Store Number", 0, ui::TAlignment::taLeftJustify, true},
        {"Machine Number", "Machine Number", 0, ui::TAlignment::taLeftJustify, true},
        {"ROM", "ROM", 0, ui::TAlignment::taLeftJustify, true},
    });
    tblLocalAllPolls.Open();
    tblLocalAllPolls.Last();

    // The navigator's delete goes through the confirmation and the cascade.
    QToolButton* del = DBNavigator->Button(ui::nbDelete);
    QObject::disconnect(del, &QToolButton::clicked, DBNavigator, nullptr);
    ui::ConnectGuarded(del, &QToolButton::clicked, this, &TfrmAllPolls::DeleteClick);

    ui::ConnectGuarded(btnPrint, &QPushButton::clicked, this, &TfrmAllPolls::btnPrintClick);
    ui::ConnectGuarded(BtnPreview, &QPushButton::clicked, this, &TfrmAllPolls::BtnPreviewClick);
    ui::ConnectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, &TfrmAllPolls::BtnPreviewClick);
    ui::ConnectGuarded(btnExport, &QPushButton::clicked, this,
                       [this] { btnExportClick(TExportSender::ExportButton); });
    ui::ConnectGuarded(btnCons, &QPushButton::clicked, this, &TfrmAllPolls::btnConsClick);
    ui::ConnectGuarded(cbxZeroSkip, &QCheckBox::clicked, this, &TfrmAllPolls::cbxZeroSkipClick);
    ui::ConnectGuarded(DBGrid1, &QAbstractItemView::clicked, this, &TfrmAllPolls::DBGrid1CellClick);
    ui::ConnectGuarded(DBGrid1, &ui::TDBGrid::TitleClick, this, &TfrmAllPolls::DBGrid1TitleClick);
    ui::ConnectGuarded(DBGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                       &TfrmAllPolls::SelectionChanged);
    // A reset of the rows clears the grid's selection without a word: so here too.
    connect(DBGrid1->GridModel(), &QAbstractItemModel::modelReset, this, [this] {
        selection_.clear();
        selected_.Clear();
    });
    ui::KeepCaptionsWhole(*this);
}

TfrmAllPolls::~TfrmAllPolls() {
    ui::Guard([this] { FormClose(); });
    // The child widgets live on until the base class destructor, after the table and data source
    // members are gone, so they must let go of them here.
    DBGrid1->SetDataSource(nullptr);
    DBNavigator->SetDataSource(nullptr);
}

// QDialog's accept and reject both end here, so the tables are released either way.
void TfrmAllPolls::done(int result) {
    ui::Guard([this] { FormClose(); });
    QDialog::done(result);
}

void TfrmAllPolls::FormClose() {
    if (closed_)
        return;
    closed_ = true;
    TTable& shared = dmAllPolls().tblAllPolls;
    // A title click may have left the shared table on another index, so it is set back for its
    // other users.
    if (shared.Active())
        shared.SetIndexName("");
    tblLocalAllPolls.Close();
}

int TfrmAllPolls::RowPollId(int row) const {
    return DBGrid1->GridModel()->data(DBGrid1->GridModel()->index(row, 0)).toInt();
}

int TfrmAllPolls::PollRow(int pollId) const {
    for (int r = 0; r < DBGrid1->GridModel()->rowCount(); ++r)
        if (RowPollId(r) == pollId)
            return r;
    return -1;
}

void TfrmAllPolls::DBGrid1CellClick(const QModelIndex& index) {
    if (!index.isValid())
        return;
    SyncShared();
    const int clicked = RowPollId(index.row());
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    if (shift && !selection_.empty() && lastClickedPollId != 0) {
        // The range runs between poll ids, not screen positions. After a click on 12, a
        // shift-click on 8 takes the row of 8 as from and the row of 12 as to. If the higher poll
        // is gone the range reaches to the last row; if the lower one is gone nothing is added.
        // The min and max below serve grids sorted downwards, where from lies below to.
        const int from = PollRow(std::min(clicked, lastClickedPollId));
        const int to = PollRow(std::max(clicked, lastClickedPollId));
        if (from >= 0) {
            const int last = to >= 0 ? to : DBGrid1->GridModel()->rowCount() - 1;
            QAbstractItemModel* m = DBGrid1->GridModel();
            const QItemSelection range(m->index(std::min(from, last), 0),
                                       m->index(std::max(from, last), m->columnCount() - 1));
            DBGrid1->selectionModel()->select(range, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    lastClickedPollId = clicked;
}

void TfrmAllPolls::SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    // Rows still selected keep their place; new ones join at the end. The rows
    // are known by their records, so no cell is read.
    const ui::TDBGridModel* model = DBGrid1->GridModel();
    bool gone = false;
    // Erase stands left of the ||, so it still runs for each row after gone has become true.
    for (const QItemSelectionRange& range : deselected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            gone = selected_.Erase(model->RowRecord(row)) || gone;
    if (gone)
        selection_.erase(std::remove_if(selection_.begin(), selection_.end(),
                                        [this](std::int64_t id) { return !selected_.Contains(id); }),
                         selection_.end());
    size_t more = 0;
    for (const QItemSelectionRange& range : selected)
        more += size_t(range.height());
    selected_.Reserve(selected_.Size() + more);
    selection_.reserve(selection_.size() + more);
    // Record id 0 is left out, and an id enters the list just when Set answers true, which keeps
    // the list and the lookup alike.
    for (const QItemSelectionRange& range : selected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (const std::int64_t id = model->RowRecord(row); id != 0 && selected_.Set(id, 0))
                selection_.push_back(id);
}

std::vector<int> TfrmAllPolls::SelectedPollIds() const {
    // "Poll Id" is the table's autoincrement field, which is its record id: the
    // selected records are the polls, and no cell or file is read for them.
    const ui::TDBGridModel* model = DBGrid1->GridModel();
    std::vector<int> pollIds;
    pollIds.reserve(selection_.size());
    // Selected records without a row in the grid's model are left out, so callers may get fewer
    // ids than were selected.
    for (std::int64_t id : selection_)
        if (model->RecordRow(id) >= 0)
            pollIds.push_back(int(id));
    return pollIds;
}

void TfrmAllPolls::SyncShared() {
    // With no local row the shared table stays where it is.
    if (!tblLocalAllPolls.Active() || tblLocalAllPolls.IsEmpty())
        return;
    TTable& shared = dmAllPolls().tblAllPolls;
    TIndexKeeper keep(shared);
    shared.SetIndexName("");
    shared.Locate("Poll Id", {TVariant(tblLocalAllPolls.FieldByName("Poll Id").AsInteger())});
}

// The report is built from the shared table's current row, so callers must have placed it; mode 0
// previews and mode 1 prints.
void TfrmAllPolls::ShowPoll(int mode) {
    TTable& shared = dmAllPolls().tblAllPolls;
    if (shared.IsEmpty())
        return;
    TRowReport rowReport(shared);
    PrintZeroSkip = cbxZeroSkip->isChecked();
    const int pollId = shared.FieldByName("Poll Id").AsInteger();
    TIndexKeeper keep(shared);
    shared.SetIndexName("");
    rowReport.Rpt().Present(mode == 0, pollId);
}

void TfrmAllPolls::BtnPreviewClick() {
    if (previewing_)
        return; // a second click while the preview runs
    SyncShared();
    TTable& shared = dmAllPolls().tblAllPolls;
    if (shared.IsEmpty())
        return;
    const std::string ecrClass = shared.FieldByName("EcrClass").AsString();
    const std::string rptClass = shared.FieldByName("EcrRptClass").AsString();
    if (ContainsText(ecrClass, "Sharp") &&
        (ContainsText(rptClass, "DepartmentTransZ") || ContainsText(rptClass, "DeptTransZ"))) {
        ShowMessage("Not a valid report.");
        return;
    }
    previewing_ = true;
    // A destructor clears the flag, so an error in ShowPoll cannot block later previews.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{previewing_};
    ShowPoll(0);
}

void TfrmAllPolls::btnPrintClick() {
    TTable& shared = dmAllPolls().tblAllPolls;
    // Prints in the order of selecting; with nothing selected nothing is printed.
    for (int id : SelectedPollIds()) {
        {
            // The block ends before ShowPoll, which keeps the index for itself, and polls no
            // longer in the table are passed over.
            TIndexKeeper keep(shared);
            shared.SetIndexName("");
            if (!shared.Locate("Poll Id", {TVariant(id)}))
                continue;
        }
        ShowPoll(1);
    }
}

void TfrmAllPolls::cbxZeroSkipClick() {
    OpenSettings("Reports")->WriteBoolean("Zero Skip", cbxZeroSkip->isChecked());
}

void TfrmAllPolls::btnExportClick(TExportSender sender) {
    // For a consolidation the shared table stands on the temporary poll, and syncing would move it
    // back to the grid's row.
    if (sender != TExportSender::ConsolidateButton)
        SyncShared();
    ExportPolls(sender, SelectedPollIds());
}

void TfrmAllPolls::btnConsClick() {
    // CanConsolidate and TConsolidation::Run both read the shared table's current row, so it has
    // to follow the grid first.
    SyncShared();
    TTable& shared = dmAllPolls().tblAllPolls;
    if (shared.IsEmpty())
        return;
    if (!CanConsolidate(shared.FieldByName("EcrClass").AsString(),
                        shared.FieldByName("EcrRptClass").AsString(),
                        shared.FieldByName("Report Name").AsString())) {
        ShowMessage("This report cannot be consolidated");
        return;
    }
    // The selection just has to exist; the polls summed are chosen by the ranges and the current
    // row's report class.
    if (SelectedPollIds().empty()) {
        ShowMessage("No Reports selected.\r\rYou must click on a report\rbefore consolidating.");
        return;
    }
    TfrmConsolidate ranges(this);
    if (ranges.exec() != QDialog::Accepted)
        return;

    auto* status = new TfrmStatus(this);
    status->setAttribute(Qt::WA_DeleteOnClose);
    status->show();
    // Locals go in reverse order: the grid is refreshed, then cons with its callbacks is
    // destroyed, and the status window they point to is closed last.
    struct CloseStatus {
        TfrmStatus* s;
        ~CloseStatus() { s->close(); }
    } closeStatus{status};

    TConsolidation cons;
    cons.zeroSkip = cbxZeroSkip->isChecked();
    cons.OnStatus = [status](const std::string& text) { status->SetStatus(text); };
    cons.OnProgress = [status] { status->Advance(); };
    cons.OnExport = [this] { btnExportClick(TExportSender::ConsolidateButton); };
    // Refreshes after an error too, because the grid's table may have read the temporary poll
    // while Run was at work.
    struct RefreshGrid {
        TTable& t;
        ~RefreshGrid() {
            try {
                if (t.Active())
                    t.Refresh();
            } catch (const std::exception&) {
            }
        }
    } refresh{tblLocalAllPolls};
    cons.Run(ranges.Ranges());
}

void TfrmAllPolls::DeleteClick() {
    if (!tblLocalAllPolls.Active() || tblLocalAllPolls.IsEmpty())
        return;
    if (MessageDlg("Confirm Delete", TMsgDlgType::mtConfirmation, mbOKCancel) != mrOk)
        return;
    // Ids are taken before the deleting starts; with fewer than two selected, the grid's current
    // row alone goes.
    std::vector<int> ids = SelectedPollIds();
    if (ids.size() < 2)
        ids = {tblLocalAllPolls.FieldByName("Poll Id").AsInteger()};
    TdmAllPolls& dm = dmAllPolls();
    {
        TIndexKeeper keep(dm.tblAllPolls);
        dm.tblAllPolls.SetIndexName("");
        // DeleteCurrentPoll works on the current row, so it is called just when Locate has found
        // the poll.
        for (int id : ids)
            if (dm.tblAllPolls.Locate("Poll Id", {TVariant(id)}))
                dm.DeleteCurrentPoll();
    }
    DBGrid1->clearSelection();
    selection_.clear();
    selected_.Clear();
    tblLocalAllPolls.Refresh();
}

// The shared table picks the index and the local one copies it, which sorts the grid. A column
// without a matching index leaves the shared table's index as it was.
void TfrmAllPolls::DBGrid1TitleClick(int column) {
    const auto& columns = DBGrid1->Columns();
    if (column < 0 || column >= static_cast<int>(columns.size()))
        return;
    const std::string field = columns[size_t(column)].fieldName;
    TTable& shared = dmAllPolls().tblAllPolls;
    const TIndexDefs& defs = shared.IndexDefs();
    if (defs.Count() == 0)
        return;
    // Both columns sort by the primary index, or by the first one when there is no primary.
    if (SameText(field, "Poll Id") || SameText(field, "Machine Id")) {
        const TIndexDef* primary = defs.Primary();
        shared.SetIndexName(primary ? primary->Name : defs[0].Name);
    } else {
        // The whole field list must equal the column, so an index on "Poll Date;Machine Id" does
        // not serve "Poll Date".
        for (int i = 0; i < defs.Count(); ++i)
            if (SameText(defs[i].Fields, field)) {
                shared.SetIndexName(defs[i].Name);
                break;
            }
    }
    if (!shared.IndexFieldNames().empty())
        tblLocalAllPolls.SetIndexFieldNames(shared.IndexFieldNames());
    else
        tblLocalAllPolls.SetIndexName(shared.IndexName());
}

} // namespace ecr
