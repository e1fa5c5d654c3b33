#include "game/ui/UIAnimator.h"

#include "game/managers/UIRecords.h"

HALVEX_REGISTER(UIAnimator, engine::Behaviour) {
    HALVEX_FIELDS(ani, target, stateA, stateB);
    HALVEX_METHODS(Open, Close, HideTarget);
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
