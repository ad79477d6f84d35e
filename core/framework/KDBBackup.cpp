/*
 * Saves a database table as comma-separated text, loads such text back, and appends the rows of
 * one poll to export files. Backup and the exports walk an open table, gather lines and BLOB bytes
 * in an Output, and write files only after the table is closed. Restore goes the other way: it
 * reads and counts the whole text before it opens the table, then replaces or adds rows inside a
 * transaction. BLOB bytes carry no index, so writer and reader must visit rows and columns in the
 * same order. WorkDir has to be set before any of these calls.
 */
#include "KDBBackup.h"
#include "KDBBackupText.h"

#include "platform/base/Exception.h"
#include "platform/base/FileErrors.h"
#include "platform/base/Messages.h"
#include "platform/base/QuotedValue.h"
#include "platform/base/TextLines.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ecr {

const char* const TKDBBackup::DuplicateKeyMessage =
    "Duplicate Key Violation\n\rThis file contains PLUs that already\n\rexist in the PLU program.";

namespace {

const char* const kCrLf = "\r\n";

// An empty `dir` gives the bare name, which the system then resolves against the current
// directory.
fs::path inDir(const std::string& dir, const std::string& name) {
    return dir.empty() ? fs::path(name) : fs::path(dir) / name;
}

// The bytes of a backup file: a plain file (a link to one is followed) of at
// most TKDBBackup::MaxFileBytes, opened without waiting on a pipe or device.
std::string readWhole(const fs::path& p) {
    return ReadPlainFile(p, TKDBBackup::MaxFileBytes, "more than a table holds");
}

// Writes all of `bytes` to `fd`; false when the system refuses.
bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    // One write may take fewer bytes than asked: of 10 bytes it may take 4, and the next pass
    // offers the remaining 6 from where it stopped.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        // A signal arrived before anything was written, so the same range is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too; retrying it could loop without end.
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A backup's file is written new beside its name and renamed over it, so a
// backup cut short leaves the earlier file, and a pipe, device or link at the
// name is replaced, never waited on or written through. An export appends to
// its file, which must be a plain file (opened without waiting, then looked at).
void writeFile(const fs::path& p, const std::string& bytes, bool append) {
    const std::string shown = "\"" + p.string() + "\"";
    if (append) {
        // O_APPEND puts the bytes after what earlier exports wrote, and O_NOCTTY keeps a terminal
        // at this name from becoming the process's controlling terminal. Without O_NOFOLLOW, a
        // link to a plain file is followed here.
        const int fd =
            ::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0)
            throw EFCreateError("Cannot create file " + shown + ". " + std::strerror(errno));
        struct stat st {};
        // The open descriptor is examined rather than the path, so the file checked is the very
        // one written to.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            throw EFCreateError("Cannot create file " + shown + ": not a plain file");
        }
        const bool written = writeAll(fd, bytes);
        // Close comes first in the condition so that it runs even after a failed write; it can
        // also report an error the writes did not.
        if (::close(fd) != 0 || !written)
            throw EWriteError("Stream write error");
        return;
    }
    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    // The process id keeps two programs apart: process 412 writes "PLU.txt" through
    // "PLU.txt.tmp412".
    const fs::path temp = p.string() + ".tmp" + std::to_string(::getpid());
    // O_TRUNC clears what a crashed run with the same process id may have left; O_NOFOLLOW makes
    // the open fail if a link has this name.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EFCreateError("Cannot create file " + shown + ". " + std::strerror(errno));
    const bool written = writeAll(fd, bytes);
    if (::close(fd) != 0 || !written) {
        ::unlink(temp.c_str());
        throw EWriteError("Stream write error");
    }
    if (::rename(temp.c_str(), p.c_str()) != 0) {
        // Kept before unlink, which may overwrite errno.
        const int err = errno;
        ::unlink(temp.c_str());
        throw EFCreateError("Cannot create file " + shown + ". " + std::strerror(err));
    }
}

