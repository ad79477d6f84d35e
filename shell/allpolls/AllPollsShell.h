#pragma once
#include <functional>
#include <map>
#include <string>

class QWidget;

namespace ecr {

// The shell's commands of this folder, by name, each taking the owner window:
// "DoReports" (the All Polls browser, modal) and "DoExports" (the
// inventory-update window).
using TAllPollsCommand = std::function<void(QWidget*)>;
const std::map<std::string, TAllPollsCommand>& AllPollsCommands();

// Start-up: installs the automatic export after a poll as the reports' hook.
void RegisterAllPollsShell();

} // namespace ecr
