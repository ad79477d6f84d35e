/*
 * Takes the modem list through modems.cfg and back, and checks what loading tolerates and what
 * saving refuses. SaveModemConfig writes the file and also refreshes the list held by TModem;
 * LoadModemConfig replaces that list with what the file yields. The list is static, so the fixture
 * empties it after each test.
 */
#include "platform/comm/ModemConfig.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace ecr {

// Stands in the namespace of TModemInfo, outside the unnamed one, so that the vector comparison
// and GoogleTest find it by argument-dependent lookup. A field left out here could get lost in the
// file without a test noticing.
bool operator==(const TModemInfo& a, const TModemInfo& b) {
    return a.name == b.name && a.device == b.device && a.comNumber == b.comNumber && a.baud == b.baud &&
           a.initString == b.initString && a.dialCommand == b.dialCommand &&
           a.answerSeconds == b.answerSeconds;
}
// GoogleTest calls this for each element when it prints a list of modems in a failure message.
void PrintTo(const TModemInfo& m, std::ostream* os) {
    *os << "{" << m.name << "|" << m.device << "|" << m.comNumber << "|" << m.baud << "|" << m.initString
        << "|" << m.dialCommand << "|" << m.answerSeconds << "}";
}

namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

class ModemConfigTest : public test::TempEnvTest {
protected:
    void TearDown() override {
        TModem::SetModems({});
        TempEnvTest::TearDown();
    }
};

TEST_F(ModemConfigTest, SavedModemsLoadBackInTheirOrder) {
    const std::vector<TModemInfo> modems = {
        {"Office Modem", "/dev/ttyUSB0", 0, 19200, "AT&F E0 V1 S0=0", "ATDP", 45},
        {"Back Office \xE9", "", 3, 9600, "", "ATDT", 60}, // Windows-1252 name; no init command
    };
    SaveModemConfig(modems);
    EXPECT_EQ(TModem::Modems(), modems); // reloaded at once
    // Compared byte by byte: empty values keep their key, a blank line separates the sections but
    // does not follow the last, and \xE9 stays a single byte.
    EXPECT_EQ(ReadFileBytes(engineDir / "modems.cfg"),
              "[Office Modem]\nDevice=/dev/ttyUSB0\nComNumber=0\nBaud=19200\nInit=AT&F E0 V1 S0=0\n"
              "Dial=ATDP\nAnswerSeconds=45\n\n"
              "[Back Office \xE9]\nDevice=\nComNumber=3\nBaud=9600\nInit=\nDial=ATDT\nAnswerSeconds=60\n");
    // Emptied first, so that the comparison after the load cannot pass on the list left by the
    // save.
    TModem::SetModems({});
    LoadModemConfig();
    EXPECT_EQ(TModem::Modems(), modems);
    // Only the file itself is left in the folder (the new file was renamed over it).
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(engineDir))
        ++files;
    EXPECT_EQ(files, 1);

    SaveModemConfig({});
    LoadModemConfig();
    EXPECT_TRUE(TModem::Modems().empty());
}

TEST_F(ModemConfigTest, MissingOrGarbledFiles) {
    // This entry must vanish: a missing file means an empty list, not the previous one.
    TModem::SetModems({{"Stale", "/dev/null"}});
    LoadModemConfig(); // no file: none configured
    EXPECT_TRUE(TModem::Modems().empty());

    // "Good" has unusable or empty values and gets defaults for them. The section named like a
    // direct line and the one without a closing bracket yield no modem, and the blanks around
    // Odd's 4 are ignored.
    WriteFileBytes(engineDir / "modems.cfg", std::string("\x01\xff garbage\n[Good]\nComNumber=x2\nBaud=-5\n"
                                                         "Init=ATZ\rATH\nDial=\nAnswerSeconds=\n"
                                                         "[Direct to COM1]\nComNumber=1\n"
                                                         "[Half\nDevice=/dev/ttyS0\n"
                                                         "[Odd]\nComNumber= 4 \nBaud=2400\n"));
    LoadModemConfig();
    const TModemInfo defaults;
    ASSERT_EQ(TModem::Modems().size(), 2u) << ::testing::PrintToString(TModem::Modems());
    const TModemInfo& good = TModem::Modems()[0];
    EXPECT_EQ(good.name, "Good");
    EXPECT_EQ(good.comNumber, 0);
    EXPECT_EQ(good.baud, defaults.baud);
    EXPECT_EQ(good.initString, "ATZ"); // the value ends at the line's CR
    EXPECT_EQ(good.dialCommand, defaults.dialCommand);
    EXPECT_EQ(good.answerSeconds, defaults.answerSeconds);
    EXPECT_EQ(TModem::Modems()[1].name, "Odd");
    EXPECT_EQ(TModem::Modems()[1].comNumber, 4);
    EXPECT_EQ(TModem::Modems()[1].baud, 2400);
}

TEST_F(ModemConfigTest, InvalidModemsAreNotWritten) {
    // A valid file comes first, so the end of the test can show that no refused save has touched
    // it.
    SaveModemConfig({{"Kept", "/dev/ttyS0"}});
    struct Case {
        const char* what;
        TModemInfo modem;
    };
    // An empty device is a problem here because the COM number is 0 as well; the round trip above
    // saves an empty device with COM 3.
    const Case cases[] = {
        {"empty name", {"", "/dev/ttyS0"}},
        {"bracket in the name", {"A]B", "/dev/ttyS0"}},
        {"line break in the name", {"A\nB", "/dev/ttyS0"}},
        {"direct line's name", {"Direct to COM2", "/dev/ttyS0"}},
        {"CR in the init command", {"M", "/dev/ttyS0", 0, 9600, "ATZ\rATDT0"}},
        {"LF in the dial command", {"M", "/dev/ttyS0", 0, 9600, "ATZ", "ATDT\n"}},
        {"no device", {"M", "", 0}},
        {"no answer time", {"M", "/dev/ttyS0", 0, 9600, "ATZ", "ATDT", 0}},
    };
    for (const Case& c : cases) {
        // ModemProblem returns a text, empty when the modem is fine; saving the same modem has to
        // throw.
        EXPECT_FALSE(ModemProblem(c.modem).empty()) << c.what;
        EXPECT_THROW(SaveModemConfig({c.modem}), EModemConfigError) << c.what;
    }
    // Each of the two is valid alone; they clash because names are compared without regard to
    // case.
    EXPECT_THROW(SaveModemConfig({{"Twice", "/dev/ttyS0"}, {"TWICE", "/dev/ttyS1"}}), EModemConfigError);
    // Read again from disk, so the checks below see the file and not the list in memory.
    LoadModemConfig();
    ASSERT_EQ(TModem::Modems().size(), 1u);
    EXPECT_EQ(TModem::Modems()[0].name, "Kept");
}

} // namespace
} // namespace ecr
