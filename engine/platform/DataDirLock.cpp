/*
 * Holds an exclusive flock on a file in the data folder through a descriptor kept in a
 * process-wide map, so the lock lasts as long as the process.
 */
#include "engine/platform/DataDirLock.h"

#include <cerrno>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine::Storage {

FileStatus LockDataDir(const std::filesystem::path& dir) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, int> held;  // kept open: closing would release the lock
    std::lock_guard<std::mutex> lock(mutex);
    std::error_code ec;
    const std::filesystem::path key = std::filesystem::weakly_canonical(dir, ec);
    // A folder already held must return here: flock on a second descriptor would conflict even
    // within this process and report another game.
    if (ec || held.count(key) || !CreateFolder(dir)) return FileStatus::Ok();
    const int fd = ::open((dir / ".halvex-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return FileStatus::Ok();
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        held[key] = fd;
        return FileStatus::Ok();
    }
    // Saved first because close may change errno.
    const int err = errno;
    ::close(fd);
    if (err != EWOULDBLOCK) return FileStatus::Ok();  // no locks here (ENOSYS, ENOLCK, EOPNOTSUPP...)
    return FileStatus::Failure(EWOULDBLOCK, "another game is using the data folder '" + dir.string() +
                                                "': its saves and this one's overwrite each other");
}

}  // namespace engine::Storage
