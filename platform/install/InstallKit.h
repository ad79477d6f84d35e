#pragma once
#include "platform/base/Exception.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ecr::install {

ECR_DECLARE_EXCEPTION(EInstallError, Exception);

// When an installed file replaces one already there.
enum class TReplaceRule {
    Always,    // always copy
    NewerOnly, // only when the target is missing or older than the source
    Never,     // only when the target is missing
};

// Where a file group goes.
enum class TGroupPlace {
    InstallFolder, // Destination below the install folder
    EngineFolder,  // the database engine's folder (EngineDir())
};

struct TInstallFile {
    std::string source;    // relative to the component's source folder
    std::string target;    // file name at the destination; empty: the source's file name
    bool optional = false; // a missing source is skipped instead of failing the install
    bool executable = false;
};

// An engine alias a group installs: "Path:%c" names the group's folder. An
// alias that already exists is left as it is.
struct TAliasItem {
    std::string name;
    std::string driver = "PARADOX";
    std::string pathParam = "Path:%c";
};

struct TFileGroup {
    std::string name;
    std::string description;
    TGroupPlace place = TGroupPlace::InstallFolder;
    std::string destination; // below the install folder ("Ondrel"); empty: the folder itself
    TReplaceRule replace = TReplaceRule::Always;
    std::vector<TInstallFile> files;
    std::vector<TAliasItem> aliases;
    // The engine group: writes the engine's default settings where they are missing
    // and points the engine's "DLLPath" at its folder.
    bool engine = false;
};

// A menu or desktop shortcut, written as a freedesktop ".desktop" entry.
struct TShortcut {
    enum Place { ProgramMenu, Desktop } place = ProgramMenu;
    std::string name;   // file name without ".desktop"
    std::string target; // below the install folder ("Ondrel/ecrpoll")
    enum Kind { Program, Document, Script } kind = Program;
};

// The install component: destination, product, file groups, aliases,
// shortcuts and the uninstaller. Install() copies everything, records each
// created file and folder in the uninstall manifest, writes the uninstaller
// and raises OnAfterInstallObjects.
class TInstallComponent {
public:
    std::filesystem::path DestinationFolder; // the install folder
    std::filesystem::path SourceFolder;      // where the kit's files are taken from
    std::vector<std::string> InstallTypes{"Full"};
    std::string ProductName, ProductVersion, CompanyName;
    bool RebootAfterInstall = false;
    bool KeepMainWindowVisible = true;
    std::string ProgramMenuFolder; // folder of the menu shortcuts in ApplicationsDir()
    std::vector<TFileGroup> FileGroups;
    std::vector<TShortcut> Shortcuts;
    std::string UninstallerName = "uninstall"; // script in the install folder
    std::string ManifestName = "uninstall.log";

    // Raised once all objects are installed (also after a failed install, with aborted set).
    std::function<void(TInstallComponent&, bool aborted)> OnAfterInstallObjects;
    // Asked when the user cancels; true ends the install (default: yes).
    std::function<bool()> OnConfirmCancel;

    // Runs the installation. False, with LastError set, when it failed.
    bool Install();
    // What the installation configures, without copying a file: the engine
    // group's settings where they are missing (its "DLLPath", when missing, names
    // the source folder, which holds the library), the folder of every group that
    // carries aliases, and the aliases that are missing. A program run from its
    // build then finds what an installed one finds. EInstallError when a folder
    // cannot be made.
    void ConfigureOnly();
    const std::string& LastError() const { return lastError_; }
    bool Aborted() const { return aborted_; }
    // The user's cancel: true when the install is to end.
    bool ConfirmCancel();

    std::filesystem::path GroupFolder(const TFileGroup& group) const;
    std::filesystem::path ManifestPath() const { return DestinationFolder / ManifestName; }
    std::filesystem::path UninstallerPath() const { return DestinationFolder / UninstallerName; }

private:
    void installGroup(const TFileGroup& group);
    void configureGroup(const TFileGroup& group, const std::filesystem::path& folder, bool installing);
    void installShortcut(const TShortcut& s);
    void makeDir(const std::filesystem::path& dir);
    void recordFile(const std::filesystem::path& file);
    void writeUninstaller();

    std::vector<std::filesystem::path> createdDirs_, installedFiles_;
    std::string lastError_;
    bool aborted_ = false;
};

// The text of a ".desktop" entry for a shortcut to `target`.
std::string DesktopEntryText(const std::string& name, const std::filesystem::path& target,
                             TShortcut::Kind kind);
// The shell script that removes the files and then the folders the manifest lists.
std::string UninstallScriptText(const std::vector<std::filesystem::path>& files,
                                const std::vector<std::filesystem::path>& dirs);
// Runs the uninstall of a manifest in process: removes its files, then its
// folders that are empty. Answers how many entries were removed.
int RunUninstall(const std::filesystem::path& manifest);

} // namespace ecr::install
