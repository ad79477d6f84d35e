#pragma once
#include "platform/db/DataSet.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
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
// TGridColumn. The grid's data source table stays where it is: the rows are
// read through a second cursor on the same table file, re-read when the table
// reports a change. The current record shows its pending edits, and a record
// being inserted shows as an extra last row until it is posted or cancelled.
// Each table event becomes at most one begin/end pair or one dataChanged.
// Editing a cell moves the table to that record, puts it into edit mode and
// assigns the field; errors go to the application-wide handler.
// GUI thread only. The data source must outlive the model, or be unbound first.
class TDBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDBGridModel(QObject *parent = nullptr);
    ~TDBGridModel() override;

    TDataSource *DataSource() const { return source; }
    void SetDataSource(TDataSource *dataSource);

    // The columns; an empty list means the default set (one column a field).
    void SetColumns(std::vector<TGridColumn> columns);
    const std::vector<TGridColumn> &Columns() const { return columns; }
    void RestoreDefaultColumns() { SetColumns({}); }
    // The choices offered when editing a column's cells (kept by default columns).
    void SetPickList(int column, std::vector<std::string> items);
    bool CustomColumns() const { return custom; }
    // Fields whose values are never shown (sign-on codes): their cells show
    // SecretMask in place of the value, whatever columns the grid has.
    void SetSecretFields(std::vector<std::string> fieldNames);
    bool IsMasked(int column) const;
    static constexpr const char *SecretMask = "****";

    // The row of the data set's current record, -1 when none.
    int CurrentRow() const;
    // Moves the data set to the record of a row (posting a pending edit first).
    void GotoRow(int row);
    // Re-reads all rows (a reset).
    void Reload();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The data set moved to another record (or the current row changed place).
    void CurrentRowChanged(int row);

private:
    struct Row {
        std::int64_t id = 0; // bookmark of the record; 0 for the record being inserted
        std::vector<std::string> cells;
    };

    void Event(TDataEvent event, TField *field);
    TTable *Table() const;
    bool Active() const;
    void DefaultColumns();
    bool DefaultColumnsCurrent() const;
    void OpenReader();
    void FillRows();
    std::vector<Row> ReadRows();
    std::vector<std::string> CurrentCells() const;
    void SyncRows(std::vector<Row> fresh);
    void RefreshCurrent();
    void UpdatePending();
    std::int64_t CurrentId() const;
    void NoteCurrent();
    bool Inserting() const;

    TDataSource *source = nullptr;
    int subscription = 0;
    std::vector<TGridColumn> columns;
    std::vector<std::string> secretFields;
    bool custom = false;
    std::vector<Row> rows;
    bool pendingRow = false; // the last row is the record being inserted
    std::unique_ptr<TTable> reader;
    int lastCurrent = -1;
};

} // namespace ecr::ui
