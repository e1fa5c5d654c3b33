#include "game/ui/UIAnimator.h"

#include "game/managers/UIRecords.h"

HALVEX_REGISTER(UIAnimator, engine::Behaviour) {
    t.Field("ani", &UIAnimator::ani);
    t.Field("target", &UIAnimator::target);
    t.Field("stateA", &UIAnimator::stateA);
    t.Field("stateB", &UIAnimator::stateB);
    t.Method("Open", &UIAnimator::Open);
    t.Method("Close", &UIAnimator::Close);
    t.Method("HideTarget", &UIAnimator::HideTarget);
}

void UIAnimator::Open() {
    Halvex::v1::Managers::Show(target, true);
    Halvex::v1::Managers::SetState(ani, stateA);
}

// An invoke rather than a timed sequence: it still runs when the animator's own object is the
// panel, or is hidden along with it.
void UIAnimator::Close() {
    Halvex::v1::Managers::SetState(ani, stateB);
    Invoke("HideTarget", kCloseSeconds);
}

void UIAnimator::HideTarget() { Halvex::v1::Managers::Show(target, false); }
