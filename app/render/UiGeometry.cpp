/*
 * Builds the triangle lists for UI rectangles: plain, partly filled, and nine-sliced, plus helpers
 * for aspect and button colour. Shapes are mostly worked out in a unit square with y up and mapped
 * into the rectangle at the end, and that same position gives the texture coordinates, so a
 * partial fill cuts the picture instead of squeezing it. Radial fills all go through Sector, which
 * fans triangles from a centre out to the square's edge. Nothing here keeps state.
 */
#include "app/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace Halvex::App {
namespace {

using engine::Image;
using engine::Rect;

constexpr float kPi = 3.14159265358979f;

// A point of the unit square [0, 1]^2 (y up) mapped into the rectangle.
UiPoint At(const Rect& r, float fx, float fy) { return {r.x + fx * r.width, r.y + fy * r.height, fx, 1 - fy}; }

void Push(std::vector<UiPoint>& out, const Rect& r, float x0, float y0, float x1, float y1) {
    // The corners run counter-clockwise from the lower left, and both triangles share the diagonal
    // a-c.
    const UiPoint a = At(r, x0, y0), b = At(r, x1, y0), c = At(r, x1, y1), d = At(r, x0, y1);
    for (const UiPoint& p : {a, b, c, a, c, d}) out.push_back(p);
}

// Where the ray from `c` at angle `a` (radians) leaves the unit square.
void Exit(float cx, float cy, float a, float& x, float& y) {
    float dx = std::cos(a), dy = std::sin(a);
    float t = 1e9f;
    // Takes the nearest side the ray is heading for. The thresholds matter when the centre lies on
    // a side: straight up from (0, 0), a cosine rounded to just below zero would otherwise give t
    // = 0 and end the ray where it began.
    if (dx > 1e-6f) t = std::min(t, (1 - cx) / dx);
    if (dx < -1e-6f) t = std::min(t, -cx / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - cy) / dy);
    if (dy < -1e-6f) t = std::min(t, -cy / dy);
    x = std::clamp(cx + t * dx, 0.0f, 1.0f);
    y = std::clamp(cy + t * dy, 0.0f, 1.0f);
}

// A fan from centre (cx, cy) over the part of the unit square between the angles `start` and
// `start + sweep` (radians; a negative sweep turns clockwise).
void Sector(std::vector<UiPoint>& out, const Rect& r, float cx, float cy, float start, float sweep) {
    struct Edge {
        float along, x, y;
    };
    // Points on the square's edge in sweep order: the start, the corners passed, the end. A
    // clockwise quarter from the bottom middle gives (0.5, 0), (0, 0), (0, 0.5), hence two
    // triangles.
    std::vector<Edge> boundary;
    float x, y;
    Exit(cx, cy, start, x, y);
    boundary.push_back({0, x, y});
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float span = std::abs(sweep), dir = sweep < 0 ? -1.0f : 1.0f;
    for (const auto& k : corners) {
        float ex = k[0] - cx, ey = k[1] - cy;
        // A corner that is the centre itself has no direction.
        if (ex * ex + ey * ey < 1e-10f) continue;
        // How far from `start`, turning the sweep's way, the corner lies.
        float along = std::fmod(dir * (std::atan2(ey, ex) - start) + 4 * kPi, 2 * kPi);
        // Corners that coincide with either end are left out, since they would only add empty
        // triangles.
        if (along > 1e-5f && along < span - 1e-5f) boundary.push_back({along, k[0], k[1]});
    }
    Exit(cx, cy, start + sweep, x, y);
    boundary.push_back({span, x, y});
    // The corners are listed in a fixed order, not the sweep's. The first and last points must
    // stay in place.
    std::sort(boundary.begin() + 1, boundary.end() - 1, [](const Edge& a, const Edge& b) { return a.along < b.along; });
    UiPoint c = At(r, cx, cy);
    // The triangles wind the way the sweep turns, so clockwise fills face opposite to
    // counter-clockwise ones and face culling would drop one kind.
    for (size_t i = 0; i + 1 < boundary.size(); ++i)
        out.insert(out.end(), {c, At(r, boundary[i].x, boundary[i].y), At(r, boundary[i + 1].x, boundary[i + 1].y)});
}

}  // namespace

std::vector<UiPoint> RectTriangles(const Rect& rect) {
    std::vector<UiPoint> out;
    Push(out, rect, 0, 0, 1, 1);
    return out;
}

