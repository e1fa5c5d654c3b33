#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIService.h"

namespace engine::test {
namespace {

// A menu of buttons laid out in pixels (the canvas is unscaled at 1280x720):
//   Top-left  Top-right          (y 500; Top-left a little nearer the middle)
//   Left  Middle  Right          (y 300; Right a little higher)
//             Low-left           (y 100, left of Middle)
class FocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        Input::Reset();
        world.GetService<InputService>();
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        canvas->gameObject()->AddComponent<RectTransform>();
        for (auto [name, x, y] : {std::tuple{"TopLeft", 320, 500}, {"TopRight", 900, 500}, {"Left", 200, 300},
                                  {"Middle", 600, 300}, {"Right", 1000, 340}, {"LowLeft", 450, 100}})
            Add(name, canvas->transform(), {static_cast<float>(x), static_cast<float>(y)}, {120, 60});
    }
    void TearDown() override { Input::Reset(); }

    // An image centred at `at`.
    static GameObject* Place(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent);
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        g->AddComponent<Image>();
        return g;
    }
    // A button centred at `at`; its clicks are recorded by name.
    Button* Add(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
        auto* b = Place(name, parent, at, size)->AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        buttons[name] = b;
        return b;
    }
    std::string Focused() {
        Selectable* s = focus().current();
        return s ? s->gameObject()->name : "";
    }
    Focus& focus() { return world.GetService<UIService>().focus(); }

    World world;
    Canvas* canvas = nullptr;
    std::map<std::string, Button*> buttons;
    std::vector<std::string> clicks;
};

TEST_F(FocusTest, MovesToTheNearestWidgetAheadPreferringOneStraightAhead) {
    buttons["Middle"]->firstFocus = true;
    focus().Move({1, 0});  // the first move only shows the focus
    EXPECT_EQ(Focused(), "Middle");
    struct Step {
        Vector2 direction;
        const char* to;
    };
    // Right is off Middle's row but the only widget to its right; left of Right, TopRight is
    // nearer than Middle but more up than left; up from Middle nothing is within 45 degrees, so
    // the nearer of the two off to the side.
    for (Step s : {Step{{1, 0}, "Right"}, Step{{1, 0}, "Right"}, Step{{-1, 0}, "Middle"}, Step{{0, -1}, "LowLeft"},
                   Step{{0, 1}, "Middle"}, Step{{0, 1}, "TopLeft"}, Step{{1, 0}, "TopRight"}, Step{{0, -1}, "Right"}}) {
        focus().Move(s.direction);
        EXPECT_EQ(Focused(), s.to) << s.direction.x << "," << s.direction.y;
    }
    EXPECT_TRUE(focus().Submit());
    EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
}

TEST_F(FocusTest, AModalPanelTakesTheFocusAndTheBackKeyAndGivesThemBack) {
    EXPECT_FALSE(focus().Cancel());  // the menu has no back button
    focus().Move({0, 1});
    EXPECT_EQ(Focused(), "TopLeft");  // nothing marked first: the first drawn
    focus().Move({1, 0});
    EXPECT_EQ(Focused(), "TopRight");

    // A screen-wide dim with a dialog: what it covers can no longer be reached.
    GameObject* dim = GameObject::Create("Dim");
    dim->transform()->SetParent(canvas->transform());
    auto* rt = dim->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    dim->AddComponent<Image>();
    Add("Play", dim->transform(), {640, 300}, {200, 70})->firstFocus = true;
    Add("Close", dim->transform(), {760, 420}, {40, 40})->cancel = true;
    EXPECT_EQ(Focused(), "");
    std::vector<std::string> reachable;
    for (Selectable* s : focus().Reachable()) reachable.push_back(s->gameObject()->name);
    EXPECT_EQ(reachable, (std::vector<std::string>{"Play", "Close"}));

    EXPECT_TRUE(focus().Submit());  // no focus: the dialog's first button is pressed
    EXPECT_EQ(Focused(), "Play");
    EXPECT_TRUE(focus().Cancel());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Close"}));

    // A widget that is not interactable neither takes the focus nor the back key.
    buttons["Close"]->interactable = false;
    EXPECT_FALSE(focus().Cancel());
    // Back on the menu, the focus is where the menu was left.
    dim->SetActive(false);
    focus().Move({0, -1});
    EXPECT_EQ(Focused(), "TopRight");
}

// An offer on a live screen: the screen's widgets stay reachable by the pointer, the focus
// keeps to the offer's.
TEST_F(FocusTest, AConfinedFocusKeepsToItsDialog) {
    GameObject* offer = Place("Offer", canvas->transform(), {640, 620}, {500, 100});
    Add("Accept", offer->transform(), {420, 40}, {120, 50});
    Add("Later", offer->transform(), {80, 40}, {120, 50})->cancel = true;
    focus().Move({0, 1});
    ASSERT_EQ(Focused(), "TopLeft");
    focus().Confine(offer);
    EXPECT_EQ(Focused(), "");  // what lies outside the offer is out of reach
    focus().Move({0, -1});
    EXPECT_EQ(Focused(), "Accept");  // the offer's first drawn
    focus().Move({0, -1});  // the menu lies below, outside the offer
    EXPECT_EQ(Focused(), "Accept");
    focus().Move({-1, 0});
    EXPECT_EQ(Focused(), "Later");
    EXPECT_EQ(focus().CancelButton(), buttons["Later"]);
    offer->SetActive(false);
    EXPECT_EQ(focus().CancelButton(), nullptr);
    EXPECT_TRUE(focus().Reachable().empty());
    focus().Confine(nullptr);
    EXPECT_EQ(focus().Reachable().size(), 6u);
}

TEST_F(FocusTest, AFocusedSliderTakesLeftAndRightAsSteps) {
    for (auto& [name, b] : buttons) b->gameObject()->SetActive(false);
    GameObject* g = Place("Quality", canvas->transform(), {640, 300}, {300, 30});
    auto* slider = g->AddComponent<Slider>();
    slider->maxValue = 2;
    slider->wholeNumbers = true;
    Add("Save", canvas->transform(), {640, 200}, {200, 60});
    focus().Move({0, 1});
    ASSERT_EQ(Focused(), "Quality");
    focus().Move({1, 0});
    focus().Move({1, 0});
    focus().Move({1, 0});
    EXPECT_EQ(slider->value(), 2);  // held at the end of the range
    focus().Move({-1, 0});
    EXPECT_EQ(slider->value(), 1);
    EXPECT_FALSE(focus().Submit());  // a slider has nothing to press
    focus().Move({0, -1});
    EXPECT_EQ(Focused(), "Save");
}

}  // namespace
}  // namespace engine::test
