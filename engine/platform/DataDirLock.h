#pragma once
// One game per data folder: the first to start holds a lock on the folder for the rest of its
// run, so that a second one on the same folder can say that their saves overwrite each other.
//
// The lock is an advisory file lock on ".halvex-lock" in the folder, released by the system when
// the process ends (a killed game leaves nothing to clean up). Where the platform offers no file
// locks, or the folder cannot take the lock file (read-only, none at all), the lock is not
// taken and nothing is said: it only ever adds a warning, never stops a game.
#include <filesystem>

#include "engine/platform/Storage.h"

namespace engine::Storage {

// Takes the lock on `dir` (creating the folder when missing). Ok when this process holds it (a
// later call for the same folder is Ok too) or no lock can be had; EWOULDBLOCK with a message
// naming the folder when another process holds it.
FileStatus LockDataDir(const std::filesystem::path& dir);

}  // namespace engine::Storage
