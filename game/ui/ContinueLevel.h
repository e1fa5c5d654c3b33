#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Halvex::v1::UI {

class LevelObject;
class LevelSelectionUI;

// The main menu's shortcut to the level to play next (LevelSelectionUI::LevelToPlay). Continue()
// shows the level selection on that level's chapter card and, once the card has settled, the
// level's play dialog, as a tap on its button would; the label names the level.
class ContinueLevel : public engine::Behaviour {
    HALVEX_TYPE(ContinueLevel)
public:
    engine::Ref<LevelSelectionUI> levelSelection;
    engine::Ref<engine::Text> label;

    void Continue();
    void OpenDialog();

protected:
    void OnEnable() override;

private:
    // The button of the level to continue with; nullptr when no level is open.
    LevelObject* Next() const;
    engine::Ref<LevelObject> pending_;
};

}  // namespace Halvex::v1::UI
