#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "game/ui/LevelObject.h"

namespace Halvex::v1::Managers {

// The play dialog of a level: its title, its three quest lines and the button that starts it.
class PlayUI : public engine::Behaviour {
    HALVEX_TYPE(PlayUI)
public:
    engine::Ref<engine::Text> QuestText;
    engine::Ref<engine::Text> Title;

    void SetTitle(const std::string& name);
    // Three lines, each "- " and the quest, each ending in a line break, empty quests included.
    void SetQuest(const UI::LevelObject::Quest& quest);
    // Closes the card tapped last, hides the dialog and loads the data manager's current level
    // through the loading screen.
    void StartGame();
};

}  // namespace Halvex::v1::Managers