// The BLOB byte count held in a text value. The whole text must be the number: "12" gives 12,
// while "", "12x", "-1" and a number too large for long long all throw, which makes Restore undo
// its work.
long long byteCount(const std::string& text) {
    long long n = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto r = std::from_chars(b, e, n);
    if (text.empty() || r.ec != std::errc() || r.ptr != e || n < 0)
        throw EConvertError(QuotedValue(text) + " is not a valid integer value");
    return n;
}

// The row count a backup announces in its ".cnt" file; -1 when there is none
// (older backups, files made elsewhere) or it holds no number.
long long announcedRows(const fs::path& p) {
    std::error_code ec;
    if (!fs::exists(p, ec))
        return -1;
    std::string text = readWhole(p);
    // The count is written with a line end, so "12\r\n" must lose it before the check that the
    // number fills the whole text.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    long long n = -1;
    auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || n < 0)
        return -1;
    return n;
}

// Collects the lines of one output file and the BLOB bytes that go with them.
struct Output {
    std::string text;
    // The values lie end to end without separators; only the counts in `text` tell them apart.
    // BLOBs of 3 and 5 bytes put 3 and 5 in the line and 8 bytes here.
    std::string mem;

    // Appends the value of one field: its text, or for a BLOB its byte count.
    void field(std::string& line, const TField& f) {
        // An empty line does not mean that no value was added: the values "" and "A" must give
        // ",A", so a flag is kept instead of testing the string.
        if (lineStarted)
            line += ',';
        lineStarted = true;
        if (f.IsBlob()) {
            // A null BLOB and an empty one both become 0, and Restore sets neither.
            std::string bytes = f.IsNull() ? std::string() : f.AsBytes();
            line += std::to_string(bytes.size());
            mem += bytes;
        } else {
            line += BackupFieldText(f.AsString());
        }
    }
    void value(std::string& line, const std::string& v) {
        if (lineStarted)
            line += ',';
        lineStarted = true;
        line += BackupFieldText(v);
    }
    void endLine(const std::string& line) {
        // A row whose only value is empty would give a blank line, which ReadBackupRecords skips;
        // the rows read would then fall short of the announced count and Restore would refuse the
        // backup.
        text += line.empty() ? BackupLineText({""}) : line;
        text += kCrLf;
        lineStarted = false;
        ++rows;
    }
    bool lineStarted = false;
    long long rows = 0;
};

} // namespace

TKDBBackup::TKDBBackup() = default;
TKDBBackup::~TKDBBackup() = default;

void TKDBBackup::SetDatabaseName(const std::string& name) {
    databaseName = name;
    try {
        WorkDir = (Session().DatabaseDirectory(name) / "TextBkup").string();
    } catch (const EDBEngineError&) {
        // The engine cannot describe it; the caller sets WorkDir itself.
    }
}

void TKDBBackup::openTable(TTable& table, const std::string& tableName) const {
    table.SetDatabaseName(databaseName);
    table.SetTableName(tableName);
    table.Open();
}

void TKDBBackup::makeWorkDir() const {
    std::error_code ec;
    if (!WorkDir.empty())
        fs::create_directory(WorkDir, ec); // one level; a failure shows when the files are written
}

void TKDBBackup::Backup(const std::string& tableName, const std::string& baseName) {
    makeWorkDir();
    Output out;
    {
        TTable table;
        openTable(table, tableName);
        for (table.First(); !table.Eof(); table.Next()) {
            std::string line;
            // Columns go out in table order with no header line, so Restore can match them by
            // position only.
            for (int i = 0; i < table.FieldCount(); ++i)
                out.field(line, table.Fields(i));
            out.endLine(line);
        }
        table.Close();
    }
    writeFile(inDir(WorkDir, baseName + ".txt"), out.text, false);
    // Without BLOB bytes an earlier ".mem" file stays, but every count in the new text is then 0
    // and Restore takes nothing from it.
    if (!out.mem.empty())
        writeFile(inDir(WorkDir, baseName + ".mem"), out.mem, false);
    // Last: a backup cut short on the way (a full disk, a crash) announces no count or an old one.
    writeFile(inDir(WorkDir, baseName + ".cnt"), std::to_string(out.rows) + kCrLf, false);
}

