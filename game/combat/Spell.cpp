/*
 * Runs a spell from Init to its own destruction: Init starts the lifetime timer and attaches dash
 * and spin spells, while Update moves slashes only.
 */
#include "game/combat/Spell.h"

#include "engine/core/Time.h"
#include "game/combat/DamageZone.h"

namespace Halvex::v1::Conbact {

HALVEX_REGISTER(Spell, Characters::Character) { HALVEX_FIELDS(spellType, duration, dz, speed, parent); }

void Spell::Init(SpellType type, float lifetime) {
    spellType = type;
    duration = lifetime;
    // The parent is read only here, so setting it after Init attaches nothing.
    if (type != SpellType::Slash && parent) transform()->SetParent(parent.get(), true);
    StartCoroutine(Lifetime());
}

engine::Coroutine Spell::Lifetime() {
    co_await engine::WaitForSeconds(duration);
    Destroy(gameObject());
}

void Spell::Update() {
    if (spellType != SpellType::Slash) return;
    engine::Transform* t = transform();
    t->SetPosition(t->position() + t->forward() * (speed * engine::Time::deltaTime()));
}

}  // namespace Halvex::v1::Conbact
