/*
 * Starts the launcher program as a separate process with the link as its one argument, and leaves
 * a detached thread to collect its exit. The return value covers only the start; the launcher's
 * exit status is read and dropped.
 */
#include "engine/platform/detail/LaunchLink.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/OpenUrl.h"
#include "engine/platform/PlatformLog.h"

extern char** environ;

namespace engine::detail {

bool LaunchLink(const std::string& url) {
    std::string program = OpenUrlCommand();

    // The launcher gets nothing of this process but the environment and the standard output and
    // error streams: stdin is /dev/null, every other descriptor is closed, signal handling is reset.
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    sigset_t none;
    sigset_t reset;
    sigemptyset(&none);
    sigemptyset(&reset);
    // Ignored signals stay ignored across exec unless they are reset here.
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&reset, sig);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &reset);
    // The mask and the default set take effect only with their flags; SETSID gives the launcher
    // its own session, away from the game's terminal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno.
    int err = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (err != 0) {
        PlatformLog::Write("OpenUrl: cannot start '" + program + "': " + std::strerror(err));
        return false;
    }
    // Waiting on the calling thread would block it until the launcher exits; never waiting would
    // leave a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

}  // namespace engine::detail
