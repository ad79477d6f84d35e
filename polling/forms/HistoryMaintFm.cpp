#include "polling/forms/HistoryMaintFm.h"

#include "core/forms/SaveProgress.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/ui/Contrast.h"
#include "platform/ui/FormClass.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"
#include "polling/Actn.h"
#include "polling/History.h"
#include "polling/forms/HistoryRows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <set>

namespace ecr {

long HistoryStatusColor(int status) {
    switch (status) {
    case HisActive:
        return HisColorActive;
    case HisPending:
        return HisColorPending;
    case HisRetry:
        return HisColorRetry;
    case HisUserCancel:
        return HisColorUserCancel;
    case HisFailed:
        return HisColorFailed;
    case HisSuccessWithRetry:
        return HisColorRetrySuccess;
    default:
        return HisColorOther;
    }
}

std::string HistoryEventType(const tHistoryEvent& event) {
    const tActn* action = event.GetActn();
    if (dynamic_cast<const tActnRpt*>(action))
        return "Report";
    if (dynamic_cast<const tActnPrgSnd*>(action))
        return "Program Send";
    if (dynamic_cast<const tActnPrgRec*>(action))
        return "Program Receive";
    return {};
}

namespace {

constexpr int kFormWidth = 793;

// A Windows colour number (0x00BBGGRR) as a QColor.
QColor WinColor(long value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::string ObjName(const tHistoryEvent& event) {
    const tActn* action = event.GetActn();
    return action ? action->GetObjName() : std::string();
}

// Column 0 marks the selection; every other cell takes its row's colour,
// with black text on white and white text on colours.
class HistoryCellDelegate : public QStyledItemDelegate {
public:
    explicit HistoryCellDelegate(QTableView* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        if (index.column() == 0) {
            const bool selected = option.state & QStyle::State_Selected;
            painter->fillRect(option.rect,
                              selected ? QColor(Qt::black) : grid_->palette().color(QPalette::Button));
        } else {
            const long color = RowColor(index);
            painter->fillRect(option.rect, WinColor(color));
            // White on the colours, where it reads at 4.5:1 (on olive and gray it does not).
            painter->setPen(ui::ReadableOn(color == HisColorOther ? Qt::black : Qt::white, WinColor(color)));
            painter->drawText(option.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                              index.data().toString());
        }
        painter->restore();
    }

private:
    static long RowColor(const QModelIndex& index) {
        bool ok = false;
        const long value = index.siblingAtColumn(TfmHistoryMaint::ColorColumn).data().toString().toLong(&ok);
        return ok ? value : HisColorOther;
    }
    QTableView* grid_;
};

QPushButton* MakeHistoryButton(QWidget* parent, const char* name, const char* caption, int x, int y,
                               int w = 75) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, 25);
    return b;
}

} // namespace

