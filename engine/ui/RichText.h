#pragma once
// Colour markup in UI texts: "<color=yellow>5</color> coins" shows "5" in yellow. A colour is a
// name or "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" (see ColorUtility), optionally in quotes;
// tags nest, and the innermost colour wins. A tag without its partner, and a colour tag whose
// colour cannot be read, are shown as written. Other markup is shown as written too.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun& o) const = default;
};

// The visible text of `text` split into runs of one colour, in order; adjacent runs differ in
// colour and none is empty. Text outside any tag has `baseColor`. Without `markup` the whole
// text is one run.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, bool markup = true);

}  // namespace engine
