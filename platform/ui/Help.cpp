/*
 * Finds the HTML page for a help topic or context number and opens it. The help file setting gives
 * the folder, the lookup tries the page's own name and then the index, and the page found goes to
 * the installed viewer or the desktop.
 */
#include "platform/ui/Help.h"

#include "platform/base/Ansi.h"
#include "platform/base/Paths.h"
#include "platform/ui/Desktop.h"

#include <system_error>

namespace ecr::ui {
namespace {

std::filesystem::path& HelpFileSetting() {
    static std::filesystem::path file = "ODhelp.hlp";
    return file;
}

// A file of the help folder by name, matched without regard to case.
std::optional<std::filesystem::path> FindPage(const std::string& name) {
    const std::filesystem::path folder = HelpFolder();
    std::error_code ec;
    const std::filesystem::path exact = folder / name;
    // The exact name is tried first; the scan below serves file systems that tell upper from lower
    // case. The error codes make a missing folder mean "no page" instead of an exception.
    if (std::filesystem::is_regular_file(exact, ec))
        return exact;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && SameText(it->path().filename().string(), name))
            return it->path();
    }
    return std::nullopt;
}

THelpViewer& Viewer() {
    static THelpViewer viewer;
    return viewer;
}

bool OpenPage(const std::filesystem::path& page) {
    // An installed viewer has the last word: when it answers false, the desktop is not tried.
    return Viewer() ? Viewer()(page) : OpenWithDesktop(page);
}

std::optional<std::filesystem::path> PageOrContents(const std::string& name) {
    if (auto page = FindPage(name))
        return page;
    return FindPage("index.html");
}

} // namespace

void SetHelpFile(const std::filesystem::path& helpFile) {
    HelpFileSetting() = helpFile;
}

std::filesystem::path HelpFile() {
    const std::filesystem::path& file = HelpFileSetting();
    // Only a bare name is placed beside the program. One with a folder, such as "docs/x.hlp",
    // stays as given.
    if (file.empty() || file.is_absolute() || file.has_parent_path())
        return file;
    return ProgramDir() / file;
}

std::filesystem::path HelpFolder() {
    std::filesystem::path file = HelpFile();
    return file.parent_path() / file.stem();
}

std::optional<std::filesystem::path> HelpTopicPage(const std::string& topic) {
    if (topic.empty() || SameText(topic, "Contents"))
        return FindPage("index.html");
    // A topic names a page, never a path.
    if (topic.find_first_of("/\\") != std::string::npos || topic == "." || topic == "..")
        return FindPage("index.html");
    return PageOrContents(topic + ".html");
}

std::optional<std::filesystem::path> HelpContextPage(int context) {
    if (context == 0)
        return FindPage("index.html");
    return PageOrContents("context_" + std::to_string(context) + ".html");
}

THelpViewer SetHelpViewer(THelpViewer viewer) {
    // After the swap the parameter holds the previous viewer, which is returned.
    std::swap(Viewer(), viewer);
    return viewer;
}

bool HelpJump(const std::string& topic) {
    auto page = HelpTopicPage(topic);
    return page && OpenPage(*page);
}

bool HelpContext(int context) {
    auto page = HelpContextPage(context);
    return page && OpenPage(*page);
}

} // namespace ecr::ui
