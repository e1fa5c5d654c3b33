#pragma once
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"

namespace Halvex::v1::Conbact {

// The animated part of a crossbow. Its animator's integer "State" (Clip) is Operated while
// operated and firing, Rest at rest; the firing clip calls ExitAction at the firing moment and LaunchedEvent at
// the end of reloading. The shot sounds at the firing moment, whether or not a boss is there.
class CrossBowHandaler : public engine::Behaviour {
    HALVEX_TYPE(CrossBowHandaler)
public:
    enum class Clip { Rest = 0, Operated = 1 };

    // Damage of one bolt on the boss.
    static constexpr int kBoltDamage = 100;

    bool launched = false;   // fired and reloading: it cannot be operated
    int effectPosition = 0;  // the boss path (1 or 2) this crossbow covers
    std::shared_ptr<engine::AudioClip> shotSound;  // the bolt loosed, on this object's sound source

    void StartAction();
    void CancelAction();
    void ExitAction();
    void LaunchedEvent();

protected:
    void Start() override;

private:
    engine::Ref<engine::Animator> ani;
    engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace Halvex::v1::Conbact
