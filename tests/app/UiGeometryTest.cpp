/*
 * Checks the helpers that turn a rectangle into triangles for filled and sliced images, fit a
 * rectangle to an aspect, and tint buttons. The fill test measures each result in two ways: total
 * area tells how much is shown, and sample points tell where. The slicing test reads texture
 * coordinates at chosen points, so it doesn't depend on how the surface is split. Three
 * consecutive points form one triangle, of either winding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/render/UiGeometry.h"

namespace Halvex::App {
namespace {

using engine::Image;
using engine::Rect;
using Fill = Image::FillMethod;

// Sums half the absolute cross product of each triangle, so winding doesn't matter. Overlapping
// triangles count twice, which shows up as too large a fraction.
double Area(const std::vector<UiPoint>& t) {
    double a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        a +=
            std::abs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) - (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y)) / 2;
    return a;
}

// Inside a triangle the three side values share a sign, and which sign depends on the winding.
// Zero passes both tests, so a point on an edge counts as covered; keep sample points clear of the
// fill's border.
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
    // The quarter case settles how angles are measured: half of it must cover 0.5 of the 200 by
    // 100 rectangle, which puts the cut along the diagonal. A true 45-degree cut from the left
    // edge would meet the top after 100 units and cover 5000 of 20000, only 0.25.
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
        // A negative outX marks the cases that fill the whole rectangle, where no uncovered point
        // exists.
        if (c.outX >= 0) {
            EXPECT_FALSE(Covers(t, r.x + c.outX * r.width, r.y + c.outY * r.height));
        }
    }
    EXPECT_TRUE(FillTriangles(r, Fill::Radial360, 0, true, 0).empty());
    EXPECT_TRUE(FillTriangles(r, Fill::Horizontal, 0, true, std::nanf("")).empty());
}

TEST(UiGeometry, TextureCoordinatesFollowThePicture) {
    // A fill cuts the picture instead of squeezing it: at half, the right border x = 50 carries u
    // = 0.5, not 1.
    auto t = FillTriangles({0, 0, 100, 50}, Fill::Horizontal, 0, true, 0.5f);
    for (const UiPoint& p : t) {
        EXPECT_FLOAT_EQ(p.u, p.x / 100);
        EXPECT_FLOAT_EQ(p.v, 1 - p.y / 50);  // v = 0 at the top row
        EXPECT_LE(p.u, 0.5f);
    }
}

// The texture coordinate found at screen point (x, y) of sliced triangles, by barycentric
// interpolation in the triangle that covers it.
std::pair<float, float> UvAt(const std::vector<UiPoint>& t, float x, float y) {
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const UiPoint &a = t[i], &b = t[i + 1], &c = t[i + 2];
        // Twice the signed area. Both weights are divided by it, so winding cancels out. The
        // tolerance below keeps rounding from missing points on shared edges and corners.
        const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        const float l0 = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / d;
        const float l1 = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / d, l2 = 1 - l0 - l1;
        if (l0 >= -1e-4f && l1 >= -1e-4f && l2 >= -1e-4f)
            return {l0 * a.u + l1 * b.u + l2 * c.u, l0 * a.v + l1 * b.v + l2 * c.v};
    }
    return {-1, -1};
}

TEST(UiGeometry, SlicedImagesKeepTheirEdgesAndStretchTheMiddle) {
    // A 20-pixel kept edge all round, a quarter of the picture on each side.
    const engine::Vector4 edges{20, 20, 20, 20}, uv{0.25f, 0.25f, 0.25f, 0.25f};
    const auto t = SlicedTriangles({100, 50, 300, 80}, edges, uv);
    EXPECT_NEAR(Area(t), 300.0 * 80, 1e-2);
    struct Case {
        float x, y, u, v;
    } cases[] = {
        {100, 50, 0, 1},         // bottom-left corner of the rectangle, of the picture
        {120, 70, 0.25f, 0.75f},  // where the kept corner ends
        {110, 60, 0.125f, 0.875f},
        {250, 90, 0.5f, 0.5f},    // the middle stretches
        {390, 120, 0.875f, 0.125f},
        {400, 130, 1, 0},
    };
    for (const Case& c : cases) {
        auto [u, v] = UvAt(t, c.x, c.y);
        EXPECT_NEAR(u, c.u, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(v, c.v, 1e-4f) << c.x << "," << c.y;
    }
    // Smaller than its two edges: they shrink in proportion and the picture's edges still meet.
    const auto small = SlicedTriangles({0, 0, 30, 10}, {20, 20, 20, 20}, uv);
    EXPECT_NEAR(Area(small), 300, 1e-3);
    // Edges of 20 + 20 scale by 30 / 40 to 15 each, so the middle has no width and u jumps from
    // 0.25 to 0.75 at x = 15. The first matching triangle wins, so this expects the left slice to
    // come first.
    EXPECT_NEAR(UvAt(small, 15, 5).first, 0.25f, 1e-4f);
    EXPECT_TRUE(SlicedTriangles({0, 0, 0, 10}, edges, uv).empty());
}

TEST(UiGeometry, FitAspectCentresTheLargestFittingRectangle) {
    // Height limits the first: 100 wide, moved by (200 - 100) / 2 = 50. Width limits the second:
    // 100 / 2 = 50 high, moved by 75. An aspect of 0 leaves the rectangle unchanged.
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
