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
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The outcome of a file operation. A failure always carries a message naming the file and the
// operating system's reason, and the errno value (or EIO when there was none).
class FileStatus {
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
// Reads the whole file into `bytes` (cleared first). A missing file fails with ENOENT.
FileStatus ReadFile(const std::filesystem::path& path, std::string& bytes);
// Replaces `path` with `bytes` so that a reader, a crash or a power cut sees either the old file or
// the new one, never a mix: the bytes go to a temporary file in the same folder, which is flushed
// to disk, renamed over `path`, and the folder is flushed too. On failure before the rename the
// old file is untouched and the temporary file is removed. An existing file's permissions are
// kept. The folder must exist.
FileStatus WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// Renames `path` to `path` + `suffix` (replacing an earlier file of that name), to keep a file
// that could not be read for inspection instead of deleting it.
FileStatus RenameAside(const std::filesystem::path& path, std::string_view suffix = ".bad");

}  // namespace Storage
}  // namespace engine
