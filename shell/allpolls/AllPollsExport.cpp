/*
 * Exports polls from the shared all-polls table to one file, on the operator's request or
 * automatically after a report. ExportPolls settles the file name and format first, then hands
 * rows to the exporter. The row helpers read whatever row the table stands on, so the table must
 * be positioned before they are called. An export of several polls therefore moves the shared
 * table's position. InstallAllPollsExportHook connects the automatic export to the report
 * framework and has to run before reports can use it.
 */
#include "shell/allpolls/AllPollsExport.h"

#include "core/framework/AllPolls.h"
#include "core/framework/EcrRpt.h"
#include "core/framework/Globals.h"
#include "platform/base/DateTime.h"
#include "platform/base/FileErrors.h"
#include "platform/base/Messages.h"
#include "platform/base/Paths.h"
#include "platform/db/Table.h"
#include "platform/ui/FileDialogs.h"
#include "shell/allpolls/RowReport.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace ecr {

const char* const ConsolidatedEndLine = "!ENDCONSOLIDATED";
const char* const ExportFileFilter = "Zentry Export File|*.txt|Excel CSV File|*.csv|All Files|*.*";

fs::path ExportFilePath(const std::string& name) {
    fs::path p(name);
    // A bare "polls.txt" goes into the program folder, while "out/polls.txt" is kept as given and
    // depends on the current folder.
    if (!p.has_parent_path())
        p = ProgramDir() / p;
    std::error_code ec;
    if (p.has_parent_path())
        fs::create_directories(p.parent_path(), ec); // a failure shows when the file is written
    return p;
}

TPollExportValues PollExportValues(const TDataSet& row) {
    TPollExportValues v;
    v.reportName = row.FieldByName("Report Name").AsString();
    v.storeNumber = row.FieldByName("Store Number").AsInteger();
    v.machineNumber = row.FieldByName("Machine Number").AsInteger();
    v.ecrDate = row.FieldByName("Ecr Date").AsDateTime();
    v.zCounter = row.FieldByName("Z Counter").AsInteger();
    v.pollType = row.FieldByName("Poll Type").AsString();
    v.polledArea = row.FieldByName("Polled Area").AsString();
    return v;
}

// The row names a report class, not a table, so a bare report of that class is created just to ask
// for its table name and is dropped again.
std::string PollReportTable(const TDataSet& row) {
    return CreateBareReport(row.FieldByName("EcrRptClass").AsString())->TableName();
}

void ExportPollRow(TKDBBackup& exporter, const TDataSet& row, int format, const fs::path& file) {
    const std::string table = PollReportTable(row);
    exporter.Export(format, table, row.FieldByName("Poll Id").AsInteger(), file.string(),
                    PollExportValues(row));
}

// The fields keep a fixed order: report name, poll date, ECR date, machine id, store, machine
// number, Z counter. Store 3, machine 12 and counter 45 end the line with ",3,12,45".
std::string ConsolidatedHeaderLine(const TDataSet& row) {
    std::string line = "!CONSOLIDATED,";
    line += row.FieldByName("Report Name").AsString();
    line += "," + DateToStr(row.FieldByName("Poll Date").AsDateTime());
    line += "," + DateToStr(row.FieldByName("Ecr Date").AsDateTime());
    line += "," + row.FieldByName("Machine Id").AsString();
    line += "," + std::to_string(row.FieldByName("Store Number").AsInteger());
    line += "," + std::to_string(row.FieldByName("Machine Number").AsInteger());
    line += "," + std::to_string(row.FieldByName("Z Counter").AsInteger());
    return line;
}

void AppendText(const fs::path& file, const std::string& text) {
    // Append mode keeps what the file already holds; binary mode writes the "\r\n" of the callers
    // unchanged on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out)
        throw EFCreateError("Cannot create file \"" + file.string() + "\". " + std::strerror(errno));
    out << text;
    // Closed before the check, because buffered text may reach the disk only now and a full disk
    // would otherwise go unnoticed.
    out.close();
    if (!out)
        throw EWriteError("Stream write error");
}

namespace {

bool GotoPoll(TTable& t, int pollId) {
    return t.Locate("Poll Id", {TVariant(pollId)});
}

} // namespace

// Returns the path of the file, or an empty string when the operator cancels the file dialog. A
// set override replaces the dialog and also suppresses the closing message.
std::string ExportPolls(TExportSender sender, const std::vector<int>& selectedPollIds) {
    TTable& polls = dmAllPolls().tblAllPolls;
    TKDBBackup exporter;
    exporter.SetDatabaseName(polls.DatabaseName());

    const std::string override = AllPollsExportFileOverride();
    std::string name = override;
    if (name.empty()) {
        ui::FileDialogRequest request;
        request.kind = ui::FileDialogKind::Save;
        request.filter = ExportFileFilter;
        request.defaultExt = "txt";
        auto chosen = ui::ChooseFile(request);
        if (!chosen)
            return {};
        name = chosen->string();
    }
    const fs::path file = ExportFilePath(name);

    const bool consolidation = sender == TExportSender::ConsolidateButton;
    // Consolidation uses format 0 whatever the settings say; otherwise the stored format applies,
    // with 0 when none is stored.
    const int format = consolidation ? 0 : OpenSettings("ExportFormat")->ReadInteger("Format", 0);

    // With no id or a single one the current row is exported and the id is not looked up: {17}
    // takes the row the table stands on, {17, 18} locates both. Consolidation takes the current
    // row for any selection.
    if (selectedPollIds.size() < 2 || consolidation) {
        // AppendText closes the file each time, so the header is written out before the exporter
        // opens the same path, and the end line comes after the exporter has returned.
        if (consolidation)
            AppendText(file, ConsolidatedHeaderLine(polls) + "\r\n");
        ExportPollRow(exporter, polls, format, file);
        if (consolidation)
            AppendText(file, std::string(ConsolidatedEndLine) + "\r\n");
    } else {
        for (int id : selectedPollIds) {
            if (!GotoPoll(polls, id))
                continue; // deleted meanwhile
            ExportPollRow(exporter, polls, format, file);
        }
    }
    if (sender != TExportSender::Report && override.empty())
        ShowMessage("Data exported to " + file.string());
    return file.string();
}

// Opens the table first and then positions it, since ExportPolls gets an empty selection and so
// exports the current row. An empty table ends it before a file is chosen.
void AutoExportReport(tEcrRpt& rpt) {
    OpenAllPolls(rpt);
    TTable& polls = dmAllPolls().tblAllPolls;
    // The report's own poll; without an id, the newest row.
    if (rpt.PollId <= 0 || !GotoPoll(polls, rpt.PollId))
        polls.Last();
    if (polls.IsEmpty())
        return;
    ExportPolls(TExportSender::Report, {});
}

void InstallAllPollsExportHook() {
    // Starts from the hooks already installed and replaces only AutoExport, so the others stay in
    // force.
    TEcrRptHooks hooks = EcrRptHooks();
    hooks.AutoExport = [](tEcrRpt& rpt) { AutoExportReport(rpt); };
    SetEcrRptHooks(std::move(hooks));
}

} // namespace ecr
