// Links in the browser open in a new tab with no way back to the game's page (noopener, which
// also means the page is not told whether the tab opened).
#include "engine/platform/detail/LaunchLink.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, halvex_open_link, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});
// clang-format on

namespace engine::detail {

bool LaunchLink(const std::string& url) {
    halvex_open_link(url.c_str());
    return true;
}

}  // namespace engine::detail