TfmHistoryMaint::TfmHistoryMaint(QWidget* owner, ui::FormContext* context) : QWidget(owner, Qt::Window) {
    mode_ = ui::ContextAs<THistoryMaintContext>(context).Mode;
    setObjectName("fmHistoryMaint");
    setWindowTitle(ToQ(mode_));
    resize(kFormWidth, 236);

    rows_ = new THistoryRows(this);
    grdHistory = new QTableView(this);
    grdHistory->setObjectName("grdHistory");
    grdHistory->setModel(rows_);
    grdHistory->setGeometry(8, 8, 600, 185);
    const int widths[] = {10, 41, 79, 88, 115, 65, 63, 65};
    for (int c = 0; c < 8; ++c)
        grdHistory->setColumnWidth(c, widths[c]);
    grdHistory->setColumnHidden(ColorColumn, true);
    grdHistory->verticalHeader()->setVisible(false);
    grdHistory->verticalHeader()->setDefaultSectionSize(18);
    grdHistory->horizontalHeader()->setSectionsMovable(true);
    grdHistory->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grdHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdHistory->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHistory->setItemDelegate(new HistoryCellDelegate(grdHistory));
    grdHistory->installEventFilter(this);

    // Legend.
    auto* legend = new QWidget(this);
    legend->setObjectName("pnlLegend");
    legend->setGeometry(8, 196, 600, 36);
    // Each label as wide as its text in the font here, the next box after it.
    int x = 0;
    x = AddLegend(legend, "shpActive", HisColorActive, "Active", x);
    x = AddLegend(legend, "shpPending", HisColorPending, "Pending", x);
    x = AddLegend(legend, "shpRetry", HisColorRetry, "To Be Retried", x);
    x = AddLegend(legend, "shpUserCancel", HisColorUserCancel, "User Cancelled", x);
    x = AddLegend(legend, "shpFailed", HisColorFailed, "Failed", x);
    x = AddLegend(legend, "shpSuccessful", HisColorOther, "Successful", x);
    x = AddLegend(legend, "shpRetrySuccess", HisColorRetrySuccess, "Retry Success", x);
    legend->resize(std::max(legend->width(), x), legend->height());

    pnlHistory = new QWidget(this);
    pnlHistory->setObjectName("pnlHistory");
    pnlHistory->setGeometry(616, 8, 170, 185);
    btnHistoryRetry = MakeHistoryButton(pnlHistory, "btnHistoryRetry", "Retry", 0, 0);
    btnHistoryDelete = MakeHistoryButton(pnlHistory, "btnHistoryDelete", "Delete", 0, 30);
    bntHistoryView = MakeHistoryButton(pnlHistory, "bntHistoryView", "Properties", 0, 60);
    btnHistoryClose = MakeHistoryButton(pnlHistory, "btnHistoryClose", "Close", 0, 90);

    pnlComPort = new QWidget(this);
    pnlComPort->setObjectName("pnlComPort");
    pnlComPort->setGeometry(616, 8, 170, 185);
    btnCancelEvent = MakeHistoryButton(pnlComPort, "btnCancelEvent", "Cancel Event", 0, 0, 85);
    btnCancelAll = MakeHistoryButton(pnlComPort, "btnCancelAll", "Cancel All", 0, 30, 85);
    btnComPortClose = MakeHistoryButton(pnlComPort, "btnComPortClose", "Close", 0, 60, 85);
    btnComPortView = MakeHistoryButton(pnlComPort, "btnComPortView", "Properties", 90, 0);
    btnComPortRetry = MakeHistoryButton(pnlComPort, "btnComPortRetry", "Retry", 90, 30);
    btnComPortDelete = MakeHistoryButton(pnlComPort, "btnComPortDelete", "Delete", 90, 60);

    btnFirst = MakeHistoryButton(this, "btnFirst", "", 616, 160, 25);
    btnPrev = MakeHistoryButton(this, "btnPrev", "", 644, 160, 25);
    btnNext = MakeHistoryButton(this, "btnNext", "", 672, 160, 25);
    btnLast = MakeHistoryButton(this, "btnLast", "", 700, 160, 25);
    btnFirst->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    btnPrev->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    btnNext->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    btnLast->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));

    ui::ConnectGuarded(btnHistoryRetry, &QPushButton::clicked, this, [this] { RetryClick(); });
    ui::ConnectGuarded(btnComPortRetry, &QPushButton::clicked, this, [this] { RetryClick(); });
    ui::ConnectGuarded(btnHistoryDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    ui::ConnectGuarded(btnComPortDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    ui::ConnectGuarded(bntHistoryView, &QPushButton::clicked, this, [this] { ViewClick(); });
    ui::ConnectGuarded(btnComPortView, &QPushButton::clicked, this, [this] { ViewClick(); });
    ui::ConnectGuarded(grdHistory, &QTableView::doubleClicked, this, [this] { ViewClick(); });
    ui::ConnectGuarded(btnHistoryClose, &QPushButton::clicked, this, [this] { close(); });
    ui::ConnectGuarded(btnComPortClose, &QPushButton::clicked, this, [this] { close(); });
    ui::ConnectGuarded(btnCancelEvent, &QPushButton::clicked, this, [this] { CancelEventClick(); });
    ui::ConnectGuarded(btnCancelAll, &QPushButton::clicked, this, [this] { CancelAllClick(); });
    ui::ConnectGuarded(btnFirst, &QPushButton::clicked, this, [this] { FirstClick(); });
    ui::ConnectGuarded(btnPrev, &QPushButton::clicked, this, [this] { PrevClick(); });
    ui::ConnectGuarded(btnNext, &QPushButton::clicked, this, [this] { NextClick(); });
    ui::ConnectGuarded(btnLast, &QPushButton::clicked, this, [this] { LastClick(); });

    FormCreate();
}

TfmHistoryMaint::~TfmHistoryMaint() = default;

bool TfmHistoryMaint::IsHistoryMode() const {
    return mode_ == "History";
}

int TfmHistoryMaint::AddLegend(QWidget* parent, const char* name, long color, const char* text, int x) {
    auto* box = new QFrame(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(x, 4, 14, 14);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, WinColor(color));
    box->setPalette(p);
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    const int width = label->sizeHint().width();
    label->setGeometry(x + 18, 2, width, 18);
    return x + 18 + width + 12;
}

void TfmHistoryMaint::FitColumns(const std::vector<RowTexts>& texts, bool widen) {
    // The form's column widths hold unless a header or a cell does not fit the font here:
    // then the column grows, and the grid and the window with it, so that every
    // column stays whole beside a wider one. Rows read later widen it further.
    const int widths[] = {10, 41, 79, 88, 115, 65, 63, 65};
    const QFontMetrics cells(grdHistory->font());
    const QFontMetrics heads(grdHistory->horizontalHeader()->font());
    // A text is laid out only when the sum of its characters' advances (kept per
    // character) says it may not fit: most rows' texts are no wider than the column.
    std::array<int, 256> advance;
    advance.fill(-1);
    const auto mayExceed = [&](const QString& text, int width) {
        int sum = 2; // room for what kerning and shaping may add
        for (QChar ch : text) {
            if (ch.unicode() > 255)
                return true;
            int& a = advance[ch.unicode()];
            if (a < 0)
                a = cells.horizontalAdvance(ch);
            sum += a;
        }
        return sum + 8 > width;
    };
    // Widths laid out are kept by text (names and dates repeat), a bounded number of them.
    if (textWidths_.size() > 4096 || textWidthsFont_ != grdHistory->font()) {
        textWidths_.clear();
        textWidthsFont_ = grdHistory->font();
    }
    const auto fitText = [&](const QString& text, int& w) {
        if (!mayExceed(text, w))
            return;
        auto known = textWidths_.constFind(text);
        if (known == textWidths_.cend())
            known = textWidths_.insert(text, cells.horizontalAdvance(text));
        w = std::max(w, *known + 8);
    };
    int total = 0;
    for (int c = 0; c < 8; ++c) {
        int w = widen ? std::max(widths[c], fitted_[size_t(c)]) : widths[c];
        if (c > 0) {
            w = std::max(w, heads.horizontalAdvance(rows_->headerData(c, Qt::Horizontal).toString()) + 16);
            for (const RowTexts& row : texts)
                fitText(row[size_t(c)], w);
        }
        grdHistory->setColumnWidth(c, w);
        // The header keeps a section at least its minimum wide (the marker column).
        fitted_[size_t(c)] = grdHistory->columnWidth(c);
        total += grdHistory->columnWidth(c);
    }
    const int gridWidth = std::max(600, total + 2 * grdHistory->frameWidth() +
                                            grdHistory->verticalScrollBar()->sizeHint().width());
    const int grow = gridWidth - grdHistory->width();
    if (grow > 0) {
        grdHistory->resize(gridWidth, grdHistory->height());
        for (QWidget* w : {static_cast<QWidget*>(pnlHistory), static_cast<QWidget*>(pnlComPort),
                           static_cast<QWidget*>(btnFirst), static_cast<QWidget*>(btnPrev),
                           static_cast<QWidget*>(btnNext), static_cast<QWidget*>(btnLast)})
            w->move(w->x() + grow, w->y());
        resize(width() + grow, height());
    }
    if (const QWidget* legend = findChild<QWidget*>("pnlLegend"))
        resize(std::max(width(), legend->geometry().right() + 8), height());
}

void TfmHistoryMaint::FitRowsRead() {
    if (toFit_.empty() || closed_)
        return;
    std::vector<RowTexts> texts;
    texts.swap(toFit_);
    FitColumns(texts, true);
}

void TfmHistoryMaint::FormCreate() {
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1024, 768);
    const int left = (screen.width() - kFormWidth) / 2;
    const int top = (screen.height() - 600) / 2;
    queueTimer_ = new QTimer(this);
    queueTimer_->setInterval(500);
    if (IsHistoryMode()) {
        LoadHistory();
        move(left, top + 292);
        pnlHistory->show();
        pnlComPort->hide();
        // New records of "History" come in while the window is open.
        ui::ConnectGuarded(queueTimer_, &QTimer::timeout, this, [this] {
            if (!closed_ && isVisible())
                rows_->Refresh();
        });
    } else {
        tHistoryFile& file = History().HistoryFile();
        file.SetIndexName("HisEvId");
        if (!file.IsEmpty() && file.Last())
            historyMark_ = file.CurObject<tHistoryEvent>().HisEvId;
        LoadPortEvents();
        // The window follows the queue: sessions start, retry and end the port's
        // events, and other windows cancel them.
        ui::ConnectGuarded(queueTimer_, &QTimer::timeout, this, [this] { FollowQueue(); });
        const int slot = std::max(0, History().PortIndex(mode_)) % 3;
        move(left - 25 * slot, top + 341 - 25 * slot);
        pnlComPort->show();
        pnlHistory->hide();
        // A pending event has no history record to retry or delete: only cancelling applies.
        btnComPortRetry->hide();
        btnComPortDelete->hide();
    }
    queueTimer_->start();
    // The rows held now: the first ones read, or the port's events.
    std::vector<RowTexts> held;
    for (int r = 0; r < rows_->rowCount() && rows_->Holds(r); ++r)
        held.push_back(rows_->Row(r));
    toFit_.clear();
    FitColumns(held, false);
}

