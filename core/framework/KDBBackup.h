#pragma once
#include "platform/base/DateTime.h"
#include "platform/base/FieldLimits.h"

#include <functional>
#include <string>
#include <vector>

namespace ecr {

class TDataSet;
class TTable;

// The prefix values of an export line, taken by the caller from the poll's row
// of the table of all polls.
struct TPollExportValues {
    std::string reportName;
    int storeNumber = 0;
    int machineNumber = 0;
    TDateTime ecrDate = 0; // written as a short date
    int zCounter = 0;
    std::string pollType;
    std::string polledArea;
};

// Turns the rows of a table into comma-separated text lines and back. Values are
// the fields' text values joined with "," (nothing quoted); a BLOB column is
// written as the number of its bytes, the bytes going to a companion ".mem" file
// (all BLOB values of the file, row by row, column by column). Lines end CR LF.
class TKDBBackup {
public:
    TKDBBackup();
    ~TKDBBackup();

    // Restore empties the table before adding the rows.
    bool EmptyTables = true;

    const std::string& DatabaseName() const { return databaseName; }
    // Also sets WorkDir to the database's folder + "/TextBkup" when the engine
    // can describe the database (else WorkDir is left as it is).
    void SetDatabaseName(const std::string& name);
    // Folder of the ".txt" and ".mem" files of backups and restores and of the
    // ".mem" files of exports.
    std::string WorkDir;

    // Every row of the table into WorkDir/<baseName>.txt (replaced) and, when
    // there are BLOB bytes, WorkDir/<baseName>.mem (replaced).
    void Backup(const std::string& tableName, const std::string& baseName);
    // What each field of the restored table can hold (none when unset).
    std::function<TFieldLimits(const std::string& field)> FieldLimitsOf;
    // What each field can hold in the row a line makes, where that follows
    // other fields of the row (a key's kind, a break's neighbours); none when unset.
    std::function<TFieldLimits(const std::string& field, const TDataSet& row)> RowLimitsOf;
    // The largest ".txt", ".mem" or ".cnt" file a restore reads: what one table of
    // the engine holds (65,535 blocks of 32 KiB, as the engine's Paradox tables).
    static constexpr long long MaxFileBytes = 2147483647;
    // Lines named in a refused restore's message, at most.
    static constexpr int RefusedLinesShown = 20;

    // Adds the rows of WorkDir/<baseName>.txt (with its ".mem") to the table, in
    // one transaction: a value a column cannot take (EConvertError) or a ".mem"
    // file too short for its byte counts (EReadError) leaves the table as it was.
    // So do values outside FieldLimitsOf or RowLimitsOf: every line is checked, then
    // EFieldRefused names each failing line with its field, value and range.
    // A row the table's keys reject is dropped and, the first time only, the
    // duplicate-key message is shown. A missing ".txt" raises EFOpenError, and so
    // does any of the three files that is no plain file (a pipe, a device: they are
    // never waited on or read) or larger than MaxFileBytes, naming the file.
    void Restore(const std::string& tableName, const std::string& baseName);

    // Export formats, as numbered in the export settings.
    enum TExportFormat { efPollId = 0, efLocation = 1, efReportType = 2, efArea = 3, efFoodTrak = 4 };

    // Appends the rows whose "Poll Id" is `pollId` to `fileName` (created when
    // missing) in the layout of `format`; BLOB bytes replace WorkDir/<tableName>.mem.
    // `foodTrakItems` picks the item layout of the Food-Trak format.
    void Export(int format, const std::string& tableName, int pollId, const std::string& fileName,
                const TPollExportValues& values, bool foodTrakItems = false);
    void ExportByPollId(const std::string& tableName, int pollId, const std::string& fileName);
    void ExportByLocation(const std::string& tableName, int pollId, const std::string& fileName,
                          const TPollExportValues& values);
    void ExportByReportType(const std::string& tableName, int pollId, const std::string& fileName,
                            const TPollExportValues& values);
    void ExportByArea(const std::string& tableName, int pollId, const std::string& fileName,
                      const TPollExportValues& values);
    void ExportFoodTrak(const std::string& tableName, int pollId, const std::string& fileName,
                        const TPollExportValues& values, bool itemLayout);

    static const char* const DuplicateKeyMessage;

private:
    void openTable(TTable& table, const std::string& tableName) const;
    std::vector<TFieldLimits> columnLimits(TTable& table) const;
    void makeWorkDir() const;

    std::string databaseName;
};

// The message of a refused restore of `fileName`: its refused lines, at most
// RefusedLinesShown of them, then how many more.
std::string RefusedLinesMessage(const std::string& fileName, const std::vector<std::string>& refused);

} // namespace ecr
