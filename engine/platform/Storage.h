#pragma once
// The persistent data folder and the file operations every save goes through.
//
// Data folder, first match wins:
//   1. the override set by the executable's --data-dir,
//   2. $HALVEX_DATA_DIR,
//   3. $XDG_DATA_HOME/halvex (an empty or relative XDG_DATA_HOME is ignored, as XDG asks),
//   4. ~/.local/share/halvex.
// The folder is resolved on every call (nothing is cached) and created only by EnsureDataDir or a
// caller that writes into it.
//
// Every function may be called from any thread; SetDataDirOverride belongs to start-up.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The outcome of a file operation. A failure always carries a message naming the file and the
// operating system's reason, and the errno value (or EIO when there was none).
class [[nodiscard]] FileStatus {
public:
    static FileStatus Ok() { return FileStatus(); }
    static FileStatus Failure(int errorCode, std::string message);

    bool ok() const { return errorCode_ == 0; }
    explicit operator bool() const { return ok(); }
    int errorCode() const { return errorCode_; }
    const std::string& error() const { return message_; }

private:
    int errorCode_ = 0;
    std::string message_;
};

namespace Storage {

// Empty when there is no folder to use at all (no override, no HALVEX_DATA_DIR, no usable XDG
// variable and no home folder): callers refuse to save rather than write anywhere else.
std::filesystem::path DataDir();
// An empty path removes the override. A relative path is made absolute at once, so a later change
// of working folder does not move the data.
void SetDataDirOverride(const std::filesystem::path& dir);
// Creates the data folder and its parents when missing.
FileStatus EnsureDataDir();
FileStatus CreateFolder(const std::filesystem::path& dir);
// DataDir() / fileName.
std::filesystem::path DataPath(std::string_view fileName);

bool Exists(const std::filesystem::path& path);
// Reads the whole file into `bytes` (cleared first). A missing file fails with ENOENT. Only a
// regular file (or a link to one) is read: a FIFO, a device or a folder fails with EINVAL without
// blocking or reading. A file larger than `maxBytes` fails with EFBIG without being read.
FileStatus ReadFile(const std::filesystem::path& path, std::string& bytes, std::size_t maxBytes = 64u << 20);
// Replaces `path` with `bytes` so that a reader, a crash or a power cut sees either the old file or
// the new one, never a mix: the bytes go to a temporary file in the same folder, which is flushed
// to disk, renamed over `path`, and the folder is flushed too. On failure before the rename the
// old file is untouched and the temporary file is removed. An existing file's permissions are
// kept. The folder must exist.
//
// When `path` is a symbolic link the write goes through to the file it names (the link stays a
// link, and the target is replaced atomically in its own folder). Anything at `path` but a
// regular file or a link to one (a FIFO, a device, a folder, a link to nothing) is refused with
// EINVAL and left as it is.
//
// The temporary file is "." + name + ".tmp-" + process id + "-" + counter; a writer killed
// mid-write leaves it behind, and RemoveStaleTemporaries clears it at the next start.
FileStatus WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// What WriteFileAtomic would say of `path` before writing anything: Ok when it is absent, a
// regular file or a link to one. For checking a path given on the command line up front.
FileStatus CheckReplaceable(const std::filesystem::path& path);
// Removes the temporary files WriteFileAtomic left in `dir` for files named `fileName` when the
// process that made them is gone. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& dir, std::string_view fileName);
// Renames `path` to `path` + `suffix`, to keep a file that could not be used for inspection
// instead of deleting it. Earlier copies move on to `suffix` + ".1", ".2" ... and at most `keep`
// copies are kept (the oldest goes).
FileStatus RenameAside(const std::filesystem::path& path, std::string_view suffix = ".bad", int keep = 3);

}  // namespace Storage
}  // namespace engine