void TfmHistoryMaint::LoadHistory() {
    tHistoryFile& file = History().HistoryFile();
    std::unique_ptr<TfmSaveProgress> progress;
    if (!file.IsEmpty()) {
        progress = std::make_unique<TfmSaveProgress>();
        progress->setWindowTitle("Getting History List");
        progress->show();
    }
    // The records are counted and the first rows read; the others are read as
    // the grid shows them, a block at a time, and columns widen to fit them.
    rows_->OnRowsRead = [this](const std::vector<RowTexts>& texts) {
        if (toFit_.empty())
            QTimer::singleShot(0, this, [this] { ui::Guard([this] { FitRowsRead(); }); });
        toFit_.insert(toFit_.end(), texts.begin(), texts.end());
    };
    // Rows read anew (the file changed under them): the row the operator was on
    // stays current, or the row now at its place when its event went.
    connect(rows_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        resetRow_ = CurrentRow();
        resetId_ = resetRow_ >= 0 && rows_->ShowsHistory() && rows_->Holds(resetRow_)
                       ? rows_->RowId(resetRow_)
                       : std::string();
    });
    connect(rows_, &QAbstractItemModel::modelReset, this, [this] {
        if (!rows_->ShowsHistory() || resetRow_ < 0)
            return;
        int row = resetId_.empty() ? -1 : rows_->RowOfId(resetId_);
        if (row < 0)
            row = std::min(resetRow_, rows_->rowCount() - 1);
        resetRow_ = -1;
        SelectRow(row);
    });
    rows_->ShowHistory();
    rows_->RowId(0);
    if (progress)
        progress->OvcMSaveProgress->SetPercent(100);
}

