#pragma once
// The game's first scene with its UI manager and canvas, then a shipped economy scene ("MainMenu"
// or "LuckySpin"), on a fresh data folder with the default save data. The version check is
// refused, so the run stays in the scene.
#include <string>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "game/managers/DataManager.h"
#include "tests/game/managers/ManagersTestSupport.h"

namespace Halvex::v1::Economy::test {

using Managers::DataManager;
using Managers::UIManager;
using Props = Characters::Player::CharacterProperties;

class EconomyWorld {
public:
    explicit EconomyWorld(const std::string& scene) {
        if (!boot.available()) return;
        boot.Load([](DataManager& dm) { dm.checkUpgradeURL = "http://127.0.0.1:9/"; });
        boot.world.Step();
        boot.world.LoadSceneNow(scene);
        boot.world.Step();
        engine::Debug::Clear();
    }
    Props& props() const { return *DataManager::instance->data->playerProperties; }
    DataManager::Data& data() const { return *DataManager::instance->data; }
    UIManager& ui() const { return *UIManager::instance; }
    // The save data as written to the save file.
    DataManager::Data Saved() const { return Managers::test::ReadSave(boot.dir.File("halvex.QK")); }
    void Steps(int n) { Managers::test::StepFrames(boot.world, n); }
    engine::GameObject* Find(const std::string& path) const { return boot.Find(path); }

    Managers::test::BootWorld boot;
};

inline bool Logged(const std::string& text) {
    for (const std::string& line : engine::Debug::Lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace Halvex::v1::Economy::test
