/*
 * These tests run Storage against the real filesystem: where the data folder resolves to, how
 * files are replaced atomically, what reads accept, and how bad or leftover files are put aside or
 * removed. Most of them work in a ScratchDir of their own and compare its listing as well as the
 * returned FileStatus, so a temporary file left behind counts as a failure. The data folder
 * override outlives the call that sets it, so tests that use it end by setting it back to "". The
 * working folder, the file-size limit and the signal handler belong to the whole process too, and
 * are put back within the test that changes them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <iterator>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PlatformTestSupport.h"
#include "engine/platform/Storage.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

TEST(Storage, DataDirFollowsOverrideThenEnvironmentThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> override, halvex, xdg, home;
        std::string expected;
    };
    // The rows go down the order of precedence, with lower-ranked sources left set so that a wrong
    // order would show. HALVEX_DATA_DIR is used as it stands, so "/h" stays "/h", while
    // XDG_DATA_HOME is a shared parent and gains a subfolder, so "/x" becomes "/x/halvex".
    const Case cases[] = {
        {"override wins", "/o", "/h", "/x", "/home/u", "/o"},
        {"HALVEX_DATA_DIR", std::nullopt, "/h", "/x", "/home/u", "/h"},
        {"XDG_DATA_HOME", std::nullopt, std::nullopt, "/x", "/home/u", "/x/halvex"},
        {"empty HALVEX_DATA_DIR is unset", std::nullopt, "", "/x", "/home/u", "/x/halvex"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, std::nullopt, "rel", "/home/u",
         "/home/u/.local/share/halvex"},
        {"home", std::nullopt, std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/halvex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case states all three variables, so the environment of whoever runs the tests
        // doesn't decide the result.
        ScopedEnv halvex("HALVEX_DATA_DIR", c.halvex);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // An empty override means none. It has to be set in each round, or "/o" from the first
        // case would win in all the later ones.
        Storage::SetDataDirOverride(c.override.value_or(""));
        EXPECT_EQ(Storage::DataDir(), fs::path(c.expected));
        EXPECT_EQ(Storage::DataPath("save.dat"), fs::path(c.expected) / "save.dat");
    }
    Storage::SetDataDirOverride("");
}

TEST(Storage, RelativeOverrideIsMadeAbsoluteAndEnsureDataDirCreatesIt) {
    ScratchDir scratch;
    fs::path before = fs::current_path();
    fs::current_path(scratch.path());
    Storage::SetDataDirOverride("nested/data");
    // Moving back before DataDir() is asked shows that the relative path was resolved when the
    // override was set. Resolved at lookup, it would land under the old working folder.
    fs::current_path(before);
    EXPECT_EQ(Storage::DataDir(), scratch.path() / "nested/data");
    EXPECT_TRUE(Storage::EnsureDataDir().ok());
    EXPECT_TRUE(fs::is_directory(scratch.path() / "nested/data"));
    Storage::SetDataDirOverride("");
}

TEST(Storage, WriteFileAtomicReplacesContentAndLeavesNoTemporaryFile) {
    ScratchDir scratch;
    fs::path file = scratch / "save.dat";
    ASSERT_TRUE(Storage::WriteFileAtomic(file, "first").ok());
    ::chmod(file.c_str(), 0640);
    std::string bytes(2048, '\0');
    // The cast wraps at 256, and since 7 is odd the values run through all 256 bytes, zeros and
    // newlines included. Code that treated the contents as a C string or as text would change
    // them.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    FileStatus status = Storage::WriteFileAtomic(file, bytes);
    ASSERT_TRUE(status.ok()) << status.error();

    std::string read;
    ASSERT_TRUE(Storage::ReadFile(file, read).ok());
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"save.dat"});
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file-type bits. A file written under a temporary name has a mode of its
    // own, so 0640 survives only if it is carried over to the replacement.
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the permissions of the replaced file are kept";
}

TEST(Storage, WriteFileAtomicIntoMissingFolderFailsWithTheOsReason) {
    ScratchDir scratch;
    FileStatus status = Storage::WriteFileAtomic(scratch / "missing/save.dat", "x");
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.errorCode(), ENOENT);
    EXPECT_NE(status.error().find("No such file or directory"), std::string::npos) << status.error();
    // The missing folder must not be created as a side effect.
    EXPECT_TRUE(scratch.Names().empty());
}

// A file-size limit makes the write itself fail halfway, as a full disk would.
TEST(Storage, FailedWriteKeepsTheOldFileAndRemovesTheTemporaryOne) {
    ScratchDir scratch;
    fs::path file = scratch / "save.dat";
    ASSERT_TRUE(Storage::WriteFileAtomic(file, "old contents").ok());

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return EFBIG, which is the
    // failure wanted here.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Starting from the saved limits keeps rlim_max as it was. Only the soft limit is lowered, and
    // that can be raised again without privileges.
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // 4096 bytes against a limit of 1024, so the data can't be written in full.
    FileStatus status = Storage::WriteFileAtomic(file, std::string(4096, 'n'));
    // The limit and handler go back before the checks, so neither a failure report nor a later
    // test runs under them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.errorCode(), EFBIG) << status.error();
    EXPECT_EQ(Slurp(file), "old contents");
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"save.dat"});
}

TEST(Storage, FailedRenameKeepsWhatWasThere) {
    ScratchDir scratch;
    // A file can't be renamed over a folder, so a folder with the target's name makes the
    // replacement fail. The test asks for some error text but not for a particular code.
    fs::create_directory(scratch / "save.dat");
    Spit(scratch / "save.dat" / "inside", "kept");
    FileStatus status = Storage::WriteFileAtomic(scratch / "save.dat", "new");
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.error().empty());
    EXPECT_EQ(Slurp(scratch / "save.dat" / "inside"), "kept");
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"save.dat"});
}

TEST(Storage, WriteIntoReadOnlyFolderFails) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ScratchDir scratch;
    fs::path file = scratch / "save.dat";
    ASSERT_TRUE(Storage::WriteFileAtomic(file, "old").ok());
    ::chmod(scratch.path().c_str(), 0500);
    // Mode 0500 lets the folder be entered and listed but takes no new entries, so there is
    // nowhere to put a temporary file, whatever the mode of save.dat itself.
    FileStatus status = Storage::WriteFileAtomic(file, "new");
    ::chmod(scratch.path().c_str(), 0700);
    EXPECT_EQ(status.errorCode(), EACCES);
    EXPECT_EQ(Slurp(file), "old");
}

TEST(Storage, ReadMissingFileReportsEnoent) {
    ScratchDir scratch;
    // Filled beforehand to show that a failed read empties the output instead of leaving old bytes
    // in it.
    std::string bytes = "stale";
    FileStatus status = Storage::ReadFile(scratch / "nothing", bytes);
    EXPECT_EQ(status.errorCode(), ENOENT);
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(Storage::Exists(scratch / "nothing"));
}

TEST(Storage, RenameAsideKeepsTheNewestCopiesNumbered) {
    ScratchDir scratch;
    // Each round pushes the older copies one number up. After three rounds .bad, .bad.1 and .bad.2
    // hold third, second and first; the fourth round shifts them again and "first" drops off the
    // end.
    for (const char* bytes : {"first", "second", "third", "fourth"}) {
        Spit(scratch / "prefs", bytes);
        ASSERT_TRUE(Storage::RenameAside(scratch / "prefs").ok());
    }
    EXPECT_FALSE(Storage::Exists(scratch / "prefs"));
    EXPECT_EQ(Slurp(scratch / "prefs.bad"), "fourth");
    EXPECT_EQ(Slurp(scratch / "prefs.bad.1"), "third");
    EXPECT_EQ(Slurp(scratch / "prefs.bad.2"), "second");
    EXPECT_FALSE(Storage::Exists(scratch / "prefs.bad.3"));
    // With prefs gone there is nothing to rename, and the failing call must not shift the existing
    // copies either.
    EXPECT_FALSE(Storage::RenameAside(scratch / "prefs").ok());
    EXPECT_EQ(Slurp(scratch / "prefs.bad"), "fourth");
}

TEST(Storage, ReadFileTakesOnlyRegularFilesUpToTheCap) {
    ScratchDir scratch;
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so a
    // reader that didn't look at the file type would hang here. The links show that the type of
    // the target counts.
    ASSERT_EQ(::mkfifo((scratch / "fifo").c_str(), 0600), 0);
    fs::create_directory(scratch / "folder");
    fs::create_symlink("/dev/zero", scratch / "zero");
    fs::create_symlink(scratch / "fifo", scratch / "to-fifo");
    for (const char* name : {"fifo", "folder", "zero", "to-fifo"}) {
        SCOPED_TRACE(name);
        std::string bytes;
        FileStatus status = Storage::ReadFile(scratch / name, bytes);  // returns at once, never blocks
        EXPECT_EQ(status.errorCode(), EINVAL);
        EXPECT_NE(status.error().find("not a file"), std::string::npos) << status.error();
        EXPECT_TRUE(bytes.empty());
    }
    // One byte over the cap of 1000 is refused, while a cap of 1001 takes the same file: the cap
    // is inclusive.
    Spit(scratch / "big", std::string(1001, 'x'));
    std::string bytes;
    FileStatus big = Storage::ReadFile(scratch / "big", bytes, 1000);
    EXPECT_EQ(big.errorCode(), EFBIG);
    EXPECT_NE(big.error().find("larger than 1000 bytes"), std::string::npos) << big.error();
    EXPECT_TRUE(bytes.empty());
    ASSERT_TRUE(Storage::ReadFile(scratch / "big", bytes, 1001).ok());
    EXPECT_EQ(bytes.size(), 1001u);
}

TEST(Storage, WriteGoesThroughALinkToItsTargetAndRefusesOtherLinks) {
    ScratchDir scratch;
    fs::create_directory(scratch / "real");
    Spit(scratch / "real/save", "old");
    fs::create_symlink(scratch / "real/save", scratch / "link");
    ASSERT_TRUE(Storage::WriteFileAtomic(scratch / "link", "new").ok());
    // A rename onto the link's own path would have turned it into a regular file and left the
    // target old.
    EXPECT_TRUE(fs::is_symlink(scratch / "link"));
    EXPECT_EQ(Slurp(scratch / "real/save"), "new");
    // Counts the entries beside the target, where a leftover temporary would make two.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch / "real"), fs::directory_iterator()), 1);

    fs::create_symlink("/dev/null", scratch / "null");
    fs::create_symlink(scratch / "nothing", scratch / "dangling");
    // One link leads to a device and the other to nothing. Both are refused and stay links, and
    // the dangling one doesn't get its target created.
    for (const char* name : {"null", "dangling"}) {
        SCOPED_TRACE(name);
        FileStatus status = Storage::WriteFileAtomic(scratch / name, "x");
        EXPECT_EQ(status.errorCode(), EINVAL);
        EXPECT_TRUE(fs::is_symlink(scratch / name));
    }
    EXPECT_FALSE(fs::exists(scratch / "nothing"));
}

TEST(Storage, StaleTemporariesOfGoneWritersAreRemoved) {
    ScratchDir scratch;
    pid_t gone = fork();
    // _exit leaves without running the exit handlers or flushing the buffers copied from the test
    // process.
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    int ignored = 0;
    // Until it is waited for, an ended child still holds its process id and would look alive.
    waitpid(gone, &ignored, 0);
    // Temporaries are named after the file, the writer's process id and a number. Only this one
    // has both the right file name and a writer that is gone; the others belong to a live process,
    // belong to another file, have no numeric id or are the saved file itself.
    const std::string dead = ".save.tmp-" + std::to_string(gone) + "-3";
    const std::string mine = ".save.tmp-" + std::to_string(getpid()) + "-0";
    const std::string other = ".other.tmp-" + std::to_string(gone) + "-0";
    for (const std::string& name : {dead, mine, other, std::string(".save.tmp-x-1"), std::string("save")})
        Spit(scratch / name, "partial");
    EXPECT_EQ(Storage::RemoveStaleTemporaries(scratch.path(), "save"), 1);
    EXPECT_FALSE(Storage::Exists(scratch / dead));
    for (const std::string& name : {mine, other, std::string(".save.tmp-x-1"), std::string("save")})
        EXPECT_TRUE(Storage::Exists(scratch / name)) << name;
}

}  // namespace
}  // namespace engine::test
