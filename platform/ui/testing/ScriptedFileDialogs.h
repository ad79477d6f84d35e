#pragma once
#include "platform/ui/Desktop.h"
#include "platform/ui/FileDialogs.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

namespace ecr::ui::test {

// Scripts the file and folder choosers for one test: each expected request
// names its kind and the answer (a path, or nullopt for Cancel). A request
// that was not scripted, or of another kind, fails the test at once; requests
// left unanswered at the end fail it too. Installed for the object's lifetime.
class ScriptedFileDialogs : public FileDialogHandler {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;

    ScriptedFileDialogs& Expect(FileDialogKind kind, std::optional<std::filesystem::path> answer);

    std::optional<std::filesystem::path> Choose(const FileDialogRequest& request) override;

    const std::vector<FileDialogRequest>& Seen() const { return seen; }
    bool AllAnswered() const { return expected.empty(); }

private:
    struct Step {
        FileDialogKind kind;
        std::optional<std::filesystem::path> answer;
    };
    std::deque<Step> expected;
    std::vector<FileDialogRequest> seen;
    FileDialogHandler* previous = nullptr;
};

// Records what is handed to the desktop (help pages, explored folders) instead
// of opening it. Installed for the object's lifetime.
class RecordedDesktop {
public:
    explicit RecordedDesktop(bool answer = true);
    ~RecordedDesktop();
    const std::vector<std::filesystem::path>& Opened() const { return opened; }

private:
    std::vector<std::filesystem::path> opened;
    DesktopOpener previous;
};

} // namespace ecr::ui::test
