/*
 * Checks the text backup of a table, its restore, and the export of polled reports, all against
 * real tables in a temporary folder. A backup is a ".txt" file with one line per row, in which a
 * memo appears only as its length; a ".mem" file with the memo bytes one after another; and a
 * ".cnt" file with the number of rows. Restore reads these together, so most tests damage one of
 * them and then compare the table's rows with those from before. The export tests reuse the same
 * fixture and add a report table keyed by poll.
 */
#include "core/framework/KDBBackup.h"
#include "core/framework/KDBBackupText.h"

#include "platform/base/FileErrors.h"
#include "platform/base/FileModes.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace ecr;
using ecr::test::ReadFileBytes;
using ecr::test::WriteFileBytes;

namespace {

// Every test starts with an empty table and no backup folder content of its own. The table is
// created anew in each test's data folder.
class KDBBackupTest : public ecr::test::TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        // The alias has to exist before the backup is given the name, because the work folder is
        // derived from the alias's directory at that moment.
        Session().AddStandardAlias("TEST_DATA", dataDir);
        backup.SetDatabaseName("TEST_DATA");
        textDir = dataDir / "TextBkup";
        // Number, Desc and a memo, keyed on Number.
        TTable t;
        t.SetDatabaseName("TEST_DATA");
        t.SetTableName("Items.DB");
        t.FieldDefs().Add("Number", ftInteger);
        t.FieldDefs().Add("Desc", ftString, 10);
        t.FieldDefs().Add("Memo", ftMemo);
        // The unique key does two jobs: it gives Rows() a fixed order, and it makes the duplicate
        // tests possible.
        t.IndexDefs().Add("", "Number", ixPrimary | ixUnique);
        t.CreateTable();
    }

    // Each caller gets its own open table, which closes when the pointer goes. No cursor is left
    // open while a backup or restore runs.
    std::unique_ptr<TTable> Items() {
        auto t = std::make_unique<TTable>();
        t->SetDatabaseName("TEST_DATA");
        t->SetTableName("Items.DB");
        t->Open();
        return t;
    }

    void AddItem(int number, const std::string& desc, const std::string& memo) {
        auto t = Items();
        t->Append();
        t->Fields(0).SetAsInteger(number);
        t->Fields(1).SetAsString(desc);
        // An empty text leaves the memo null, which Rows() shows as "<null>".
        if (!memo.empty())
            t->Fields(2).SetAsBytes(memo);
        t->Post();
    }

    // Rows as "number|desc|memo" lines, in key order.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        auto t = Items();
        // A table of its own is opened for each call, so the result is what is stored now and not
        // what an earlier cursor saw.
        for (t->First(); !t->Eof(); t->Next())
            out.push_back(t->Fields(0).AsString() + "|" + t->Fields(1).AsString() + "|" +
                          (t->Fields(2).IsNull() ? "<null>" : t->Fields(2).AsBytes()));
        return out;
    }

    // Writes no ".cnt", so these files restore without a check of their row count unless a test
    // adds one.
    void WriteBackup(const std::string& base, const std::string& txt, const std::string* mem = nullptr) {
        fs::create_directories(textDir);
        WriteFileBytes(textDir / (base + ".txt"), txt);
        if (mem)
            WriteFileBytes(textDir / (base + ".mem"), *mem);
    }

    TKDBBackup backup;
    fs::path textDir;
};

TEST_F(KDBBackupTest, DatabaseNameSetsTheWorkFolder) {
    EXPECT_EQ(backup.WorkDir, (dataDir / "TextBkup").string());
    EXPECT_TRUE(backup.EmptyTables);
}

// The memo column of the line holds 3, the number of bytes, and the bytes themselves stand in the
// ".mem" file.
TEST_F(KDBBackupTest, BackupWritesLinesAndMemBytes) {
    AddItem(1, "AB", "xyz");
    backup.Backup("Items.DB", "Items");
    EXPECT_EQ(ReadFileBytes(textDir / "Items.txt"), "1,AB,3\r\n");
    EXPECT_EQ(ReadFileBytes(textDir / "Items.mem"), "xyz");
}

