#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Halvex::v1::UI {

// The level-selection screen: one page per chapter, each entry matched to a saved chapter by
// name. Showing the screen hides every page and the blocker and sets each chapter's flag from
// the saved `flagUnlock` (reached by winning), not from `unlock` (bought).
class LevelSelectionUI : public engine::Behaviour {
    HALVEX_TYPE(LevelSelectionUI)
public:
    struct Chapter {
        HALVEX_RECORD(Chapter)
        std::string name;  // a saved chapter's chapterName
        engine::Ref<engine::GameObject> UI;
        engine::Ref<engine::GameObject> flag;
    };

    std::vector<Chapter> chapters;
    engine::Ref<engine::GameObject> blocker;  // shown while a chapter card is open

    // Shows the page of the first entry named `name` and hides the others; an unknown name
    // changes nothing.
    void ShowChapter(const std::string& name);

protected:
    void OnEnable() override;
};

}  // namespace Halvex::v1::UI
