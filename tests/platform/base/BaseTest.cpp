#include "platform/base/Ansi.h"
#include "platform/base/DateTime.h"
#include "platform/base/Exception.h"
#include "platform/base/FileErrors.h"
#include "platform/base/TextLines.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ecr;

TEST(Ansi, RoundTripsEveryByteThroughUtf8) {
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
    EXPECT_EQ(AnsiToUtf8("\x80"), "\xE2\x82\xAC"); // euro sign
    EXPECT_EQ(AnsiToUtf8("\xE9"), "\xC3\xA9");
    EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD"), "?"); // no Windows-1252 form
}

TEST(Ansi, CaseInsensitiveAndLocaleOrderedCompares) {
    EXPECT_TRUE(SameText("KP PRint Format Final", "KP Print Format Final"));
    EXPECT_TRUE(SameText("\xE9t\xE9", "\xC9T\xC9"));
    EXPECT_LT(AnsiCompareStr("a", "B"), 0);
    EXPECT_LT(AnsiCompareStr("a", "A"), 0);
    EXPECT_LT(AnsiCompareStr("A", "b"), 0);
    EXPECT_EQ(AnsiCompareStr("abc", "abc"), 0);
    EXPECT_LT(AnsiCompareText("ab", "ABC"), 0);
}

TEST(DateTime, EncodesAndDecodesTheDayNumbers) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2001, 3, 5), 36955.0);
    TDateTime v = EncodeDate(2001, 3, 5) + EncodeTime(14, 7, 9);
    DateParts p = DecodeDateTime(v);
    EXPECT_EQ(p.year, 2001);
    EXPECT_EQ(p.month, 3);
    EXPECT_EQ(p.day, 5);
    EXPECT_EQ(p.hour, 14);
    EXPECT_EQ(p.minute, 7);
    EXPECT_EQ(p.second, 9);
    EXPECT_EQ(FormatDateTime("yyyymmddhhnnss", v), "20010305140709");
    EXPECT_EQ(DateTimeToStr(v), "3/5/2001 2:07:09 PM");
    DateParts leap = DecodeDateTime(EncodeDate(2000, 2, 29));
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
    EXPECT_THROW(EncodeDate(2001, 2, 29), EConvertError);
}

#include "tests/support/ScriptedMessages.h"

TEST(Messages, ScriptedBoxesSeeTheTextAndGiveTheAnswer) {
    ecr::test::ScriptedMessages script;
    script.Expect("Delete this machine?", mrNo).Expect("Saved");
    EXPECT_EQ(MessageDlg("Delete this machine?", TMsgDlgType::mtConfirmation, mbYesNo), mrNo);
    ShowMessage("Saved");
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_EQ(ButtonsOfBoxFlags(MB_RETRYCANCEL), mbRetry | mbCancel);
}

// On the unattended road a box becomes a line for the innermost route and is
// answered at once: a notice with its OK, a question with its refusing button.
// A person's own action (attended) shows boxes again, and the outer route
// takes over once the inner one ends.
TEST(Messages, UnattendedBoxesBecomeLinesAndAreAnsweredAtOnce) {
    ecr::test::ScriptedMessages script;
    script.Expect("Delete?", mrYes);
    std::vector<std::string> outer, inner;
    {
        TUnattendedScope night([&](const std::string& line) { outer.push_back(line); });
        EXPECT_TRUE(MessagesUnattended());
        ShowMessage("No Data Available");
        struct Case {
            TMsgDlgButtons buttons;
            int answer;
            const char* line;
        };
        const Case cases[] = {
            {mbOK, mrOk, "Q"},
            {mbYesNo, mrNo, "Q - No"},
            {mbOKCancel, mrCancel, "Q - Cancel"},
            {mbYesNoCancel, mrCancel, "Q - Cancel"},
            {mbAbort | mbRetry | mbIgnore, mrAbort, "Q - Abort"},
            {mbYes, mrYes, "Q"},
            {mbOK | mbHelp, mrOk, "Q"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.line);
            EXPECT_EQ(MessageDlg("Q", TMsgDlgType::mtConfirmation, c.buttons), c.answer);
            EXPECT_EQ(outer.back(), c.line);
        }
        EXPECT_EQ(MessageBox("Disk full", "Export", MB_OK | MB_ICONERROR), mrOk);
        EXPECT_EQ(outer.back(), "Export: Disk full");
        {
            TUnattendedScope session([&](const std::string& line) { inner.push_back(line); });
            ShowMessage("Unexpected Message");
            {
                TAttendedScope person;
                EXPECT_FALSE(MessagesUnattended());
                EXPECT_EQ(MessageDlg("Delete?", TMsgDlgType::mtConfirmation, mbYesNo), mrYes);
            }
        }
        ShowMessage("after");
    }
    EXPECT_FALSE(MessagesUnattended());
    EXPECT_EQ(inner, (std::vector<std::string>{"Unexpected Message"}));
    EXPECT_EQ(outer.front(), "No Data Available");
    EXPECT_EQ(outer.back(), "after");
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_EQ(script.SeenTexts(), (std::vector<std::string>{"Delete?"}));
}

