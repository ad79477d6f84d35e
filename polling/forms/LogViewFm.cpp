/*
 * Shows the communication log in a dialog: a grid of sessions, the text of the current one in a
 * memo, and printing and export. Grid, memo and navigator share one data source over one table, so
 * moving in the grid or navigator also decides which session's text LogLines returns. Both the log
 * printout and the export take their lines from there. The table printout instead opens the log a
 * second time through its own table object. The table has to be open before the grid's columns are
 * set, and the controls have to be gone before it closes.
 */
#include "polling/forms/LogViewFm.h"

#include "core/framework/Globals.h"
#include "platform/base/Messages.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FormClass.h"
#include "platform/ui/Guard.h"
#include "polling/CommLog.h"
#include "polling/forms/CommSetupFm.h"
#include "polling/forms/FileNameOptionsFM.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace ecr {

namespace {

struct TLogColumn {
    const char* field;
    const char* head;
    double width; // hundredths of an inch, the least the column takes
};

// The printed columns, in the grid's order.
const TLogColumn kLogColumns[] = {
    {"ID", "Number", 55},
    {"Result", "Result", 70},
    {"MachineID", "Machine ID", 100},
    {"StoreNumber", "Store #", 50},
    {"MachineNumber", "Machine #", 60},
    {"CommType", "Comm Type", 90},
    {"StartTime", "Start Time", 135},
    {"EndTime", "End Time", 135},
    {"Duration", "Duration", 65},
};
// Blank space at the right of each column: added to the measured width, then taken off again when
// the label and text are sized. A column measured at 55 takes 60 and prints 55 wide.
constexpr double kLogColumnGap = 5;

} // namespace

// Opens the table and lays out the whole report here, since the column widths depend on the stored
// values. A table that cannot be opened throws out of the constructor.
TQrLogTable::TQrLogTable(const std::string& databaseName) : TQrReport("TQrLogTable") {
    ReportTitle = "Log Table";
    Page.Orientation = TQrOrientation::poLandscape;
    rows_.SetDatabaseName(databaseName);
    rows_.SetTableName("CommLog.DB");
    rows_.Open();
    // The report and the detail texts get only a raw pointer to this source, so source_ must live
    // as long as they are used.
    source_ = std::make_unique<TQrDataSetSource<TTable>>(rows_);
    DataSet = source_.get();

    TQrBand* title = AddBand(TQrBandKind::Title, "TitleBand1");
    title->Height = QrPx(40);
    auto* name = title->Add<TQrSysData>("QRSysData1");
    name->Data = TQrSysDataType::qrsReportTitle;
    name->SetBounds(0, 0, 300, QrPx(20));
    auto* when = title->Add<TQrSysData>("QRSysData2");
    when->Data = TQrSysDataType::qrsDateTime;
    when->SetBounds(350, 0, 250, QrPx(17));
    auto* page = title->Add<TQrSysData>("QRSysData3");
    page->Data = TQrSysDataType::qrsPageNumber;
    page->Text = "Page ";
    page->SetBounds(700, 0, 100, QrPx(17));

    TQrBand* heads = AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
    heads->Height = QrPx(20);
    TQrBand* detail = AddBand(TQrBandKind::Detail, "DetailBand1");
    detail->Height = QrPx(18);
    // Each column is as wide as its head and its widest value, so that no two
    // overlap; when they do not all fit the page, the machine id and the
    // communication type wrap within their share.
    std::vector<double> widths;
    // Each column walks the whole table once, so the time to build the report grows with the
    // number of log records.
    for (const TLogColumn& c : kLogColumns) {
        double width = std::max(c.width, QrTextWidth(Font, c.head));
        for (rows_.First(); !rows_.Eof(); rows_.Next())
            width = std::max(width, QrTextWidth(Font, rows_.FieldByName(c.field).AsString()));
        widths.push_back(width + kLogColumnGap);
    }
    // The measuring loop leaves the table at its end; this puts it back on the first record.
    rows_.First();
    double total = 0;
    for (double w : widths)
        total += w;
    const double over = total - AvailableWidth();
    // These are positions in kLogColumns and must follow any change of its order.
    const size_t wrapping[] = {2, 5}; // "MachineID", "CommType"
    // Each of the two gives up half of the excess but keeps at least its width from kLogColumns.
    // With 40 too many, a machine id of 180 becomes 160 and a communication type of 110 becomes
    // 90, its least.
    if (over > 0)
        for (size_t i : wrapping)
            widths[i] = std::max(kLogColumns[i].width, widths[i] - over / 2);
    double left = 0;
    for (size_t i = 0; i < std::size(kLogColumns); ++i) {
        const TLogColumn& c = kLogColumns[i];
        TQrLabel* head = heads->AddLabel(std::string("lbl") + c.field, c.head, left, 0);
        head->Width = widths[i] - kLogColumnGap;
        TQrDBText* text = detail->AddDBText(std::string("qr") + c.field, c.field, left, 0);
        text->DataSet = source_.get();
        text->Width = widths[i] - kLogColumnGap;
        if (over > 0 && (i == wrapping[0] || i == wrapping[1])) {
            text->WordWrap = true;
            text->AutoStretch = true;
        }
        left += widths[i];
    }
}

