/*
 * Installs a kit's file groups and shortcuts and writes the means to remove them again. Install()
 * drives the work: makeDir() and recordFile() collect what was put in place, and
 * writeUninstaller() turns both lists into a manifest and a shell script, so it has to run last.
 * RunUninstall() reads that manifest back in process. configureGroup() writes engine settings and
 * aliases through the database session, and ConfigureOnly() reaches it without copying files.
 * Errors thrown by the steps of Install() end up in lastError_.
 */
#include "platform/install/InstallKit.h"

#include "platform/base/Paths.h"
#include "platform/db/Session.h"
#include "platform/install/InstallPaths.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace ecr::install {
namespace {

// One argument of a desktop entry's Exec key: quoted, with the characters the
// Exec syntax reserves escaped, then the string escape of the value.
std::string execArg(const std::string& arg) {
    std::string q = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            q += '\\';
        q += c;
    }
    q += '"';
    // The second pass doubles each backslash, those of the first pass included: a$b is "a\$b"
    // after the first and "a\\$b" after the second, and one backslash in the path ends as four.
    std::string out;
    for (char c : q) {
        if (c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

std::string valueText(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// Single-quoted for sh.
std::string shQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        // A quote cannot be escaped inside single quotes, so the string is closed, an escaped
        // quote added and a new string opened: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a write error that shows up this late still sets the stream's
    // state; a file that failed to open fails the same test.
    out.close();
    if (!out)
        throw EInstallError("Unable to write " + file.string());
}

} // namespace

std::string DesktopEntryText(const std::string& name, const fs::path& target, TShortcut::Kind kind) {
    std::ostringstream s;
    s << "[Desktop Entry]\n";
    if (kind == TShortcut::Document) {
        s << "Type=Link\n";
        s << "Name=" << valueText(name) << "\n";
        s << "URL=file://" << valueText(target.string()) << "\n";
    } else {
        s << "Type=Application\n";
        s << "Name=" << valueText(name) << "\n";
        if (kind == TShortcut::Script)
            s << "Exec=/bin/sh " << execArg(target.string()) << "\n";
        else
            s << "Exec=" << execArg(target.string()) << "\n";
        s << "Path=" << valueText(target.parent_path().string()) << "\n";
        s << "Terminal=false\n";
    }
    return s.str();
}

std::string UninstallScriptText(const std::vector<fs::path>& files, const std::vector<fs::path>& dirs) {
    std::ostringstream s;
    s << "#!/bin/sh\n# Removes what the installation put in place.\n";
    for (const auto& f : files)
        s << "rm -f -- " << shQuote(f.string()) << "\n";
    // Deepest folders first; a folder that still holds files stays.
    std::vector<fs::path> sorted = dirs;
    // A folder's path is longer than its parent's, so sorting by length puts children first:
    // /opt/a/b (8 characters) goes before /opt/a (6).
    std::sort(sorted.begin(), sorted.end(),
              [](const fs::path& a, const fs::path& b) { return a.string().size() > b.string().size(); });
    for (const auto& d : sorted)
        s << "rmdir -- " << shQuote(d.string()) << " 2>/dev/null\n";
    s << "exit 0\n";
    return s.str();
}

int RunUninstall(const fs::path& manifest) {
    std::ifstream in(manifest);
    std::vector<fs::path> files, dirs;
    std::string line;
    while (std::getline(in, line)) {
        // A line is a kind letter, a space and the path, so under three characters there is no
        // path. Any first letter but D counts as a file.
        if (line.size() < 3)
            continue;
        (line[0] == 'D' ? dirs : files).push_back(line.substr(2));
    }
    // The manifest lists itself among the files, so it is closed before the removal starts.
    in.close();
    int removed = 0;
    std::error_code ec;
    for (const auto& f : files)
        removed += fs::remove(f, ec) ? 1 : 0;
    std::sort(dirs.begin(), dirs.end(),
              [](const fs::path& a, const fs::path& b) { return a.string().size() > b.string().size(); });
    for (const auto& d : dirs)
        if (fs::is_directory(d, ec) && fs::is_empty(d, ec))
            removed += fs::remove(d, ec) ? 1 : 0;
    return removed;
}

fs::path TInstallComponent::GroupFolder(const TFileGroup& group) const {
    if (group.place == TGroupPlace::EngineFolder)
        return EngineDir();
    return group.destination.empty() ? DestinationFolder : DestinationFolder / group.destination;
}

bool TInstallComponent::ConfirmCancel() {
    bool end = OnConfirmCancel ? OnConfirmCancel() : true;
    if (end)
        aborted_ = true;
    return end;
}

// Climbs to the nearest folder that exists and creates downwards from there. Folders found in
// place are not recorded, so the uninstaller leaves them alone.
void TInstallComponent::makeDir(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec))
        return;
    makeDir(dir.parent_path());
    if (!fs::create_directory(dir, ec) && !fs::is_directory(dir))
        throw EInstallError("Unable to create folder " + dir.string());
    createdDirs_.push_back(dir);
}

void TInstallComponent::recordFile(const fs::path& file) {
    if (std::find(installedFiles_.begin(), installedFiles_.end(), file) == installedFiles_.end())
        installedFiles_.push_back(file);
}

