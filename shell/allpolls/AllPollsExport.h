#pragma once
#include "core/framework/KDBBackup.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ecr {

class TDataSet;
class TTable;

// Who asked for an export: the browser's Export button, its Consolidate button
// (the block of a consolidated poll) or a report object (the automatic export
// after a poll).
enum class TExportSender { ExportButton, ConsolidateButton, Report };

// The file an export writes: a name without folder goes into the program's
// folder; the folder chain is created when it is missing.
std::filesystem::path ExportFilePath(const std::string& name);

// The prefix values of a poll's export lines, from its row of the table of all polls.
TPollExportValues PollExportValues(const TDataSet& row);

// The report table a row's poll lives in (asked of a bare report of its class).
std::string PollReportTable(const TDataSet& row);

// Appends the report rows of the row's poll to `file` in `format` (0 to 4).
void ExportPollRow(TKDBBackup& exporter, const TDataSet& row, int format, const std::filesystem::path& file);

// The first line of a consolidated block: "!CONSOLIDATED," then report name,
// poll date, register date, machine id, store, machine number and Z counter.
std::string ConsolidatedHeaderLine(const TDataSet& row);
extern const char* const ConsolidatedEndLine; // "!ENDCONSOLIDATED"

// Appends text to a file (created when missing).
void AppendText(const std::filesystem::path& file, const std::string& text);

// The export of the browser on dmAllPolls().tblAllPolls. `selectedPollIds` are
// the selected grid rows in selection order; with fewer than two (or for the
// Consolidate button) the table's current row alone is exported. The file is
// the automatic-export override when it is set, else the operator's choice
// through the save dialog (nothing is written when the operator cancels). The
// format is "ExportFormat"/"Format" (0 for a consolidation). Answers the file
// written, empty when cancelled; shows "Data exported to " after a user export.
std::string ExportPolls(TExportSender sender, const std::vector<int>& selectedPollIds);

// The save dialog's filter.
extern const char* const ExportFileFilter;

// The automatic export after a poll: the report's newest poll, into the
// automatic-export file, without a dialog or a message.
class tEcrRpt;
void AutoExportReport(tEcrRpt& rpt);

// Installs AutoExportReport as the reports' automatic-export hook (the other
// hooks are kept).
void InstallAllPollsExportHook();

} // namespace ecr
