#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/combat/Spell.h"

namespace Halvex::v1::Managers {

// The level's registry of object templates; callers copy them with Instantiate.
class PrefabManager : public engine::Behaviour {
    HALVEX_TYPE(PrefabManager)
public:
    // The templates of one spell; element k - 1 is style k.
    struct SpellStyle {
        HALVEX_RECORD(SpellStyle)
        std::vector<engine::Ref<Conbact::Spell>> styles;
    };

    struct Prefab {
        HALVEX_RECORD(Prefab)
        std::string Name;
        engine::Ref<engine::GameObject> Obj;
    };

    std::vector<engine::Ref<engine::GameObject>> hitEffects;
    std::vector<engine::Ref<engine::GameObject>> arrows;
    std::vector<SpellStyle> spellStyles;  // one entry per spell
    engine::Ref<engine::GameObject> coin;
    engine::Ref<engine::GameObject> fallingSprite;
    engine::Ref<engine::GameObject> explodeVFX;
    engine::Ref<engine::GameObject> lvlUpVFX;
    engine::Ref<engine::GameObject> damageText;
    static engine::Ref<PrefabManager> instance;
    std::vector<Prefab> prefabs;

    // The first entry named exactly `_Name`, or nullptr; valid while the list is unchanged.
    const Prefab* GetPrefab(const std::string& _Name) const;

protected:
    void Awake() override;
};

}  // namespace Halvex::v1::Managers
