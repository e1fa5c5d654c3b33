#pragma once
#include "engine/core/Behaviour.h"
#include "engine/media/AudioSource.h"

class Token;

namespace Halvex::v1::Utilities {

// The prize wheel. A spin needs the token in the slot and an idle wheel; it draws a speed from
// 120 to 219 and turns the wheel to `angel` x `speed` degrees about z while `angel` eases towards
// `maxAngel` (critically damped, kSmoothSeconds). When `angel` reaches `maxAngel` - 2 the spin
// ends: the token goes back to rest and the prize is the segment that last entered the pointer's
// volume. A spin in which no segment reached the pointer grants nothing.
// Pressing the pointer on the wheel and dragging also starts a spin, free of charge.
class LuckySpin : public engine::Behaviour {
    HALVEX_TYPE(LuckySpin)
public:
    static constexpr float kSmoothSeconds = 3.0f;

    float maxAngel = 10;  // more than 2
    engine::Ref<::Token> token;
    engine::Ref<engine::AudioSource> audioSource;
    float soundThreadhold = 0.3f;

    // Starts a spin when armed and idle.
    void Spin();

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void EndSpin();

    float angel = 0;
    float vel = 0;
    float speed = 0;
    float maxSoundTH = 1;
    bool dragging = false;  // the pointer went down on the wheel and is still held
};

}  // namespace Halvex::v1::Utilities
