/*
 * Names nine places for text in its box and registers them by name; a new place must go into both
 * lists.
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

HALVEX_ENUM(engine::TextAnchor, "TextAnchor", UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
            LowerLeft, LowerCenter, LowerRight)
