/*
 * Splits one shared data folder into a folder per maker plus one for QB files, and reports a
 * failure by its step number. Run finds the old folder through an alias, scans it, offers a
 * backup, raises table levels and hands each file to route, which picks the makers and leaves
 * copying and deleting to MovingFiles. CheckAllPolls judges by what has arrived, so it must come
 * after the routing. The exports then take the same route, and refusedExports_ remembers the
 * declined ones so that the closing CleanUp spares them.
 */
#include "setup/DataDivide.h"

#include "platform/base/Messages.h"
#include "platform/base/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "setup/ChangeBde.h"
#include "setup/PXVersionRestruct.h"
#include "setup/SetupConfig.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace ecr::setup {
namespace {

// The order matters: route treats TEC as the last maker of a shared file, and CheckAllPolls uses
// index 1 for SHARP.
const char* const Makers[] = {"CRS", "SHARP", "SAMSUNG", "TEC"};
// Runs parallel to Makers. The upper-cased word is sought in file names, the word as written in
// the EcrClass field of the poll table.
const char* const ClassWords[] = {"Crs", "Sharp", "Sam", "Tec"};

// The entries of a folder in name order (a stable order for the routing and its questions).
std::vector<fs::directory_entry> listing(const fs::path& folder) {
    // The folder is read completely before anyone acts on it, so callers may add or delete entries
    // while looping over the result. A missing folder yields an empty list, because the error
    // lands in ec and the iterator starts at its end.
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        entries.push_back(e);
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    return entries;
}

std::vector<fs::path> files(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : listing(folder))
        if (e.is_regular_file(ec))
            out.push_back(e.path());
    return out;
}

bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

bool fileExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

bool isQbFile(const std::string& upper) {
    return Contains(upper, "QBACCOUNTS") || Contains(upper, "QBNAMES") || Contains(upper, "OD_QB_README");
}

// An existing target is replaced without asking, so MovingFiles puts its question to the user
// before the call.
void copyFile(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing); // throws on failure
}

fs::path makerFolder(const fs::path& base, const std::string& maker) {
    return base / ("OD_" + maker + "_DATA");
}

} // namespace

std::string TDataDivider::FailureMessage(int code, const std::string& drive) {
    return "The divide routine encountered an error copying the files.  Please contact " + SupportContact() +
           ".  With ERROR CODE: " + std::to_string(code) + " on drive " + drive +
           ".  Click OK to continue with the install.";
}

std::unique_ptr<TDivideProgress> TDataDivider::progress(const std::string& caption) {
    return ProgressFactory ? ProgressFactory(caption) : nullptr;
}

void TDataDivider::Scan(const fs::path& folder, int& fileCount, int& qbCount) {
    // Both results are one above the real number: three files with one QB file among them give 4
    // and 2. As a divisor for the meters the file count is therefore never zero.
    fileCount = 1;
    qbCount = 1;
    for (const auto& f : files(folder)) {
        ++fileCount;
        if (isQbFile(Upper(f.filename().string())))
            ++qbCount;
        std::error_code ec;
        const auto perms = fs::status(f, ec).permissions();
        // If the status cannot be read, the permissions come back as unknown, which includes the
        // write bit, so such a file passes as writable.
        if ((perms & fs::perms::owner_write) == fs::perms::none) {
            fs::permissions(f, fs::perms::owner_write, fs::perm_options::add, ec);
            if (ec)
                MessageDlg(f.filename().string() + " is a read-only file and can not be moved.  " +
                               "This data divide may fail.  Contact " + SupportContact() + ".  " +
                               "Click OK to continue.",
                           TMsgDlgType::mtWarning, mbOK);
        }
    }
}

