#pragma once
// A pushable stone. While the hero stands in its trigger (and is not already pulling) it
// registers with the level manager and offers the pull button whenever a pull would take it
// (the hero standing still, free of other actions); the hero then pulls it by
// attaching it to himself, with its own character mover switched off so the two capsules do not
// push each other. Otherwise it settles under gravity. Its grinding sound plays while pushed.
#include "engine/core/Behaviour.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/CharacterController.h"

namespace Halvex::v1::Characters {

class StoneOwnl : public engine::Behaviour {
    HALVEX_TYPE(StoneOwnl)
public:
    bool isPushing = false;  // the hero is pulling and moving it

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void Withdraw();

    engine::Ref<engine::CharacterController> cc;
    engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace Halvex::v1::Characters
