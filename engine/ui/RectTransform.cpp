/*
 * Computes a rectangle by recursing up to the root canvas or the first parent without a
 * RectTransform, then placing each element inside its parent on the way back. Nothing is cached,
 * so each query repeats the walk and sees current anchors and screen size.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/media/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

HALVEX_REGISTER(RectTransform, Component) { HALVEX_FIELDS(anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta); }

Rect RectTransform::PlaceIn(const Rect& parent) const {
    Vector2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    Vector2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    Vector2 size = hi - lo + sizeDelta;
    // With a parent 800 wide at x 0, anchors 0 to 1, pivot 0.5 and sizeDelta -20, the width is
    // 780, the pivot lands at 400 and x is 10.
    Vector2 pivotAt{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
                    lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Canvas* RectTransform::canvas() const {
    Canvas* c = gameObject()->GetComponentInParent<Canvas>();
    return c ? c->rootCanvas() : nullptr;
}

Rect RectTransform::CanvasRect(const Rect& screen) const {
    // A nested canvas does not stop here; its own anchors place it like any other element.
    if (Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return screen;
    Transform* p = transform()->parent();
    RectTransform* parent = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    return PlaceIn(parent ? parent->CanvasRect(screen) : screen);
}

Rect RectTransform::CanvasRect() const {
    Canvas* c = canvas();
    float s = c ? c->EffectiveScale() : 1.0f;
    return CanvasRect(Rect{0, 0, Screen::width() / s, Screen::height() / s});
}

Rect RectTransform::ScreenRect() const {
    Canvas* c = canvas();
    // Outside any canvas one unit is one pixel.
    float s = c ? c->EffectiveScale() : 1.0f;
    Rect r = CanvasRect();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Rect RectTransform::rect() const {
    Rect r = CanvasRect();
    return {-r.width * pivot.x, -r.height * pivot.y, r.width, r.height};
}

}  // namespace engine