std::vector<UiPoint> FillTriangles(const Rect& rect, Image::FillMethod method, int origin, bool clockwise,
                                   float amount) {
    std::vector<UiPoint> out;
    // NaN passes through std::clamp unchanged, so it is turned into 0 first.
    amount = std::clamp(std::isnan(amount) ? 0.0f : amount, 0.0f, 1.0f);
    if (amount <= 0) return out;
    // Keeps the index inside the four-entry tables below. The straight fills use only its parity.
    origin = std::clamp(origin, 0, 3);
    const float turn = clockwise ? -1.0f : 1.0f;
    switch (method) {
        case Image::FillMethod::Horizontal:
            if (origin % 2 == 0)
                Push(out, rect, 0, 0, amount, 1);
            else
                Push(out, rect, 1 - amount, 0, 1, 1);
            break;
        case Image::FillMethod::Vertical:
            if (origin % 2 == 0)
                Push(out, rect, 0, 0, 1, amount);
            else
                Push(out, rect, 0, 1 - amount, 1, 1);
            break;
        case Image::FillMethod::Radial90: {
            // Corners in origin order and the direction from each into the square.
            const float cx[] = {0, 0, 1, 1}, cy[] = {0, 1, 1, 0};
            const float inward[] = {45, -45, -135, 135};
            // Starts on the side of the square from which the sweep turns inward. Origin 0
            // clockwise starts at 45 + 45 = 90 degrees, straight up, and an amount of 0.5 ends on
            // the diagonal.
            float start = (inward[origin] - 45 * turn) * kPi / 180;
            Sector(out, rect, cx[origin], cy[origin], start, turn * amount * kPi / 2);
            break;
        }
        case Image::FillMethod::Radial180: {
            const float cx[] = {0.5f, 0, 0.5f, 1}, cy[] = {0, 0.5f, 1, 0.5f};
            const float inward[] = {90, 0, -90, 180};
            // The same idea from the middle of a side: a quarter turn back from the inward
            // direction, so a full amount sweeps the half turn that covers the square.
            float start = (inward[origin] - 90 * turn) * kPi / 180;
            Sector(out, rect, cx[origin], cy[origin], start, turn * amount * kPi);
            break;
        }
        case Image::FillMethod::Radial360: {
            const float startAt[] = {-90, 0, 90, 180};
            Sector(out, rect, 0.5f, 0.5f, startAt[origin] * kPi / 180, turn * amount * 2 * kPi);
            break;
        }
    }
    return out;
}

// Edges are x left, y bottom, z right, w top: `edges` in the rectangle's units, `uvEdges` as
// fractions of the picture.
std::vector<UiPoint> SlicedTriangles(const Rect& rect, engine::Vector4 edges, engine::Vector4 uvEdges) {
    std::vector<UiPoint> out;
    if (rect.width <= 0 || rect.height <= 0) return out;
    auto fit = [](float& a, float& b, float room) {
        a = std::max(a, 0.0f);
        b = std::max(b, 0.0f);
        // Borders too big for the rectangle shrink in proportion: 20 and 40 in a width of 30
        // become 10 and 20, and the middle column vanishes. The picture's edges stay as they are,
        // so the corners are squeezed, not cropped.
        if (a + b > room) {
            const float k = room / (a + b);
            a *= k;
            b *= k;
        }
    };
    fit(edges.x, edges.z, rect.width);
    fit(edges.y, edges.w, rect.height);
    // Column and row lines on screen and in the picture (v = 0 at the top).
    const float xs[4] = {rect.x, rect.x + edges.x, rect.xMax() - edges.z, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + edges.y, rect.yMax() - edges.w, rect.yMax()};
    const float us[4] = {0, uvEdges.x, 1 - uvEdges.z, 1};
    const float vs[4] = {1, 1 - uvEdges.y, uvEdges.w, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
            const UiPoint a{xs[col], ys[row], us[col], vs[row]}, b{xs[col + 1], ys[row], us[col + 1], vs[row]};
            const UiPoint c{xs[col + 1], ys[row + 1], us[col + 1], vs[row + 1]}, d{xs[col], ys[row + 1], us[col], vs[row + 1]};
            for (const UiPoint& p : {a, b, c, a, c, d}) out.push_back(p);
        }
    }
    return out;
}

Rect FitAspect(const Rect& rect, float aspect) {
    if (aspect <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    float w = rect.width, h = rect.width / aspect;
    // Width is tried first, then height if that is too tall. Aspect 1 in 200 x 100 gives 200 x
    // 200, then 100 x 100, centred with 50 free on each side.
    if (h > rect.height) {
        h = rect.height;
        w = h * aspect;
    }
    return {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
}

engine::Color ButtonTint(engine::Color c, ButtonLook look) {
    // Looks other than hovered and normal share the darkest shade; disabled is told apart by its
    // halved alpha.
    float k = look == ButtonLook::Hovered ? 0.96f : look == ButtonLook::Normal ? 1.0f : 0.78f;
    float a = look == ButtonLook::Disabled ? 0.5f : 1.0f;
    return {c.r * k, c.g * k, c.b * k, c.a * a};
}

}  // namespace Halvex::App