// The limits of each column of the table; a Logical or BLOB column has none.
std::vector<TFieldLimits> TKDBBackup::columnLimits(TTable& table) const {
    // One entry for each column even when no limits are set, so that Restore can index it by
    // column; entries not filled below keep their default value.
    std::vector<TFieldLimits> limits(static_cast<size_t>(table.FieldCount()));
    if (!FieldLimitsOf)
        return limits;
    for (int i = 0; i < table.FieldCount(); ++i) {
        const TField& f = table.Fields(i);
        if (!f.IsBlob() && f.DataType() != ftBoolean)
            limits[static_cast<size_t>(i)] = FieldLimitsOf(f.FieldName());
    }
    return limits;
}

// Each entry of `refused` is one field, so a line with two bad values counts twice. With 23
// entries, 20 are shown, followed by "and 3 more".
std::string RefusedLinesMessage(const std::string& fileName, const std::vector<std::string>& refused) {
    std::string text = "Nothing was imported: " + fileName + " holds values the register cannot hold:";
    const size_t shown = std::min(refused.size(), static_cast<size_t>(TKDBBackup::RefusedLinesShown));
    for (size_t i = 0; i < shown; ++i)
        text += "\n" + refused[i];
    if (refused.size() > shown)
        text += "\nand " + std::to_string(refused.size() - shown) + " more";
    return text;
}

void TKDBBackup::Restore(const std::string& tableName, const std::string& baseName) {
    const fs::path txtPath = inDir(WorkDir, baseName + ".txt");
    const std::vector<std::vector<std::string>> records = ReadBackupRecords(readWhole(txtPath));
    const std::string txtName = "\"" + txtPath.filename().string() + "\"";
    // Checked before the table is opened, since with EmptyTables an empty text would otherwise
    // just delete every row.
    if (records.empty())
        throw EKDBBackupRefused("Text backup " + txtName + " holds no row: the table is kept");
    const long long announced = announcedRows(inDir(WorkDir, baseName + ".cnt"));
    // A count of -1 means nothing was announced and skips the comparison. An announced 120 against
    // 118 rows read stops here.
    if (announced >= 0 && announced != static_cast<long long>(records.size()))
        throw EKDBBackupRefused("Text backup " + txtName + " holds " + std::to_string(records.size()) +
                                " rows but \"" + baseName + ".cnt\" announces " + std::to_string(announced) +
                                ": the table is kept");
    std::string mem;
    size_t memPos = 0;
    const fs::path memPath = inDir(WorkDir, baseName + ".mem");
    std::error_code ec;
    // Without the file `mem` stays empty: text whose BLOB counts are all 0 still loads, and the
    // first larger count raises EReadError.
    if (fs::exists(memPath, ec))
        mem = readWhole(memPath);

    TTable table;
    openTable(table, tableName);
    TDatabase& db = table.Database();
    // When the caller already has a transaction open, commit and rollback are left to it, and
    // after a failure the deletions and added rows wait for its decision.
    const bool ownTransaction = !db.InTransaction();
    if (ownTransaction)
        db.StartTransaction();
    bool shown = false;
    try {
        if (EmptyTables) {
            table.First();
            // There is no Next: the loop relies on Delete to bring the cursor to another row or to
            // the end.
            while (!table.Eof())
                table.Delete();
        }
        std::vector<std::string> refused;
        const std::vector<TFieldLimits> limits = columnLimits(table);
        // The line number in a message counts records, not physical lines: blank lines are skipped
        // and a quoted value may span several.
        for (size_t line = 0; line < records.size(); ++line) {
            const std::vector<std::string>& values = records[line];
            // Values beyond the table's last column are ignored.
            for (int i = 0; i < table.FieldCount() && i < static_cast<int>(values.size()); ++i) {
                const std::string why =
                    FieldRefusal(limits[static_cast<size_t>(i)], values[static_cast<size_t>(i)]);
                if (!why.empty())
                    refused.push_back("Line " + std::to_string(line + 1) + ", " +
                                      table.Fields(i).FieldName() + " \"" + values[static_cast<size_t>(i)] +
                                      "\": " + why);
            }
            if (!refused.empty())
                continue; // nothing is stored once a line is refused
            table.Append();
            for (int i = 0; i < table.FieldCount(); ++i) {
                TField& f = table.Fields(i);
                // A row shorter than the table is filled up with empty text: 3 values for 5
                // columns leave "" for the last two.
                const std::string v = i < static_cast<int>(values.size()) ? values[i] : std::string();
                if (f.IsBlob()) {
                    long long n = v.empty() ? 0 : byteCount(v);
                    if (n > 0) {
                        // `memPos` never passes the end of `mem`, so the subtraction cannot wrap.
                        // With 8 bytes, 3 of them used, a count of 6 fails because 5 are left.
                        if (static_cast<long long>(mem.size() - memPos) < n)
                            throw EReadError("Stream read error");
                        f.SetAsBytes(mem.substr(memPos, static_cast<size_t>(n)));
                        // Moved on as soon as the bytes are taken, so a row dropped later for its
                        // key does not shift the BLOBs of the rows after it.
                        memPos += static_cast<size_t>(n);
                    }
                } else {
                    f.SetAsString(v);
                }
            }
            // Runs after all fields are set and before Post, because these limits depend on the
            // row as a whole.
            if (RowLimitsOf) {
                for (int i = 0; i < table.FieldCount() && i < static_cast<int>(values.size()); ++i) {
                    const TField& f = table.Fields(i);
                    if (f.IsBlob() || f.DataType() == ftBoolean)
                        continue;
                    const std::string& v = values[static_cast<size_t>(i)];
                    if (const std::string why = FieldRefusal(RowLimitsOf(f.FieldName(), table), v);
                        !why.empty())
                        refused.push_back("Line " + std::to_string(line + 1) + ", " + f.FieldName() + " \"" +
                                          v + "\": " + why);
                }
                // `refused` was empty when this row was appended, so whatever it holds now comes
                // from this row.
                if (!refused.empty()) {
                    table.Cancel();
                    continue;
                }
            }
            try {
                table.Post();
            } catch (const EDBKeyViolation&) {
                // Drops the rejected row so that the next Append starts fresh; the rows already
                // posted stay.
                table.Cancel();
                if (!shown) {
                    shown = true;
                    ShowMessage(DuplicateKeyMessage);
                }
            }
        }
        // Thrown inside the try block so that the handler below also takes back the deletions.
        if (!refused.empty())
            throw EFieldRefused(RefusedLinesMessage(txtName, refused));
        if (ownTransaction)
            db.Commit();
    } catch (...) {
        // A conversion or read error can strike halfway through a row, so the pending row is
        // dropped before the rollback.
        if (table.State() == dsInsert || table.State() == dsEdit)
            table.Cancel();
        // Asked again because the error may have come from a Commit that already ended the
        // transaction.
        if (ownTransaction && db.InTransaction())
            db.Rollback();
        table.Close();
        throw;
    }
    table.Close();
}

