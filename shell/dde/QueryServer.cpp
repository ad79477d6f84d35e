#include "shell/dde/QueryServer.h"

#include "core/framework/Ecr.h"
#include "core/framework/Globals.h"
#include "platform/settings/StRegIni.h"
#include "core/framework/Machine.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/base/Paths.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"

#include <QDebug>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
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
    fs::path dir = folder.empty() ? GetAliasDirectory(GetDataAlias()) / "Answers" : fs::path(AnsiToUtf8(folder));
    std::error_code ec;
    if (!fs::exists(dir, ec))
        ::mkdir(dir.c_str(), 0700); // a failure shows when the answer is written
    return dir;
}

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
    return answers / path.filename();
}

namespace {

bool EndsWithNoCase(const std::string& name, const std::string& tail) {
    if (name.size() < tail.size())
        return false;
    return std::equal(tail.begin(), tail.end(), name.end() - long(tail.size()),
                      [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

// A file the program keeps that no answer may replace.
bool IsProtectedName(const std::string& name) {
    for (const char* tail : {".db", ".cfg", ".ini", ".mem", ".ecr"})
        if (EndsWithNoCase(name, tail))
            return true;
    for (const char* file : {"calendar.txt", "autosets.txt", "colors.txt", "history.txt"})
        if (name.size() == std::strlen(file) && EndsWithNoCase(name, file))
            return true;
    return false;
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

void SaveAnswerFile(const fs::path& path, const std::vector<std::string>& lines) {
    const std::string shown = "\"" + Utf8ToAnsi(path.string()) + "\"";
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == ".." || IsProtectedName(name))
        throw EQbOutputFile("Cannot create file " + shown + ": not an answer file");
    Fd dir;
    dir.fd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd < 0)
        throw EFCreateError("Cannot create file " + shown + ". " + std::strerror(errno));
    Fd file;
    // No link followed, no device or pipe waited on.
    file.fd = ::openat(dir.fd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (file.fd < 0) {
        if (errno == ELOOP)
            throw EQbOutputFile("Cannot create file " + shown + ": a symbolic link");
        throw EFCreateError("Cannot create file " + shown + ". " + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
        throw EQbOutputFile("Cannot create file " + shown + ": not an answer file");
    char head[16] = {};
    if (::pread(file.fd, head, sizeof head, 0) == ssize_t(sizeof head) && std::memcmp(head, "SQLite format 3", 16) == 0)
        throw EQbOutputFile("Cannot create file " + shown + ": a table file");
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    if (::ftruncate(file.fd, 0) != 0)
        throw EFCreateError("Cannot write file " + shown);
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(file.fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EFCreateError("Cannot write file " + shown);
        p += n;
        left -= size_t(n);
    }
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0)
        throw EFCreateError("Cannot write file " + shown);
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
