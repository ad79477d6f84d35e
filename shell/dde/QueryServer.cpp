#include "shell/dde/QueryServer.h"

#include "core/framework/Ecr.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/base/Paths.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/settings/StRegIni.h"
#include "platform/ui/Guard.h"

#include <QDebug>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace ecr {

namespace fs = std::filesystem;

namespace {

// A kind argument as a number; EConvertError when it is none. Values beyond
// the integer range stand for no kind.
int KindValue(const std::string& text) {
    const std::int64_t v = StrToInt64(text);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(v);
}

// The day number of a poll's "Poll Date" (days from 30 December 1899); 0 when
// the table of all polls does not hold the poll. The poll id is bound.
std::string PollDayNumber(const std::string& pollIdText) {
    const std::int64_t pollId = StrToInt64(pollIdText);
    if (pollId < std::numeric_limits<int>::min() || pollId > std::numeric_limits<int>::max())
        return "0"; // no such poll id
    if (!TableFileExists(GetAliasDirectory(GetDataAlias()), "AllPolls.DB"))
        return "0";
    TQuery q;
    q.SetDatabaseName(GetDataAlias());
    q.SetSQL("SELECT \"Poll Date\" FROM \"AllPolls.DB\" WHERE \"Poll Id\" = :PollId");
    q.ParamByName("PollId").SetAsInteger(static_cast<int>(pollId));
    q.Open();
    double days = 0;
    if (!q.Eof() && !q.FieldByName("Poll Date").IsNull())
        days = std::trunc(q.FieldByName("Poll Date").AsDateTime());
    q.Close();
    return std::to_string(static_cast<std::int64_t>(days));
}

std::vector<std::string> MachineListLines() {
    std::vector<std::string> lines;
    for (const std::string& id : MachineIds()) {
        std::unique_ptr<tMachine> machine = GetMachine(id);
        const tEcr* ecr = machine ? machine->FEcr() : nullptr;
        if (ecr)
            lines.push_back(id + "\t" + ecr->MfgName() + "\t" + ecr->ModelName() + "\t" + ecr->RomName());
        else
            lines.push_back(id + "\t\t\t");
    }
    return lines;
}

bool NeedsMachine(const std::string& command) {
    static const char* const commands[] = {"PLUList",   "UPCList",  "GroupList", "FnclList", "EmplList",
                                           "Available", "PollList", "Poll",      "PLUPrg",   "UPCPrg"};
    for (const char* c : commands)
        if (command == c)
            return true;
    return false;
}

// The answer of a command that needs the machine, from its register model.
void MachineAnswer(const TQbMacro& m, tEcr& ecr, std::vector<std::string>& list) {
    const std::string& c = m.Command;
    if (c == "PLUList")
        ecr.GetPLUList(list);
    else if (c == "UPCList")
        ecr.GetUPCList(list);
    else if (c == "GroupList")
        ecr.GetGroupList(list);
    else if (c == "FnclList")
        ecr.GetFnclList(list);
    else if (c == "EmplList")
        ecr.GetEmplList(list);
    else if (c == "PLUPrg")
        ecr.GetPLUPrgInfo(list);
    else if (c == "UPCPrg")
        ecr.GetUPCPrgInfo(list);
    else if (c == "Available")
        list = {ecr.AvailableRptClass(KindValue(m.Argument))};
    else if (c == "PollList")
        ecr.GetPollList(m.MachineId, KindValue(m.Argument), list);
    else if (c == "Poll") {
        const size_t tab = m.Argument.find('\t');
        const std::string pollId = m.Argument.substr(0, tab);
        const int kind = KindValue(tab == std::string::npos ? std::string() : m.Argument.substr(tab + 1));
        list.clear();
        if (kind == qkEmplTime && ecr.MfgName() == "Sharp")
            list.push_back(PollDayNumber(pollId));
        switch (kind) {
        case qkPLU:
            ecr.GetPLUPoll(list, pollId);
            break;
        case qkFncl:
            ecr.GetFnclPoll(list, pollId);
            break;
        case qkGroup:
            ecr.GetGroupPoll(list, pollId);
            break;
        case qkEmplTime:
            ecr.GetTKPoll(list, pollId);
            break;
        default:
            break;
        }
    }
}

std::function<void()>& openHook() {
    static std::function<void()> hook;
    return hook;
}

QPointer<TQueryServer>& theServer() {
    static QPointer<TQueryServer> server;
    return server;
}

} // namespace

TQbMacro SplitQbMacro(const std::string& firstLine) {
    TQbMacro m;
    std::string* fields[] = {&m.Command, &m.MachineId, &m.OutputFile};
    size_t from = 0;
    for (std::string* field : fields) {
        const size_t tab = firstLine.find('\t', from);
        if (tab == std::string::npos) {
            *field = firstLine.substr(from);
            return m;
        }
        *field = firstLine.substr(from, tab - from);
        from = tab + 1;
    }
    m.Argument = firstLine.substr(from);
    return m;
}

