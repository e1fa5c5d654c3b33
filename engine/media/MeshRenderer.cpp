/*
 * Gives a renderer private copies of its shared materials on first access. `owned_` records which
 * slot materials belong to this renderer: materials() clones the filled slots not recorded there,
 * and SetMaterials records the given ones so they are not cloned.
 */
#include "engine/media/MeshRenderer.h"

#include <algorithm>

#include "engine/media/Material.h"

namespace engine {

HALVEX_REGISTER(MeshRenderer, Component) {
    HALVEX_FIELDS(mesh, model, color, sharedMaterials, castShadows, receiveShadows);
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

bool MeshRenderer::Owns(const Material* m) const {
    return std::any_of(owned_.begin(), owned_.end(), [m](const auto& o) { return o.get() == m; });
}

std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
    // Forget copies the game has since replaced, so the list stays as long as the slots.
    std::erase_if(owned_, [this](const auto& o) {
        return std::find(sharedMaterials.begin(), sharedMaterials.end(), o) == sharedMaterials.end();
    });
    for (auto& slot : sharedMaterials) {
        // A material used in two slots gets two separate copies, because cloning replaces one slot
        // at a time.
        if (!slot || Owns(slot.get())) continue;
        slot = slot->Clone();
        owned_.push_back(slot);
    }
    return sharedMaterials;
}

// Goes through materials(), so the other slots are copied too.
std::shared_ptr<Material> MeshRenderer::material() {
    if (sharedMaterials.empty()) return nullptr;
    return materials().front();
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
    sharedMaterials = std::move(list);
    owned_.clear();
    for (auto& m : sharedMaterials)
        if (m) owned_.push_back(m);
}

}  // namespace engine
