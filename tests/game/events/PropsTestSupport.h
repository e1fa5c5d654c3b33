#pragma once
// Helpers for the traps and pickups: the game's own animator controllers from the content
// folder (so breaks, openings and swings call what their clips call), the HUD's chest message,
// and counting the copies of a template.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Asset.h"
#include "tests/game/events/EventsTestSupport.h"

namespace Halvex::v1::test {

// True when the content folder is known (the tests run through ctest).
inline bool UseContentAssets() {
    const char* source = std::getenv("HALVEX_SOURCE_DIR");
    if (!source) return false;
    engine::Assets::SetContentDir(std::string(source) + "/content");
    return true;
}

#define HALVEX_NEED_CONTENT_ASSETS() \
    if (!UseContentAssets()) GTEST_SKIP() << "HALVEX_SOURCE_DIR is not set (run through ctest)"

// An animator on `g` playing the content controller `name`.
inline engine::Animator* AddContentAnimator(engine::GameObject* g, const std::string& name) {
    auto* ani = g->AddComponent<engine::Animator>();
    ani->controller = engine::Assets::Load<engine::AnimatorController>("controller/" + name);
    EXPECT_NE(ani->controller, nullptr) << name;
    return ani;
}

// The HUD's chest message panel with its text, hidden.
inline void AddChestRewardUI(HeroWorld& h) {
    engine::GameObject* panel =
        h.world.NewObject("ChestReward", h.world.activeScene(), h.ui->gameObject()->transform());
    panel->SetActive(false);
    h.ui->gameUI.chestRewardUI = panel;
    engine::GameObject* text = h.world.NewObject("Text", h.world.activeScene(), panel->transform());
    h.ui->gameUI.chestRewardText = h.world.AddComponentDormant<engine::Text>(text);
}

// The live copies of the template named `name`.
inline std::vector<engine::GameObject*> Copies(const std::string& name) {
    std::vector<engine::GameObject*> found;
    for (engine::Transform* t : engine::Object::FindObjectsOfType<engine::Transform>())
        if (t->gameObject()->name == name + "(Clone)") found.push_back(t->gameObject());
    return found;
}

}  // namespace Halvex::v1::test
