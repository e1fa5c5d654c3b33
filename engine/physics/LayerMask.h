#pragma once
// Layers (0..31) and masks of layers. Names are process-wide: the built-in ones ("Default" 0,
// "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5) and whatever the game names with
// SetLayerName (for example "Player" 8, "Enemy" 9, "Terrain" 10). A mask has bit n set for layer n.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace engine {

struct LayerMask {
    HALVEX_RECORD(LayerMask)

    static constexpr int kLayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    // The layer with that name, or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed layer or a number outside 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; names of no layer add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    // Names a layer (an empty name clears it). Refused (false) for a number outside 0..31, a
    // built-in layer, or a name another layer already has.
    static bool SetLayerName(int layer, std::string_view name);
};

}  // namespace engine
