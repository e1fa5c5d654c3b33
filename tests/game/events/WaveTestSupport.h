#pragma once
// The enemy fixture level with enemy templates (one per kind) and spawn
// points in a ring around the hero, for the wave zone and the arena. Killing an enemy drops its
// health to 0 for a frame and then raises the death clip's last event, as its animation would.
#include <string>
#include <vector>

#include "game/ai/ExplodeAI.h"
#include "game/ai/HogAI.h"
#include "game/ai/MeleeAI.h"
#include "game/ai/RangeAI.h"
#include "tests/game/ai/AITestSupport.h"

namespace Halvex::v1::test {

class WaveWorld : public EnemyWorld {
public:
    WaveWorld() {
        fighter = Dormant<AI::MeleeAI>("FighterTemplate");
        archer = Dormant<AI::RangeAI>("ArcherTemplate");
        hog = Dormant<AI::HogAI>("HogTemplate");
        exploder = Dormant<AI::ExplodeAI>("ExploderTemplate");
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* p = world.NewObject("Point" + std::to_string(i), world.activeScene());
            const float x = i % 2 == 0 ? 8.0f : -8.0f;
            const float z = i < 2 ? 8.0f : -8.0f;
            p->transform()->SetPosition({x, 1.1f, z});
            points.push_back(p->transform());
            pending.push_back(p);
        }
    }

    // Health to 0 for one frame (the enemy leaves the list and enters Dead), then the end of the
    // death clip; the object is gone after that frame.
    void Kill(BaseAI* ai) {
        ai->baseProperties.health = 0;
        Steps(1);
        if (auto* e = dynamic_cast<AI::ExplodeAI*>(ai))
            e->ExitAttackEvent();
        else if (auto* m = dynamic_cast<AI::MeleeAI*>(ai))
            m->ExitDeadEvent();
        else if (auto* r = dynamic_cast<AI::RangeAI*>(ai))
            r->ExitDeadEvent();
        else if (auto* h = dynamic_cast<AI::HogAI*>(ai))
            h->ExitDeadEvent();
        Steps(1);
    }

    // Live copies made from the templates, in creation order.
    std::vector<BaseAI*> Spawned() const {
        std::vector<BaseAI*> out;
        for (BaseAI* ai : engine::Object::FindObjectsOfType<BaseAI>())
            if (ai->gameObject()->name.rfind("Enemy", 0) == 0) out.push_back(ai);
        return out;
    }

    AI::MeleeAI* fighter = nullptr;
    AI::RangeAI* archer = nullptr;
    AI::HogAI* hog = nullptr;
    AI::ExplodeAI* exploder = nullptr;
    std::vector<engine::Transform*> points;

private:
    template <class T>
    T* Dormant(const std::string& name) {
        engine::GameObject* g = world.NewTemplate(name);
        g->tag = "Enemy";
        world.AddComponentDormant(g, engine::TypeOf<engine::CharacterController>());
        world.AddComponentDormant(g, engine::TypeOf<engine::AudioSource>());
        T* ai = world.AddComponentDormant<T>(g);
        ai->baseProperties.health = 50;
        ai->baseProperties.damage = 99;
        return ai;
    }
};

}  // namespace Halvex::v1::test