TEST_F(KDBBackupTest, BackupWithoutBlobBytesWritesNoMemFile) {
    AddItem(1, "A", "");
    AddItem(2, "B C", "");
    backup.Backup("Items.DB", "Plain");
    EXPECT_EQ(ReadFileBytes(textDir / "Plain.txt"), "1,A,0\r\n2,B C,0\r\n");
    EXPECT_FALSE(fs::exists(textDir / "Plain.mem"));
}

TEST_F(KDBBackupTest, BackupAndRestoreRoundTrip) {
    AddItem(1, "AB", "xyz");
    AddItem(2, "CD", "");
    // The third memo holds a zero byte and a line break. They do no harm, because memo bytes are
    // found by length and not by looking for an end.
    AddItem(3, "EF", std::string("\0\r\n", 3));
    backup.Backup("Items.DB", "Items");
    const auto before = Rows();
    // The extra row must be gone afterwards: by default, a restore empties the table before it
    // fills it.
    AddItem(4, "extra", "");
    backup.Restore("Items.DB", "Items");
    EXPECT_EQ(Rows(), before);
}

// Values holding the separator, a quote or a line break are quoted as CSV
// quotes them, and come back as they were; every other value is written as it is.
TEST_F(KDBBackupTest, ValuesWithSeparatorsQuotesOrLineBreaksAreQuotedAndComeBack) {
    struct Case {
        std::string value, written;
    };
    const std::vector<Case> cases = {
        {"A,B", "\"A,B\""},
        {"C\r\nD", "\"C\r\nD\""},
        {"x\ny", "\"x\ny\""},
        {"a\rb", "\"a\rb\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {",", "\",\""},
        {"plain", "plain"},
        {"", ""},
    };
    // The expected file is built next to the rows. Only the first row has a memo, of one byte, so
    // its line ends in 1 and the others in 0; for example, value 5 gives 5,"say ""hi""",0.
    std::string expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        AddItem(int(i + 1), cases[i].value, i == 0 ? "m" : "");
        expected += std::to_string(i + 1) + "," + cases[i].written + (i == 0 ? ",1" : ",0") + "\r\n";
    }
    backup.Backup("Items.DB", "Quoted");
    EXPECT_EQ(ReadFileBytes(textDir / "Quoted.txt"), expected);
    EXPECT_EQ(ReadFileBytes(textDir / "Quoted.cnt"), std::to_string(cases.size()) + "\r\n");
    const auto before = Rows();
    AddItem(99, "extra", "");
    backup.Restore("Items.DB", "Quoted");
    EXPECT_EQ(Rows(), before);
}

TEST_F(KDBBackupTest, UnquotedFilesOfEarlierBackupsReadAsBefore) {
    // A quote inside or at the start of an unquoted value is part of it.
    WriteBackup("Old", "1,ab\"c,0\r\n2,\"x,0\r\n3,\"q\"r,0\n4,,0\r\n");
    // The opening quote of row 2 could pair with the quote in row 3, across the line break. A
    // letter follows that quote, so it closes nothing, and the rows must come out separate. Row 3
    // also ends in a bare line feed, which is accepted as an end of line.
    backup.Restore("Items.DB", "Old");
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"1|ab\"c|<null>", "2|\"x|<null>", "3|\"q\"r|<null>", "4||<null>"}));
    using Rec = std::vector<std::vector<std::string>>;
    EXPECT_EQ(ReadBackupRecords(""), Rec{});
    EXPECT_EQ(ReadBackupRecords("a,\"b\r\nc\",d\r\ne"), (Rec{{"a", "b\r\nc", "d"}, {"e"}}));
    EXPECT_EQ(ReadBackupRecords("\r\n\r\n"), Rec{}) << "empty lines are no rows";
    EXPECT_EQ(BackupLineText({""}), "\"\"") << "so a row of one empty value is no empty line";
    EXPECT_EQ(ReadBackupRecords(BackupLineText({""}) + "\r\n"), Rec{{""}});
    EXPECT_EQ(ReadBackupRecords("\"open,1\r\n"), (Rec{{"\"open", "1"}})) << "never closed: unquoted";
}

