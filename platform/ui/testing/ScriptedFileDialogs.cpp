/*
 * Stands in for the file choosers and the desktop during a test by installing its own handlers,
 * and puts the earlier ones back on destruction. Expect queues answers and Choose uses them up in
 * the order they were queued, reporting a mismatch as a test failure. Since each object restores
 * what it found, nested ones must be destroyed in reverse order of creation.
 */
#include "platform/ui/testing/ScriptedFileDialogs.h"

#include "platform/ui/Desktop.h"

#include <gtest/gtest.h>

namespace ecr::ui::test {
namespace {

const char* KindName(FileDialogKind kind) {
    switch (kind) {
    case FileDialogKind::Open:
        return "Open";
    case FileDialogKind::Save:
        return "Save";
    case FileDialogKind::Folder:
        return "Folder";
    }
    return "?";
}

} // namespace

ScriptedFileDialogs::ScriptedFileDialogs() {
    previous = SetFileDialogHandler(this);
}

ScriptedFileDialogs::~ScriptedFileDialogs() {
    SetFileDialogHandler(previous);
    for (const Step& step : expected)
        ADD_FAILURE() << "file dialog never shown: " << KindName(step.kind);
}

ScriptedFileDialogs& ScriptedFileDialogs::Expect(FileDialogKind kind,
                                                 std::optional<std::filesystem::path> answer) {
    expected.push_back({kind, std::move(answer)});
    return *this;
}

std::optional<std::filesystem::path> ScriptedFileDialogs::Choose(const FileDialogRequest& request) {
    seen.push_back(request);
    if (expected.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(request.kind) << " file dialog \"" << request.title << '"';
        return std::nullopt;
    }
    Step step = expected.front();
    expected.pop_front();
    // The step is used up even when the kind is wrong, and the caller gets the same answer as for
    // Cancel.
    if (step.kind != request.kind) {
        ADD_FAILURE() << "expected a " << KindName(step.kind) << " file dialog, got "
                      << KindName(request.kind) << " \"" << request.title << '"';
        return std::nullopt;
    }
    return step.answer;
}

RecordedDesktop::RecordedDesktop(bool answer) {
    previous = SetDesktopOpener([this, answer](const std::filesystem::path& path) {
        opened.push_back(path);
        return answer;
    });
}

RecordedDesktop::~RecordedDesktop() {
    SetDesktopOpener(std::move(previous));
}

} // namespace ecr::ui::test
