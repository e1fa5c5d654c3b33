/*
 * Finds the data folder and does the file work for saves with POSIX calls, reporting failures as
 * FileStatus. In WriteFileAtomic, WriteTarget resolves links, CreateTemporary opens a new file
 * beside the target, and the bytes are written, flushed and renamed into place before the folder
 * is flushed. RemoveStaleTemporaries later finds leftovers by the name pattern CreateTemporary
 * uses. The state shared between calls is the override folder, guarded by a mutex, and an atomic
 * counter for temporary names.
 */
#include "engine/platform/Storage.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

// ok() tests for code 0, so a failure passed in with 0 would read as success; it becomes EIO
// instead.
FileStatus FileStatus::Failure(int errorCode, std::string message) {
    FileStatus status;
    status.errorCode_ = errorCode != 0 ? errorCode : EIO;
    status.message_ = message.empty() ? "file operation failed" : std::move(message);
    return status;
}

namespace Storage {
namespace {

std::mutex overrideMutex;
fs::path overrideDir;

FileStatus OsFailure(const std::string& what, int err) {
    return FileStatus::Failure(err, what + ": " + std::strerror(err));
}

std::string Quoted(const fs::path& path) {
    std::string out(1, '\'');
    out += path.string();
    out += '\'';
    return out;
}

// A variable that is set but empty counts as unset.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// Falls back to the user's password entry when HOME gives nothing. The entry's strings live in the
// local buffer, so the folder is copied into the returned path before the buffer goes away.
fs::path HomeDir() {
    if (const char* home = NonEmptyEnv("HOME")) return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return found->pw_dir;
    }
    return {};
}

// write may accept fewer bytes than asked: if 4 of 10 are taken, the next call starts at offset 4
// with 6 left. A call interrupted by a signal is repeated; on other errors errno is left for the
// caller.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// For "save.dat" this gives ".save.dat.tmp-". Making and cleaning up temporaries both build on it,
// so they must keep sharing it.
std::string TempStem(const std::string& fileName) {
    std::string stem(1, '.');
    stem += fileName + ".tmp-";
    return stem;
}

// A name no other writer uses: the process id tells processes apart, the counter tells apart the
// writes of this process, and O_EXCL refuses any leftover of an earlier run.
int CreateTemporary(const fs::path& target, fs::path& tempPath) {
    static std::atomic<unsigned> counter{0};
    // The temporary sits in the target's own folder because rename cannot move a file between file
    // systems.
    const fs::path dir = target.parent_path();
    const std::string stem = TempStem(target.filename().string()) + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = dir / (stem + std::to_string(counter.fetch_add(1)));
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try. Any other error returns -1 with errno
        // still telling why.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Makes the rename itself durable. File systems that cannot sync a folder say so with EINVAL.
int SyncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // The error is picked up before close, which may change errno.
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err == EINVAL ? 0 : err;
}

}  // namespace

fs::path DataDir() {
    {
        // The lock covers only the copy of the override; the environment is looked up after it is
        // released.
        std::lock_guard lock(overrideMutex);
        if (!overrideDir.empty()) return overrideDir;
    }
    if (const char* dir = NonEmptyEnv("HALVEX_DATA_DIR")) return fs::path(dir);
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return fs::path(xdg) / "halvex";
    }
    fs::path home = HomeDir();
    if (home.empty()) return {};
    return home / ".local" / "share" / "halvex";
}

void SetDataDirOverride(const fs::path& dir) {
    std::error_code ec;
    // An empty path bypasses fs::absolute so that it stays empty and clears the override. If the
    // conversion fails, the path is kept as given.
    fs::path absolute = dir.empty() ? fs::path() : fs::absolute(dir, ec);
    std::lock_guard lock(overrideMutex);
    overrideDir = ec ? dir : absolute;
}