// A backup that holds no row, or fewer or more rows than it announces, is
// refused before the table is touched, saying why.
TEST_F(KDBBackupTest, EmptyOrTruncatedBackupsAreRefusedAndTheTableKept) {
    // 99 rows, so that a file cut in the middle still looks complete by itself and only the count
    // gives it away.
    for (int i = 1; i <= 99; ++i)
        AddItem(i, "row " + std::to_string(i), "");
    backup.Backup("Items.DB", "Full");
    const auto before = Rows();
    ASSERT_EQ(before.size(), 99u);
    const std::string full = ReadFileBytes(textDir / "Full.txt");
    size_t cut = 0;
    // Each pass moves just behind the next line break, so after 50 passes the part before cut
    // holds exactly 50 whole lines.
    for (int line = 0; line < 50; ++line)
        cut = full.find("\r\n", cut) + 2;

    // keepCount says whether the ".cnt" file of the full backup lies beside the changed text; why
    // is the complete message expected.
    struct Case {
        const char* name;
        std::string txt;
        bool keepCount;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"empty", "", false, "Text backup \"Full.txt\" holds no row: the table is kept"},
        {"empty, announced", "", true, "Text backup \"Full.txt\" holds no row: the table is kept"},
        {"truncated", full.substr(0, cut), true,
         "Text backup \"Full.txt\" holds 50 rows but \"Full.cnt\" announces 99: the table is kept"},
        {"grown", full + "100,more\r\n", true,
         "Text backup \"Full.txt\" holds 100 rows but \"Full.cnt\" announces 99: the table is kept"},
    };
    // Kept in memory because the first case deletes the file and the later ones need it back.
    const std::string count = ReadFileBytes(textDir / "Full.cnt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(textDir / "Full.txt", c.txt);
        if (c.keepCount)
            WriteFileBytes(textDir / "Full.cnt", count);
        else
            fs::remove(textDir / "Full.cnt");
        try {
            backup.Restore("Items.DB", "Full");
            ADD_FAILURE() << "restored";
        } catch (const EKDBBackupRefused& e) {
            EXPECT_EQ(std::string(e.what()), c.why);
        }
        // Compared after each case, since a table emptied before the check would also spoil every
        // case that follows.
        EXPECT_EQ(Rows(), before);
    }
    // Without the count (a file made elsewhere) the rows it holds are restored.
    WriteFileBytes(textDir / "Full.txt", full.substr(0, cut));
    fs::remove(textDir / "Full.cnt");
    backup.Restore("Items.DB", "Full");
    EXPECT_EQ(Rows().size(), 50u);
}

// The bad value stands once in the number column and once as the memo length. Both must give the
// same message: 80 of the 5000 characters, followed by dots.
TEST_F(KDBBackupTest, ErrorTextsQuoteAtMostEightyCharactersOfABadValue) {
    const std::string longBad(5000, 'x');
    for (const std::string& txt : {longBad + ",a,0\r\n", "1,a," + longBad + "\r\n"}) {
        WriteBackup("Long", txt);
        try {
            backup.Restore("Items.DB", "Long");
            ADD_FAILURE() << "restored";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(80, 'x') + "...' is not a valid integer value");
        }
    }
    WriteBackup("Short", "abc,a,0\r\n");
    // The inner handler checks the text and throws again, so that EXPECT_THROW still sees the
    // exception and checks its type.
    EXPECT_THROW(
        try { backup.Restore("Items.DB", "Short"); } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'abc' is not a valid integer value");
            throw;
        },
        EConvertError);
}

