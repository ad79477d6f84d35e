#include "polling/forms/HistoryRows.h"

#include "platform/base/DateTime.h"
#include "platform/db/DbError.h"
#include "platform/ui/QtText.h"
#include "polling/Actn.h"
#include "polling/History.h"
#include "polling/forms/HistoryMaintFm.h"

#include <QTimer>

#include <algorithm>
#include <map>

namespace ecr {

namespace {

constexpr const char* kIdIndex = "HisEvId";

const THistoryRows::Texts& NoTexts() {
    static const THistoryRows::Texts none;
    return none;
}

// The texts of a record whose event cannot be read: its id only.
THistoryRows::Texts IdOnly(const std::string& id) {
    THistoryRows::Texts texts;
    texts[1] = ToQ(id);
    return texts;
}

} // namespace

THistoryRows::THistoryRows(QObject* parent) : QAbstractTableModel(parent) {}

THistoryRows::Texts THistoryRows::TextsOf(const tHistoryEvent& e) {
    // A status's text and colour are the same in every row: made once each.
    struct StatusTexts {
        QString text, color;
    };
    static std::map<int, StatusTexts> byStatus;
    auto it = byStatus.find(e.Status);
    if (it == byStatus.end())
        it = byStatus
                 .emplace(e.Status, StatusTexts{ToQ(tHistory::StatusText(e.Status)),
                                                QString::number(HistoryStatusColor(e.Status))})
                 .first;
    static std::map<std::string, QString> types;
    const std::string type = HistoryEventType(e);
    auto t = types.find(type);
    if (t == types.end())
        t = types.emplace(type, ToQ(type)).first;
    const tActn* action = e.GetActn();
    return {QString(),
            ToQ(e.HisEvId),
            ToQ(e.MachId),
            t->second,
            action ? ToQ(action->GetObjName()) : QString(),
            it->second.text,
            ToQ(DateToStr(e.Created)),
            ToQ(TimeToStr(e.Created)),
            it->second.color};
}

void THistoryRows::SetRows(std::vector<Texts> rows) {
    beginResetModel();
    history_ = false;
    list_ = std::move(rows);
    blocks_.clear();
    held_ = 0;
    count_ = 0;
    endResetModel();
}

void THistoryRows::ShowHistory() {
    beginResetModel();
    history_ = true;
    list_.clear();
    endResetModel();
    Refresh(true);
}

bool THistoryRows::Refresh(bool force) {
    if (!history_)
        return false;
    tHistoryFile& file = History().HistoryFile();
    const std::string stamp = file.ChangeStamp();
    if (!force && !stale_ && !stamp.empty() && stamp == stamp_)
        return false;
    stale_ = false;
    file.SetIndexName(kIdIndex);
    const int count = file.RecordCount();
    const std::string lastId = count > 0 ? IdAt(-1) : std::string();
    // The rows known keep their places when the record at the old last row is the same.
    const bool kept =
        !force && count_ > 0 && count >= count_ && !lastId_.empty() && IdAt(count_ - 1) == lastId_;
    stamp_ = stamp;
    if (kept && count == count_ && lastId == lastId_) {
        // The same records: one of them may have been written over.
        blocks_.clear();
        held_ = 0;
        emit dataChanged(index(0, 0), index(rowCount() - 1, Columns - 1));
        return true;
    }
    lastId_ = lastId;
    if (kept) {
        // Records after the last row: the rows before keep their places.
        blocks_.clear();
        held_ = 0;
        emit dataChanged(index(0, 0), index(rowCount() - 1, Columns - 1));
        beginInsertRows(QModelIndex(), count_, count - 1);
        count_ = count;
        endInsertRows();
        return true;
    }
    beginResetModel();
    blocks_.clear();
    held_ = 0;
    count_ = count;
    endResetModel();
    return true;
}

std::string THistoryRows::IdAt(int position) const {
    tHistoryFile& file = History().HistoryFile();
    file.SetIndexName(kIdIndex);
    try {
        if (!(position < 0 ? file.Last() : file.MoveTo(position)))
            return {};
        return file.CurObject<tHistoryEvent>().HisEvId;
    } catch (const EDBEngineError&) {
        throw;
    } catch (const Exception&) {
        // The file is on the record, its event unreadable: its key is read alone.
        return file.StoredKeyText(kIdIndex);
    }
}

int THistoryRows::Events() const {
    return history_ ? count_ : int(list_.size());
}

int THistoryRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(1, Events());
}

int THistoryRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant THistoryRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return Row(index.row())[size_t(index.column())];
}

QVariant THistoryRows::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const heads[Columns] = {"",           "Id",   "Machine Id", "Type", "Event Name",
                                               "Successful", "Date", "Time",       "COLOR"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(heads[section]);
}

