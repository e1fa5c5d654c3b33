#pragma once
// A mango dropped by a tree. It spins and falls `gravity` units a frame until a "Terrain"
// collider lies less than `groundDistance` below it (without one it keeps falling); the hero
// touching it eats it: `heathAmount` health, or the hero's whole maximum with `fillMaximun`.
// Eaten mangoes are parked under "ObjectCaches".
#include "engine/core/Behaviour.h"
#include "engine/physics/Physics.h"
#include "game/combat/SFX.h"

namespace Halvex::v1::Characters {
class Player;
}
namespace Halvex::v1::Managers {
class GameManager;
}

namespace Halvex::v1::Utilities {

class MangoEvent : public engine::Behaviour {
    HALVEX_TYPE(MangoEvent)
public:
    static constexpr float kSpinStep = 3;  // degrees a frame

    float heathAmount = 0;
    bool fillMaximun = false;       // heal the hero's maximum health instead
    float groundDistance = 0;       // world units above the ground where the fall stops
    float gravity = 0;              // world units a frame
    engine::Ref<Conbact::SFX> SFX;  // the pickup sound template

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Ref<Characters::Player> player;
    engine::Ref<Managers::GameManager> gManager;
    engine::Ref<engine::Transform> objectCaches;
    engine::Vector3 rotationAngel;  // degrees; only y changes
    engine::RaycastHit hit;
    float distance = 0;  // to the ground last measured, world units
};

}  // namespace Halvex::v1::Utilities
