#pragma once
// Shapes of UI images: the part of a filled image that shows, a picture fitted to keep its
// aspect, and the tints buttons give their graphic. Pure geometry, in pixels with y up; texture
// coordinates have v = 0 at the top of the picture.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

namespace Halvex::App {

struct UiPoint {
    float x, y, u, v;
};

// Triangles (three points each) covering `amount` (0..1) of `rect` as the fill method reveals
// it. Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 the corner 0
// bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 the edge 0 bottom, 1 left,
// 2 top, 3 right; Radial360 the start 0 bottom, 1 right, 2 top, 3 left. Radial angles are
// measured as if the rectangle were square, so a Radial360 fill reaches a corner at each eighth.
std::vector<UiPoint> FillTriangles(const engine::Rect& rect, engine::Image::FillMethod method, int origin,
                                   bool clockwise, float amount);

// Nine quads covering `rect` so that a picture's edges keep their size and only its middle
// stretches. `edges` are the kept edges on screen (x left, y bottom, z right, w top, pixels),
// `uvEdges` the same edges as fractions of the picture. Where the rectangle is smaller than two
// edges, both shrink in proportion; the picture's edges are still shown whole.
std::vector<UiPoint> SlicedTriangles(const engine::Rect& rect, engine::Vector4 edges, engine::Vector4 uvEdges);

// Two triangles covering the whole rectangle.
std::vector<UiPoint> RectTriangles(const engine::Rect& rect);

// The largest rectangle of `aspect` (width / height) centred in `rect`.
engine::Rect FitAspect(const engine::Rect& rect, float aspect);

// What a button does to its graphic's colour: pressed and disabled darken it, hovering a little;
// a disabled button is also half transparent.
enum class ButtonLook { Normal, Hovered, Pressed, Disabled };
engine::Color ButtonTint(engine::Color color, ButtonLook look);

}  // namespace Halvex::App
