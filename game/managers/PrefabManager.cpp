/*
 * Keeps the level's object templates and finds the named ones by walking the list. Awake publishes
 * the manager, so callers go through the static instance and must allow for it being empty.
 */
#include "game/managers/PrefabManager.h"

namespace Halvex::v1::Managers {

engine::Ref<PrefabManager> PrefabManager::instance;

HALVEX_REGISTER_RECORD(PrefabManager::SpellStyle, "PrefabManager.SpellStyle") {
    t.Field("styles", &PrefabManager::SpellStyle::styles);
}

HALVEX_REGISTER_RECORD(PrefabManager::Prefab, "PrefabManager.Prefab") {
    t.Field("Name", &PrefabManager::Prefab::Name);
    t.Field("Obj", &PrefabManager::Prefab::Obj);
}

HALVEX_REGISTER(PrefabManager, engine::Behaviour) {
    t.Field("hitEffects", &PrefabManager::hitEffects);
    t.Field("arrows", &PrefabManager::arrows);
    t.Field("spellStyles", &PrefabManager::spellStyles);
    t.Field("coin", &PrefabManager::coin);
    t.Field("fallingSprite", &PrefabManager::fallingSprite);
    t.Field("explodeVFX", &PrefabManager::explodeVFX);
    t.Field("lvlUpVFX", &PrefabManager::lvlUpVFX);
    t.Field("damageText", &PrefabManager::damageText);
    t.Field("prefabs", &PrefabManager::prefabs);
}

// A manager that wakes later takes the place of the earlier one, and lookups then see its
// templates.
void PrefabManager::Awake() { instance = this; }

const PrefabManager::Prefab* PrefabManager::GetPrefab(const std::string& _Name) const {
    // Bound by reference because the address of the entry is returned; a copy would be gone when
    // the loop ends.
    for (const Prefab& p : prefabs)
        if (p.Name == _Name) return &p;
    return nullptr;
}

}  // namespace Halvex::v1::Managers