// An exception leaving a destructor would end the program, so a failed close is dropped.
TQrLogTable::~TQrLogTable() {
    try {
        rows_.Close();
    } catch (const std::exception&) {
    }
}

TfrmViewComLog::TfrmViewComLog(QWidget* owner, ui::FormContext*)
    : QDialog(owner), grdTblLogs(new ui::TDBGrid(this)), mmoLog(new ui::TDBMemo(this)),
      DBNavigator1(new ui::TDBNavigator(this)), btnPrint(new QPushButton("Print Log", this)),
      btnPrintTable(new QPushButton("Print Table", this)), BtnExport(new QPushButton("Export :Log", this)) {
    setObjectName("TfrmViewComLog");
    setWindowTitle("View Comm Log");
    resize(760, 420);
    grdTblLogs->setObjectName("grdTblLogs");
    mmoLog->setObjectName("mmoLog");
    DBNavigator1->setObjectName("DBNavigator1");
    btnPrint->setObjectName("btnPrint");
    btnPrintTable->setObjectName("btnPrintTable");
    BtnExport->setObjectName("BtnExport");
    mmoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdTblLogs, 3);
    layout->addWidget(mmoLog, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator1);
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnPrintTable);
    buttons->addWidget(BtnExport);
    layout->addLayout(buttons);

    ui::ConnectGuarded(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    ui::ConnectGuarded(btnPrintTable, &QPushButton::clicked, this, [this] { btnPrintTableClick(); });
    ui::ConnectGuarded(BtnExport, &QPushButton::clicked, this, [this] { BtnExportClick(); });

    // FormCreate: a log that cannot be opened leaves the viewer empty, quietly.
    dtsLog.SetDataSet(&tblLog);
    try {
        tblLog.SetDatabaseName(GetDataAlias());
        tblLog.SetTableName("CommLog.DB");
        tblLog.Open();
    } catch (const std::exception&) {
        // Closing after a failed open may throw as well; its own handler keeps that from leaving
        // the constructor.
        try {
            tblLog.Close();
        } catch (const std::exception&) {
        }
    }
    grdTblLogs->SetDataSource(&dtsLog);
    // FindField and the column list are used only with an open table; otherwise the grid gets its
    // data source but no columns.
    if (tblLog.Active()) {
        std::vector<ui::TGridColumn> columns{{"ID", {}, 48},
                                             {"Result", {}, 54},
                                             {"MachineID", {}, 82},
                                             {"StoreNumber", {}, 34},
                                             {"MachineNumber", {}, 41},
                                             {"CommType", {}, 52},
                                             {"StartTime"},
                                             {"EndTime"},
                                             {"Duration"}};
        // Why a failed session failed, last: it is the longest text of a row.
        if (tblLog.FindField("Reason")) {
            ui::TGridColumn reason;
            reason.fieldName = "Reason";
            reason.width = 300;
            columns.push_back(reason);
        }
        grdTblLogs->SetColumns(columns);
    }
    mmoLog->SetDataSource(&dtsLog);
    mmoLog->SetDataField("LogEntry");
    DBNavigator1->SetDataSource(&dtsLog);
}

