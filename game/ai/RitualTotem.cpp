/*
 * Two coroutines hand the poison cycle to each other: ShowToxic waits, switches the poison on and
 * starts HideToxic, which waits and switches it off again. Independently of that, TakeDamage shows
 * the hit effect and flash and, once health is used up, lets Destroyed update the boss and remove
 * the totem.
 */
#include "game/ai/RitualTotem.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/media/ShaderProperties.h"
#include "game/ai/NatSayarAI.h"
#include "game/managers/GameManager.h"
#include "game/managers/PrefabManager.h"

namespace Halvex::v1::AI {

using Managers::GameManager;
using Managers::PrefabManager;

HALVEX_REGISTER(RitualTotem, Characters::Character) {
    HALVEX_FIELDS(hitIndex, offset, toxicZone, ps, shield, enebleTimer, ren);
    HALVEX_METHODS(TakeDamage, ToggleToxic, FlashOnImpact);
}

void RitualTotem::Start() {
    waitImpactTime = engine::WaitForSeconds(kFlashTime);
    // Built here because enebleTimer has its configured value by now; changing the field later
    // doesn't alter the wait.
    waitToxicTime = engine::WaitForSeconds(enebleTimer);
    StartCoroutine(ShowToxic());
}

void RitualTotem::SetPoison(bool on) {
    if (ps) ps->emission.enabled = on;
    if (toxicZone) toxicZone->SetActive(on);
}

engine::Coroutine RitualTotem::ShowToxic() {
    // The wait comes first, so with enebleTimer 4 the poison starts at 4 s, stops at 8 s and
    // returns at 12 s.
    co_await waitToxicTime;
    SetPoison(true);
    StartCoroutine(HideToxic());
}

engine::Coroutine RitualTotem::HideToxic() {
    co_await waitToxicTime;
    // Halting here leaves the poison on and starts no successor; ToggleToxic(true) begins a new
    // cycle.
    if (miss) co_return;
    SetPoison(false);
    StartCoroutine(ShowToxic());
}

void RitualTotem::ToggleToxic(bool value) {
    if (value)
        StartCoroutine(ShowToxic());
    else
        SetPoison(false);
}

void RitualTotem::TakeDamage(int damage) {
    Character::TakeDamage(damage);
    PrefabManager* pm = PrefabManager::instance.get();
    // A bad index or empty slot costs only the effect; the damage still counts.
    if (pm && hitIndex >= 0 && static_cast<size_t>(hitIndex) < pm->hitEffects.size()) {
        if (engine::GameObject* effect = pm->hitEffects[static_cast<size_t>(hitIndex)].get())
            Instantiate(effect, transform()->position() + offset, engine::Quaternion::identity());
    }
    FlashOnImpact();
    if (baseProperties.health <= 0 && !destroyed) Destroyed();
}

void RitualTotem::Destroyed() {
    destroyed = true;
    GameManager* gm = GameManager::instance.get();
    // Before the fight has registered its boss there is nobody to grow: the totem just breaks.
    auto* boss = gm ? dynamic_cast<NatSayarAI*>(gm->boss.get()) : nullptr;
    if (boss) {
        boss->scaleState += 1;
        auto& list = boss->totems;
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& r) { return r.get() == this; });
        if (it != list.end()) list.erase(it);
    }
    Destroy(gameObject());
    // Called last, so FirstHit finds scaleState already raised and this totem gone from the list.
    if (boss && !boss->firstHit) boss->FirstHit();
}

void RitualTotem::FlashOnImpact() {
    if (ren) StartCoroutine(FlashSequence());
}

engine::Coroutine RitualTotem::FlashSequence() {
    for (const auto& m : ren->materials())
        if (m) m->SetInt(engine::ShaderProperty::kHitFlash, 1);
    co_await waitImpactTime;
    // The renderer may have been destroyed during the wait, so it is checked again.
    if (!ren) co_return;
    for (const auto& m : ren->materials())
        if (m) m->SetInt(engine::ShaderProperty::kHitFlash, 0);
}

}  // namespace Halvex::v1::AI