fs::path QbAnswerFolder() {
    const std::string folder = OpenSettings(kQbSettingsSection)->ReadString(kQbAnswerFolderKey, "");
    fs::path dir =
        folder.empty() ? GetAliasDirectory(GetDataAlias()) / "Answers" : fs::path(AnsiToUtf8(folder));
    std::error_code ec;
    if (!fs::exists(dir, ec))
        ::mkdir(dir.c_str(), 0700); // a failure shows when the answer is written
    return dir;
}

namespace {

struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    int release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

struct FileId {
    dev_t dev;
    ino_t ino;
    bool operator==(const FileId&) const = default;
};

// The program's own folders: the data folder and every other alias's folder,
// the engine folder, the settings file's folder and the run-time folder, as
// they are on disk (links followed); those that cannot be looked at are left out.
std::vector<FileId> ProgramFolderIds() {
    std::vector<fs::path> folders;
    const auto add = [&](const std::function<fs::path()>& folder) {
        try {
            folders.push_back(folder());
        } catch (const std::exception&) {
            // not defined: nothing of the program lives there
        }
    };
    add([] { return GetAliasDirectory(GetDataAlias()); });
    try {
        for (const std::string& alias : Session().GetAliasNames())
            add([&] { return Session().GetAliasPath(alias); });
    } catch (const std::exception&) {
    }
    add([] { return EngineDir(); });
    add([] { return SettingsFilePath(GetDataAlias()).parent_path(); });
    add([] { return RuntimeDir(); });
    std::vector<FileId> ids;
    for (const fs::path& folder : folders) {
        struct stat st {};
        if (!folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            ids.push_back({st.st_dev, st.st_ino});
    }
    return ids;
}

// The default answer folder "<data folder>/Answers" when it is a folder of its
// own (not a link to another one).
std::optional<FileId> DefaultAnswerFolderId() {
    try {
        const fs::path dir = GetAliasDirectory(GetDataAlias()) / "Answers";
        struct stat st {};
        if (::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return FileId{st.st_dev, st.st_ino};
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

bool OneOf(const FileId& id, const std::vector<FileId>& ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Whether the open folder `fd` is one of the program's folders or lies below
// one (other than the default answer folder itself). Decided on the folder that
// is open, walking up through "..", so no spelling or link of its path counts.
bool IsProgramFolder(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return true;
    const FileId self{st.st_dev, st.st_ino};
    const std::vector<FileId> program = ProgramFolderIds();
    if (OneOf(self, program))
        return true;
    if (DefaultAnswerFolderId() == self)
        return false;
    Fd up(::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    FileId below = self;
    while (up.fd >= 0 && ::fstat(up.fd, &st) == 0) {
        const FileId id{st.st_dev, st.st_ino};
        if (id == below)
            return false; // the root
        if (OneOf(id, program))
            return true;
        below = id;
        Fd next(::openat(up.fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        std::swap(up.fd, next.fd);
    }
    return true; // a folder whose place cannot be told is not taken
}

// Opens the answer folder `folder`; EQbOutputFile (naming `shown`) when it is one
// of the program's folders, EFCreateError when it cannot be opened.
int OpenAnswerFolder(const fs::path& folder, const std::string& shown) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0)
        throw EFCreateError("Cannot create file " + shown + ". " + std::strerror(errno));
    if (IsProgramFolder(dir.fd))
        throw EQbOutputFile("Cannot create file " + shown + ": the answer folder \"" +
                            Utf8ToAnsi(folder.string()) + "\" is one of the program's own folders");
    return dir.release();
}

} // namespace

fs::path QbOutputPath(const std::string& outputFile, const fs::path& folder) {
    const auto refuse = [&] { throw EQbOutputFile("Cannot create file \"" + outputFile + "\""); };
    if (outputFile.empty() || outputFile.find('\\') != std::string::npos)
        refuse();
    for (unsigned char c : outputFile)
        if (c < 0x20 || c == 0x7F)
            refuse();
    const fs::path path(AnsiToUtf8(outputFile));
    if (!path.is_absolute() || !path.has_filename())
        refuse();
    for (const fs::path& part : path.relative_path())
        if (part == "." || part == "..")
            refuse();
    // Directly in the answer folder (the same folder, however the two are spelt).
    std::error_code ec1, ec2;
    const fs::path dir = fs::canonical(path.parent_path(), ec1);
    const fs::path answers = fs::canonical(folder, ec2);
    if (ec1 || ec2 || dir != answers)
        throw EQbOutputFile("Cannot create file \"" + outputFile + "\": answers go only into \"" +
                            Utf8ToAnsi(folder.string()) + "\"");
    Fd checked(OpenAnswerFolder(answers, "\"" + outputFile + "\""));
    return answers / path.filename();
}

void SaveAnswerFile(const fs::path& path, const std::vector<std::string>& lines) {
    const std::string shown = "\"" + Utf8ToAnsi(path.string()) + "\"";
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..")
        throw EQbOutputFile("Cannot create file " + shown + ": not an answer file");
    Fd dir(OpenAnswerFolder(path.parent_path(), shown));
    // What the name holds now may only be replaced when it is a plain file of
    // one name that is no table: never a link, a folder, a device or a pipe.
    struct stat st {};
    if (::fstatat(dir.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode))
            throw EQbOutputFile("Cannot create file " + shown + ": a symbolic link");
        if (!S_ISREG(st.st_mode) || st.st_nlink != 1)
            throw EQbOutputFile("Cannot create file " + shown + ": not an answer file");
        Fd old(::openat(dir.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        char head[16] = {};
        if (old.fd >= 0 && ::pread(old.fd, head, sizeof head, 0) == ssize_t(sizeof head) &&
            std::memcmp(head, "SQLite format 3", 16) == 0)
            throw EQbOutputFile("Cannot create file " + shown + ": a table file");
    } else if (errno != ENOENT) {
        throw EFCreateError("Cannot create file " + shown + ". " + std::strerror(errno));
    }
    // The answer is a new file, written whole, then renamed over the name: no
    // file is ever truncated or written through.
    static unsigned counter = 0;
    std::string temp;
    Fd file;
    for (int attempt = 0; file.fd < 0; ++attempt) {
        temp = ".answer-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
        file.fd = ::openat(dir.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file.fd < 0 && (errno != EEXIST || attempt > 100))
            throw EFCreateError("Cannot create file " + shown + ". " + std::strerror(errno));
    }
    const auto fail = [&](const std::string& what) {
        ::unlinkat(dir.fd, temp.c_str(), 0);
        throw EFCreateError(what + shown);
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(file.fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("Cannot write file ");
        p += n;
        left -= size_t(n);
    }
    if (::close(file.release()) != 0)
        fail("Cannot write file ");
    if (::renameat(dir.fd, temp.c_str(), dir.fd, name.c_str()) != 0)
        fail("Cannot create file ");
}

void QbExecuteMacro(const std::vector<std::string>& macroLines) {
    const TQbMacro m = SplitQbMacro(macroLines.empty() ? std::string() : macroLines.front());
    const fs::path out = QbOutputPath(m.OutputFile, QbAnswerFolder());
    std::vector<std::string> list;
    SaveAnswerFile(out, list); // the file exists and is empty whatever follows

    if (m.Command == "MachineList") {
        SaveAnswerFile(out, MachineListLines());
        return;
    }
    if (!NeedsMachine(m.Command))
        return;
    std::unique_ptr<tMachine> machine = GetMachine(m.MachineId);
    if (!machine) {
        if (m.Command == "PollList")
            ShowMessage("Machine not found");
        return;
    }
    if (machine->FEcr()) {
        MachineAnswer(m, *machine->FEcr(), list);
    } else {
        tEcr none; // a machine without a model answers as the base model
        MachineAnswer(m, none, list);
    }
    SaveAnswerFile(out, list);
}

TQueryServer::TQueryServer(QObject* parent)
    : QObject(parent), ddeQBServer(new dde::TDdeServerConv(QueryServiceName(), kQbTopic, this)) {
    setObjectName(QStringLiteral("QueryServer"));
    ddeQBServerData.Lines = {""};
    ddeQBServerData.SetServerConv(ddeQBServer);
    ddeQBServer->OnOpen = [this] { ddeQBServerOpen(); };
    ddeQBServer->OnExecuteMacro = [this](const std::vector<std::string>& lines) {
        ddeQBServerExecuteMacro(lines);
    };
    ddeQBServer->OnError = [](std::exception_ptr e) { ui::HandleException(e); };
}

TQueryServer::~TQueryServer() {
    ddeQBServerData.SetServerConv(nullptr);
}

void TQueryServer::ddeQBServerOpen() {
    if (openHook()) {
        openHook()();
        return;
    }
    QObject* owner = parent();
    if (owner && owner->metaObject()->indexOfMethod("showMinimized()") >= 0)
        QMetaObject::invokeMethod(owner, "showMinimized", Qt::QueuedConnection);
}

void TQueryServer::ddeQBServerExecuteMacro(const std::vector<std::string>& lines) {
    QbExecuteMacro(lines);
}

std::string QueryServiceName() {
    const std::string stem = ProgramPath().stem().string();
    return stem.empty() ? std::string("ecrpoll") : stem;
}

bool StartQueryServer(QObject* parent) {
    if (theServer())
        return true;
    auto* server = new TQueryServer(parent);
    try {
        server->ddeQBServer->Open();
    } catch (const std::exception& e) {
        qWarning("Query server: %s", e.what());
        delete server;
        return false;
    }
    theServer() = server;
    return true;
}

void StopQueryServer() {
    delete theServer().data();
    theServer() = nullptr;
}

TQueryServer* QueryServer() {
    return theServer().data();
}

void SetQueryServerOpenHook(std::function<void()> hook) {
    openHook() = std::move(hook);
}

} // namespace ecr
