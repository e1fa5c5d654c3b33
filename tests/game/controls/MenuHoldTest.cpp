/*
 * Checks how menus keep keys from the game: MenuHold is told which keys, or the whole game, to
 * hold back, and Bindings then reports the actions on them as not held. The tests call Hold
 * themselves in the place of a menu, and repeat it where it has to last, because a hold lapses
 * when it is not renewed. Input state is shared between worlds, so the fixture resets it before
 * and after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/controls/Bindings.h"
#include "game/controls/MenuHold.h"

namespace Halvex::v1::test {
namespace {

using Controls::Action;
using Controls::Bindings;
using Controls::MenuHold;
using engine::KeyCode;
namespace Input = engine::Input;

class MenuHoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        world.GetService<engine::InputService>();
    }
    void TearDown() override { Input::Reset(); }
    void Key(KeyCode k, bool down) {
        Input::SetKey(k, down);
        world.Step();
    }
    engine::World world;
    Bindings keys;
};

TEST_F(MenuHoldTest, AHeldKeyDoesNothingInTheGameUntilTheMenusLetGo) {
    MenuHold& hold = world.GetService<MenuHold>();
    Key(KeyCode::PadA, true);
    EXPECT_TRUE(keys.Held(Action::Attack));
    // The hold works at once, with no step between this call and the check.
    hold.Hold({KeyCode::PadA}, false);
    EXPECT_FALSE(keys.Held(Action::Attack));
    world.Step();
    EXPECT_FALSE(keys.Held(Action::Attack));  // said last frame: holds through this one
    world.Step();
    EXPECT_TRUE(keys.Held(Action::Attack));  // not said again: void
    // With true the whole game is held although no key is named, and the call with false lifts
    // that within the same frame.
    hold.Hold({}, true);
    EXPECT_TRUE(hold.HoldsGame());
    EXPECT_FALSE(keys.Held(Action::Attack));
    hold.Hold({}, false);
    EXPECT_TRUE(keys.Held(Action::Attack));
}

TEST_F(MenuHoldTest, ATakenKeyStaysTakenUntilReleased) {
    MenuHold& hold = world.GetService<MenuHold>();
    Key(KeyCode::PadA, true);
    hold.Take(KeyCode::PadA);
    for (int frame = 0; frame < 3; ++frame) {
        // These calls name no key, so it is Take alone that keeps PadA from the game over the
        // three frames.
        hold.Hold({}, false);
        world.Step();
        EXPECT_FALSE(keys.Held(Action::Attack)) << frame;
    }
    Key(KeyCode::PadA, false);
    hold.Hold({}, false);
    Key(KeyCode::PadA, true);
    EXPECT_TRUE(keys.Pressed(Action::Attack));
}

TEST_F(MenuHoldTest, WhatWasHeldInAnotherWorldIsVoid) {
    world.GetService<MenuHold>().Hold({}, true);
    engine::World other;
    other.GetService<engine::InputService>();
    Input::SetKey(KeyCode::Space, true);
    other.Step();
    // The second world has made no MenuHold, so there is no current one, and the bindings must
    // then read the input unhindered.
    EXPECT_EQ(MenuHold::Current(), nullptr);
    EXPECT_TRUE(keys.Held(Action::Attack));
}

}  // namespace
}  // namespace Halvex::v1::test
