#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/managers/DataManager.h"

namespace Halvex::v1::Managers {
class PlayUI;
}

namespace Halvex::v1::UI {

// One level button on a chapter card, matched to a saved level by chapter and level name. A
// refresh shows an unlocked level with its first `starCounts` star icons, and a locked one under
// its lock cover (a lock and the level's number), where it takes no tap, so the player sees what
// lies ahead. A tap makes its level the data manager's current one and opens the play dialog.
class LevelObject : public engine::Behaviour {
    HALVEX_TYPE(LevelObject)
public:
    struct Quest {
        HALVEX_RECORD(Quest)
        std::string quest1;
        std::string quest2;
        std::string quest3;
    };

    Quest quest;
    std::string title;
    std::string levelName;  // also the scene's name
    std::string chapaterName;
    std::vector<engine::Ref<engine::GameObject>> stars;  // the icons beyond the count are hidden in the scene data
    engine::Ref<Managers::PlayUI> PlayUI;
    engine::Ref<engine::GameObject> lockCover;  // shown while the level is locked

    void UpdateLevel();
    void Click();

private:
    engine::Ref<Managers::DataManager> dataManager;
    std::shared_ptr<Managers::DataManager::Chapter> currentChapter;
    std::shared_ptr<Managers::DataManager::Level> currentLevel;
};

}  // namespace Halvex::v1::UI
