#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/window/InputDevices.h"
#include "app/window/Window.h"
#include "engine/input/Input.h"
#include "game/controls/Bindings.h"

namespace Halvex::App {
namespace {

using Halvex::v1::Controls::Action;
using Halvex::v1::Controls::Bindings;

// A game controller made by SDL's virtual joystick driver, seen by the window's input devices
// through the events SDL sends for it, as a plugged-in pad would be.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The off-screen window never has the focus, without which SDL holds back a pad's events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        engine::Input::Reset();
        std::string error;
        window = Window::Open({.width = 320, .height = 180, .vsync = false, .allowOffscreen = true}, error);
        if (!window) GTEST_SKIP() << "no off-screen window: " << error;
        devices = std::make_unique<InputDevices>(*window);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "test pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        Pump();
    }
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        devices.reset();
        window.reset();
        engine::Input::Reset();
    }
    // SDL reads the virtual pad, the devices take its events, the frame samples the input.
    void Pump() {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (window->PollEvent(e)) devices->Handle(e);
        engine::Input::Sample();
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        Pump();
    }
    void Axis(SDL_GameControllerAxis a, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick, a, value);
        Pump();
    }
    int HeldActions() const {
        int n = 0;
        for (int a = 0; a < Halvex::v1::Controls::kActionCount; ++a) n += bindings.Held(static_cast<Action>(a));
        return n;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<InputDevices> devices;
    int index = -1;
    SDL_Joystick* joystick = nullptr;
    Bindings bindings;
};

TEST_F(VirtualPad, EachButtonAndTriggerDrivesItsOwnActionAlone) {
    struct Case {
        Action action;
        int button;  // or -1: the trigger below
        SDL_GameControllerAxis trigger;
    };
    const Case cases[] = {
        {Action::Attack, SDL_CONTROLLER_BUTTON_A, {}},
        {Action::Roll, SDL_CONTROLLER_BUTTON_B, {}},
        {Action::Spell1, SDL_CONTROLLER_BUTTON_Y, {}},
        {Action::Spell2, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}},
        {Action::Spell3, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {}},
        {Action::HealthPotion, -1, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
        {Action::ManaPotion, -1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
        {Action::Context, SDL_CONTROLLER_BUTTON_X, {}},
        {Action::Pause, SDL_CONTROLLER_BUTTON_START, {}},
    };
    for (const Case& c : cases) {
        const std::string what = Bindings::ActionLabel(c.action);
        // The virtual pad's triggers rest at the bottom of the joystick's range.
        auto push = [&](bool down) {
            if (c.button >= 0)
                Button(static_cast<SDL_GameControllerButton>(c.button), down);
            else
                Axis(c.trigger, down ? 32767 : -32768);
        };
        if (c.button < 0) {
            Axis(c.trigger, -16384);  // a light touch on a trigger drinks nothing
            EXPECT_EQ(HeldActions(), 0) << what;
        }
        push(true);
        EXPECT_TRUE(bindings.Pressed(c.action)) << what;
        EXPECT_EQ(HeldActions(), 1) << what;
        Pump();
        EXPECT_TRUE(bindings.Held(c.action)) << what;
        EXPECT_FALSE(bindings.Pressed(c.action)) << what << ": pressed once per push";
        push(false);
        EXPECT_EQ(HeldActions(), 0) << what;
    }
}

TEST_F(VirtualPad, TheLeftStickSteersPastItsDeadZoneAndTheDpadHoldsTheArrows) {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player: up the screen
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 1);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // resting a little off centre
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 16384);
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0);
    EXPECT_NEAR(engine::Input::GetAxis("Vertical"), -0.5f, 0.01f);
    Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Up));
    Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Up));
}

// Unplugged mid-fight, the pad lets go of what it held: the hero neither keeps swinging, drinking
// nor running.
TEST_F(VirtualPad, UnpluggingLetsGoOfItsButtonsTriggersAndStick) {
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    ASSERT_EQ(HeldActions(), 2);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    index = -1;
    Pump();
    EXPECT_EQ(HeldActions(), 0);
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Left));
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0);
}

}  // namespace
}  // namespace Halvex::App
