#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ecr::ui {

// Help topics. The application names its help file ("ODhelp.hlp"); a name
// without a folder lies beside the program. Its pages are HTML files in the
// folder of the help file's name without extension ("ODhelp/"):
//   topic "Setup__Machines"      -> "Setup__Machines.html" (case ignored)
//   context 48                   -> "context_48.html"
//   empty topic or "Contents"    -> "index.html"
// A topic without a page opens "index.html"; with no page at all nothing
// opens. Pages open in the help viewer (the program's own help window, see
// HelpWindow.h), else through the desktop opener (Desktop.h).

void SetHelpFile(const std::filesystem::path& helpFile);
// Installs the viewer pages open in (an empty function: the desktop opener).
using THelpViewer = std::function<bool(const std::filesystem::path& page)>;
THelpViewer SetHelpViewer(THelpViewer viewer);
std::filesystem::path HelpFile();
// The folder of the HTML pages.
std::filesystem::path HelpFolder();

// The page a topic or context opens, when there is one.
std::optional<std::filesystem::path> HelpTopicPage(const std::string& topic);
std::optional<std::filesystem::path> HelpContextPage(int context);

// Opens the page of a topic keyword or of a numbered help context. False when
// no page was found or the desktop did not open it.
bool HelpJump(const std::string& topic);
bool HelpContext(int context);

} // namespace ecr::ui