// True means that the user agreed and the copying went through; a failed copy throws instead. Run
// relies on this before it deletes the old report tables.
bool TDataDivider::Backup(const fs::path& base, const fs::path& folder, int fileCount, int qbOrKind) {
    fs::path dest = base / "OD_BACKUP" / "OD_DATA_BACKUP";
    int qbCount = qbOrKind;
    if (qbOrKind == -2 || qbOrKind == -1) {
        dest = base / "OD_BACKUP" / (qbOrKind == -2 ? "OD_REPORT_BACKUP" : "OD_EXPORTS_BACKUP");
        qbCount = 1;
    }
    // Equal counts mean that the folder is empty (1 and 1) or holds nothing but QB files (two of
    // them give 3 and 3). For the report and export kinds the QB count is 1, so only an empty
    // folder is skipped.
    if (qbCount >= fileCount)
        return false;
    if (MessageDlg("Would you like to create a backup of the " + std::to_string(fileCount - 1) +
                       " data files contained in " + folder.string() + "?" +
                       "  The backup files will be stored in " + dest.string() + ".",
                   TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return false;
    auto meter = progress("Creating Backup");
    fs::create_directories(dest);
    int seen = 0;
    for (const auto& f : files(folder)) {
        copyFile(f, dest / f.filename());
        ++seen;
        if (meter)
            meter->SetPercent(seen * 100 / fileCount);
    }
    return true;
}

void TDataDivider::VersionUpgrade(const fs::path& folder, int fileCount, int qbCount) {
    if (!isDirectory(folder) || qbCount >= fileCount)
        return;
    auto meter = progress("Updating Database Files");
    int failed = 0, seen = 0;
    TTable table;
    for (const auto& f : files(folder)) {
        ++seen;
        const std::string upper = Upper(f.filename().string());
        if (Contains(upper, ".DB")) {
            // A table that fails is counted and skipped, so one damaged table does not stop the
            // rest. The handler closes it because the same object serves the next file.
            try {
                table.Close();
                table.SetDatabaseName(folder.string());
                table.SetTableName(upper);
                // Changing a Paradox table's structure needs exclusive access, and the mode has to
                // be set while the table is closed.
                table.SetExclusive(true);
                table.Open();
                SetParadoxTableLevel(table, 7);
                table.Close();
            } catch (const std::exception&) {
                ++failed;
                try {
                    table.Close();
                } catch (const std::exception&) {
                }
            }
        }
        if (meter)
            meter->SetPercent(seen * 100 / fileCount);
    }
    if (failed > 0)
        MessageDlg("Unable to update Paradox table levels.  Please contact " + SupportContact() +
                       " for an update program.  Click OK to continue the data divide and install.",
                   TMsgDlgType::mtWarning, mbOK);
}

// Answers false only when the user keeps the existing file. yesToAll belongs to the caller, so
// that answer covers the remaining files of the same pass.
bool TDataDivider::MovingFiles(const std::string& maker, const std::string& upperName, const fs::path& entry,
                               bool& yesToAll, bool deleteSource, const fs::path& base,
                               const fs::path& source) {
    const bool fromExports = source.lexically_normal() == OldExportFolder().lexically_normal();
    fs::path target = makerFolder(base, maker);
    if (fromExports)
        target /= "Program Exports";
    // Files that already live in the QB folder are neither copied nor deleted; the answer is still
    // true, since nothing was refused.
    if (Contains(source.string(), "OD_QB_DATA"))
        return true;
    // The upper-cased and the real name can be two different files on a case-sensitive file
    // system, so both are tried, in the folder itself and in Program Data.
    if ((fileExists(target / upperName) || fileExists(target / "Program Data" / upperName) ||
         fileExists(target / entry.filename()) || fileExists(target / "Program Data" / entry.filename())) &&
        !yesToAll) {
        const int answer = MessageDlg(target.string() + " already contains a file named: " + upperName + "." +
                                          "  Are you sure you want to replace the file?",
                                      TMsgDlgType::mtConfirmation, mbYes | mbNo | mbYesToAll);
        if (answer == mrYesToAll)
            yesToAll = true;
        else if (answer != mrYes)
            return false;
    }
    if (Contains(upperName, "ECRPRG") && !fromExports) {
        fs::create_directories(target / "Program Data");
        copyFile(entry, target / "Program Data" / entry.filename());
    } else {
        fs::create_directories(target);
        copyFile(entry, target / entry.filename());
    }
    // Reached only after a successful copy, because copyFile throws otherwise.
    if (deleteSource)
        fs::remove(source / entry.filename());
    return true;
}

void TDataDivider::route(const fs::path& entry, bool& yesToAll, const fs::path& base, const fs::path& source,
                         bool qbRule, bool& seenAllPolls) {
    const std::string name = Upper(entry.filename().string());
    // The first match wins, so a name holding both CRS and TEC goes to CRS. QB names count only
    // with qbRule; among the exports they are handled as files for everyone.
    const char* maker = nullptr;
    if (Contains(name, "CRS"))
        maker = "CRS";
    else if (Contains(name, "SHARP"))
        maker = "SHARP";
    else if (Contains(name, "SAM"))
        maker = "SAMSUNG";
    else if (Contains(name, "TEC"))
        maker = "TEC";
    else if (qbRule && isQbFile(name))
        maker = "QB";
    if (maker) {
        // Only refusals in the export folder are remembered, because Run empties that folder
        // later; a refused file of the old data folder simply stays there.
        if (!MovingFiles(maker, name, entry, yesToAll, true, base, source) && source == OldExportFolder())
            refusedExports_.insert(entry);
        return;
    }
    // A file of everyone: a copy for each maker; the source goes after the last copy.
    if (Contains(name, "ALLPOLLS"))
        seenAllPolls = true;
    bool refused = false;
    for (const char* m : Makers) {
        // If CRS is refused, the other makers still get their turn, but the source then survives
        // the TEC copy. A refusal of TEC itself also leaves the source, since MovingFiles returns
        // before deleting.
        const bool last = std::string(m) == "TEC";
        if (!MovingFiles(m, name, entry, yesToAll, last && !refused, base, source))
            refused = true;
    }
    if (refused && source == OldExportFolder())
        refusedExports_.insert(entry);
}

// Shared files carry no maker's word in their names, so their copies do not make a maker count as
// present.
bool TDataDivider::CheckFolders(const std::string& maker, const std::string& word, const fs::path& base) {
    const fs::path folder = makerFolder(base, maker);
    for (const fs::path& dir : {folder, folder / "Program Data"})
        for (const auto& f : files(dir))
            if (Contains(Upper(f.filename().string()), word))
                return true;
    return false;
}

void TDataDivider::CheckAllPolls(bool seen, const fs::path& base) {
    bool has[4];
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        has[i] = CheckFolders(Makers[i], Upper(ClassWords[i]), base);
        any = any || has[i];
    }
    // With no maker's file anywhere, this edition's folder keeps the shared files.
    if (!any)
        has[1] = true;
    for (int i = 0; i < 4; ++i) {
        const fs::path folder = makerFolder(base, Makers[i]);
        if (seen && fileExists(folder / "AllPolls.DB")) {
            TTable table;
            try {
                table.SetDatabaseName(folder.string() + "/");
                table.SetTableName("AllPolls.DB");
                table.Open();
                table.First();
                // Delete brings the following record under the cursor, so Next is called only for
                // a kept record; calling it after a deletion would skip one.
                while (!table.Eof()) {
                    if (Contains(table.FieldByName("EcrClass").AsString(), ClassWords[i]))
                        table.Next();
                    else
                        table.Delete();
                }
                table.Close();
            } catch (const std::exception&) {
                try {
                    table.Close();
                } catch (const std::exception&) {
                }
                if (std::string(Makers[i]) == "TEC")
                    MessageDlg("ALLPOLL.DB is corrupt.  Please report this error to " + SupportContact(),
                               TMsgDlgType::mtError, mbOK);
            }
        }
        // Shared files were copied to all makers, so they are taken back here from those without a
        // file of their own. Subfolders are not touched, and one that remains keeps its folder in
        // place.
        if (!has[i]) {
            std::error_code ec;
            for (const auto& e : listing(folder))
                if (e.is_regular_file(ec))
                    fs::remove(e.path(), ec);
            RemoveIfEmpty(folder);
        }
    }
}

void TDataDivider::MoveExportFiles(const fs::path& base) {
    const fs::path exports = OldExportFolder();
    if (isDirectory(exports)) {
        int count = 1, qb = 1;
        Scan(exports, count, qb);
        Backup(base, exports, count, -1);
        auto meter = progress("Moving Export Files");
        for (const char* m : Makers)
            fs::create_directories(makerFolder(base, m) / "Program Exports");
        bool yesToAll = false, seenAllPolls = false;
        int seen = 0;
        for (const auto& f : files(exports)) {
            route(f, yesToAll, base, exports, false, seenAllPolls);
            ++seen;
            if (meter)
                meter->SetPercent((seen + 1) * 100 / count);
        }
    }
    // The subfolders go first, since a maker folder still holding an empty Program Exports would
    // not count as empty. This runs even without an export folder and clears away maker folders
    // that Run created but nothing filled.
    for (const char* m : Makers)
        RemoveIfEmpty(makerFolder(base, m) / "Program Exports");
    for (const char* m : Makers)
        RemoveIfEmpty(makerFolder(base, m));
}

// Entries of keep are compared as whole paths, so they must be built from the same folder path
// that is passed here. Deletion errors are ignored, and a file that remains keeps the folder.
void TDataDivider::CleanUp(const fs::path& folder, const std::set<fs::path>& keep) {
    if (!isDirectory(folder))
        return;
    std::error_code ec;
    for (const auto& f : files(folder))
        if (!keep.count(f))
            fs::remove(f, ec);
    RemoveIfEmpty(folder);
}

int TDataDivider::Run() {
    // Raised before each step, so that the handler can name the step that threw.
    int code = 1;
    std::string drive = fs::current_path().root_path().string();
    refusedExports_.clear();
    try {
        // 1: the engine is installed when its configuration exists.
        std::string oldAlias;
        bool makerAlias = false;
        if (fileExists(EngineConfigPath())) {
            for (const auto& n : Session().GetAliasNames()) {
                const std::string u = Upper(n);
                if (Contains(u, "ONDREL DATA"))
                    oldAlias = n;
                for (const char* m : Makers)
                    if (Contains(u, std::string("OD_") + m + "_DATA"))
                        makerAlias = true;
            }
        }
        code = 2;
        if (oldAlias.empty())
            return code; // first installation
        const fs::path old = AliasPathParam(oldAlias);
        code = 3;
        if (old.empty() || !isDirectory(old))
            throw Exception("The old data folder does not exist");
        // A single file tree: the drive-qualified choices of the base collapse into one.
        fs::path base = isDirectory(DefaultBaseFolder()) ? DefaultBaseFolder() : old;
        // An alias for a maker folder overrides the default base, and the new folders are then
        // made inside the old data folder.
        if (makerAlias)
            base = old;
        code = 4;
        int fileCount = 1, qbCount = 1;
        // The scan comes first because it makes files writable and supplies the counts. The backup
        // precedes VersionUpgrade so that it holds the tables at their old level.
        Scan(old, fileCount, qbCount);
        code = 5;
        Backup(base, old, fileCount, qbCount);
        code = 6;
        VersionUpgrade(old, fileCount, qbCount);
        code = 7;
        int backupCount = 1, backupQb = 1;
        if (isDirectory(old / "Backup")) {
            Scan(old / "Backup", backupCount, backupQb);
            VersionUpgrade(old / "Backup", backupCount, 0);
        }
        code = 8;
        const bool reportsSaved =
            isDirectory(old / "Backup") && Backup(base, old / "Backup", backupCount, -2);
        code = 10;
        auto meter = progress("Reading Database Progress");
        for (const char* m : {"CRS", "SHARP", "SAMSUNG", "TEC", "QB"})
            fs::create_directories(makerFolder(base, m));
        code = 11;
        code = 12;
        bool yesToAll = false, seenAllPolls = false;
        int handled = 1;
        for (const auto& e : listing(old)) {
            ++handled;
            std::error_code ec;
            if (e.is_regular_file(ec))
                route(e.path(), yesToAll, base, old, true, seenAllPolls);
            // handled starts at 1 and counts subfolders too, while fileCount covers only files.
            // Three files and two subfolders end at 6 * 100 / 4 = 150, hence the cap.
            if (meter)
                meter->SetPercent(std::min(100, handled * 100 / fileCount));
        }
        meter.reset();
        code = 13;
        CheckAllPolls(seenAllPolls, base);
        code = 14;
        MoveExportFiles(base);
        code = 15;
        // When the old folder is itself OD_QB_DATA and also the base, step 10 made a second
        // OD_QB_DATA inside it. MovingFiles copies nothing from such a source, so the inner folder
        // is removed if empty.
        if (Contains(old.string(), "OD_QB_DATA"))
            RemoveIfEmpty(old / "OD_QB_DATA");
        // Files whose replacement the user refused stay in the export folder.
        CleanUp(OldExportFolder(), refusedExports_);
        code = 16;
        // The report tables of the old backup folder go only when their backup copies exist.
        if (reportsSaved) {
            std::set<fs::path> keep;
            const fs::path saved = base / "OD_BACKUP" / "OD_REPORT_BACKUP";
            for (const auto& f : files(old / "Backup"))
                if (!fileExists(saved / f.filename()))
                    keep.insert(f);
            CleanUp(old / "Backup", keep);
        }
        code = 17;
        // The text backups were copied nowhere: the old TextBkup folder stays as it is.
        code = 18;
    } catch (const std::exception&) {
        MessageDlg(FailureMessage(code, drive), TMsgDlgType::mtError, mbOK);
    }
    return code;
}

} // namespace ecr::setup
