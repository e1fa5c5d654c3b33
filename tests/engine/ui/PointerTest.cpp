/*
 * These tests drive the UI as a player would, by setting a pointer position and button state and
 * stepping the world one frame at a time. The raycast picks the graphic under the pointer, and
 * buttons, sliders and joysticks react to presses, drags and releases during the step. Input state
 * is static, so it is reset before and after each test. Positions are in pixels from the bottom
 * left.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIService.h"

namespace engine::test {
namespace {

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        Input::Reset();
        world.GetService<InputService>();
        canvas = NewCanvas("Canvas", 0);
    }
    void TearDown() override { Input::Reset(); }
    Canvas* NewCanvas(const std::string& name, int order) {
        auto* c = GameObject::Create(name)->AddComponent<Canvas>();
        c->sortingOrder = order;
        c->gameObject()->AddComponent<RectTransform>();
        return c;
    }
    // A 200x200 image with its bottom-left corner at `corner` (pixels).
    GameObject* Panel(const std::string& name, Transform* parent, Vector2 corner) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent);
        auto* rt = g->AddComponent<RectTransform>();
        // With anchors and pivot all at zero, anchoredPosition is the bottom left corner itself: a
        // panel at (100, 400) covers x 100 to 300 and y 400 to 600.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = corner;
        rt->sizeDelta = {200, 200};
        g->AddComponent<Image>();
        return g;
    }
    // Each call is one whole frame. A press and its release need two calls, since the second state
    // would simply overwrite the first within a frame.
    void Pointer(Vector2 at, bool down) {
        Input::SetPointer(at);
        Input::SetPointerButton(down);
        world.Step();
    }
    UIService& ui() { return world.GetService<UIService>(); }
    World world;
    Canvas* canvas = nullptr;
};

TEST_F(PointerTest, RaycastFindsTheTopmostActiveGraphic) {
    GameObject* back = Panel("Back", canvas->transform(), {0, 0});
    GameObject* front = Panel("Front", canvas->transform(), {100, 100});
    EXPECT_EQ(ui().Raycast({50, 50}), back);
    // Both panels cover this point, and the later sibling is on top. (50, 50) above lies only in
    // Back.
    EXPECT_EQ(ui().Raycast({150, 150}), front);
    EXPECT_EQ(ui().Raycast({500, 500}), nullptr);

    front->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui().Raycast({150, 150}), back);
    front->GetComponent<Image>()->raycastTarget = true;
    front->SetActive(false);
    EXPECT_EQ(ui().Raycast({150, 150}), back);

    // Sorting order 5 against 0 puts the whole canvas in front.
    Canvas* popup = NewCanvas("Popup", 5);
    GameObject* over = Panel("Over", popup->transform(), {0, 0});
    Panel("Under", canvas->transform(), {0, 0});  // drawn later, but on the lower canvas
    EXPECT_EQ(ui().Raycast({50, 50}), over);
}

TEST_F(PointerTest, PressAndReleaseOverAButtonClicksIt) {
    GameObject* g = Panel("Attack", canvas->transform(), {1000, 100});
    int clicks = 0;
    g->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Pointer({1050, 150}, true);
    // The pointer moved between press and release but is still over the button, which is enough
    // for a click.
    Pointer({1060, 160}, false);
    EXPECT_EQ(clicks, 1);
    // Released elsewhere: no click.
    Pointer({1050, 150}, true);
    Pointer({600, 600}, false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, SliderFollowsTheDrag) {
    GameObject* g = Panel("Quality", canvas->transform(), {100, 400});
    auto* s = g->AddComponent<Slider>();
    s->maxValue = 2;
    s->wholeNumbers = true;
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // x 110 is near the left end, about 0.05 of the width or 0.1 of the range, and rounds to the 0
    // the slider already has, so nothing is heard. x 290 gives about 1.9, which rounds to 2 and is
    // reported once.
    Pointer({110, 450}, true);
    Pointer({290, 450}, true);
    Pointer({290, 450}, false);
    EXPECT_EQ(s->value(), 2);
    EXPECT_EQ(heard, std::vector<float>{2});
}

TEST_F(PointerTest, JoystickDragFeedsTheAxesAndResetZeroesThem) {
    GameObject* g = Panel("Stick", canvas->transform(), {0, 0});  // centre (100, 100), radius 100
    auto* stick = g->AddComponent<Joystick>();
    // 50 pixels right of the centre over a radius of 100 gives 0.5.
    Pointer({150, 100}, true);
    world.Step();  // the axes written during a frame are read from the next one
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);

    // The offset is 300 pixels straight up, three times the radius. The stick keeps following
    // because the drag began on it.
    Pointer({100, 400}, true);  // far outside: limited to length 1
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f);

    // The pointer button is still down here, so the reset has to end the drag as well; otherwise
    // the next step would write the axes again.
    stick->ResetJoystick();
    world.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(stick->dragging());

    Pointer({500, 500}, true);  // a press outside the stick does not move it
    world.Step();
    EXPECT_FALSE(stick->dragging());
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace engine::test
