/*
 * Checks a link against a short list of schemes before handing it to the launcher, and logs a
 * refusal with its reason. The launcher's name is looked up at each launch, so a change through
 * SetOpenUrlCommand applies to the next link.
 */
#include "engine/platform/OpenUrl.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/platform/detail/LaunchLink.h"
#include "engine/platform/PlatformLog.h"

namespace engine {
namespace {

// Guards commandOverride, which one thread may set while another launches a link.
std::mutex commandMutex;
std::string commandOverride;

// Lower case, as IsOpenableUrl lowers the scheme before comparing.
constexpr std::array<std::string_view, 3> kSchemes = {"http", "https", "market"};

// The link as a log can show it: control and non-ASCII bytes as \xNN.
std::string Printable(std::string_view text) {
    std::string out;
    // Unsigned, so bytes from 0x80 up compare as large values rather than negative ones; a newline
    // comes out as \x0A.
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool Refuse(std::string* reason, const char* why) {
    if (reason != nullptr) *reason = why;
    return false;
}

bool IsSchemeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

}  // namespace

bool IsOpenableUrl(std::string_view url, std::string* reason) {
    // Links are plain ASCII (anything else percent-encoded), which also keeps out every kind of
    // Unicode space and direction mark.
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7f) return Refuse(reason, "contains whitespace, a control character or non-ASCII text");
    }
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return Refuse(reason, "has no scheme");
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        if (!IsSchemeChar(c)) return Refuse(reason, "has no scheme");
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    bool allowed = false;
    for (std::string_view known : kSchemes) allowed = allowed || scheme == known;
    if (!allowed) return Refuse(reason, "is not an http, https or market link");
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//" || rest.size() == 2) return Refuse(reason, "has nothing after the scheme");
    return true;
}

void SetOpenUrlCommand(std::string program) {
    std::lock_guard lock(commandMutex);
    commandOverride = std::move(program);
}

std::string OpenUrlCommand() {
    {
        std::lock_guard lock(commandMutex);
        if (!commandOverride.empty()) return commandOverride;
    }
    const char* env = std::getenv("HALVEX_OPEN_URL_COMMAND");
    // An empty variable counts as unset.
    return env != nullptr && env[0] != '\0' ? env : "xdg-open";
}

bool OpenUrl(const std::string& url) {
    std::string reason;
    if (!IsOpenableUrl(url, &reason)) {
        // Printable keeps a refused link that holds line breaks from splitting the log line.
        PlatformLog::Write("OpenUrl: refused \"" + Printable(url) + "\": it " + reason);
        return false;
    }
    return detail::LaunchLink(url);
}

}  // namespace engine
