#pragma once
// The end of a story level. While the hero approaches, the checkpoint's first material glows
// brighter; once the hero has come within half of `activateDistance`, the HUD goes away and on
// the 101st frame counted from then the level is won: the win panel shows the coin and
// experience summary, the first two quests rate the run with one to three stars (reaching the
// checkpoint earns the first), the panel's quest lines tick or cross each of the three, and the save
// data's current and next level (and the next chapter's flag) are unlocked. It never writes the
// save file itself; the win panel's buttons do.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/media/ShaderProperties.h"

namespace engine {
class MeshRenderer;
}
namespace Halvex::v1::Managers {
class GameManager;
class UIManager;
}  // namespace Halvex::v1::Managers

namespace Halvex::v1::Events {

class CheckPoint : public engine::Behaviour {
    HALVEX_TYPE(CheckPoint)
public:
    // Frames counted after entering before the level is won: it is won on the next one.
    static constexpr int kWinFrames = 100;
    // The quest every win meets, the third line of a level's quests.
    static constexpr const char* kReachQuest = "Reach the checkpoint";
    // The glow property of interactive objects and its full value.
    static constexpr const char* kGlowProperty = engine::ShaderProperty::kGlow;
    static constexpr float kGlowMax = 1.3f;

    struct Quest {
        HALVEX_RECORD(Quest)
        enum class QuestType { Time = 0, HealthRemain = 1 };
        struct TimeQuestSetting {
            HALVEX_RECORD(TimeQuestSetting)
            int targetMinute = 0;
            int targetSecond = 0;
        };
        struct HealthRemainQuestSetting {
            HALVEX_RECORD(HealthRemainQuestSetting)
            int remainPercent = 0;  // 0..100
        };

        QuestType questType = QuestType::Time;
        TimeQuestSetting timeQuestSetting;
        HealthRemainQuestSetting healthRemainQuestSetting;

        // One second more on a time quest's clock; nothing for a health quest.
        void UpdateTimer();
        // A health quest takes the level hero's health in whole percent (truncated toward zero);
        // nothing for a time quest or without a hero.
        void UpdatePercent();
        // Elapsed time strictly below the target: reaching it exactly fails.
        bool PassTimeTarget() const;
        // Health strictly above the target percent: ending exactly on it fails.
        bool PassHealthPercent() const;
        // Whether the run so far meets the quest, by its type.
        bool Passed() const;
        // What the player must do, as the play dialog and the win panel word it:
        // "Reach the checkpoint in under 3:00", "Finish with more than 50 % health".
        std::string Describe() const;

        int currentHealthPercent = 0;
        int currentMinute = 0;
        int currentSecond = 0;  // 0..59
    };

    float distance = 0;          // to the hero, world units, refreshed every frame
    float activateDistance = 0;  // glow radius; half of it ends the level
    std::vector<Quest> quests;   // the first two rate the level

    // The stars earned, 1..3; meaningful once the level is done.
    int stars() const { return starCount; }
    bool done() const { return levelDone; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Coroutine CountSecond();
    engine::Coroutine ShowReward();
    void Win();

    bool enter = false;
    engine::WaitForSeconds waitSecond{1.0f};
    bool levelDone = false;
    int starCount = 1;
    engine::Ref<Managers::GameManager> gameManager;
    engine::Ref<Managers::UIManager> uiManager;
    engine::Ref<engine::MeshRenderer> mr;
    float timer = 0;  // frames, not seconds
};

}  // namespace Halvex::v1::Events

HALVEX_ENUM(Halvex::v1::Events::CheckPoint::Quest::QuestType, "CheckPoint.Quest.QuestType", Time, HealthRemain)
