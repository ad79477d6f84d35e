#pragma once
#include "platform/base/FileErrors.h"
#include "platform/dde/DdeServer.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ecr {

// The main form's query server: an outside program opens a conversation with
// the service named after the program's file, topic "ddeQBServer", and sends
// execute macros naming a query, a machine, an output file and an argument; the
// answer is written to the output file, one item a line.

constexpr const char* kQbTopic = "ddeQBServer";
constexpr const char* kQbItem = "ddeQBServerData";

// The fields of a macro's first line, split at its first three TABs (the
// argument is everything after the third); missing fields are empty.
struct TQbMacro {
    std::string Command;
    std::string MachineId;
    std::string OutputFile;
    std::string Argument;
};
TQbMacro SplitQbMacro(const std::string& firstLine);

// The one folder answers go into: the setting "Answer Folder" of section
// "QueryServer", by default the folder "Answers" in the data folder. Created
// (for the user alone) when missing. It may not be, or lie below, one of the
// program's own folders (the data folder or another alias's, the engine folder,
// the settings file's folder, the run-time folder), however it is reached; the
// default "Answers" is allowed below the data folder while it is a folder of its
// own, not a link.
constexpr const char* kQbSettingsSection = "QueryServer";
constexpr const char* kQbAnswerFolderKey = "Answer Folder";
std::filesystem::path QbAnswerFolder();

// An output file name a macro may use: a full path (Windows-1252 text) with a
// file name, no "." or ".." component, no backslash and no control character,
// whose folder is the answer folder `folder`, itself none of the program's own
// folders. Anything else raises EQbOutputFile, before any file is touched.
ECR_DECLARE_EXCEPTION(EQbOutputFile, EFCreateError);
std::filesystem::path QbOutputPath(const std::string& outputFile, const std::filesystem::path& folder);

// Writes the lines, each ended by CR LF (no lines: an empty file), as a new file
// (for the user alone): a temporary file made in the answer folder, written
// whole and renamed over the name, so nothing is ever truncated or written
// through. EQbOutputFile when the folder is one of the program's own, or the
// name holds a symbolic link, anything but a plain file of one name, or a table
// file; EFCreateError when it cannot be written.
void SaveAnswerFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Carries out one execute macro (its lines; only the first counts). Exceptions
// (a kind or poll id that is no number, an output file that cannot be written,
// database errors) pass to the caller; the output file is then empty.
void QbExecuteMacro(const std::vector<std::string>& macroLines);

// The server's components: the conversation `ddeQBServer` and its item
// `ddeQBServerData` (one empty line; the answers do not travel through it).
class TQueryServer : public QObject {
    Q_OBJECT
public:
    explicit TQueryServer(QObject* parent = nullptr);
    ~TQueryServer() override;

    dde::TDdeServerConv* ddeQBServer;
    dde::TDdeServerItem ddeQBServerData{kQbItem};

private:
    void ddeQBServerOpen();
    void ddeQBServerExecuteMacro(const std::vector<std::string>& lines);
};

// The service name: the program's file name without its extension.
std::string QueryServiceName();

// Starts the one query server, owned by `parent` (the main form). False, with a
// warning in the log, when the service is already served by another program.
bool StartQueryServer(QObject* parent);
// Stops and frees it; nothing when none runs.
void StopQueryServer();
// The running server, or null.
TQueryServer* QueryServer();

// What opening a conversation does; by default the server's parent is
// minimised (its showMinimized slot) when it has one. An empty function restores that.
void SetQueryServerOpenHook(std::function<void()> hook);

} // namespace ecr
