/*
 * Checks the settings store that keeps named sections of key and value lines in a text file, both
 * through its read and write methods and by comparing the bytes in the file. An object is tied to
 * a file and a current section, which SetCurSubKey changes. A write reaches the file at once and a
 * read sees what other objects have written since, so several objects can share one file. Reading
 * falls back to the caller's default, while a write that cannot be carried out raises
 * EStRegIniError.
 */
#include "platform/settings/StRegIni.h"

#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace ecr;
using ecr::test::ReadFileBytes;
using ecr::test::WriteFileBytes;

namespace {

class StRegIniTest : public ecr::test::TempEnvTest {
protected:
    fs::path file() const { return root / "ipsh424.cgr"; }
};

TEST_F(StRegIniTest, MissingFileAndKeysGiveDefaults) {
    TStRegIni ini(file(), "Reports");
    EXPECT_EQ(ini.ReadString("Name", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadInteger("Format", 7), 7);
    // Asking with both defaults shows that the answer is the caller's and not a fixed value for a
    // missing key.
    EXPECT_TRUE(ini.ReadBoolean("Zero Skip", true));
    EXPECT_FALSE(ini.ReadBoolean("Zero Skip", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Tax", 1.5), 1.5);
    EXPECT_FALSE(ini.KeyExists("Name"));
    EXPECT_FALSE(fs::exists(file())); // reading never creates the file
}

TEST_F(StRegIniTest, ValueFormsInTheFile) {
    TStRegIni ini(file(), "CalendarFiles");
    ini.WriteBoolean("Active", true);
    ini.WriteBoolean("Off", false);
    ini.WriteInteger("Count", -42);
    ini.WriteString("File Name", "NO FILE ON RECORD");
    ini.WriteFloat("Tax", 8.25);
    ini.WriteDateTime("Start Time", 0.25);
    // The file is compared without closing or flushing the object, so each write has to be
    // complete when it returns. Keys stay in the order of writing, and a time is stored as a
    // fraction of a day: 0.25 is six in the morning.
    EXPECT_EQ(ReadFileBytes(file()), "[CalendarFiles]\n"
                                     "Active=TRUE\n"
                                     "Off=FALSE\n"
                                     "Count=-42\n"
                                     "File Name=NO FILE ON RECORD\n"
                                     "Tax=8.25\n"
                                     "Start Time=0.25\n");
    EXPECT_TRUE(ini.ReadBoolean("Active", false));
    EXPECT_FALSE(ini.ReadBoolean("Off", true));
    EXPECT_EQ(ini.ReadInteger("Count", 0), -42);
    EXPECT_EQ(ini.ReadString("File Name", ""), "NO FILE ON RECORD");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Tax", 0), 8.25);
    EXPECT_DOUBLE_EQ(ini.ReadDateTime("Start Time", 0), 0.25);
}

TEST_F(StRegIniTest, DateTimeRoundTripsExactly) {
    TStRegIni ini(file(), "CalendarFiles");
    TDateTime t = EncodeDate(2001, 3, 5) + EncodeTime(14, 7, 9, 123);
    ini.WriteDateTime("Last Time Ran", t);
    // Compared exactly, not within a tolerance, so the written text needs enough digits to restore
    // the same double, milliseconds included.
    EXPECT_EQ(ini.ReadDateTime("Last Time Ran", 0), t);
}

// Texts a reader meets in files written by hand or by older writers.
struct ReadCase {
    const char* text;
    int asInt;      // default 99
    int asBool;     // -1: default (false) kept
    double asFloat; // default -1
};

// Runs the one test below for each row of the table, with a fresh fixture every time.
class StRegIniReadTest : public StRegIniTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(StRegIniReadTest, ParsesOrFallsBackToDefault) {
    const ReadCase& c = GetParam();
    // The lines end in CR LF, so the carriage return must not become part of the value.
    WriteFileBytes(file(), std::string("[S]\r\nK=") + c.text + "\r\n");
    TStRegIni ini(file(), "s"); // section names ignore case
    // Asks for "k" where the file has "K", because key names ignore case as well.
    EXPECT_EQ(ini.ReadInteger("k", 99), c.asInt);
    // A parsed false and a kept default look the same here, so 0 and -1 in the table lead to the
    // same expectation.
    EXPECT_EQ(ini.ReadBoolean("K", false), c.asBool == 1);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("K", -1), c.asFloat);
}

// A value is taken whole or not at all: 12abc does not count as 12. $1F is hexadecimal, 16 + 15 =
// 31, for integers and booleans but not for floats. 99999999999 exceeds a 32-bit integer, so the
// integer and boolean defaults stand while the float is read. A boolean accepts any number that
// reads as an integer and is true unless it is 0.
INSTANTIATE_TEST_SUITE_P(Texts, StRegIniReadTest,
                         ::testing::Values(ReadCase{"TRUE", 99, 1, -1}, ReadCase{"true", 99, 1, -1},
                                           ReadCase{"False", 99, 0, -1}, ReadCase{"12", 12, 1, 12},
                                           ReadCase{" -3 ", -3, 1, -3}, ReadCase{"0", 0, 0, 0},
                                           ReadCase{"$1F", 31, 1, -1}, ReadCase{"12abc", 99, 0, -1},
                                           ReadCase{"1.5", 99, 0, 1.5}, ReadCase{"", 99, 0, -1},
                                           ReadCase{"99999999999", 99, 0, 99999999999.0}));

TEST_F(StRegIniTest, KeepsOrderCommentsAndOtherSections) {
    WriteFileBytes(file(), "; settings of the Sharp edition\n"
                           "[History]\n"
                           "InitRetry=1\n"
                           "; seconds\n"
                           "WaitTime=30\n"
                           "\n"
                           "[Reports]\n"
                           "Zero Skip=FALSE\n");
    TStRegIni ini(file(), "History");
    ini.WriteInteger("WaitTime", 45);
    ini.WriteInteger("DefRetry", 2);
    std::string text = ReadFileBytes(file());
    // A write lays the whole file out anew: two blank lines before a section and one before a
    // comment, except at the top of the file. WaitTime changes in place, DefRetry goes to the end
    // of its section, and the other lines keep their order.
    EXPECT_EQ(text, "; settings of the Sharp edition\n"
                    "\n\n[History]\n"
                    "InitRetry=1\n"
                    "\n; seconds\n"
                    "WaitTime=45\n"
                    "DefRetry=2\n"
                    "\n\n[Reports]\n"
                    "Zero Skip=FALSE\n");
    // Rewriting settles: the layout does not grow with every write.
    ini.WriteInteger("WaitTime", 45);
    EXPECT_EQ(ReadFileBytes(file()), text);
}

TEST_F(StRegIniTest, TwoObjectsOnOneFileKeepEachOthersKeys) {
    TStRegIni a(file(), "Reports");
    TStRegIni b(file(), "ExportFormat");
    a.WriteBoolean("Zero Skip", false);
    b.WriteInteger("Format", 3);
    // The first object must take in the file again before writing. From what it knew at its own
    // last write, it would wipe out the Format key added in between.
    a.WriteString("Other", "x");
    TStRegIni c(file(), "Reports");
    EXPECT_FALSE(c.ReadBoolean("Zero Skip", true));
    EXPECT_EQ(c.ReadString("Other", ""), "x");
    c.SetCurSubKey("ExportFormat");
    EXPECT_EQ(c.ReadInteger("Format", 0), 3);
    // A change made behind the object's back is seen at the next read.
    b.WriteInteger("Format", 4);
    EXPECT_EQ(c.ReadInteger("Format", 0), 4);
}

TEST_F(StRegIniTest, WindowsText) {
    TStRegIni ini(file(), "Sharp");
    const std::string ansi = "Caf\xE9 \x80"; // é and the euro sign in Windows-1252
    ini.WriteString("Name", ansi);
    EXPECT_EQ(ini.ReadString("Name", ""), ansi);
    // The bytes go to the file and back as they are, without conversion to UTF-8.
    EXPECT_EQ(ReadFileBytes(file()), "[Sharp]\nName=" + ansi + "\n");
}

TEST_F(StRegIniTest, SectionsKeysAndErasing) {
    TStRegIni ini(file(), "B");
    // Adds a section by name and leaves the current one alone, so the writes that follow still go
    // to B.
    ini.CreateKey("Empty");
    ini.WriteString("k1", "1");
    ini.WriteString("k2", "2");
    ini.SetCurSubKey("A");
    ini.WriteString("x", "y");
    // Sections are listed in file order, not sorted.
    EXPECT_EQ(ini.GetSubKeys(), (std::vector<std::string>{"Empty", "B", "A"}));
    EXPECT_TRUE(ini.SectionExists("empty"));
    ini.SetCurSubKey("B");
    EXPECT_EQ(ini.GetValueNames(), (std::vector<std::string>{"k1", "k2"}));
    EXPECT_TRUE(ini.KeyExists("K2"));
    ini.DeleteKey("k1");
    EXPECT_FALSE(ini.KeyExists("k1"));
    EXPECT_TRUE(ini.SectionExists("B"));
    // Takes the name of the section to erase, so it need not be the current one. Its header goes
    // along with its keys.
    ini.EraseSection("A");
    EXPECT_EQ(ini.GetSubKeys(), (std::vector<std::string>{"Empty", "B"}));
    // The blank lines that stood before the erased section are gone too, so the file ends right
    // after the last key.
    EXPECT_EQ(ReadFileBytes(file()), "[Empty]\n\n\n[B]\nk2=2\n");
}

TEST_F(StRegIniTest, CreateKeyMakesFileAndEmptySection) {
    TStRegIni ini(file(), "Reports");
    ini.CreateKey("Reports");
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_TRUE(ini.SectionExists("Reports"));
    EXPECT_TRUE(ini.ReadBoolean("Zero Skip", true));
    ini.CreateKey("Reports"); // a second time changes nothing
    EXPECT_EQ(ini.GetSubKeys(), (std::vector<std::string>{"Reports"}));
}

TEST_F(StRegIniTest, WriteLeavesNoTemporaryFiles) {
    TStRegIni ini(file(), "S");
    ini.WriteInteger("a", 1);
    ini.WriteInteger("b", 2);
    int n = 0;
    // A temporary is named after the settings file, with a dot in front and a random ending. The
    // comparison adds 1 for each name that starts that way.
    for (auto& e : fs::directory_iterator(root))
        n += e.path().filename().string().rfind(".ipsh424", 0) == 0;
    EXPECT_EQ(n, 0);
}

// A write that never finished (the program killed in between) left its
// temporary file: the next write removes it. The settings are the user's alone.
TEST_F(StRegIniTest, WritesRemoveStrayTemporariesAndAreTheUsersAlone) {
    // Under this mask a newly created file would normally be readable by everyone, 0644. The 0600
    // expected below therefore has to be set by the writer itself. The old mask is put back right
    // after the write.
    const mode_t mask = ::umask(022);
    const fs::path stray = root / ".ipsh424.cgr.k3Xq9Z";
    const fs::path fresh = root / ".ipsh424.cgr.a1B2c3"; // another process writing right now
    const fs::path other = root / ".other.cgr.k3Xq9Z";
    for (const fs::path& p : {stray, fresh, other})
        WriteFileBytes(p, "[S]\r\na=0\r\n");
    // Age separates a stray from a file still being written: five minutes is old enough to be
    // removed, while the fresh one stays. The times must be set after the files are written, since
    // writing renews them.
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    fs::last_write_time(stray, old);
    fs::last_write_time(other, old);
    TStRegIni ini(file(), "S");
    ini.WriteInteger("a", 1);
    ::umask(mask);
    EXPECT_FALSE(fs::exists(stray));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(other)) << "another file's";
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_EQ(ini.ReadInteger("a", 0), 1);
}

// A header that never closes (a damaged line "[b") is a comment, not a section
// whose name runs on into the following lines: a write keeps every section
// with its keys (found by fuzz_ini_settings).
TEST_F(StRegIniTest, AHeaderThatNeverClosesIsPassedOverAndWritesKeepEveryKey) {
    const std::string input = "[a]\nk\n=v\n[b\nx=1\n[]\n=\n[A]\nK=2\n"; // the fuzzer's input
    WriteFileBytes(file(), input);
    TStRegIni ini(file(), "a");
    using Values = std::vector<std::pair<std::string, std::string>>;
    // Traced through the input: "k" has no equals sign and "=v" no name, so neither is a value.
    // "[b" opens nothing, which leaves x in section a. [A] is the same section in another case, so
    // K joins it.
    EXPECT_EQ(ini.GetValues(), (Values{{"x", "1"}, {"K", "2"}}));
    ini.SetCurSubKey("Fuzz");
    // Writing to another section still rewrites the whole file, which is what puts the keys of
    // section a to the test.
    ini.WriteString("Key", "Value");
    ini.SetCurSubKey("a");
    EXPECT_EQ(ini.GetValues(), (Values{{"x", "1"}, {"K", "2"}}));
    ini.SetCurSubKey("Fuzz");
    EXPECT_EQ(ini.ReadString("Key", ""), "Value");
}

// The same behind a byte order mark, which the reader passes over.
TEST_F(StRegIniTest, AHeaderThatNeverClosesBehindAByteOrderMarkIsPassedOver) {
    // The length covers all 22 bytes of the literal, including the blank after the last line feed.
    const std::string input("\xEF\xBB\xBF[[\n\xB3x=1\n{]\n=\n[A]\xF0\n ", 22); // the fuzzer's input
    WriteFileBytes(file(), input);
    TStRegIni ini(file(), "A");
    using Values = std::vector<std::pair<std::string, std::string>>;
    // "[[" opens no section, so this key stands ahead of the first real header, [A]. Its name
    // keeps the byte \xB3 unchanged.
    const Values head = {{"\xB3x", "1"}};
    ini.SetCurSubKey("");
    EXPECT_EQ(ini.GetValues(), head);
    ini.SetCurSubKey("Fuzz");
    ini.WriteString("Key", "Value");
    ini.SetCurSubKey("");
    EXPECT_EQ(ini.GetValues(), head);
    ini.SetCurSubKey("Fuzz");
    EXPECT_EQ(ini.ReadString("Key", ""), "Value");
}

TEST_F(StRegIniTest, UnwritableFolderRaises) {
    // A folder that is a plain file can never hold the settings file.
    WriteFileBytes(root / "notafolder", "x");
    TStRegIni blocked(root / "notafolder" / "ipsh424.cgr", "S");
    EXPECT_THROW(blocked.WriteInteger("a", 1), EStRegIniError);
    EXPECT_THROW(blocked.CreateKey("S"), EStRegIniError);
    // Reading through the same impossible path does not raise; it gives the default as for a
    // missing file.
    EXPECT_EQ(blocked.ReadInteger("a", 5), 5);

    if (::geteuid() != 0) { // permissions do not stop the superuser
        fs::path ro = root / "ro";
        fs::create_directory(ro);
        // Without write permission no file can be created in the folder, neither the settings file
        // nor a temporary beside it.
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
        TStRegIni inRo(ro / "ipsh424.cgr", "S");
        EXPECT_THROW(inRo.WriteBoolean("a", true), EStRegIniError);
        // Write permission is given back so that the folder can be cleared away after the test.
        fs::permissions(ro, fs::perms::owner_all);
    }
}

} // namespace