namespace {

// The port's pending events as the window shows them.
std::string PendingState(const std::vector<std::unique_ptr<tHistoryEvent>>& events) {
    std::string state;
    for (const std::unique_ptr<tHistoryEvent>& e : events)
        state += e->HisEvId + "/" + std::to_string(e->Status) + "/" + std::to_string(e->State) + "/" +
                 std::to_string(e->InitRetryCount) + "/" + std::to_string(e->DefRetryCount) + ";";
    return state;
}

} // namespace

// The port's pending events in queue order, then those that left the queue
// while the window was open, under the ids and statuses "History" gave them.
void TfmHistoryMaint::LoadPortEvents() {
    const int current = CurrentRow();
    const std::string currentId = current >= 0 ? RowId(current) : std::string();
    const bool currentFinished = current >= int(events_.size());
    std::vector<std::unique_ptr<tHistoryEvent>> pending = History().PortPendingEvents(mode_);
    std::set<std::string> stillPending;
    for (const std::unique_ptr<tHistoryEvent>& e : pending)
        stillPending.insert(e->HisEvId);
    const std::vector<std::string> newIds = NewHistoryIds();
    for (std::unique_ptr<tHistoryEvent>& e : events_) {
        if (e->Mode == "History") // cancelled here: it moved under its history id
            finished_.push_back(std::move(e));
        else if (!stillPending.count(e->HisEvId))
            if (std::unique_ptr<tHistoryEvent> done = TakenByHistory(*e, newIds))
                finished_.push_back(std::move(done));
    }
    events_ = std::move(pending);
    queueSeen_ = PendingState(events_);

    std::vector<RowTexts> rows;
    for (const std::unique_ptr<tHistoryEvent>& e : events_)
        rows.push_back(THistoryRows::TextsOf(*e));
    for (const std::unique_ptr<tHistoryEvent>& e : finished_)
        rows.push_back(THistoryRows::TextsOf(*e));
    rows_->SetRows(std::move(rows));
    const int row = rows_->Events();
    // The row the operator was on stays current, wherever it went.
    if (!currentId.empty()) {
        const int from = currentFinished ? int(events_.size()) : 0;
        const int to = currentFinished ? row : int(events_.size());
        for (int r = from; r < to; ++r)
            if (RowId(r) == currentId) {
                SelectRow(r);
                break;
            }
    }
}