// Left to Qt, the child widgets would be deleted in the base class destructor, after this class's
// own members are destroyed. Deleting them here also takes them off the parent's child list, so
// they are not deleted twice.
TfrmViewComLog::~TfrmViewComLog() {
    // The controls go before the table they show.
    delete grdTblLogs;
    delete mmoLog;
    delete DBNavigator1;
    FormClose();
}

void TfrmViewComLog::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
}

void TfrmViewComLog::FormClose() {
    try {
        tblLog.Close();
    } catch (const std::exception&) {
    }
}

// The lines of the current record's LogEntry. A closed or empty table gives no lines, which makes
// an empty printout or an empty export file, not an error.
std::vector<std::string> TfrmViewComLog::LogLines() {
    if (!tblLog.Active() || tblLog.IsEmpty())
        return {};
    return SplitLogLines(tblLog.FieldByName("LogEntry").AsString());
}

// The report is created on the heap with its lines as a member, so the pointers to them stay valid
// when the report is handed to the caller.
std::unique_ptr<TQrReport> TfrmViewComLog::LogPrintout() {
    // The lines travel with the printout, which owns its data.
    struct TLogPrintout : TQrReport {
        TQrMemoryData lines{{"Line"}};
    };
    auto report = std::make_unique<TLogPrintout>();
    for (const std::string& line : LogLines())
        report->lines.AddRow({line});
    report->DataSet = &report->lines;
    report->Font.Name = mmoLog->font().family().toStdString();
    // Qt returns -1 as the point size of a font set in pixels; the report then keeps its own size.
    report->Font.Size = mmoLog->font().pointSizeF() > 0 ? mmoLog->font().pointSizeF() : report->Font.Size;
    TQrBand* detail = report->AddBand(TQrBandKind::Detail, "DetailBand1");
    detail->Height = QrPx(17);
    TQrDBText* text = detail->AddDBText("qrLine", "Line", 0, 0);
    text->DataSet = &report->lines;
    text->Width = report->AvailableWidth();
    return report;
}

// The temporary report lives until the end of the statement, so it is destroyed once Print
// returns.
void TfrmViewComLog::btnPrintClick() {
    LogPrintout()->Print(this);
}

void TfrmViewComLog::btnPrintTableClick() {
    if (!tblLog.Active())
        return;
    // The report walks its own table, so measuring and printing do not move the record shown in
    // the grid.
    TQrLogTable report(tblLog.DatabaseName());
    report.Preview(this);
}

void TfrmViewComLog::BtnExportClick() {
    std::optional<std::filesystem::path> path = ui::SaveFileName("", "", "LogExp", {}, "TXT");
    if (!path)
        return;
    const std::vector<std::string> lines = LogLines();
    // Binary mode keeps the written "\r\n" as it is; text mode on Windows would turn it into
    // "\r\r\n". An existing file is replaced.
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        out << line << "\r\n";
    // Closing flushes the buffered text, so the check after it catches a late write failure as
    // well as a file that could not be opened.
    out.close();
    if (!out)
        MessageDlg("File I/O error.", TMsgDlgType::mtError, mbOK);
}

// Also registers the file name and communication setup forms. Calls after the first return at
// once.
void RegisterCommLogForms() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ui::RegisterFormClass<TfrmViewComLog>("TfrmViewComLog");
    ui::RegisterFormClass<TfrmFiles>("TfrmFiles");
    ui::RegisterFormClass<TfmCommSetup>("TfmCommSetup");
}

} // namespace ecr