// The programs' own file modes: what they create is for the user alone, tables
// and their journals, text backups and their folder included.
TEST_F(KDBBackupTest, UnderThePrivateFileModesTablesAndBackupsAreTheUsersAlone) {
    // Starts from a common mask that would let others read new files, so the private modes have to
    // come from the call below. The old mask is kept because it applies to the whole process.
    const mode_t mask = ::umask(022);
    UsePrivateFileModes();
    TTable t;
    t.SetDatabaseName("TEST_DATA");
    t.SetTableName("Private.DB");
    t.FieldDefs().Add("Number", ftInteger);
    t.IndexDefs().Add("", "Number", ixPrimary | ixUnique);
    t.CreateTable();
    AddItem(1, "A", "m");
    // The folder has to be made anew by the backup for its own mode to be tested. The memo "m" in
    // the row is there so that a ".mem" file is written too.
    fs::remove_all(textDir);
    backup.Backup("Items.DB", "Items");
    ::umask(mask);
    // Compares only the permission bits for user, group and others, not the special bits a file
    // system may add to a folder.
    const auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(dataDir / "Private.DB"), fs::perms(0600));
    EXPECT_EQ(mode(textDir), fs::perms(0700));
    for (const char* name : {"Items.txt", "Items.mem", "Items.cnt"})
        EXPECT_EQ(mode(textDir / name), fs::perms(0600)) << name;
}

// "5,CD" lacks the memo length and "6" lacks the text as well. A missing length counts as no memo,
// a missing text as an empty one.
TEST_F(KDBBackupTest, ShortLinesLeaveTheLastColumnsEmpty) {
    WriteBackup("Short", "5,CD\r\n6\r\n");
    backup.Restore("Items.DB", "Short");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"5|CD|<null>", "6||<null>"}));
}

// Blank lines - between rows, at the end, a second CR LF - are no rows: no row
// of empty fields is added, and the count a ".cnt" announces still matches.
TEST_F(KDBBackupTest, BlankLinesAddNoRows) {
    // Together with the blank lines in the text below this makes 204 empty lines around two rows.
    // The count file announces 2, so a single blank line counted as a row would get the restore
    // refused.
    const std::string blanks = std::string("\r\n\n") + [] {
        std::string many;
        for (int i = 0; i < 200; ++i)
            many += "\r\n";
        return many;
    }();
    WriteBackup("Blank", "\r\n5,CD,0\r\n\r\n6,EF,0\n" + blanks);
    WriteFileBytes(textDir / "Blank.cnt", "2\r\n");
    backup.Restore("Items.DB", "Blank");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"5|CD|<null>", "6|EF|<null>"}));
}

// Only plain files are read: a pipe or a device named as the backup's ".txt",
// ".cnt" or ".mem" (or a link to one) is refused at once, never waited on or
// read without end, and so is a file larger than a table holds; the message
// names the file and the table stays as it was.
TEST_F(KDBBackupTest, BackupFilesThatAreNoPlainFilesAreRefusedNamingThem) {
    // This row has to survive every case; the row 7 in the files must never appear.
    AddItem(1, "keep", "");
    const auto before = Rows();
    struct Case {
        const char* name;
        const char* file; // the file put in place
        enum { Fifo, DevZeroLink, Oversized } kind;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"txt is a pipe", "Bad.txt", Case::Fifo, "not a plain file"},
        {"cnt is a pipe", "Bad.cnt", Case::Fifo, "not a plain file"},
        {"mem is a pipe", "Bad.mem", Case::Fifo, "not a plain file"},
        {"txt links to /dev/zero", "Bad.txt", Case::DevZeroLink, "not a plain file"},
        {"cnt links to /dev/zero", "Bad.cnt", Case::DevZeroLink, "not a plain file"},
        {"mem links to /dev/zero", "Bad.mem", Case::DevZeroLink, "not a plain file"},
        {"txt larger than a table holds", "Bad.txt", Case::Oversized, "more than a table holds"},
        {"mem larger than a table holds", "Bad.mem", Case::Oversized, "more than a table holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(textDir);
        // The line announces one memo byte, so the ".mem" file is needed as well and the cases
        // that spoil it are reached.
        WriteBackup("Bad", "7,ok,1\r\n");
        const fs::path file = textDir / c.file;
        // The name must be free, since neither a pipe nor a link can be created over an existing
        // file. For the ".cnt" and ".mem" cases there is nothing to remove.
        fs::remove(file);
        switch (c.kind) {
        case Case::Fifo:
            // Nobody ever writes to this pipe, so a restore that opened it in the ordinary way
            // would hang the test instead of failing it.
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
            break;
        case Case::DevZeroLink:
            fs::create_symlink("/dev/zero", file);
            break;
        case Case::Oversized:
            WriteFileBytes(file, "");
            // One byte above the limit, the smallest size that has to be refused.
            fs::resize_file(file, TKDBBackup::MaxFileBytes + 1); // sparse: takes no room
            break;
        }
        try {
            backup.Restore("Items.DB", "Bad");
            ADD_FAILURE() << "restored";
        } catch (const EFOpenError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("\"" + file.string() + "\""), std::string::npos) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
        }
        EXPECT_EQ(Rows(), before);
    }
}

