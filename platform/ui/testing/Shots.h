#pragma once
#include <filesystem>
#include <string>

class QWidget;

namespace ecr::ui::test {

// Shows a form on the offscreen platform and lets it lay itself out; when the
// environment variable ECRPOLL_SHOTS names a folder, saves its image there as
// "<name>.png". Returns the file written, or an empty path.
std::filesystem::path ShowAndShoot(QWidget* form, const std::string& name);

} // namespace ecr::ui::test
