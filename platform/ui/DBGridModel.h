#pragma once
#include "platform/base/FieldLimits.h"
#include "platform/db/DataSet.h"
#include "platform/ui/RecordMap.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ecr {
class TTable;
}

namespace ecr::ui {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// One column of a data grid.
struct TGridColumn {
    std::string fieldName;
    std::string title;                                // empty: the field's display label
    int width = 0;                                    // pixels; 0: from the field's display width
    TAlignment alignment = TAlignment::taLeftJustify; // of the cells
    bool readOnly = false;
    std::vector<std::string> pickList; // choices offered when editing ("False", "True")
};

// The rows of a table in the order of its current index, one column per
// TGridColumn, read as they are shown: the model knows the records fetched so
// far (a window at a time, `canFetchMore`/`fetchMore`, each window one indexed
// read after the last record known) and keeps the cells of a bounded number of
// them. The grid's data source table stays where it is: the rows are read
// through a second cursor on the same table file. A post of an edited record
// that keeps its place updates its one row; other changes read the records
// known so far again and become one notification. The current record shows its
// pending edits, and a record being inserted shows as an extra last row until
// it is posted or cancelled. When the table moves to a record not fetched yet,
// the rows up to it are fetched (their ids only). Another order or master range
// reads the ids of the rows known again in it; the cells kept stay with their
// records. Columns that keep their fields and only change their marks keep the rows. Editing a cell moves the
// table to that record, puts it into edit mode and assigns the field; errors go to the application-wide
// handler. GUI thread only. The data source must outlive the model, or be unbound first.
class TDBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDBGridModel(QObject* parent = nullptr);
    ~TDBGridModel() override;

    TDataSource* DataSource() const { return source; }
    void SetDataSource(TDataSource* dataSource);

    // The columns; an empty list means the default set (one column a field).
    void SetColumns(std::vector<TGridColumn> columns);
    const std::vector<TGridColumn>& Columns() const { return columns; }
    void RestoreDefaultColumns() { SetColumns({}); }
    // The choices offered when editing a column's cells (kept by default columns).
    void SetPickList(int column, std::vector<std::string> items);
    bool CustomColumns() const { return custom; }
    // Fields whose values are never shown (sign-on codes): their cells show
    // SecretMask in place of the value, whatever columns the grid has.
    void SetSecretFields(std::vector<std::string> fieldNames);
    bool IsMasked(int column) const;
    static constexpr const char* SecretMask = "****";
    // What each field can hold: a cell's editor lets only that be typed, and
    // a value outside is refused with a message (the record keeps its value).
    void SetFieldLimits(std::function<TFieldLimits(const std::string& field)> limitsOf);
    // The limits of a column's field (none for Logical fields).
    TFieldLimits ColumnLimits(int column) const;

    // The row of the data set's current record, -1 when none.
    int CurrentRow() const;
    // The bookmark id of a row's record (0 for the record being inserted or no row),
    // and the row of a record known (-1 when none): neither reads the table.
    std::int64_t RowRecord(int row) const;
    int RecordRow(std::int64_t id) const;
    // Moves the data set to the record of a row (posting a pending edit first).
    void GotoRow(int row);
    // Re-reads all rows (a reset).
    void Reload();

    // Records read a window at a time, and cells kept for at most this many records.
    static constexpr int FetchWindow = 256;
    static constexpr int CachedRecords = 4096;

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The data set moved to another record (or the current row changed place).
    void CurrentRowChanged(int row);

private:
    using Cells = std::vector<std::string>;
    struct Row {
        std::int64_t id = 0; // bookmark of the record
        Cells cells;
    };

    void Event(TDataEvent event, TField* field);
    TTable* Table() const;
    bool Active() const;
    void DefaultColumns();
    bool DefaultColumnsCurrent() const;
    void OpenReader();
    bool SyncReader(); // true when the reader took another order or master range
    Cells ReaderCells() const;
    // Up to `count` records after the last one known (from the first when none),
    // with their cells.
    std::vector<Row> ReadAfter(int count);
    // The ids of up to `count` records from the first, in the reader's order.
    std::vector<std::int64_t> ReadIds(int count);
    void FillRows();
    void Append(std::vector<Row> rows);
    bool FetchUpTo(std::int64_t id);
    const Cells& RowCells(int row) const;
    void Remember(std::int64_t id, Cells cells) const;
    Cells CurrentCells() const;
    bool PostInPlace(std::int64_t id);
    bool DeletedInPlace();
    void ReadKnownAgain(bool reordered);
    // `withCells`: the rows read hold their cells; else only their ids compare.
    void SyncRows(std::vector<Row> fresh, bool freshComplete, bool withCells = true);
    // Moves the known rows to the places of `order`, the same records each once
    // (the pending row stays last); `moving` runs inside the layout change. False,
    // changing nothing, when `order` holds other records.
    bool MoveRows(const std::vector<std::int64_t>& order, const std::function<void()>& moving = {});
    void Reindex();
    void RefreshCurrent();
    void UpdatePending();
    std::int64_t CurrentId() const;
    void NoteCurrent();
    bool Inserting() const;
    int KnownRows() const { return int(ids.size()); }

    TDataSource* source = nullptr;
    int subscription = 0;
    std::vector<TGridColumn> columns;
    std::vector<std::string> secretFields;
    std::function<TFieldLimits(const std::string&)> fieldLimits;
    bool custom = false;
    std::vector<std::int64_t> ids; // the records fetched, in order
    TRecordMap rowOf;              // their rows
    bool complete = false;         // every record is fetched
    mutable std::unordered_map<std::int64_t, Cells> cache;
    bool pendingRow = false; // the last row is the record being inserted
    Cells pendingCells;
    std::unique_ptr<TTable> reader;
    std::vector<TField*> readerFields;  // the reader's field of each column
    std::vector<TVariant> readerMaster; // the master values the reader is ranged on
    std::int64_t posting = 0;           // the edited record being posted
    std::int64_t shown = 0;             // the current record as last noted
    int lastCurrent = -1;
    // Inside a change of the model's own: a fetch asked for from a handler of its
    // notifications waits for the next call.
    int changing = 0;
    struct Changing {
        int& depth;
        explicit Changing(int& d) : depth(++d) {}
        ~Changing() { --depth; }
    };
};

} // namespace ecr::ui