// With EmptyTables off, the rows of the file join those in the table, so the old row 1 stays
// beside the new row 2.
TEST_F(KDBBackupTest, WithoutEmptyTablesRowsAreAdded) {
    AddItem(1, "old", "");
    WriteBackup("More", "2,new,0\r\n");
    backup.EmptyTables = false;
    backup.Restore("Items.DB", "More");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1|old|<null>", "2|new|<null>"}));
}

// Every line is checked against what the fields hold; one that does not fit
// leaves the table as it was and the message names each failing line.
TEST_F(KDBBackupTest, ValuesTheFieldsCannotHoldRefuseTheWholeFile) {
    AddItem(1, "old", "");
    std::string text = "2,AB,0\r\n123,CD,0\r\n4,TOOLONG,0\r\n5,EF,0\r\n";
    for (int i = 0; i < TKDBBackup::RefusedLinesShown + 2; ++i)
        text += std::to_string(100 + i) + ",X,0\r\n";
    WriteBackup("Wide", text);
    // Limits are asked for by field name: numbers from 0 to 99, texts up to 4 characters, and a
    // default for the memo. "TOOLONG" fits the ten characters of the table's own column, so only
    // these limits can refuse it.
    backup.FieldLimitsOf = [](const std::string& field) {
        if (field == "Number")
            return TFieldLimits::Number(0, 99);
        return field == "Desc" ? TFieldLimits::Text(4) : TFieldLimits{};
    };
    try {
        backup.Restore("Items.DB", "Wide");
        FAIL() << "the restore went through";
    } catch (const EFieldRefused& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("Nothing was imported: \"Wide.txt\" holds values the register cannot hold:\n"
                                "Line 2, Number \"123\": The number must be between 0 and 99.\n"
                                "Line 3, Desc \"TOOLONG\": The text can hold at most 4 characters.\n"
                                "Line 5, Number \"100\": The number must be between 0 and 99.\n",
                                0),
                  0u)
            << message;
        EXPECT_NE(message.find("\nand 4 more"), std::string::npos) << message;
    }
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1|old|<null>"}));
}

// Four of the five lines are dropped: three repeat the key 1 already in the table, and "2,D"
// repeats the key of "2,C" in the same file. The first row with a key stays, and the message comes
// once, not four times.
TEST_F(KDBBackupTest, DuplicateKeysAreDroppedWithOneMessage) {
    AddItem(1, "existing", "");
    WriteBackup("Dups", "1,A,0\r\n1,B,0\r\n2,C,0\r\n2,D,0\r\n1,E,0\r\n");
    backup.EmptyTables = false;
    ecr::test::ScriptedMessages msgs;
    msgs.Expect("Duplicate Key Violation");
    backup.Restore("Items.DB", "Dups");
    ASSERT_EQ(msgs.SeenTexts().size(), 1u);
    EXPECT_EQ(msgs.SeenTexts()[0], "Duplicate Key Violation\n\rThis file contains PLUs that already\n\r"
                                   "exist in the PLU program.");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1|existing|<null>", "2|C|<null>"}));
}

TEST_F(KDBBackupTest, OtherPostingErrorsPassOnAsThemselves) {
    TTable t;
    t.SetDatabaseName("TEST_DATA");
    t.SetTableName("Required.DB");
    t.FieldDefs().Add("Number", ftInteger);
    t.FieldDefs().Add("Desc", ftString, 10, true);
    t.IndexDefs().Add("", "Number", ixPrimary | ixUnique);
    t.CreateTable();
    WriteBackup("Required", "1,A\r\n1,dup\r\n2,\r\n3,C\r\n");
    ecr::test::ScriptedMessages msgs;
    msgs.Expect("Duplicate Key Violation"); // the duplicate still gets its message
    try {
        backup.Restore("Required.DB", "Required");
        // The key violation has a handler of its own ahead of the general one, so the missing
        // value cannot be reported under the wrong type without the test noticing.
        FAIL() << "no error";
    } catch (const EDBKeyViolation&) {
        FAIL() << "a missing value is no key violation";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("Desc"), std::string::npos) << e.what();
    }
    t.Open();
    // The first line was a good row, so an empty table shows that rows already added are taken
    // back too.
    EXPECT_EQ(t.RecordCount(), 0); // rolled back as a whole
}

