/*
 * Keeps one table of layer names, built on first use, which the lookups read and only SetLayerName
 * changes afterwards; a mask holds bits, not names, so renaming a layer leaves existing masks as
 * they were.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {
namespace {

struct LayerTable {
    std::array<std::string, LayerMask::kLayerCount> names;
    LayerTable() {
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
    }
};

LayerTable& Table() {
    static LayerTable t;
    return t;
}

constexpr bool BuiltIn(int layer) { return layer <= 5 && layer != 3; }

}  // namespace

HALVEX_REGISTER_RECORD(LayerMask, "LayerMask") { t.Field("value", &LayerMask::value); }

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
    // such as layer 3.
    if (name.empty()) return -1;
    const auto& names = Table().names;
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Table().names[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Unsigned, so layer 31 can be shifted in; "Default" and "UI" give 1 | 32 = 33.
    unsigned mask = 0;
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount || BuiltIn(layer)) return false;
    // An empty name yields -1 here, so clearing a layer passes the check below.
    int holder = NameToLayer(name);
    if (holder >= 0 && holder != layer) return false;
    Table().names[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

}  // namespace engine
