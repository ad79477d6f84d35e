/*
 * Describes the polling package as data for the install component: what goes where, which aliases
 * and shortcuts are made and what the uninstaller is called. ConfigureInstall only fills in the
 * component and copies nothing itself; running it is left to the caller. The names are tied
 * together, since shortcut targets repeat group destinations and file names, and the help group is
 * built from HelpPages.
 */
#include "setup/InstallProject.h"

#include "platform/base/Paths.h"
#include "setup/SetupConfig.h"

#include <system_error>

namespace fs = std::filesystem;

namespace ecr::setup {

using namespace install;

namespace {

// Sets only the four common fields; files, aliases, the engine flag and the replace rule keep
// their defaults until the caller fills them in.
TFileGroup group(const std::string& name, const std::string& description, TGroupPlace place,
                 const std::string& destination) {
    TFileGroup g;
    g.name = name;
    g.description = description;
    g.place = place;
    g.destination = destination;
    return g;
}

} // namespace

const std::vector<std::string>& HelpPages() {
    // Built once on the first call and shared from then on, so the returned reference stays valid.
    static const std::vector<std::string> pages{"index.html",
                                                "Setup__Machines.html",
                                                "context_48.html",
                                                "Communicate__Polling.html",
                                                "Maintain__Programs.html",
                                                "Data__Reports.html",
                                                "Communicate__Script.html",
                                                "Communicate__Schedule.html",
                                                "setup__calendar_index.html",
                                                "setup__cal_func_show_browser.html",
                                                "setup__cal_func_auto_sched_set.html",
                                                "Installer.html"};
    return pages;
}

// An error while checking for the kit folder counts as its absence.
fs::path DefaultKitFolder() {
    std::error_code ec;
    const fs::path kit = ProgramDir() / "kit";
    return fs::is_directory(kit, ec) ? kit : ProgramDir();
}

void ConfigureInstall(TInstallComponent& c, const fs::path& sourceFolder) {
    c.DestinationFolder = DefaultBaseFolder();
    c.SourceFolder = sourceFolder;
    c.InstallTypes = {"Full"};
    c.ProductName = "Polling Package";
    c.ProductVersion = "6.0";
    c.CompanyName = "Zentry SYSTEMS";
    c.RebootAfterInstall = false;
    c.KeepMainWindowVisible = true;
    c.ProgramMenuFolder = "Zentry SYSTEMS";
    // The groups are appended below, so a component configured earlier would otherwise hold them
    // twice.
    c.FileGroups.clear();

    // The database engine is built into the polling program; its folder receives the
    // engine configuration and the table-definition library the program loads.
    TFileGroup engine = group("Borland Database Engine", "This will install the Borland Database Engine.",
                              TGroupPlace::EngineFolder, {});
    engine.engine = true;
    engine.replace = TReplaceRule::NewerOnly;
    engine.files = {{"libtblscn.so", {}, false, false}};
    c.FileGroups.push_back(engine);

    TFileGroup ondrel = group("Ondrel", "This will install the Ondrel polling package.",
                              TGroupPlace::InstallFolder, "Ondrel");
    ondrel.files = {{"ecrpoll", {}, false, true}};
    c.FileGroups.push_back(ondrel);

    // Shares the destination of the program's group, so index.html ends up as
    // Ondrel/ODhelp/index.html, the path the help shortcut names.
    TFileGroup help =
        group("Help Files", "This will install the help files.", TGroupPlace::InstallFolder, "Ondrel");
    // The HTML help pages the program's help window shows, beside the program.
    for (const std::string& page : HelpPages())
        help.files.push_back({"ODhelp/" + page, "ODhelp/" + page, true, false});
    c.FileGroups.push_back(help);

    TFileGroup sharp = group("Sharp Alias", {}, TGroupPlace::InstallFolder, "OD_SHARP_DATA");
    sharp.files = {{"OD_readme.txt", {}, false, false}};
    sharp.aliases = {{"OD_SHARP_DATA"}};
    c.FileGroups.push_back(sharp);

    // "BDE System" (the table-definition library and the engine's control panel)
    // has its library in the engine group above; the control panel has no counterpart.

    TFileGroup qb = group("QB Alias", {}, TGroupPlace::InstallFolder, "OD_QB_DATA");
    qb.files = {{"OD_QB_readme.txt", {}, false, false}};
    // TDataDivider::Run recognises an earlier installation by an alias containing these words, so
    // a later divide finds its old folder through this name.
    qb.aliases = {{"Ondrel Data"}};
    c.FileGroups.push_back(qb);

    // Program and help targets are the group's destination followed by the file's name, as in
    // Ondrel/ecrpoll, so a change in a group must be repeated here. The uninstall target has to
    // equal UninstallerName.
    c.Shortcuts = {
        {TShortcut::ProgramMenu, "Ondrel SHARP", "Ondrel/ecrpoll", TShortcut::Program},
        {TShortcut::ProgramMenu, "Uninstall Ondrel", "uninstall", TShortcut::Script},
        {TShortcut::ProgramMenu, "OD Help Files", "Ondrel/ODhelp/index.html", TShortcut::Document},
        {TShortcut::Desktop, "Ondrel SHARP", "Ondrel/ecrpoll", TShortcut::Program},
    };
    c.UninstallerName = "uninstall";
}

} // namespace ecr::setup
