/*
 * Keeps animators in a vector sorted by instance id and advances them in that order. During a pass
 * the vector neither grows nor shrinks: a leaving animator has its entry nulled, a joining one
 * waits in joining_, and both are settled after the loop.
 */
#include "engine/anim/AnimatorService.h"

#include <algorithm>
#include <exception>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

void AnimatorService::Animate(double dt) {
    // Entries are only nulled during the pass (joins wait in joining_), so indices stay valid
    // while event handlers enable, disable or create animators.
    animating_ = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Animator* a = entries_[i].animator;
        if (!a) continue;
        // A std::exception from one animator is logged with its object's path, and the loop goes
        // on to the next.
        try {
            a->Advance(dt);
        } catch (const std::exception& e) {
            Debug::LogError("animation: " + a->transform()->Path() + ": " + e.what());
        }
    }
    animating_ = false;
    std::erase_if(entries_, [](const Entry& e) { return !e.animator; });
    std::vector<Animator*> joining;
    joining.swap(joining_);
    for (Animator* a : joining) Insert(a);
}

size_t AnimatorService::count() const {
    // Nulled entries are skipped, so an animator that left and rejoined within one pass counts
    // once, through joining_.
    size_t live = static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.animator != nullptr; }));
    return live + joining_.size();
}

void AnimatorService::LogOnce(const std::string& key, const std::string& message) {
    if (logged_.insert(key).second) Debug::LogError(message);
}

void AnimatorService::Join(Animator* a) {
    if (animating_)
        joining_.push_back(a);
    else
        Insert(a);
}

void AnimatorService::Insert(Animator* a) {
    int id = a->GetInstanceID();
    auto at = std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, int v) { return e.id < v; });
    entries_.insert(at, Entry{id, a});
}

void AnimatorService::Leave(Animator* a) {
    // The queue comes first: an animator disabled, enabled and disabled again in one pass has a
    // nulled entry and a queued join, which would otherwise bring it back.
    if (auto j = std::find(joining_.begin(), joining_.end(), a); j != joining_.end()) {
        joining_.erase(j);
        return;
    }
    int id = a->GetInstanceID();
    auto at = std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, int v) { return e.id < v; });
    // lower_bound may land on a larger id, so an unlisted animator is ignored.
    if (at == entries_.end() || at->id != id) return;
    if (animating_)
        at->animator = nullptr;
    else
        entries_.erase(at);
}

}  // namespace engine