void TfmHistoryMaint::FollowQueue() {
    if (closed_ || !isVisible())
        return;
    if (PendingState(History().PortPendingEvents(mode_)) != queueSeen_)
        LoadPortEvents();
}

// The ids of the records "History" took after historyMark_, which moves on to the last of them.
std::vector<std::string> TfmHistoryMaint::NewHistoryIds() {
    std::vector<std::string> ids;
    tHistoryFile& file = History().HistoryFile();
    if (file.IsEmpty())
        return ids;
    file.SetIndexName("HisEvId");
    bool more = false;
    if (historyMark_.empty()) {
        more = file.First();
    } else {
        tHistoryEvent probe;
        probe.HisEvId = historyMark_;
        file.SetCurObject(&probe);
        if (file.Find()) {
            more = file.Next();
        } else {
            // That record went meanwhile: the first one after its id.
            for (more = file.First(); more && file.CurObject<tHistoryEvent>().HisEvId <= historyMark_;)
                more = file.Next();
        }
    }
    for (; more; more = file.Next())
        ids.push_back(file.CurObject<tHistoryEvent>().HisEvId);
    if (!ids.empty())
        historyMark_ = ids.back();
    return ids;
}

std::unique_ptr<tHistoryEvent> TfmHistoryMaint::TakenByHistory(const tHistoryEvent& event,
                                                               const std::vector<std::string>& newIds) {
    for (const std::string& id : newIds) {
        std::unique_ptr<tHistoryEvent> e = History().GetHistoryEvent(id);
        if (e && e->MachId == event.MachId && e->ComPort == event.ComPort && e->Created == event.Created &&
            ObjName(*e) == ObjName(event))
            return e;
    }
    return nullptr;
}

std::string TfmHistoryMaint::RowId(int row) const {
    return rows_->RowId(row);
}

