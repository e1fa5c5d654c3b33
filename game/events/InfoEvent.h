#pragma once
// A proximity hint: while the hero is closer than `activateDistance` and the HUD is up, the info
// panel shows `infoText`. Hints share the one panel, so a hint hides it only as the hero walks
// out of its range (or the HUD goes), and only while the panel still shows its text: a far hint
// never hides a near one's, and of two hints in range the one updated last in a frame shows. A
// hint that goes while its text shows (the level left from the pause menu) takes the panel with
// it, since the panel outlives every level.
#include <string>

#include "engine/core/Behaviour.h"

namespace Halvex::v1::Events {

class InfoEvent : public engine::Behaviour {
    HALVEX_TYPE(InfoEvent)
public:
    float activateDistance = 0;
    std::string infoText;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Hide();
    float distance = 0;
    bool inRange = false;  // the hero was in range last frame
};

}  // namespace Halvex::v1::Events
