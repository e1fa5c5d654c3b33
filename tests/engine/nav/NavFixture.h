#pragma once
// A small level for navigation tests: a 20 x 20 walkable floor whose top is at y = 0, and a
// wall (x in [-0.5, 0.5], z in [-5, 5], 2 high) across the middle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshService.h"
#include "engine/physics/Collider.h"

namespace engine::test {

inline BoxCollider* AddBox(const std::string& name, Vector3 center, Vector3 size, bool walkable) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(center);
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    box->walkable = walkable;
    return box;
}

inline NavMeshAgent* AddAgent(const std::string& name, Vector3 at) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    return g->AddComponent<NavMeshAgent>();
}

// True while p is on the wall's footprint grown by `margin`.
inline bool InWall(Vector3 p, float margin) { return std::fabs(p.x) < 0.5f + margin && std::fabs(p.z) < 5.0f + margin; }

// Builds the level in the current world; returns the wall.
inline BoxCollider* BuildLevel() {
    AddBox("Floor", {0, -0.5f, 0}, {20, 1, 20}, true);
    return AddBox("Wall", {0, 1, 0}, {1, 2, 10}, false);
}

class NavLevel : public ::testing::Test {
protected:
    void SetUp() override {
        wall = BuildLevel();
        floor = GameObject::Find("Floor")->GetComponent<BoxCollider>();
    }
    NavMeshService& nav() { return world.GetService<NavMeshService>(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step();
    }

    World world;
    BoxCollider* floor = nullptr;
    BoxCollider* wall = nullptr;
};

}  // namespace engine::test
