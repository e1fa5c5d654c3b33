#pragma once
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/characters/Character.h"

namespace Halvex::v1::Conbact {

class DamageZone;

// A spell object made from a spell template by the hero's cast. A slash flies along its own
// forward; a dash or a spin rides on `parent`. Each lives for the duration given to Init.
class Spell : public Characters::Character {
    HALVEX_TYPE(Spell)
public:
    enum class SpellType { Spin = 0, Dash = 1, Slash = 2 };

    engine::Ref<DamageZone> dz;
    float speed = 0;  // slash flight, world units per second
    // What a dash or spin spell is attached to; set by the caster before Init.
    engine::Ref<engine::Transform> parent;

    // Called by the caster right after copying the template; `duration` in seconds.
    void Init(SpellType spellType, float duration);

protected:
    void Update() override;

private:
    engine::Coroutine Lifetime();

    SpellType spellType = SpellType::Spin;
    float duration = 0;
};

}  // namespace Halvex::v1::Conbact

HALVEX_ENUM(Halvex::v1::Conbact::Spell::SpellType, "Spell.SpellType", Spin, Dash, Slash)