// A restore that fails part way leaves the table as it was before the restore.
struct FailedRestore {
    const char* name;
    const char* txt;
    const char* mem; // nullptr: no .mem file
    // The kind of exception expected. FileOpen also means that no backup file is written at all.
    enum { Convert, Read, FileOpen } error;
};

class KDBBackupFailureTest : public KDBBackupTest, public ::testing::WithParamInterface<FailedRestore> {};

TEST_P(KDBBackupFailureTest, TableIsLeftAsItWas) {
    const auto& c = GetParam();
    AddItem(1, "keep", "m");
    AddItem(2, "me", "");
    const auto before = Rows();
    if (c.error != FailedRestore::FileOpen) {
        // A null pointer, not an empty string, stands for a ".mem" file that does not exist; an
        // empty string would create an empty one.
        std::string mem = c.mem ? c.mem : "";
        WriteBackup("Bad", c.txt, c.mem ? &mem : nullptr);
    }
    switch (c.error) {
    case FailedRestore::Convert:
        EXPECT_THROW(backup.Restore("Items.DB", "Bad"), EConvertError);
        break;
    case FailedRestore::Read:
        EXPECT_THROW(backup.Restore("Items.DB", "Bad"), EReadError);
        break;
    case FailedRestore::FileOpen:
        EXPECT_THROW(backup.Restore("Items.DB", "Bad"), EFOpenError);
        break;
    }
    EXPECT_EQ(Rows(), before);
    // The table is usable afterwards.
    AddItem(3, "after", "");
    // A new row can still be added, so the failed restore left neither a lock nor an open
    // transaction that blocks later writes.
    EXPECT_EQ(Rows().size(), before.size() + 1);
}

// In MemTooShort the lines announce 2 + 5 = 7 memo bytes but the file has 4. The first row takes
// "ab" and the second finds only "cd", so the failure comes after a row that could be read.
INSTANTIATE_TEST_SUITE_P(
    Cases, KDBBackupFailureTest,
    ::testing::Values(FailedRestore{"TextInNumber", "7,ok,0\r\nx,bad,0\r\n", nullptr, FailedRestore::Convert},
                      FailedRestore{"CountNotANumber", "7,ok,abc\r\n", nullptr, FailedRestore::Convert},
                      FailedRestore{"MemTooShort", "7,ok,2\r\n8,short,5\r\n", "abcd", FailedRestore::Read},
                      FailedRestore{"NoMemFile", "7,ok,1\r\n", nullptr, FailedRestore::Read},
                      FailedRestore{"MissingText", "", nullptr, FailedRestore::FileOpen}),
    [](const auto& info) { return std::string(info.param.name); });