namespace {

using LineBuilder = std::function<void(Output&, std::string&, TTable&)>;

} // namespace

// The walk shared by all export layouts: `build` puts the values of one matching row into the
// line, while filtering, line ends and file writing stay here. No ".cnt" file is written.
static void exportRows(const std::string& databaseName, const std::string& workDir,
                       const std::string& tableName, int pollId, const std::string& fileName,
                       const LineBuilder& build) {
    Output out;
    {
        TTable table;
        table.SetDatabaseName(databaseName);
        table.SetTableName(tableName);
        table.Open();
        // Looked up once; the field gives the value of whichever row the cursor is on.
        TField& pollField = table.FieldByName("Poll Id");
        for (table.First(); !table.Eof(); table.Next()) {
            // The null test keeps rows without a poll id out even when `pollId` is 0.
            if (pollField.IsNull() || pollField.AsLargeInt() != pollId)
                continue;
            std::string line;
            build(out, line, table);
            out.endLine(line);
        }
        table.Close();
    }
    // The name is used as given, not placed in WorkDir. With no matching row, the file is still
    // created, with nothing added.
    writeFile(fs::path(fileName), out.text, true);
    if (!out.mem.empty())
        writeFile(inDir(workDir, tableName + ".mem"), out.mem, false);
}

namespace {

// The layouts with prefix values pass 1 as `first`, so the prefix stands in place of the table's
// first column.
void allFrom(Output& out, std::string& line, TTable& t, int first) {
    for (int i = first; i < t.FieldCount(); ++i)
        out.field(line, t.Fields(i));
}

// The order of these four values is part of the file layout; ExportByReportType and ExportByArea
// build on it too.
void location(Output& out, std::string& line, const TPollExportValues& v) {
    out.value(line, std::to_string(v.storeNumber));
    out.value(line, std::to_string(v.machineNumber));
    out.value(line, DateToStr(v.ecrDate));
    out.value(line, std::to_string(v.zCounter));
}

} // namespace

