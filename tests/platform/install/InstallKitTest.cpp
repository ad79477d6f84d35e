/*
 * Installs a small three-group component into folders under a per-test root and checks what lands
 * on disk and in the session. The fixture points the program, menu and desktop folders at that
 * root, writes a source kit and fills in the component; a test then alters the kit, the targets or
 * the callback before it calls Install. Removal is tried both through the generated shell script
 * and through RunUninstall, which work from what the install recorded. The last two tests compare
 * generated desktop entry and script text directly, with no install.
 */
#include "platform/install/InstallKit.h"
#include "platform/db/Session.h"
#include "platform/install/InstallPaths.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;
using namespace ecr;
using namespace ecr::install;
using namespace ecr::test;

namespace {

// Writes a file, making its folder first.
inline void PutFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    WriteFileBytes(p, bytes);
}

// An install into a private programs folder, menu folder and desktop.
class InstallKitTest : public TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        // Set before ProgramFilesDir() is called below, so that the destination lies under the
        // test's own root.
        setenv("ECRPOLL_PROGRAM_FILES", (root / "programs").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
        setenv("XDG_DESKTOP_DIR", (root / "Desktop").c_str(), 1);
        kit = root / "kit";
        // Written without execute permission. The install test expects the copy to have it, so the
        // bit has to come from the file entry and not from the source.
        PutFile(kit / "prog", "#!/bin/sh\necho new\n");
        PutFile(kit / "lib.so", "new lib");
        PutFile(kit / "readme.txt", "readme");
        c.DestinationFolder = ProgramFilesDir() / "Zentry SYSTEMS";
        c.SourceFolder = kit;
        c.ProgramMenuFolder = "Zentry SYSTEMS";
        // This group names no destination: its place sends lib.so to the engine folder. The empty
        // second field of the file entry keeps the source name.
        TFileGroup engine;
        engine.name = "Engine";
        engine.place = TGroupPlace::EngineFolder;
        engine.engine = true;
        engine.replace = TReplaceRule::NewerOnly;
        engine.files = {{"lib.so", {}}};
        TFileGroup prog;
        prog.name = "Program";
        prog.destination = "Ondrel";
        // The third field marks a file as optional and the fourth as executable. The kit holds no
        // missing.hlp, yet the install succeeds; without prog it fails. The replace rule is left
        // at its default, which overwrites an existing file.
        prog.files = {{"prog", {}, false, true}, {"missing.hlp", {}, true}};
        TFileGroup data;
        data.name = "Data";
        data.destination = "OD_SHARP_DATA";
        data.replace = TReplaceRule::Never;
        // Source name first, then the name it gets at the destination.
        data.files = {{"readme.txt", "OD_readme.txt"}};
        // The alias is given by name alone, so its path comes from the group's own folder.
        data.aliases = {{"OD_SHARP_DATA"}};
        // Order matters to the failure test: the engine group comes first, so lib.so is already
        // copied when a missing prog stops the install. The groups are copied here, so later
        // changes to the locals would have no effect.
        c.FileGroups = {engine, prog, data};
        // Targets are relative to the destination folder. The Script kind makes the entry run its
        // target through /bin/sh.
        c.Shortcuts = {{TShortcut::ProgramMenu, "Ondrel SHARP", "Ondrel/prog"},
                       {TShortcut::ProgramMenu, "Uninstall Ondrel", "uninstall", TShortcut::Script},
                       {TShortcut::Desktop, "Ondrel SHARP", "Ondrel/prog"}};
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a value left set would reach tests that
        // run later.
        unsetenv("ECRPOLL_PROGRAM_FILES");
        TempEnvTest::TearDown();
    }

    fs::path kit;
    TInstallComponent c;
};