// The report table of two polls, for the export formats.
class KDBExportTest : public KDBBackupTest {
protected:
    // Builds on the base SetUp, which gives the alias, the work folder and the Items table that
    // one of the export tests uses.
    void SetUp() override {
        KDBBackupTest::SetUp();
        TTable t;
        t.SetDatabaseName("TEST_DATA");
        t.SetTableName("tEcrRptTest.DB");
        t.FieldDefs().Add("Poll Id", ftInteger);
        t.FieldDefs().Add("Number", ftInteger);
        t.FieldDefs().Add("Desc", ftString, 12);
        t.FieldDefs().Add("Amount", ftCurrency);
        t.FieldDefs().Add("Count", ftFloat);
        t.FieldDefs().Add("Promo", ftFloat);
        t.FieldDefs().Add("Waste", ftFloat);
        t.FieldDefs().Add("Note", ftMemo);
        // The poll comes first in the key, so the rows of one poll lie together and in order of
        // their number, which is the order of the exported lines.
        t.IndexDefs().Add("", "Poll Id;Number", ixPrimary | ixUnique);
        t.CreateTable();
        t.Open();
        struct Row {
            int poll, number;
            const char* desc;
            double amount, count, promo, waste;
            const char* note;
        };
        // The memos differ on purpose: poll 7 has two bytes in one of two rows, poll 8 has three,
        // and poll 9 has none and so needs no ".mem" file.
        for (const Row& r : {Row{7, 1, "Burger", 12.5, 3, 0, 1, "ab"}, Row{7, 2, "Fries", 4, 2, 1, 0, ""},
                             Row{8, 1, "Burger", 2.25, 1, 0, 0, "xyz"}, Row{9, 1, "Other", 1, 1, 1, 1, ""}}) {
            t.Append();
            t.FieldByName("Poll Id").SetAsInteger(r.poll);
            t.FieldByName("Number").SetAsInteger(r.number);
            t.FieldByName("Desc").SetAsString(r.desc);
            t.FieldByName("Amount").SetAsFloat(r.amount);
            t.FieldByName("Count").SetAsFloat(r.count);
            t.FieldByName("Promo").SetAsFloat(r.promo);
            t.FieldByName("Waste").SetAsFloat(r.waste);
            if (*r.note)
                t.FieldByName("Note").SetAsBytes(r.note);
            t.Post();
        }
        // These values are not in the table. They come from the caller and replace the poll number
        // in the layouts that name the place and the date.
        values.reportName = "PLU Report";
        values.storeNumber = 12;
        values.machineNumber = 3;
        values.ecrDate = EncodeDate(2001, 3, 5);
        values.zCounter = 45;
        values.pollType = "Z";
        values.polledArea = "AREA 1";
    }
    TPollExportValues values;
};

// items chooses the second form of format 4, which has other columns and no memo length.
struct ExportCase {
    const char* name;
    int format;
    bool items;
    const char* expected;
    const char* mem; // nullptr: the table has no BLOB bytes in this layout
};

class KDBExportFormatTest : public KDBExportTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(KDBExportFormatTest, LinesOfThePoll) {
    const auto& c = GetParam();
    // The file lies outside the work folder, while the memo bytes go into the work folder under
    // the full table name, extension included.
    const fs::path out = root / "export.txt";
    backup.Export(c.format, "tEcrRptTest.DB", 7, out.string(), values, c.items);
    EXPECT_EQ(ReadFileBytes(out), c.expected);
    if (c.mem)
        EXPECT_EQ(ReadFileBytes(textDir / "tEcrRptTest.DB.mem"), c.mem);
    else
        EXPECT_FALSE(fs::exists(textDir / "tEcrRptTest.DB.mem"));
}

