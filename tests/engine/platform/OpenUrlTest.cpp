/*
 * Checks which links may be opened, which launcher is chosen, and how a link reaches it. A small
 * shell script stands in for the real launcher and records its arguments in a scratch folder, so
 * tests can see what was started, or that nothing was. The launcher command is shared by the whole
 * process, so each test that sets it clears it again at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <sys/stat.h>

#include "PlatformTestSupport.h"
#include "engine/platform/OpenUrl.h"

namespace engine::test {
namespace {

using namespace std::chrono_literals;

TEST(OpenUrl, OnlyHttpHttpsAndMarketLinksWithoutWhitespaceAreOpenable) {
    struct Case {
        std::string url;
        bool openable;
    };
    // Schemes match in any letter case but need `://` and something after it. Shell characters are
    // allowed because no shell sees the link. Non-ASCII text is refused raw and accepted when
    // percent-encoded.
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/a?b=c&d=e#f", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.halvex.game", true},
        {"MaRkEt://details?id=x", true},
        {"https://example.com/$(touch${IFS}x);`id`|&'\"", true},
        {"", false},
        {"example.com", false},
        {"://example.com", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"intent://details#Intent;end", false},
        {"httpx://example.com", false},
        {"http:example.com", false},
        {"market:details?id=x", false},
        {"http://", false},
        {"http ://example.com", false},
        {" https://example.com", false},
        {"https://example.com ", false},
        {"https://exa mple.com", false},
        {"https://example.com/\tx", false},
        {"https://example.com/\nx", false},
        {"https://example.com/\x7f", false},
        {"https://example.com/\u00fc", false},
        {"https://example.com/a\u00a0b", false},
        {"https://example.com/%C3%BC", true},
        {std::string("https://example.com/\0x", 22), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string reason;
        EXPECT_EQ(IsOpenableUrl(c.url, &reason), c.openable) << reason;
        // A reason is given exactly when the link is refused.
        EXPECT_EQ(reason.empty(), c.openable);
    }
}

// A launcher that writes its argument count and arguments, one a line, to `record`.
std::filesystem::path RecordingLauncher(const ScratchDir& scratch, const std::filesystem::path& record) {
    std::filesystem::path script = scratch / "launcher.sh";
    // printf repeats its format for each argument, so one link gives "1", a newline, the link and
    // a newline. Writing to a `.part` file and renaming it means the record appears complete or
    // not at all.
    Spit(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.string() + ".part'\nmv '" + record.string() +
                     ".part' '" + record.string() + "'\n");
    ::chmod(script.c_str(), 0755);
    return script;
}

// The launcher runs on its own after OpenUrl returns, so its record is awaited for up to 10 s. The
// fallback text makes a failed comparison explain itself.
std::string WaitForFile(const std::filesystem::path& path) {
    for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
        if (std::filesystem::exists(path)) return Slurp(path);
        std::this_thread::sleep_for(5ms);
    }
    return "<launcher never ran>";
}

TEST(OpenUrl, LauncherGetsTheLinkAsItsOnlyArgumentWithoutAShell) {
    ScratchDir scratch;
    std::filesystem::path record = scratch / "argv.txt";
    SetOpenUrlCommand(RecordingLauncher(scratch, record));
    // If a shell parsed this link, the substitution would run touch and create `pwned`. `${IFS}`
    // supplies the space that the link itself may not contain.
    const std::string url = "https://example.com/?q=$(touch${IFS}" + (scratch / "pwned").string() + ")&x=`id`;y";
    EXPECT_TRUE(OpenUrl(url));
    EXPECT_EQ(WaitForFile(record), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(scratch / "pwned"));
    SetOpenUrlCommand("");
}

TEST(OpenUrl, LauncherComesFromTheSetterThenTheEnvironmentThenXdgOpen) {
    ScopedEnv env("HALVEX_OPEN_URL_COMMAND", "/from/env");
    SetOpenUrlCommand("");
    EXPECT_EQ(OpenUrlCommand(), "/from/env");
    SetOpenUrlCommand("/from/setter");
    EXPECT_EQ(OpenUrlCommand(), "/from/setter");
    SetOpenUrlCommand("");
    // This guard remembers "/from/env" and is destroyed first; `env` then restores the value from
    // before the test.
    ScopedEnv unset("HALVEX_OPEN_URL_COMMAND", std::nullopt);
    EXPECT_EQ(OpenUrlCommand(), "xdg-open");
}

TEST(OpenUrl, RefusedLinkIsLoggedAndStartsNothing) {
    ScratchDir scratch;
    std::filesystem::path record = scratch / "argv.txt";
    SetOpenUrlCommand(RecordingLauncher(scratch, record));
    LogCapture log;
    EXPECT_FALSE(OpenUrl("file:///etc/passwd\n"));
    ASSERT_EQ(log.lines.size(), 1u);
    // The link would fail on its scheme too, but the character check is the one reported. The
    // newline is shown as \x0A, which keeps the message on one line.
    EXPECT_EQ(
        log.lines[0],
        "OpenUrl: refused \"file:///etc/passwd\\x0A\": it contains whitespace, a control character or non-ASCII text");
    // Gives a launcher started by mistake time to leave its record; checking at once could miss
    // it.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(std::filesystem::exists(record));
    SetOpenUrlCommand("");
}

TEST(OpenUrl, MissingLauncherIsReportedAsNotStarted) {
    SetOpenUrlCommand("halvex-no-such-launcher");
    LogCapture log;
    // A launcher that cannot be found has to be noticed before OpenUrl returns, not later in the
    // background.
    EXPECT_FALSE(OpenUrl("https://example.com"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot start 'halvex-no-such-launcher'"), std::string::npos) << log.lines[0];
    SetOpenUrlCommand("");
}

}  // namespace
}  // namespace engine::test