int TfmHistoryMaint::CurrentRow() const {
    const QModelIndex current = grdHistory->currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::vector<int> TfmHistoryMaint::SelectedRows() const {
    // Whole rows are selected: the selection's ranges give them without a cell each.
    std::set<int> rows;
    for (const QItemSelectionRange& range : grdHistory->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.insert(r);
    if (rows.empty() && CurrentRow() >= 0)
        rows.insert(CurrentRow());
    return {rows.begin(), rows.end()};
}

void TfmHistoryMaint::SelectRow(int row) {
    // The row alone, whatever modifier keys are held (Ctrl would toggle it).
    grdHistory->selectionModel()->setCurrentIndex(
        grdHistory->model()->index(row, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TfmHistoryMaint::RetryClick() {
    // A port window's rows are pending events: their ids name no history record.
    if (!IsHistoryMode())
        return;
    tHistory& history = History();
    std::vector<std::string> ports;
    // The ids first: each retry takes its record out of "History", and the rows with it.
    std::vector<std::string> ids;
    for (int row : SelectedRows())
        ids.push_back(RowId(row));
    for (const std::string& id : ids) {
        if (id.empty())
            continue;
        std::unique_ptr<tHistoryEvent> e = history.GetHistoryEvent(id);
        if (!e)
            continue;
        if (e->Status == HisActive || e->Status == HisPending || e->Status == HisRetry) {
            ShowMessage("Event " + e->HisEvId + " must be canceled first");
            continue;
        }
        e->InitRetryCount = -1;
        e->DefRetryCount = -1;
        e->LastTry = 0;
        e->Reason.clear();
        e->Status = HisPending;
        e->State = HisPending;
        e->Created = Now();
        e->Mode = e->ComPort;
        e->Calendar = false;
        e->ScriptId = "User Retry";
        e->SchedId = "User";
        history.MoveToPending(*e);
        if (std::find(ports.begin(), ports.end(), e->ComPort) == ports.end())
            ports.push_back(e->ComPort);
    }
    for (const std::string& port : ports)
        history.StartNextEvent(port);
    if (IsHistoryMode())
        close();
}

void TfmHistoryMaint::DeleteClick() {
    // Pending ids and history ids are numbered apart: a port window deletes nothing.
    if (!IsHistoryMode() || RowId(0).empty())
        return;
    std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    TfmSaveProgress progress;
    progress.setWindowTitle("Deleting Entries");
    progress.show();
    const int top = rows.front();
    const int bottom = rows.back();
    // The ids first: each delete moves the rows below it up.
    std::vector<std::string> ids;
    for (int row : rows)
        ids.push_back(RowId(row));
    for (size_t i = rows.size(); i-- > 0;) {
        if (!ids[i].empty())
            History().DeleteHistoryEvent(ids[i]);
        if (bottom > top)
            progress.OvcMSaveProgress->SetPercent((bottom - rows[i]) * 100 / (bottom - top));
    }
    // The rows read again; the row at the top one's place becomes current.
    rows_->Refresh(true);
    SelectRow(std::min(top, rows_->rowCount() - 1));
}

void TfmHistoryMaint::ViewClick() {
    // The highlighted row: the current one, else the first selected.
    int row = CurrentRow();
    if (row < 0) {
        const std::vector<int> rows = SelectedRows();
        if (rows.empty())
            return;
        row = rows.front();
    }
    const std::string id = RowId(row);
    if (id.empty())
        return;
    if (!IsHistoryMode()) {
        // A port window shows its own copy of the event, pending or gone to "History";
        // the rows are not read again while it is shown.
        const size_t pending = events_.size();
        const tHistoryEvent* shown = size_t(row) < pending ? events_[size_t(row)].get()
                                     : size_t(row) - pending < finished_.size()
                                         ? finished_[size_t(row) - pending].get()
                                         : nullptr;
        if (shown) {
            queueTimer_->stop();
            TfmHistoryEventMaint form(this, *shown);
            form.exec();
            queueTimer_->start();
        }
        return;
    }
    std::unique_ptr<tHistoryEvent> e = History().GetHistoryEvent(id);
    if (!e)
        return;
    TfmHistoryEventMaint form(this, *e);
    form.exec();
}

void TfmHistoryMaint::CancelEvents(const std::vector<int>& rows) {
    for (int row : rows) {
        if (row < 0 || row >= int(events_.size()))
            continue;
        tHistoryEvent& e = *events_[size_t(row)];
        if (e.Status == HisPending || e.Status == HisRetry) {
            e.Status = HisUserCancel;
            e.Mode = "History";
            History().UpdateEvent(e);
            e.Report(HisCallbackFailure);
        } else if (e.Status == HisActive) {
            // The session ends the event once its window is cancelled.
            const QString caption = ToQ("Communicating with: " + e.MachId);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == caption)
                    if (auto* cancel = w->findChild<QAbstractButton*>("btnCancel"))
                        cancel->click();
        }
    }
    if (!IsHistoryMode() && !closed_)
        LoadPortEvents();
}

void TfmHistoryMaint::CancelEventClick() {
    CancelEvents(SelectedRows());
}

void TfmHistoryMaint::CancelAllClick() {
    std::vector<int> rows;
    for (int i = 0; i < int(events_.size()); ++i)
        rows.push_back(i);
    CancelEvents(rows);
}

void TfmHistoryMaint::FirstClick() {
    SelectRow(0);
}

void TfmHistoryMaint::PrevClick() {
    SelectRow(std::max(0, CurrentRow() - 1));
}

void TfmHistoryMaint::NextClick() {
    SelectRow(std::min(rows_->rowCount() - 1, CurrentRow() + 1));
}

void TfmHistoryMaint::LastClick() {
    // The events counted again (those added since come in); only the last screen is read.
    rows_->Refresh();
    SelectRow(rows_->rowCount() - 1);
}

bool TfmHistoryMaint::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+Home and Ctrl+End select the first and the last event, as the First
    // and Last buttons do.
    if (watched == grdHistory && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            ui::Guard([&] { key->key() == Qt::Key_Home ? FirstClick() : LastClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfmHistoryMaint::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (closed_)
        return;
    closed_ = true;
    events_.clear();
    if (tHistory* history = HistoryIfAny())
        history->PortWindowClosed(mode_);
}

// ---- Properties ---------------------------------------------------------------------------

TfmHistoryEventMaint::TfmHistoryEventMaint(QWidget* owner, const tHistoryEvent& event)
    : QDialog(owner), event_(event) {
    setObjectName("fmHistoryEventMaint");
    setWindowTitle(ToQ(ObjName(event)));
    resize(284, 437);
    const char* labels[] = {"Event Id",
                            "Machine Id",
                            "Type",
                            "Event Name",
                            "Successful",
                            "Date",
                            "Time",
                            "Started By Calendar",
                            "Schedule Id",
                            "Script Id",
                            "ComPort",
                            "Mode",
                            "State",
                            "Initial Retry Count",
                            "Deferred Retry Count"};
    // The labels' column is as wide as the widest label in this font (at least the form's 120).
    int labelWidth = 120;
    for (const char* text : labels)
        labelWidth = std::max(labelWidth, fontMetrics().horizontalAdvance(QString::fromLatin1(text)) + 6);
    const int editLeft = 8 + labelWidth + 8;
    const int width = editLeft + 140 + 8;
    int y = 8;
    for (const char* text : labels) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setGeometry(8, y, labelWidth, 21);
        auto* edit = new QLineEdit(this);
        edit->setObjectName("edt" + QString::fromLatin1(text).remove(' '));
        edit->setReadOnly(true);
        edit->setGeometry(editLeft, y, 140, 21);
        Edits.push_back(edit);
        y += 26;
    }
    // Why the event failed (or waits for a retry), wrapped over the dialog's width.
    auto* reasonLabel = new QLabel(QStringLiteral("Reason"), this);
    reasonLabel->setGeometry(8, y, labelWidth, 21);
    mmoReason = new QPlainTextEdit(this);
    mmoReason->setObjectName("mmoReason");
    mmoReason->setReadOnly(true);
    mmoReason->setGeometry(8, y + 22, width - 16, 58);
    y += 22 + 58;
    resize(width, y + 45);
    btnClose = new QPushButton("Close", this);
    btnClose->setObjectName("btnClose");
    btnClose->setGeometry((width - 75) / 2, y + 8, 75, 25);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    FillEdits();
}

void TfmHistoryEventMaint::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FillEdits();
}

void TfmHistoryEventMaint::FillEdits() {
    // Each value under its own label.
    const std::string values[] = {event_.HisEvId,
                                  event_.MachId,
                                  HistoryEventType(event_),
                                  FromQ(windowTitle()),
                                  tHistory::StatusText(event_.Status),
                                  DateToStr(event_.Created),
                                  TimeToStr(event_.Created),
                                  event_.Calendar ? "True" : "False",
                                  event_.SchedId,
                                  event_.ScriptId,
                                  event_.ComPort,
                                  event_.Mode,
                                  tHistory::StatusText(event_.State),
                                  std::to_string(event_.InitRetryCount + 1),
                                  std::to_string(event_.DefRetryCount + 1)};
    for (size_t i = 0; i < Edits.size(); ++i)
        Edits[i]->setText(ToQ(values[i]));
    mmoReason->setPlainText(ToQ(event_.Reason));
}

void RegisterHistoryMaintForms() {
    ui::RegisterFormClass<TfmHistoryMaint>("TfmHistoryMaint");
}

} // namespace ecr
