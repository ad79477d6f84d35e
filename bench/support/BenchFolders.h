#pragma once
// The folders a benchmark runs in, apart from the user's own.

#include <filesystem>

namespace ecr::bench {

// Makes the temporary home, XDG and engine folders below `base` and points the
// environment at them, with Qt on its offscreen platform; call before Qt starts.
void PointFoldersInto(const std::filesystem::path& base);

} // namespace ecr::bench
