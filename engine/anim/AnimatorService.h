#pragma once
// Advances every active, enabled Animator of the world once per frame, in the animation phase
// (after coroutines, before LateUpdate), in creation order. Animators join in OnEnable and leave
// in OnDisable; one enabled during the animation phase itself starts at the next frame.
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Service.h"

namespace engine {

class Animator;
class World;

class AnimatorService final : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Animation;
    explicit AnimatorService(World&) {}
    void Animate(double dt) override;
    // Animators taking part, including those joining at the next frame.
    size_t count() const;
    // Writes `message` to the error log the first time `key` is seen in this world, so that a
    // fault repeated by every enemy of a level appears once.
    void LogOnce(const std::string& key, const std::string& message);

private:
    friend class Animator;
    struct Entry {
        int id;              // the animator's instance id: creation order
        Animator* animator;  // null once it left during a pass
    };
    void Join(Animator* a);
    void Leave(Animator* a);
    void Insert(Animator* a);

    std::vector<Entry> entries_;  // sorted by id
    std::vector<Animator*> joining_;
    bool animating_ = false;
    std::unordered_set<std::string> logged_;
};

}  // namespace engine
