/*
 * Tracks which widget the keys or a pad act on, and moves, presses or cancels from there. Whether
 * a widget can be reached is tested afresh each time by casting a ray at its centre, so one that
 * is covered or disabled drops out without being told. Set is the single place that changes the
 * focus, and it records the widget left behind so that FocusFirst can step back to it.
 */
#include "engine/ui/Focus.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIService.h"

namespace engine {
namespace {

// The first live widget at `g` or above it: the one a press at `g` operates.
Selectable* Operated(GameObject* g) {
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        if (auto* s = t->gameObject()->GetComponent<Selectable>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

Vector2 Centre(const Selectable* s) {
    auto* rt = s->gameObject()->GetComponent<RectTransform>();
    if (!rt) return {};
    const Rect r = rt->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// An inactive object ends the descent, hiding its whole subtree. Parents come before their
// children, an order that First and CancelButton rely on.
void Collect(GameObject* g, std::vector<Selectable*>& out) {
    if (!g->activeInHierarchy()) return;
    if (auto* s = g->GetComponent<Selectable>(); s && s->IsInteractable() && g->GetComponent<RectTransform>())
        out.push_back(s);
    for (Transform* c : g->transform()->children()) Collect(c->gameObject(), out);
}

}  // namespace

std::vector<Selectable*> Focus::Reachable() const {
    std::vector<Selectable*> all;
    if (root_)
        Collect(root_.get(), all);
    else
        for (Canvas* c : ui_.DrawOrder()) Collect(c->gameObject(), all);
    std::vector<Selectable*> out;
    // The ray may hit a child such as a label; Operated climbs from there to the widget. If
    // something else covers the centre, the climb ends elsewhere and the widget is left out.
    for (Selectable* s : all)
        if (Operated(ui_.Raycast(Centre(s))) == s) out.push_back(s);
    return out;
}

bool Focus::Within(const Selectable* s) const {
    if (!root_) return true;
    for (Transform* t = s->transform(); t; t = t->parent())
        if (t->gameObject() == root_.get()) return true;
    return false;
}

bool Focus::CanReach(const Selectable* s) const {
    return s && s->IsInteractable() && Within(s) && Operated(ui_.Raycast(Centre(s))) == s;
}

// current_ is kept while its widget is out of reach, so focus returns by itself once the widget
// can be reached again.
Selectable* Focus::current() const { return CanReach(current_.get()) ? current_.get() : nullptr; }

void Focus::Set(Selectable* s) {
    Selectable* old = current_.get();
    if (old == s) return;
    if (old) {
        // Removing the old entry before adding it keeps each widget in the history once, newest
        // last. Dead references go at the same time.
        std::erase_if(left_, [old](const Ref<Selectable>& r) { return !r || r.get() == old; });
        left_.push_back(old);
        // A few screens deep is all a player steps back through.
        constexpr size_t kKept = 16;
        if (left_.size() > kKept) left_.erase(left_.begin());
    }
    current_ = s;
}

// Tries the history from the newest entry back, skipping the widget that still holds the focus,
// and falls back on First.
void Focus::FocusFirst() {
    Selectable* lost = current_.get();
    for (auto it = left_.rbegin(); it != left_.rend(); ++it)
        if (it->get() != lost && CanReach(it->get())) {
            // Set edits left_ and so invalidates the iterator; the loop has to end here.
            Set(it->get());
            return;
        }
    Set(First());
}

Selectable* Focus::First() const {
    const std::vector<Selectable*> reachable = Reachable();
    // Searched from the back, so of several widgets marked firstFocus the last collected wins.
    for (auto it = reachable.rbegin(); it != reachable.rend(); ++it)
        if ((*it)->firstFocus) return *it;
    return reachable.empty() ? nullptr : reachable.front();
}

void Focus::Move(Vector2 direction) {
    Selectable* from = current();
    if (!from) {
        FocusFirst();
        return;
    }
    // A purely horizontal move changes the slider's value and keeps the focus; a vertical one goes
    // on to look for a neighbour. A range of 0 to 5 moves in steps of 0.5, or 1 with wholeNumbers.
    if (auto* slider = dynamic_cast<Slider*>(from); slider && direction.x != 0 && direction.y == 0) {
        const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10;
        slider->SetValue(slider->value() + (direction.x > 0 ? step : -step));
        return;
    }
    // The nearest widget ahead, where sideways distance counts double, so a widget straight ahead
    // wins over a closer one off to the side; one within 45 degrees of the direction wins over
    // any further off.
    const Vector2 c = Centre(from);
    Selectable* best = nullptr;
    bool bestInCone = false;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : Reachable()) {
        if (s == from) continue;
        const Vector2 d = Centre(s) - c;
        const float ahead = d.x * direction.x + d.y * direction.y;
        // Drops widgets behind or level with the current one.
        if (ahead < 1) continue;
        const float side = std::abs(d.x * direction.y - d.y * direction.x);
        const bool inCone = side <= ahead;
        const float score = ahead + 2 * side;
        // Moving right, a widget at (100, 0) scores 100 and beats one at (60, 30), which scores 60
        // + 2 * 30 = 120. One at (10, 20) scores only 50 but lies outside the cone, so it loses to
        // both.
        if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = s;
            bestInCone = inCone;
            bestScore = score;
        }
    }
    if (best) Set(best);
}

bool Focus::Submit() {
    Selectable* s = current();
    if (!s) {
        FocusFirst();
        // Asked again because FocusFirst may find nothing. If it does find a widget, this same
        // press clicks it.
        s = current();
    }
    if (auto* b = dynamic_cast<Button*>(s)) return b->Click();
    if (auto* t = dynamic_cast<Toggle*>(s)) return t->Click();
    return false;
}

Button* Focus::CancelButton() const {
    const std::vector<Selectable*> reachable = Reachable();
    // Goes from the back, so the cancel button collected last answers first.
    for (auto it = reachable.rbegin(); it != reachable.rend(); ++it)
        if (auto* b = dynamic_cast<Button*>(*it); b && b->cancel) return b;
    return nullptr;
}

bool Focus::Cancel() {
    Button* b = CancelButton();
    return b && b->Click();
}

}  // namespace engine
