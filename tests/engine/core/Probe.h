#pragma once
// A behaviour that records its lifecycle calls into a shared journal, for ordering tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine::test {

std::vector<std::string>& Journal();

class Probe : public Behaviour {
    HALVEX_TYPE(Probe)
public:
    std::string label;
    int updates = 0;
    int fixedUpdates = 0;
    Ref<GameObject> other;
    Ref<Probe> buddy;
    std::function<void()> onUpdate;  // run at the start of each Update
    void Ping() { Journal().push_back(label + ".Ping"); }
    void PingWith(int v) { Journal().push_back(label + ".Ping" + std::to_string(v)); }

protected:
    void Awake() override { Journal().push_back(label + ".Awake"); }
    void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
    void Start() override { Journal().push_back(label + ".Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        if (onUpdate) onUpdate();
        ++updates;
    }
    void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
};

}  // namespace engine::test
