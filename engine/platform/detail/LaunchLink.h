#pragma once
// Hands a link that passed OpenUrl's rule to the platform's opener: the launcher program on the
// desktop, a new tab in the browser. True when it was handed over.
#include <string>

namespace engine::detail {

bool LaunchLink(const std::string& url);

}  // namespace engine::detail
