// Named blocks appended to a program file: found by name, the last of a name
// winning, and none found in a file that carries none or ends in a damaged trailer.
#include "platform/attach/AttachedData.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

// Writes a small program file into the test's temporary folder, appends named blocks to it and
// reads them back by name. AppendAttachedBlock adds to the file the fixture wrote, and
// ReadAttachedBlock answers the block's bytes or nullopt. Damaged files are built by hand, byte by
// byte, because appending produces well-formed ones.
class AttachedDataTest : public TempEnvTest {
protected:
    // Uses the same path on every call, so a new call replaces the previous contents, blocks
    // included.
    std::filesystem::path Program(const std::string& bytes) {
        const std::filesystem::path p = root / "program";
        WriteFileBytes(p, bytes);
        return p;
    }
};

TEST_F(AttachedDataTest, BlocksAreFoundByName) {
    // The literal is split because the E of "ELF" is a hex digit and would be taken into the \x7F
    // escape. 16 is that byte plus 15 characters.
    const std::filesystem::path p = Program(std::string("\x7F"
                                                        "ELF the program",
                                                        16));
    AppendAttachedBlock(p, "PreReleaseData", "PRERELEASE\r\n");
    // The explicit length keeps the zero byte and what follows it; a plain C string would end
    // after "a".
    AppendAttachedBlock(p, "Other", std::string("a\0b", 3));
    EXPECT_EQ(ReadAttachedBlock(p, "PreReleaseData"), "PRERELEASE\r\n");
    EXPECT_EQ(ReadAttachedBlock(p, "Other"), std::string("a\0b", 3));
    EXPECT_EQ(ReadAttachedBlock(p, "Missing"), std::nullopt);
    EXPECT_EQ(ReadFileBytes(p).substr(0, 16), std::string("\x7F"
                                                          "ELF the program",
                                                          16))
        << "the program stays";
    AppendAttachedBlock(p, "Other", "newer");
    EXPECT_EQ(ReadAttachedBlock(p, "Other"), "newer");
}

TEST_F(AttachedDataTest, NoneInAFileWithoutBlocksOrWithADamagedTrailer) {
    // A whole block by hand: 4 bytes of data, 4 of name, two little-endian sizes of 4 each, then
    // the 8-byte magic, 24 bytes in all. The bad-size case claims 0xFFFF bytes in a file of 16.
    const std::string trailer = std::string("DATAName\x04\0\0\0\x04\0\0\0", 16) + "ECRATTCH";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"plain program", "just a program without blocks"},
        {"sizes pointing before the start", std::string("\xFF\xFF\0\0\x04\0\0\0", 8) + "ECRATTCH"},
        {"damaged magic", trailer.substr(0, trailer.size() - 1) + "X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAttachedBlock(Program(c.bytes), "Name"), std::nullopt) << c.what;
    // The undamaged trailer does read, which shows that the case above fails because of its last
    // byte alone.
    EXPECT_EQ(ReadAttachedBlock(Program(trailer), "Name"), "DATA");
    EXPECT_EQ(ReadAttachedBlock(root / "no such file", "Name"), std::nullopt);
}

} // namespace
} // namespace ecr::test
