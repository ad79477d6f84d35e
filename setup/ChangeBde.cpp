/*
 * Brings the database engine's settings and data aliases to the state the program needs after an
 * install. ChangeBDE runs the local-share, Paradox and alias blocks in turn and then the settings
 * migration; the three blocks share no results, and each catches its own standard exceptions, so a
 * failure in one shows a message and the next still runs. The alias block is the long one: it
 * reads both aliases through the session, has DeleteIcon clear old leftovers, then settles a
 * folder for each alias. Helpers that throw rely on the calling block's catch to report.
 */
#include "setup/ChangeBde.h"

#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/base/Paths.h"
#include "platform/db/Session.h"
#include "platform/install/InstallPaths.h"
#include "platform/settings/StRegIni.h"
#include "setup/MoveInfo.h"
#include "setup/SetupConfig.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace ecr::setup {
namespace {

// Engine sections of engine.cfg that stand for the engine's registry keys.
const char* const SystemKey = "SYSTEM";
const char* const ParadoxKey = "PARADOX";

// A missing engine.cfg, or one whose state can't be read, counts as having no section, so the
// calling block changes nothing and shows no message.
bool engineSectionExists(const std::string& section) {
    std::error_code ec;
    if (!fs::exists(EngineConfigPath(), ec))
        return false;
    return TStRegIni(EngineConfigPath()).SectionExists(section);
}

// The whole text must be a number: "7" gives 7, while "" and "7x" throw, which ends the calling
// block with its message.
int toInt(const std::string& text) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || !end || *end != 0)
        throw EConvertError("'" + text + "' is not a valid integer value");
    return static_cast<int>(v);
}

// The first alias whose upper-cased name contains `word`.
std::string findAlias(const std::vector<std::string>& names, const std::string& word) {
    // Only the alias name is upper-cased here, so `word` has to come in upper case to match.
    for (const auto& n : names)
        if (Contains(Upper(n), word))
            return n;
    return {};
}

// An empty path or a failed query answers false, so callers can pass optional folders without
// checking them first.
bool isDir(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

// Copies a file into a folder, keeping the source.
void copyInto(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    // The folder must exist already; a file of the same name in it is replaced.
    fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing, ec);
    if (ec)
        throw Exception("Cannot move file " + file.string());
}

void makeDirs(const fs::path& p) {
    if (p.empty())
        throw Exception("No folder given");
    std::error_code ec;
    fs::create_directories(p, ec);
    // create_directories also returns false for a folder that was there before, so success is
    // judged by whether the folder exists now.
    if (!isDir(p))
        throw Exception("Unable to create folder " + p.string());
}

} // namespace

const char* const TBdeConfigurator::OldShortcuts[7] = {"OD Sharp Samsung", "OD Samsung CRS",   "OD CRS Sharp",
                                                       "Ondrel",           "Ondrel- Tec Beta", "Ondrel- Tec",
                                                       "Ondrel Win2000&NT"};

std::string AliasPathParam(const std::string& alias) {
    // The first matching line wins and the prefix is matched in any case: "path=/data/x" gives
    // "/data/x". The size test keeps shorter lines out of the comparison.
    for (const auto& line : Session().GetAliasParams(alias))
        if (line.size() >= 5 && SameText(line.substr(0, 5), "PATH="))
            return line.substr(5);
    return {};
}

// The registry is held by reference and must outlive this object.
TBdeConfigurator::TBdeConfigurator(install::TRegistry& registry, fs::path installFolder)
    : reg_(registry), installFolder_(std::move(installFolder)) {}

void TBdeConfigurator::LocalShareBlock() {
    try {
        if (engineSectionExists(SystemKey)) {
            const std::string v = Session().GetEngineSetting(SystemKey, "LOCAL SHARE");
            if (!SameText(v, "TRUE"))
                Session().SetEngineSetting(SystemKey, "LOCAL SHARE", "TRUE");
        }
    } catch (const std::exception&) {
        MessageDlg("Unable to verify or upgrade registry.", TMsgDlgType::mtError, mbOK);
    }
}