FileStatus CreateFolder(const fs::path& dir) {
    // DataDir returns an empty path when it finds no folder, and this turns that into a readable
    // error.
    if (dir.empty()) {
        return FileStatus::Failure(ENOENT, "no data folder: neither HALVEX_DATA_DIR nor HOME is set");
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return FileStatus::Failure(ec.value(), "cannot create folder " + Quoted(dir) + ": " + ec.message());
    return FileStatus::Ok();
}

FileStatus EnsureDataDir() { return CreateFolder(DataDir()); }

fs::path DataPath(std::string_view fileName) { return DataDir() / fs::path(fileName); }

bool Exists(const fs::path& path) {
    // The error_code overload keeps a failed lookup from throwing.
    std::error_code ec;
    return fs::exists(path, ec);
}

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

FileStatus ReadFile(const fs::path& path, std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    // Non-blocking, so that opening a FIFO without a writer returns at once; never a controlling
    // terminal.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return OsFailure("cannot open " + Quoted(path), errno);
    // The check is made on the open descriptor, not the path, so the file examined is the one that
    // is read.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return OsFailure("cannot read " + Quoted(path), err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileStatus::Failure(EINVAL,
                                   "cannot read " + Quoted(path) + ": it is " + KindOf(st.st_mode) + ", not a file");
    }
    auto tooLarge = [&] {
        ::close(fd);
        bytes.clear();
        return FileStatus::Failure(
            EFBIG, "cannot read " + Quoted(path) + ": larger than " + std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    // Reads to the end of the file instead of trusting the size seen earlier. `bytes` never grows
    // past `maxBytes`, so the subtraction below cannot wrap: with a limit of 100 and 90 held, a
    // read of 11 is refused.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            bytes.clear();
            return OsFailure("cannot read " + Quoted(path), err);
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (static_cast<size_t>(n) > maxBytes - bytes.size()) return tooLarge();
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return FileStatus::Ok();
}

namespace {

// Where a write to `path` lands: `path` itself, or the file its chain of links ends at.
FileStatus WriteTarget(const fs::path& path, fs::path& target) {
    // "save.dat" becomes "./save.dat", so the parent folder is not empty when the temporary is
    // created and the folder is flushed.
    target = path.has_parent_path() ? path : fs::path(".") / path;
    struct stat st {};
    // lstat looks at a link itself instead of following it. A failed lookup passes as Ok, as the
    // file may not exist yet; a missing folder shows up when the temporary is created.
    if (::lstat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return FileStatus::Ok();
    // A rename would put a file where a device, a FIFO or a folder was.
    if (!S_ISLNK(st.st_mode))
        return FileStatus::Failure(EINVAL,
                                   "cannot write " + Quoted(path) + ": it is " + KindOf(st.st_mode) + ", not a file");
    std::error_code ec;
    // canonical follows the whole chain and needs its end to exist, so a dangling link fails here.
    fs::path resolved = fs::canonical(target, ec);
    if (ec)
        return FileStatus::Failure(
            EINVAL, "cannot write " + Quoted(path) + ": it is a link to nothing usable (" + ec.message() + ")");
    if (::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return FileStatus::Failure(
            EINVAL, "cannot write " + Quoted(path) + ": it is a link to " + KindOf(st.st_mode) + ", not a file");
    }
    // Renaming over the original path would replace the link itself, so the write goes to the file
    // it leads to.
    target = resolved;
    return FileStatus::Ok();
}

}  // namespace

FileStatus CheckReplaceable(const fs::path& path) {
    fs::path target;
    return WriteTarget(path, target);
}

FileStatus WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    if (!path.has_filename()) return FileStatus::Failure(EINVAL, "cannot write " + Quoted(path) + ": not a file name");
    fs::path target;
    if (FileStatus through = WriteTarget(path, target); !through) return through;

    fs::path tempPath;
    int fd = CreateTemporary(target, tempPath);
    if (fd < 0) return OsFailure("cannot create a temporary file for " + Quoted(path), errno);

    // `err` is passed in because close and unlink may change errno. The old file has not been
    // touched at any point where this is called.
    auto fail = [&](const std::string& what, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(tempPath.c_str());
        return OsFailure(what, err);
    };

    // An existing file hands its mode to the replacement; a new one keeps what open gave it, 0666
    // less the umask.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // A failure here only loses the permission bits, never data.
        (void)::fchmod(fd, old.st_mode & 07777);
    }
    if (!WriteAll(fd, bytes)) return fail("cannot write " + Quoted(path), errno);
    // The contents must be on disk before the rename, or a power cut could leave the new name on
    // incomplete data.
    if (::fsync(fd) != 0) return fail("cannot flush " + Quoted(path), errno);
    int closed = ::close(fd);
    // Keeps `fail` from closing the descriptor twice; by then another thread may have been given
    // the same number.
    fd = -1;
    if (closed != 0) return fail("cannot write " + Quoted(path), errno);
    if (::rename(tempPath.c_str(), target.c_str()) != 0) return fail("cannot replace " + Quoted(path), errno);

    // The new file is already in place and no temporary is left, so this reports the error without
    // going through `fail`.
    if (int err = SyncFolder(target.parent_path()); err != 0) {
        return OsFailure(Quoted(path) + " was replaced but its folder could not be flushed", err);
    }
    return FileStatus::Ok();
}

