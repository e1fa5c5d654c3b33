#pragma once
// Colours written as text: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" (hex digits, either case) or a
// colour name (case-insensitive): aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey,
// gray, lightblue, lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal, white,
// yellow.
#include <string_view>

#include "engine/math/Vector.h"

namespace engine::ColorUtility {

// Leaves `out` untouched and returns false when `text` is neither form.
[[nodiscard]] bool TryParseHtmlString(std::string_view text, Color& out);

}  // namespace engine::ColorUtility
