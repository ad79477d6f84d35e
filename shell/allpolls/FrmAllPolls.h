#pragma once
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/RecordMap.h"
#include "shell/allpolls/AllPollsExport.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

#include <cstdint>
#include <vector>

namespace ecr {

namespace ui {
class TDBNavigator;
} // namespace ui

// The browser's grid: several rows can be selected, and moves of the table
// (the grid following its current record) leave the selection alone.
class TAllPollsGrid : public ui::TDBGrid {
    Q_OBJECT
public:
    using ui::TDBGrid::TDBGrid;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
};

// "All Polls": one grid row per row of the table of all polls. Previews and
// prints a poll's report, deletes polls with their report rows, exports polls
// and consolidates them. The grid runs on its own cursor (tblLocalAllPolls);
// every action first moves the shared module's tblAllPolls to the row meant.
class TfrmAllPolls : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAllPolls(QWidget* owner = nullptr);
    ~TfrmAllPolls() override;

    TTable tblLocalAllPolls;
    TDataSource dtsLocalAllPolls;

    ui::TDBNavigator* DBNavigator;
    QCheckBox* cbxZeroSkip;
    QPushButton* btnPrint;
    QPushButton* BtnPreview;
    QPushButton* btnExport;
    QPushButton* btnCons;
    TAllPollsGrid* DBGrid1;

    void btnPrintClick();
    void BtnPreviewClick();
    void cbxZeroSkipClick();
    // The export with its sender (Export button, Consolidate button or a report).
    void btnExportClick(TExportSender sender);
    void btnConsClick();
    // The navigator's delete button: one confirmation, then every selected poll
    // (or the current one) with its report rows.
    void DeleteClick();
    void DBGrid1TitleClick(int column);
    // A click on a row: tblAllPolls follows; with Shift, the rows from the last
    // clicked poll's row to this one join the selection.
    void DBGrid1CellClick(const QModelIndex& index);

    // The "Poll Id"s of the selected grid rows, in the order they were selected.
    std::vector<int> SelectedPollIds() const;

    void done(int result) override;

private:
    // Moves tblAllPolls to the grid's current row.
    void SyncShared();
    // Preview (0) or print (1) of tblAllPolls's current row.
    void ShowPoll(int mode);
    void SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    int RowPollId(int row) const;
    int PollRow(int pollId) const;
    void FormClose();

    // The selected rows' records (grid bookmarks) in the order they were selected,
    // and the same as a set: a change of the selection costs what it changes.
    std::vector<std::int64_t> selection_;
    ui::TRecordMap selected_;
    bool previewing_ = false;
    bool closed_ = false;
};

} // namespace ecr
