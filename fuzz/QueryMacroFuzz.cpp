// libFuzzer target: what a query-server client controls. The bytes are a stream
// of conversation frames (any kind, any length); each execute frame's first line
// is split into its fields and its output file resolved against the answer
// folder. A resolved answer file must lie directly in that folder, and writing
// it must never replace anything but an answer file there; the same name in the
// data folder is always refused, and nothing there changes.
#include "fuzz/TempFolder.h"
#include "platform/dde/DdeProtocol.h"
#include "platform/dde/DdeServer.h"
#include "shell/dde/QueryServer.h"

#include "core/framework/Globals.h"
#include "platform/base/Ansi.h"
#include "platform/db/Session.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace ecr;

namespace {

// The data folder (the data alias's, with the engine folder in it) holding a
// table, and its answer folder "Answers" holding a link to the table.
const fs::path& Data() {
    static const fs::path dir = [] {
        const fs::path tmpl = ecr::fuzz::TempFolder("fuzz_query_macro");
        fs::path d(tmpl);
        ::setenv("ECRPOLL_ENGINE_DIR", (d / "engine").c_str(), 1);
        fs::create_directories(d / "engine");
        fs::create_directories(d / "Answers");
        Session().AddStandardAlias(GetDataAlias(), d);
        std::ofstream(d / "AllPolls.DB") << "SQLite format 3";
        std::error_code ec;
        fs::create_symlink(d / "AllPolls.DB", d / "Answers" / "link.txt", ec);
        return d;
    }();
    return dir;
}

const fs::path& Folder() {
    static const fs::path dir = Data() / "Answers";
    return dir;
}

std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void Macro(const std::string& payload) {
    static const std::vector<std::string> dataFiles = Listing(Data());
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
    // The same name in the data folder itself is always refused.
    const std::string name = fs::path(AnsiToUtf8(m.OutputFile)).filename().string();
    if (!name.empty() && name.find('/') == std::string::npos) {
        bool refused = false;
        try {
            SaveAnswerFile(Data() / name, {m.Command});
        } catch (const EQbOutputFile&) {
            refused = true;
        } catch (const ecr::Exception&) {
            refused = name == "." || name == "..";
        }
        if (!refused)
            __builtin_trap(); // an answer written into the data folder
    }
    // Nothing outside the answer folder changed.
    std::ifstream db(Data() / "AllPolls.DB");
    std::string head;
    std::getline(db, head);
    if (head != "SQLite format 3" || Listing(Data()) != dataFiles)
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
