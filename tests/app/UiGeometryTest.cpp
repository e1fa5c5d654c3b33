#include <gtest/gtest.h>

#include <cmath>

#include "app/render/UiGeometry.h"

namespace Halvex::App {
namespace {

using engine::Image;
using engine::Rect;
using Fill = Image::FillMethod;

double Area(const std::vector<UiPoint>& t) {
    double a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        a +=
            std::abs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) - (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y)) / 2;
    return a;
}

bool Covers(const std::vector<UiPoint>& t, float x, float y) {
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        auto side = [&](const UiPoint& a, const UiPoint& b) {
            return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        };
        float d0 = side(t[i], t[i + 1]), d1 = side(t[i + 1], t[i + 2]), d2 = side(t[i + 2], t[i]);
        if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return true;
    }
    return false;
}

TEST(UiGeometry, FilledImagesRevealTheirAmountFromTheirOrigin) {
    const Rect r{10, 20, 200, 100};
    struct Case {
        const char* name;
        Fill method;
        int origin;
        bool clockwise;
        float amount;
        double fraction;
        float inX, inY, outX, outY;  // in the unit square of the rectangle, y up
    };
    const Case cases[] = {
        {"left to right", Fill::Horizontal, 0, true, 0.3f, 0.3, 0.1f, 0.5f, 0.5f, 0.5f},
        {"right to left", Fill::Horizontal, 1, true, 0.3f, 0.3, 0.9f, 0.5f, 0.5f, 0.5f},
        {"bottom up", Fill::Vertical, 0, true, 0.25f, 0.25, 0.5f, 0.1f, 0.5f, 0.5f},
        {"top down", Fill::Vertical, 1, true, 0.25f, 0.25, 0.5f, 0.9f, 0.5f, 0.5f},
        {"dial from the bottom, clockwise", Fill::Radial360, 0, true, 0.25f, 0.25, 0.2f, 0.3f, 0.8f, 0.3f},
        {"dial from the bottom, counter-clockwise", Fill::Radial360, 0, false, 0.25f, 0.25, 0.8f, 0.3f, 0.2f, 0.3f},
        {"dial from the top, half", Fill::Radial360, 2, true, 0.5f, 0.5, 0.9f, 0.5f, 0.1f, 0.5f},
        {"full dial", Fill::Radial360, 1, true, 1, 1, 0.05f, 0.05f, -1, -1},
        {"half disc from the bottom", Fill::Radial180, 0, true, 0.5f, 0.5, 0.1f, 0.5f, 0.9f, 0.5f},
        {"quarter from the bottom-left corner", Fill::Radial90, 0, true, 0.5f, 0.5, 0.1f, 0.9f, 0.9f, 0.1f},
        {"more than all", Fill::Horizontal, 0, true, 3, 1, 0.99f, 0.5f, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = FillTriangles(r, c.method, c.origin, c.clockwise, c.amount);
        EXPECT_NEAR(Area(t) / (r.width * r.height), c.fraction, 1e-4);
        EXPECT_TRUE(Covers(t, r.x + c.inX * r.width, r.y + c.inY * r.height));
        if (c.outX >= 0) {
            EXPECT_FALSE(Covers(t, r.x + c.outX * r.width, r.y + c.outY * r.height));
        }
    }
    EXPECT_TRUE(FillTriangles(r, Fill::Radial360, 0, true, 0).empty());
    EXPECT_TRUE(FillTriangles(r, Fill::Horizontal, 0, true, std::nanf("")).empty());
}

TEST(UiGeometry, TextureCoordinatesFollowThePicture) {
    auto t = FillTriangles({0, 0, 100, 50}, Fill::Horizontal, 0, true, 0.5f);
    for (const UiPoint& p : t) {
        EXPECT_FLOAT_EQ(p.u, p.x / 100);
        EXPECT_FLOAT_EQ(p.v, 1 - p.y / 50);  // v = 0 at the top row
        EXPECT_LE(p.u, 0.5f);
    }
}

TEST(UiGeometry, FitAspectCentresTheLargestFittingRectangle) {
    EXPECT_EQ(FitAspect({0, 0, 200, 100}, 1), (Rect{50, 0, 100, 100}));
    EXPECT_EQ(FitAspect({0, 0, 100, 200}, 2), (Rect{0, 75, 100, 50}));
    EXPECT_EQ(FitAspect({0, 0, 100, 200}, 0), (Rect{0, 0, 100, 200}));
}

TEST(UiGeometry, ButtonsDarkenWhenPressedAndFadeWhenDisabled) {
    const engine::Color c{1, 0.5f, 0.2f, 1};
    EXPECT_EQ(ButtonTint(c, ButtonLook::Normal), c);
    engine::Color pressed = ButtonTint(c, ButtonLook::Pressed), hovered = ButtonTint(c, ButtonLook::Hovered);
    EXPECT_LT(pressed.r, hovered.r);
    EXPECT_LT(hovered.r, c.r);
    EXPECT_FLOAT_EQ(pressed.a, 1);
    EXPECT_FLOAT_EQ(ButtonTint(c, ButtonLook::Disabled).a, 0.5f);
}

}  // namespace
}  // namespace Halvex::App
