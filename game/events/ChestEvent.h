#pragma once
// A treasure chest. The hero walking into it opens it; the opening animation calls RewardEvent,
// which gives one reward drawn evenly from `rewardList` (1: a health potion, 2: a mana potion,
// any other n: n coins), announces it on the HUD for 2 s, plays the opening sound and shows the
// chest's effect.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"

class ChestEvent : public engine::Behaviour {
    HALVEX_TYPE(ChestEvent)
public:
    static constexpr int kHealthPotion = 1;
    static constexpr int kManaPotion = 2;
    static constexpr float kMessageTime = 2;  // seconds the HUD shows the reward

    std::shared_ptr<engine::AudioClip> openSound;
    engine::Ref<engine::GameObject> vfx;  // effect template
    std::vector<int> rewardList;

    void RewardEvent();
    // The HUD line for a reward code: the potions by name, anything else as coins.
    static std::string RewardMessage(int reward);

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Coroutine HideMessage();

    engine::Ref<engine::Animator> ani;  // "State" 1 opens
    engine::Ref<engine::AudioSource> audioSource;
};
