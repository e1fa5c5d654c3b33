#pragma once
// Opens a link in the system's browser or store.
//
// Only http, https and market links are opened: "<scheme>://<something>" with the scheme in any
// case, in printable ASCII without spaces (other characters must be percent-encoded). Anything else is refused with a
// line in PlatformLog. The launcher is started directly, without a shell, with the link as its only argument, so no
// character of the link is ever interpreted; it runs detached and is reaped in the background.
#include <string>
#include <string_view>

namespace engine {

// True when the launcher was started (not whether it managed to open the link).
bool OpenUrl(const std::string& url);
// The rule OpenUrl applies; `reason` (when given) receives why a link is refused.
bool IsOpenableUrl(std::string_view url, std::string* reason = nullptr);

// The launcher program, looked up on PATH: the value set here, else $HALVEX_OPEN_URL_COMMAND,
// else "xdg-open". It is one program name or path, never a command line. "" removes the setting.
void SetOpenUrlCommand(std::string program);
std::string OpenUrlCommand();

}  // namespace engine