#include "platform/base/Paths.h"

#include <cstdlib>
#include <optional>

// The engine folder is made once from the variables it comes from and made again
// as soon as one of them changes (the process's own setenv included).
TEST(Paths, TheEngineFolderFollowsEveryChangeOfItsVariables) {
    const auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const char* names[] = {"ECRPOLL_ENGINE_DIR", "XDG_CONFIG_HOME", "HOME"};
    std::optional<std::string> before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = saved(names[i]);
    const struct {
        const char* engineDir; // nullptr: unset
        const char* configHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/e1", "/c1", "/h1", "/e1"},
        {"/e2", "/c1", "/h1", "/e2"},
        {nullptr, "/c1", "/h1", "/c1/ecrpoll"},
        {nullptr, "/c2", "/h1", "/c2/ecrpoll"},
        {nullptr, nullptr, "/h1", "/h1/.config/ecrpoll"},
        {nullptr, nullptr, "/h2", "/h2/.config/ecrpoll"},
        {"/e1", nullptr, "/h2", "/e1"},
    };
    for (const auto& c : cases) {
        const char* values[] = {c.engineDir, c.configHome, c.home};
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(ecr::EngineDir(), std::filesystem::path(c.expected));
        EXPECT_EQ(ecr::EngineConfigPath(), std::filesystem::path(c.expected) / "engine.cfg");
    }
    for (int i = 0; i < 3; ++i)
        before[i] ? setenv(names[i], before[i]->c_str(), 1) : unsetenv(names[i]);
}

// The one line splitter of the text files: CR LF or LF ends a line, a last line
// without an end counts, a final end starts no line; a file reads as its text.
TEST(TextLines, SplitsAtEveryLineEndAndReadsFilesTheSameWay) {
    using Lines = std::vector<std::string>;
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\rb\r\r\n", {"a\rb\r"}}, // only the CR before the LF belongs to the end
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
    };
    const auto dir = ecr::test::MakeTempDir("lines");
    for (const auto& [text, lines] : cases) {
        EXPECT_EQ(SplitTextLines(text), lines) << text;
        ecr::test::WriteFileBytes(dir / "f.txt", text);
        EXPECT_EQ(ReadTextLines(dir / "f.txt"), lines) << text;
    }
    EXPECT_EQ(ReadTextLines(dir / "missing.txt"), Lines{});
}

// A pipe or a folder at a text file's name is refused at once, never waited on
// (a calendar build reading a pipe named as its file would hang the night).
TEST(TextLines, AReadRefusesWhatIsNoPlainFileWithoutWaiting) {
    const auto dir = ecr::test::MakeTempDir("lines-special");
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.txt");
    for (const char* name : {"pipe.txt", "folder.txt"}) {
        try {
            ReadTextLines(dir / name);
            ADD_FAILURE() << name << " was read";
        } catch (const EFOpenError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    ecr::test::WriteFileBytes(dir / "plain.txt", "a\r\nb");
    std::filesystem::create_symlink(dir / "plain.txt", dir / "link.txt");
    EXPECT_EQ(ReadTextLines(dir / "link.txt"), (std::vector<std::string>{"a", "b"}));
}
