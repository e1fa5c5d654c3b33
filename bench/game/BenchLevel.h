#pragma once
// What the enemy benchmarks stand on: a walkable ground, the level manager, a hero whose own
// logic is off and the main camera behind him as a level's camera rig holds it, made as dormant
// roots for the benchmark to wake with its own objects.
#include <vector>

#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"

namespace bench {

template <class T>
T* Add(engine::World& w, engine::GameObject* g) {
    return static_cast<T*>(w.AddComponentDormant(g, engine::TypeOf<T>()));
}

struct BenchLevel {
    std::vector<engine::GameObject*> roots;  // not yet woken
    Halvex::v1::Managers::GameManager* gm = nullptr;
    Halvex::v1::Characters::Player* hero = nullptr;
};

// A square ground `groundSize` units wide centred on the origin, with the hero standing at it.
inline BenchLevel MakeBenchLevel(engine::World& world, float groundSize) {
    BenchLevel level;
    engine::GameObject* ground = world.NewObject("Ground", world.activeScene());
    ground->transform()->SetPosition({0, -0.5f, 0});
    auto* box = Add<engine::BoxCollider>(world, ground);
    box->size = {groundSize, 1, groundSize};
    box->walkable = true;
    level.roots.push_back(ground);

    engine::GameObject* gmObject = world.NewObject("GameManager", world.activeScene());
    level.gm = Add<Halvex::v1::Managers::GameManager>(world, gmObject);
    level.roots.push_back(gmObject);

    engine::GameObject* heroObject = world.NewObject("Hero", world.activeScene());
    heroObject->tag = "Player";
    level.hero = Add<Halvex::v1::Characters::Player>(world, heroObject);
    level.hero->SetEnabled(false);
    level.gm->player = level.hero;
    level.roots.push_back(heroObject);

    engine::GameObject* camera = world.NewObject("Main Camera", world.activeScene());
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({0, 6, -8});
    camera->transform()->LookAt({0, 1, 0});
    Add<engine::Camera>(world, camera);
    level.roots.push_back(camera);
    return level;
}

}  // namespace bench