TEST_F(InstallKitTest, InstallCopiesGroupsWritesShortcutsAndTheUninstallerRemovesThem) {
    // Starts as true so that the later check passes just when the callback has run and reported
    // false.
    bool raised = false, abortedSeen = true;
    c.OnAfterInstallObjects = [&](TInstallComponent&, bool aborted) {
        raised = true;
        abortedSeen = aborted;
    };
    ASSERT_TRUE(c.Install()) << c.LastError();
    EXPECT_TRUE(raised);
    EXPECT_FALSE(abortedSeen);
    const fs::path dest = c.DestinationFolder;
    EXPECT_EQ(ReadFileBytes(dest / "Ondrel" / "prog"), "#!/bin/sh\necho new\n");
    EXPECT_NE(fs::status(dest / "Ondrel" / "prog").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(ReadFileBytes(dest / "OD_SHARP_DATA" / "OD_readme.txt"), "readme");
    EXPECT_EQ(ReadFileBytes(engineDir / "lib.so"), "new lib");
    EXPECT_FALSE(fs::exists(dest / "Ondrel" / "missing.hlp"));
    // Engine defaults and the alias on the group's folder.
    EXPECT_EQ(Session().GetEngineSetting("PARADOX", "LEVEL"), "4");
    EXPECT_EQ(Session().GetEngineSetting("SYSTEM", "DLLPath"), engineDir.string());
    EXPECT_EQ(Session().GetAliasPath("OD_SHARP_DATA"), dest / "OD_SHARP_DATA");

    const fs::path menu = root / "share" / "applications" / "Zentry SYSTEMS" / "Ondrel SHARP.desktop";
    // The destination has a space in its name, so Exec needs the quotes, while Path takes the rest
    // of its line as it is.
    EXPECT_EQ(ReadFileBytes(menu), "[Desktop Entry]\nType=Application\nName=Ondrel SHARP\nExec=\"" +
                                       (dest / "Ondrel" / "prog").string() +
                                       "\"\nPath=" + (dest / "Ondrel").string() + "\nTerminal=false\n");
    EXPECT_TRUE(fs::exists(root / "Desktop" / "Ondrel SHARP.desktop"));
    EXPECT_NE(ReadFileBytes(root / "share" / "applications" / "Zentry SYSTEMS" / "Uninstall Ondrel.desktop")
                  .find("Exec=/bin/sh \"" + (dest / "uninstall").string() + "\""),
              std::string::npos);
    // The manifest holds one entry a line: F and a path for a file, D and a path for a folder.
    const std::string manifest = ReadFileBytes(c.ManifestPath());
    EXPECT_NE(manifest.find("F " + (dest / "Ondrel" / "prog").string() + "\n"), std::string::npos);
    EXPECT_NE(manifest.find("D " + dest.string() + "\n"), std::string::npos);

    // Created after the install, so the manifest does not list it. It keeps its folder from being
    // empty, which makes rmdir refuse that folder and its parents.
    PutFile(dest / "OD_SHARP_DATA" / "AllPolls.DB", "user data");
    const std::string cmd = "/bin/sh '" + c.UninstallerPath().string() + "'";
    // The result is 0 although some folders stay, because the script ignores rmdir failures and
    // ends with exit 0.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(fs::exists(dest / "Ondrel"));
    EXPECT_FALSE(fs::exists(menu));
    EXPECT_FALSE(fs::exists(root / "Desktop" / "Ondrel SHARP.desktop"));
    EXPECT_FALSE(fs::exists(engineDir / "lib.so"));
    EXPECT_FALSE(fs::exists(c.ManifestPath()));
    EXPECT_FALSE(fs::exists(c.UninstallerPath()));
    // Data the user made since stays, with its folder.
    EXPECT_EQ(ReadFileBytes(dest / "OD_SHARP_DATA" / "AllPolls.DB"), "user data");
    EXPECT_FALSE(fs::exists(dest / "OD_SHARP_DATA" / "OD_readme.txt"));
}

TEST_F(InstallKitTest, ReplaceRulesAndExistingAliasesAreKept) {
    const fs::path dest = c.DestinationFolder;
    // Registered before the install with another path, to show that an existing alias is not
    // pointed back at the group's folder.
    Session().AddStandardAlias("OD_SHARP_DATA", root / "moved");
    PutFile(dest / "OD_SHARP_DATA" / "OD_readme.txt", "edited");
    PutFile(engineDir / "lib.so", "newer lib");
    // Two files written moments apart can carry equal times, so the target is put a full hour
    // ahead to be clearly the newer one.
    fs::last_write_time(engineDir / "lib.so", fs::last_write_time(kit / "lib.so") + std::chrono::hours(1));
    PutFile(dest / "Ondrel" / "prog", "old prog");
    ASSERT_TRUE(c.Install()) << c.LastError();
    EXPECT_EQ(ReadFileBytes(dest / "OD_SHARP_DATA" / "OD_readme.txt"), "edited"); // never replaced
    EXPECT_EQ(ReadFileBytes(engineDir / "lib.so"), "newer lib");                  // only by a newer one
    EXPECT_EQ(ReadFileBytes(dest / "Ondrel" / "prog"), "#!/bin/sh\necho new\n");  // always
    EXPECT_EQ(Session().GetAliasPath("OD_SHARP_DATA"), root / "moved");
}

TEST_F(InstallKitTest, AMissingRequiredFileFailsTheInstallAndStillRaisesTheEvent) {
    fs::remove(kit / "prog");
    // Starts as false here, the reverse of the first test, so that a callback that never runs is
    // noticed.
    bool abortedSeen = false;
    c.OnAfterInstallObjects = [&](TInstallComponent&, bool aborted) { abortedSeen = aborted; };
    EXPECT_FALSE(c.Install());
    EXPECT_NE(c.LastError().find("prog"), std::string::npos);
    EXPECT_TRUE(abortedSeen);
    // What was copied before the failure can still be removed.
    EXPECT_EQ(RunUninstall(c.ManifestPath()) > 0, true);
    EXPECT_FALSE(fs::exists(engineDir / "lib.so"));
}

// Two rounds of escaping meet in Exec. Quoting turns $ into \$, and the desktop entry's string
// rules then double the backslash, giving \\$ in the file; the double quote goes the same way. The
// space needs nothing beyond the surrounding quotes. Path is the target's parent folder, and a
// document becomes a link with a URL instead of a command.
TEST(DesktopEntry, ExecQuotesReservedCharacters) {
    EXPECT_EQ(
        DesktopEntryText("A", "/x/a b$\"c", TShortcut::Program),
        "[Desktop Entry]\nType=Application\nName=A\nExec=\"/x/a b\\\\$\\\\\"c\"\nPath=/x\nTerminal=false\n");
    EXPECT_EQ(DesktopEntryText("Help", "/x/h.html", TShortcut::Document),
              "[Desktop Entry]\nType=Link\nName=Help\nURL=file:///x/h.html\n");
}

// A single quote cannot be escaped inside single quotes, so the text is closed, an escaped quote
// added and the text reopened: it's becomes 'it'\''s'. The folders go in as /a, /a/b and come out
// reversed, since rmdir would refuse /a while /a/b is still in it.
TEST(UninstallScript, QuotesPathsAndRemovesDeepestFoldersFirst) {
    EXPECT_EQ(UninstallScriptText({"/a/it's"}, {"/a", "/a/b"}),
              "#!/bin/sh\n# Removes what the installation put in place.\n"
              "rm -f -- '/a/it'\\''s'\n"
              "rmdir -- '/a/b' 2>/dev/null\nrmdir -- '/a' 2>/dev/null\nexit 0\n");
}

} // namespace
