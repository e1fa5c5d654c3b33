/*
 * Turns pointer input and scripted clicks into calls on widgets. PostUpdate finds the object under
 * a press with Raycast, searches from it up through its parents for something that reacts, and
 * keeps that in pressed_, slider_ and joystick_ until the release. Raycast walks the root canvases
 * from DrawOrder and lets Hit overwrite one result, so the last match is the topmost.
 */
#include "engine/ui/UIService.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// The first live button or toggle at `g` or above it.
Selectable* ClickHandler(GameObject* g) {
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        // Interactability is not tested here: a button that is not interactable still ends the
        // search, so its click never reaches a toggle above it.
        if (auto* b = o->GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
        if (auto* s = o->GetComponent<Toggle>(); s && s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

template <class T>
T* LiveInParents(GameObject* g) {
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

// Visits `g` and what is below it in drawing order; `area` is the parent's rectangle in canvas
// units, `p` the point in canvas units.
void Hit(GameObject* g, const Rect& area, Vector2 p, bool isRoot, GameObject*& top) {
    if (!g->activeInHierarchy()) return;
    RectTransform* rt = g->GetComponent<RectTransform>();
    // An object without a RectTransform cannot be hit, but it passes its parent's rectangle on to
    // its children.
    Rect r = isRoot || !rt ? area : rt->PlaceIn(area);
    if (rt && r.Contains(p))
        for (Graphic* gr : g->GetComponents<Graphic>())
            if (gr->raycastTarget && gr->isActiveAndEnabled()) {
                top = g;
                break;
            }
    // Children are visited even when the point is outside this rectangle, and after it, so a child
    // that matches replaces its parent.
    for (Transform* c : g->transform()->children()) Hit(c->gameObject(), r, p, false, top);
}

}  // namespace

void UIService::Add(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UIService::Remove(Canvas* c) { std::erase(canvases_, c); }

bool UIService::Click(GameObject* widget) {
    if (!widget || !widget->activeInHierarchy()) return false;
    Selectable* handler = ClickHandler(widget);
    if (auto* b = dynamic_cast<Button*>(handler)) return b->Click();
    if (auto* t = dynamic_cast<Toggle*>(handler)) return t->Click();
    return false;
}

std::vector<Canvas*> UIService::DrawOrder() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) roots.push_back(c);
    // The sort is stable, so equal orders keep the order of canvases_: A, B, C with 1, 0, 1 come
    // out as B, A, C.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

GameObject* UIService::Raycast(Vector2 screen) const {
    GameObject* top = nullptr;
    for (Canvas* c : DrawOrder()) {
        float s = c->EffectiveScale();
        Vector2 size = c->size();
        // With a scale of 2 the pixel (300, 200) is tested as (150, 100) canvas units.
        Hit(c->gameObject(), Rect{0, 0, size.x, size.y}, screen / s, true, top);
    }
    return top;
}

void UIService::PostUpdate(double) {
    Vector3 m = Input::mousePosition();
    Vector2 p{m.x, m.y};
    if (Input::GetMouseButtonDown(0)) {
        focus_.Clear();
        GameObject* hit = Raycast(p);
        pressed_ = ClickHandler(hit);
        slider_ = LiveInParents<Slider>(hit);
        joystick_ = LiveInParents<Joystick>(hit);
        if (slider_ && !slider_->IsInteractable()) slider_ = nullptr;
        if (joystick_) joystick_->OnPointerDown(p);
    }
    if (Input::GetMouseButton(0)) {
        if (slider_) slider_->SetValueFromScreen(p);
        if (joystick_) joystick_->OnDrag(p);
    }
    if (Input::GetMouseButtonUp(0)) {
        Selectable* pressed = pressed_;
        // Handlers are compared, not the objects hit, so pressing a button's label and releasing
        // on its icon still clicks. The test of pressed comes first because a press and release
        // over nothing would compare equal as null.
        if (pressed && ClickHandler(Raycast(p)) == pressed) Click(pressed->gameObject());
        if (joystick_) joystick_->OnPointerUp();
        pressed_ = nullptr;
        slider_ = nullptr;
        joystick_ = nullptr;
    }
}

}  // namespace engine
