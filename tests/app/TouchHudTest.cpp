#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/window/InputDevices.h"
#include "app/window/Window.h"
#include "engine/input/Input.h"
#include "engine/media/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/Player.h"
#include "tests/game/managers/ManagersTestSupport.h"

namespace Halvex::App {
namespace {

using Halvex::v1::Characters::Player;
using Halvex::v1::Managers::test::BootWorld;

// The shipped HUD played with fingers, as SDL reports them from a touch screen: finger events
// pushed into the window's queue reach the game through the window's input devices.
class TouchHud : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Input::Reset();
        std::string error;
        window = Window::Open({.width = 1280, .height = 720, .vsync = false, .allowOffscreen = true}, error);
        if (!window) GTEST_SKIP() << "no off-screen window: " << error;
        if (!boot.available()) GTEST_SKIP() << "HALVEX_SOURCE_DIR is not set (run through ctest)";
        devices = std::make_unique<InputDevices>(*window);
        engine::Screen::SetSize(window->drawableWidth(), window->drawableHeight());
        boot.Load([](auto& dm) { dm.checkUpgradeURL = "http://127.0.0.1:9/"; });
        boot.world.Step();
    }
    void TearDown() override {
        devices.reset();
        window.reset();
        engine::Input::Reset();
    }
    void Open(const std::string& level) {
        boot.world.LoadScene(level);
        Steps(3);
        ASSERT_EQ(boot.scene(), level);
        hero = engine::Object::FindObjectsOfType<Player>().at(0);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            SDL_Event e;
            while (window->PollEvent(e)) devices->Handle(e);
            boot.world.Step();
        }
    }
    // The centre of a widget, plus an offset in pixels (origin bottom-left).
    engine::Vector2 At(const std::string& path, engine::Vector2 offset = {}) const {
        engine::GameObject* g = boot.Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g ? g->GetComponent<engine::RectTransform>()->ScreenRect().center() + offset : engine::Vector2{};
    }
    // A finger event as SDL sends it: places are fractions of the window, from its top left.
    void Finger(SDL_FingerID id, Uint32 type, engine::Vector2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / static_cast<float>(window->drawableWidth());
        e.tfinger.y = 1 - at.y / static_cast<float>(window->drawableHeight());
        e.tfinger.pressure = 1;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Tap(SDL_FingerID id, engine::Vector2 at) {
        Finger(id, SDL_FINGERDOWN, at);
        Steps(2);
        Finger(id, SDL_FINGERUP, at);
        Steps(2);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<InputDevices> devices;
    BootWorld boot;
    Player* hero = nullptr;
};

// One finger holds the stick pushed right while the other taps Attack: the hero runs and swings.
TEST_F(TouchHud, TheStickHeldWhileAnotherFingerTapsAttack) {
    ASSERT_NO_FATAL_FAILURE(Open("RiverCrossing"));
    const engine::Vector3 start = hero->transform()->position();
    Finger(11, SDL_FINGERDOWN, At("Canvas/GameUI/Joystick"));
    Steps(2);
    Finger(11, SDL_FINGERMOTION, At("Canvas/GameUI/Joystick", {100, 0}));
    Steps(20);
    bool swung = false;
    Finger(12, SDL_FINGERDOWN, At("Canvas/GameUI/AttackButton"));
    Steps(2);
    Finger(12, SDL_FINGERUP, At("Canvas/GameUI/AttackButton"));
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        swung |= hero->state == Player::State::Attacking;
    }
    EXPECT_TRUE(swung);
    EXPECT_GT(engine::Input::GetAxis("Horizontal"), 0.5f) << "the stick stays held through the tap";
    EXPECT_GT((hero->transform()->position() - start).magnitude(), 1.0f);
    Finger(11, SDL_FINGERUP, At("Canvas/GameUI/Joystick", {100, 0}));
    Steps(2);
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0);
}

// A finger that went down on Roll and slid off it before lifting does not roll.
TEST_F(TouchHud, AFingerSlidOffRollDoesNotRoll) {
    ASSERT_NO_FATAL_FAILURE(Open("RiverCrossing"));
    Finger(3, SDL_FINGERDOWN, At("Canvas/GameUI/RollButton"));
    Steps(2);
    Finger(3, SDL_FINGERMOTION, At("Canvas/GameUI/RollButton", {0, 200}));
    Steps(2);
    Finger(3, SDL_FINGERUP, At("Canvas/GameUI/RollButton", {0, 200}));
    for (int i = 0; i < 10; ++i) {
        Steps(1);
        EXPECT_NE(hero->state, Player::State::Rolling);
    }
    Tap(3, At("Canvas/GameUI/RollButton"));
    EXPECT_EQ(hero->state, Player::State::Rolling) << "a tap on Roll rolls";
}

// StoneGate's talk: its Next sits over the Roll button. The taps through the talk to its end
// neither roll nor spend mana; only a tap after it does.
TEST_F(TouchHud, ThePressesOnTheTalkNeverReachTheRollButtonUnderIt) {
    ASSERT_NO_FATAL_FAILURE(Open("StoneGate"));
    engine::GameObject* talk = boot.Find("Canvas/OneTimeTalk");
    ASSERT_NE(talk, nullptr);
    engine::Input::SetAxis("Vertical", 1);
    for (int i = 0; i < 120 && !talk->activeInHierarchy(); ++i) Steps(1);
    engine::Input::SetAxis("Vertical", 0);
    ASSERT_TRUE(talk->activeInHierarchy());
    const engine::Vector2 next = At("Canvas/OneTimeTalk/NextButton");
    const float mana = hero->cProps->mana;
    for (int page = 0; page < 10 && talk->activeInHierarchy(); ++page) Tap(1, next);
    ASSERT_FALSE(talk->activeInHierarchy());
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        EXPECT_NE(hero->state, Player::State::Rolling);
    }
    EXPECT_GE(hero->cProps->mana, mana);
    // Under Next now: the Roll button, which a fresh tap presses.
    Tap(2, next);
    EXPECT_EQ(hero->state, Player::State::Rolling);
}

}  // namespace
}  // namespace Halvex::App
