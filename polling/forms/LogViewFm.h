#pragma once
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/print/QrData.h"
#include "platform/print/QrReport.h"
#include "platform/ui/FormRegistry.h"

#include <QDialog>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace ecr {

namespace ui {
class TDBGrid;
class TDBMemo;
class TDBNavigator;
} // namespace ui

// The printed list of the communication log: title "Log Table" with the date
// and time and the page number, column heads, one line a row. Reads the rows
// through its own cursor on "CommLog.DB", so the viewer's row stays put.
class TQrLogTable : public TQrReport {
public:
    explicit TQrLogTable(const std::string& databaseName);
    ~TQrLogTable() override;

private:
    TTable rows_;
    std::unique_ptr<TQrDataSetSource<TTable>> source_;
};

// "View Comm Log": the rows of "CommLog.DB" in a grid with the current row's
// log entry beside it; prints the entry or the table, exports the entry.
class TfrmViewComLog : public QDialog {
    Q_OBJECT
public:
    TfrmViewComLog(QWidget* owner, ui::FormContext* context);
    ~TfrmViewComLog() override;

    TTable tblLog;
    TDataSource dtsLog;
    ui::TDBGrid* grdTblLogs;
    ui::TDBMemo* mmoLog;
    ui::TDBNavigator* DBNavigator1;
    QPushButton* btnPrint;
    QPushButton* btnPrintTable;
    QPushButton* BtnExport;

    // The current row's log entry, one line a memo line.
    std::vector<std::string> LogLines();
    // The printout of the current row's log entry: one printed line a log line.
    std::unique_ptr<TQrReport> LogPrintout();

    void btnPrintClick();
    void btnPrintTableClick();
    void BtnExportClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();
};

// Registers "TfrmViewComLog", "TfrmFiles" and "TfmCommSetup". Idempotent.
void RegisterCommLogForms();

} // namespace ecr
