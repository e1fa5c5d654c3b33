/*
 * Checks the context key of the HUD with three hidden buttons that count their clicks. The key
 * state is set through the shared input, and world steps let the HUD read it. The counts run on
 * over both presses, so the final numbers judge the press with nothing shown as well.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/ui/HudControls.h"

namespace Halvex::v1::test {
namespace {

// The context key clicks the first context button shown, once per press, and nothing while none
// is shown.
TEST(HudControls, TheContextKeyClicksTheFirstContextButtonOnOffer) {
    engine::Input::Reset();
    engine::World w;
    w.GetService<engine::InputService>();
    engine::GameObject* hud = w.NewObject("Hud", w.activeScene());
    auto* shortcuts = w.AddComponentDormant<UI::HudControls>(hud);
    int clicks[3] = {};
    engine::GameObject* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = w.NewObject("Context" + std::to_string(i), nullptr, hud->transform());
        auto* b = w.AddComponentDormant<engine::Button>(buttons[i]);
        // i is captured by value, since it changes with each pass, while clicks is shared by
        // reference.
        b->onClick.AddListener([&clicks, i] { ++clicks[i]; });
        buttons[i]->SetActive(false);
        shortcuts->contextButtons.emplace_back(buttons[i]);
    }
    w.Awaken(hud);
    auto press = [&] {
        engine::Input::SetKey(engine::KeyCode::F, true);
        w.Step();
        w.Step();  // held: no second click
        engine::Input::SetKey(engine::KeyCode::F, false);
        w.Step();
    };
    press();
    buttons[1]->SetActive(true);
    buttons[2]->SetActive(true);
    press();
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(clicks[1], 1);
    EXPECT_EQ(clicks[2], 0);
    engine::Input::Reset();
}

}  // namespace
}  // namespace Halvex::v1::test
