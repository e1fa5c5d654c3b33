/*
 * Lists nine placements row by row from the top, left to right, and registers their names.
 */
#pragma once
// Where text sits in its box.
#include "engine/core/TypeRegistry.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace engine

// The numbers repeat the enumerators' implicit values, row times three plus column: MiddleCenter
// is 1 * 3 + 1 = 4.
HALVEX_ENUM(engine::TextAnchor, "TextAnchor", {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
            {"LowerRight", 8})