void TInstallComponent::installGroup(const TFileGroup& group) {
    const fs::path folder = GroupFolder(group);
    makeDir(folder);
    for (const auto& f : group.files) {
        const fs::path src = SourceFolder / f.source;
        // An empty target drops the source's own folders: bin/tool lands as tool in the group's
        // folder. A target with folders in it keeps them, which is why the parent folder is made
        // below.
        const fs::path dst = folder / (f.target.empty() ? fs::path(f.source).filename() : fs::path(f.target));
        std::error_code ec;
        if (!fs::is_regular_file(src, ec)) {
            if (f.optional)
                continue;
            throw EInstallError("Missing install file " + src.string());
        }
        makeDir(dst.parent_path());
        bool copy = true;
        if (fs::exists(dst, ec)) {
            if (group.replace == TReplaceRule::Never)
                copy = false;
            else if (group.replace == TReplaceRule::NewerOnly)
                copy = fs::last_write_time(src, ec) > fs::last_write_time(dst, ec);
        }
        if (copy) {
            if (!fs::copy_file(src, dst, fs::copy_options::overwrite_existing, ec))
                throw EInstallError("Unable to copy " + src.string() + " to " + dst.string());
            if (f.executable)
                fs::permissions(dst, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                                fs::perm_options::add, ec);
        }
        // Recorded even when the existing file was kept: Install() starts from an empty list, so a
        // file left by an earlier run would otherwise be missing from the new manifest.
        recordFile(dst);
    }
    configureGroup(group, folder, true);
}

void TInstallComponent::configureGroup(const TFileGroup& group, const fs::path& folder, bool installing) {
    if (group.engine) {
        TSession& s = Session();
        const struct {
            const char *section, *key, *value;
        } defaults[] = {
            {"SYSTEM", "LOCAL SHARE", "FALSE"}, {"PARADOX", "LEVEL", "4"}, {"PARADOX", "BLOCK SIZE", "2048"}};
        for (const auto& d : defaults)
            if (s.GetEngineSetting(d.section, d.key).empty())
                s.SetEngineSetting(d.section, d.key, d.value);
        if (installing)
            s.SetEngineSetting("SYSTEM", "DLLPath", folder.string());
        else if (s.GetEngineSetting("SYSTEM", "DLLPath").empty())
            s.SetEngineSetting("SYSTEM", "DLLPath", SourceFolder.string());
    }
    for (const auto& a : group.aliases) {
        if (Session().IsAlias(a.name))
            continue;
        std::string param = a.pathParam;
        // Splits at the first colon, so later ones stay in the value. With the folder
        // /opt/app/data, Path:%c gives the parameter PATH=/opt/app/data; text without a colon is
        // taken whole as the path. %c is replaced when it is the entire value, not inside a longer
        // one.
        const size_t colon = param.find(':');
        std::string key = colon == std::string::npos ? "PATH" : param.substr(0, colon);
        std::string value = colon == std::string::npos ? param : param.substr(colon + 1);
        if (value == "%c")
            value = folder.string();
        for (auto& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Session().AddAlias(a.name, {"TYPE=STANDARD", key + "=" + value, "DEFAULT DRIVER=" + a.driver});
    }
}

void TInstallComponent::installShortcut(const TShortcut& s) {
    const fs::path folder =
        s.place == TShortcut::Desktop ? DesktopDir() : ApplicationsDir() / ProgramMenuFolder;
    makeDir(folder);
    const fs::path file = folder / (s.name + ".desktop");
    writeText(file, DesktopEntryText(s.name, DestinationFolder / s.target, s.kind));
    std::error_code ec;
    fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add, ec);
    recordFile(file);
}

void TInstallComponent::writeUninstaller() {
    const fs::path script = UninstallerPath(), manifest = ManifestPath();
    // Works on a copy, and adds the manifest and the script themselves: left behind, they would
    // keep the install folder from becoming empty and being removed.
    std::vector<fs::path> files = installedFiles_;
    files.push_back(manifest);
    files.push_back(script);
    std::ostringstream m;
    for (const auto& f : files)
        m << "F " << f.string() << "\n";
    for (const auto& d : createdDirs_)
        m << "D " << d.string() << "\n";
    writeText(manifest, m.str());
    writeText(script, UninstallScriptText(files, createdDirs_));
    std::error_code ec;
    fs::permissions(script, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ec);
}

void TInstallComponent::ConfigureOnly() {
    for (const auto& g : FileGroups) {
        const fs::path folder = GroupFolder(g);
        // An alias may name its group's folder, so that folder has to exist; it is created without
        // being recorded, as no manifest is written here.
        if (!g.aliases.empty()) {
            std::error_code ec;
            fs::create_directories(folder, ec);
            if (!fs::is_directory(folder, ec))
                throw EInstallError("Unable to create folder " + folder.string());
        }
        configureGroup(g, folder, false);
    }
}

bool TInstallComponent::Install() {
    lastError_.clear();
    createdDirs_.clear();
    installedFiles_.clear();
    bool ok = true;
    try {
        makeDir(DestinationFolder);
        for (const auto& g : FileGroups)
            installGroup(g);
        for (const auto& s : Shortcuts)
            installShortcut(s);
        writeUninstaller();
    } catch (const std::exception& e) {
        // The first error is kept: the uninstaller is written for the part that was installed, and
        // if that fails too, for instance because the install folder could not be made, the second
        // error is dropped.
        lastError_ = e.what();
        ok = false;
        aborted_ = true;
        try {
            writeUninstaller(); // what was put in place can still be removed
        } catch (const std::exception&) {
        }
    }
    if (OnAfterInstallObjects)
        OnAfterInstallObjects(*this, !ok);
    return ok;
}

} // namespace ecr::install
