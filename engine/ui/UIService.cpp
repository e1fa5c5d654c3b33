/*
 * Turns sampled mouse and touch input into widget actions. PostUpdate calls Down, Drag and Up for
 * each pointer, and presses_ remembers between frames what each one went down on. Raycast finds
 * the topmost graphic under a point by walking the canvases in drawing order, and the helpers then
 * climb from it to the widget that handles the press. Scripted clicks enter at Click and share
 * that climb.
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
    // The nearest object wins, and on one object a button goes before a toggle. A handler that is
    // enabled but not interactable still ends the search, so the click does not pass to one above
    // it.
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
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
    // The root fills the whole canvas; an object without a RectTransform hands its parent's
    // rectangle on to its children.
    Rect r = isRoot || !rt ? area : rt->PlaceIn(area);
    if (rt && r.Contains(p))
        for (Graphic* gr : g->GetComponents<Graphic>())
            if (gr->raycastTarget && gr->isActiveAndEnabled()) {
                top = g;
                break;
            }
    // Later hits overwrite top, so the last one drawn wins. Children are tried even when the point
    // is outside their parent.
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
    // The sort must be stable: canvases with equal sortingOrder keep the order in which they were
    // added.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

GameObject* UIService::Raycast(Vector2 screen) const {
    GameObject* top = nullptr;
    for (Canvas* c : DrawOrder()) {
        float s = c->EffectiveScale();
        Vector2 size = c->size();
        // Dividing by the scale gives canvas units: at scale 2, pixel (200, 100) is tested as
        // (100, 50).
        Hit(c->gameObject(), Rect{0, 0, size.x, size.y}, screen / s, true, top);
    }
    return top;
}

bool UIService::Held(const Slider* slider, const Joystick* joystick) const {
    for (const auto& [pointer, press] : presses_)
        if ((slider && press.slider.get() == slider) || (joystick && press.joystick.get() == joystick)) return true;
    return false;
}

void UIService::Down(long long pointer, Vector2 p) {
    focus_.Clear();
    GameObject* hit = Raycast(p);
    Press press;
    press.button = ClickHandler(hit);
    Slider* slider = LiveInParents<Slider>(hit);
    // The new press is not in presses_ yet, so Held sees other pointers only.
    if (slider && slider->IsInteractable() && !Held(slider, nullptr)) press.slider = slider;
    Joystick* joystick = LiveInParents<Joystick>(hit);
    if (joystick && !Held(nullptr, joystick)) {
        press.joystick = joystick;
        joystick->OnPointerDown(p);
    }
    presses_[pointer] = press;
}

void UIService::Drag(Press& press, Vector2 p) {
    if (press.slider) press.slider->SetValueFromScreen(p);
    if (press.joystick) press.joystick->OnDrag(p);
    // Forgetting the button here is what makes sliding off final, as Up clicks only a button still
    // remembered.
    if (press.button && ClickHandler(Raycast(p)) != press.button.get()) press.button = nullptr;
}

void UIService::Up(long long pointer, Vector2 p) {
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return;
    Press press = it->second;
    // The press leaves the map before any handler runs, so during the click this pointer no longer
    // holds anything.
    presses_.erase(it);
    if (press.joystick) press.joystick->OnPointerUp();
    if (Selectable* pressed = press.button; pressed && ClickHandler(Raycast(p)) == pressed) Click(pressed->gameObject());
}

void UIService::PostUpdate(double) {
    // The first finger also drives the pointer: routed once, as a finger.
    if (!Input::pointerIsTouch() || presses_.contains(kMouse)) {
        Vector3 m = Input::mousePosition();
        Vector2 p{m.x, m.y};
        if (Input::GetMouseButtonDown(0)) Down(kMouse, p);
        if (Input::GetMouseButton(0))
            if (auto it = presses_.find(kMouse); it != presses_.end()) Drag(it->second, p);
        if (Input::GetMouseButtonUp(0)) Up(kMouse, p);
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.phase == Touch::Phase::Began) Down(t.fingerId, t.position);
        if (t.phase == Touch::Phase::Ended) {
            Up(t.fingerId, t.position);
        } else if (auto it = presses_.find(t.fingerId); it != presses_.end()) {
            // This also runs in the frame a finger lands, so a slider jumps to the touched point
            // at once.
            Drag(it->second, t.position);
        }
    }
    // Pointers that vanished without being lifted (the input was reset) let go of what they held.
    std::erase_if(presses_, [](auto& entry) {
        const long long pointer = entry.first;
        bool live = false;
        if (pointer == kMouse)
            live = Input::GetMouseButton(0);
        else
            for (int i = 0; i < Input::touchCount() && !live; ++i) live = Input::GetTouch(i).fingerId == pointer;
        // The joystick is released, but no click is made for a button.
        if (!live && entry.second.joystick) entry.second.joystick->OnPointerUp();
        return !live;
    });
}

}  // namespace engine
