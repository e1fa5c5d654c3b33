#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

// Fingers at once, as on a phone: the HUD's stick on the left, its buttons on the right.
class TouchTest : public PointerTest {
protected:
    void SetUp() override {
        PointerTest::SetUp();
        stick = Panel("Stick", canvas->transform(), {0, 0})->AddComponent<Joystick>();  // centre (100, 100)
        for (auto [name, corner] : {std::pair{"Attack", Vector2{1000, 0}}, std::pair{"Roll", Vector2{700, 0}}}) {
            Button* b = Panel(name, canvas->transform(), corner)->AddComponent<Button>();
            b->onClick.AddListener([this, n = std::string(name)] { clicks.push_back(n); });
        }
    }
    // One frame with these fingers written: {finger, place, down}.
    void Frame(std::initializer_list<std::tuple<int, Vector2, bool>> fingers) {
        for (auto [id, at, down] : fingers) Input::SetTouch(id, at, down);
        world.Step();
    }
    Vector2 Axes() const { return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")}; }
    Joystick* stick = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(TouchTest, OneFingerSteersWhileAnotherTapsAButton) {
    Frame({{0, {100, 100}, true}});
    Frame({{0, {150, 100}, true}, {1, {1100, 100}, true}});  // the second finger lands on Attack
    Frame({{1, {1100, 100}, false}});
    Frame({});
    EXPECT_EQ(clicks, std::vector<std::string>{"Attack"});
    EXPECT_TRUE(Axes() == Vector2(0.5f, 0));
    EXPECT_TRUE(stick->dragging());
    // A quick tap lifted within the frame it touched clicks as well; the stick stays held.
    Frame({{2, {800, 100}, true}, {2, {800, 100}, false}});
    Frame({});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Attack", "Roll"}));
    EXPECT_TRUE(Axes() == Vector2(0.5f, 0));
    Frame({{0, {150, 100}, false}});
    world.Step();
    EXPECT_TRUE(Axes() == Vector2(0, 0));
}

// Each finger keeps the widget it went down on: sliding onto another one, or off its button and
// back, presses nothing; a finger landing on a stick another finger holds does not take it.
TEST_F(TouchTest, AFingerBelongsToTheWidgetItWentDownOn) {
    struct Case {
        const char* what;
        std::vector<Vector2> path;  // down at the first place, lifted at the last
    };
    const Case cases[] = {
        {"slides off its button and is lifted elsewhere", {{1100, 100}, {1100, 400}, {1100, 450}}},
        {"slides off its button and back onto it", {{1100, 100}, {1100, 400}, {1100, 100}}},
        {"slides from one button onto another", {{800, 100}, {1100, 100}}},
        {"goes down beside the stick and slides onto it", {{400, 400}, {100, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        for (size_t i = 0; i < c.path.size(); ++i) Frame({{3, c.path[i], true}});
        Frame({{3, c.path.back(), false}});
        world.Step();
        EXPECT_TRUE(clicks.empty());
        EXPECT_FALSE(stick->dragging());
        EXPECT_TRUE(Axes() == Vector2(0, 0));
    }
    Frame({{0, {100, 150}, true}});
    Frame({{1, {100, 50}, true}});  // a second finger on the held stick
    Frame({{1, {100, 50}, false}});
    world.Step();
    EXPECT_TRUE(Axes() == Vector2(0, 0.5f)) << "the first finger keeps steering";
}

// A finger whose button went away under it (its dialog closed by another hand) presses nothing
// that shows up in its place until it is lifted.
TEST_F(TouchTest, AFingerWhoseButtonClosedPressesNothingRevealedUnderIt) {
    Canvas* dialog = NewCanvas("Dialog", 1);
    GameObject* next = Panel("Next", dialog->transform(), {1000, 0});
    next->AddComponent<Button>()->onClick.AddListener([this] { clicks.push_back("Next"); });
    Frame({{0, {1100, 100}, true}});
    dialog->gameObject()->SetActive(false);  // Attack is under the finger now
    Frame({{0, {1110, 100}, true}});
    Frame({{0, {1110, 100}, false}});
    world.Step();
    EXPECT_TRUE(clicks.empty());
}

// Fingers that vanish unlifted (the window lost them) let go of the stick they held.
TEST_F(TouchTest, AResetLetsGoOfTheStick) {
    Frame({{0, {100, 180}, true}});
    world.Step();
    ASSERT_TRUE(stick->dragging());
    Input::Reset();
    world.Step();
    world.Step();
    EXPECT_FALSE(stick->dragging());
    EXPECT_TRUE(Axes() == Vector2(0, 0));
}

}  // namespace
}  // namespace engine::test
