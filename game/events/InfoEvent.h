#pragma once
// A proximity hint: while the hero is closer than `activateDistance` the info panel shows
// `infoText`, otherwise the panel is hidden. Hints share the one panel, so with several hints in a
// scene the one updated last in a frame decides.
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

private:
    float distance = 0;
};

}  // namespace Halvex::v1::Events
