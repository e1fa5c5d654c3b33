#pragma once
// A repeatable conversation with a character. Within `activateDistance` the character glows;
// within `activeDistance` its lines show in the information panel over a hidden HUD, paged by the
// panel's next button, until the last has been read. The character then stays silent until the
// hero has walked out beyond `activateDistance`, which starts the conversation over.
#include <string>
#include <vector>

#include "engine/media/MeshRenderer.h"
#include "engine/media/ShaderProperties.h"
#include "game/managers/ContextEvent.h"

namespace Halvex::v1::Characters {
class Player;
}

namespace Halvex::v1::Events {

class NetEvent : public Managers::ContextEvent {
    HALVEX_TYPE(NetEvent)
public:
    static constexpr const char* kGlowProperty = engine::ShaderProperty::kGlow;
    static constexpr float kGlow = 1.3f;
    static constexpr float kGlowInRate = 0.8f;  // fraction of the way per second
    static constexpr float kGlowOutRate = 2.0f;

    std::vector<std::string> message;
    int dialogIndex = 0;
    float distance = 0;
    float activeDistance = 0;    // talk radius
    float activateDistance = 0;  // glow radius; beyond it the conversation resets
    bool done = false;
    engine::Ref<engine::MeshRenderer> mr;

    // The next line; past the last one the panel closes and the conversation is done.
    void Activate() override;

protected:
    void Start() override;
    void Update() override;

private:
    void Glow();

    engine::Ref<Characters::Player> player;
};

}  // namespace Halvex::v1::Events