int RemoveStaleTemporaries(const fs::path& dir, std::string_view fileName) {
    const std::string stem = TempStem(std::string(fileName));
    DIR* folder = ::opendir(dir.c_str());
    if (folder == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        std::string_view name(entry->d_name);
        // For ".save.dat.tmp-4321-7" the rest after the stem is "4321-7", the dash is at 4 and the
        // process id is 4321.
        if (name.substr(0, stem.size()) != stem) continue;
        std::string_view rest = name.substr(stem.size());
        size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string_view::npos) continue;
        pid_t pid = 0;
        bool digits = true;
        for (char c : rest.substr(0, dash)) {
            digits = digits && c >= '0' && c <= '9' && pid < 10'000'000;
            pid = pid * 10 + (c - '0');
        }
        if (!digits) continue;
        // A live writer's file is about to be renamed: leave it (a process id reused by another
        // program leaves a file until the next start).
        if (pid == getpid() || (::kill(pid, 0) == 0 || errno == EPERM)) continue;
        // Reached when signal 0, which only tests whether a process exists, found none. EPERM
        // counts as alive above, since the process exists under another user.
        if (::unlinkat(::dirfd(folder), entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(folder);
    return removed;
}

FileStatus RenameAside(const fs::path& path, std::string_view suffix, int keep) {
    // With ".bad", copy(0) ends in ".bad", copy(1) in ".bad.1" and copy(2) in ".bad.2".
    auto copy = [&](int n) {
        fs::path p = path;
        p += std::string(suffix);
        if (n > 0) {
            p += ".";
            p += std::to_string(n);
        }
        return p;
    };
    // Checked first so that a missing file does not cost an older copy its place.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return OsFailure("cannot rename " + Quoted(path), errno);
    // The oldest copy goes; the others move one place on, so the newest is always `suffix`.
    if (keep < 1) keep = 1;
    (void)::unlink(copy(keep - 1).c_str());
    // With `keep` at 3, ".bad.1" moves to ".bad.2" and then ".bad" to ".bad.1". Going from the
    // oldest down keeps a copy from being overwritten before it has moved. Errors are ignored
    // because earlier copies often do not exist.
    for (int n = keep - 2; n >= 0; --n) (void)::rename(copy(n).c_str(), copy(n + 1).c_str());
    if (::rename(path.c_str(), copy(0).c_str()) != 0) {
        return OsFailure("cannot rename " + Quoted(path) + " to " + Quoted(copy(0)), errno);
    }
    return FileStatus::Ok();
}

}  // namespace Storage
}  // namespace engine
