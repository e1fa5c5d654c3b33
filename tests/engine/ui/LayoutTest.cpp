/*
 * These tests place RectTransforms under a Canvas on a 1280x720 screen and compare the resulting
 * pixel rectangles with ones worked out by hand. The origin is at the bottom left with y going up,
 * and a rectangle is written as x, y, width, height. Anchors are fractions of the parent, and the
 * size is added to the span between them.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/media/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {
namespace {

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        canvas->gameObject()->AddComponent<RectTransform>();
    }
    // The screen size is shared by all tests in the process, and one test here changes it.
    void TearDown() override { Screen::SetSize(1280, 720); }
    RectTransform* Element(Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos,
                           Vector2 size) {
        GameObject* g = GameObject::Create("E");
        g->transform()->SetParent(parent);
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    World world;
    Canvas* canvas = nullptr;
};

TEST_F(LayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        Rect want;
    };
    // Centred: 640 - 50 = 590 and 360 - 50 = 310. With margins the size is 1280 - 40 = 1240 by 720
    // - 20 = 700, and the middle pivot splits the difference into 20 and 10 on each side. Top
    // right: the pivot corner sits at (1270, 710), so the rectangle starts at (1220, 660).
    const std::vector<Case> cases{
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {590, 310, 100, 100}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
        {"bottom left", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}, {20, 30, 200, 100}},
        {"top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {1220, 660, 50, 50}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 40}, {0, 5, 1280, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = Element(canvas->transform(), c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        EXPECT_EQ(rt->ScreenRect(), c.want);
    }
}

TEST_F(LayoutTest, ChildrenLayOutInTheirParentAndScaleWithTheScreen) {
    RectTransform* panel = Element(canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
    RectTransform* button = Element(panel->transform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 20});
    // The panel's top right corner is (500, 300), so the button starts at (450, 280). rect() is
    // measured from the button's own pivot, here its top right corner, hence the negative origin.
    EXPECT_EQ(button->ScreenRect(), (Rect{450, 280, 50, 20}));
    EXPECT_EQ(button->rect(), (Rect{-50, -20, 50, 20}));

    // A 640x360 design on a 1280x720 screen: every canvas unit is two pixels.
    canvas->uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {640, 360};
    EXPECT_FLOAT_EQ(canvas->EffectiveScale(), 2);
    EXPECT_EQ(button->ScreenRect(), (Rect{900, 560, 100, 40}));
    // A wider screen matched on height keeps the height scale.
    Screen::SetSize(1920, 720);
    // The width would give 1920 / 640 = 3 and the height 720 / 360 = 2. A match of 1 takes the
    // height alone, and the canvas is then 1920 / 2 = 960 units wide.
    canvas->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas->EffectiveScale(), 2);
    EXPECT_EQ(canvas->size(), (Vector2{960, 360}));
}

}  // namespace
}  // namespace engine::test