// The same two rows run through each layout. Format 0 starts with the poll, "7,1,Burger"; format 1
// puts store, machine, date and counter in its place, "12,3,3/5/2001,45,1,Burger". The item form
// repeats the number, "7,1,1,Burger", and ends in three zeros where the others write the memo
// length, so it produces no ".mem" file.
INSTANTIATE_TEST_SUITE_P(
    Formats, KDBExportFormatTest,
    ::testing::Values(
        ExportCase{"PollId", 0, false, "7,1,Burger,12.5,3,0,1,2\r\n7,2,Fries,4,2,1,0,0\r\n", "ab"},
        ExportCase{"Location", 1, false,
                   "12,3,3/5/2001,45,1,Burger,12.5,3,0,1,2\r\n12,3,3/5/2001,45,2,Fries,4,2,1,0,0\r\n", "ab"},
        ExportCase{"ReportType", 2, false,
                   "PLU Report,12,3,3/5/2001,45,1,Burger,12.5,3,0,1,2\r\n"
                   "PLU Report,12,3,3/5/2001,45,2,Fries,4,2,1,0,0\r\n",
                   "ab"},
        ExportCase{"Area", 3, false,
                   "12,3,3/5/2001,45,Z,AREA 1,1,Burger,12.5,3,0,1,2\r\n"
                   "12,3,3/5/2001,45,Z,AREA 1,2,Fries,4,2,1,0,0\r\n",
                   "ab"},
        ExportCase{"FoodTrak", 4, false,
                   "12,3,3/5/2001,7,1,Burger,12.5,3,0,1,2\r\n12,3,3/5/2001,7,2,Fries,4,2,1,0,0\r\n", "ab"},
        ExportCase{
            "FoodTrakItems", 4, true,
            "12,3,3/5/2001,7,1,1,Burger,12.5,3,0,1,0,0,0\r\n12,3,3/5/2001,7,2,2,Fries,4,2,1,0,0,0,0\r\n",
            nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KDBExportTest, SecondPollIsAppendedAfterTheFirst) {
    const fs::path out = root / "polls.txt";
    backup.ExportByLocation("tEcrRptTest.DB", 7, out.string(), values);
    // The changed counter marks the second export, so the lines of both polls can be told apart in
    // the one file.
    values.zCounter = 46;
    backup.ExportByLocation("tEcrRptTest.DB", 8, out.string(), values);
    EXPECT_EQ(ReadFileBytes(out), "12,3,3/5/2001,45,1,Burger,12.5,3,0,1,2\r\n"
                                  "12,3,3/5/2001,45,2,Fries,4,2,1,0,0\r\n"
                                  "12,3,3/5/2001,46,1,Burger,2.25,1,0,0,3\r\n");
    // The ".mem" file holds the last export's bytes only.
    EXPECT_EQ(ReadFileBytes(textDir / "tEcrRptTest.DB.mem"), "xyz");
}

// A backup writes its files new and renames them over their names: a pipe or a
// link at a backup's name is replaced, never waited on or written through. An
// export appends only to a plain file: a pipe named as its file is refused at
// once, naming it.
TEST_F(KDBExportTest, WritesNeverWaitOnAPipeOrWriteThroughALink) {
    AddItem(1, "AB", "xyz");
    fs::create_directories(textDir);
    const fs::path elsewhere = root / "elsewhere.txt";
    WriteFileBytes(elsewhere, "not the backup's\r\n");
    // Nothing reads from this pipe, so opening it for writing in the ordinary way would block the
    // backup for good.
    ASSERT_EQ(::mkfifo((textDir / "Items.txt").c_str(), 0600), 0);
    // Writing through this link would overwrite the other file, whose text is compared below.
    fs::create_symlink(elsewhere, textDir / "Items.mem");
    backup.Backup("Items.DB", "Items");
    EXPECT_EQ(ReadFileBytes(textDir / "Items.txt"), "1,AB,3\r\n");
    EXPECT_EQ(ReadFileBytes(textDir / "Items.mem"), "xyz");
    EXPECT_FALSE(fs::is_symlink(textDir / "Items.mem"));
    EXPECT_EQ(ReadFileBytes(elsewhere), "not the backup's\r\n");
    // The three are the text, the memo bytes and the row count. A temporary file left after the
    // renaming would make a fourth.
    EXPECT_EQ(std::distance(fs::directory_iterator(textDir), fs::directory_iterator()), 3)
        << "no temporary file left";

    const fs::path pipe = root / "export.pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // An export cannot replace its file as a backup does, because earlier polls may already stand
    // in it. It therefore has to refuse the pipe.
    try {
        backup.ExportByPollId("tEcrRptTest.DB", 7, pipe.string());
        ADD_FAILURE() << "exported into a pipe";
    } catch (const EFCreateError& e) {
        // No reader: the system's "No such device or address"; with one: not a plain file.
        EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"" + pipe.string() + "\"", 0), 0u)
            << e.what();
    }
}

// Poll 9 has no memo, so its line ends in 0. With no bytes to store, the export does not create an
// empty ".mem" file.
TEST_F(KDBExportTest, PollWithoutBlobBytesLeavesTheMemFileAlone) {
    const fs::path out = root / "p9.txt";
    backup.ExportByPollId("tEcrRptTest.DB", 9, out.string());
    EXPECT_EQ(ReadFileBytes(out), "9,1,Other,1,1,1,1,0\r\n");
    EXPECT_FALSE(fs::exists(textDir / "tEcrRptTest.DB.mem"));
}

} // namespace
