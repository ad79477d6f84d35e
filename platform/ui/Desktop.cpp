/*
 * Keeps one process-wide opener and passes non-empty paths to it, answering false when none is
 * installed.
 */
#include "platform/ui/Desktop.h"

namespace ecr::ui {
namespace {

DesktopOpener& Opener() {
    // Constructed on first use, so installing works even during static initialisation.
    static DesktopOpener opener;
    return opener;
}

} // namespace

DesktopOpener SetDesktopOpener(DesktopOpener opener) {
    DesktopOpener old = std::move(Opener());
    Opener() = std::move(opener);
    return old;
}

bool OpenWithDesktop(const std::filesystem::path& path) {
    if (!Opener() || path.empty())
        return false;
    return Opener()(path);
}

bool Explore(const std::filesystem::path& folder) {
    return OpenWithDesktop(folder);
}

} // namespace ecr::ui
