/*
 * Stores named data blocks behind a program's own bytes and finds them again. Appending writes
 * data, name and a fixed trailer in that order, so a reader can start at the file's end, learn the
 * sizes from the trailer and step back block by block. Both directions share the trailer layout
 * through the constants and the two 32-bit helpers.
 */
#include "platform/attach/AttachedData.h"

#include "platform/base/Exception.h"

#include <cstdint>
#include <fstream>

namespace ecr {

namespace {

constexpr char kMagic[] = "ECRATTCH";
// Leaves out the terminating zero of kMagic, which is not written to the file either.
constexpr std::uint64_t kMagicSize = 8;
constexpr std::uint64_t kTrailerSize = 4 + 4 + kMagicSize;

std::uint32_t ReadU32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

std::string U32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

} // namespace

std::optional<std::string> ReadAttachedBlock(const std::filesystem::path& program, const std::string& name) {
    std::ifstream in(program, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    std::uint64_t end = static_cast<std::uint64_t>(in.tellg());
    while (end >= kTrailerSize) {
        char trailer[kTrailerSize];
        in.seekg(static_cast<std::streamoff>(end - kTrailerSize));
        if (!in.read(trailer, kTrailerSize) || std::string(trailer + 8, kMagicSize) != kMagic)
            return std::nullopt;
        // Held in 64 bits so that the sum in the bounds test cannot wrap, even for two sizes near
        // 4 GB.
        const std::uint64_t dataSize = ReadU32(trailer), nameSize = ReadU32(trailer + 4);
        if (dataSize + nameSize + kTrailerSize > end)
            return std::nullopt; // a trailer that points before the file's start
        const std::uint64_t start = end - kTrailerSize - nameSize - dataSize;
        std::string blockName(nameSize, '\0');
        in.seekg(static_cast<std::streamoff>(start + dataSize));
        if (!in.read(blockName.data(), static_cast<std::streamsize>(nameSize)))
            return std::nullopt;
        if (blockName == name) {
            std::string data(dataSize, '\0');
            in.seekg(static_cast<std::streamoff>(start));
            if (!in.read(data.data(), static_cast<std::streamsize>(dataSize)))
                return std::nullopt;
            return data;
        }
        // The next older block ends where this one starts; each step drops at least the 16 trailer
        // bytes, so the walk ends.
        end = start;
    }
    return std::nullopt;
}

void AppendAttachedBlock(const std::filesystem::path& program, const std::string& name,
                         const std::string& data) {
    std::ofstream out(program, std::ios::binary | std::ios::app);
    out << data << name << U32(static_cast<std::uint32_t>(data.size()))
        << U32(static_cast<std::uint32_t>(name.size())) << kMagic;
    // Flushing first makes a delayed write error show in the stream state tested next.
    out.flush();
    if (!out)
        throw Exception("Unable to attach " + name + " to " + program.string());
}

} // namespace ecr