void TBdeConfigurator::ParadoxBlock() {
    try {
        if (engineSectionExists(ParadoxKey)) {
            TSession& s = Session();
            const std::string level = s.GetEngineSetting(ParadoxKey, "LEVEL");
            // The level is only ever raised: "4" becomes "7", "10" stays. Text that is no number
            // throws, and the block size below is then left alone too.
            if (!SameText(level, "7") && toInt(level) < 7)
                s.SetEngineSetting(ParadoxKey, "LEVEL", "7");
            const std::string block = s.GetEngineSetting(ParadoxKey, "BLOCK SIZE");
            // Sizes up to 2048 are replaced; a larger one, such as 4096, is kept.
            if (block != "32768" && toInt(block) <= 2048)
                s.SetEngineSetting(ParadoxKey, "BLOCK SIZE", "32768");
        }
    } catch (const std::exception&) {
        MessageDlg("Unable to verify or upgrade registry Paradox Level or Block Size.", TMsgDlgType::mtError,
                   mbOK);
    }
}

void TBdeConfigurator::AliasBlock() {
    const fs::path base = DefaultBaseFolder();
    try {
        TSession& s = Session();
        const auto names = s.GetAliasNames();
        const std::string oldAlias = findAlias(names, "ONDREL DATA");
        const std::string edition = EditionAlias();
        const std::string editionAlias = findAlias(names, edition);
        if (oldAlias.empty()) {
            MessageDlg("Alias does not exist.  The software did not install properly.  Please contact " +
                           SupportContact() + ".",
                       TMsgDlgType::mtError, mbOK);
            return;
        }
        // The old data folder. Drive-qualified alternatives of the original
        // collapse into one file tree here.
        const std::string rest = AliasPathParam(oldAlias);
        const fs::path oldFolder = rest;
        // Runs before the folder is tested, because the cleanup may remove the old folder itself
        // when it is empty; the choice below must see the result.
        DeleteIcon(oldFolder);
        const bool oldPresent = isDir(oldFolder);

        // The alias stays as it is only when its path names the QB folder and that folder exists.
        // Otherwise the first that fits is taken: the QB folder inside the old one, the one under
        // the base, or the old folder itself, created again if it is gone.
        if (!Contains(rest, "OD_QB_DATA") || !oldPresent) {
            fs::path path;
            if (isDir(oldFolder / "OD_QB_DATA")) {
                path = oldFolder / "OD_QB_DATA";
                const fs::path readme = base / "OD_QB_DATA" / "OD_QB_readme.txt";
                std::error_code ec;
                if (fs::exists(readme, ec))
                    copyInto(readme, path);
            } else if (isDir(base / "OD_QB_DATA")) {
                path = base / "OD_QB_DATA";
            } else {
                path = oldFolder;
                makeDirs(path);
            }
            s.ModifyAlias(oldAlias, {"PATH=" + path.string()});
        }
        RemoveIfEmpty(base / "OD_QB_DATA");
        if (!oldFolder.empty())
            RemoveIfEmpty(oldFolder / "OD_QB_DATA");

        const fs::path p = editionAlias.empty() ? fs::path() : fs::path(AliasPathParam(editionAlias));
        // The parent of the QB folder ("None" on the original: no folder).
        fs::path q;
        // `rest` still holds the path read before the alias was changed. The 11 characters cut are
        // a separator and the 10 of the folder name: "/data/OD_QB_DATA" gives "/data". The cut
        // counts from the end, so it suits a path that ends in that name.
        if (Contains(rest, "OD_QB_DATA"))
            q = fs::path(rest.substr(0, rest.size() >= 11 ? rest.size() - 11 : 0));
        const fs::path defaultFolder = base / edition;
        // Both paths are normalized first, so "a/./b" and "a/b" count as the same folder.
        if (isDir(p) && !SameText(p.lexically_normal().string(), defaultFolder.lexically_normal().string()))
            return; // the user has moved the data folder
        // The candidates in their order: the old folder's, the program folder's on
        // the old drive (one tree here: the default folder), the QB parent's, the
        // default folder.
        fs::path t;
        for (const fs::path& c : {oldFolder.empty() ? fs::path() : oldFolder / edition, defaultFolder,
                                  q.empty() ? fs::path() : q / edition})
            if (isDir(c)) {
                t = c;
                break;
            }
        // No candidate exists, so the folder the edition's alias names is created. This comes
        // before ModifyAlias: if creating fails, the exception leaves the alias unchanged.
        if (t.empty()) {
            t = p;
            makeDirs(t);
        }
        s.ModifyAlias(editionAlias.empty() ? edition : editionAlias, {"PATH=" + t.string()});

        // Moves the readme into the chosen folder. The chosen folder itself must be skipped, or
        // its readme would be copied onto itself and then deleted. The copy comes first and throws
        // on failure, so the source is removed only once the copy is made.
        for (const fs::path& f : {defaultFolder, oldFolder.empty() ? fs::path() : oldFolder / edition}) {
            std::error_code ec;
            if (f.empty() || !fs::exists(f / "OD_readme.txt", ec) ||
                t.lexically_normal() == f.lexically_normal())
                continue;
            copyInto(f / "OD_readme.txt", t);
            fs::remove(f / "OD_readme.txt", ec);
            if (!RemoveIfEmpty(f))
                MessageDlg(f.string() +
                               " contains data and cannot be removed.  Press OK to finish the install.",
                           TMsgDlgType::mtWarning, mbOK);
        }
    } catch (const std::exception&) {
        MessageDlg("An error occurred during the modify BDE procedure.  Please contact " + SupportContact() +
                       ".",
                   TMsgDlgType::mtError, mbOK);
    }
}