THistoryRows::Texts THistoryRows::Row(int row) const {
    if (row < 0)
        return NoTexts();
    if (!history_)
        return size_t(row) < list_.size() ? list_[size_t(row)] : NoTexts();
    if (row >= count_)
        return NoTexts();
    const Block& block = ReadBlock(row / BlockRows);
    const size_t at = size_t(row % BlockRows);
    return at < block.rows.size() ? block.rows[at] : NoTexts();
}

std::string THistoryRows::RowId(int row) const {
    return FromQ(Row(row)[1]);
}

int THistoryRows::RowOfId(const std::string& id) const {
    if (!history_ || id.empty() || count_ == 0)
        return -1;
    tHistoryFile& file = History().HistoryFile();
    file.SetIndexName(kIdIndex);
    tHistoryEvent probe;
    probe.HisEvId = id;
    if (!file.SeekKeysOf(probe))
        return -1;
    const int row = file.Position();
    return row < count_ ? row : -1;
}

int THistoryRows::HeldRows() const {
    return history_ ? held_ : int(list_.size());
}

bool THistoryRows::Holds(int row) const {
    return history_ ? Held(row) != nullptr : row >= 0 && size_t(row) < list_.size();
}

const THistoryRows::Texts* THistoryRows::Held(int row) const {
    if (row < 0 || row >= count_)
        return nullptr;
    const auto it = blocks_.find(row / BlockRows);
    if (it == blocks_.end() || size_t(row % BlockRows) >= it->second.rows.size())
        return nullptr;
    return &it->second.rows[size_t(row % BlockRows)];
}

const THistoryRows::Block& THistoryRows::ReadBlock(int number) const {
    if (const auto it = blocks_.find(number); it != blocks_.end()) {
        it->second.used = ++uses_;
        return it->second;
    }
    const int first = number * BlockRows;
    const int rows = std::min(BlockRows, count_ - first);
    std::vector<Texts> texts(size_t(std::max(0, rows)));
    tHistoryFile& file = History().HistoryFile();
    try {
        // The rows show what the events hold: no machine is built for them.
        TUnboundEventReads unbound;
        file.SetIndexName(kIdIndex);
        if (!stale_ && file.ChangeStamp() != stamp_) {
            // Changed since counted: these rows are read where they are now, and
            // the rows are counted again once the view is done.
            stale_ = true;
            QTimer::singleShot(0, const_cast<THistoryRows*>(this),
                               [this] { const_cast<THistoryRows*>(this)->Refresh(); });
        }
        // One step of the read: the texts of the record reached, false at the end.
        const auto step = [&](const std::function<bool()>& move, Texts& into) {
            try {
                if (!move())
                    return false;
                into = TextsOf(file.CurObject<tHistoryEvent>());
            } catch (const EDBEngineError&) {
                throw;
            } catch (const Exception&) {
                into = IdOnly(file.StoredKeyText(kIdIndex)); // on the record, its event unreadable
            }
            return true;
        };
        const auto seek = [&](const Texts& neighbour) {
            tHistoryEvent probe;
            probe.HisEvId = FromQ(neighbour[1]);
            return file.SeekKeysOf(probe);
        };
        // Forward from the row before the block when it is held, back from the
        // row after it or from the last record, else from the block's position.
        const Texts* before = Held(first - 1);
        const Texts* after = Held(first + rows);
        if (rows > 0 && ((after && seek(*after)) || first + rows == count_)) {
            bool more = after ? step([&] { return file.Prior(); }, texts[size_t(rows - 1)])
                              : step([&] { return file.Last(); }, texts[size_t(rows - 1)]);
            for (int i = rows - 2; more && i >= 0; --i)
                more = step([&] { return file.Prior(); }, texts[size_t(i)]);
        } else if (rows > 0) {
            bool more = before && seek(*before) ? step([&] { return file.Next(); }, texts[0])
                                                : step([&] { return file.MoveTo(first); }, texts[0]);
            for (int i = 1; more && i < rows; ++i)
                more = step([&] { return file.Next(); }, texts[size_t(i)]);
        }
    } catch (const std::exception&) {
        // The engine failed: the rows not read stay empty until the rows are read again.
        stale_ = true;
    }
    DropOldBlocks(rows);
    Block& block = blocks_[number];
    block.rows = std::move(texts);
    block.used = ++uses_;
    held_ += int(block.rows.size());
    if (OnRowsRead)
        OnRowsRead(block.rows);
    return block;
}

void THistoryRows::DropOldBlocks(int keep) const {
    // Room for `keep` more rows within the bound: the blocks used longest ago go.
    while (!blocks_.empty() && held_ + keep > CachedRows) {
        auto oldest = blocks_.begin();
        for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
            if (it->second.used < oldest->second.used)
                oldest = it;
        held_ -= int(oldest->second.rows.size());
        blocks_.erase(oldest);
    }
}

} // namespace ecr
