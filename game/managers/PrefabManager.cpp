/*
 * Publishes the registry through `instance` when it awakes, a later registry replacing an earlier
 * one, and finds templates by walking the list in order, so a repeated name hides its later
 * entries.
 */
#include "game/managers/PrefabManager.h"

namespace Halvex::v1::Managers {

engine::Ref<PrefabManager> PrefabManager::instance;

HALVEX_REGISTER_RECORD(PrefabManager::SpellStyle, "PrefabManager.SpellStyle") { HALVEX_FIELDS(styles); }

HALVEX_REGISTER_RECORD(PrefabManager::Prefab, "PrefabManager.Prefab") { HALVEX_FIELDS(Name, Obj); }

HALVEX_REGISTER(PrefabManager, engine::Behaviour) {
    HALVEX_FIELDS(hitEffects, arrows, spellStyles, coin, fallingSprite, explodeVFX, lvlUpVFX, damageText, prefabs);
}

void PrefabManager::Awake() { instance = this; }

const PrefabManager::Prefab* PrefabManager::GetPrefab(const std::string& _Name) const {
    for (const Prefab& p : prefabs)
        if (p.Name == _Name) return &p;
    return nullptr;
}

}  // namespace Halvex::v1::Managers
