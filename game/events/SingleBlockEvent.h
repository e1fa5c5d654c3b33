#pragma once
// A pressure plate. Objects carrying an EventActivator press it while they stand in its trigger
// (the hero only when `ignorePlayer` is off); any collider leaving releases it until the next
// physics step's stay notification presses it again. The pressed value eases towards 1 or 0 by a
// tenth of the distance each frame and drives the float "Blend" of `targetAnimator`.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"

namespace Halvex::v1::Events {

class SingleBlockEvent : public engine::Behaviour {
    HALVEX_TYPE(SingleBlockEvent)
public:
    static constexpr float kEase = 0.1f;  // fraction of the way per frame, not scaled by time

    engine::Ref<engine::Animator> targetAnimator;
    bool received = false;
    bool ignorePlayer = false;
    std::shared_ptr<engine::AudioClip> enableSFX;
    std::shared_ptr<engine::AudioClip> disableSFX;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    bool CanPress(const engine::Collider* other) const;
    void PlayOnce(const std::shared_ptr<engine::AudioClip>& clip);

    float amount = 0;
    engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace Halvex::v1::Events
