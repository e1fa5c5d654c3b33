#pragma once
// Where a UI element sits inside its parent's rectangle, in canvas units with the origin at the
// bottom left. The anchors (fractions of the parent rectangle) give a reference area; the
// element's size is that area's size plus sizeDelta, and its pivot (a fraction of its own
// size) sits at anchoredPosition from the pivot's point in the anchor area. An object with the
// root Canvas covers the screen; an element whose parent has no RectTransform is laid out in
// the screen. The object's transform scale and rotation do not change the layout.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
    HALVEX_TYPE(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // This element's rectangle inside `parent` (both in canvas units).
    Rect PlaceIn(const Rect& parent) const;
    // In canvas units, laid out through the parents.
    Rect CanvasRect() const;
    // In screen pixels.
    Rect ScreenRect() const;
    // Relative to the pivot, in canvas units (x, y are the offsets of the bottom-left corner).
    Rect rect() const;
    // The root canvas above (or on) this element; nullptr outside any canvas.
    Canvas* canvas() const;

private:
    Rect CanvasRect(const Rect& screen) const;
};

}  // namespace engine
