#pragma once
#include <filesystem>

namespace ecr {

// The database engine's folder: $ECRPOLL_ENGINE_DIR, else $XDG_CONFIG_HOME/ecrpoll
// (~/.config/ecrpoll). It holds the engine configuration "engine.cfg" and the
// settings files. Not created here.
std::filesystem::path EngineDir();
// Whether the engine folder exists (the settings file lives there when it does).
bool EngineDirExists();
// Full path of the engine configuration file.
std::filesystem::path EngineConfigPath();
// The folder of the running executable, and the executable itself.
std::filesystem::path ProgramDir();
std::filesystem::path ProgramPath();
// Private per-user folder for session work files and other transient files:
// $XDG_RUNTIME_DIR/ecrpoll, else a 0700 folder under the cache folder. Created on use.
std::filesystem::path RuntimeDir();

} // namespace ecr
