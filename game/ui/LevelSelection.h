#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"

namespace Halvex::v1::UI {

class LevelObject;
class LevelSelectionUI;

// One chapter card. It reaches `on` (cover shown) 0.2 s after it is shown; a tap in `on` opens it
// to its level buttons (`off`, refreshed from the save data) 0.2 s later, a tap in `off` closes
// it back. The state changes only at the end of the delay, so a tap meanwhile acts on the old
// state. The card's animator's "State" takes the values of CardClip.
class LevelSelection : public engine::Behaviour {
    HALVEX_TYPE(LevelSelection)
public:
    enum class State { off = 0, on = 1 };
    enum class CardClip { Open = 1, Close = 2, Appear = 3, Dismiss = 4 };
    static constexpr float kDelay = 0.2f;  // seconds

    std::string chapterName;
    engine::Ref<engine::GameObject> lockCover;  // shown while the saved chapter is locked
    engine::Ref<engine::GameObject> cover;
    engine::Ref<engine::GameObject> playBtn;
    engine::Ref<engine::GameObject> backBtn;
    engine::Ref<LevelSelectionUI> levelSelectionUI;
    std::vector<engine::Ref<LevelObject>> levelObjects;
    State state = State::off;
    engine::Ref<engine::Animator> ani;

    void Click();
    // Buys the chapter when the saved balance is strictly greater than its price, and saves.
    void BuyChapter();
    void Close();
    void DisableAfterClose();

protected:
    void OnEnable() override;

private:
    engine::Coroutine Opening();
    engine::Coroutine Closing();
    void ShowLock();
};

}  // namespace Halvex::v1::UI

HALVEX_ENUM(Halvex::v1::UI::LevelSelection::State, "LevelSelection.State", off, on)
