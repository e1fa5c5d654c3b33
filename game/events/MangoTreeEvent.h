#pragma once
// A mango tree. The first hit shakes it and, 2 s later, drops one mango at a point chosen at the
// hit: `raduis` along the hero's facing and `hight` above the tree, scattered by up to 1 unit in
// x and z; its highlight goes out then. Later hits only cost the tree health.
#include "engine/anim/Animator.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "game/characters/Character.h"

namespace Halvex::v1::Events {

class MangoTreeEvent : public Characters::Character {
    HALVEX_TYPE(MangoTreeEvent)
public:
    static constexpr float kDropDelay = 2;  // seconds from the hit to the mango

    engine::Ref<engine::Animator> ani;       // "State" 1 shakes
    bool collected = false;                  // the mango has been given
    engine::Ref<engine::GameObject> Mango;   // the pickup template
    engine::Ref<engine::GameObject> effect;  // shown until the mango drops
    float hight = 0;                         // world units above the tree
    float raduis = 0;                        // world units along the hero's facing

    void TakeDamage(int damage) override;

private:
    engine::Coroutine DropMango();

    engine::Vector3 dir;  // the drop point
};

}  // namespace Halvex::v1::Events
