// libFuzzer target: what a query-server client controls. The bytes are a stream
// of conversation frames (any kind, any length); each execute frame's first line
// is split into its fields and its output file resolved against the answer
// folder. A resolved answer file must lie directly in that folder, and writing
// it must never replace anything but an answer file there.
#include "platform/dde/DdeProtocol.h"
#include "platform/dde/DdeServer.h"
#include "shell/dde/QueryServer.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace ecr;

namespace {

const fs::path& Folder() {
    static const fs::path dir = [] {
        char tmpl[] = "/dev/shm/fuzz_query_macro.XXXXXX";
        if (!::mkdtemp(tmpl))
            __builtin_trap();
        fs::path d(tmpl);
        fs::create_directories(d / "Answers");
        std::ofstream(d / "AllPolls.DB") << "SQLite format 3";
        std::ofstream(d / "engine.cfg") << "[ALIASES]";
        std::error_code ec;
        fs::create_symlink(d / "AllPolls.DB", d / "Answers" / "link.txt", ec);
        return d / "Answers";
    }();
    return dir;
}

void Macro(const std::string& payload) {
    const std::vector<std::string> lines = dde::SplitLines(payload);
    const TQbMacro m = SplitQbMacro(lines.empty() ? std::string() : lines.front());
    try {
        const fs::path out = QbOutputPath(m.OutputFile, Folder());
        if (out.parent_path() != Folder())
            __builtin_trap();
        SaveAnswerFile(out, {m.Command, m.MachineId, m.Argument});
        std::error_code ec;
        if (out.filename() != "link.txt")
            fs::remove(out, ec);
    } catch (const ecr::Exception&) {
    }
    // Nothing outside the folder changed.
    std::ifstream db(Folder().parent_path() / "AllPolls.DB");
    std::string head;
    std::getline(db, head);
    if (head != "SQLite format 3")
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray buffer(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        while (std::optional<dde::Frame> frame = dde::TakeFrame(buffer)) {
            if (frame->kind == dde::FrameKind::Execute)
                Macro(frame->payload);
        }
    } catch (const dde::EDdeError&) {
    }
    // A whole input as one macro too (the frame header rarely survives mutation).
    Macro(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
