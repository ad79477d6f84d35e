#pragma once
#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ecr {

class tHistoryEvent;

// The rows of the event windows as a table model: nine texts a row (the
// selection marker, id, machine, type, event name, status, date, time and the
// row's colour number). Either a list given whole (a port's pending events),
// or the records of "History" in key order, read as they are shown: the model
// knows the record count, reads a block of rows by its position when a row of
// it is asked for (after or before a neighbouring block held, back from the
// last record, else by position), and holds at most CachedRows rows, dropping
// the blocks used longest ago. No machine is built for a row. There is always
// one row: an empty one when there is no event. GUI thread only.
class THistoryRows : public QAbstractTableModel {
    Q_OBJECT
public:
    using Texts = std::array<QString, 9>;
    static constexpr int Columns = 9;
    static constexpr int BlockRows = 64;
    static constexpr int CachedRows = 1024;

    explicit THistoryRows(QObject* parent = nullptr);

    // A row's texts from its event.
    static Texts TextsOf(const tHistoryEvent& event);

    // These rows, held whole.
    void SetRows(std::vector<Texts> rows);
    // The records of "History", read as they are shown.
    void ShowHistory();
    bool ShowsHistory() const { return history_; }

    // "History" read again when a record changed since the last look: rows
    // added after the last one keep the others' places (and the view's
    // selection); any other change resets the rows. `force` counts again
    // whatever the file's stamp says and always resets. True when anything changed.
    bool Refresh(bool force = false);

    // The events shown: the rows, less the empty row of none.
    int Events() const;
    // A row's texts and its event's id (read when not held; empty past the last).
    Texts Row(int row) const;
    std::string RowId(int row) const;
    // The row of the event `id` ("History" only), -1 when there is none.
    int RowOfId(const std::string& id) const;
    // Rows held now, and whether a row is among them (tests, benches).
    int HeldRows() const;
    bool Holds(int row) const;

    // Called with the texts of each block read, as read.
    std::function<void(const std::vector<Texts>&)> OnRowsRead;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Block {
        std::vector<Texts> rows;
        std::uint64_t used = 0;
    };
    const Texts* Held(int row) const;
    const Block& ReadBlock(int block) const;
    void DropOldBlocks(int keep) const;
    // The id at a position of "History" (-1: its last record), empty when none.
    std::string IdAt(int position) const;

    bool history_ = false;
    std::vector<Texts> list_;
    int count_ = 0;              // "History": its records when last counted
    std::string stamp_;          // its change stamp then
    std::string lastId_;         // the id of its last record then
    mutable bool stale_ = false; // a read found the file changed: a refresh is due
    mutable std::unordered_map<int, Block> blocks_;
    mutable std::uint64_t uses_ = 0;
    mutable int held_ = 0;
};

} // namespace ecr