void TBdeConfigurator::DeleteIcon(const fs::path& oldFolder) {
    std::error_code ec;
    for (const char* name : OldShortcuts)
        fs::remove(install::DesktopDir() / (std::string(name) + ".desktop"), ec);
    const fs::path base = DefaultBaseFolder();
    // Order matters: each "Program Exports" comes before the folder that holds it, and the base is
    // tried last, since a parent can only be empty once its children are gone.
    const char* const baseDirs[] = {"OD_CRS_DATA/Program Exports",
                                    "OD_SHARP_DATA/Program Exports",
                                    "OD_SAMSUNG_DATA/Program Exports",
                                    "OD_TEC_DATA/Program Exports",
                                    "OD_CRS_DATA",
                                    "OD_SHARP_DATA",
                                    "OD_SAMSUNG_DATA",
                                    "OD_TEC_DATA",
                                    "TextBkup",
                                    "Backup"};
    for (const char* d : baseDirs)
        RemoveIfEmpty(base / d);
    // The base itself; the programs folder is shared with every other program and stays.
    RemoveIfEmpty(base);
    // With an empty old folder these names would become relative paths and be looked up in the
    // current directory.
    if (!oldFolder.empty()) {
        const char* const oldDirs[] = {"OD_CRS_DATA/Program Exports",
                                       "OD_SHARP_DATA/Program Exports",
                                       "OD_TEC_DATA/Program Exports",
                                       "OD_SAMSUNG_DATA/Program Exports",
                                       "OD_CRS_DATA",
                                       "OD_SHARP_DATA",
                                       "OD_SAMSUNG_DATA",
                                       "OD_TEC_DATA",
                                       "TextBkup",
                                       "Backup"};
        for (const char* d : oldDirs)
            RemoveIfEmpty(oldFolder / d);
    }
    RemoveIfEmpty(install::ProgramFilesDir() / "Ondrel Data");
    if (!oldFolder.empty())
        RemoveIfEmpty(oldFolder);
    RemoveIfEmpty(OldExportFolder());
}

void TBdeConfigurator::MoveInfo() {
    TSettingsMigration(reg_, InstalledProgramPath(installFolder_)).MoveInfo();
}

void TBdeConfigurator::ChangeBDE(bool /*aborted*/) {
    LocalShareBlock();
    ParadoxBlock();
    AliasBlock();
    // The engine configuration is written at each change, so it is saved already.
    MoveInfo();
}

} // namespace ecr::setup
