#pragma once
// The hero's fixture level with enemies added in code: each enemy is a character-controller
// capsule tagged "Enemy" with its AI, full health and no navigation agent or animator unless a
// test adds them, so decisions show in the AI's own state. A coin, a hit effect and a damage
// number template are registered with the prefab manager.
#include <string>

#include "engine/core/Random.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MeshRenderer.h"
#include "game/ai/BaseAI.h"
#include "game/combat/DamageNumber.h"
#include "tests/game/characters/HeroTestSupport.h"

namespace Halvex::v1::test {

using AI::BaseAI;
using AIState = AI::BaseAI::State;

class EnemyWorld : public HeroWorld {
public:
    EnemyWorld() {
        engine::Random::InitState(7);
        coinTemplate = Template("CoinTemplate", "Coin");
        prefabs->coin = coinTemplate;
        effectTemplate = Template("HitTemplate", "HitEffect");
        prefabs->hitEffects = {effectTemplate};
        numberTemplate = Template("NumberTemplate", "Number");
        world.AddComponentDormant(numberTemplate, engine::TypeOf<Conbact::DamageNumber>());
        prefabs->damageText = numberTemplate;
    }

    // An enemy `offset` away from where the hero stands once the level has started.
    template <class T>
    T* AddEnemy(const std::string& name, engine::Vector3 offset, float health = 100) {
        engine::GameObject* g = world.NewObject(name, world.activeScene());
        g->tag = "Enemy";
        g->transform()->SetPosition(heroObject->transform()->position() + offset);
        world.AddComponentDormant(g, engine::TypeOf<engine::CharacterController>());
        world.AddComponentDormant(g, engine::TypeOf<engine::AudioSource>());
        T* ai = world.AddComponentDormant<T>(g);
        ai->baseProperties.health = health;
        pending.push_back(g);
        return ai;
    }

    // Puts an enemy `offset` from the hero's current position.
    void Place(BaseAI* ai, engine::Vector3 offset) {
        ai->transform()->SetPosition(heroObject->transform()->position() + offset);
    }

    int Count(const std::string& tag) const {
        return static_cast<int>(engine::GameObject::FindGameObjectsWithTag(tag).size());
    }

    engine::GameObject* coinTemplate = nullptr;
    engine::GameObject* effectTemplate = nullptr;
    engine::GameObject* numberTemplate = nullptr;

private:
    // Templates sit far below the level so that only their copies are near the fight.
    engine::GameObject* Template(const std::string& name, const std::string& tag) {
        engine::GameObject* g = world.NewObject(name, world.activeScene());
        g->tag = tag;
        g->transform()->SetPosition({0, -100, 0});
        pending.push_back(g);
        return g;
    }
};

}  // namespace Halvex::v1::test
