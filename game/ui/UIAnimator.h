#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// Opens and closes a panel with its animation: "State" stateA on opening, stateB on closing,
// and the panel hidden 0.4 s after a close. A close's delayed hide is not cancelled by a later
// open.
class UIAnimator : public engine::Behaviour {
    HALVEX_TYPE(UIAnimator)
public:
    static constexpr float kCloseSeconds = 0.4f;

    engine::Ref<engine::Animator> ani;
    engine::Ref<engine::GameObject> target;
    int stateA = 0;
    int stateB = 0;

    void Open();
    void Close();
    // The end of a close: hides the panel.
    void HideTarget();
};