void TKDBBackup::ExportByPollId(const std::string& tableName, int pollId, const std::string& fileName) {
    makeWorkDir();
    exportRows(databaseName, WorkDir, tableName, pollId, fileName,
               [](Output& o, std::string& l, TTable& t) { allFrom(o, l, t, 0); });
}

void TKDBBackup::ExportByLocation(const std::string& tableName, int pollId, const std::string& fileName,
                                  const TPollExportValues& v) {
    makeWorkDir();
    // Capturing by reference is fine because exportRows finishes with the builder before it
    // returns.
    exportRows(databaseName, WorkDir, tableName, pollId, fileName, [&](Output& o, std::string& l, TTable& t) {
        location(o, l, v);
        allFrom(o, l, t, 1);
    });
}

void TKDBBackup::ExportByReportType(const std::string& tableName, int pollId, const std::string& fileName,
                                    const TPollExportValues& v) {
    makeWorkDir();
    exportRows(databaseName, WorkDir, tableName, pollId, fileName, [&](Output& o, std::string& l, TTable& t) {
        o.value(l, v.reportName);
        location(o, l, v);
        allFrom(o, l, t, 1);
    });
}

void TKDBBackup::ExportByArea(const std::string& tableName, int pollId, const std::string& fileName,
                              const TPollExportValues& v) {
    makeWorkDir();
    exportRows(databaseName, WorkDir, tableName, pollId, fileName, [&](Output& o, std::string& l, TTable& t) {
        location(o, l, v);
        o.value(l, v.pollType);
        o.value(l, v.polledArea);
        allFrom(o, l, t, 1);
    });
}

void TKDBBackup::ExportFoodTrak(const std::string& tableName, int pollId, const std::string& fileName,
                                const TPollExportValues& v, bool itemLayout) {
    makeWorkDir();
    exportRows(databaseName, WorkDir, tableName, pollId, fileName, [&](Output& o, std::string& l, TTable& t) {
        o.value(l, std::to_string(v.storeNumber));
        o.value(l, std::to_string(v.machineNumber));
        o.value(l, DateToStr(v.ecrDate));
        // The poll id takes the fourth place, where the other prefixed layouts have the Z counter.
        o.value(l, std::to_string(pollId));
        if (itemLayout) {
            // Fields are taken by name, so the table's column order does not matter. "Number"
            // fills two places; with the 4 values before and the 3 zeros after, a line has 14
            // values.
            for (const char* name : {"Number", "Number", "Desc", "Amount", "Count", "Promo", "Waste"})
                o.field(l, t.FieldByName(name));
            for (int i = 0; i < 3; ++i)
                o.value(l, "0");
        } else {
            allFrom(o, l, t, 1);
        }
    });
}

void TKDBBackup::Export(int format, const std::string& tableName, int pollId, const std::string& fileName,
                        const TPollExportValues& values, bool foodTrakItems) {
    switch (format) {
    case efLocation:
        ExportByLocation(tableName, pollId, fileName, values);
        break;
    case efReportType:
        ExportByReportType(tableName, pollId, fileName, values);
        break;
    case efArea:
        ExportByArea(tableName, pollId, fileName, values);
        break;
    case efFoodTrak:
        ExportFoodTrak(tableName, pollId, fileName, values, foodTrakItems);
        break;
    // efPollId and any unknown number end here, where `values` and `foodTrakItems` are not used.
    default:
        ExportByPollId(tableName, pollId, fileName);
        break;
    }
}

} // namespace ecr
