#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/managers/DataManager.h"

namespace Halvex::v1::UI {

// The level-selection screen: one page per chapter, each entry matched to a saved chapter by
// name. Showing the screen hides the blocker, sets each chapter's flag from the saved
// `flagUnlock` (reached by winning), not from `unlock` (bought), and opens on the page of the
// chapter that holds the level to play next (the first chapter's when no level is open).
class LevelSelectionUI : public engine::Behaviour {
    HALVEX_TYPE(LevelSelectionUI)
public:
    struct Chapter {
        HALVEX_RECORD(Chapter)
        std::string name;  // a saved chapter's chapterName
        engine::Ref<engine::GameObject> UI;
        engine::Ref<engine::GameObject> flag;
        engine::Ref<engine::GameObject> chosen;  // marks the chapter's tab while its page shows
    };

    std::vector<Chapter> chapters;
    engine::Ref<engine::GameObject> blocker;  // shown while a chapter card is open

    // Shows the page of the first entry named `name` and marks its tab, hiding the others; an
    // unknown name changes nothing.
    void ShowChapter(const std::string& name);

    // The level a player takes up next: the first level, in chapter order, that is open (its
    // chapter bought, the level unlocked) and not yet won, else the last open one; nullptr when
    // no level is open.
    static std::shared_ptr<Managers::DataManager::Level> LevelToPlay();

protected:
    void OnEnable() override;
};

}  // namespace Halvex::v1::UI
