#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace ecr::ui {

// File and folder choosers of the whole system. Logic and forms call these
// functions; platform/ui installs the handler that shows Qt's dialogs, and
// tests install a script (platform/ui/testing) that sees each request and
// gives each answer.

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;                // Windows-1252
    std::filesystem::path initialDir; // empty: the current folder
    std::string fileName;             // proposed name (Windows-1252)
    // "Text files (*.txt)|*.txt|All files (*.*)|*.*": pairs of description and
    // patterns (patterns separated by ';'), all separated by '|'.
    std::string filter;
    int filterIndex = 1;         // 1-based choice among the filter's pairs
    std::string defaultExt;      // added to a typed name without extension ("txt")
    bool overwritePrompt = true; // Save: confirm replacing an existing file
    bool mustExist = true;       // Open: the file must exist
};

class FileDialogHandler {
public:
    virtual ~FileDialogHandler() = default;
    // The chosen file or folder; nullopt when the operator cancels.
    virtual std::optional<std::filesystem::path> Choose(const FileDialogRequest& request) = 0;
};

// Installs a handler (nullptr: the default, which cancels every request, as
// there is no one to ask). Returns the previous one (nullptr for the default).
FileDialogHandler* SetFileDialogHandler(FileDialogHandler* handler);
FileDialogHandler* CurrentFileDialogHandler();

std::optional<std::filesystem::path> ChooseFile(const FileDialogRequest& request);
std::optional<std::filesystem::path> OpenFileName(const std::string& title, const std::string& filter,
                                                  const std::filesystem::path& initialDir = {});
std::optional<std::filesystem::path> SaveFileName(const std::string& title, const std::string& filter,
                                                  const std::string& fileName = {},
                                                  const std::filesystem::path& initialDir = {},
                                                  const std::string& defaultExt = {});
std::optional<std::filesystem::path> ChooseFolder(const std::string& title,
                                                  const std::filesystem::path& initialDir = {});

// A typed name with no extension gets ".defaultExt" (nothing when defaultExt
// is empty), as the chooser does before answering.
std::filesystem::path WithDefaultExt(const std::filesystem::path& chosen, const std::string& defaultExt);

} // namespace ecr::ui
