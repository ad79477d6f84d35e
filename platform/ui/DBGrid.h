#pragma once
#include "platform/ui/DBGridModel.h"
#include "platform/ui/DataLink.h"

#include <QTableView>

namespace ecr::ui {

class TGridTitles;

// A data grid over a data source's table: one row a record in index order,
// the current row following the table's current record and moving it when
// the operator picks another row; cells edit the fields (columns with a pick
// list offer their choices). A click on a column title raises TitleClick.
class TDBGrid : public QTableView, public TDBControl {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);

    TDataSource* DataSource() const override { return gridModel->DataSource(); }
    // Binds the grid and returns it to the default columns (one a field).
    void SetDataSource(TDataSource* dataSource) override;

    TDBGridModel* GridModel() const { return gridModel; }
    void SetColumns(std::vector<TGridColumn> columns);
    const std::vector<TGridColumn>& Columns() const { return gridModel->Columns(); }
    void SetPickList(int column, std::vector<std::string> items) {
        gridModel->SetPickList(column, std::move(items));
    }

    // The current column (from 0).
    int SelectedIndex() const;
    void SetSelectedIndex(int column);

    // The titles keep off the selection model's own column walk (TGridTitles).
    void setSelectionModel(QItemSelectionModel* selectionModel) override;

signals:
    void TitleClick(int column);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void FollowTable(int row);
    // Each column as wide as its given width, its title and the values of the
    // first rows read, whichever is widest (at most kMaxColumnWidth).
    void ApplyWidths();
    static constexpr int kWidthRows = 50;
    static constexpr int kMaxColumnWidth = 400;

    TDBGridModel* gridModel;
    TGridTitles* titles;
    bool following = false;
};

} // namespace ecr::ui
